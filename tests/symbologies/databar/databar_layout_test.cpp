// GS1 DataBar drivers: make-up into the global block, layouts against the rows of the stages, background, texts and mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "foundation/ocr_font.h"
#include "host/sdk/AIText.h"
#include "symbologies/databar/composite_data.h"
#include "symbologies/databar/composite_symbol.h"
#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_limited.h"
#include "tests/symbologies/databar/databar_fixture.h"

namespace quox {
namespace {

constexpr double kPt = 72.0 / 25.4;

using Bars = std::vector<std::pair<int, int>>;  // (first module, width) per bar

Bars barsOfRow(const std::vector<int>& widths) {
  Bars b;
  int x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i % 2 == 0 && widths[i] > 0) b.push_back({x, widths[i]});
    x += widths[i];
  }
  return b;
}

// The bars of a laid-out PI, row by row from the top, in modules from the left quiet zone.
std::vector<Bars> barsOfPI(const PI& pi, double left, double X) {
  std::map<double, Bars, std::greater<double>> byTop;
  for (int64_t i = 1; i < pi.pathCount; ++i) {
    const PathInfo& p = pi.paths[i];
    const double w = p.strokeWidth, x = p.segments[0].p.h - w / 2;
    byTop[std::round(p.segments[0].p.v * 1000) / 1000].push_back(
        {int(std::lround((x - left) / X)), int(std::lround(w / X))});
  }
  std::vector<Bars> rows;
  for (auto& [top, bars] : byTop) {
    std::sort(bars.begin(), bars.end());
    rows.push_back(bars);
  }
  return rows;
}

std::string show(const std::vector<Bars>& rows) {
  std::ostringstream os;
  for (const Bars& r : rows) {
    int x = 0;
    for (auto [s, w] : r) {
      os << std::string(size_t(std::max(0, s - x)), '.') << std::string(size_t(w), '#');
      x = s + w;
    }
    os << '\n';
  }
  return os.str();
}

using FormFn = ASErr (*)(const _Params_RSS_*, const DataBarCode&, PI*, const AIRealMatrix*);

// The code of a record as it stands (the make-up of the kind the layout draws), made on a copy.
DataBarCode madeCode(FormFn form, const _Params_RSS_& r) {
  _Params_RSS_ copy = r;
  if (form == formRSS14) return makeupCode_RSS14(&copy, nullptr);
  if (form == formRSSLim) return makeupCode_RSSLim(&copy, nullptr);
  return makeupCode_RSSExp(&copy, nullptr);
}

// A PI laid out in full: counted, allocated, drawn.
struct LaidOut {
  PI pi;
  ASErr err = kNoErr;
  LaidOut(FormFn form, const _Params_RSS_& r, const AIRealMatrix* m = nullptr, bool texts = false) {
    const DataBarCode code = madeCode(form, r);
    err = form(&r, code, &pi, m);
    if (err) return;
    setupBarcodePathInfo(&pi);
    if (texts) {
      pi.textCount = 2;
      setupTextsInfo(&pi);
    }
    err = form(&r, code, &pi, m);
  }
  ~LaidOut() {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
  }
};

struct KindFns {
  ASErr (*form)(const _Params_RSS_*, const DataBarCode&, PI*, const AIRealMatrix*);
  DataBarCode (*makeup)(_Params_RSS_*, char*);
  double (*width)(const _Params_RSS_*, double*);
};
KindFns fnsOf(RSSKind k) {
  switch (k) {
    case RSSKind::Type1: return {formRSS14, makeupCode_RSS14, calcFullWidth_RSS14};
    case RSSKind::Limited: return {formRSSLim, makeupCode_RSSLim, calcFullWidth_RSSLim};
    default: return {formRSSExp, makeupCode_RSSExp, calcFullWidth_RSSExp};
  }
}

