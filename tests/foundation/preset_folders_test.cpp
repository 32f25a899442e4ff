#include <gtest/gtest.h>

#include "preset_test_support.h"

namespace quox::testing_presets {
namespace {

using PresetFolders = PresetStoreTest;

const char* kJan13 = "QUOX5_PST_JAN13_EAN13.txt";

TEST_F(PresetFolders, DefaultFolderLiesBesideThePlugin) {
  std::filesystem::create_directories(dir_ / "QUOX6_Default_Settings");
  const std::string plugin = (dir_ / "QUOX6.aip").string();
  char out[1024];
  ASSERT_EQ(getPresetDefaultSettingsFolderPath(plugin.c_str(), kPresetDefaultFolderName, out, sizeof out), kNoErr);
  EXPECT_EQ(std::string(out), dir_.string() + "/QUOX6_Default_Settings/");
  EXPECT_EQ(getPresetDefaultSettingsFolderPath(plugin.c_str(), "Missing", out, sizeof out), kPresetInstallErr);
}

TEST_F(PresetFolders, UserFolderIsCreatedWhenItLacksAValidJan13File) {
  const std::string home = dir_.string();
  char out[1024];
  unsigned char flag = 0;
  ASSERT_EQ(getPresetFolderPath(home.c_str(), kPresetUserFolderName, out, sizeof out, &flag), kNoErr);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / kPresetUserFolderName));
  EXPECT_EQ(foundationGlobals().importExportFolder, home);
  flag = 1;
  ASSERT_EQ(getPresetFolderPath(home.c_str(), kPresetUserFolderName, out, sizeof out, &flag), kNoErr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::string(out), home + "/QUOX6 User Settings/");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / kPresetUserFolderName));
  flag = 1;
  ASSERT_EQ(getPresetFolderPath(home.c_str(), kPresetUserFolderName, out, sizeof out, &flag), kNoErr);
  writeAll(dir_ / kPresetUserFolderName / kJan13, presetFile({}));
  flag = 1;
  ASSERT_EQ(getPresetFolderPath(home.c_str(), kPresetUserFolderName, out, sizeof out, &flag), kNoErr);
  EXPECT_EQ(flag, 0);
}

TEST_F(PresetFolders, FolderThatCannotBeCreatedIsReportedWithItsPath) {
  writeAll(dir_ / "afile", "x");
  const std::string home = (dir_ / "afile").string();
  char out[1024];
  unsigned char flag = 1;
  EXPECT_EQ(getPresetFolderPath(home.c_str(), kPresetUserFolderName, out, sizeof out, &flag), kPresetFileErr);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find(home + "/QUOX6 User Settings/"), std::string::npos);
  EXPECT_NE(alerts()[0].find("[errno:20]"), std::string::npos);  // ENOTDIR
}

TEST_F(PresetFolders, LegacyFolderIsFoundInHomeOrHostFolder) {
  char out[1024];
  const std::string home = (dir_ / "home").string(), host = (dir_ / "host").string();
  EXPECT_FALSE(checkLegacyPresetFolder(home.c_str(), host.c_str(), out, sizeof out));
  std::filesystem::create_directories(dir_ / "host" / kPresetLegacyFolderName);
  writeAll(dir_ / "host" / kPresetLegacyFolderName / kJan13, presetFile({}, kPresetLegacySignature));
  ASSERT_TRUE(checkLegacyPresetFolder(home.c_str(), host.c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), host + "/QUOX5 User Settings/");
}

TEST_F(PresetFolders, CopyFillsOnlyMissingFilesAndStrictStopsAtAnInvalidOne) {
  const auto src = dir_ / "factory", dst = dir_ / "user";
  std::filesystem::create_directories(src);
  std::filesystem::create_directories(dst);
  for (int i = 0; gPresetFileName[i][0]; ++i) writeAll(src / gPresetFileName[i], presetFile({"factory"}));
  writeAll(dst / gPresetFileName[1], presetFile({"mine"}));
  writeAll(dst / gPresetFileName[2], "damaged");
  ASSERT_EQ(setupPresetFolder(src.c_str(), dst.c_str(), true), kNoErr);
  EXPECT_EQ(readAll(dst / gPresetFileName[0]), presetFile({"factory"}));
  EXPECT_EQ(readAll(dst / gPresetFileName[1]), presetFile({"mine"}));
  EXPECT_EQ(readAll(dst / gPresetFileName[2]), "damaged");
  EXPECT_EQ(readAll(dst / gPresetFileName[30]), presetFile({"factory"}));
  EXPECT_TRUE(foundationGlobals().installValid_f);

  const auto dst2 = dir_ / "user2";
  std::filesystem::create_directories(dst2);
  writeAll(src / gPresetFileName[3], "broken");
  EXPECT_EQ(setupPresetFolder(src.c_str(), dst2.c_str(), false), kNoErr);
  EXPECT_FALSE(std::filesystem::exists(dst2 / gPresetFileName[3]));
  EXPECT_TRUE(std::filesystem::exists(dst2 / gPresetFileName[4]));
  const auto dst3 = dir_ / "user3";
  std::filesystem::create_directories(dst3);
  EXPECT_EQ(setupPresetFolder(src.c_str(), dst3.c_str(), true), kPresetFileErr);
  EXPECT_TRUE(std::filesystem::exists(dst3 / gPresetFileName[2]));
  EXPECT_FALSE(std::filesystem::exists(dst3 / gPresetFileName[4]));
  EXPECT_FALSE(foundationGlobals().installValid_f);
}

}  // namespace
}  // namespace quox::testing_presets
