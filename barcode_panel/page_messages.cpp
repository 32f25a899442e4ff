// The barcode pages' messages by id.
#include "barcode_panel/page_messages.h"

#include "foundation/message_table.h"

namespace quox::page {
namespace {

// Each row pairs an id with its text, so a page names a message by id and never holds the wording
// itself. The rows must stand in the order of PageMessage, because the check below the table
// compares the two. To add a message, put its id before Count and its row at the same place here.
// Texts that end in a question are passed to a yes/no alert, as the compact PDF417 switch does, so
// they must stay answerable with yes or no.
constexpr MessageRow<PageMessage> kMessages[] = {
    {PageMessage::SameColorQuestion,
     "暗バー／モジュールと文字の塗り色を現在の指定色に揃えてもよろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::ColorTips,
     "カラーアイコンをクリックしてカラーピッカーで色の変更ができます。\nまたバーコードを新規作成する際に、"
     "カラーアイコンを option キーと共にクリックすることで現在のドキュメントの塗り色を取得できます。\n［バーコードQUOX6］"},
    {PageMessage::OverprintTips,
     "ドキュメントのカラーモードが CMYK カラーの場合は、特色以外のホワイトオブジェクトには無効です。一方 RGB "
     "カラーの場合は、特色以外のオブジェクトには無効です。\nまた「明暗反転」オプションが指定されている場合は、"
     "背景がオーバープリントの対象になります。\nなお、オーバープリントの確認には Illustrator "
     "の「表示＞オーバープリントプレビュー」メニューを指定する必要があります。\n［バーコードQUOX6］"},
    {PageMessage::ReverseQuestion,
     "明暗パターンを反転したバーコード・シンボルの読み取りには対応する機器が必要です。よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::ScaleOutOfRange,
     "拡大縮小率が範囲外になりますので幅サイズを指定し直してください。\n［バーコードQUOX6］"},
    {PageMessage::Isbn10Question,
     "「ISBNコード」は2007年1月からは＜13桁構成＞のものが使われています。＜10桁構成＞に変更しますか？\n［バーコードQUOX6］"},
    {PageMessage::FeeProxyOnQuestion,
     "標準料金代理収納用は汎用の GS1-128 (EAN128) ではありません。\nパネルの設定も初期化されますが、よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::FeeProxyOffQuestion,
     "汎用の GS1-128 (EAN128) に戻します。\nパネルの設定も初期化されますが、よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::DataBarTooLong,
     "入力できる長さを超えています。データと2D部データは 250 バイトまで、符号化除外文字は 30 "
     "バイトまでです。\n［バーコードQUOX6］"},
    {PageMessage::GS1DataMatrixOnQuestion,
     "GS1 DataMatrix は汎用の DataMatrix ではありません。\nパネルの設定も初期化されますが、よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::GS1DataMatrixOffQuestion,
     "汎用の DataMatrix に戻します。\nパネルの設定も初期化されますが、よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::PixelGridNotice,
     "生成するバーコードは、ドキュメントのオプション属性「新規オブジェクトをピクセルグリッドに整合」の対象外となります。"
     "生成後のバーコードにも「ピクセルグリッドに整合」オプションを一切追加指定しないでください。\n［バーコードQUOX6］"},
    {PageMessage::CompactPDF417Question,
     "「コンパクトPDF417」は、シンボルの印刷／表示品質と領域が保証され損傷が考えにくい環境でご利用ください。よろしいですか？\n"
     "［バーコードQUOX6］"},
    {PageMessage::QRModel1Question,
     "新規用途またはオープンシステム用途には「モデル２」が推奨シンボルです。「モデル１」に変更しますか？\n［バーコードQUOX6］"},
    {PageMessage::GS1QROnQuestion,
     "GS1QR コードは汎用の QR コードではありません。\nパネルの設定も初期化されますが、よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::GS1QROffQuestion,
     "汎用の QR コードに戻します。\nパネルの設定も初期化されますが、よろしいですか？\n［バーコードQUOX6］"},
    {PageMessage::QRFormatDataLost,
     "フォーマット・データは失われますがよろしいですか。"},
    {PageMessage::QRMobileFormatUTF8,
     "ケータイ用フォーマットデータには UTF-8 モードは指定できません。推奨モードに変更します。"},
    {PageMessage::QRLogoGuideWarning,
     "シンボル上にロゴなどを被せる際に、許容できる（読み取り可能な）領域のサイズをガイド枠で表示します。\n（「誤り訂正レベル: "
     "H (30%)」の場合のみ）\n［バーコードQUOX6］"},
};

// A missing or misplaced row stops the build here instead of showing a wrong alert at run time.
// Swapping two rows without swapping their ids in the enum is enough to fail it.
static_assert(rowsInIdOrder(kMessages), "every message id has its row, in the order of the ids");

}  // namespace

// The result points to constant text, so callers can pass it straight to an alert and must not
// free it.
const char* message(PageMessage id) { return messageText(kMessages, id); }

}  // namespace quox::page
