// PNG files from drawn pixels.
#pragma once

#include <cstdint>
#include <string>

namespace quox::host {

// Premultiplied ARGB pixels, one native-endian 32-bit word each (cairo's ARGB32), rows
// `stride` bytes apart, top to bottom.
struct ArgbPixels {
  const unsigned char* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// How few channels show every pixel: 1 when all are opaque greys (a black barcode on
// white, its edges smoothed), 3 when all are opaque, else 4.
int pngChannels(const ArgbPixels& img);

// Appends the PNG file of the pixels to `bytes`: grey or RGB when every pixel is opaque
// (the usual case: the background is white), else RGBA with the colour taken out of
// premultiplication; the resolution in a pHYs chunk so that the image prints at its true
// size. False when zlib fails (no memory).
bool writePngBytes(const ArgbPixels& img, double dpi, std::string& bytes);

}  // namespace quox::host
