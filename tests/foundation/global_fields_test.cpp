// The foundation's global fields: in the shell's global block when there is one, in
// the library's stand-in otherwise; the preset store follows whichever is current.
#include "foundation/global_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/preset_store.h"
#include "preset_test_support.h"
#include "foundation/quox_globals.h"

namespace quox::testing_presets {
namespace {

class GlobalFields : public PresetStoreTest {
 protected:
  void TearDown() override {
    ::g = saved_;
    PresetStoreTest::TearDown();
  }
  QuoxGlobals* saved_ = ::g;
};

TEST_F(GlobalFields, WithABlockThePresetStoreReadsAndWritesTheBlocksFields) {
  FoundationGlobals& standIn = foundationGlobals();
  auto block = std::make_unique<QuoxGlobals>();
  ::g = block.get();
  EXPECT_EQ(&foundationGlobals(), &block->foundationFields);
  // The block's own installation state decides, not the stand-in's.
  block->foundationFields.userSettingsPath = dir_.string() + "/";
  block->foundationFields.installValid_f = false;
  EXPECT_EQ(newPresetFile(&record_), kNoErr);
  EXPECT_FALSE(std::filesystem::exists(file()));
  block->foundationFields.installValid_f = true;
  ASSERT_EQ(newPresetFile(&record_), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(file()));
  ASSERT_EQ(readPresetData(&record_, -1), kNoErr);
  EXPECT_EQ(block->foundationFields.presetFileEncoding, 1);
  // Without the block the stand-in is current again, as it was.
  ::g = nullptr;
  EXPECT_EQ(&foundationGlobals(), &standIn);
  EXPECT_TRUE(standIn.installValid_f);
}

}  // namespace
}  // namespace quox::testing_presets
