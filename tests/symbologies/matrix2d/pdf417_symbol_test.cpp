// PDF417 symbol rows: structure, row indicators, compact form and zxing-cpp read-back.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "symbologies/common/pdf417_patterns.h"
#include "symbologies/matrix2d/pdf417_encode.h"
#include "symbologies/matrix2d/pdf417_symbol.h"
#include "tests/support/symbol_reader.h"
#include "tests/symbologies/matrix2d/dm_pdf417_test_util.h"

namespace quox {
namespace {

// Pairs what the encoder decided (codewords and applied sizes) with the rows drawn from it. Each
// inner vector holds the element widths of one row in modules, bars and spaces alternating from
// the first bar.
struct Built {
  PDF417EncodeResult enc;
  std::vector<std::vector<int>> rows;
};

// Runs the two production steps in order: the size check fills b.enc, then the rows are made from
// it. It uses EXPECT rather than ASSERT because a fatal assertion can't be used in a function that
// returns a value, so a failure here still returns a partly filled Built.
Built build(const std::string& data, PDF417EncodeOptions o, bool compactForm = false) {
  Built b;
  EXPECT_EQ(checkPDF417SymbolSize_and_Data(reinterpret_cast<const uint8_t*>(data.data()), data.size(), o, b.enc),
            kNoErr);
  // The applied sizes are passed, not the requested ones: a request may be -1, which leaves the
  // choice to the encoder.
  PDF417SymbolOptions so{compactForm, b.enc.appliedRowCount, b.enc.appliedColumnCount, b.enc.appliedErrorLevel};
  EXPECT_EQ(makeRows_PDF417(b.enc.codewords, so, b.rows), kNoErr);
  return b;
}

std::string readPDF417(const std::vector<std::vector<int>>& rows) {
  auto results = test::readWithZXing(test::renderWidthRows(rows, 2, 8, 4));
  for (const auto& r : results)
    if (r.format == "PDF417") return r.text;
  // A marker that matches none of the expected texts, so a failed read shows up plainly in the
  // comparison.
  return "<unread>";
}

TEST(PDF417Symbol, FactorySampleRowsAre120ModulesWide) {
  Built b = build("PDF417 Symbology Standard", PDF417EncodeOptions{});
  ASSERT_EQ(b.rows.size(), 8u);
  for (const auto& row : b.rows) {
    // Start 17, left indicator 17, three data codewords at 17 each, right indicator 17 and stop 18
    // make 120 modules.
    EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), 120);
    // Elements, not modules: each 17-module pattern has four bars and four spaces, and the stop
    // pattern has nine elements, giving 57.
    EXPECT_EQ(row.size(), 8u + 8u + 3u * 8u + 8u + 9u);
  }
  EXPECT_EQ(rowModules_PDF417(3, false), 120);
}

TEST(PDF417Symbol, RowsCycleClustersAndRaiseIndicatorBase) {
  // 8 rows, 3 columns, level 2: row 0 left indicator (8-1)/3 = 2, row 1: 3*2 + 7%3 = 7,
  // row 2: 3 - 1 = 2, row 3: 30 + 2.
  EXPECT_EQ(leftRowIndicator_PDF417(0, 8, 3, 2), 2);
  EXPECT_EQ(leftRowIndicator_PDF417(1, 8, 3, 2), 7);
  EXPECT_EQ(leftRowIndicator_PDF417(2, 8, 3, 2), 2);
  EXPECT_EQ(leftRowIndicator_PDF417(3, 8, 3, 2), 32);
  // The right side carries the same three facts as the left, in another order: row 0 gives columns
  // 3 - 1 = 2, row 1 gives (8 - 1) / 3 = 2, and row 2 gives 3 * 2 + 7 % 3 = 7.
  EXPECT_EQ(rightRowIndicator_PDF417(0, 8, 3, 2), 2);
  EXPECT_EQ(rightRowIndicator_PDF417(1, 8, 3, 2), 2);
  EXPECT_EQ(rightRowIndicator_PDF417(2, 8, 3, 2), 7);

  Built b = build("PDF417 Symbology Standard", PDF417EncodeOptions{});
  // Four rows are enough to pass through all three clusters and come back to the first with the
  // base raised by 30.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The table is indexed by codeword value first and by cluster, row modulo 3, second.
    const auto& p = BarSpace_PDF417[size_t(leftRowIndicator_PDF417(i, 8, 3, 2))][size_t(i % 3)];
    // The offset of 8 skips the start pattern's elements, so the comparison begins at the left
    // indicator.
    EXPECT_TRUE(std::equal(p.begin(), p.end(), b.rows[size_t(i)].begin() + 8));
  }
}

TEST(PDF417Symbol, CompactRowsEndWithOneModuleBar) {
  Built normal = build("PDF417 Symbology Standard", PDF417EncodeOptions{});
  Built compact = build("PDF417 Symbology Standard", PDF417EncodeOptions{}, true);
  ASSERT_EQ(compact.rows.size(), normal.rows.size());
  for (size_t i = 0; i < compact.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = compact.rows[i];
    // The compact form drops the right indicator (17) and the stop pattern (18) and adds a single
    // one-module bar: 120 - 35 + 1 = 86.
    EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), 120 - 34);
    EXPECT_EQ(row.size() % 2, 1u);  // bars and spaces alternate, ending with a bar
    EXPECT_EQ(row.back(), 1);
    // Same start, left indicator and data as the full symbol.
    EXPECT_TRUE(std::equal(row.begin(), row.end() - 1, normal.rows[i].begin()));
  }
}

