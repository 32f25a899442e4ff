// Alerts, prompts, choosers and progress answered by a scripted responder.
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIUser.h"
#include "host_fixture.h"

#include <filesystem>
#include <fstream>

namespace quox::host::testing {
namespace {

class Dialogs : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(loadSample(), kNoErr);
  }
};

TEST_F(Dialogs, ScriptedAnswersReachThePluginAndEveryTextIsRecorded) {
  responder_.push(ui::Answer::OK);
  responder_.push(ui::Answer::No);
  responder_.pushCancel();
  responder_.pushText("山田太郎");
  ASSERT_EQ(host_->chooseMenuItem("Sample_Ask"), kNoErr);
  EXPECT_EQ(sample::log().back(), "answers:1,0,2,山田太郎");
  ASSERT_EQ(host_->alerts().size(), 4u);
  EXPECT_EQ(host_->alerts()[0].kind, ui::AlertKind::OKCancel);
  EXPECT_EQ(host_->alerts()[0].text, "続けますか？");
  EXPECT_EQ(host_->alerts()[1].answer, "no");
  EXPECT_EQ(host_->alerts()[2].kind, ui::AlertKind::YesNoCancel);
  EXPECT_EQ(host_->alerts()[3].kind, ui::AlertKind::Prompt);
  EXPECT_EQ(host_->alerts()[3].text, "名前を入力してください。");
}

TEST_F(Dialogs, WithoutAnswersTheDefaultsApply) {
  ASSERT_EQ(host_->chooseMenuItem("Sample_Ask"), kNoErr);
  EXPECT_EQ(sample::log().back(), "answers:1,1,1,既定");
}

TEST_F(Dialogs, PromptAnswersAreCutToTheLimitAndCancelGivesCncl) {
  responder_.pushText("123456789012");
  std::string answer;
  EXPECT_EQ(sAIUser->GetInputFromUser("t", "m", "l", "", 10, answer), kNoErr);
  EXPECT_EQ(answer, "1234567890");
  responder_.pushText("あいうえおかきく");
  EXPECT_EQ(sAIUser->GetInputFromUser("t", "m", "l", "", 5, answer), kNoErr);
  EXPECT_EQ(answer, "あいうえお") << "characters, not bytes";
  responder_.pushCancel();
  answer = "kept";
  EXPECT_EQ(sAIUser->GetInputFromUser("t", "m", "l", "", 5, answer), kCanceledErr);
  EXPECT_EQ(answer, "kept");
}

TEST_F(Dialogs, DontShowAgainMutesTheAlertUntilThePreferenceIsCleared) {
  const char* key = "_ZoLM_BCQUOX6_BeforeBatchProcessWarning_";
  responder_.push(ui::Answer::OK, true);
  EXPECT_TRUE(sAIUser->OKAlert("バックアップ", true, key));
  AIBoolean muted = false;
  ASSERT_EQ(sAIPreference->GetBooleanPreference(kDontShowWarningAgainPrefix, key, muted), kNoErr);
  EXPECT_TRUE(muted);
  responder_.push(ui::Answer::Cancel);
  EXPECT_TRUE(sAIUser->OKAlert("バックアップ", true, key)) << "muted: answered OK without asking";
  EXPECT_EQ(host_->alerts().back().answer, "skipped");
  EXPECT_EQ(responder_.pending(), 1u);
  ASSERT_EQ(sAIPreference->PutBooleanPreference(kDontShowWarningAgainPrefix, key, false), kNoErr);
  EXPECT_FALSE(sAIUser->OKAlert("バックアップ", true, key));
}

TEST_F(Dialogs, DefaultButtonOfAnOKCancelAlertCanBeCancel) {
  EXPECT_FALSE(sAIUser->OKAlert("本当に？", false, nullptr));
  EXPECT_TRUE(sAIUser->OKAlert("本当に？", true, nullptr));
}

