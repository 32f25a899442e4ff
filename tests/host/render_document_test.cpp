// Rendering: documents and art drawn by cairo to PNG, PDF and pixels, checked where the
// art is; texts as wide as the model measures them; a drawn bar pattern scans.
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/io/document_file.h"
#include "host/io/render.h"
#include "host/model/art_ops.h"
#include "host/sdk/AIText.h"
#include "tests/host/doc_builder.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/art_render.h"

namespace quox::test {

using Render = DocTest;

namespace {
// Pixel of a document point in an image of the document's first artboard (600 x 800).
uint8_t at(const GrayImage& img, double x, double y, double dpi) {
  double k = dpi / 72;
  return img.at(int(x * k), int((800 - y) * k));
}

int darkColumns(const GrayImage& img, int row) {
  int first = -1, last = -1;
  for (int x = 0; x < img.width; ++x)
    if (img.at(x, row) < 128) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? 0 : last - first + 1;
}
}  // namespace

TEST_F(Render, DocumentPixelsShowTheArtWhereItIs) {
  buildRichDocument(testDataDir());
  GrayImage img = renderCurrentDocument(72);
  ASSERT_EQ(img.width, 600);
  ASSERT_EQ(img.height, 800);
  EXPECT_EQ(at(img, 30, 730, 72), 0);      // the black bar
  EXPECT_EQ(at(img, 10, 730, 72), 255);    // white beside it
  uint8_t spot = at(img, 70, 730, 72);     // spot colour at tint 0.25: its alternate, lighter
  EXPECT_GT(spot, 60);
  EXPECT_LT(spot, 200);
  EXPECT_EQ(at(img, 5, 5, 72), 255);        // guides and hidden art are not drawn
  EXPECT_LT(at(img, 410, 330, 72), 60);     // left half of the placed checker image is black
  EXPECT_GT(at(img, 470, 330, 72), 200);    // right half white
  EXPECT_LT(at(img, 530, 310, 72), 120);    // the embedded red JPEG is dark in grey
}

TEST_F(Render, DrawnTextIsAsWideAsTheModelMeasuresIt) {
  RichDocument rich = buildRichDocument(testDataDir());
  host::RenderOptions ro;
  ro.art = rich.ocrText;
  ro.dpi = 288;
  AIRealRect b;
  sAIArt->GetArtBounds(rich.ocrText, &b);
  ro.area = b;
  host::RenderedImage img;
  std::string message;
  ASSERT_EQ(host::renderToImage(*doc, ro, img, &message), kNoErr) << message;
  GrayImage g(img.width, img.height);
  for (size_t i = 0; i < img.argb.size(); ++i) g.pixels[i] = (img.argb[i] & 0xFF) < 128 ? 0 : 255;
  int widest = 0;
  for (int y = 0; y < g.height; ++y) widest = std::max(widest, darkColumns(g, y));
  double k = ro.dpi / 72;
  // The ink spans the advances less the side bearings of the first and last glyph.
  EXPECT_GT(widest, (b.right - b.left) * k * 0.9);
  EXPECT_LE(widest, (b.right - b.left) * k + 1);
  // Japanese text draws glyphs too.
  GrayImage jp = renderArt(rich.japaneseText, {144, 2});
  int dark = 0;
  for (uint8_t p : jp.pixels) dark += p < 128;
  EXPECT_GT(dark, 200);
}

TEST_F(Render, PngAndPdfFilesAreWritten) {
  buildRichDocument(testDataDir());
  std::string png = ::testing::TempDir() + "/doc.png", pdf = ::testing::TempDir() + "/doc.pdf";
  std::string message;
  ASSERT_EQ(host::exportDocument(*doc, png, 150, &message), kNoErr) << message;
  GrayImage g;
  ASSERT_TRUE(readPng(png, g));
  EXPECT_EQ(g.width, 1250);
  EXPECT_EQ(g.at(int(30 * 150 / 72.0), int((800 - 730) * 150 / 72.0)), 0);
  ASSERT_EQ(host::exportDocument(*doc, pdf, 150, &message), kNoErr) << message;
  std::ifstream f(pdf, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string bytes = ss.str();
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  EXPECT_NE(bytes.find("/Count 2"), std::string::npos);  // one page per artboard
  EXPECT_EQ(host::exportDocument(*doc, ::testing::TempDir() + "/doc.bmp", 72, &message), kBadParameterErr);
  EXPECT_EQ(host::exportDocument(*doc, "/no/such/dir/doc.png", 72, &message), kCantWriteFileErr);
}

// The PNG holds exactly the pixels drawn, as grey when every pixel is grey and as RGB
// otherwise, with its resolution.
TEST_F(Render, PngHoldsTheDrawnPixelsInTheFewestChannels) {
  buildRichDocument(testDataDir());
  for (double dpi : {72.0, 150.0}) {
    SCOPED_TRACE(dpi);
    host::RenderOptions opt;
    opt.dpi = dpi;
    host::RenderedImage drawn;
    std::string message, bytes;
    ASSERT_EQ(host::renderToImage(*doc, opt, drawn, &message), kNoErr) << message;
    ASSERT_EQ(host::encodePng(*doc, opt, bytes, &message), kNoErr) << message;
    bool grey = true;
    for (uint32_t p : drawn.argb) grey &= ((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ((image.format & PNG_FORMAT_FLAG_COLOR) == 0, grey);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);  // drawn on white: opaque
    ASSERT_EQ(int(image.width), drawn.width);
    ASSERT_EQ(int(image.height), drawn.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    size_t differing = 0;
    for (size_t i = 0; i < drawn.argb.size(); ++i) {
      const uint32_t p = drawn.argb[i];
      differing += rgb[3 * i] != ((p >> 16) & 0xFF) || rgb[3 * i + 1] != ((p >> 8) & 0xFF) || rgb[3 * i + 2] != (p & 0xFF);
    }
    EXPECT_EQ(differing, 0u);
    const auto phys = bytes.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    const auto* q = reinterpret_cast<const unsigned char*>(bytes.data() + phys + 4);
    EXPECT_EQ((uint32_t(q[0]) << 24) | (uint32_t(q[1]) << 16) | (uint32_t(q[2]) << 8) | q[3], uint32_t(std::lround(dpi / 0.0254)));
    EXPECT_EQ(q[8], 1);  // per metre
  }
}

TEST_F(Render, BarsDrawnAsArtScanWithBothReaders) {
  // EAN-13 4901234567894 from the digit sets of ISO/IEC 15420 table 1: set A for odd
  // parity, set B (A complemented and reversed) for even, set C (A complemented) right.
  const char* setA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                          "0110001", "0101111", "0111011", "0110111", "0001011"};
  auto complement = [](std::string s) {
    for (char& c : s) c = c == '1' ? '0' : '1';
    return s;
  };
  const std::string digits = "4901234567894";
  const char* parity = "ABAABB";  // leading digit 4
  std::string bits = "101";
  for (int i = 1; i <= 6; ++i) {
    std::string a = setA[digits[size_t(i)] - '0'];
    std::string c = complement(a);
    bits += parity[i - 1] == 'A' ? a : std::string(c.rbegin(), c.rend());
  }
  bits += "01010";
  for (int i = 7; i <= 12; ++i) bits += complement(setA[digits[size_t(i)] - '0']);
  bits += "101";
  AIArtHandle g = group();
  for (size_t i = 0; i < bits.size();) {
    if (bits[i] == '0') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < bits.size() && bits[j] == '1') ++j;
    AIArtHandle bar = rect(double(i), 60, double(j), 0, g, kPlaceInsideOnTop);
    AIPathStyle s;
    sAIPathStyle->GetPathStyle(bar, &s, nullptr);
    s.fillPaint = true;
    s.fill.color = makeGray(1);
    sAIPathStyle->SetPathStyle(bar, &s);
    i = j;
  }
  std::vector<Decoded> found = readArtSymbols(g, {300, 12});
  std::vector<std::string> z = textsOf(found, "zxing"), b = textsOf(found, "zbar");
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z[0], digits);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0], digits);
}

