#include "foundation/preset_store.h"

#include <gtest/gtest.h>

#include "foundation/sjis_convert.h"
#include "preset_test_support.h"

namespace quox::testing_presets {
namespace {

using PresetStore = PresetStoreTest;

TEST_F(PresetStore, NewFileHoldsTheTwoFixedBlocksOfTheRecord) {
  record_.number = 12;
  ASSERT_EQ(newPresetFile(&record_), kNoErr);
  EXPECT_STREQ(record_.head.presetName, "Last Setting");
  const std::string lines = "A\t12\rB\tfactory\rC\t0\rD\t1.500000\r";
  EXPECT_EQ(readAll(file()), fileHeader() + "$\tDefault Setting\r" + lines + "$\tLast Setting\r" + lines);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(PresetStore, AnExistingDamagedFileIsNeverReplacedAndToldOnce) {
  const std::string damaged = "<PQZ v4 Produced by ZOLMA barcode pre";
  writeAll(file(), damaged);
  TestRecord r = record_;
  EXPECT_EQ(readPresetData(&r, -1), kPresetFileErr);
  EXPECT_EQ(r.number, 7);  // the record keeps its factory values
  EXPECT_EQ(newPresetFile(&r), kNoErr);
  EXPECT_EQ(newPresetFile(&r), kNoErr);
  EXPECT_EQ(readAll(file()), damaged);
  EXPECT_EQ(alerts(), std::vector<std::string>{kPresetFileAlertText});
}

TEST_F(PresetStore, ReadingFillsTheRecordAndMissingKeysKeepDefaults) {
  writeAll(file(), fileHeader() + block("Default Setting", {"A\t1"}) + block("Last Setting", {"B\tkept", "C\t1"}) +
                       block("user", {"D\t2.25"}));
  TestRecord r = record_;
  ASSERT_EQ(readPresetData(&r, -1), kNoErr);
  EXPECT_EQ(r.number, 7);
  EXPECT_STREQ(r.text, "kept");
  EXPECT_EQ(r.flag, 1);
  ASSERT_EQ(readPresetData(&r, 0), kNoErr);
  EXPECT_DOUBLE_EQ(r.real, 2.25);
  EXPECT_EQ(readPresetData(&r, 1), kPresetNoBlockErr);
}

TEST_F(PresetStore, UnknownFileNamesAndAClosedInstallationAreFailures) {
  TestRecord r = record_;
  std::strcpy(r.head.presetFileName, "QUOX5_PST_Unknown.txt");
  EXPECT_EQ(readPresetData(&r, -1), kBadParameterErr);
  EXPECT_EQ(newPresetFile(&r), kBadParameterErr);
  EXPECT_EQ(writePresetData(&r), kBadParameterErr);
  EXPECT_EQ(updatePresetData(&r, -1), kBadParameterErr);
  EXPECT_EQ(registerPresetBlockPair("QUOX5_PST_Unknown.txt", &writeTestBlock, &readTestBlock), kBadParameterErr);
  std::strcpy(r.head.presetFileName, "QUOX5_PST_QR.txt");  // in the table, no kind registered
  EXPECT_EQ(readPresetData(&r, -1), kBadParameterErr);

  foundationGlobals().installValid_f = false;
  TestRecord g = record_;
  EXPECT_EQ(newPresetFile(&g), kNoErr);
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(readPresetData(&g, -1), kPresetInstallErr);
}

TEST_F(PresetStore, AddUpdateDeleteAndReorderThroughRecords) {
  ASSERT_EQ(newPresetFile(&record_), kNoErr);
  for (const char* n : {"zero", "one", "two", "three"}) {
    std::strcpy(record_.head.presetName, n);
    record_.number = static_cast<int32_t>(std::strlen(n));
    ASSERT_EQ(writePresetData(&record_), kNoErr);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"zero", "one", "two", "three"}));

  std::strcpy(record_.head.presetName, "ONE");
  record_.number = 100;
  ASSERT_EQ(updatePresetData(&record_, 1), kNoErr);
  ASSERT_EQ(reorderPresetData(&record_, 0, 3), kNoErr);
  EXPECT_EQ(names(), (std::vector<std::string>{"three", "zero", "ONE", "two"}));
  const ai_int16 drop[] = {1, 3};
  ASSERT_EQ(deletePresetData(&record_, drop, 2), kNoErr);
  EXPECT_EQ(names(), (std::vector<std::string>{"three", "ONE"}));
  TestRecord r = record_;
  ASSERT_EQ(readPresetData(&r, 1), kNoErr);
  EXPECT_EQ(r.number, 100);

