#include "foundation/preset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "preset_test_support.h"

namespace quox::testing_presets {
namespace {

using PresetFile = PresetStoreTest;

std::string blockAt(const std::string& p, ai_int16 index, ASErr* status = nullptr) {
  std::vector<char> out(kPresetBlockDataSize, 'z');
  const ASErr st = readBlockData(p.c_str(), out.data(), out.size(), index);
  if (status) *status = st;
  return out.data();
}

TEST_F(PresetFile, SignatureCheckTellsCurrentLegacyAndForeignFiles) {
  struct Case { std::string bytes; ASErr want; ai_int32 encoding; };
  const std::string sig = kPresetSignature, legacy = kPresetLegacySignature;
  for (const Case& c : {Case{sig, kNoErr, 1}, Case{"\xEF\xBB\xBF" + sig + "\tx\r", kNoErr, 1},
                        Case{legacy + "\t", kNoErr, 256}, Case{sig.substr(0, 60), kPresetFileErr, 5},
                        Case{" " + sig, kPresetFileErr, 256}, Case{"\xEF\xBB" + sig, kPresetFileErr, 256},
                        Case{"ab", kPresetFileErr, 5}, Case{"", kPresetFileErr, 5}}) {
    SCOPED_TRACE(c.bytes);
    writeAll(file(), c.bytes);
    foundationGlobals().presetFileEncoding = 5;
    EXPECT_EQ(checkPresetFile(path().c_str()), c.want);
    EXPECT_EQ(foundationGlobals().presetFileEncoding, c.encoding);
  }
  EXPECT_EQ(checkPresetFile(path("missing.txt").c_str()), kPresetOpenErr);
}

TEST_F(PresetFile, BlocksReadAlikeWithAnyLineEndAndByteOrderMark) {
  for (const std::string eol : {"\r", "\n", "\r\n"}) {
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(::testing::PrintToString(eol + bom));
      writeAll(file(), bom + std::string(kPresetSignature) + "\t" + kTestFile + eol + block("Default Setting", {"A\t1"}, eol) +
                           block("Last Setting", {"A\t2", "B\tlast"}, eol) + block("mine", {"A\t3"}, eol));
      TestRecord r = record_;
      ASSERT_EQ(readPresetData(&r, -1), kNoErr);
      EXPECT_EQ(r.number, 2);
      EXPECT_STREQ(r.text, "last");
      EXPECT_EQ(names(), std::vector<std::string>{"mine"});
      EXPECT_EQ(blockAt(path(), 0), block("mine", {"A\t3"}, eol));
    }
  }
}

TEST_F(PresetFile, FileWithOnlyFixedBlocks) {
  writeAll(file(), presetFile({}));
  EXPECT_TRUE(names().empty());
  ASErr st;
  EXPECT_EQ(blockAt(path(), 0, &st), "");
  EXPECT_EQ(st, kPresetNoBlockErr);
  EXPECT_EQ(blockAt(path(), -2), block("Default Setting", {"A\t1"}));
  EXPECT_EQ(blockAt(path(), -1), block("Last Setting", {"A\t2"}));
  EXPECT_EQ(blockAt(path(), -3, &st), "");
  EXPECT_EQ(st, kPresetNoBlockErr);
}

TEST_F(PresetFile, ListStopsAt1022NamesAndDropsTabs) {
  std::vector<std::string> users;
  for (int i = 0; i < 1028; ++i) users.push_back(std::string(1, 'p').append(std::to_string(i)));
  writeAll(file(), presetFile(users));  // 1030 blocks
  const std::vector<std::string> listed = names();
  ASSERT_EQ(listed.size(), 1022u);
  EXPECT_EQ(listed.back(), "p1021");
  writeAll(file(), presetFile({"a"}) + "$\ttab\there\r");
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "tabhere"}));
}

TEST_F(PresetFile, TruncatedAndOversizedFilesAreDamagedNotMisread) {
  const std::string whole = presetFile({"one"});
  writeAll(file(), whole.substr(0, 40));
  EXPECT_EQ(checkPresetFile(path().c_str()), kPresetFileErr);
  ASErr st;
  blockAt(path(), -1, &st);
  EXPECT_EQ(st, kPresetFileErr);
  // Cut inside the last block: the earlier blocks read whole, the cut one partly.
  writeAll(file(), whole.substr(0, whole.size() - 3));
  EXPECT_EQ(blockAt(path(), -1), block("Last Setting", {"A\t2"}));
  EXPECT_EQ(names(), std::vector<std::string>{"one"});
  // A block longer than a block buffer is refused rather than cut.
  writeAll(file(), presetFile({}) + block("huge", {"B\t" + std::string(kPresetBlockDataSize, 'x')}));
  blockAt(path(), 0, &st);
  EXPECT_EQ(st, kPresetFileErr);
}

TEST_F(PresetFile, NonUTF8BytesInAUTF8FileAreCarriedAsTheyAre) {
  writeAll(file(), presetFile({"caf\xE9"}) + block("x", {"B\t\xFF\xFE\x82"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"caf\xE9", "x"}));
  EXPECT_EQ(blockAt(path(), 1), block("x", {"B\t\xFF\xFE\x82"}));
}

