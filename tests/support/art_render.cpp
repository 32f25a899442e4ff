// Rendering host art to grey pixels for the symbol readers.
#include "tests/support/art_render.h"

#include "host/io/render.h"
#include "host/model/document.h"
#include "host/sdk/AIArt.h"

namespace quox::test {

namespace {
GrayImage toGray(const host::RenderedImage& img) {
  GrayImage g(img.width, img.height);
  for (size_t i = 0; i < img.argb.size(); ++i) {
    uint32_t p = img.argb[i];  // opaque: the background is white
    double r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
    g.pixels[i] = uint8_t(0.299 * r + 0.587 * gr + 0.114 * b + 0.5);
  }
  return g;
}
}  // namespace

GrayImage renderArt(AIArtHandle art, const ArtRenderOptions& opt) {
  if (!host::isKnownArt(art) || !art->alive) return {};
  host::RenderOptions ro;
  ro.art = art;
  ro.dpi = opt.dpi;
  ro.margin = opt.margin;
  host::RenderedImage img;
  std::string message;
  if (host::renderToImage(*art->doc, ro, img, &message)) return {};
  return toGray(img);
}

GrayImage renderCurrentDocument(double dpi) {
  host::Document* d = host::currentDocument();
  if (!d) return {};
  host::RenderOptions ro;
  ro.dpi = dpi;
  host::RenderedImage img;
  std::string message;
  if (host::renderToImage(*d, ro, img, &message)) return {};
  return toGray(img);
}

int countTextArt(AIArtHandle art) {
  int16_t type = 0;
  if (sAIArt->GetArtType(art, &type)) return 0;
  int n = type == kTextFrameArt ? 1 : 0;
  AIArtHandle child = nullptr;
  for (sAIArt->GetArtFirstChild(art, &child); child; sAIArt->GetArtSibling(child, &child)) n += countTextArt(child);
  return n;
}

std::vector<Decoded> readArtSymbols(AIArtHandle art, const ArtRenderOptions& opt) {
  GrayImage g = renderArt(art, opt);
  if (g.width == 0) return {};
  return readSymbols(g);
}

}  // namespace quox::test
