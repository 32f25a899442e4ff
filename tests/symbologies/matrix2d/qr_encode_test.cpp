// QR Code Model 2 encoding read back by zxing-cpp and zbar, and the stages
// checked against ISO/IEC 18004's worked examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/qr_matrix.h"
#include "tests/support/symbol_reader.h"

namespace quox::qr {
namespace {

using test::readSymbols;
using test::renderModules;

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

struct Encoded {
  bool ok = false;
  QRCheckResult check;
  std::vector<QRSymbol> symbols;
};

Encoded encode(const std::string& msg, const QRCheckOptions& co, short mask = -2) {
  Encoded e;
  e.ok = checkQRVersion_and_Data(bytesOf(msg), msg.size(), co, e.check);
  if (!e.ok) return e;
  const QRSymbolOptions so{co.type, co.errorLevel, e.check.appliedMode, co.GS1QR_f, mask};
  EXPECT_EQ(formQR(bytesOf(msg), msg.size(), e.check, so, e.symbols), kNoErr);
  return e;
}

QRCheckOptions opts(short exec, short level = 1, short version = -2, short links = -1, short gs1 = 0) {
  QRCheckOptions o;
  o.execMode = exec;
  o.errorLevel = level;
  o.versionModel2 = version;
  o.linkCount = links;
  o.GS1QR_f = gs1;
  return o;
}

const test::Decoded* find(const std::vector<test::Decoded>& all, const std::string& reader) {
  for (const auto& d : all)
    if (d.reader == reader) return &d;
  return nullptr;
}

// The symbols of a set next to each other, 8 light modules apart.
ModuleGrid sideBySide(const std::vector<QRSymbol>& symbols) {
  const int n = symbols.empty() ? 0 : symbols[0].grid.width();
  ModuleGrid all(int(symbols.size()) * (n + 8), n);
  for (size_t k = 0; k < symbols.size(); ++k)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) all.set(int(k) * (n + 8) + x, y, symbols[k].grid.get(x, y));
  return all;
}

struct RoundTrip {
  const char* name;
  std::string data;
  short exec;
  short level;
  std::string expected;  // text as the readers give it
  bool zbar = true;
};

class QRModel2RoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(QRModel2RoundTrip, BothReadersReadTheData) {
  const RoundTrip& c = GetParam();
  const Encoded e = encode(c.data, opts(c.exec, c.level));
  ASSERT_TRUE(e.ok);
  ASSERT_EQ(e.symbols.size(), 1u);
  const auto results = readSymbols(renderModules(e.symbols[0].grid, 4, 4));
  const test::Decoded* z = find(results, "zxing");
  ASSERT_TRUE(z) << e.symbols[0].grid.toString();
  EXPECT_EQ(z->format, "QRCode");
  EXPECT_EQ(z->text, c.expected);
  EXPECT_EQ(z->ecLevel, std::string(1, "LMQH"[c.level]));
  if (c.zbar) {
    const test::Decoded* zb = find(results, "zbar");
    ASSERT_TRUE(zb);
    EXPECT_EQ(zb->text, c.expected);
  }
}

const std::string kKanji = "\x93\x5F\xE4\xAA";  // Shift_JIS of the two kanji of ISO/IEC 18004 7.4.6
INSTANTIATE_TEST_SUITE_P(
    Modes, QRModel2RoundTrip,
    testing::Values(RoundTrip{"NumericL", "01234567", kExecNumeric, 0, "01234567"},
                    RoundTrip{"NumericM", "01234567", kExecNumeric, 1, "01234567"},
                    RoundTrip{"NumericQ", "0123456789012", kExecNumeric, 2, "0123456789012"},
                    RoundTrip{"NumericH", "01234567890123456", kExecNumeric, 3, "01234567890123456"},
                    RoundTrip{"Alphanumeric", "HELLO WORLD $%*+-./:", kExecAlpha, 1, "HELLO WORLD $%*+-./:"},
                    RoundTrip{"Byte", "Hello, world! https://example.com/?a=1&b=2", kExecByte, 2,
                              "Hello, world! https://example.com/?a=1&b=2"},
                    RoundTrip{"MixedAlphaThenDigits", "A1234567", kExecMixed, 1, "A1234567"},
                    RoundTrip{"MixedDigitsInBytes", "abc12345678def", kExecMixed, 0, "abc12345678def"},
                    // No ECI is written: zbar takes these UTF-8 bytes for Shift_JIS.
                    RoundTrip{"MixedUtf8", "caf\xC3\xA9 12345678901234 ABCDEFGH", kExecMixed, 3,
                              "caf\xC3\xA9 12345678901234 ABCDEFGH", false},
                    RoundTrip{"KanjiOnly", kKanji, kExecKanji, 1, "\xE7\x82\xB9\xE8\x8C\x97"},
                    RoundTrip{"MixedWithKanji", "ABC" + kKanji + "12345", kExecMixedKanji, 1,
                              "ABC\xE7\x82\xB9\xE8\x8C\x97" "12345"},
                    RoundTrip{"LongDigits", std::string(1500, '7'), kExecMixed, 1, std::string(1500, '7')}),
    [](const testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

TEST(QRModel2Encoding, EveryVersionHoldsItsByteCapacityExactly) {
  // Fills each version to the last byte at one level (cycling L, M, Q, H): the
  // block table of ISO/IEC 18004 table 9 must give exactly that room.
  for (int v = 1; v <= 40; ++v) {
    SCOPED_TRACE(v);
    const short level = short(v % 4);
    std::string probe(1, 'x');
    const QRStreamOptions so{kModel2, level, kExecByte, 0};
    const long cap = getInputCapaData(bytesOf(probe), 1, so, v, false);
    std::string data;
    for (long i = 0; i < cap; ++i) data.push_back(char('a' + i % 26));
    const Encoded e = encode(data, opts(kExecByte, level, short(v - 1)));
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.check.appliedVersion, v);
    const auto results = test::readWithZXing(renderModules(e.symbols[0].grid, 3, 4));
    const test::Decoded* qr = nullptr;  // the finder rows may also pass for a linear code
    for (const auto& r : results)
      if (r.format == "QRCode") qr = &r;
    ASSERT_TRUE(qr) << e.symbols[0].grid.toString();
    EXPECT_EQ(qr->text, data);
    QRCheckResult over;
    const std::string more = data + "y";
    EXPECT_FALSE(checkQRVersion_and_Data(bytesOf(more), more.size(), opts(kExecByte, level, short(v - 1), 1), over));
  }
}

TEST(QRModel2Encoding, BinaryBytesReadBackUnchanged) {
  std::string data;
  for (int b = 0; b < 256; ++b) data.push_back(char(b));
  const Encoded e = encode(data, opts(kExecByte, 1));
  ASSERT_TRUE(e.ok);
  const auto results = test::readWithZXing(renderModules(e.symbols[0].grid));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].bytes, data);
}