// The rows the stages produce for a made-up record: the component, then the linear rows.
std::vector<RSSWidthRow> stageRows(RSSKind kind, const _Params_RSS_& r, const DataBarCode& made) {
  std::vector<RSSWidthRow> rows;
  if (rssHasComposite(kind, r.version)) {
    std::string cc = test::pstr(r._2D_data);
    CCCheckOutput out;
    const int type = rssCompositeLinearType(kind, r.version);
    EXPECT_TRUE(checkCCAData(cc, "", type, rssIsCCA(kind, r.version), out));
    CCAPowerTable powers;
    initCCA(powers);
    EXPECT_TRUE(formCCARows(out, powers, ccOffsetModules(type), rows));
  }
  std::vector<RSSWidthRow> linear;
  const std::string code = made.composed;
  bool built = false;
  if (kind == RSSKind::Type1) built = buildRSS14Rows(code, r.version, linear);
  if (kind == RSSKind::Limited) built = buildRSSLimRows(code, r.version, linear);
  if (kind == RSSKind::Expanded)
    built = buildRSSExpRows(made.expBits.c_str(), made.expSymbolChars, r.version, r.symbPerRow, linear);
  EXPECT_TRUE(built);
  rows.insert(rows.end(), linear.begin(), linear.end());
  return rows;
}

struct GeometryCase {
  RSSKind kind;
  int16_t version;
  int16_t perRow;
  int symbolModules;  // the frame's width without quiet zones
  double linearHeightMM;
};

class DataBarGeometry : public ::testing::TestWithParam<GeometryCase> {
 protected:
  test::DataBarGlobals globals;
};

// Every bar of every row sits where the stages put its modules; the frame covers
// the widest row (a component wider than two-segment rows included) and the full
// width the page shows equals it.
TEST_P(DataBarGeometry, BarsFollowTheStageRowsAndTheFrameCoversThem) {
  const GeometryCase& c = GetParam();
  _Params_RSS_ r = test::factoryRecord(c.kind, c.version, c.perRow);
  r.leftMargin = 2.0, r.rightMargin = 1.5, r.topMargin = 1.0, r.bottomMargin = 0.5;
  const KindFns f = fnsOf(c.kind);
  char cd[4];
  const DataBarCode made = f.makeup(&r, cd);
  ASSERT_TRUE(made);
  LaidOut lo(f.form, r);
  ASSERT_EQ(lo.err, kNoErr);
  const double X = r.thinBarWidth * kPt;

  std::vector<Bars> expected;
  for (const RSSWidthRow& row : stageRows(c.kind, r, made))
    if (!barsOfRow(row.widths).empty()) expected.push_back(barsOfRow(row.widths));
  const std::vector<Bars> actual = barsOfPI(lo.pi, r.leftMargin * kPt, X);
  EXPECT_EQ(actual, expected) << "drawn:\n" << show(actual) << "stages:\n" << show(expected);

  const PathInfo& bg = lo.pi.paths[0];
  ASSERT_EQ(bg.segCount, 4);
  const double W = bg.segments[1].p.h, F = -bg.segments[2].p.v;
  EXPECT_NEAR(W, (3.5 + c.symbolModules * r.thinBarWidth) * kPt, 1e-9);
  const double comp = rssHasComposite(c.kind, c.version) ? made.component.size.rows * r._2D_dataBarHeight +
                                                                (c.kind == RSSKind::Limited ? r._2D_separatorBarHeight
                                                                                            : r.separatorBarHeight)
                                                          : 0;
  EXPECT_NEAR(F, (1.5 + comp + c.linearHeightMM) * kPt, 1e-9);
  double symbolWidth = 0;
  EXPECT_NEAR(f.width(&r, &symbolWidth) * kPt, W, 1e-9);
  EXPECT_NEAR(symbolWidth, 2.0 + c.symbolModules * r.thinBarWidth, 1e-9);
  EXPECT_EQ(lo.pi.lastFullPath, 1);
  EXPECT_EQ(bg.closed, 1);
}

