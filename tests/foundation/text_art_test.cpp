// The human-readable texts of the art builder on the host's text engine: characters,
// features, colours, groups, markers, placement, the long text, outlines and the
// UTF-16 work buffer.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/data_report.h"
#include "foundation/ocr_font.h"
#include "foundation/text_art.h"
#include "host/sdk/AIText.h"
#include "tests/foundation/test_symbology.h"
#include "tests/host/doc_fixture.h"

namespace quox {
namespace {

constexpr int16_t kNoKindCode = 4;  // a code without a kind: the marker is the only tag

class TextArt : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    ASSERT_EQ(setDefaultFont(&font, 3.08, false), kNoErr);
    initBCColor(request.colors);
    request.text_f = 1;
    request.sameColor_f = 1;
    state.currentSymbologyCode = kNoKindCode;
  }
  void TearDown() override {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
    DocTest::TearDown();
  }
  // A frame 0..100 x 0..-60 (when paths) and `texts` records.
  void layout(int paths, int texts) {
    pi.pathCount = paths;
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    if (paths) test::setRect(pi.paths[0], 0, 0, 100, -60);
    pi.textCount = texts;
    ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
    for (int i = 0; i < texts; ++i) test::setText(pi.texts[i], "A123B", {50, -50.0 - 10 * i}, font.fontIndex, 10.8);
  }
  ASErr build() { return transAIObjectsWith(&request, &pi, 0, &state); }
  std::vector<AIArtHandle> textsIn(AIArtHandle parent) {
    std::vector<AIArtHandle> out;
    for (AIArtHandle a : children(parent)) {
      int16_t type = 0;
      sAIArt->GetArtType(a, &type);
      if (type == kTextFrameArt) out.push_back(a);
      if (type == kGroupArt)
        for (AIArtHandle t : textsIn(a)) out.push_back(t);
    }
    return out;
  }
  static ATE::ITextRange rangeOf(AIArtHandle text) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(text, &r);
    return r;
  }
  static std::string marker(AIArtHandle art) {
    const char* t = nullptr;
    return sAITag->GetTag(art, kBarcodeMarkerTag, kTagString, &t) == kNoErr ? t : "<none>";
  }

  _OCRFontInfo_ font;
  Params_MakeupBC request;
  ArtBuildState state;
  PI pi;
};

TEST_F(TextArt, TheDefaultFontIsOCRBWhenInstalled) {
  AIFontKey key = nullptr;
  ASSERT_EQ(fontAtListPosition(font.fontIndex, &key), kNoErr);
  char name[256] = {};
  sAIFont->GetFontName(key, name, sizeof name);
  EXPECT_STREQ(name, "OCRB");
  EXPECT_TRUE(isOCRBFace(font.fontFace));
  EXPECT_DOUBLE_EQ(font.fontSize, 10.8);
}

