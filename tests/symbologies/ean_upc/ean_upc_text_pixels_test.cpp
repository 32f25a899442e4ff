// JAN-13's human-readable digits rendered by the host: each digit's ink in OCR-B under the bars,
// at the place the text style 0 layout gives it (leading digit left of the left guard, the left
// digits 3 modules left of their cells' right edges, the right digits 3 modules right of their
// cells' left edges), standing on the baseline 3.08 mm below the data bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/ocr_font.h"
#include "host/io/render.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/family_fonts.h"
#include "symbologies/ean_upc/jan13.h"
#include "tests/symbologies/ean_upc/family_fixture.h"
#include "tests/support/global_art.h"

namespace quox::ean_upc::test {
namespace {

constexpr double kDpi = 600;
constexpr double kPxPerMm = kDpi / 25.4;

// The ink of a window of the image, in millimetres from the barcode's top-left corner.
struct Ink {
  double left = 1e9, right = -1e9, top = -1e9, bottom = 1e9;
  int pixels = 0;
};

class Jan13TextPixels : public FamilyTest {
 protected:
  // The factory barcode at the document's origin, rendered over its background.
  void renderFactoryBarcode() {
    setFactoryValuesEanUpc(kJAN13Info, &r);
    publish(panelKindOf(kJAN13Info.panelKind), &r);
    char cd[2];
    const ComposedCode code = makeupCode_JAN13(&r, cd);
    ASSERT_TRUE(code);
    const AIRealMatrix origin;
    ASSERT_EQ(genBarcode_JAN13(&r, code, &origin, 0, quox::test::globalArtArea()), kNoErr);
    host::RenderOptions opt;
    opt.dpi = kDpi;
    opt.area = AIRealRect{0, 0, 37.29 * kMmToPt, -26.59 * kMmToPt};
    host::RenderedImage img;
    std::string message;
    ASSERT_EQ(host::renderToImage(*doc, opt, img, &message), kNoErr) << message;
    width_ = img.width;
    height_ = img.height;
    dark_.resize(img.argb.size());
    for (size_t i = 0; i < img.argb.size(); ++i) dark_[i] = (img.argb[i] & 0xFF) < 128;  // blue channel of black ink
  }
  // Dark pixels with x in [x0, x1] mm and y in [yTop, yBottom] mm (y downwards here).
  Ink inkIn(double x0, double x1, double yTop, double yBottom) const {
    Ink ink;
    for (int py = std::max(0, int(yTop * kPxPerMm)); py < std::min(height_, int(yBottom * kPxPerMm)); ++py)
      for (int px = std::max(0, int(x0 * kPxPerMm)); px < std::min(width_, int(x1 * kPxPerMm)); ++px) {
        if (!dark_[size_t(py) * size_t(width_) + size_t(px)]) continue;
        ink.left = std::min(ink.left, px / kPxPerMm);
        ink.right = std::max(ink.right, (px + 1) / kPxPerMm);
        ink.top = std::max(ink.top, -py / kPxPerMm);
        ink.bottom = std::min(ink.bottom, -(py + 1) / kPxPerMm);
        ++ink.pixels;
      }
    return ink;
  }

  _Params_EANUPC_ r;
  int width_ = 0, height_ = 0;
  std::vector<bool> dark_;
};

TEST_F(Jan13TextPixels, DigitsStandInOCRBAtTheirLayoutPlaces) {
  renderFactoryBarcode();
  ASSERT_GT(width_, 0);
  ASSERT_TRUE(isOCRBFace(r.font.fontFace)) << pStrView(std::span(r.font.fontFace, 256));
  EXPECT_DOUBLE_EQ(r.font.fontSize, 10.8);
  const double x0 = 3.63;          // the left guard's left edge
  const double baseline = -26.26;  // 0.33 top margin + 22.85 data bars + 3.08
  const double em = r.font.fontSize / kMmToPt;
  const double advance = monoCharWidthPt(r.font) / kMmToPt;  // the digits' advance in the host's OCR-B
  ASSERT_GT(advance, 0.5 * em);
  // Below the digit bars (which end at -23.18 mm); windows stay clear of the guard bars.
  const double bandTop = 23.3, bandBottom = 27.0;
  struct Digit {
    double centre;  // where the digit's ink is centred
    double from, to;  // the window searched
  };
  std::vector<Digit> digits;
  digits.push_back({advance / 2, 0, x0 - 0.2});  // left-justified at x0 - 11 modules = 0
  for (int k = 1; k <= 6; ++k) digits.push_back({x0 + 2.31 * k, x0 + 2.31 * k - 1.2, x0 + 2.31 * k + 1.2});
  for (int j = 1; j <= 6; ++j) {
    const double c = x0 + 17.49 + 2.31 * (j - 1);
    digits.push_back({c, c - 1.2, c + 1.2});
  }
  const std::string code = "4912345678904";
  for (size_t i = 0; i < digits.size(); ++i) {
    SCOPED_TRACE("digit " + std::to_string(i + 1) + " of " + code);
    const Ink ink = inkIn(digits[i].from, digits[i].to, bandTop, bandBottom);
    ASSERT_GT(ink.pixels, 200);
    EXPECT_GT(ink.left, digits[i].from + 0.05);  // the whole digit, alone in its window
    EXPECT_LT(ink.right, digits[i].to - 0.05);
    // OCR-B's "1" leans its flag left of its cell's centre; the other digits are centred.
    EXPECT_NEAR((ink.left + ink.right) / 2, digits[i].centre, code[i] == '1' ? 0.3 : 0.08);
    EXPECT_NEAR(ink.bottom, baseline, 0.12);
    // Digit heights of the OCR-B faces run from the nominal 0.7196 em to about 0.78 em; all
    // stand clear below the data bars' bottom.
    EXPECT_GE(ink.top - baseline, 0.70 * em);
    EXPECT_LE(ink.top - baseline, 0.80 * em);
    EXPECT_LT(ink.top, -23.18);
    EXPECT_LT(ink.right - ink.left, advance);
  }
}

}  // namespace
}  // namespace quox::ean_upc::test