TEST(PDF417Symbol, ElementBufferMarksRowStarts) {
  // A negative width marks the first element of each row after the first. The first row needs no
  // mark, so its 8 stays positive.
  std::vector<int> buf = elementBuffer_PDF417({{8, 1}, {8, 1}, {8, 1}});
  EXPECT_EQ(buf, (std::vector<int>{8, 1, -8, 1, -8, 1}));
}

TEST(PDF417Symbol, RefusesSizesOutsideTheSymbology) {
  std::vector<std::vector<int>> rows;
  // The options are compact flag, rows, columns, level. Each call breaks one limit: 2 rows is
  // under the minimum of 3, 31 columns is over 30, and level 9 is over 8.
  EXPECT_EQ(makeRows_PDF417({1, 2, 3}, {false, 2, 1, 0}, rows), kEncodeErr_2D);
  EXPECT_EQ(makeRows_PDF417({1, 2, 3}, {false, 3, 31, 0}, rows), kEncodeErr_2D);
  EXPECT_EQ(makeRows_PDF417({1, 2, 3}, {false, 3, 1, 9}, rows), kEncodeErr_2D);
  // Too few codewords or out-of-range values end a row's data instead of reading past it.
  EXPECT_EQ(makeRows_PDF417({3, 5000}, {false, 3, 2, 0}, rows), kNoErr);
  // All three requested rows are still made, although the codewords could not fill them.
  EXPECT_EQ(rows.size(), 3u);
}

TEST(PDF417ReadBack, EveryErrorLevelReads) {
  for (int16_t level = 0; level <= 8; ++level) {
    SCOPED_TRACE(level);
    PDF417EncodeOptions o;
    o.errorLevel = level;
    // Level 8 alone adds 512 correction codewords. At 6 columns they would take 86 of the 90 rows
    // allowed, so the two highest levels get a wider symbol.
    o.symbolColumnCount = level >= 7 ? 20 : 6;
    EXPECT_EQ(readPDF417(build("PDF417 level test 12345", o).rows), "PDF417 level test 12345");
  }
}

struct DataCase {
  const char* name;
  // A std::string, because one case starts with a zero byte; its length of 15 is given explicitly
  // so the data isn't cut there.
  std::string data;
  int16_t scheme;
};

class PDF417DataReadBack : public testing::TestWithParam<DataCase> {};

TEST_P(PDF417DataReadBack, ReadsBack) {
  PDF417EncodeOptions o;
  o.encodingScheme = GetParam().scheme;
  o.symbolColumnCount = 5;
  // The reader returns UTF-8 while the case data is raw bytes, so a byte such as 0xE9 must become
  // two bytes before comparing.
  EXPECT_EQ(readPDF417(build(GetParam().data, o).rows), test::latin1ToUtf8(GetParam().data));
}

INSTANTIATE_TEST_SUITE_P(
    Data, PDF417DataReadBack,
    testing::Values(
        DataCase{"TextMixedSubModes", "Hello World! mixed CASE, 123 & punctuation: @#$%;<>[]", kTextScheme_PDF417},
        DataCase{"TextControls", "line1\r\nline2\tTab", kTextScheme_PDF417},
        DataCase{"ByteSix", "abc\xE9\xFF\x01", kByteScheme_PDF417},
        DataCase{"ByteSeven", "abc\xE9\xFF\x01Z", kByteScheme_PDF417},
        DataCase{"Numeric", "1234567890123456789012345678901234567890123456789", kNumericScheme_PDF417},
        DataCase{"AutoDigitsInText", "Invoice 2024-0001234567890123 total 99.50 EUR", kAutomaticScheme_PDF417},
        DataCase{"AutoShiftedByte", "ABCDEF\xA9GHIJK and more", kAutomaticScheme_PDF417},
        // Bytes no Shift_JIS guess of the reader accepts, so it reads them as Latin-1.
        DataCase{"AutoByteSegment", "ABCDEF\xC4\xFE\xD6GHIJ", kAutomaticScheme_PDF417},
        DataCase{"AutoNumericEnd", "Serial 12345678", kAutomaticScheme_PDF417},
        DataCase{"AutoBinaryStart", std::string("\x00\x01\x02\x80 rest of it", 15), kAutomaticScheme_PDF417}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PDF417ReadBack, ForcedRowsAndColumnsRead) {
  for (auto [rows, cols] : std::vector<std::pair<int16_t, int16_t>>{{3, 30}, {90, 1}, {10, -1}, {-1, 12}, {-1, -1}, {20, 8}}) {
    SCOPED_TRACE(testing::Message() << rows << " x " << cols);
    PDF417EncodeOptions o;
    o.symbolRowCount = rows;
    o.symbolColumnCount = cols;
    o.errorLevel = 2;
    Built b = build("Forced size check", o);
    // Only a forced size is checked; -1 leaves that dimension to the encoder, and the read-back
    // alone judges it.
    if (rows > 0) {
      EXPECT_EQ(b.enc.appliedRowCount, rows);
    }
    if (cols > 0) {
      EXPECT_EQ(b.enc.appliedColumnCount, cols);
    }
    EXPECT_EQ(readPDF417(b.rows), "Forced size check");
  }
}

TEST(PDF417ReadBack, HundredCharactersRead) {
  std::string data;
  // Steps of 7 modulo 95 stay within printable ASCII, from space to tilde. As 7 and 95 share no
  // factor, the first 95 characters visit each one once, and the last five repeat the start.
  for (int i = 0; i < 100; ++i) data += char(' ' + (i * 7) % 95);
  EXPECT_EQ(readPDF417(build(data, PDF417EncodeOptions{}).rows), data);
}

}  // namespace
}  // namespace quox