TEST_F(TextArt, ATextCarriesItsRecordsCharactersFeaturesColourAndPlace) {
  layout(1, 2);
  request.sameColor_f = 0;
  request.colors[1].colorSW = 1;
  request.colors[1].color.color = makeCMYK(0, 1, 0, 0);
  TextInfo& t = pi.texts[0];
  t.hScale = 90;
  t.tracking = 12.7;
  t.justification = 2;
  t.colorIndex = 1;
  pi.texts[1].leading = 14;
  pi.texts[1].colorIndex = 7;  // no such slot: the bar colour
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> texts = textsIn(state.replaceBCArt);
  ASSERT_EQ(texts.size(), 2u);
  // Top first: the second text was made last.
  const ATE::ITextRange first = rangeOf(texts[1]);
  EXPECT_EQ(first.GetContentsUTF8(), "A123B");
  const ATE::ICharFeatures f = first.GetUniqueCharFeatures();
  AIFontKey ocrb = nullptr;
  fontAtListPosition(font.fontIndex, &ocrb);
  EXPECT_EQ(f.GetFont(), ocrb);
  EXPECT_DOUBLE_EQ(f.GetFontSize(), 10.8);
  EXPECT_DOUBLE_EQ(f.GetHorizontalScale(), 0.9);
  EXPECT_DOUBLE_EQ(f.GetVerticalScale(), 1);
  EXPECT_TRUE(f.GetAutoLeading());
  EXPECT_EQ(f.GetTracking(), 12);
  EXPECT_TRUE(f.GetFillColor() == makeCMYK(0, 1, 0, 0));
  EXPECT_FALSE(f.GetFillOverPrint());
  EXPECT_EQ(first.GetUniqueParaFeatures().GetJustification(), ATE::kCenterJustify);
  AIRealPoint anchor;
  sAITextFrame->GetTextAnchor(texts[1], &anchor);
  EXPECT_EQ(anchor, (AIRealPoint{50, -50}));
  const ATE::ICharFeatures second = rangeOf(texts[0]).GetUniqueCharFeatures();
  EXPECT_FALSE(second.GetAutoLeading());
  EXPECT_DOUBLE_EQ(second.GetLeading(), 14);
  EXPECT_TRUE(second.GetFillColor() == makeGray(1));  // slot 0 as painted: grey at grayScale
  for (AIArtHandle text : texts) EXPECT_EQ(marker(text), "");
}

TEST_F(TextArt, ReversedTextsAreWhiteAndOverprintFollowsTheRule) {
  layout(1, 1);
  request.colors[0].colorSW = 1;
  request.colors[0].color.color = makeCMYK(0, 0, 0, 1);
  request.symbolReverse_f = 1;
  request.textOverprint_f = 1;
  ASSERT_EQ(build(), kNoErr);
  ATE::ICharFeatures f = rangeOf(textsIn(state.replaceBCArt)[0]).GetUniqueCharFeatures();
  EXPECT_TRUE(f.GetFillColor() == makeCMYK(0, 0, 0, 0));
  EXPECT_FALSE(f.GetFillOverPrint());  // white never overprints
  request.symbolReverse_f = 0;
  state.replaceBCArt = nullptr;
  ASSERT_EQ(build(), kNoErr);
  f = rangeOf(textsIn(state.replaceBCArt)[0]).GetUniqueCharFeatures();
  EXPECT_TRUE(f.GetFillColor() == makeCMYK(0, 0, 0, 1));
  EXPECT_TRUE(f.GetFillOverPrint());
}

TEST_F(TextArt, WithoutPathsTheFirstTextIsTheLocationAndNothingIsSelected) {
  layout(0, 2);
  pi.texts[1].grouping = 1;  // opens a sub-group
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> kids = children(state.replaceBCArt);
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(marker(kids[0]), "");  // the sub-group
  EXPECT_EQ(marker(children(kids[0]).at(0)), "");
  EXPECT_EQ(marker(kids[1]), "Loc");
  AIBoolean some = true;
  sAIMatchingArt->IsSomeArtSelected(&some);
  EXPECT_FALSE(some);
}

TEST_F(TextArt, EmptyRecordsAreSkippedAndTheMarkedOneTakesTheLongText) {
  layout(1, 3);
  test::setRect(pi.paths[0], 0, 0, 600, -60);  // wide enough for the long line to stay whole
  pi.texts[0].text[0] = 0;
  pi.texts[1].text[0] = kLongTextMark;
  pi.texts[1].text[1] = kLongTextMark;
  const std::string longText = "長い" + std::string(300, '7');
  state.longOCRText = longText.c_str();
  std::vector<char> buffer(kTextBufferBytes);
  state.textBuffer = buffer.data();
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> texts = textsIn(state.replaceBCArt);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(rangeOf(texts[1]).GetContentsUTF8(), longText);
  EXPECT_EQ(rangeOf(texts[0]).GetContentsUTF8(), "A123B");
}

