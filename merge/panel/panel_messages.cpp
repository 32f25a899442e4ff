// The data-merge pages' messages by id.
#include "merge/panel/panel_messages.h"

#include "foundation/message_table.h"

namespace quox {
namespace {

// Holds the wording of the pages' messages and looks it up by id. Each row pairs a PanelMessage
// with its text, and panelMessage passes the table and the id to messageText. The rows stand in
// the order of the enum, which a compile-time check below enforces. A new message therefore needs
// an enumerator before Count and a row at the same position here. Adjacent literals join into one
// text, so a line break appears just where \n is written. The '[=N]' in the name tips is literal
// text shown to the user, not a placeholder to be filled in here.
constexpr MessageRow<PanelMessage> kPanelMessages[] = {
    {PanelMessage::SelectTemplate,
     "ページに配列するひな型のオブジェクトを選択してください。\n［組版QUOX6］"},
    {PanelMessage::DoneAdding,
     "処理を完了しました。\n処理結果を取り消す場合はIllustratorの「ファイル＞復帰」メニューコマンドを使用することをお勧めします。"
     "\n［組版QUOX6］"},
    {PanelMessage::Done,
     "処理を完了しました。\n［組版QUOX6］"},
    {PanelMessage::NoDataFile,
     "取り込むテキストファイルを指定してください。\n［組版QUOX6］"},
    {PanelMessage::NoDataForName,
     "データファイルが読み込まれていません。\n［組版QUOX6］"},
    {PanelMessage::SeveralArtboards,
     "ドキュメント上のアートボードが複数ですのでアートボードの追加はおこなわれません。\n［組版QUOX6］"},
    {PanelMessage::SeveralDocuments,
     "全ページ処理時には、ひな型とするファイル以外は閉じてください。\n［組版QUOX6］"},
    {PanelMessage::LastRecord,
     "最終レコードに達しています。\n［組版QUOX6］"},
    {PanelMessage::ChooseField,
     "割り当てるフィールドを選択してください。\n［組版QUOX6］"},
    {PanelMessage::CheckRecordNumbers,
     "開始または停止レコード番号を確認してください。\n［組版QUOX6］"},
    {PanelMessage::LayoutSkewerQuestion,
     "「串刺し面付け」では配列要素へのレコードの取り込み順序が通常の面付けの場合とは異なります。\nよろしいですか？\n［組版QUOX6］"},
    {PanelMessage::LayoutArtboardNameTips,
     "出力アートボード名に取り込みデータを含める方法：\n取り込みレコードの N 番目のフィールドデータを含めるには、"
     "ひな型のアートボード名に '[=N]' を挿入しておきます。\n例：'001_[=2]_[=5]'（ '001' は通し番号を付ける場合の例。"
     "いずれも位置は任意）\n挿入されるデータは各アートボードに最初に取り込まれるレコードのものです。\n［組版QUOX6］"},
    {PanelMessage::LayoutFileNameTips,
     "出力ファイル名に取り込みデータを含める方法（※）：\n取り込みレコードの N 番目のフィールドデータを含めるには、"
     "ひな型のファイル名に '[=N]' を挿入しておきます。\n例：'会員_[=2]_[=5].ai'（位置は任意）\n"
     "挿入されるデータは各ファイルに最初に取り込まれるレコードのものです。\n（※）実行時に「ひな型のファイル名を元に」を選択する場合\n"
     "［組版QUOX6］"},
    {PanelMessage::RemoveAssignQuestion,
     "選択されているオブジェクトへの割り当てをすべて解除しますが、よろしいですか？"},
    {PanelMessage::SerialSkewerQuestion,
     "「串刺し面付け」では配列要素へのステップデータをもとにしたレコードの取り込み順序が通常の面付けの場合とは異なります。\n"
     "よろしいですか？\n［組版QUOX6］"},
    {PanelMessage::SerialArtboardNameTips,
     "出力アートボード名にオブジェクトデータを含める方法：\n実行時の選択オブジェクト群の重ね順が N 番目（最前面が1）に"
     "当たるデータを含めるには、ひな型のアートボード名に '[=N]' を挿入しておきます。重ね順はデータを含むもののうちです。\n"
     "例：'001_[=2]_[=5]'（ '001' は通し番号を付ける場合の例。いずれも位置は任意）\n"
     "挿入されるデータは各アートボードの最初に配列されるオブジェクト群のものです。\n［組版QUOX6］"},
    {PanelMessage::SerialFileNameTips,
     "出力ファイル名にオブジェクトデータを含める方法（※）：\n実行時の選択オブジェクト群の重ね順が N 番目（最前面が1）に"
     "当たるデータを含めるには、ひな型のファイル名に '[=N]' を挿入しておきます。重ね順はデータを含むもののうちです。\n"
     "例：'会員_[=2]_[=5].ai'（位置は任意）\n挿入されるデータは各ファイルの最初に配列されるオブジェクト群のものです。\n"
     "（※）実行時に「ひな型のファイル名を元に」を選択する場合\n［組版QUOX6］"},
    {PanelMessage::UserCheckDigit,
     "選択バーコードの作成時データにはユーザ指定のチェックデジットを含んでいます。"
     "チェックデジット部の加算は無効ですのでご注意ください。"},
    {PanelMessage::RemoveHistoryEntryQuestion,
     "次のエントリをリストから削除してもよろしいですか？\n［組版QUOX6］\n"},
    {PanelMessage::ClearHistoryQuestion,
     "全ての履歴項目（最新を除く）をリストから削除してもよろしいですか？\n［組版QUOX6］"},
    {PanelMessage::TextAdjustNotAssigned,
     "読み込み対象は「レコード順次取り込み配列」などで「文字幅自動調整」オプション付きで割り当てられた単一のテキストです。\n"
     "［組版QUOX6］"},
    {PanelMessage::DoubleSidedPrint,
     "両面印刷の実行はプリンターの両面印刷設定に依存します。\n両面印刷をしない場合にはこのオプションはオフにしてください。\n"
     "［組版QUOX6］"},
};

// Stops the build when a row is missing or out of place. DoneAdding, for example, has the value 1
// and so must be the second row; swapping it with Done would fail here instead of showing the
// wrong text.
static_assert(rowsInIdOrder(kPanelMessages), "every message id has its row, in the order of the ids");

}  // namespace

// The texts are string literals, so a returned pointer stays valid for the whole run and must not
// be freed.
const char* panelMessage(PanelMessage id) { return messageText(kPanelMessages, id); }

}  // namespace quox
