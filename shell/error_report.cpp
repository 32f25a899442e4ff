// The error reporter, numeric entry, the assignment info line and the text-frame type.
#include "shell/error_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "foundation/quox_globals.h"

const ZLMErrorRow zlmError[] = {
    {-108, "十分なメモリがないので実行できません。"},
    {271, "十分なメモリがないので実行できません。"},
    {MakeFourCC("SEGM"), "パスにアンカーポイントが多すぎて実行できません。"},
    {MakeFourCC("NESS"), "レイヤーがロックされているか不可視になっているので実行できません。"},
    {MakeFourCC("!sel"), "パスを選択してください。"},
    {MakeFourCC("!sEl"), "文字オブジェクトを選択してください。"},
    {MakeFourCC("ART?"), "未知のアートワークがあるため実行できません。"},
    {MakeFourCC("!cTx"), "文字セレクションを閉じてください。"},
    {MakeFourCC("!dat"), "入力データが正しくありません。"},
    {MakeFourCC("!vld"), "無効なオブジェクトが選択されています。"},
    {MakeFourCC("!nNo"), "必要なオブジェクトが選択されていません。"},
    {MakeFourCC("@tXa"), "文字オブジェクトが含まれています。"},
    {MakeFourCC("@cPp"), "複合パスが含まれています。"},
    {MakeFourCC("@pLa"), "配置データが含まれています。"},
    {MakeFourCC("noAT"), "対象となるオブジェクトはありません。"},
    {MakeFourCC("!eOF"), "ファイルの終りに達しています。"},
    {MakeFourCC("!oPn"), "ファイルが存在しないかオープンできません。"},
    {MakeFourCC("!oVf"), "計算途中でオーバーフローが発生しました．設定または選択オブジェクトの全体サイズを変更してみてください。"},
    {MakeFourCC("!CQD"), "このマシンはColor QuickDrawをサポートしていません。"},
    {MakeFourCC("fLck"), "ファイルがロックされています。"},
    {MakeFourCC("vLck"), "ボリュームがロックされています。"},
    {MakeFourCC("wPrt"), "プロテクトノッチが書き込み禁止になっています。"},
    {MakeFourCC("dFul"), "ディスクがいっぱいになりました。"},
    {MakeFourCC("fBsy"), "ファイルが使用中です。"},
    {MakeFourCC("fDel"), "ファイルを削除できません。"},
    {MakeFourCC("fOpn"), "ファイルをオープンできません。"},
    {MakeFourCC("fCrt"), "ファイルを作成できません。"},
    {MakeFourCC("fWrt"), "ファイルに書き込みができません。"},
    {MakeFourCC("fCls"), "ファイルをクローズできません。"},
    {MakeFourCC("fRed"), "ファイルを読み込めません。"},
    {MakeFourCC("!Lay"), "このフィルタは異なるレイヤーにあるオブジェクトの連携をサポートしていませんので、実行結果は不完全かもしれません。"},
    {MakeFourCC("!fNt"), "指定のフォントが見つかりませんでした。"},
    {MakeFourCC("dStT"), "割り当てタグが壊れている可能性があります。"},
    {MakeFourCC("!GsL"), "この場合はグループ内のオブジェクトの一部だけを対象にすることはできません。"},
    {MakeFourCC("oToP"), "調整するパス上文字のパスは切り開いておいてください。"},
    {MakeFourCC("AiSe"), "Illustratorファイルの保存を中止しました。"},
    {MakeFourCC("uKDf"), "ドキュメントのフォーマットが不明です。一度保存してください。"},
    {MakeFourCC("dBtG"), "バーコード種の指定が割り当て時と異なっているものがあります。"},
    {MakeFourCC("!rSc"), "コードのすべてまたは一部だけ復元できませんでした。このバーコードの作成時のコードの中に制御コードや特殊コード用キャラクタが含まれていたか、作成時のコードが長すぎたためです。"},
    {MakeFourCC("DOC?"), "ドキュメントがありません。"},
    {MakeFourCC("tLgP"), "ファイルパスが長過ぎます。"},
    {MakeFourCC("!EnC"), "QRコードにエンコードできませんでした。"},
    {MakeFourCC("sheX"), "あらかじめ拡張しておかなければならないオブジェクトが含まれています。"},
    {MakeFourCC("LiNF"), "置換前の配置画像にリンク情報がありません。"},
    {MakeFourCC("!imP"), "インポート元に適合するプリセットファイルが見つかりませんでした。必要ならヘルプをお読みください。"},
    {MakeFourCC("!exP"), "エクスポート先に適合するプリセットファイルが見つかりませんでした。必要ならヘルプをお読みください。"},
    {MakeFourCC("spSt"), "同一ファイル間ではインポート／エクスポートはできません。"},
    {MakeFourCC("aItD"), "Illustrator Template (ait) フォーマットのドキュメントを現在のコマンドで直接操作することはできません。"},
    {MakeFourCC("ivdF"), "いったんドキュメントを元に戻し（アンドゥ）別名で保存をおこない、Illustratorフォーマットなら「PDF互換ファイルを作成」オプションをチェックしてから再試行してください。"},
    {MakeFourCC("UnSf"), "未対応のファイルです。"},
    {MakeFourCC("!tgt"), "対象フォルダまたはファイルではありません。"},
    {MakeFourCC("!sjT"), "旧形式（Shift_JIS）のプリセットファイルには保存できない文字が名前または設定に含まれています。"},
    {MakeFourCC("tLFs"), "ファイルサイズが大き過ぎます。"},
    {MakeFourCC("!fIO"), "ファイルIOエラーです。"},
    {MakeFourCC("Cncl"), "処理を中止しました。"},
    {MakeFourCC("oVMa"), "この Illustrator の最大アートボード数に達しました。"},
    {MakeFourCC("!bZr"), "残りのレコードがありません。"},
    {MakeFourCC("doPp"), "Illustratorの「変形」パネルのメニューで「新規オブジェクトをピクセルグリッドに整合」オプションを外してから実行してください。\n［バーコードQUOX6］"},
    {MakeFourCC("xxxx"), "不明のエラーです。"},
    // The data merge's own refusals.
    {MakeFourCC("!oIi"), "出力ファイル名がひな型ファイルまたはデータファイルと同じになるため、そのファイルからあとは出力しませんでした。"},
    {MakeFourCC("!oEx"), "同名のファイルがあるため出力しませんでした。"},
    {MakeFourCC("!bWr"), "出力できなかったファイルがあります。"},
    {MakeFourCC("!sKw"), "「串刺し面付け」ではすべてのページを一度に配置します。キャンバスまたは最大アートボード数にページが収まりません。"},
    {MakeFourCC("!nuL"), "データファイルのフィールドにNULコードが含まれています。"},
    {MakeFourCC("!nRc"), "データファイルにレコードがありません。"},
    {MakeFourCC("!mEn"), "データファイルの途中で文字コードが変わっています。UTF-8 または Shift_JIS のどちらかに統一してください。"},
    {MakeFourCC("!mEm"), "十分なメモリがないので実行できません。"},
    {MakeFourCC("!aRg"), "配列の数の指定が正しくありません。"},
    {MakeFourCC("!rDB"), "取り込むテキストファイルを指定してください。"},
    {MakeFourCC("!cEl"), "1ページの配列要素の数が多すぎます。"},
    {MakeFourCC("!cOa"), "アートボードの外にある配列要素があります。アートボードを大きくするか、配列の数を減らしてください。"},
    {MakeFourCC("!oBj"), "指定の名前のオブジェクトがないか、フィールドを割り当てられないオブジェクトです。"},
    {MakeFourCC("!fLd"), "指定のレコードまたはフィールドがデータファイルにありません。"},
    // The host's statuses.
    {MakeFourCC("ABMX"), "最大アートボード数に達しました。"},
    {MakeFourCC("FOPN"), "ファイルが存在しないかオープンできません。"},
    {MakeFourCC("FBAD"), "ドキュメントとして読み込めないファイルです。"},
    {MakeFourCC("FWRT"), "ファイルに書き込みができません。"},
    {MakeFourCC("PARM"), "指定が正しくありません。"},
    {MakeFourCC("CANT"), "内部エラーが発生しました。"},
    {MakeFourCC("!IMP"), "この機能はまだ使用できません。"},
    {MakeFourCC("TXF?"), "編集中の文字がありません。"},
    {MakeFourCC("!Gly"), "フォントにない文字が含まれています。"},
    {MakeFourCC("FNT?"), "指定のフォントが見つかりませんでした。"},
    {MakeFourCC("TGNF"), "必要なタグが見つかりません。"},
    {MakeFourCC("TGDT"), "タグのデータが正しくありません。"},
    {MakeFourCC("TGTY"), "タグの種類が正しくありません。"},
    {MakeFourCC("Shrt"), "バッファが不足しています。"},
    {MakeFourCC("!cnv"), "文字コードを変換できませんでした。"},
    {MakeFourCC("NFIN"), "配置画像にファイル情報がありません。"},
    {MakeFourCC("TXT>"), "文字数が多すぎます。"},
    {MakeFourCC("TYP?"), "この種類のオブジェクトには実行できません。"},
    {MakeFourCC("ELIO"), "ロックされたオブジェクトまたはレイヤーは編集できません。"},
    {MakeFourCC("NAM?"), "指定の名前のオブジェクトはありません。"},
    {MakeFourCC("IDX?"), "指定の番号が範囲外です。"},
    {MakeFourCC("S!Fd"), "必要な機能が見つかりません。"},
    {MakeFourCC("P!Fd"), "必要なプラグインが見つかりません。"},
    {MakeFourCC("PRF?"), "環境設定の項目が見つかりません。"},
    {MakeFourCC("ITM?"), "指定の項目が見つかりません。"},
    {MakeFourCC("EXP?"), "数値または式が正しくありません。"},
    {MakeFourCC("fExs"), "同名のファイルがあります。"},
    {MakeFourCC("fNFd"), "ファイルが見つかりません。"},
    {MakeFourCC("THRW"), "処理中に予期しないエラーが発生しました。"},
    {0, nullptr},
};