// A text many times the barcode's size is cut to it, ending in "…", and the cut is told;
// a text a few times its width, or a few lines high, stays as typed. Sizes are the
// engine's own; the frame is 100 wide and 60 high, the text 10.8 points.
struct FitCase {
  const char* name;
  std::string text;
  AIRealMatrix matrix;
  std::string kept;  // what the text begins with when cut
  std::string ends;  // and what it ends with: the ellipsis, and the lines after a cut one
  bool cut;
  const char* told;  // the start of the notice, when cut
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class TextFit : public TextArt, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextFit, TextsFarBeyondTheBarcodeAreCutToItAndTold) {
  const FitCase& c = GetParam();
  layout(1, 1);
  pi.texts[0].text[0] = pi.texts[0].text[1] = kLongTextMark;
  pi.texts[0].matrix = c.matrix;
  state.longOCRText = c.text.c_str();
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle text = textsIn(state.replaceBCArt).at(0);
  const std::string shown = rangeOf(text).GetContentsUTF8();
  ATE::ITextFrame frame;
  ASSERT_EQ(sAITextFrame->GetATETextFrame(text, &frame), kNoErr);
  const std::vector<ATE::ITextLine> lines = frame.GetTextLines();
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string>& told = lastDrawingChanges();
  if (!c.cut) {
    EXPECT_EQ(shown, c.text);
    EXPECT_TRUE(told.empty()) << told.front();
    return;
  }
  EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << "half a character";
  ASSERT_GE(shown.size(), c.kept.size());
  EXPECT_EQ(shown.compare(0, c.kept.size(), c.kept), 0) << shown;
  ASSERT_GE(shown.size(), c.ends.size());
  EXPECT_EQ(shown.substr(shown.size() - c.ends.size()), c.ends);
  // Along the text's own lines the barcode is 100 wide and 60 high, or the other way
  // round when the text is turned.
  const bool turned = c.matrix.a == 0;
  const double across = turned ? 60 : 100, down = turned ? 100 : 60;
  for (const ATE::ITextLine& line : lines) EXPECT_LE(line.GetWidth(), across + 1e-9);
  EXPECT_LE(lines.front().GetBaseline() - lines.back().GetBaseline(), down + 1e-9);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
}

