// Renders host art or documents to grey pixels in memory and reads the symbols in them,
// so that tests can prove that barcodes drawn as art scan.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/AIHandles.h"
#include "tests/support/symbol_reader.h"

namespace quox::test {

struct ArtRenderOptions {
  double dpi = 300;
  double margin = 10;  // points of white around the art (a quiet zone beyond the art's own)
};

// The art subtree (with what it holds) as grey pixels; an empty image when it cannot be drawn.
GrayImage renderArt(AIArtHandle art, const ArtRenderOptions& opt = {});
// The current document's first artboard.
GrayImage renderCurrentDocument(double dpi = 150);
// The number of text objects in the art and below it.
int countTextArt(AIArtHandle art);
// Every symbol that zxing-cpp and zbar read in the art.
std::vector<Decoded> readArtSymbols(AIArtHandle art, const ArtRenderOptions& opt = {});

}  // namespace quox::test