TEST_F(PresetFile, AppendUpdateDeleteReorderKeepOtherBlocksByteIdentical) {
  const std::string original = "\xEF\xBB\xBF" + presetFile({"u0", "u1", "u2", "u3"});
  const std::vector<std::string> blocks = {block("Default Setting", {"A\t1"}), block("Last Setting", {"A\t2"}),
                                           block("u0", {"A\t2"}), block("u1", {"A\t2"}),
                                           block("u2", {"A\t2"}), block("u3", {"A\t2"})};
  const std::string head = "\xEF\xBB\xBF" + fileHeader();
  auto fileOf = [&](std::initializer_list<std::string> parts) {
    std::string f = head;
    for (const std::string& p : parts) f += p;
    return f;
  };
  const std::string fresh = block("new", {"A\t9"});
  const ai_int16 two = 2;

  writeAll(file(), original);
  ASSERT_EQ(appendBlockData(path().c_str(), fresh.c_str()), kNoErr);
  EXPECT_EQ(readAll(file()), original + fresh);

  writeAll(file(), original);
  ASSERT_EQ(updateBlockData(path().c_str(), fresh.c_str(), &two, 1), kNoErr);
  EXPECT_EQ(readAll(file()), fileOf({blocks[0], blocks[1], blocks[2], blocks[3], fresh, blocks[5]}));

  writeAll(file(), original);
  const ai_int16 drop[] = {0, 2, -1, -2, 2};
  ASSERT_EQ(updateBlockData(path().c_str(), nullptr, drop, 5), kNoErr);
  EXPECT_EQ(readAll(file()), fileOf({blocks[0], blocks[1], blocks[3], blocks[5]}));

  writeAll(file(), original);
  ASSERT_EQ(reorderBlockData(path().c_str(), 0, 3), kNoErr);
  EXPECT_EQ(readAll(file()), fileOf({blocks[0], blocks[1], blocks[5], blocks[2], blocks[3], blocks[4]}));

  writeAll(file(), original);
  ASSERT_EQ(reorderBlockData(path().c_str(), 3, 0), kNoErr);
  EXPECT_EQ(readAll(file()), fileOf({blocks[0], blocks[1], blocks[3], blocks[4], blocks[5], blocks[2]}));
  EXPECT_FALSE(std::filesystem::exists(path() + "Tm"));
}

TEST_F(PresetFile, StoringTheSameBlockAgainLeavesTheFileAlone) {
  const std::string original = presetFile({"u0", "u1"});
  writeAll(file(), original);
  const std::string same = blockAt(path(), -1);
  const auto inode = [&] {
    struct stat st {};
    ::stat(path().c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  const ai_int16 last = -1;
  ASSERT_EQ(updateBlockData(path().c_str(), same.c_str(), &last, 1), kNoErr);
  EXPECT_EQ(inode(), before);  // not replaced through a temporary file
  EXPECT_EQ(readAll(file()), original);
  const std::string changed = block("Last Setting", {"A\t7"});
  ASSERT_EQ(updateBlockData(path().c_str(), changed.c_str(), &last, 1), kNoErr);
  EXPECT_EQ(blockAt(path(), -1), changed);
}

TEST_F(PresetFile, MissingBlocksAreFailuresAndChangeNothing) {
  const std::string original = presetFile({"u0", "u1", "u2"});
  writeAll(file(), original);
  const std::string fresh = block("new");
  const ai_int16 five = 5, beyond[] = {1, 3};
  EXPECT_EQ(updateBlockData(path().c_str(), fresh.c_str(), &five, 1), kPresetNoBlockErr);
  EXPECT_EQ(updateBlockData(path().c_str(), nullptr, beyond, 2), kPresetNoBlockErr);
  EXPECT_EQ(reorderBlockData(path().c_str(), 0, 3), kPresetNoBlockErr);
  EXPECT_EQ(reorderBlockData(path().c_str(), -1, 0), kPresetNoBlockErr);
  EXPECT_EQ(readAll(file()), original);
  writeAll(file(), fileHeader());
  EXPECT_EQ(updateBlockData(path().c_str(), nullptr, beyond, 0), kPresetNoBlockErr);
}

TEST_F(PresetFile, AFailedRewriteLeavesTheOldFileWhole) {
  const std::string original = presetFile({"u0"});
  writeAll(file(), original);
  // The temporary name is taken by a folder that cannot be removed.
  std::filesystem::create_directories(path() + "Tm/inside");
  const std::string fresh = block("new");
  const ai_int16 zero = 0;
  EXPECT_EQ(updateBlockData(path().c_str(), fresh.c_str(), &zero, 1), kPresetOpenErr);
  EXPECT_EQ(appendBlockData(path().c_str(), fresh.c_str()), kPresetOpenErr);
  EXPECT_EQ(readAll(file()), original);
}

TEST_F(PresetFile, LegacyFileTakesBlocksInShiftJISAndRefusesWhatItCannotHold) {
  const std::string original = presetFile({"u0"}, kPresetLegacySignature);
  writeAll(file(), original);
  const std::string name = "\xE6\xBC\xA2\xE5\xAD\x97";  // 漢字
  const std::string sjisValue = "B\t\x82\xA0";           // a value already in Shift_JIS
  ASSERT_EQ(appendBlockData(path().c_str(), block(name, {"A\t1", "C\t\xE3\x81\x84", sjisValue}).c_str()), kNoErr);
  EXPECT_EQ(readAll(file()), original + block("\x8A\xBF\x8E\x9A", {"A\t1", "C\t\x82\xA2", sjisValue}));
  const std::string kept = readAll(file());
  for (const std::string bad : {"\xE2\x91\xA0", "a\\b", "\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(bad);
    alerts().clear();
    EXPECT_EQ(appendBlockData(path().c_str(), block(bad).c_str()), kPresetLegacyTextErr);
    EXPECT_EQ(alerts(), std::vector<std::string>{kPresetLegacyTextAlertText});
    EXPECT_EQ(readAll(file()), kept);
  }
}

}  // namespace
}  // namespace quox::testing_presets