// Heights: type 1 rows 8.382, truncated 3.302, stacked 1.27 + 0.254 + 1.778,
// stacked omnidirectional 2 x 8.382 + 3 x 0.254; Limited 2.54; Expanded 8.636 per row.
INSTANTIATE_TEST_SUITE_P(
    Variants, DataBarGeometry,
    ::testing::Values(GeometryCase{RSSKind::Type1, 0, 0, 96, 8.382}, GeometryCase{RSSKind::Type1, 1, 0, 96, 3.302},
                      GeometryCase{RSSKind::Type1, 2, 0, 50, 1.27 * 2.4 + 0.254},
                      GeometryCase{RSSKind::Type1, 3, 0, 50, 2 * 8.382 + 3 * 0.254},
                      GeometryCase{RSSKind::Type1, 5, 0, 101, 8.382}, GeometryCase{RSSKind::Type1, 6, 0, 101, 3.302},
                      GeometryCase{RSSKind::Type1, 7, 0, 56, 1.27 * 2.4 + 0.254},
                      GeometryCase{RSSKind::Type1, 8, 0, 56, 2 * 8.382 + 3 * 0.254},
                      GeometryCase{RSSKind::Type1, 10, 0, 101, 8.382},
                      GeometryCase{RSSKind::Type1, 13, 0, 56, 2 * 8.382 + 3 * 0.254},
                      GeometryCase{RSSKind::Limited, 0, 0, 79, 2.54}, GeometryCase{RSSKind::Limited, 2, 0, 79, 2.54},
                      GeometryCase{RSSKind::Limited, 4, 0, 89, 2.54},
                      // "(01)04901234567894(3103)001750(11)070401": 11 symbol characters
                      GeometryCase{RSSKind::Expanded, 0, 4, 17 * 11 + 15 * 6 + 4, 8.636},
                      GeometryCase{RSSKind::Expanded, 1, 4, 17 * 4 + 15 * 2 + 4, 3 * 8.636 + 6 * 0.254},
                      GeometryCase{RSSKind::Expanded, 3, 4, 17 * 11 + 15 * 6 + 4, 8.636},
                      GeometryCase{RSSKind::Expanded, 7, 4, 17 * 4 + 15 * 2 + 4, 3 * 8.636 + 6 * 0.254},
                      // two segments per row: the 4-column component (2 + 99 modules) is wider
                      GeometryCase{RSSKind::Expanded, 4, 2, 101, 6 * 8.636 + 15 * 0.254}));

TEST(DataBarMakeup, FactoryRecordsValidateIntoTheGlobalBlock) {
  test::DataBarGlobals globals;
  struct Case {
    RSSKind kind;
    int16_t version;
    const char* typed;
    const char* composed;
    const char* cd;
    const char* addon;
  };
  const Case cases[] = {
      {RSSKind::Type1, -1, "(01)04901234567894", "0490123456789", "4", ""},
      {RSSKind::Type1, 5, "(01)04901234567894", "0490123456789", "4", "(17)070401(10)A123456"},
      {RSSKind::Limited, 4, "(01)04901234567894", "0490123456789", "4", "(17)070401(10)A123456"},
      {RSSKind::Expanded, 6, "(01)04901234567894(3103)001750(11)070401", nullptr, "4", "(90)12BCZ41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    _Params_RSS_ r = test::factoryRecord(c.kind, c.version);
    char cd[4] = {};
    const DataBarCode made = fnsOf(c.kind).makeup(&r, cd);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.typed, c.typed);
    EXPECT_EQ(test::pstr(r.data), c.typed);
    if (c.composed) {
      EXPECT_EQ(made.composed, c.composed);
    }
    EXPECT_STREQ(cd, c.cd);
    const bool composite = rssHasComposite(c.kind, c.version);
    EXPECT_EQ(composite && made.component.cca, composite && rssIsCCA(c.kind, c.version));
    if (composite) {
      EXPECT_EQ(made.addon, c.addon);
      EXPECT_GT(made.component.size.rows, 0);
    }
  }
}

TEST(DataBarMakeup, InvalidDataLeavesNoComposedCode) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Limited, 0);
  test::setPStr(r.data, "(01)2490123456789");  // indicator 2: not Limited
  char cd[4] = {};
  EXPECT_TRUE(makeupCode_RSSLim(&r, cd).composed.empty());
  EXPECT_STREQ(cd, "?");
  EXPECT_EQ(test::pstr(r.data), "(01)2490123456789");

  // valid linear data with an invalid composite: false, the data already completed
  r = test::factoryRecord(RSSKind::Type1, 5);
  test::setPStr(r._2D_data, "(10)A#1");  // '#' is outside both character sets
  const DataBarCode refused = makeupCode_RSS14(&r, cd);
  EXPECT_FALSE(refused);
  EXPECT_TRUE(refused.composed.empty());
  EXPECT_TRUE(refused.component.ccDataStr.empty());
  EXPECT_EQ(refused.component.size.rows, 0);
  EXPECT_EQ(test::pstr(r.data), "(01)04901234567894");
}