  std::strcpy(record_.head.presetName, "whatever");
  record_.number = 55;
  ASSERT_EQ(updatePresetData(&record_, -1), kNoErr);
  EXPECT_STREQ(record_.head.presetName, "Last Setting");
  ASSERT_EQ(readPresetData(&r, -1), kNoErr);
  EXPECT_EQ(r.number, 55);
  EXPECT_EQ(updatePresetData(&record_, 7), kPresetNoBlockErr);
}

TEST_F(PresetStore, NamesWithLineEndsOrTabsCannotShiftBlocks) {
  ASSERT_EQ(newPresetFile(&record_), kNoErr);
  std::strcpy(record_.head.presetName, "evil\r$\tname\nX");
  ASSERT_EQ(writePresetData(&record_), kNoErr);
  std::strcpy(record_.head.presetName, "next");
  ASSERT_EQ(writePresetData(&record_), kNoErr);
  EXPECT_EQ(names(), (std::vector<std::string>{"evil$nameX", "next"}));
}

TEST_F(PresetStore, LegacyFileNamesComeBackUngarbled) {
  writeAll(file(), presetFile({}, kPresetLegacySignature));
  const std::string name = "\xE6\xA8\x99\xE6\xBA\x96 \xC2\xA5" "100";  // 標準 ¥100
  std::strcpy(record_.head.presetName, name.c_str());
  ASSERT_EQ(writePresetData(&record_), kNoErr);
  std::vector<std::string> listed = names();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(foundationGlobals().presetFileEncoding, 256);
  std::string buf = listed[0];
  buf.resize(512);
  EXPECT_STREQ(ShiftJIS_To_UTF8(buf.data(), buf.size(), false, 256), name.c_str());

  const std::string before = readAll(file());
  std::strcpy(record_.head.presetName, "\xE2\x91\xA0");  // ① has no place in Shift_JIS
  EXPECT_EQ(writePresetData(&record_), kPresetLegacyTextErr);
  EXPECT_EQ(readAll(file()), before);
}

TEST_F(PresetStore, ExportAppendsToAnExistingSameNamedFileOnly) {
  ASSERT_EQ(newPresetFile(&record_), kNoErr);
  std::strcpy(record_.head.presetName, "shared");
  ASSERT_EQ(writePresetData(&record_), kNoErr);
  const std::filesystem::path other = dir_ / "other";
  std::filesystem::create_directories(other);
  const std::string target = (other / kTestFile).string();

  EXPECT_EQ(exportPresetData(target.c_str(), &record_, 0), kPresetExportErr);  // no file there
  writeAll(target, presetFile({"theirs"}));
  const std::string theirs = readAll(target);
  EXPECT_EQ(exportPresetData(target.c_str(), &record_, 5), kPresetNoBlockErr);
  ASSERT_EQ(exportPresetData(target.c_str(), &record_, 0), kNoErr);
  std::vector<char> ours(kPresetBlockDataSize);
  ASSERT_EQ(readBlockData(path().c_str(), ours.data(), ours.size(), 0), kNoErr);
  EXPECT_EQ(readAll(target), theirs + ours.data());
  EXPECT_EQ(exportPresetData(path().c_str(), &record_, 0), kPresetSameFileErr);
  const std::string sameByOtherName = dir_.string() + "/./" + kTestFile;
  EXPECT_EQ(exportPresetData(sameByOtherName.c_str(), &record_, 0), kPresetSameFileErr);
  writeAll(target, presetFile({}, kPresetLegacySignature));  // a legacy target takes Shift_JIS
  std::strcpy(record_.head.presetName, "\xE3\x81\x82");
  ASSERT_EQ(writePresetData(&record_), kNoErr);
  ASSERT_EQ(exportPresetData(target.c_str(), &record_, 1), kNoErr);
  EXPECT_EQ(names(target.c_str()), std::vector<std::string>{"\x82\xA0"});
  writeAll(target, "not a preset file");
  EXPECT_EQ(exportPresetData(target.c_str(), &record_, 0), kPresetExportErr);
}

TEST_F(PresetStore, ImportCheckFillsTheSpecsOrRefuses) {
  ASSERT_EQ(newPresetFile(&record_), kNoErr);
  const std::string source = (dir_ / "elsewhere.txt").string();
  ImportFileSpecs specs{};
  EXPECT_EQ(preProcess_importPresetData(&specs, source.c_str(), &record_, 10), kPresetImportErr);
  writeAll(source, "junk");
  EXPECT_EQ(preProcess_importPresetData(&specs, source.c_str(), &record_, 10), kPresetImportErr);
  EXPECT_EQ(preProcess_importPresetData(&specs, path().c_str(), &record_, 10), kPresetSameFileErr);
  writeAll(source, presetFile({"a"}, kPresetLegacySignature));
  ASSERT_EQ(preProcess_importPresetData(&specs, source.c_str(), &record_, 10), kNoErr);
  EXPECT_STREQ(specs.srcPath, source.c_str());
  EXPECT_STREQ(specs.dstPath, path().c_str());
  EXPECT_EQ(specs.specKind, 4);
  EXPECT_EQ(specs.freeCount, 10);
  EXPECT_EQ(foundationGlobals().presetFileEncoding, 256);
}

TEST_F(PresetStore, FileSpecJoinsTheUserFolder) {
  char out[1024];
  ASSERT_EQ(getPresetFileSpec("X.txt", out, sizeof out), kNoErr);
  EXPECT_EQ(std::string(out), dir_.string() + "/X.txt");
  foundationGlobals().userSettingsPath = "/no/slash";
  ASSERT_EQ(getPresetFileSpec("X.txt", out, sizeof out), kNoErr);
  EXPECT_STREQ(out, "/no/slash/X.txt");
  char tiny[8];
  EXPECT_EQ(getPresetFileSpec("X.txt", tiny, sizeof tiny), kPresetFileErr);
}

TEST_F(PresetStore, TableOfFileNamesEndsWithAnEmptyName) {
  EXPECT_STREQ(gPresetFileName[0], "QUOX5_PST_JAN13_EAN13.txt");
  EXPECT_STREQ(gPresetFileName[26], "QUOX5_PST_PDF417.txt");
  EXPECT_STREQ(gPresetFileName[30], "QUOX6_PST_Prefs.txt");
  EXPECT_STREQ(gPresetFileName[31], "");
}

}  // namespace
}  // namespace quox::testing_presets
