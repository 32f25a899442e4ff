// The plug-in shell's messages by id.
#include "shell/shell_messages.h"

#include "foundation/message_table.h"

namespace quox {
namespace {

constexpr MessageRow<ShellMessage> kShellMessages[] = {
    {ShellMessage::NoDocument,
     "「バーコードQUOX6」または「組版QUOX6」を使うには Illustraotor の新規または既存のドキュメントを開いてください。\n"},
    {ShellMessage::SelectOneBarcode,
     "バーコードQUOXで作成したバーコードをひとつ選択してください。"},
    {ShellMessage::UseOrderQuestion,
     "バーコード種のメニュー項目を使用順にします。項目は選択されるたびに最上位置へ送られます。"},
    {ShellMessage::FixOrderQuestion,
     "バーコード種のメニュー項目の順序を固定します。現在の順序を維持しますか？〈いいえ〉を選ぶと初期化されます。"},
    {ShellMessage::RoundCapNotice,
     "本オプションによる形状はデザインの一種です。バー両端の形状は規定されていませんが、規格外の仕様ですので、"
     "デザイン性を求めない場合はこのオプションをオフにしてください。\n［バーコードQUOX6］"},
    {ShellMessage::ResetPrefsQuestion,
     "環境設定を既定値に戻してもよろしいですか？"},
    {ShellMessage::AddPresetPrompt,
     "現在の設定を次の名前で保存します。［QUOX6］"},
    {ShellMessage::UpdatePresetPrompt,
     "選択中のプリセットを、次の名前と現在の設定で更新します。［QUOX6］"},
    {ShellMessage::DeletePresetQuestion,
     "選択されているプリセットを削除します。（復元できません！）［QUOX6］"},
    {ShellMessage::PresetsFull,
     "これ以上プリセットを追加できません。［QUOX6］"},
    {ShellMessage::PresetsOverLimit,
     "プリセット数が限界を超えますので一部またはすべてインポートできません。［QUOX6］"},
    {ShellMessage::ExportTargetFormat,
     "エクスポート先としてプリセットファイル %s を含むフォルダ（ %s など）を選択してください。\n［QUOX6］"},
    {ShellMessage::ImportSourceTwoFilesFormat,
     "インポート元としてプリセットファイル %s か %s を含むフォルダ（ %s, %s, %s など）を選択してください。\n［QUOX6］"},
    {ShellMessage::ImportSourceFormat,
     "インポート元としてプリセットファイル %s を含むフォルダ（ %s, %s など）を選択してください。\n［QUOX6］"},
    {ShellMessage::ImportFolderPrompt,
     "インポート元のプリセットファイルのあるフォルダを選択してください。［QUOX6］"},
    {ShellMessage::ExportFolderPrompt,
     "エクスポート先のプリセットファイルのあるフォルダを選択してください。［QUOX6］"},
    {ShellMessage::HostUpdateNotice,
     "Illustrator 2021 で「バーコードQUOX6」または「組版QUOX6」を使うには Illustrator 2021 を version 25.0.1 "
     "以降にアップデートしてください。"},
    {ShellMessage::LegacyPresetsQuestion,
     "前バージョン QUOX5 のプリセット（ユーザ設定）を継続使用しますか？。\n［QUOX6］"},
    {ShellMessage::LegacyPresetsCopied,
     "前バージョンのプリセットフォルダ「QUOX5 User Settings」のファイルを、ホームディレクトリの QUOX6 "
     "のプリセットフォルダ「QUOX6 User Settings」へ複製しました。\n前バージョンのものは残っていますがこのバージョンでは使用さ"
     "れません。\n［QUOX6］"},
    {ShellMessage::HelpBrowserWarning,
     "ブラウザ・アプリケーションで QUOX6 のヘルプ（ローカルファイル）を開きます。\n"
     "語句の検索や関連ページの並列表示などにご利用ください。"},
    {ShellMessage::HelpFileMissing,
     "バーコードQUOX6に必要なファイルが見つかりません。\n"
     "インストールが正しくおこなわれていないかファイル名が変更されている可能性があります。\n"
     "バーコードQUOX6のインストールをし直してください。"},
};

static_assert(rowsInIdOrder(kShellMessages), "every message id has its row, in the order of the ids");

}  // namespace

const char* shellMessage(ShellMessage id) { return messageText(kShellMessages, id); }

}  // namespace quox