TEST(DataBarMakeup, ExpandedKeepsTypedDescriptors) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Expanded, 0);
  test::setPStr(r.data, "10AB<FNC 1>21X1");
  r.checkDigitInData_f = 0;
  char cd[4] = {};
  const DataBarCode made = makeupCode_RSSExp(&r, cd);
  ASSERT_TRUE(made);
  EXPECT_EQ(test::pstr(r.data), "10AB<FNC 1>21X1");
  EXPECT_EQ(made.typed, "10AB21X1");
  EXPECT_GT(made.expSymbolChars, 0);
}

TEST(DataBarLayout, StoredZeroSegmentsPerRowIsRefusedNotDividedBy) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Expanded, 1, 0);
  char cd[4] = {};
  const DataBarCode made = makeupCode_RSSExp(&r, cd);
  ASSERT_TRUE(made);
  PI pi;
  EXPECT_EQ(formRSSExp(&r, made, &pi, nullptr), kBadParameterErr);
  double symbolWidth = 0;
  EXPECT_GT(calcFullWidth_RSSExp(&r, &symbolWidth), 0);  // one-row width, no division
}

TEST(DataBarLayout, VariantOutsideTheMenuIsDrawnWithoutComposite) {
  test::DataBarGlobals globals;
  for (int16_t v : {-1, 4, 9, 14}) {
    _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, v);
    char cd[4] = {};
    ASSERT_TRUE(makeupCode_RSS14(&r, cd));
    LaidOut lo(formRSS14, r);
    ASSERT_EQ(lo.err, kNoErr) << v;
    EXPECT_NEAR(lo.pi.paths[0].segments[1].p.h, 96 * r.thinBarWidth * kPt, 1e-9) << v;
  }
}

// Without quiet zones a composite's background follows the outline of its two parts.
TEST(DataBarLayout, BackgroundOutlinesTheTwoPartsWithoutQuietZones) {
  test::DataBarGlobals globals;
  struct Case {
    RSSKind kind;
    int16_t version;
    int points;
  };
  for (const Case& c : {Case{RSSKind::Type1, 5, 6}, Case{RSSKind::Type1, 7, 6}, Case{RSSKind::Limited, 2, 6},
                        Case{RSSKind::Limited, 4, 8}, Case{RSSKind::Type1, 0, 4}}) {
    SCOPED_TRACE(int(c.version));
    _Params_RSS_ r = test::factoryRecord(c.kind, c.version);
    char cd[4] = {};
    ASSERT_TRUE(fnsOf(c.kind).makeup(&r, cd));
    LaidOut lo(fnsOf(c.kind).form, r);
    ASSERT_EQ(lo.err, kNoErr);
    EXPECT_EQ(lo.pi.paths[0].segCount, c.points);
  }
  // Omnidirectional with CC-A: the lower part starts where the linear symbol does (5 X).
  _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, 5);
  char cd[4] = {};
  const DataBarCode made = makeupCode_RSS14(&r, cd);
  ASSERT_TRUE(made);
  LaidOut lo(formRSS14, r);
  const double X = r.thinBarWidth * kPt;
  EXPECT_NEAR(lo.pi.paths[0].segments[3].p.h, 5 * X, 1e-9);
  EXPECT_NEAR(lo.pi.paths[0].segments[4].p.v, -made.component.size.rows * r._2D_dataBarHeight * kPt, 1e-9);
}

// The scale maps every point and stroke; the width adjustment is added unscaled to bars only.
TEST(DataBarLayout, ScaleMatrixAndWidthAdjustment) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, 0);
  char cd[4] = {};
  ASSERT_TRUE(makeupCode_RSS14(&r, cd));
  LaidOut plain(formRSS14, r);
  r.scale = 2.0;
  r.widthAdjust = -20;  // micrometres
  AIRealMatrix m;
  m.tx = 100, m.ty = 50;
  LaidOut mapped(formRSS14, r, &m);
  ASSERT_EQ(mapped.pi.pathCount, plain.pi.pathCount);
  const double adjust = -20 * 0.001 * kPt;
  for (int64_t i = 0; i < plain.pi.pathCount; ++i) {
    const PathInfo &a = plain.pi.paths[i], &b = mapped.pi.paths[i];
    EXPECT_NEAR(b.segments[0].p.h, 2 * a.segments[0].p.h + 100, 1e-9);
    EXPECT_NEAR(b.segments[0].p.v, 2 * a.segments[0].p.v + 50, 1e-9);
    EXPECT_NEAR(b.strokeWidth, i == 0 ? 0 : 2 * a.strokeWidth + adjust, 1e-9);
  }
}

