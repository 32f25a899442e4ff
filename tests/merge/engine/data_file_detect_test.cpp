// Encoding and separator detection on real files.
#include <gtest/gtest.h>

#include <filesystem>

#include "merge/engine/data_file.h"
#include "merge_test_util.h"

namespace quox {
namespace {

using test::mergeFixture;
using test::TempDataFile;

enum class Answer { None, Yes, No };

struct EncodingCase {
  const char* file;
  bool shift;
  Answer answer;  // what the user says when asked; None: no question may come
  ai_int32 encoding;
  bool bom;
  ASErr status;
};

class EncodingDetection : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingDetection, FindsTheFilesEncoding) {
  const EncodingCase& c = GetParam();
  int asked = 0;
  const YesNoQuestion ask = [&](const char* message) {
    ++asked;
    EXPECT_NE(std::string(message).find("UTF-8"), std::string::npos);
    return c.answer == Answer::Yes;
  };
  ai_int32 encoding = -7;
  bool bom = true;
  EXPECT_EQ(getFileEncoding(mergeFixture(c.file), c.shift, 256, ask, encoding, bom), c.status);
  EXPECT_EQ(encoding, c.encoding);
  EXPECT_EQ(bom, c.bom);
  EXPECT_EQ(asked, c.answer == Answer::None ? 0 : 1);
}

const ASErr kEnd = kDataEndErr;
INSTANTIATE_TEST_SUITE_P(
    Files, EncodingDetection,
    ::testing::Values(EncodingCase{"ascii_only.txt", false, Answer::None, 1, false, kEnd},
                      EncodingCase{"ascii_only.txt", true, Answer::None, 256, false, kEnd},
                      EncodingCase{"utf8_bom.tsv", false, Answer::None, 1, true, kNoErr},
                      EncodingCase{"utf8_bom.tsv", true, Answer::None, 1, true, kNoErr},
                      EncodingCase{"bom_later.txt", false, Answer::None, 1, false, kEnd},
                      EncodingCase{"utf8_quotes.csv", false, Answer::None, 1, false, kEnd},
                      EncodingCase{"sjis.tsv", false, Answer::None, 256, false, kNoErr},
                      EncodingCase{"sjis.csv", false, Answer::None, 256, false, kNoErr},
                      EncodingCase{"ends_e381.txt", false, Answer::None, 256, false, kNoErr},
                      EncodingCase{"ascii_lone_high.txt", false, Answer::None, 1, false, kEnd},
                      EncodingCase{"ascii_lone_high.txt", true, Answer::None, 256, false, kEnd},
                      EncodingCase{"bad_utf8.txt", false, Answer::None, 256, false, kNoErr},
                      EncodingCase{"bad_sjis.txt", false, Answer::None, 256, false, kNoErr},
                      // With Shift held, a UTF-8 file that also reads as Shift_JIS is asked about.
                      EncodingCase{"utf8_as_sjis_pairs.txt", true, Answer::Yes, 1, false, kEnd},
                      EncodingCase{"utf8_as_sjis_pairs.txt", true, Answer::No, 256, false, kEnd},
                      EncodingCase{"utf8_as_sjis_pairs.txt", false, Answer::None, 1, false, kEnd},
                      EncodingCase{"utf8_kana_tail.txt", true, Answer::None, 1, false, kEnd},
                      EncodingCase{"utf8_latin.txt", true, Answer::None, 1, false, kEnd},
                      EncodingCase{"no_such_file.txt", false, Answer::None, 1, false, kDataOpenErr},
                      EncodingCase{"no_such_file.txt", true, Answer::None, 256, false, kDataOpenErr}));

TEST(EncodingMix, TheRecordWhereTheEncodingChangesIsNamed) {
  const struct {
    std::string bytes;
    bool bom;
    ASErr status;
    int64_t record;
    // The kind of the record that shows the mix (clearly UTF-8 when utf8): its record and field.
    bool utf8;
    int64_t named;
    int field;
  } cases[] = {
      // UTF-8, then Latin-1 (or Shift_JIS), and the reverse.
      {"名前\tA\nB\xE9\tC\n", false, kDataMixedEncodingErr, 2, false, 2, 1},
      {"\x82\xA0\x82\xA2\n名前\n", false, kDataMixedEncodingErr, 2, true, 2, 1},
      {"code\n名前\nascii\nB\xE9\n", false, kDataMixedEncodingErr, 4, false, 4, 1},
      {"\xEF\xBB\xBF名\n\x82\xA0\n", true, kDataMixedEncodingErr, 2, false, 2, 1},
      // CR, LF and CR LF each end one record.
      {"名\r\nx\rB\xE9\n", false, kDataMixedEncodingErr, 3, false, 3, 1},
      // A sequence cut by the line end is not UTF-8.
      {"\xE5\x90\n名\n", false, kDataMixedEncodingErr, 2, true, 2, 1},
      // The field is counted at the separator; a TAB in a field of a comma file is the field's.
      {"名前\tA\nx\ty\tB\xE9\n", false, kDataMixedEncodingErr, 2, false, 2, 3},
      {"\x82\xA0\na,\"b,c\",名\n", false, kDataMixedEncodingErr, 2, true, 2, 3},
      // One encoding throughout.
      {"名前\tA\n住所\n\ncode\n", false, kNoErr, 0, true, 0, 0},
      {"\x8E\x52\x93\x63\n\x8D\xB2\x93\xA1\n", false, kNoErr, 0, false, 0, 0},
      // Half-width katakana pairs in Shift_JIS are also two-byte UTF-8: no proof of a mix.
      {"\xC3\xBD\t1\n\x8A\xBF\x8E\x9A\n", false, kNoErr, 0, false, 0, 0},
      // Overlong and surrogate forms are not UTF-8, so they show no UTF-8 record.
      {"\xE0\x81\x81\n\x82\xA0\n", false, kNoErr, 0, false, 0, 0},
      {"\xED\xA0\x80\n\x82\xA0\n", false, kNoErr, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    TempDataFile f(c.bytes);
    MixedEncoding mix;
    const char separator = c.bytes.find(',') != std::string::npos ? ',' : '\t';
    EXPECT_EQ(checkDataFileEncodingMix(f.path(), c.bom, separator, mix), c.status);
    EXPECT_EQ(mix.record, c.record);
    if (c.status != kDataMixedEncodingErr) continue;
    const MixedEncoding::Records& kind = c.utf8 ? mix.utf8 : mix.notUTF8;
    ASSERT_EQ(kind.count, 1);
    EXPECT_EQ(kind.first[0].record, c.named);
    EXPECT_EQ(kind.first[0].field, c.field);
  }
}

TEST(EncodingMix, NoFixtureOfOneEncodingIsTakenForAMix) {
  for (const auto& entry : std::filesystem::directory_iterator(mergeFixture(""))) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".txt" && ext != ".csv" && ext != ".tsv") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ai_int32 encoding = 1;
    bool bom = false;
    getFileEncoding(entry.path().string(), false, 256, nullptr, encoding, bom);
    MixedEncoding mix;
    EXPECT_EQ(checkDataFileEncodingMix(entry.path().string(), bom, ext == ".csv" ? ',' : '\t', mix),
              kNoErr);
  }
  MixedEncoding mix;
  EXPECT_EQ(checkDataFileEncodingMix("/nonexistent/x.csv", false, ',', mix), kDataOpenErr);
}

