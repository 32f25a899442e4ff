// Name lists of preset files: order, legacy names, bounds, and the host block.
#include "foundation/preset_names.h"

#include "host/model/memory.h"
#include "host/sdk/DocumentSuites.h"
#include "preset_test_support.h"

namespace quox::testing_presets {
namespace {

class PresetNameList : public PresetStoreTest {
 protected:
  void SetUp() override {
    PresetStoreTest::SetUp();
    registerDocumentSuites();
  }
  std::vector<std::string> listed(ASErr* status = nullptr) {
    _PresetName_* list = nullptr;
    ai_int16 count = -1;
    const ASErr st = setupPresetNameList(path().c_str(), &list, &count);
    if (status) *status = st;
    std::vector<std::string> names;
    for (ai_int16 i = 0; i < count; ++i) names.emplace_back(list[i].name);
    releasePresetNameList(list);
    return names;
  }
  int liveNameLists() const {
    auto blocks = host::liveBlocks();
    auto it = blocks.find("presetNameBuff");
    return it == blocks.end() ? 0 : it->second;
  }
};

TEST_F(PresetNameList, EntriesFollowTheFileOrderInAHostBlock) {
  writeAll(file(), presetFile({"店頭用", "外箱", "Preset #3"}));
  _PresetName_* list = nullptr;
  ai_int16 count = 0;
  ASSERT_EQ(setupPresetNameList(path().c_str(), &list, &count), kNoErr);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(liveNameLists(), 1);
  EXPECT_STREQ(list[0].name, "店頭用");
  EXPECT_STREQ(list[1].name, "外箱");
  EXPECT_STREQ(list[2].name, "Preset #3");
  releasePresetNameList(list);
  EXPECT_EQ(liveNameLists(), 0);
}

TEST_F(PresetNameList, AFileWithOnlyTheFixedBlocksGivesNoList) {
  writeAll(file(), presetFile({}));
  _PresetName_* list = reinterpret_cast<_PresetName_*>(this);
  ai_int16 count = 5;
  ASSERT_EQ(setupPresetNameList(path().c_str(), &list, &count), kNoErr);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(liveNameLists(), 0);
}

TEST_F(PresetNameList, FailuresOfTheStoreAreReturnedWithAnEmptyList) {
  ASSERT_EQ(listed().size(), 0u);
  ASErr st = 0;
  listed(&st);
  EXPECT_EQ(st, kPresetOpenErr);
  writeAll(file(), "not a preset file at all, just some text that is long enough to be read");
  listed(&st);
  EXPECT_EQ(st, kPresetFileErr);
  EXPECT_EQ(liveNameLists(), 0);
}

TEST_F(PresetNameList, LegacyNamesComeAsUTF8) {
  writeAll(file(), presetFile({"\x82\xA0\x82\xA2", "plain"}, kPresetLegacySignature));
  EXPECT_EQ(listed(), (std::vector<std::string>{"あい", "plain"}));
}

TEST_F(PresetNameList, AnOverlongNameIsCutAtAWholeCharacter) {
  std::string name = "x";
  for (int i = 0; i < 700; ++i) name += "あ";  // 2101 bytes
  writeAll(file(), presetFile({name, "next"}));
  const auto names = listed();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], name.substr(0, 1 + 3 * 509));  // 1528 bytes: the next character would pass 1530
  EXPECT_EQ(names[1], "next");
}

TEST_F(PresetNameList, TextCutKeepsWholeCharactersOfItsEncoding) {
  struct Case {
    const char* text;
    size_t size;
    ai_int32 encoding;
    const char* expected;
  } cases[] = {
      {"abc", 8, 1, "abc"},
      {"abcdef", 4, 1, "abc"},
      {"aあ", 4, 1, "a"},           // the 3-byte character would need 5 bytes
      {"aあ", 5, 1, "aあ"},
      {"a\x82\xA0", 3, 256, "a"},   // a Shift_JIS pair is not split
      {"a\x82\xA0", 4, 256, "a\x82\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char field[16];
    std::memset(field, '#', sizeof field);
    copyTextCut(field, c.size, c.text, std::strlen(c.text), c.encoding);
    EXPECT_STREQ(field, c.expected);
    EXPECT_EQ(field[c.size], '#') << "nothing written past the field";
  }
}

}  // namespace
}  // namespace quox::testing_presets
