// Reads symbols back from pixels with two independent readers (zxing-cpp, zbar),
// and paints module grids and bar widths into pixels for the encoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/module_grid.h"

namespace quox::test {

// 8-bit grey, 0 black, 255 white, rows top to bottom.
struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  GrayImage() = default;
  GrayImage(int w, int h, uint8_t fill = 255) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  void fillRect(int x, int y, int w, int h, uint8_t value);
};

struct Decoded {
  std::string reader;  // "zxing" or "zbar"
  std::string format;  // the reader's own name of the symbology, e.g. "QRCode", "EAN-13"
  std::string text;    // UTF-8 text as the reader gives it
  std::string symbologyId;  // "]C1" and friends where the reader reports it
  int sequenceIndex = -1;   // structured append position, -1 when none
  int sequenceSize = -1;
  std::string sequenceId;  // zxing: structured-append parity (QR) or file id
  std::string bytes;       // zxing: the raw content before any character-set guess
  std::string ecLevel;     // zxing: error-correction level as the reader names it
};

// With `eanAddOns` zxing also reads a 2- or 5-digit EAN/UPC add-on and appends it to the text
// after a space (zbar reads add-ons always). At most `maxSymbols` results: asked for one,
// zxing-cpp 1.4 stops at the first and never compares a linear symbol found on many rows
// with another, which it stops on an assertion for in large images (600 dpi EAN-13).
std::vector<Decoded> readWithZXing(const GrayImage& img, bool eanAddOns = false, int maxSymbols = 255);
std::vector<Decoded> readWithZbar(const GrayImage& img);
// Both readers' results, zxing first.
std::vector<Decoded> readSymbols(const GrayImage& img, bool eanAddOns = false);

// Texts read by one reader ("zxing"/"zbar") or by any reader (empty name).
std::vector<std::string> textsOf(const std::vector<Decoded>& results, const std::string& reader = {});

// Dark modules as black squares of `scale` pixels, with `quiet` light modules around.
GrayImage renderModules(const ModuleGrid& grid, int scale = 4, int quiet = 4);

// Alternating bar/space widths in modules (a bar first), `scale` pixels a module,
// `height` pixels high, `quiet` light modules left and right and 10 pixels above and below.
GrayImage renderWidths(const std::vector<int>& widths, int scale = 3, int height = 120, int quiet = 12);

// Rows of bar/space widths stacked on top of each other, each `rowHeight` pixels high
// (stacked linear symbols and separator rows).
GrayImage renderWidthRows(const std::vector<std::vector<int>>& rows, int scale = 3, int rowHeight = 30,
                          int quiet = 12);

// The part of a page image that holds ink, with a white border (readers look at
// the symbol, not at a whole page; zxing-cpp 1.4 stops on an assertion when it
// merges rows of a small symbol on a whole page).
GrayImage inkedPart(const GrayImage& page, int border);

bool writePng(const GrayImage& img, const std::string& path);
bool readPng(const std::string& path, GrayImage& img);

}  // namespace quox::test
