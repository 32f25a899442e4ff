// Batch output file names: numbering forms and widths, field values as names,
// repeated names, forbidden characters, device names and the length limit.
#include <gtest/gtest.h>

#include "foundation/charset.h"
#include "merge/engine/batch_names.h"
#include "tests/merge/engine/merge_test_util.h"

namespace quox::test {
namespace {

struct NameCase {
  const char* base;  // outputBasePath's file name
  int16_t which;
  int16_t way;
  int64_t number, files, start;
  int16_t digits;
  const char* expected;
};

std::string nameOf(const NameCase& c, FileNameBufferArray* names = nullptr) {
  _BatchData_ d;
  d.outputBasePath = std::string("/out/") + c.base;
  d.whichSaveName = c.which;
  (c.which == kNameFromField ? d.wayToNum2 : d.wayToNum) = c.way;
  d.startNum = c.start;
  d.maxPageCount = 1;
  d.pageTotalNum = c.files;
  d.digitNum = c.digits;
  insertNumberToFileNameInSamePath(d, c.number, names);
  EXPECT_EQ(d.outputPath.rfind("/out/", 0), 0u) << d.outputPath;
  return d.outputPath.substr(5);
}

TEST(BatchNames, NumberingFormsAndWidths) {
  const NameCase cases[] = {
      {"Invoice.ai", kNameFromTemplate, kNumberBefore, 1, 12, 1, 1, "01_Invoice.ai"},
      {"Invoice.ai", kNameFromTemplate, kNumberBefore, 12, 12, 1, 1, "12_Invoice.ai"},
      {"Invoice.ai", kNameFromTemplate, kNumberAfter, 1, 12, 1, 1, "Invoice_01.ai"},
      {"Invoice.ai", kNameFromTemplate, kNumberBefore, 1, 9, 1, 3, "001_Invoice.ai"},
      {"Invoice.ai", kNameFromTemplate, kNumberBefore, 9, 9, 1, 1, "9_Invoice.ai"},
      // The width is that of the last number: 95 + 10 - 1 = 104.
      {"Invoice.ai", kNameFromTemplate, kNumberBefore, 95, 10, 95, 1, "095_Invoice.ai"},
      {"Invoice.ai", kNameFromTemplate, kNumberBefore, 104, 10, 95, 1, "104_Invoice.ai"},
      {"Order_0000.ai", kNameFromTemplate, kNumberInDigits, 17, 20, 1, 1, "Order_0017.ai"},
      {"A1B2.svg", kNameFromTemplate, kNumberInDigits, 34, 1, 1, 1, "A3B4.svg"},
      {"A1B2.svg", kNameFromTemplate, kNumberInDigits, 5, 1, 1, 1, "A0B5.svg"},
      {"Sheet.svg", kNameFromTemplate, kNumberInDigits, 7, 1, 1, 1, "7Sheet.svg"},
      {"Report_[NNN].ai", kNameFromTemplate, kNumberInBrackets, 5, 9, 1, 1, "Report_005.ai"},
      {"Report_[N-].ai", kNameFromTemplate, kNumberInBrackets, 5, 120, 1, 1, "Report_005.ai"},
      {"Report.ai", kNameFromTemplate, kNumberInBrackets, 5, 9, 1, 1, "5Report.ai"},
      {"CON.ai", kNameFromField, kFieldNumberBefore, 1, 5, 1, 1, "1_CON.ai"},
      {"Tanaka.svg", kNameFromField, kFieldValueAlone, 3, 5, 1, 1, "Tanaka.svg"},
      {"....svg", kNameFromField, kFieldValueAlone, 1, 1, 1, 1, "_.svg"},
      {" a .svg", kNameFromField, kFieldValueAlone, 1, 1, 1, 1, "a.svg"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(nameOf(c), c.expected);
  }
}

TEST(BatchNames, DigitWidthIsWidenedAndKept) {
  _BatchData_ d;
  d.startNum = 1;
  d.pageTotalNum = 250;
  d.digitNum = 2;
  EXPECT_EQ(numberWidth(d), 3);
  EXPECT_EQ(d.digitNum, 3);
}

TEST(BatchNames, RepeatedNamesAreNumberedAgainstEveryNameMade) {
  struct Case {
    std::vector<const char*> values, expected;
  } cases[] = {
      {{"Tanaka", "Sato", "Tanaka"}, {"Tanaka.svg", "Sato.svg", "Tanaka2.svg"}},
      {{"Tanaka", "Tanaka", "Tanaka2"}, {"Tanaka.svg", "Tanaka2.svg", "Tanaka22.svg"}},
      {{"A", "A", "A"}, {"A.svg", "A2.svg", "A3.svg"}},
  };
  for (const Case& c : cases) {
    FileNameBufferArray names;
    for (size_t i = 0; i < c.values.size(); ++i) {
      SCOPED_TRACE(c.expected[i]);
      const std::string base = std::string(c.values[i]) + ".svg";
      EXPECT_EQ(nameOf({base.c_str(), kNameFromField, kFieldValueAlone, int64_t(i + 1), 3, 1, 1, ""}, &names),
                c.expected[i]);
    }
  }
}

TEST(BatchNames, ForbiddenCharactersAndControlsBecomeHyphens) {
  struct Case {
    std::string in, out;
    bool replaced;
  } cases[] = {
      {"A/B", "A-B", true},
      {"a\"*/:<>?\\|z", "a---------z", true},
      {"../x", "..-x", true},
      {std::string("a\x01\x1f\x7f") + "b", "a---b", true},
      {"会員名", "会員名", false},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(replaceInvalidCharsForFileName(s), c.replaced) << c.in;
    EXPECT_EQ(s, c.out);
  }
}

TEST(BatchNames, ReservedDeviceNames) {
  for (const char* n : {"CON", "con", "Aux", "NUL", "PRN", "COM1", "lpt9", "COM0"}) EXPECT_TRUE(isWinSysReservedWord(n)) << n;
  for (const char* n : {"CONS", "CO", "COMA", "LPT10", "", "CON.txt"}) EXPECT_FALSE(isWinSysReservedWord(n)) << n;
}

TEST(BatchNames, ReplaceNumberKeepsTheNamesShape) {
  struct Case {
    const char* in;
    int64_t n;
    const char* out;
  } cases[] = {{"A1B2", 34, "A3B4"}, {"A1B2", 5, "A0B5"}, {"Sheet", 7, "7Sheet"}, {"X9", 123, "12X3"}};
  for (const Case& c : cases) {
    std::string s = c.in;
    replaceNumInFileName(s, c.n);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

class BatchFieldNames : public ::testing::Test {
 protected:
  _BatchData_ namesFrom(const std::string& data, const std::string& templ, int16_t which, int16_t way,
                        ai_int32 encoding = 1) {
    file_ = std::make_unique<TempDataFile>(data);
    g_ = mergeTestGlobals();
    g_.dataFileEncoding = encoding;
    _BatchData_ d;
    d.templatePath = file_->dir() + "/" + templ;
    d.whichSaveName = which;
    d.wayToNum2 = way;
    d.fieldNum = 2;
    d.pageTotalNum = 1;
    return d;
  }
  std::string fileName(const std::string& path) const { return path.substr(file_->dir().size() + 1); }
  std::unique_ptr<TempDataFile> file_;
  QuoxGlobals g_;
};

TEST_F(BatchFieldNames, FieldValuesNameFilesInTheTemplatesFolder) {
  struct Case {
    std::string record;
    int16_t way;
    const char* expected;
  } cases[] = {
      {"x\tA/B\n", kFieldValueAlone, "A-B.svg"},
      {"x\tCON\n", kFieldValueAlone, "_CON_.svg"},
      {"x\tCON\n", kFieldNumberBefore, "1_CON.svg"},
      {"x\t\n", kFieldValueAlone, "________.svg"},
      {"x\t...\n", kFieldValueAlone, "_.svg"},
      {"x\t../x\n", kFieldValueAlone, "-x.svg"},
      {"x\t{=B}\n", kFieldValueAlone, "{=B}.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    _BatchData_ d = namesFrom(c.record, "t.svg", kNameFromField, c.way);
    DataFileReader f;
    ASSERT_EQ(f.open(file_->path()), kNoErr);
    ASSERT_EQ(getFieldFPathFromField(f, d, false, g_), kNoErr);
    insertNumberToFileNameInSamePath(d, 1, nullptr);
    EXPECT_EQ(fileName(d.outputPath), c.expected);
  }
}

TEST_F(BatchFieldNames, ShiftJISValuesAreConvertedBeforeForbiddenCharacters) {
  // 表 is 0x95 0x5C in Shift_JIS: its trail byte is the backslash's.
  _BatchData_ d = namesFrom("x\t\x95\x5C\x8E\xA6\n", "t.svg", kNameFromField, kFieldValueAlone, 256);
  DataFileReader f;
  ASSERT_EQ(f.open(file_->path()), kNoErr);
  ASSERT_EQ(getFieldFPathFromField(f, d, false, g_), kNoErr);
  insertNumberToFileNameInSamePath(d, 1, nullptr);
  EXPECT_EQ(fileName(d.outputPath), "表示.svg");
}

TEST_F(BatchFieldNames, ReferencesInTheTemplateNameTakeTheFirstRecordsFields) {
  _BatchData_ d = namesFrom("a\tB:1\tc\td\t{=A}\n", "会員_[=2]_[=5].svg", kNameFromTemplate, 0);
  d.wayToNum = kNumberAfter;
  DataFileReader f;
  ASSERT_EQ(f.open(file_->path()), kNoErr);
  makeAIFilePathForBatch(true, d, f, g_);
  EXPECT_EQ(f.tell(), 0);
  insertNumberToFileNameInSamePath(d, 1, nullptr);
  EXPECT_EQ(fileName(d.outputPath), "会員_B-1_{=A}_1.svg");
}

TEST_F(BatchFieldNames, LongNamesStayWithin255BytesOnAWholeCharacter) {
  std::string value;
  for (int i = 0; i < 120; ++i) value += "あ";
  for (int16_t way : {kFieldValueAlone, kFieldNumberBefore}) {
    _BatchData_ d = namesFrom("x\t" + value + "\n", "t.svg", kNameFromField, way);
    DataFileReader f;
    ASSERT_EQ(f.open(file_->path()), kNoErr);
    ASSERT_EQ(getFieldFPathFromField(f, d, false, g_), kNoErr);
    FileNameBufferArray names;
    for (int n = 1; n <= 3; ++n) {
      insertNumberToFileNameInSamePath(d, n, &names);
      const std::string name = fileName(d.outputPath);
      EXPECT_LE(name.size(), kMaxFileNameBytes);
      EXPECT_TRUE(isUTF8String(name.c_str(), true));
      EXPECT_EQ(name.substr(name.size() - 4), ".svg");
    }
  }
}

}  // namespace
}  // namespace quox::test