// Text positions 4 (below, centred) and 0 (above, left); the composite text as a
// second text or joined to the linear text.
TEST(DataBarLayout, TextsArePlacedByTheirPositions) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, 5);
  r.leftMargin = 1;
  char cd[4] = {};
  ASSERT_TRUE(makeupCode_RSS14(&r, cd));
  r.textAlign2 = 0;
  LaidOut lo(formRSS14, r, nullptr, true);
  ASSERT_EQ(lo.err, kNoErr);
  ASSERT_EQ(lo.pi.textCount, 2);
  const double X = r.thinBarWidth * kPt, l = 1 * kPt;
  const double F = -lo.pi.paths[0].segments[2].p.v;
  const TextInfo &t0 = lo.pi.texts[0], &t1 = lo.pi.texts[1];
  EXPECT_EQ(test::pstr(t0.text), "(01)04901234567894");
  EXPECT_NEAR(t0.position.h, l + 101 * X / 2, 1e-9);
  EXPECT_NEAR(t0.position.v, -(F + r.font.fontSize), 1e-9);
  EXPECT_EQ(t0.justification, 2);
  EXPECT_EQ(test::pstr(t1.text), "(17)070401(10)A123456");
  EXPECT_NEAR(t1.position.h, l, 1e-9);
  EXPECT_NEAR(t1.position.v, r.font2.fontSize * 0.2804 + r.vrtOffset2, 1e-9);
  EXPECT_EQ(t1.justification, 0);

  r.concatText_f = 1;
  LaidOut joined(formRSS14, r, nullptr, true);
  ASSERT_EQ(joined.pi.textCount, 1);
  EXPECT_EQ(test::pstr(joined.pi.texts[0].text), "(01)04901234567894(17)070401(10)A123456");

  r.text_f = 0;
  LaidOut none(formRSS14, r, nullptr, true);
  EXPECT_EQ(none.pi.textCount, 0);
}

// The factory font is the host's OCR-B at 5.6 points; another face stands by the host's own
// ascent and descent (text positions 9 and 11: right side, top and bottom).
TEST(DataBarLayout, SideTextsStandByTheFontsAscentAndDescent) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, 0);
  EXPECT_TRUE(isOCRBFace(r.font.fontFace));
  EXPECT_DOUBLE_EQ(r.font.fontSize, 5.6);
  const unsigned char face[] = "\x09IPAGothic";
  std::memcpy(r.font.fontFace, face, sizeof face);
  r.font.fontFormat = -1;
  ASSERT_TRUE(setupAIFontListIndexFromTheFace(&r.font));
  r.font.fontSize = 20;
  AIFontKey key = nullptr;
  ASSERT_EQ(fontAtListPosition(r.font.fontIndex, &key), kNoErr);
  AIReal hostAscent = 0, hostDescent = 0;
  ASSERT_EQ(sAIFont->GetFontMetrics(key, &hostAscent, &hostDescent), kNoErr);
  const double a = 20 * hostAscent / (hostAscent + hostDescent), d = 20 * hostDescent / (hostAscent + hostDescent);
  ASSERT_GT(std::abs(a - 20 * kOCRBAscentRatio), 0.5);  // measurably unlike OCR-B
  r.topMargin = 1;
  char cd[4] = {};
  ASSERT_TRUE(makeupCode_RSS14(&r, cd));
  for (int16_t align : {9, 11}) {
    SCOPED_TRACE(align);
    r.textAlign = align;
    LaidOut lo(formRSS14, r, nullptr, true);
    ASSERT_EQ(lo.err, kNoErr);
    ASSERT_EQ(lo.pi.textCount, 1);
    const double F = -lo.pi.paths[0].segments[2].p.v;
    EXPECT_NEAR(lo.pi.texts[0].position.v, align == 9 ? -(1 * kPt + a) : -F + d, 1e-6);
  }
}