TEST(QRModel2Encoding, StructuredAppendCarriesIndexCountAndParity) {
  std::string data;
  for (int i = 0; i < 300; ++i) data.push_back(char('A' + i % 26));
  const Encoded e = encode(data, opts(kExecByte, 1, -2, 3));
  ASSERT_TRUE(e.ok);
  ASSERT_EQ(e.symbols.size(), 3u);
  const uint8_t parity = qrMessageParity(bytesOf(data), data.size());
  std::string joined;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto results = readSymbols(renderModules(e.symbols[size_t(k)].grid));
    const test::Decoded* z = find(results, "zxing");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->sequenceIndex, k);
    EXPECT_EQ(z->sequenceSize, 3);
    EXPECT_EQ(z->sequenceId, std::to_string(parity));
    joined += z->text;
  }
  EXPECT_EQ(joined, data);
  // zbar joins a whole set seen in one image, checking the parity.
  EXPECT_EQ(test::textsOf(test::readWithZbar(renderModules(sideBySide(e.symbols)))),
            std::vector<std::string>{data});
}

TEST(QRModel2Encoding, AutomaticLinkCountSplitsWhenOneSymbolIsTooSmall) {
  // 4000 bytes exceed version 40-L (2953 bytes), so two symbols are made.
  const std::string data(4000, 'q');
  const Encoded e = encode(data, opts(kExecByte, 0));
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.check.appliedLinkCount, 2);
  ASSERT_EQ(e.symbols.size(), 2u);
  std::string joined;
  for (const auto& s : e.symbols) {
    const auto r = test::readWithZXing(renderModules(s.grid, 3));
    ASSERT_EQ(r.size(), 1u);
    joined += r[0].text;
  }
  EXPECT_EQ(joined, data);
}

TEST(QRModel2Encoding, Gs1DataReadsAsGs1WithFnc1AndLiteralPercent) {
  struct Case {
    std::string message;  // after the GS1 translation: FNC1 is "%", a literal "%" is "%%"
    short exec;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"0104901234567894", kExecNumeric, "0104901234567894"},
      {"10AB%2112", kExecMixed, "10AB\x1D" "2112"},
      {"10ab%%cd", kExecMixed, "10ab%cd"},          // byte segment: one literal percent sign
      {"10ab%%%2112", kExecMixed, "10ab%\x1D" "2112"},  // literal percent, then FNC1
      // Alphanumeric segment; kept at the end because zxing-cpp 1.4 drops
      // whatever follows a "%%" there.
      {"10AB%%", kExecMixed, "10AB%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Encoded e = encode(c.message, opts(c.exec, 1, -2, -1, 1));
    ASSERT_TRUE(e.ok);
    const auto results = test::readWithZXing(renderModules(e.symbols[0].grid));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].symbologyId, "]Q3");
    EXPECT_EQ(results[0].bytes, c.text);
  }
}

TEST(QRModel2Encoding, Gs1StructuredAppendMarksEverySymbolAsGs1) {
  std::string message = "0104901234567894" "10";
  for (int i = 0; i < 60; ++i) message.push_back(char('a' + i % 26));
  message += "%%%2112";
  const Encoded e = encode(message, opts(kExecMixed, 1, -2, 3, 1));
  ASSERT_TRUE(e.ok);
  ASSERT_EQ(e.symbols.size(), 3u);
  std::string joined;
  for (const auto& s : e.symbols) {
    const auto r = test::readWithZXing(renderModules(s.grid));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].symbologyId, "]Q3");
    joined += r[0].bytes;
  }
  std::string expected = message;
  expected.replace(expected.size() - 7, 3, "%\x1D");
  EXPECT_EQ(joined, expected);
}

TEST(QRModel2Encoding, EveryFixedMaskReads) {
  for (short mask = 0; mask < 8; ++mask) {
    SCOPED_TRACE(mask);
    const Encoded e = encode("MASK TEST 0123456789", opts(kExecMixed, 2), mask);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.symbols[0].mask, mask);
    const auto r = readSymbols(renderModules(e.symbols[0].grid));
    EXPECT_EQ(test::textsOf(r), (std::vector<std::string>{"MASK TEST 0123456789", "MASK TEST 0123456789"}));
  }
  const Encoded e = encode("MASK", opts(kExecMixed, 2), 13);  // taken modulo 8
  EXPECT_EQ(e.symbols[0].mask, 5);
}

}  // namespace
}  // namespace quox::qr