constexpr AIRealMatrix kQuarterTurn{0, 1, -1, 0, 0, 0};
const FitCase kFitCases[] = {
    {"OneLongLine", repeated("7", 300), {}, "777", "7…", true,
     "the human-readable text is cut to the barcode's width: a line of 300 characters"},
    {"TurnedTextIsMeasuredAlongItsLine", repeated("7", 300), kQuarterTurn, "777", "7…", true,
     "the human-readable text is cut to the barcode's width"},
    {"OnlyTheWideLineIsCut", "AB\r" + repeated("7", 300) + "\rCD", {}, "AB\r777", "7…\rCD", true,
     "the human-readable text is cut to the barcode's width: a line of 300 characters"},
    {"PairsOfUnitsStayWhole", repeated("7\xF0\x9F\x98\x80", 200), {}, "7", "…", true,
     "the human-readable text is cut to the barcode's width: a line of 400 characters"},
    {"ManyLinesStopAtTheBarcodesHeight", repeated("7\r", 199) + "7", {}, "7\r7\r", "\r7…", true,
     "the human-readable text is cut to the barcode's height: of its 200 lines"},
    {"ALineAFewTimesTheWidthStays", repeated("7", 60), {}, "", "", false, nullptr},
    {"AFewLinesMoreThanTheHeightStay", repeated("7\r", 29) + "7", {}, "", "", false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextFit, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

// Only a font chosen that large makes one character many times the barcode's width: it
// stays; a longer line keeps its first character however large the font.
TEST_F(TextArt, AFontChosenFarLargerKeepsACharacterWhole) {
  layout(1, 2);
  test::setText(pi.texts[0], "7", {50, -50}, font.fontIndex, 1296);
  test::setText(pi.texts[1], "QUOX", {50, -1500}, font.fontIndex, 1296);
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> texts = textsIn(state.replaceBCArt);
  std::set<std::string> shown;
  for (AIArtHandle t : texts) shown.insert(rangeOf(t).GetContentsUTF8());
  EXPECT_EQ(shown, (std::set<std::string>{"7", "Q…"}));
  EXPECT_EQ(lastDrawingChanges().size(), 1u);
}

TEST_F(TextArt, TheMatrixTurnsTheTextAboutItsAnchorBeforeItIsPlaced) {
  layout(1, 1);
  pi.texts[0].matrix = AIRealMatrix{0, 1, -1, 0, 0, 0};  // a quarter turn
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle text = textsIn(state.replaceBCArt)[0];
  AIRealPoint anchor;
  sAITextFrame->GetTextAnchor(text, &anchor);
  EXPECT_EQ(anchor, (AIRealPoint{50, -50}));
  AIRealRect b;
  sAIArt->GetArtBounds(text, &b);
  EXPECT_GT(b.top - b.bottom, b.right - b.left);  // the line now runs upwards
  EXPECT_GT(b.top, -50 + 20);
}

TEST_F(TextArt, OutlinedTextsBecomeTaggedOutlinesAndAFontlessTextFailsTheWholeBarcode) {
  layout(0, 1);
  request.outlineText_f = 1;
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> kids = children(state.replaceBCArt);
  ASSERT_EQ(kids.size(), 1u);
  int16_t type = 0;
  sAIArt->GetArtType(kids[0], &type);
  EXPECT_EQ(type, kGroupArt);
  EXPECT_EQ(marker(kids[0]), "Loc");
  EXPECT_EQ(children(kids[0]).size(), 5u);  // one compound path per glyph
  // A text whose font is not in the list: nothing is left of the new barcode.
  const size_t before = children(layerGroup()).size();
  pi.texts[0].fontIndex = -1;
  state.replaceBCArt = nullptr;
  EXPECT_EQ(build(), kFontNotFoundErr);
  EXPECT_EQ(children(layerGroup()).size(), before);
}

TEST(TextBuffer, CharactersAreCutAtTheBufferWithoutHalvingAPair) {
  std::vector<char> buffer(kTextBufferBytes, 'x');
  TextInfo record;
  record.text[0] = record.text[1] = kLongTextMark;
  // One unit short of the buffer, then a character outside the BMP (two units).
  std::string text(kTextBufferUnits - 1, 'a');
  text += "\xF0\x9F\x98\x80";
  EXPECT_EQ(textToUTF16Buffer(record, text.c_str(), buffer.data()), kTextBufferUnits - 1);
  EXPECT_EQ(buffer[2 * (kTextBufferUnits - 1)], 0);
  EXPECT_EQ(buffer[2 * (kTextBufferUnits - 1) + 1], 0);
  text = "b" + text;
  EXPECT_EQ(textToUTF16Buffer(record, text.c_str(), buffer.data()), kTextBufferUnits);
  EXPECT_EQ(buffer[kTextBufferBytes - 1], 0);
  // A short record: Japanese characters are one unit each, broken bytes U+FFFD.
  test::setText(record, "バーコード\xFF", {0, 0}, 0, 10);
  ASSERT_EQ(textToUTF16Buffer(record, nullptr, buffer.data()), 6u);
  char16_t units[6];
  std::memcpy(units, buffer.data(), sizeof units);
  EXPECT_EQ(units[0], u'バ');
  EXPECT_EQ(units[5], 0xFFFD);
  // The mark without a long text gives no characters.
  record.text[0] = record.text[1] = kLongTextMark;
  EXPECT_EQ(textToUTF16Buffer(record, nullptr, buffer.data()), 0u);
}

}  // namespace
}  // namespace quox