// Each page shows the art that reaches it, art crossing the artboard's edge included:
// a page's drawing visits only the art whose paint can touch it, so the reach of that
// paint (a mitred corner, glyphs, an image) must count, and the artboard beside it must
// lose nothing of what crosses the gap between them.
TEST_F(Render, ArtCrossingAnArtboardEdgeIsDrawnOnEveryPageItReaches) {
  // Artboards: the document's (0..600 x 0..800), one to its right after a 20-point gap,
  // and one below that no art reaches.
  doc->artboards.push_back({AIRealRect{620, 800, 1220, 0}, "right"});
  doc->artboards.push_back({AIRealRect{0, -100, 600, -900}, "below"});
  auto paint = [](AIArtHandle a, bool fill, double strokeWidth) {
    AIPathStyle s;
    sAIPathStyle->GetPathStyle(a, &s, nullptr);
    s.fillPaint = fill;
    s.fill.color = makeGray(1);
    s.strokePaint = strokeWidth > 0;
    s.stroke.color = makeGray(1);
    s.stroke.width = strokeWidth;
    s.stroke.join = AILineJoin::kAIMiterJoin;
    s.stroke.miterLimit = 10;
    sAIPathStyle->SetPathStyle(a, &s);
  };
  paint(rect(580, 760, 640, 700), true, 0);  // across the gap
  // A sharp mitred corner: its anchors stop 3 points short of the right artboard, the
  // tip of its mitre reaches 6 points into it.
  AIArtHandle corner = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &corner), kNoErr);
  AIPathSegment v[3] = {{{560, 520}, {560, 520}, {560, 520}, true},
                        {{612, 500}, {612, 500}, {612, 500}, true},
                        {{560, 480}, {560, 480}, {560, 480}, true}};
  sAIPath->SetPathSegmentCount(corner, 3);
  sAIPath->SetPathSegments(corner, 0, 3, v);
  paint(corner, false, 10);
  // A text set from the left artboard into the right one.
  AIArtHandle text = nullptr;
  ASSERT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {560, 300}, &text), kNoErr);
  ATE::ITextRange range;
  sAITextFrame->GetATETextRange(text, &range);
  range.InsertAfter(u"WWWWWWWWWW");
  ATE::ICharFeatures cf;
  cf.SetFontSize(24);
  range.SetLocalCharFeatures(cf);
  paint(rect(900, 400, 950, 350), true, 0);  // the right artboard's alone

  std::string message, bytes;
  host::RenderOptions opt;
  ASSERT_EQ(host::encodePdf(*doc, opt, bytes, &message), kNoErr) << message;
  const std::string pdf = ::testing::TempDir() + "/crossing.pdf", pages = ::testing::TempDir() + "/crossing";
  ASSERT_EQ(host::writeFileBytes(pdf, bytes, &message), kNoErr) << message;
  ASSERT_EQ(std::system(("pdftoppm -r 72 -png '" + pdf + "' '" + pages + "'").c_str()), 0);
  GrayImage left, right, below;
  ASSERT_TRUE(readPng(pages + "-1.png", left));
  ASSERT_TRUE(readPng(pages + "-2.png", right));
  ASSERT_TRUE(readPng(pages + "-3.png", below));
  // Whether a page has ink in a box of document points, given relative to its artboard.
  auto inked = [](const GrayImage& img, double l, double t, double r, double b) {
    for (int y = int(800 - t); y < int(800 - b); ++y)
      for (int x = int(l); x < int(r); ++x)
        if (x >= 0 && y >= 0 && x < img.width && y < img.height && img.at(x, y) < 128) return true;
    return false;
  };
  struct Where {
    const char* what;
    const GrayImage* page;
    double l, t, r, b;
    bool ink;
  };
  const Where cases[] = {
      {"rectangle, left part", &left, 585, 755, 598, 705, true},
      {"rectangle, right part", &right, 1, 755, 18, 705, true},
      {"mitred corner, on its own page", &left, 565, 510, 598, 490, true},
      {"mitred corner's tip", &right, 0, 502, 5, 498, true},
      {"text, right part", &right, 0, 330, 40, 290, true},
      {"art of the right artboard alone", &right, 280, 400, 330, 350, true},
      {"nothing past the corner's tip", &right, 8, 520, 40, 480, false},
      {"the right artboard's art not on the left", &left, 280, 400, 330, 350, false},
  };
  for (const Where& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(inked(*c.page, c.l, c.t, c.r, c.b), c.ink);
  }
  EXPECT_FALSE(inked(below, 0, 800, 600, 0));

  // A PNG of the right artboard alone shows the same crossing art.
  opt.area = doc->artboards[1].rect;
  host::RenderedImage img;
  ASSERT_EQ(host::renderToImage(*doc, opt, img, &message), kNoErr) << message;
  GrayImage png(img.width, img.height);
  for (size_t i = 0; i < img.argb.size(); ++i) png.pixels[i] = uint8_t(img.argb[i] & 0xFF);
  EXPECT_TRUE(inked(png, 1, 755, 18, 705));
  EXPECT_TRUE(inked(png, 0, 502, 5, 498));
  EXPECT_TRUE(inked(png, 0, 330, 40, 290));
}

