// Art tags: value forms written and read back, kind tags and key rules, and the
// walks over a barcode group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/symbology_table.h"
#include "tests/host/doc_fixture.h"

namespace quox {
namespace {

class ArtTags : public test::DocTest {
 protected:
  std::string text(AIArtHandle art, const char* name) {
    const char* t = nullptr;
    EXPECT_EQ(sAITag->GetTag(art, name, kTagString, &t), kNoErr) << name;
    return t ? t : "";
  }
  void put(AIArtHandle art, const char* name, const char* value) {
    ASSERT_EQ(sAITag->SetTag(art, name, kTagString, value), kNoErr);
  }
};

TEST_F(ArtTags, BooleansAreTrueOnlyForExactlyOne) {
  AIArtHandle a = group();
  ASSERT_EQ(setTagBool(a, "A", true), kNoErr);
  EXPECT_EQ(text(a, "A"), "1");
  setTagBool(a, "B", false);
  EXPECT_EQ(text(a, "B"), "0");
  for (const char* t : {"1", "true", "01", "", "0"}) {
    SCOPED_TRACE(t);
    put(a, "A", t);
    uint8_t v = 7;
    EXPECT_EQ(getTagBool(a, "A", &v), kNoErr);
    EXPECT_EQ(v, std::strcmp(t, "1") == 0 ? 1 : 0);
  }
}

TEST_F(ArtTags, NumbersRoundTripWithAnUnderscoreForTheMinusOfReals) {
  AIArtHandle a = group();
  setTagShort(a, "S", -12);
  setTagLong(a, "L", 1234567890123LL);
  setTagAIReal(a, "R", -0.25);
  setTagAIReal(a, "P", 3.08);
  EXPECT_EQ(text(a, "S"), "-12");
  EXPECT_EQ(text(a, "L"), "1234567890123");
  EXPECT_EQ(text(a, "R"), "_0.250000");
  EXPECT_EQ(text(a, "P"), "3.080000");
  int16_t s = 0;
  int64_t l = 0;
  double r = 0, p = 0;
  EXPECT_EQ(getTagShort(a, "S", &s), kNoErr);
  EXPECT_EQ(getTagLong(a, "L", &l), kNoErr);
  EXPECT_EQ(getTagAIReal(a, "R", &r), kNoErr);
  EXPECT_EQ(getTagAIReal(a, "P", &p), kNoErr);
  EXPECT_EQ(s, -12);
  EXPECT_EQ(l, 1234567890123LL);
  EXPECT_DOUBLE_EQ(r, -0.25);
  EXPECT_DOUBLE_EQ(p, 3.08);
}

// Stored tags hold reals in printf's "%.6f" form: every digit and every rounding of a
// halfway or long value must stay that form.
TEST_F(ArtTags, RealsAreWrittenInPrintfsSixDecimalForm) {
  const double cases[] = {0.0,      -0.0,          0.0000005,        0.0000015,   2.5e-7,     0.1234565,
                          22.23,    -22.23,        26.59,            1e15 + 0.5,  123456789.1234565,
                          1e300,    -1.7976931348623157e308,        4.9e-324,    0.9999995,  1e-6,
                          // exact halves of a millionth round to even; tiny negatives keep the sign
                          0.0078125, 0.0234375, -0.0078125, 1.0078125, -1e-9, 5e-23,
                          // about the ends of the digit-wise path: 2^53 and millionths past 64 bits
                          9007199254740991.0, 9007199254740992.0, 18446744073709.551, 18446744073709.553,
                          std::ldexp(1.0, -74), std::ldexp(1.0, -75), std::ldexp(1.0, -20) * 3};
  std::vector<double> values(std::begin(cases), std::end(cases));
  // And values of every scale a tag meets, from random bits.
  std::mt19937_64 bits(6);
  for (int i = 0; i < 2000; ++i) {
    const double mantissa = std::ldexp(double(bits() >> 11), -53);
    values.push_back((i % 2 ? -1 : 1) * std::ldexp(mantissa, int(bits() % 100) - 60));
  }
  AIArtHandle a = group();
  for (double v : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", v);
    if (expected[0] == '-') expected[0] = '_';
    SCOPED_TRACE(expected);
    ASSERT_EQ(setTagAIReal(a, "R", v), kNoErr);
    ASSERT_EQ(text(a, "R"), expected);
  }
  for (int16_t v : {int16_t(-32768), int16_t(0), int16_t(32767)}) {
    ASSERT_EQ(setTagShort(a, "S", v), kNoErr);
    EXPECT_EQ(text(a, "S"), std::to_string(v));
  }
}

// Reading takes shortcuts for plain texts: every text reads as the C library reads it
// (strtod for reals, with out-of-range values absent; sscanf's "%hd" for shorts).
TEST_F(ArtTags, NumbersReadAsTheCLibraryReadsThem) {
  const std::string zeros(400, '0');
  const std::string cases[] = {"26.590000", "_22.230000", "-0", "0.000000", "_0.000000", "1e5", " 5", "5x", "+3",
                               "0.", ".5", "", "-", "007", "1" + zeros, "0." + zeros + "1", "4.9e-324",
                               "0.000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               "000022250738585072014", "179769313486231570" + zeros, "32767", "-32768", "32768",
                               "-32769", "99999", "1.5", "12345678901234567890.123456789012345678901234567890"};
  AIArtHandle a = group();
  for (const std::string& t : cases) {
    SCOPED_TRACE(t);
    put(a, "N", t.c_str());
    std::string c = t;
    if (!c.empty() && c[0] == '_') c[0] = '-';
    char* end = nullptr;
    errno = 0;
    const double strtodValue = std::strtod(c.c_str(), &end);
    const bool readable = end != c.c_str() && errno != ERANGE && std::isfinite(strtodValue);
    double r = 7.5;
    ASSERT_EQ(getTagAIReal(a, "N", &r), kNoErr);
    if (readable)
      EXPECT_EQ(std::memcmp(&r, &strtodValue, sizeof r), 0) << r << " " << strtodValue;
    else
      EXPECT_EQ(r, 7.5);
    short scanned = 99;
    const bool scans = std::sscanf(t.c_str(), "%hd", &scanned) == 1;
    int16_t s = 99;
    ASSERT_EQ(getTagShort(a, "N", &s), kNoErr);
    EXPECT_EQ(s, scans ? scanned : 99);
  }
}

TEST_F(ArtTags, AbsentOrUnreadableValuesLeaveTheFieldAlone) {
  AIArtHandle a = group();
  int16_t s = 5;
  double r = 1.5;
  EXPECT_EQ(getTagShort(a, "S", &s), kTagNotFoundErr);
  EXPECT_EQ(getTagAIReal(a, "R", &r), kTagNotFoundErr);
  put(a, "S", "abc");
  put(a, "R", "x");
  EXPECT_EQ(getTagShort(a, "S", &s), kNoErr);
  EXPECT_EQ(getTagAIReal(a, "R", &r), kNoErr);
  EXPECT_EQ(s, 5);
  EXPECT_EQ(r, 1.5);
}

TEST_F(ArtTags, NanAndInfinityReadAsAbsent) {
  AIArtHandle a = group();
  for (const char* text : {"nan", "NAN", "_nan", "inf", "_inf", "infinity", "1e999", "_1e999"}) {
    SCOPED_TRACE(text);
    put(a, "R", text);
    double r = 1.5;
    EXPECT_EQ(getTagAIReal(a, "R", &r), kNoErr);
    EXPECT_EQ(r, 1.5);
    int32_t f = 7;
    EXPECT_EQ(getTagFixed(a, "R", &f), kNoErr);
    EXPECT_EQ(f, 7);
    AIColor c;
    if (text[0] != '_') {
      EXPECT_FALSE(parseTagAIColor((std::string("1,") + text + ",0,0,0").c_str(), &c));
    }
  }
}

// A colour tag is read as scanf's "%hd,%lf,%lf,%lf,%lf" reads it, and kept colours rely
// on that: the reading is compared with scanf's over forms written by hand and over
// random malformed texts.
bool scanfColor(const char* text, AIColor* color) {
  int16_t type = 0;
  double v[4] = {0, 0, 0, 0};
  if (std::sscanf(text, "%hd", &type) != 1) return false;
  std::sscanf(text, "%hd,%lf,%lf,%lf,%lf", &type, &v[0], &v[1], &v[2], &v[3]);
  const int used = type == kCustomColor ? 1 : (type == kPattern || type == kGradient) ? 0 : 4;
  if (!std::all_of(v, v + used, [](double x) { return std::isfinite(x); })) return false;
  AIColor c;
  c.kind = static_cast<AIColorTag>(type);
  switch (type) {
    case kCustomColor: c.c.c.tint = v[0]; break;
    case kThreeColor: c.c.rgb = {v[0], v[1], v[2]}; break;
    case kFourColor: c.c.f = {v[0], v[1], v[2], v[3]}; break;
    case kGrayColor: c.c.g.gray = v[0]; break;
    default: break;
  }
  *color = c;
  return true;
}

TEST(ColorTagText, ReadsAsScanfReadsIt) {
  auto same = [](const std::string& text) {
    AIColor a, b;
    const bool ra = parseTagAIColor(text.c_str(), &a), rb = scanfColor(text.c_str(), &b);
    return ra == rb && a.kind == b.kind && std::memcmp(&a.c, &b.c, sizeof a.c) == 0;
  };
  const char* written[] = {"0,0.000000,0.000000,0.000000,0.000000", "1,0.1,0.2,0.3,1", "2,1,0.5,0.25,0", "3,0.5",
                           "4", "5", "2,1,2", " 1 , 2", "1, 2,3", "1,+2,-3,.5,5.", "65537,0.5", "-1,1",
                           "1,6E,2", "1,6e+,2", "1,0x,2", "1,0x.,2", "1,0x1p-1,2", "3,infinity", "3,infi",
                           "1,inf,0", "1,nan", "1,1e999", "x", "", "-", "+1,2", "1,,2", "1;2", "2,1e-400,1"};
  for (const char* text : written) EXPECT_TRUE(same(text)) << "[" << text << "]";
  std::mt19937 rng(20261218);
  const char alphabet[] = "0123456789,.-+eExXinftyaINFApP \t";
  int differing = 0;
  for (int n = 0; n < 200000; ++n) {
    std::string text(rng() % 20, ' ');
    for (char& ch : text) ch = alphabet[rng() % (sizeof alphabet - 1)];
    if (!same(text) && differing++ < 5) ADD_FAILURE() << "[" << text << "]";
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ArtTags, LegacyFixedValuesReadAsSixteenDotSixteen) {
  AIArtHandle a = group();
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"1.5", 98304}, {"", 0}, {"_", 0}, {"-2.25", -147456}, {"100000", INT32_MAX}, {"-1e9", INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    put(a, "F", c.text);
    int32_t v = 0;
    EXPECT_EQ(getTagFixed(a, "F", &v), kNoErr);
    EXPECT_EQ(v, c.value);
  }
}

TEST_F(ArtTags, TextsAreBoundedAndCutAtWholeCharacters) {
  AIArtHandle a = group();
  // 127 two-byte characters and one more: 256 bytes, so the writer keeps 254.
  std::string yen;
  for (int i = 0; i < 128; ++i) yen += "\xC2\xA5";
  ASSERT_EQ(setTagChar(a, "T", yen.c_str()), kNoErr);
  EXPECT_EQ(text(a, "T").size(), 254u);
  // The reader never writes past its field, and cuts between characters.
  char small[6];
  std::memset(small, 'x', sizeof small);
  ASSERT_EQ(getTagChar(a, "T", small, sizeof small), kNoErr);
  EXPECT_STREQ(small, "\xC2\xA5\xC2\xA5");
  // The WithCheck writer stores the whole text; a length-prefixed reader cuts it.
  ASSERT_EQ(setTagCharWithCheck(a, "W", yen.c_str()), kNoErr);
  EXPECT_EQ(text(a, "W"), yen);
  unsigned char p[256];
  uint8_t missing = 9;
  ASSERT_EQ(getTagUCharWithCheck(a, "W", p, &missing), kNoErr);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(p[0], 254);
}

TEST_F(ArtTags, LengthPrefixedTextsRoundTrip) {
  AIArtHandle a = group();
  unsigned char in[256] = {5, 'A', 'B', 'C', '1', '2'};
  ASSERT_EQ(setTagUChar(a, "b", in), kNoErr);
  EXPECT_EQ(text(a, "b"), "ABC12");
  unsigned char out[256] = {};
  ASSERT_EQ(getTagUChar(a, "b", out), kNoErr);
  EXPECT_EQ(0, std::memcmp(in, out, 6));
}

// A host that refuses every string value, as a host whose document cannot hold a text does.
ASErr refuseStrings(AIArtHandle, const char*, const char*, const void*) { return kBadTagDataErr; }

TEST_F(ArtTags, WithCheckTreatsRefusedDataAsWrittenAndAbsentTagsAsMissing) {
  AIArtHandle a = group();
  unsigned char ctrl[256] = {3, 'A', 0x01, 'B'};
  const AITagSuite* host = sAITag;
  AITagSuite refusing = *host;
  refusing.SetTag = refuseStrings;
  sAITag = &refusing;
  EXPECT_EQ(setTagUChar(a, "X", ctrl), kBadTagDataErr);
  EXPECT_EQ(setTagUCharWithCheck(a, "X", ctrl), kNoErr);
  EXPECT_EQ(setTagCharWithCheck(a, "Y", "A\x01"), kNoErr);
  sAITag = host;
  uint8_t missing = 0;
  unsigned char p[256] = {2, 'o', 'k'};
  EXPECT_EQ(getTagUCharWithCheck(a, "X", p, &missing), kNoErr);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(p[0], 2);  // unchanged
  char c[8] = "keep";
  EXPECT_EQ(getTagCharWithCheck(a, "Y", c, sizeof c, &missing), kNoErr);
  EXPECT_EQ(missing, 1);
  EXPECT_STREQ(c, "keep");
}

TEST_F(ArtTags, DataTextsInOtherEncodingsAreWrittenAndReadBackWhole) {
  AIArtHandle a = group();
  const char* sjis = "\x8a\xbf\x8e\x9a\x01";  // "漢字" in Shift_JIS and a control byte
  ASSERT_EQ(setTagCharWithCheck(a, "H", sjis), kNoErr);
  unsigned char pstr[256] = {5};
  std::memcpy(pstr + 1, sjis, 5);
  ASSERT_EQ(setTagUCharWithCheck(a, "b", pstr), kNoErr);
  uint8_t missing = 9;
  char c[16] = {};
  ASSERT_EQ(getTagCharWithCheck(a, "H", c, sizeof c, &missing), kNoErr);
  EXPECT_EQ(missing, 0);
  EXPECT_STREQ(c, sjis);
  unsigned char back[256] = {};
  ASSERT_EQ(getTagUCharWithCheck(a, "b", back, &missing), kNoErr);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(0, std::memcmp(back, pstr, 6));
}

TEST_F(ArtTags, ColoursAreWrittenPerTypeAndReadBackWithoutHandles) {
  const struct {
    AIColor color;
    const char* text;
  } cases[] = {
      {makeGray(0.29), "0,0.290000,0.000000,0.000000,0.000000"},
      {makeCMYK(0.1, 0.2, 0.3, 1), "1,0.100000,0.200000,0.300000,1.000000"},
      {makeRGB(1, 0.5, 0), "5,1.000000,0.500000,0.000000,0.000000"},
      {makeCustom(reinterpret_cast<AICustomColorHandle>(0x10), 0.4), "3,0.400000"},
  };
  AIArtHandle a = group();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(setTagAIColor(a, "D0", c.color), kNoErr);
    EXPECT_EQ(text(a, "D0"), c.text);
    AIColor back;
    ASSERT_EQ(getTagAIColor(a, "D0", &back), kNoErr);
    AIColor expected = c.color;
    if (expected.kind == kCustomColor) expected.c.c.color = nullptr;
    EXPECT_TRUE(back == expected);
  }
  AIColor pattern;
  pattern.kind = kPattern;
  pattern.c.p.pattern = reinterpret_cast<AIPatternHandle>(0x20);
  setTagAIColor(a, "D1", pattern);
  EXPECT_EQ(text(a, "D1"), "2");
  AIColor back = makeGray(1);
  getTagAIColor(a, "D1", &back);
  EXPECT_EQ(back.kind, kPattern);
  EXPECT_EQ(back.c.p.pattern, nullptr);
  AIColor odd;
  odd.kind = static_cast<AIColorTag>(-3);
  setTagAIColor(a, "D2", odd);
  EXPECT_EQ(text(a, "D2"), "-3,0.000000,0.000000,0.000000,0.000000");
}

TEST_F(ArtTags, LegacyOneLetterKeysAreTheKindTagWithItsLastUnderscoreReplaced) {
  const SymbologyKind& nw7 = *symbologyByCode(9);
  AIArtHandle a = group();
  TagKeyFormat f;
  EXPECT_EQ(readTagKeyFormat(a, nw7, &f), kTagNotFoundErr);
  put(a, "ZLM_kvrpd_NW7__", "QUOX3");
  ASSERT_EQ(readTagKeyFormat(a, nw7, &f), kNoErr);
  EXPECT_FALSE(f.current);
  char name[64];
  tagKeyName(f, "A", name, sizeof name);
  EXPECT_STREQ(name, "ZLM_kvrpd_NW7_A");
  tagKeyName(f, "A2", name, sizeof name);
  EXPECT_STREQ(name, "A2");
  ASSERT_EQ(setKindTag(a, nw7), kNoErr);
  ASSERT_EQ(readTagKeyFormat(a, nw7, &f), kNoErr);
  EXPECT_TRUE(f.current);
  tagKeyName(f, "A", name, sizeof name);
  EXPECT_STREQ(name, "A");
  // A kind with an older tag name falls back to it.
  AIArtHandle q = group();
  put(q, "ZLM_kvrpd_QR__", "QUOX4");
  ASSERT_EQ(readTagKeyFormat(q, *symbologyByCode(16), &f), kNoErr);
  EXPECT_STREQ(f.kindTag, "ZLM_kvrpd_QR__");
  EXPECT_TRUE(f.current);
}

bool gs1ByTag(AIArtHandle art) {
  AIBoolean has = false;
  sAITag->HasTag(art, "gs1", &has);
  return has;
}

TEST_F(ArtTags, TheKindComesFromTheLastKindShapedTagName) {
  SymbologyOps c128 = symbologyByCode(11)->ops;
  c128.isEAN128Complete = gs1ByTag;
  setSymbologyOps(BarcodeKind::Code128, c128);
  const struct {
    std::vector<const char*> names;
    int16_t code;
  } cases[] = {
      {{"ZLM_kvrpd_Assign_L", "ZLM_kvrpd_NW7__"}, 9},
      {{"ZLM_kvrpd_NW7__", "ZLM_kvrpd_Assign_L"}, 9},
      {{"ZLM_kvrpd_TOSHO__"}, 5},
      {{"ZLM_kvrpd_Unknown__"}, -1},
      {{"A", "ZLM_kvrpd_CODE128_2__"}, 11},
      {{"gs1", "ZLM_kvrpd_CODE128__"}, 12},
      {{"ZLM_kvrpd_JAN13__", "ZLM_kvrpd_PDF417__"}, 29},
      {{"ZLM_kvrpd_Barcode"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.back());
    AIArtHandle a = group();
    for (const char* n : c.names) put(a, n, "QUOX4");
    int16_t code = 99;
    EXPECT_EQ(getBarcodeKind(a, &code), kNoErr);
    EXPECT_EQ(code, c.code);
  }
  int16_t code = 99;
  EXPECT_EQ(getBarcodeKind(group(), &code), kTagNotFoundErr);
  EXPECT_EQ(code, -1);
  c128.isEAN128Complete = nullptr;
  setSymbologyOps(BarcodeKind::Code128, c128);
}

TEST_F(ArtTags, MarkerTestsAndTheLocationSearchGoDepthFirst) {
  AIArtHandle g = group();
  setMarkerTag(g, kMarkerParent);
  AIArtHandle top = rect(0, 1, 1, 0, g, kPlaceInsideOnTop);
  AIArtHandle sub = group(g, kPlaceInsideOnBottom);
  AIArtHandle inner = rect(0, 1, 1, 0, sub, kPlaceInsideOnTop);
  setMarkerTag(top, kMarkerEmpty);
  setMarkerTag(inner, kMarkerLoc);
  EXPECT_TRUE(isBarcodeGroup(g));
  EXPECT_TRUE(isBarcodeGroup(top));
  EXPECT_FALSE(isBarcodeGroup(sub));
  EXPECT_FALSE(isBarcodeLocObject(top));
  EXPECT_TRUE(isBarcodeLocObject(inner));
  AIArtHandle found = nullptr;
  ASSERT_EQ(searchBCLocObject(g, &found), kNoErr);
  EXPECT_EQ(found, inner);
  setMarkerTag(inner, kMarkerEmpty);
  found = top;
  ASSERT_EQ(searchBCLocObject(g, &found), kNoErr);
  EXPECT_EQ(found, top);  // unchanged when none is found
}

TEST_F(ArtTags, CopyTagsCopiesStringTagsOnly) {
  AIArtHandle a = group(), b = group();
  put(a, "ZLM_kvrpd_Assign_L", "field1");
  put(a, "A", "1");
  int32_t n = 5;
  sAITag->SetTag(a, "N", kTagInteger, &n);
  ASSERT_EQ(copyTags(a, b), kNoErr);
  EXPECT_EQ(text(b, "ZLM_kvrpd_Assign_L"), "field1");
  EXPECT_EQ(text(b, "A"), "1");
  AIBoolean has = true;
  sAITag->HasTag(b, "N", &has);
  EXPECT_FALSE(has);
}

TEST_F(ArtTags, DescendantsAreCountedAndFoundInPreOrder) {
  AIArtHandle g = group();
  AIArtHandle p1 = rect(0, 1, 1, 0, g, kPlaceInsideOnBottom);
  AIArtHandle sub = group(g, kPlaceInsideOnBottom);
  AIArtHandle p2 = rect(0, 1, 1, 0, sub, kPlaceInsideOnBottom);
  AIArtHandle p3 = rect(0, 1, 1, 0, g, kPlaceInsideOnBottom);
  long count = 0;
  ASSERT_EQ(skipChildren(g, &count), kNoErr);
  EXPECT_EQ(count, 4);
  const AIArtHandle order[] = {p1, sub, p2, p3};
  for (long i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    AIArtHandle art = g;
    long n = i;
    ASSERT_EQ(searchNthChildren(&art, &n), kNoErr);
    EXPECT_EQ(art, order[i - 1]);
    EXPECT_EQ(n, 0);
  }
  AIArtHandle art = g;
  long n = 7;
  ASSERT_EQ(searchNthChildren(&art, &n), kNoErr);
  EXPECT_EQ(art, nullptr);
  EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace quox