struct SeparatorCase {
  std::string bytes;
  std::string name;
  int16_t setting;
  bool bom;
  int16_t kind;
  ASErr status;
};

TEST(SeparatorDetection, SettingContentsAndExtensionDecide) {
  const SeparatorCase cases[] = {
      {"a,b\tc", "d.txt", kSeparatorTab, false, kSeparatorTab, kNoErr},
      {"a\tb,c", "d.txt", kSeparatorComma, false, kSeparatorComma, kNoErr},
      {"a,b\tc", "d.txt", kSeparatorAuto, false, kSeparatorComma, kNoErr},
      {"a\tb,c", "d.csv", kSeparatorAuto, false, kSeparatorTab, kNoErr},
      {"\"a,b\"\tc", "d.txt", kSeparatorAuto, false, kSeparatorTab, kNoErr},
      // Quotes are counted over line ends.
      {"\"a\n,b\"\tc", "d.txt", kSeparatorAuto, false, kSeparatorTab, kNoErr},
      {"abc\n", "d.csv", kSeparatorAuto, false, kSeparatorComma, kDataEndErr},
      {"abc\n", "d.CSV", kSeparatorAuto, false, kSeparatorTab, kDataEndErr},
      {"abc\n", "d.tab", kSeparatorAuto, false, kSeparatorTab, kDataEndErr},
      {"a,b", "d.CSV", kSeparatorAuto, false, kSeparatorComma, kNoErr},
      {"\xEF\xBB\xBF" "a\tb", "d.csv", kSeparatorAuto, true, kSeparatorTab, kNoErr},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name + " " + ::testing::PrintToString(c.bytes));
    TempDataFile f(c.bytes, c.name);
    int16_t kind = -1;
    EXPECT_EQ(checkDBFileSeparator(f.path(), c.setting, c.bom, kind), c.status);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST(SeparatorDetection, MissingFileKeepsTheExtensionsKind) {
  int16_t kind = -1;
  EXPECT_EQ(checkDBFileSeparator("/nonexistent/x.csv", kSeparatorAuto, false, kind), kNoErr);
  EXPECT_EQ(kind, kSeparatorComma);
  EXPECT_EQ(checkDBFileSeparator("", kSeparatorAuto, false, kind), kNoErr);
  EXPECT_EQ(kind, kSeparatorTab);
}

TEST(SeparatorDetection, FixturesAreDetected) {
  struct Case {
    const char* file;
    bool bom;
    int16_t kind;
  };
  for (const Case& c : {Case{"utf8_bom.tsv", true, kSeparatorTab}, Case{"utf8_quotes.csv", false, kSeparatorComma},
                        Case{"sjis.tsv", false, kSeparatorTab}, Case{"sjis.csv", false, kSeparatorComma},
                        Case{"fields300.tsv", false, kSeparatorTab}}) {
    SCOPED_TRACE(c.file);
    int16_t kind = -1;
    EXPECT_EQ(checkDBFileSeparator(mergeFixture(c.file), kSeparatorAuto, c.bom, kind), kNoErr);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST(SeparatorDetection, SeparatorCharacterOfEachKind) {
  char ch = 0;
  getSeparatorChar(kSeparatorComma, ch);
  EXPECT_EQ(ch, ',');
  for (int16_t kind : {kSeparatorAuto, kSeparatorTab, kSeparatorLine}) {
    getSeparatorChar(kind, ch);
    EXPECT_EQ(ch, '\t');
  }
}

}  // namespace
}  // namespace quox
