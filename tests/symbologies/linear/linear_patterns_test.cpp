// Kinds no reader knows, checked at the layout: the bars and spaces laid into the
// PI, read back as narrow, wide and gap elements (or as bar states), against the
// published character tables and worked examples, check characters included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/postal_module.h"
#include "symbologies/linear/tof_module.h"
#include "tests/symbologies/linear/linear_fixture.h"

namespace quox {
namespace {

constexpr double kPatternPt = 72 / 25.4;

// Published digit tables, first element first ("n" narrow, "w" wide).
// 2 of 5 (weights 1, 2, 4, 7 and parity), used by Industrial and Matrix 2 of 5.
const char* const kStandard2of5[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                       "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
// NEC 2 of 5 (weights 7, 4, 2, 1, 0).
const char* const kNec2of5[10] = {"wwnnn", "nnnww", "nnwnw", "nnwwn", "nwnnw",
                                  "nwnwn", "nwwnn", "wnnnw", "wnnwn", "wnwnn"};

// Industrial 2 of 5: only the bars carry the digits; every space is the gap "g".
std::string industrial(const std::string& code) {
  std::string s = "wgwgng";
  for (char d : code)
    for (char e : std::string(kStandard2of5[d - '0'])) s += std::string(1, e) + "g";
  return s + "wgngw";
}
std::string matrix(const std::string& code) {
  std::string s = "wnnnng";
  for (char d : code) s += std::string(kStandard2of5[d - '0']) + "g";
  return s + "wnnnn";
}
std::string nec(const std::string& code) {
  std::string s = "wnwg";
  for (char d : code) s += std::string(kNec2of5[d - '0']) + "g";
  return s + "nww";
}
// MSI Plessey: four binary cells a digit, most significant first; 1 is wide bar and
// narrow space, 0 narrow bar and wide space.
std::string msi(const std::string& code) {
  std::string s = "wn";
  for (char d : code)
    for (int bit = 3; bit >= 0; --bit) s += ((d - '0') >> bit) & 1 ? "wn" : "nw";
  return s + "nwn";
}

struct TOFPatternCase {
  const char* name;
  TOFKind kind;
  const char* data;
  short CDOption, CDMethod;
  const char* composed;  // from the published check-digit arithmetic
  std::string (*pattern)(const std::string&);
};

class TOFPatterns : public test::LinearDocTest, public ::testing::WithParamInterface<TOFPatternCase> {
 public:
  void TestBody() override {}
};

TEST_P(TOFPatterns, BarsFollowThePublishedTables) {
  const TOFPatternCase& c = GetParam();
  _Params_TOF_ r;
  setFactoryParms_TOF(c.kind, &r);
  setPStr(r.data, c.data);
  r.CDOption = c.CDOption;
  r.CDMethod = c.CDMethod;
  r.charGap = 0.3;  // apart from the narrow width, so that the letters tell them apart
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_TOF(c.kind, &r, cd)));
  ASSERT_EQ(composed(), c.composed);
  test::ScopedPI s(pathCount_TOF(c.kind, &r, made()), 0);
  ASSERT_EQ(formTOF(c.kind, &r, made(), &s.pi, AIRealMatrix{}), kNoErr);
  SCOPED_TRACE(test::describePaths(s.pi));
  EXPECT_EQ(s.pi.lastFullPath, 1);
  const double n = r.thinBarWidth * kPatternPt;
  EXPECT_EQ(test::elementLetters(test::elementWidths(s.pi, 1), {{'n', n}, {'w', n * 2.5}, {'g', 0.3 * kPatternPt}}),
            c.pattern(c.composed));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TOFPatterns,
    ::testing::Values(
        // Modulo 10 with weights 3 and 1 from the right: 12345678 gives 4.
        TOFPatternCase{"Industrial", TOFKind::Industrial, "12345678", 2, 2, "123456784", industrial},
        TOFPatternCase{"IndustrialNoCheck", TOFKind::Industrial, "12-34", 0, 2, "1234", industrial},
        TOFPatternCase{"Matrix", TOFKind::Matrix, "12345678", 2, 2, "123456784", matrix},
        TOFPatternCase{"MatrixReplacedCheck", TOFKind::Matrix, "12345678", 1, 2, "12345670", matrix},
        TOFPatternCase{"NEC", TOFKind::NEC, "0123456789", 0, 2, "0123456789", nec},
        TOFPatternCase{"NECCheck", TOFKind::NEC, "12345678", 2, 2, "123456784", nec},
        // MSI's published example: 1234567 with its modulo 10 check digit 4.
        TOFPatternCase{"MSIMod10", TOFKind::MSI, "1234567", 2, 0, "12345674", msi},
        TOFPatternCase{"MSIMod11Mod10", TOFKind::MSI, "12345678", 2, 3, "1234567855", msi}),
    [](const ::testing::TestParamInfo<TOFPatternCase>& i) { return std::string(i.param.name); });

// Code 11: "W" wide of the two-wide characters, "X" the wider wide of "0", "9"
// and "-" (one wide element each), "g" the gap after start and every character.
std::string code11(const std::string& code) {
  static const char* const kDigits[10] = {"nnnnW", "WnnnW", "nWnnW", "WWnnn", "nnWnW",
                                          "WnWnn", "nWWnn", "nnnWW", "WnnWn", "Wnnnn"};
  std::string s = "nnWWng";
  for (char c : code) {
    std::string e = c == '-' ? "nnWnn" : kDigits[c - '0'];
    if (c == '-' || c == '0' || c == '9') std::replace(e.begin(), e.end(), 'W', 'X');
    s += e + "g";
  }
  return s + "nnWWn";
}

class Code11Patterns : public test::LinearDocTest {};

TEST_F(Code11Patterns, BarsChecksAndTheTwoWideWidths) {
  struct Case {
    const char* data;
    short CDOption, CDMethod;
    const char* composed;
  };
  // 123-45: C is 5 and K is 2; 12345678: C is "-" (sum 120) and K 1 (sum 166).
  const Case cases[] = {{"123-45", 2, 1, "123-4552"}, {"12345678", 2, 1, "12345678-1"},
                        {"0123456789-", 0, 1, "0123456789-"}, {"123-4599", 1, 1, "123-4552"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    _Params_CODE11_ r;
    setFactoryParms_CODE11(&r);
    setPStr(r.data, c.data);
    r.CDOption = c.CDOption;
    r.CDMethod = c.CDMethod;
    r.charGap = 0.3;
    char cd[kCDTextSize];
    ASSERT_TRUE(keep(makeupCode_CODE11(&r, cd)));
    ASSERT_EQ(composed(), c.composed);
    const int64_t paths = pathCount_CODE11(&r, made());
    EXPECT_EQ(paths, 3 * int64_t(composed().size()) + 7);
    test::ScopedPI s(paths, 0);
    ASSERT_EQ(formCODE11(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
    SCOPED_TRACE(test::describePaths(s.pi));
    const double n = 0.254 * kPatternPt;
    EXPECT_EQ(test::elementLetters(test::elementWidths(s.pi, 1),
                                   {{'n', n}, {'W', n * 2.24}, {'X', n * 3.5}, {'g', 0.3 * kPatternPt}}),
              code11(c.composed));
  }
}

// Japan Post bar states in DAFT notation from the PI: a bar reaching the top of the
// bar area has an ascender, one reaching its bottom a descender.
std::string postStates(const PI& pi, const _Params_POST_& r) {
  const double top = -r.topMargin * kPatternPt, bottom = top - r.longBarHeight * kPatternPt;
  std::string s;
  for (int64_t i = 1; i < pi.pathCount; ++i) {
    const bool up = std::abs(pi.paths[i].segments[0].p.v - top) < 1e-9;
    const bool down = std::abs(pi.paths[i].segments[1].p.v - bottom) < 1e-9;
    s += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
  }
  return s;
}

class JapanPostPatterns : public test::LinearDocTest {};

TEST_F(JapanPostPatterns, ManualExamplesGiveThePublishedBars) {
  struct Case {
    const char* data;
    const char* cdText;
    const char* daft;  // start, 20 characters, check character, stop
  };
  const Case cases[] = {
      // Japan Post Zip/Barcode Manual, worked examples.
      {"15400233-16-4-205", "6",
       "FDFFTFTFFADFTTFTTFDADFADFATFTFFTDAFTFTFADTFTFDAFTTFTFTDATDATDADAFDF"},
      {"350110622-1A308", "5",
       "FDDFAFTFFTTFFTFFTFTTDAFFDAFDATFTFFTDATFTTDFAFTTADFTDATDATDATDAFTFDF"},
      // 7 digits and 13 x CC4 (TDA): sum 210, remainder 1, check CC8 (FFF).
      {"1234567", "CC8",
       "FDFFTFDADFAFADFTFDAFAFDTDATDATDATDATDATDATDATDATDATDATDATDATDAFFFDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    _Params_POST_ r;
    setFactoryParms_POST(&r);
    setPStr(r.data, c.data);
    char cd[kCDTextSize];
    ASSERT_TRUE(keep(makeupCode_POST(&r, cd)));
    EXPECT_STREQ(cd, c.cdText);
    test::ScopedPI s(kPOSTPathCount, 0);
    ASSERT_EQ(formPOST(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
    EXPECT_EQ(postStates(s.pi, r), c.daft);
  }
}

TEST_F(JapanPostPatterns, BarsSitAtTheirPitchWithTheirHeights) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_POST(&r, cd)));
  test::ScopedPI s(kPOSTPathCount, 0);
  ASSERT_EQ(formPOST(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
  SCOPED_TRACE(test::describePaths(s.pi));
  EXPECT_EQ(s.pi.lastFullPath, 1);
  // Long 3.6 mm; the semi-long ones lack the offset (3.6 - 1.2) / 2 at one end.
  const std::string states = postStates(s.pi, r);
  for (int64_t i = 1; i < kPOSTPathCount; ++i) {
    const PathInfo& p = s.pi.paths[i];
    EXPECT_NEAR(p.segments[0].p.h, (2 + 0.3 + 1.2 * double(i - 1)) * kPatternPt, 1e-9);
    EXPECT_NEAR(p.strokeWidth, 0.6 * kPatternPt, 1e-9);
    const char state = states[size_t(i - 1)];
    const double length = state == 'F' ? 3.6 : state == 'T' ? 1.2 : 2.4;
    EXPECT_NEAR(p.segments[0].p.v - p.segments[1].p.v, length * kPatternPt, 1e-9) << "bar " << i << " " << state;
  }
  const PathInfo& frame = s.pi.paths[0];
  EXPECT_NEAR(frame.segments[2].p.h, 83.8 * kPatternPt, 1e-9);
  EXPECT_NEAR(frame.segments[2].p.v, -7.6 * kPatternPt, 1e-9);
}

// POSTNET digits (USPS Publication 25; weights 7, 4, 2, 1, 0, "F" full, "h" half).
std::string postnet(const std::string& digits) {
  static const char* const kDigits[10] = {"FFhhh", "hhhFF", "hhFhF", "hhFFh", "hFhhF",
                                          "hFhFh", "hFFhh", "FhhhF", "FhhFh", "FhFhh"};
  std::string s = "F";
  for (char d : digits) s += kDigits[d - '0'];
  return s + "F";
}

TEST_F(JapanPostPatterns, PostNetFullAndHalfBarsWithTheCheckDigit) {
  struct Case {
    const char* data;
    const char* composed;
  };
  // ZIP+4 55555-1237: digit sum 38, check digit 2.
  const Case cases[] = {{"55555-1237", "5555512372"}, {"12345", "123455"}, {"55555-1237-12", "555551237129"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    _Params_PostNet_ r;
    setFactoryParms_PostNet(&r);
    setPStr(r.data, c.data);
    char cd[kCDTextSize];
    ASSERT_TRUE(keep(makeupCode_PostNet(&r, cd)));
    ASSERT_EQ(composed(), c.composed);
    test::ScopedPI s(pathCount_PostNet(made()), 0);
    ASSERT_EQ(formPostNet(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
    SCOPED_TRACE(test::describePaths(s.pi));
    const double b = 0.508 * kPatternPt, pitch = b * 2.3, top = -1.016 * kPatternPt, bottom = top - 3.175 * kPatternPt;
    std::string bars;
    for (int64_t i = 1; i < s.pi.pathCount; ++i) {
      const PathInfo& p = s.pi.paths[i];
      EXPECT_NEAR(p.segments[0].p.h, 3.175 * kPatternPt + b / 2 + pitch * double(i - 1), 1e-9);
      EXPECT_NEAR(p.segments[1].p.v, bottom, 1e-9);
      const double length = p.segments[0].p.v - p.segments[1].p.v;
      bars += std::abs(length - 3.175 * kPatternPt) < 1e-9 ? 'F' : std::abs(length - 1.27 * kPatternPt) < 1e-9 ? 'h' : '?';
    }
    EXPECT_EQ(bars, postnet(c.composed));
  }
}

}  // namespace
}  // namespace quox