namespace zlm {

std::string status_code_text(ASErr status) {
  const auto u = static_cast<uint32_t>(status);
  char chars[5] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                   static_cast<char>(u), 0};
  const bool printable = std::all_of(chars, chars + 4, [](char c) { return c >= 0x20 && c <= 0x7E; });
  return printable ? std::string(chars, 4) : std::to_string(status);
}

std::string error_text(ASErr status) { return error_text(status, std::string()); }

std::string error_text(ASErr status, const std::string& detail) {
  if (status == kNoErr || status == MakeFourCC("STOP")) return {};
  const char* message = nullptr;
  for (const ZLMErrorRow* row = zlmError; row->code != 0; ++row)
    if (row->code == status) {
      message = row->message;
      break;
    }
  std::string text = message && *message ? message : "その他のエラーです。";
  if (!detail.empty()) text += "\n" + detail;
  return text + "\n" + status_code_text(status);
}

std::string error_line(ASErr status) {
  std::string text = error_text(status);
  const size_t codeLine = text.rfind('\n');
  if (codeLine == std::string::npos) return text;
  std::string words = text.substr(0, codeLine);
  std::replace(words.begin(), words.end(), '\n', ' ');
  return words + " (" + text.substr(codeLine + 1) + ")";
}

void report_error(ASErr status) { report_error(status, std::string()); }

