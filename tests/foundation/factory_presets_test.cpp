// Factory preset files as a default set-up writes them, with the store's test kind.
#include "foundation/factory_presets.h"

#include "preset_test_support.h"

namespace quox::testing_presets {
namespace {

// The kinds' pattern: the last settings, else factory values and a new file.
ASErr testSetup(void* record) {
  auto* r = static_cast<TestRecord*>(record);
  if (readPresetData(r, -1) == kNoErr) return kNoErr;
  r->number = r->flag ? 42 : 7;
  std::strcpy(r->text, "factory");
  return newPresetFile(r);
}

class FactoryPresetFile : public PresetStoreTest {
 protected:
  FactoryPresetRecipe recipe() const {
    FactoryPresetRecipe r;
    r.presetFileName = kTestFile;
    r.recordSize = sizeof(TestRecord);
    r.setup = testSetup;
    return r;
  }
  std::string scratch() const { return (dir_ / "scratch").string() + "/"; }
  void SetUp() override {
    PresetStoreTest::SetUp();
    std::filesystem::create_directories(dir_ / "scratch");
  }
};

TEST_F(FactoryPresetFile, IsTheFileTheSetUpWritesWithBothFixedBlocks) {
  std::string bytes;
  ASSERT_EQ(makeFactoryPresetFile(recipe(), scratch(), &bytes), kNoErr);
  const std::string values = "A\t7\rB\tfactory\rC\t0\rD\t0.000000\r";
  EXPECT_EQ(bytes, fileHeader() + "$\tDefault Setting\r" + values + "$\tLast Setting\r" + values);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "scratch" / kTestFile)) << "the scratch file goes again";
  EXPECT_EQ(foundationGlobals().userSettingsPath, dir_.string() + "/") << "the settings folder is restored";
}

TEST_F(FactoryPresetFile, AnOldFileInTheScratchFolderIsNotReadBack) {
  writeAll(dir_ / "scratch" / kTestFile, presetFile({"user"}));
  std::string bytes;
  ASSERT_EQ(makeFactoryPresetFile(recipe(), scratch(), &bytes), kNoErr);
  EXPECT_EQ(bytes.find("user"), std::string::npos);
}

TEST_F(FactoryPresetFile, ThePreparedModeReachesTheSetUp) {
  FactoryPresetRecipe r = recipe();
  r.prepare = [](void* record) { static_cast<TestRecord*>(record)->flag = 1; };
  std::string bytes;
  ASSERT_EQ(makeFactoryPresetFile(r, scratch(), &bytes), kNoErr);
  EXPECT_NE(bytes.find("A\t42\r"), std::string::npos);
}

TEST_F(FactoryPresetFile, ASetUpThatWritesNoFileOfThatNameFails) {
  FactoryPresetRecipe r = recipe();
  r.setup = [](void*) { return kNoErr; };
  std::string bytes;
  EXPECT_EQ(makeFactoryPresetFile(r, scratch(), &bytes), kPresetOpenErr);
  r.recordSize = 8;  // smaller than the record head
  EXPECT_EQ(makeFactoryPresetFile(r, scratch(), &bytes), kBadParameterErr);
}

}  // namespace
}  // namespace quox::testing_presets
