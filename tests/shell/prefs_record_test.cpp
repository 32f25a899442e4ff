// The preferences record and its preset file.
#include "foundation/preset_block.h"
#include "foundation/preset_file.h"
#include "shell/prefs_record.h"
#include "shell_fixture.h"

namespace quox::shell::testing {
namespace {

using PrefsRecord = ShellTest;

std::string prefsFile(const std::string& folder) { return folder + "/QUOX6_PST_Prefs.txt"; }

TEST_F(PrefsRecord, FirstUseCreatesTheFileWithDefaults) {
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  QUOXPrefsData* p = gPlugin->prefsData;
  EXPECT_STREQ(p->head.presetFileName, "QUOX6_PST_Prefs.txt");
  EXPECT_EQ(p->enableRoundCap_f, 0);
  EXPECT_EQ(p->useShiftJISX0213_f, 1);
  std::ifstream in(prefsFile(userFolder()), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("$\tLast Setting\rA\t0\rB\t0\rC\t0\ra\t0\rb\t1\rc\t0\r"), std::string::npos) << text;
}

TEST(PrefsBlock, MissingTagsReadAsOffAndTheDefaultsBlockClearsAll) {
  QUOXPrefsData r{};
  getPresetBlockData_QUOXCPrefs("$\tLast Setting\rA\t1\ra\t1\rc\t1\r", &r, -1);
  EXPECT_EQ(r.oldOriginWithBearerbar_f, 1);
  EXPECT_EQ(r.enableRoundCap_f, 0);  // no "C": round caps not offered
  EXPECT_EQ(r.ignoreLineBreakEnd_f, 1);
  EXPECT_EQ(r.numberSameFieldNames_f, 1);
  EXPECT_EQ(r.useShiftJISX0213_f, 1);
  getPresetBlockData_QUOXCPrefs("$\tDefault Setting\rA\t1\rB\t1\rC\t1\ra\t1\rb\t0\rc\t1\r", &r, -2);
  EXPECT_EQ(r.oldOriginWithBearerbar_f + r.textOverprint_f + r.enableRoundCap_f + r.ignoreLineBreakEnd_f +
                r.numberSameFieldNames_f,
            0);
  EXPECT_EQ(r.useShiftJISX0213_f, 1);
}

TEST(PrefsBlock, WriterPutsTheSixFlagsInOrder) {
  QUOXPrefsData r{};
  std::strcpy(r.head.presetName, "Last Setting");
  r.enableRoundCap_f = 1;
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_QUOXCPrefs(block.data(), &r);
  EXPECT_STREQ(block.data(), "$\tLast Setting\rA\t0\rB\t0\rC\t1\ra\t0\rb\t1\rc\t0\r");
}

TEST_F(PrefsRecord, ADamagedFileIsKeptAndTheDefaultsAreUsed) {
  std::filesystem::create_directories(userFolder());
  {
    std::ofstream out(prefsFile(userFolder()), std::ios::binary);
    out << "not a preset file\r";
  }
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  EXPECT_EQ(g->firstUseDone_f, 1);
  EXPECT_EQ(gPlugin->prefsData->useShiftJISX0213_f, 1);
  std::ifstream in(prefsFile(userFolder()), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not a preset file\r");  // the user's file is never overwritten
  ASSERT_EQ(host_->alerts().size(), 1u);     // and the user is told, once
  EXPECT_EQ(host_->alerts()[0].text, kPresetFileAlertText);
}

TEST_F(PrefsRecord, StoredOptionsAreReadBack) {
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  gPlugin->prefsData->enableRoundCap_f = 1;
  ASSERT_EQ(updatePresetData(gPlugin->prefsData, -1), kNoErr);
  host_->shutdown();
  startHost();
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  EXPECT_EQ(gPlugin->prefsData->enableRoundCap_f, 1);
}

}  // namespace
}  // namespace quox::shell::testing