// A line too wide to draw is left out and said, and the rest of the page is drawn: an
// overflow in cairo's arithmetic would leave the whole page blank.
TEST_F(Render, ALineWiderThanTheCanvasIsNamedAndTheRestIsDrawn) {
  AIArtHandle wide = rect(100, 700, 200, 600), black = rect(20, 760, 40, 700);
  for (auto [art, stroke] : {std::pair{wide, 1e30}, std::pair{black, 0.0}}) {
    AIPathStyle s;
    sAIPathStyle->GetPathStyle(art, &s, nullptr);
    s.fillPaint = stroke == 0;
    s.fill.color = makeGray(1);
    s.strokePaint = stroke > 0;
    s.stroke.color = makeGray(1);
    s.stroke.width = stroke;
    sAIPathStyle->SetPathStyle(art, &s);
  }
  host::RenderOptions opt;
  host::RenderedImage img;
  std::string message;
  ASSERT_EQ(host::renderToImage(*doc, opt, img, &message), kNoErr) << message;
  EXPECT_NE(message.find("a line 1e+30 points wide, wider than the canvas, is not drawn"), std::string::npos) << message;
  EXPECT_EQ(img.argb[size_t(800 - 730) * size_t(img.width) + 30] & 0xFF, 0u);  // the black bar
}

TEST_F(Render, RefusesWhatCannotBeDrawn) {
  AIArtHandle a = rect(0, 10, 10, 0);
  host::RenderOptions ro;
  ro.art = a;
  ro.dpi = 0;
  host::RenderedImage img;
  std::string message;
  EXPECT_EQ(host::renderToImage(*doc, ro, img, &message), kBadParameterErr);
  ro.dpi = 72;
  sAIArt->DisposeArt(a);
  EXPECT_EQ(host::renderToImage(*doc, ro, img, &message), kBadArtErr);
  ro.art = nullptr;
  ro.area = {0, 1e9, 1e9, 0};
  EXPECT_EQ(host::renderToImage(*doc, ro, img, &message), kBadParameterErr);
  EXPECT_FALSE(message.empty());
}

}  // namespace quox::test