void report_error(ASErr status, const std::string& detail) {
  const std::string text = error_text(status, detail);
  if (!text.empty() && sAIUser) sAIUser->ErrorAlert(text.c_str());
}

}  // namespace zlm

namespace {

// Host unit codes of the document ruler units 0..11.
constexpr ai_int32 docUnits2AIUnits[12] = {0, 2, 4, 1, 5, 3, 10, 8, 14, 15, 16, 12};

// A number as the host formats it at a precision, read back.
double atPrecision(double v, ai_int16 precision) {
  std::string text;
  double back = v;
  if (!sAIUser->IUAIRealToString(v, precision, text)) sAIUser->IUStringToAIReal(text.c_str(), back);
  return back;
}

}  // namespace

ASErr evaluateExpression(const std::string& entry, ai_int16 precision, std::string& out, double& value, double min,
                         double max) {
  const int units = g ? g->rulerUnits : 0;
  if (units < 1 || units > 11) {
    double v = 0;
    sAIUser->IUStringToAIReal(entry.c_str(), v);
    v = std::clamp(v, min, max);
    sAIUser->IUAIRealToString(v, precision, out);
    value = v;
    return kNoErr;
  }
  AIExpressionOptions options;
  options.unit = docUnits2AIUnits[units];
  options.minValue = atPrecision(min, precision);
  options.maxValue = atPrecision(max, precision);
  options.defaultValue = atPrecision(value, precision);
  options.precision = precision;
  AIBoolean changed = 0;
  double points = 0;
  if (ASErr err = sAIUser->EvaluateExpression(entry.c_str(), options, out, changed, points)) return err;
  // The shown text, read back in points, is the value: what the user sees is what is kept.
  options.unit = kAIPointUnits;
  options.defaultValue = options.minValue;
  std::string again;
  ASErr err = sAIUser->EvaluateExpression(out.c_str(), options, again, changed, points);
  if (!err) value = points;
  return err;
}

