// PNG encoding of drawn pixels. A barcode's rows mostly repeat, so each row is stored as
// its difference from the row above (filter "up") and deflated as runs: the repeated rows
// become runs of zeros, which compress nearly as well as a trial of every filter on every
// row and a full match search, in a small part of the time. The rows go to zlib as they
// are converted, so no second copy of the image is made.
#include "host/io/png_write.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace quox::host {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kFilterNone = 0, kFilterUp = 2;
constexpr unsigned char kGrey = 0, kRgb = 2, kRgba = 6;  // colour types

void put32(std::string& b, uint32_t v) {
  const char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  b.append(c, 4);
}

void appendChunk(std::string& b, const char type[4], const std::string& data) {
  put32(b, uint32_t(data.size()));
  const size_t at = b.size();
  b.append(type, 4);
  b.append(data);
  put32(b, uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(b.data() + at), uInt(data.size() + 4))));
}

const uint32_t* rowOf(const ArgbPixels& img, int y) {
  return reinterpret_cast<const uint32_t*>(img.data + size_t(y) * size_t(img.stride));
}

// Most rows of a barcode are the row above again; they need no look at their pixels.
bool sameAsAbove(const ArgbPixels& img, int y) {
  return y > 0 && std::memcmp(rowOf(img, y), rowOf(img, y - 1), size_t(img.width) * 4) == 0;
}

// One row in the PNG's channels, colour out of premultiplication.
void convertRow(const uint32_t* px, int width, int channels, unsigned char* o) {
  if (channels == 1) {
    for (int x = 0; x < width; ++x) o[x] = static_cast<unsigned char>(px[x]);
    return;
  }
  for (int x = 0; x < width; ++x, o += channels) {
    const uint32_t a = px[x] >> 24;
    for (int k = 0; k < 3; ++k) {
      const uint32_t c = (px[x] >> (16 - 8 * k)) & 0xFF;
      o[k] = static_cast<unsigned char>(a == 0xFF ? c : a == 0 ? 0 : (c * 255 + a / 2) / a);
    }
    if (channels == 4) o[3] = static_cast<unsigned char>(a);
  }
}

// Deflates into `out`, `flush` as zlib takes it; false when zlib fails or, on the last
// call, does not finish the stream.
bool deflateInto(z_stream& z, std::string& out, int flush) {
  unsigned char buf[16384];
  int st = Z_OK;
  do {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    st = deflate(&z, flush);
    if (st == Z_STREAM_ERROR) return false;
    out.append(reinterpret_cast<const char*>(buf), sizeof buf - z.avail_out);
  } while (z.avail_out == 0);
  return flush != Z_FINISH || st == Z_STREAM_END;
}

// The image data: each row converted, filtered against the row above and deflated.
bool compressRows(const ArgbPixels& img, int channels, std::string& idat) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
  const size_t n = size_t(img.width) * size_t(channels);
  std::vector<unsigned char> above(n), row(n), line(n + 1);
  bool ok = true;
  for (int y = 0; y < img.height && ok; ++y) {
    line[0] = y == 0 ? kFilterNone : kFilterUp;
    if (sameAsAbove(img, y)) {
      std::memset(line.data() + 1, 0, n);
    } else {
      convertRow(rowOf(img, y), img.width, channels, row.data());
      if (y == 0) std::copy(row.begin(), row.end(), line.begin() + 1);
      else
        for (size_t i = 0; i < n; ++i) line[i + 1] = static_cast<unsigned char>(row[i] - above[i]);
      row.swap(above);
    }
    z.next_in = line.data();
    z.avail_in = uInt(line.size());
    ok = deflateInto(z, idat, y + 1 == img.height ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  return ok;
}

}  // namespace

int pngChannels(const ArgbPixels& img) {
  uint32_t notGrey = 0;
  for (int y = 0; y < img.height; ++y) {
    if (sameAsAbove(img, y)) continue;
    const uint32_t* px = rowOf(img, y);
    uint32_t notOpaque = 0;
    // Without early exits, so the compiler takes several pixels a step.
    for (int x = 0; x < img.width; ++x) {
      notOpaque |= ~px[x] & 0xFF000000u;
      notGrey |= (px[x] ^ (px[x] >> 8)) & 0xFFFFu;  // blue against green, green against red
    }
    if (notOpaque) return 4;
  }
  return notGrey ? 3 : 1;
}

bool writePngBytes(const ArgbPixels& img, double dpi, std::string& bytes) {
  if (img.width <= 0 || img.height <= 0) return false;
  const int channels = pngChannels(img);
  std::string idat;
  if (!compressRows(img, channels, idat)) return false;
  bytes.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  std::string header;
  put32(header, uint32_t(img.width));
  put32(header, uint32_t(img.height));
  // 8 bits a sample; deflate, filters by row, no interlacing
  header += {char(8), char(channels == 1 ? kGrey : channels == 3 ? kRgb : kRgba), 0, 0, 0};
  appendChunk(bytes, "IHDR", header);
  std::string phys;
  const auto ppm = uint32_t(std::lround(dpi / 0.0254));
  put32(phys, ppm);
  put32(phys, ppm);
  phys += char(1);  // per metre
  appendChunk(bytes, "pHYs", phys);
  appendChunk(bytes, "IDAT", idat);
  appendChunk(bytes, "IEND", {});
  return true;
}

}  // namespace quox::host
