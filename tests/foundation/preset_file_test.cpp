#include "foundation/preset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>

#include "preset_test_support.h"
#include "tests/support/file_limits.h"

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
  // A user preset appended to a file without both fixed blocks would take the
  // "Last Setting" place: refused, the file kept as it was.
  for (const std::string& damaged : {fileHeader(), fileHeader() + block("Default Setting", {"A\t1"})}) {
    writeAll(file(), damaged);
    EXPECT_EQ(appendBlockData(path().c_str(), fresh.c_str()), kPresetNoBlockErr);
    EXPECT_EQ(readAll(file()), damaged);
    EXPECT_NE(lastPresetFileProblem().find("lacks the \"Default Setting\" or \"Last Setting\" block"),
              std::string::npos)
        << lastPresetFileProblem();
  }
}

TEST_F(PresetFile, AFailedRewriteLeavesTheOldFileWhole) {
  const std::string original = presetFile({"u0"});
  writeAll(file(), original);
  const std::string fresh = block("new", {"B\t" + std::string(4000, 'x')});
  const ai_int16 zero = 0;
  // The disk fills up part-way through the new file.
  const int code = testing_support::runWithFileSizeLimit(original.size() + 100, [&] {
    return (updateBlockData(path().c_str(), fresh.c_str(), &zero, 1) == kPresetFileErr ? 0 : 1) |
           (appendBlockData(path().c_str(), fresh.c_str()) == kPresetFileErr ? 0 : 2);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readAll(file()), original);
  EXPECT_EQ(testing_support::folderNames(dir_.string()), std::vector<std::string>{kTestFile});
}

TEST_F(PresetFile, AFileJustOverTheSizeLimitIsRefusedNeverCut) {
  // 64 MiB and a little more: the whole file, or nothing, never its first 64 MiB.
  // Written sparse, so the test costs no 64 MiB of disk.
  const std::string head = presetFile({"first"}) + "$\tfiller\rB\t";
  const std::string last = block("at the end", {"A\t9"});
  writeAll(file(), head);
  std::filesystem::resize_file(file(), (size_t(64) << 20) + 1000);
  {
    std::ofstream out(file(), std::ios::binary | std::ios::in | std::ios::ate);
    out << "\r" << last;
  }
  const auto size = std::filesystem::file_size(file());
  ASSERT_GT(size, size_t(64) << 20);
  ASErr st;
  blockAt(path(), -1, &st);
  EXPECT_EQ(st, kPresetFileErr);
  EXPECT_EQ(appendBlockData(path().c_str(), block("new").c_str()), kPresetFileErr);
  std::string bytes;
  EXPECT_EQ(readPresetFileBytes(path().c_str(), &bytes), kPresetFileErr);
  EXPECT_EQ(std::filesystem::file_size(file()), size) << "the file is never rewritten cut";
  std::filesystem::remove(file());
}

TEST_F(PresetFile, ARefusedBlockNamesTheFileAndTheReason) {
  const struct {
    std::string extra;
    const char* reason;
  } cases[] = {{block("huge", {"B\t" + std::string(kPresetBlockDataSize, 'x')}), "larger than a block can be"},
               {block(std::string("nul\0here", 8)), "holds a NUL byte"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    writeAll(file(), presetFile({}) + c.extra);
    ASErr st;
    blockAt(path(), 0, &st);
    EXPECT_EQ(st, kPresetFileErr);
    EXPECT_EQ(lastPresetFileProblem().rfind(path() + ": block 0 ", 0), 0u) << lastPresetFileProblem();
    EXPECT_NE(lastPresetFileProblem().find(c.reason), std::string::npos) << lastPresetFileProblem();
  }
  blockAt(path(), -1);
  EXPECT_EQ(lastPresetFileProblem(), "") << "a read that succeeds clears the reason";
}

TEST_F(PresetFile, AFifoOrAFolderIsNoPresetFileAndNothingWaits) {
  ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
  EXPECT_EQ(checkPresetFile(path().c_str()), kPresetFileErr);
  ASErr st;
  blockAt(path(), -1, &st);
  EXPECT_EQ(st, kPresetFileErr);
  std::filesystem::remove(file());
  std::filesystem::create_directories(file());
  EXPECT_NE(checkPresetFile(path().c_str()), kNoErr);
}

TEST_F(PresetFile, TwoProcessesSavingAtOnceLoseNoUserPreset) {
  writeAll(file(), presetFile({"kept"}));
  constexpr int kRounds = 60;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process: saves "Last Setting" over and over, as every run does.
    int failures = 0;
    for (int i = 0; i < kRounds * 2; ++i)
      failures += updateBlockData(path().c_str(), block("Last Setting", {"A\t" + std::to_string(i)}).c_str(),
                                  std::array<ai_int16, 1>{-1}.data(), 1) != kNoErr;
    ::_exit(failures ? 1 : 0);
  }
  int failures = 0;
  for (int i = 0; i < kRounds; ++i)
    failures += appendBlockData(path().c_str(), block("user " + std::to_string(i)).c_str()) != kNoErr;
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::vector<std::string> want{"kept"};
  for (int i = 0; i < kRounds; ++i) want.push_back("user " + std::to_string(i));
  EXPECT_EQ(names(), want);
  EXPECT_EQ(blockAt(path(), -1), block("Last Setting", {"A\t" + std::to_string(kRounds * 2 - 1)}));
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