ASErr evaluateExpression(const ai::UnicodeString& entry, ai_int16 precision, ai::UnicodeString& shown,
                         double* value, double min, double max) {
  if (!value) return kBadParameterErr;
  std::string out;
  const ASErr err = evaluateExpression(entry.as_UTF8(), precision, out, *value, min, max);
  shown = ai::UnicodeString(out);
  return err;
}

void setupAssignTagInfoStr(const AssignTagInfoFields& layoutSpec, char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  char buf[256];
  std::string line;
  if (layoutSpec.recordNum > 0) {
    std::snprintf(buf, sizeof buf, "フィールド番号: %d-%hd", layoutSpec.recordNum, layoutSpec.fieldNum);
    line = buf;
  } else if (layoutSpec.fieldNum <= 0) {
    line = "連番";
  } else {
    std::snprintf(buf, sizeof buf, "フィールド番号: %hd", layoutSpec.fieldNum);
    line = buf;
  }
  if (layoutSpec.emptyOutput_f) line += "（空文字出力）";
  if (layoutSpec.textFitMode != -1) {
    if (!line.empty()) line += ", ";
    std::snprintf(buf, sizeof buf, "トラッキング: %hd から %hd", layoutSpec.trackingMin, layoutSpec.trackingMax);
    line += buf;
    const bool fitting = layoutSpec.textType == kInPathTextType || layoutSpec.textType == kOnPathTextType;
    if (fitting && layoutSpec.textFitMode == 1) {
      std::snprintf(buf, sizeof buf,
                    layoutSpec.shrinkOnly_f ? "行方向比率: 縮小のみ（開始: %.0f %% ）" : "行方向比率: 拡大縮小（開始: %.0f %% ）",
                    layoutSpec.hrzScaleStart * 100);
      line += ", ";
      line += buf;
    }
  }
  size_t n = std::min(line.size(), outSize - 1);
  while (n > 0 && n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, line.data(), n);
  out[n] = '\0';
}

ASErr getTextType_common(AIArtHandle textArt, ai_int16* type) {
  if (!sAITextFrame || !type) return kBadParameterErr;
  return sAITextFrame->GetType(textArt, type);
}