TEST_F(Dialogs, ChoosersReturnTheChoiceOrTheCancelStatus) {
  ai::FilePath folder((root_ / "home").string());
  EXPECT_EQ(sAIUser->GetDirectoryDialog("選択", folder), kFileDialogCanceledErr);
  responder_.pushPath((root_ / "plugin").string());
  ASSERT_EQ(sAIUser->GetDirectoryDialog("選択", folder), kNoErr);
  EXPECT_EQ(folder.GetFullPath(), (root_ / "plugin").string());
  responder_.pushPath((root_ / "missing.txt").string());
  ai::FilePath file;
  EXPECT_EQ(sAIUser->GetFileDialog("開く", nullptr, file), kFileNotFoundErr);
  EXPECT_TRUE(file.IsEmpty());
}

TEST_F(Dialogs, AChoiceAnsweredAsARelativePathComesBackFull) {
  // A data file's history keeps the chosen path: it must name the same file from
  // any folder a later run starts in.
  std::ofstream((root_ / "home" / "data.tsv").string()) << "a\tb\n";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  responder_.pushPath("home/../home/data.tsv");
  ai::FilePath file;
  const ASErr err = sAIUser->GetFileDialog("開く", nullptr, file);
  std::filesystem::current_path(before);
  ASSERT_EQ(err, kNoErr);
  EXPECT_EQ(file.GetFullPath(), (std::filesystem::absolute(root_) / "home" / "data.tsv").lexically_normal().string());
}

TEST_F(Dialogs, ModalDialogRunsUntilItsButtonStopsIt) {
  responder_.modalHandler = [](ui::Window& w) {
    ASSERT_EQ(ui::currentModalWindow(), &w);
    ASSERT_TRUE(ui::drive::typeWithoutReturn(ui::drive::find("name"), "abc"));
    ASSERT_TRUE(ui::drive::click(ui::drive::find("ok")));
  };
  ASSERT_EQ(host_->chooseMenuItem("Sample_Dialog"), kNoErr);
  EXPECT_EQ(sample::log().back(), "dialog:0:abc");
  responder_.modalHandler = nullptr;
  ASSERT_EQ(host_->chooseMenuItem("Sample_Dialog"), kNoErr);
  EXPECT_EQ(sample::log().back(), "dialog:" + std::to_string(ui::kModalResponseAbort) + ":");
}

TEST_F(Dialogs, ProgressKeepsTextAndValuesAndAsksTheResponderAboutCancel) {
  sAIUser->SetProgressText("処理中... ［組版QUOX6］");
  sAIUser->UpdateProgress(3, 12);
  EXPECT_FALSE(sAIUser->Cancel());
  responder_.progressHandler = [](const std::string& text, long value, long max) {
    return text.find("処理中") == 0 && value == 3 && max == 12;
  };
  EXPECT_TRUE(sAIUser->Cancel());
  EXPECT_TRUE(host_->progress().cancelled);
  sAIUser->CloseProgress();
  EXPECT_FALSE(host_->progress().open);
}

TEST_F(Dialogs, FilesCopyWithoutOverwritingAndDeleteOnlyFiles) {
  ai::FilePath a((root_ / "home" / "a.txt").string()), b((root_ / "home" / "b.txt").string());
  std::ofstream(a.GetFullPath()) << "one";
  std::ofstream(b.GetFullPath()) << "two";
  EXPECT_EQ(sAIFolders->CopyFileNoOverwrite(a, b), kFileExistsErr);
  std::ifstream in(b.GetFullPath());
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "two");
  ai::FilePath c((root_ / "home" / "c.txt").string());
  EXPECT_EQ(sAIFolders->CopyFileNoOverwrite(a, c), kNoErr);
  EXPECT_EQ(sAIFolders->DeleteFile(c), kNoErr);
  EXPECT_EQ(sAIFolders->DeleteFile(c), kFileNotFoundErr);
  EXPECT_EQ(sAIFolders->DeleteFile(ai::FilePath((root_ / "home").string())), kBadParameterErr);
}

}  // namespace
}  // namespace quox::host::testing