// A preset or a template from another machine keeps the font positions of that
// machine's list, past the end of this one's: both texts find their fonts by face,
// and the record keeps the positions it was given.
TEST(DataBarLayout, TextsFindTheirFontsByFaceWhateverPositionIsStored) {
  test::DataBarGlobals globals;
  _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, 5);
  _OCRFontInfo_ here = r.font;
  ASSERT_TRUE(setupAIFontListIndexFromTheFace(&here));
  r.font.fontIndex = r.font2.fontIndex = 9999;
  char cd[4] = {};
  ASSERT_TRUE(makeupCode_RSS14(&r, cd));
  LaidOut lo(formRSS14, r, nullptr, true);
  ASSERT_EQ(lo.err, kNoErr);
  ASSERT_EQ(lo.pi.textCount, 2);
  for (int i = 0; i < 2; ++i) {
    AIFontKey key = nullptr;
    EXPECT_EQ(lo.pi.texts[i].fontIndex, here.fontIndex);
    EXPECT_EQ(fontAtListPosition(lo.pi.texts[i].fontIndex, &key), kNoErr);
  }
  EXPECT_EQ(r.font.fontIndex, 9999);
  EXPECT_EQ(r.font2.fontIndex, 9999);
}

}  // namespace
}  // namespace quox

namespace quox {
namespace {

// The layout draws the code its make-up returned: a later check of other data (which
// changes the component and the Expanded bits the global block publishes) does not
// reach a code already made.
TEST(DataBarLayout, TheComponentAndExpandedBitsAreTheCodesOwn) {
  test::DataBarGlobals globals;
  const struct {
    RSSKind kind;
    int16_t version;
    const char* data;  // the linear data, then the other data checked later
    const char* otherData;
    const char* ccData;  // the composite data, then the other; null without a component
    const char* otherCCData;
  } cases[] = {
      {RSSKind::Type1, 5, "(01)0490123456789", "(01)0490123456789", "(17)070401", "(17)070401(10)ABCDEFGHIJKLMNOPQRST"},
      {RSSKind::Type1, 10, "(01)0490123456789", "(01)0490123456789", "(10)A1", "(21)0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {RSSKind::Limited, 2, "(01)0490123456789", "(01)1490123456786", "(17)070401", "(10)ABCDEFGHIJKLMNOPQRST"},
      {RSSKind::Expanded, 0, "(01)04901234567894", "(01)04901234567894(3103)001750(11)070401(10)ABCDEF", nullptr,
       nullptr},
      {RSSKind::Expanded, 4, "(01)04901234567894(3103)001750", "(01)04901234567894(10)AB", "(90)12BCZ41",
       "(21)0123456789ABCDEFGHIJKLMNOP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.kind) << " v" << c.version);
    const KindFns fns = fnsOf(c.kind);
    _Params_RSS_ r = test::factoryRecord(c.kind, c.version);
    r.checkDigitInData_f = 1;
    test::setPStr(r.data, c.data);
    if (c.ccData) test::setPStr(r._2D_data, c.ccData);
    char cd[4] = {};
    const DataBarCode first = fns.makeup(&r, cd);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.component.size.rows > 0, c.ccData != nullptr);
    const LaidOut before(fns.form, r);  // the published code, right after the first check
    ASSERT_EQ(before.err, kNoErr);

    test::setPStr(r.data, c.otherData);
    if (c.ccData) test::setPStr(r._2D_data, c.otherCCData);
    const DataBarCode second = fns.makeup(&r, cd);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second.component.bitStr != first.component.bitStr || second.expBits != first.expBits);
    const LaidOut after(fns.form, r);  // what the page draws now
    const double X = r.thinBarWidth * kPt;
    EXPECT_NE(show(barsOfPI(after.pi, 0, X)), show(barsOfPI(before.pi, 0, X)));

    PI pi;
    ASSERT_EQ(fns.form(&r, first, &pi, nullptr), kNoErr);
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    ASSERT_EQ(fns.form(&r, first, &pi, nullptr), kNoErr);
    EXPECT_EQ(show(barsOfPI(pi, 0, X)), show(barsOfPI(before.pi, 0, X)));
    releaseBarcodePathInfo(&pi);
  }
}

}  // namespace
}  // namespace quox
