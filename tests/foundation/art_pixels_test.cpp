// The test symbology's built group rendered to PNG by the host and compared at known
// pixels: bars, gaps, round caps, reversed paint and the human-readable line in OCR-B,
// in the face a missing name falls back to, and in the host's default font when no
// OCR-B is installed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/bc_colors.h"
#include "foundation/ocr_font.h"
#include "host/io/render.h"
#include "host/sdk/AIText.h"
#include "tests/foundation/test_symbology.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/symbol_reader.h"

namespace quox {
namespace {

constexpr int16_t kPixelsLinearCode = 9;  // linear path rules; no tag writer installed
constexpr double kScale = 2;        // pixels per point at 144 dpi

// The host's font list without any OCR face, as on a machine where OCR-B is absent.
struct WithoutOCRFonts {
  static inline const AIFontSuite* real = nullptr;
  static inline std::vector<AIFontKey> visible;

  static ASErr count(int32_t* n) {
    *n = int32_t(visible.size());
    return kNoErr;
  }
  static ASErr index(int32_t i, AIFontKey* f) {
    if (i < 0 || size_t(i) >= visible.size()) return kIndexOutOfRangeErr;
    *f = visible[size_t(i)];
    return kNoErr;
  }
  static ASErr find(const char* name, AIFontKey* f) {
    if (std::strncmp(name, "OCR", 3) == 0) return kFontNotFoundErr;
    return real->FindFont(name, f);
  }
  static ASErr name(AIFontKey f, char* n, int16_t m) { return real->GetFontName(f, n, m); }
  static ASErr fullName(AIFontKey f, ai::UnicodeString& n) { return real->GetFullFontName(f, n); }
  static ASErr info(AIFontKey f, AIFontInfo* i) { return real->GetFontInfo(f, i); }
  static ASErr metrics(AIFontKey f, AIReal* a, AIReal* d) { return real->GetFontMetrics(f, a, d); }
  static ASErr advance(AIFontKey f, uint32_t c, AIReal* a) { return real->GetCharAdvance(f, c, a); }
  static ASErr glyph(AIFontKey f, uint32_t c, AIBoolean* h) { return real->HasGlyph(f, c, h); }
  static ASErr byDefault(int16_t s, AIFontKey* f) { return real->GetDefaultFont(s, f); }
  static constexpr AIFontSuite suite = {count, index, find, name, fullName, info, metrics, advance, glyph, byDefault};

  WithoutOCRFonts() {
    real = sAIFont;
    visible.clear();
    int32_t n = 0;
    real->CountFonts(&n);
    for (int32_t i = 0; i < n; ++i) {
      AIFontKey f = nullptr;
      char fontName[256] = {};
      if (real->IndexFontList(i, &f) || real->GetFontName(f, fontName, sizeof fontName)) continue;
      if (std::strncmp(fontName, "OCR", 3) != 0) visible.push_back(f);
    }
    sAIFont = &suite;
  }
  ~WithoutOCRFonts() { sAIFont = real; }
};

// The ink of a rectangle of the image, in document points.
struct Ink {
  double left = 1e9, top = -1e9, right = -1e9, bottom = 1e9;
  int pixels = 0;
};

class ArtPixels : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    initBCColor(request.colors);
    request.text_f = 1;
    request.sameColor_f = 1;
    state.currentSymbologyCode = kPixelsLinearCode;
  }
  void TearDown() override {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
    DocTest::TearDown();
  }
  // Frame 0..100 x 0..-60; bars at x = 10, 20, 30 of widths 2, 3, 4 from -5 to -35
  // (the second and third duplicated); "A123B" centred on (50, -50) in `font`.
  void build(const _OCRFontInfo_& font) {
    pi.pathCount = 4;
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    test::setRect(pi.paths[0], 0, 0, 100, -60);
    for (int i = 1; i <= 3; ++i) test::setBar(pi.paths[i], 10.0 * i, -5, -35, 1.0 + i);
    pi.lastFullPath = 1;
    pi.textCount = 1;
    ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
    test::setText(pi.texts[0], "A123B", {50, -50}, font.fontIndex, font.fontSize);
    pi.texts[0].justification = 2;
    ASSERT_EQ(transAIObjectsWith(&request, &pi, 0, &state), kNoErr);
  }
  // The document rendered to a PNG file and read back.
  test::GrayImage render(const char* name) {
    host::RenderOptions opt;
    opt.dpi = 72 * kScale;
    opt.area = AIRealRect{0, 0, 100, -60};
    const std::string path = ::testing::TempDir() + name;
    std::string message;
    EXPECT_EQ(host::renderToPng(*doc, path, opt, &message), kNoErr) << message;
    test::GrayImage img;
    EXPECT_TRUE(test::readPng(path, img));
    EXPECT_EQ(img.width, int(100 * kScale));
    EXPECT_EQ(img.height, int(60 * kScale));
    return img;
  }
  static uint8_t at(const test::GrayImage& img, double x, double y) {
    return img.at(int(x * kScale), int(-y * kScale));
  }
  // Pixels darker (or, reversed, lighter) than mid grey within the band of the text.
  static Ink inkOf(const test::GrayImage& img, bool light = false) {
    Ink ink;
    for (int py = int(40 * kScale); py < img.height; ++py)
      for (int px = 0; px < img.width; ++px) {
        if ((img.at(px, py) < 128) == light) continue;
        const double x = px / kScale, y = -py / kScale;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x + 1 / kScale);
        ink.top = std::max(ink.top, y);
        ink.bottom = std::min(ink.bottom, y - 1 / kScale);
        ++ink.pixels;
      }
    return ink;
  }
  static int differing(const test::GrayImage& a, const test::GrayImage& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) n += std::abs(a.pixels[i] - b.pixels[i]) > 64;
    return n;
  }
  static _OCRFontInfo_ fontNamed(const char* face) {
    _OCRFontInfo_ font;
    font.fontFace[0] = static_cast<unsigned char>(std::strlen(face));
    std::memcpy(font.fontFace + 1, face, font.fontFace[0]);
    EXPECT_EQ(setDefaultFont(&font, 3.08, false), kNoErr);
    return font;
  }

  Params_MakeupBC request;
  ArtBuildState state;
  PI pi;
};

