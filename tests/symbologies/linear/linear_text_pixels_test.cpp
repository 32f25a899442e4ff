// The human-readable text of a linear kind where the rendered pixels show it: a
// Codabar drawn into a document and rendered; each character's ink is centred on
// the middle of its bars, stands on the baseline and is as high as OCR-B capitals.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/ocr_font.h"
#include "host/io/render.h"
#include "symbologies/linear/codabar_module.h"
#include "tests/symbologies/linear/linear_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

constexpr double kPxPerPt = 4;  // 288 dpi

// Columns of ink between two heights (points, y upwards), as x runs in points.
struct InkRun {
  double left, right, top, bottom;
};
std::vector<InkRun> inkRuns(const test::GrayImage& img, double yFrom, double yTo) {
  std::vector<InkRun> runs;
  bool open = false;
  for (int px = 0; px < img.width; ++px) {
    double top = -1e9, bottom = 1e9;
    for (int py = int(-yFrom * kPxPerPt); py < int(-yTo * kPxPerPt) && py < img.height; ++py)
      if (img.at(px, py) < 128) {
        top = std::max(top, -py / kPxPerPt);
        bottom = std::min(bottom, -(py + 1) / kPxPerPt);
      }
    const bool ink = top > -1e9;
    const double x = px / kPxPerPt;
    if (ink && !open) runs.push_back({x, x, top, bottom});
    if (ink) {
      InkRun& r = runs.back();
      r.right = x + 1 / kPxPerPt;
      r.top = std::max(r.top, top);
      r.bottom = std::min(r.bottom, bottom);
    }
    open = ink;
  }
  return runs;
}

class LinearTextPixels : public test::LinearDocTest {};

TEST_F(LinearTextPixels, PerCharacterTextSitsUnderItsBarsOnTheBaseline) {
  _Params_NW7_ r;
  setFactoryParms_NW7(&r);
  ASSERT_GT(r.font.fontFace[0], 0) << "the factory font names a face";
  publish(6, &r);
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_NW7(&r, cd)));
  ASSERT_EQ(typed(), "A0123456789A");
  const AIRealMatrix at;  // the frame's top-left corner at the origin
  ASSERT_EQ(genBarcode_NW7(&r, made(), &at, 0, quox::test::globalArtArea()), kNoErr);

  // Where the layout asked for the texts.
  test::ScopedPI s(pathCount_NW7(&r, made()), static_cast<int64_t>(typed().size()));
  ASSERT_EQ(formNW7(&r, made(), &s.pi, at), kNoErr);
  ASSERT_EQ(s.pi.textCount, 12);
  const PathInfo& frame = s.pi.paths[0];
  const double width = frame.segments[2].p.h, height = -frame.segments[2].p.v;
  const double barBottom = s.pi.paths[1].segments[1].p.v;

  host::RenderOptions opt;
  opt.dpi = 72 * kPxPerPt;
  opt.area = AIRealRect{0, 0, width, -height};
  host::RenderedImage rendered;
  std::string message;
  ASSERT_EQ(host::renderToImage(*doc, opt, rendered, &message), kNoErr) << message;
  test::GrayImage img(rendered.width, rendered.height);
  for (size_t i = 0; i < rendered.argb.size(); ++i) img.pixels[i] = uint8_t(rendered.argb[i] & 0xFF);

  const std::vector<InkRun> runs = inkRuns(img, barBottom - 0.5, -height);
  ASSERT_EQ(runs.size(), 12u) << "one glyph per character";
  const double capHeight = kOCRBAscentRatio * r.font.fontSize;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const TextInfo& t = s.pi.texts[i];
    EXPECT_EQ(t.justification, 2);
    EXPECT_NEAR((runs[i].left + runs[i].right) / 2, t.position.h, 0.6);
    EXPECT_NEAR(runs[i].bottom, t.position.v, 0.5);
    EXPECT_NEAR(runs[i].top, t.position.v + capHeight, 0.5);
  }
  // The baseline lies baseLinePos below the bars.
  EXPECT_NEAR(s.pi.texts[0].position.v, barBottom - r.baseLinePos * 72 / 25.4, 1e-9);
}

}  // namespace
}  // namespace quox
