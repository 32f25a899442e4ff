// SVG files seen the way a user opens them: drawn by librsvg, as image viewers and
// browsers on Linux do; and the written text turned back into the form older builds
// wrote, for comparing files across the writer's shortened forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/symbol_reader.h"

namespace quox::test {

struct SvgPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // premultiplied, row after row; empty when librsvg refused the file
  std::string error;
};

// The whole SVG document fitted into width x height pixels over transparent ones, or
// into the top left viewportWidth x viewportHeight of them (a page whose size in pixels
// has parts, drawn at its true scale).
SvgPixels renderSvgWithLibrsvg(std::string_view svg, int width, int height, double viewportWidth = 0,
                               double viewportHeight = 0);
// The pixels over white paper, in grey, for the symbol readers.
GrayImage grayOnWhite(const SvgPixels& pixels);

// The text older builds wrote for what this build writes: each segment of q:d and q:path
// written as its anchor alone ("x y corner;") is spelt out in full
// ("x y x y x y corner;"), SVG's initial line cap, join and miter limit, which are
// now left out, are put back after every stroke-width, the dashes written for viewers
// (stroke-dasharray, stroke-dashoffset) are left out, and the content of every text,
// now written without whitespace, is indented again. Values hold no '"' and the texts
// of the file no '="', as in everything the writer makes of merged labels.
std::string svgInOlderForm(std::string_view svg);

}  // namespace quox::test
