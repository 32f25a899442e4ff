// The serial mode: decimal step arithmetic that keeps a code's shape, the serial
// data file's bytes, the preset block and the numbering of serial assignments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/preset_block.h"
#include "merge/engine/serial_mode.h"
#include "tests/support/file_limits.h"
#include "tests/merge/engine/merge_test_util.h"

namespace quox::test {
namespace {

// Checks the stepping of codes, the serial file written from them, the numbering of serial tags
// and the serial preset block. addDeltaToCodeNum changes a code in place and answers 0 or -1;
// updateSerialDataFile applies such steps to lists of codes and steps and writes one record per
// copy. The SerialFile tests share a temporary folder that also holds data.txt, and compare raw
// bytes, modes and folder contents after a write. The code list is changed by the call, so a
// second write with the same list starts from the last record written.
TEST(SerialStep, AdvancesTheDigitsAndKeepsTheShape) {
  struct Case {
    const char* code;
    const char* delta;
    bool subtract;
    const char* expected;
  } cases[] = {
      {"A-0099", "A-0001", false, "A-0100"},
      {"A-0100", "A-0001", false, "A-0101"},
      {"A-9999", "1", false, "1A-0000"},
      {"000000000005", "100", false, "000000000105"},
      {"99999999", "1", false, "100000000"},
      {"7", "95", false, "102"},
      {"12 34", "1", false, "12 35"},
      {"99 99", "1", false, "100 00"},
      {"1234567890123456789", "1", false, "1234567890123456790"},
      {"9999999999999999", "1", false, "10000000000000000"},
      {"10", "1", true, "09"},
      {"0", "1", true, "0"},
      {"No.0012", "0001", false, "No.0013"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " + " + c.delta);
    std::string code = c.code;
    // The step counts by its digits alone: "A-0099" with "A-0001" is 99 + 1 = 100, put back into
    // four places. Subtracting keeps the width, so 10 - 1 gives "09", and going below zero leaves
    // "0" while still answering 0.
    EXPECT_EQ(addDeltaToCodeNum(code, c.delta, c.subtract), 0);
    EXPECT_EQ(code, c.expected);
  }
}

TEST(SerialStep, CodesOrStepsWithoutDigitsStay) {
  for (auto [code, delta] : {std::pair{"ABC", "1"}, std::pair{"A1", "x"}, std::pair{"", "1"}}) {
    std::string c = code;
    // With no digits in the code or in the step the answer is -1 and the code must come back
    // unchanged, the empty code included.
    EXPECT_EQ(addDeltaToCodeNum(c, delta, false), -1);
    EXPECT_EQ(c, code);
  }
  // This code consists of digits, so the refusal comes from its length. The test fixes that 40000
  // digits are too many, not where the limit lies.
  std::string huge(40000, '1');
  EXPECT_EQ(addDeltaToCodeNum(huge, "1", false), -1);
}

TEST(SerialStep, ShapeRestoringPutsSurplusDigitsInFront) {
  // Digits fill the places from the right and separators stay put. The fifth digit of 10000 finds
  // no place in "A-9999" and goes before the whole code, not beside its digits; "AB" has no
  // places, so the 7 goes in front.
  EXPECT_EQ(storeDigWithFormat("A-9999", "10000"), "1A-0000");
  EXPECT_EQ(storeDigWithFormat("12 34", "1235"), "12 35");
  EXPECT_EQ(storeDigWithFormat("AB", "7"), "7AB");
}

class SerialFile : public ::testing::Test {
 protected:
  std::string path() const { return dir_.dir() + "/" + kSerialDataFileName; }
  // Binary reading, so that the byte-order mark and bare carriage returns are compared as written.
  std::string bytes() const {
    std::ifstream in(path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempDataFile dir_{""};
};

TEST_F(SerialFile, HoldsOneRecordPerCopyWithExactBytes) {
  std::vector<std::string> codes{"A-0099", "7"}, steps{"A-0001", "95"};
  // The first record holds the codes as passed in, so three records take two steps: 7, 102, 197.
  ASSERT_EQ(updateSerialDataFile(codes, steps, 3, path()), kNoErr);
  // The literal is split after the mark because a hex escape runs on through hex digits and would
  // swallow the A.
  EXPECT_EQ(bytes(), "\xEF\xBB\xBF" "A-0099\t7\rA-0100\t102\rA-0101\t197");
  EXPECT_EQ(codes[0], "A-0101");
  // A new file gets the mode any new file gets; a rewritten one keeps its own.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st{};
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  // The mask can be read only by setting it, hence the two calls above. With a mask of 022 a new
  // file shows 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
  ASSERT_EQ(::chmod(path().c_str(), 0640), 0);
  // Under a mask of 022 a newly created file would show 0644, so 0640 after this write means the
  // mode was carried over.
  ASSERT_EQ(updateSerialDataFile(codes, steps, 1, path()), kNoErr);
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SerialFile, OneRecordHasNoLineEndAndNoFieldsGiveEmptyRecords) {
  std::vector<std::string> one{"X1"}, step{"1"};
  ASSERT_EQ(updateSerialDataFile(one, step, 1, path()), kNoErr);
  EXPECT_EQ(bytes(), "\xEF\xBB\xBFX1");
  std::vector<std::string> none;
  // Empty lists still give the asked number of records: three empty ones, parted by two returns.
  ASSERT_EQ(updateSerialDataFile(none, none, 3, path()), kNoErr);
  EXPECT_EQ(bytes(), "\xEF\xBB\xBF\r\r");
}

TEST_F(SerialFile, ALinkIsWrittenThroughAndKept) {
  std::filesystem::create_directories(dir_.dir() + "/real");
  const std::string target = dir_.dir() + "/real/serial.txt";
  std::ofstream(target) << "old";
  // A relative link target is resolved from the link's own folder, so this names the file written
  // above.
  ASSERT_EQ(::symlink("real/serial.txt", path().c_str()), 0);
  std::vector<std::string> codes{"1"}, steps{"1"};
  ASSERT_EQ(updateSerialDataFile(codes, steps, 2, path()), kNoErr);
  EXPECT_TRUE(std::filesystem::is_symlink(path()));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBF" "1\r2");
  // Nothing but the target may remain in its folder, so a helper file made during the write must
  // be gone by now.
  EXPECT_EQ(testing_support::folderNames(dir_.dir() + "/real"), (std::vector<std::string>{"serial.txt"}));
}

TEST_F(SerialFile, ManyRecordsAreWrittenWhole) {
  // More bytes than the writer gathers before a write (and below the count that
  // shows progress, which needs a host): every record arrives, in order.
  const std::string prefix(100, 'X');
  std::vector<std::string> codes{prefix + "0001"}, steps{"1"};
  ASSERT_EQ(updateSerialDataFile(codes, steps, 1000, path()), kNoErr);
  const std::string all = bytes();
  // 3 bytes of mark, 1000 records of 100 + 4 bytes and 999 returns between them make 105002.
  EXPECT_EQ(all.size(), 3 + 1000 * 104 + 999u);
  EXPECT_EQ(all.substr(0, 3 + 105), "\xEF\xBB\xBF" + prefix + "0001\r");
  // 0001 after 999 steps is 1000, still four digits, which is why all records have the same
  // length.
  EXPECT_EQ(all.substr(all.size() - 105), "\r" + prefix + "1000");
  EXPECT_EQ(std::count(all.begin(), all.end(), '\r'), 999);
  EXPECT_EQ(testing_support::folderNames(dir_.dir()), (std::vector<std::string>{kSerialDataFileName, "data.txt"}));
}

TEST_F(SerialFile, AFullDiskKeepsThePreviousFileWhole) {
  std::vector<std::string> codes{"A-0001"}, steps{"A-0001"};
  ASSERT_EQ(updateSerialDataFile(codes, steps, 2, path()), kNoErr);
  const std::string before = bytes();
  // The 1000 records would need 3 + 6000 + 999 = 7002 bytes, which the limit has to stop. The
  // lambda answers 0 for kReadErr alone, so status 0 means the write failed with that very code.
  const int status = testing_support::runWithFileSizeLimit(64, [&] {
    std::vector<std::string> many{"A-0001"}, step{"A-0001"};
    return updateSerialDataFile(many, step, 1000, path()) == kReadErr ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(testing_support::folderNames(dir_.dir()), (std::vector<std::string>{kSerialDataFileName, "data.txt"}));
}

TEST_F(SerialFile, AFolderThatCannotTakeTheFileIsReported) {
  std::vector<std::string> codes{"1"}, steps{"1"};
  // A missing folder is not created, and the error differs from the one for a write that breaks
  // off.
  EXPECT_EQ(updateSerialDataFile(codes, steps, 2, dir_.dir() + "/missing/x.txt"), kDataOpenErr);
}

TEST(SerialAssignments, CarryTheirFieldNumberBeforeTheSuffix) {
  // The second argument counts from zero and the tag from one: index 2 gives 3, set before the
  // fitting suffix. A number already there is replaced, so "<SN>4" at index 1 becomes "<SN>2"; an
  // empty assignment stays empty.
  EXPECT_EQ(numberSerialAssignValue("<SN>", 0), "<SN>1");
  EXPECT_EQ(numberSerialAssignValue("<SN>T(-10~5,0,100)H", 2), "<SN>3T(-10~5,0,100)H");
  EXPECT_EQ(numberSerialAssignValue("<SN>4", 1), "<SN>2");
  EXPECT_EQ(numberSerialAssignValue("", 1), "");
}

TEST(SerialPreset, BlockRoundTripsAndMissingKeysTakeTheirDefaults) {
  _Params_Lay_ p;
  setFactoryDefaults_SBC(p);
  p.hrzCount = 3;
  p.totalCount = 5000;
  p.skewers_f = 1;
  p.remainAssign_f = 0;
  std::vector<char> block(4096, 0);
  setPresetBlockData_SBC(block.data(), &p);
  const std::string text(block.data());
  EXPECT_EQ(text.find("\rK\t"), std::string::npos);
  EXPECT_EQ(text.find("\rZ\t"), std::string::npos);
  EXPECT_NE(text.find("\rL\t5000\r"), std::string::npos);
  _Params_Lay_ back;
  // Set to 1 beforehand so that the 0 expected below must come from the read.
  back.resetStartRecNum_f = 1;
  getPresetBlockData_SBC(block.data(), &back, -1);
  EXPECT_EQ(back.hrzCount, 3);
  EXPECT_EQ(back.totalCount, 5000);
  EXPECT_EQ(back.skewers_f, 1);
  EXPECT_EQ(back.remainAssign_f, 0);
  EXPECT_EQ(back.resetStartRecNum_f, 0);
  // Index -2 asks for the factory values whatever the block holds: it stores 0 for remainAssign_f,
  // yet 1 comes back.
  getPresetBlockData_SBC(block.data(), &back, -2);
  EXPECT_EQ(back.remainAssign_f, 1);
  EXPECT_EQ(back.maxPageCount, 1);
}

}  // namespace
}  // namespace quox::test