TEST_F(ArtPixels, BarsGapsRoundCapsAndTheOCRBLineLandOnTheirPixels) {
  const _OCRFontInfo_ font = fontNamed("");
  build(font);
  const test::GrayImage img = render("foundation_bars.png");
  ASSERT_GT(img.width, 0);
  for (double x : {10.0, 20.0, 30.0}) EXPECT_LT(at(img, x, -20), 64) << "bar at " << x;
  for (double x : {5.0, 15.0, 25.0, 35.0, 60.0}) EXPECT_GT(at(img, x, -20), 192) << "gap at " << x;
  // The widest bar spans 28..32; its round cap reaches 2 points above its end.
  EXPECT_LT(at(img, 31.6, -20), 64);
  EXPECT_GT(at(img, 32.6, -20), 192);
  EXPECT_LT(at(img, 30, -3.6), 64);
  EXPECT_GT(at(img, 30, -2.4), 192);
  EXPECT_GT(at(img, 31.9, -3.1), 192);  // a square cap would fill this corner
  // The OCR-B line: centred on 50, standing on the baseline, capitals 0.7196 em high.
  const Ink ink = inkOf(img);
  ASSERT_GT(ink.pixels, 100);
  EXPECT_NEAR((ink.left + ink.right) / 2, 50, 1.0);
  EXPECT_NEAR(ink.bottom, -50, 0.75);
  EXPECT_NEAR(ink.top, -50 + kOCRBAscentRatio * font.fontSize, 0.75);
}

TEST_F(ArtPixels, AReversedBarcodeShowsWhiteBarsAndTextOnTheColouredFrame) {
  request.symbolReverse_f = 1;
  build(fontNamed(""));
  const test::GrayImage img = render("foundation_reversed.png");
  ASSERT_GT(img.width, 0);
  for (double x : {10.0, 20.0, 30.0}) EXPECT_GT(at(img, x, -20), 192) << "bar at " << x;
  for (double x : {5.0, 15.0, 60.0}) EXPECT_LT(at(img, x, -20), 64) << "frame at " << x;
  const Ink ink = inkOf(img, true);
  ASSERT_GT(ink.pixels, 100);
  EXPECT_NEAR((ink.left + ink.right) / 2, 50, 1.0);
}

TEST_F(ArtPixels, AMissingFaceFallsBackToOCRBAndWithoutOCRBToTheHostsDefault) {
  build(fontNamed(""));
  const test::GrayImage ocrb = render("foundation_ocrb.png");
  sAIArt->DisposeArt(state.replaceBCArt);
  state.replaceBCArt = nullptr;
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  // A face that does not exist: the same OCR-B line, pixel for pixel.
  build(fontNamed("NoSuchFace"));
  const test::GrayImage missing = render("foundation_missing_face.png");
  EXPECT_EQ(differing(ocrb, missing), 0);
  sAIArt->DisposeArt(state.replaceBCArt);
  state.replaceBCArt = nullptr;
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  // No OCR-B installed: the host's default font, drawn differently.
  WithoutOCRFonts hidden;
  const _OCRFontInfo_ font = fontNamed("NoSuchFace");
  AIFontKey chosen = nullptr, hostDefault = nullptr;
  ASSERT_EQ(fontAtListPosition(font.fontIndex, &chosen), kNoErr);
  sAIFont->GetDefaultFont(0, &hostDefault);
  EXPECT_EQ(chosen, hostDefault);
  EXPECT_FALSE(isOCRBFace(font.fontFace));
  build(font);
  const test::GrayImage fallback = render("foundation_default_font.png");
  const Ink ink = inkOf(fallback);
  ASSERT_GT(ink.pixels, 100);
  EXPECT_NEAR((ink.left + ink.right) / 2, 50, 1.0);
  EXPECT_NEAR(ink.bottom, -50, 0.75);
  EXPECT_GT(differing(ocrb, fallback), 50);
}

}  // namespace
}  // namespace quox
