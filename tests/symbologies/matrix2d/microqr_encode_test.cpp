// Micro QR Code M1 to M4 read back by zxing-cpp; stages against ISO/IEC 18004.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/microqr_encode.h"
#include "tests/support/symbol_reader.h"

namespace quox::microqr {
namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

MicroQROptions opts(short exec, short level = 0, short version = -2, short mask = -2) {
  MicroQROptions o;
  o.execMode = exec;
  o.errorLevel = level;
  o.version = version;
  o.maskPattern = mask;
  return o;
}

TEST(MicroQREncoding, IsoIec18004AnnexIExampleCodewords) {
  // "01234567" as M2-L.
  BitString bits;
  ASSERT_EQ(buildMicroQRBits(bytesOf("01234567"), 8, qr::kExecNumeric, 2, bits), kNoErr);
  ASSERT_EQ(setTerminalToBitBuffer(bits, 2, 0), kNoErr);
  std::vector<uint8_t> data;
  ASSERT_EQ(convertBitBufferToByteCode(bits, data, 2, 0), kNoErr);
  EXPECT_EQ(data, (std::vector<uint8_t>{0x40, 0x18, 0xAC, 0xC3, 0x00}));
  const qr::RSBlocks b = qr::calcErrorCorrectCode(data, RS_BlockInfo_MicroQR[4]);
  EXPECT_EQ(b.ec[0], (std::vector<uint8_t>{0x86, 0x0D, 0x22, 0xAE, 0x30}));
}

TEST(MicroQREncoding, ShortLastCodewordOfM1AndM3IsPaddedWithZero) {
  BitString bits;
  ASSERT_EQ(buildMicroQRBits(bytesOf("1"), 1, qr::kExecNumeric, 1, bits), kNoErr);  // 3 + 4 bits
  ASSERT_EQ(setTerminalToBitBuffer(bits, 1, 0), kNoErr);
  std::vector<uint8_t> data;
  ASSERT_EQ(convertBitBufferToByteCode(bits, data, 1, 0), kNoErr);
  // Count 001, digit 0001, terminator 000, zeros to the byte; the last codeword
  // has 4 bits and is 0.
  EXPECT_EQ(data, (std::vector<uint8_t>{0x22, 0x00, 0x00}));
}

struct RoundTrip {
  const char* name;
  std::string data;
  short exec;
  short level;
  int version;  // expected
  std::string expected;
};

class MicroQRRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(MicroQRRoundTrip, ZXingReadsEveryVersionAndMask) {
  const RoundTrip& c = GetParam();
  MicroQRCheckResult chk;
  ASSERT_TRUE(checkMicroQRVersion_and_Data(bytesOf(c.data), c.data.size(), opts(c.exec, c.level), chk));
  ASSERT_EQ(chk.appliedVersion, c.version);
  for (short mask = -2; mask < 4; ++mask) {
    if (mask == -1) continue;
    SCOPED_TRACE(mask);
    qr::QRSymbol sym;
    ASSERT_EQ(formMicroQRSymbol(bytesOf(c.data), c.data.size(), opts(c.exec, c.level, -2, mask), c.version, sym),
              kNoErr);
    ASSERT_EQ(sym.grid.width(), 2 * c.version + 9);
    const auto r = test::readWithZXing(test::renderModules(sym.grid, 6, 4));
    ASSERT_EQ(r.size(), 1u) << sym.grid.toString();
    EXPECT_EQ(r[0].format, "MicroQRCode");
    EXPECT_EQ(r[0].text, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, MicroQRRoundTrip,
    testing::Values(RoundTrip{"M1Digits", "12345", qr::kExecMixed, 0, 1, "12345"},
                    RoundTrip{"M2NumericL", "0123456789", qr::kExecNumeric, 0, 2, "0123456789"},
                    RoundTrip{"M2AlphaM", "AC-42", qr::kExecMixed, 1, 2, "AC-42"},
                    RoundTrip{"M2LevelQFallsToM", "AC-42", qr::kExecMixed, 2, 2, "AC-42"},
                    RoundTrip{"M3Bytes", "micro", qr::kExecMixed, 0, 3, "micro"},
                    RoundTrip{"M3Kanji", "\x93\x5F\xE4\xAA", qr::kExecMixedKanji, 1, 3, "\xE7\x82\xB9\xE8\x8C\x97"},
                    RoundTrip{"M4MixedL", "Micro QR 1234567890", qr::kExecMixed, 0, 4, "Micro QR 1234567890"},
                    RoundTrip{"M4ByteM", "abcdefghijklm", qr::kExecByte, 1, 4, "abcdefghijklm"},
                    RoundTrip{"M4DigitsQ", "012345678901234567890", qr::kExecNumeric, 2, 4,
                              "012345678901234567890"}),
    [](const testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

// Micro QR's timing runs along row 0 and column 0 from the separator to the edge,
// dark on even positions, for every version and mask.
TEST(MicroQRFunctionPatterns, TimingAlongTheTopRowAndLeftColumn) {
  for (short version = 1; version <= 4; ++version)
    for (short mask = 0; mask < 4; ++mask) {
      SCOPED_TRACE("M" + std::to_string(version) + " mask " + std::to_string(mask));
      qr::QRSymbol sym;
      ASSERT_EQ(formMicroQRSymbol(bytesOf("12"), 2, opts(qr::kExecNumeric, 0, -2, mask), version, sym), kNoErr);
      const int n = sym.grid.width();
      for (int i = 8; i < n; ++i) {
        EXPECT_EQ(sym.grid.get(i, 0), i % 2 == 0) << "row 0, column " << i << "\n" << sym.grid.toString();
        EXPECT_EQ(sym.grid.get(0, i), i % 2 == 0) << "column 0, row " << i;
      }
    }
}

TEST(MicroQRVersionChoice, SmallestVersionThatHoldsTheData) {
  struct Case {
    std::string data;
    short exec;
    short level;
    short version;  // -2 automatic, else 0 to 3
    bool ok;
    int applied;
    long capacity;
  };
  const std::vector<Case> cases = {
      {"12345", qr::kExecMixed, 0, -2, true, 1, 5},
      {"123456", qr::kExecMixed, 0, -2, true, 2, 10},  // M1 holds 5 digits
      {"A", qr::kExecMixed, 0, -2, true, 2, 6},        // letters need M2
      {"a", qr::kExecMixed, 0, -2, true, 3, 9},        // bytes need M3
      {"1234567", qr::kExecMixed, 0, 0, false, 1, 5},  // fixed M1 too small
      {std::string(35, '1'), qr::kExecNumeric, 0, -2, true, 4, 35},
      {std::string(36, '1'), qr::kExecNumeric, 0, -2, false, 4, 35},  // even M4 too small
      {"ABC", qr::kExecAlpha, 0, 0, false, 1, 0},     // M1 has no alphanumeric mode
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data + " v" + std::to_string(c.version));
    MicroQRCheckResult r;
    EXPECT_EQ(checkMicroQRVersion_and_Data(bytesOf(c.data), c.data.size(), opts(c.exec, c.level, c.version), r),
              c.ok);
    EXPECT_EQ(r.appliedVersion, c.applied);
    EXPECT_EQ(r.capacity, c.capacity);
  }
}

TEST(MicroQRVersionChoice, InvalidDataIsRefusedAndKeepsTheVersion) {
  const std::vector<std::pair<std::string, short>> cases = {
      {"", qr::kExecMixed}, {"12a", qr::kExecNumeric}, {"ab", qr::kExecAlpha}, {"\x81\x20", qr::kExecKanji}};
  for (const auto& [data, exec] : cases) {
    SCOPED_TRACE(data);
    MicroQRCheckResult r;
    r.appliedVersion = 3;
    EXPECT_FALSE(checkMicroQRVersion_and_Data(bytesOf(data), data.size(), opts(exec), r));
    EXPECT_EQ(r.appliedVersion, 3);
  }
}

TEST(MicroQRFormatInformation, SymbolNumberByVersionAndLevel) {
  // ISO/IEC 18004 table 13: M1 0, M2-L 1, M2-M 2, M3-L 3, M3-M 4, M4-L 5 ... M4-Q 7.
  auto symbolNumber = [](int v, int l) { return int(((formatBits(v, l, 0) ^ 0x4445u) >> 12) & 7); };
  EXPECT_EQ(symbolNumber(1, 2), 0);
  EXPECT_EQ(symbolNumber(2, 0), 1);
  EXPECT_EQ(symbolNumber(2, 2), 2);  // M2 has no level Q
  EXPECT_EQ(symbolNumber(3, 1), 4);
  EXPECT_EQ(symbolNumber(4, 2), 7);
  EXPECT_EQ(formatBits(1, 0, 0), 0x4445u);  // all-zero data
}

}  // namespace
}  // namespace quox::microqr
