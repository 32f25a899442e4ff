// The PNG encoder, read back by libpng: every pixel as drawn (colour taken out of
// premultiplication), in the fewest channels, with its resolution.
#include <png.h>

#include <cmath>
#include <functional>

#include "host/io/png_write.h"

namespace quox::test {

namespace {

struct PngWriteCase {
  const char* name;
  int width, height;
  std::function<uint32_t(int x, int y)> pixel;  // premultiplied ARGB
  int channels;
};

uint32_t grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

// Bars: columns dark or light, the same in every row but a band of text-like noise.
uint32_t barsWithText(int x, int y) {
  if (y >= 30 && y < 34) return grey(uint32_t(x * 37 + y * 11) & 0xFF);
  return grey((x / 3) % 2 ? 0 : 255);
}

const PngWriteCase kPngWriteCases[] = {
    {"GreyBarsRowsRepeat", 97, 40, barsWithText, 1},
    {"OnePixel", 1, 1, [](int, int) { return grey(0x80); }, 1},
    {"OneWideRow", 5000, 1, [](int x, int) { return grey(uint32_t(x) & 0xFF); }, 1},
    {"ColourOnWhite", 33, 21,
     [](int x, int y) { return (x + y) % 5 ? 0xFFFFFFFFu : 0xFF000000u | uint32_t(x * 7) << 16 | uint32_t(y * 9) << 8 | 0x40; },
     3},
    {"GreyThenOneColouredRow", 16, 300, [](int x, int y) { return y == 299 && x == 15 ? 0xFFFF0000u : grey(200); }, 3},
    {"HalfTransparent", 19, 7,
     [](int x, int y) {
       const uint32_t a = uint32_t(x * 13 + y) & 0xFF;  // colour at most the alpha, as premultiplied
       return a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | (a / 5);
     },
     4},
};

class PngWrite : public ::testing::TestWithParam<PngWriteCase> {};

// The colour a PNG reader shows for a premultiplied pixel: RGBA, colour divided by alpha.
void expectedRgba(uint32_t p, unsigned char* o) {
  const uint32_t a = p >> 24;
  for (int k = 0; k < 3; ++k) {
    const uint32_t c = (p >> (16 - 8 * k)) & 0xFF;
    o[k] = static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a);
  }
  o[3] = static_cast<unsigned char>(a);
}

TEST_P(PngWrite, ReadsBackAsDrawnInTheFewestChannels) {
  const PngWriteCase& c = GetParam();
  const int stride = c.width * 4 + 12;  // rows apart by more than their pixels, as cairo may
  std::vector<unsigned char> data(size_t(stride) * size_t(c.height), 0xAB);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const uint32_t p = c.pixel(x, y);
      std::memcpy(&data[size_t(y) * size_t(stride) + size_t(x) * 4], &p, 4);
    }
  const host::ArgbPixels img{data.data(), c.width, c.height, stride};
  EXPECT_EQ(host::pngChannels(img), c.channels);
  std::string bytes;
  ASSERT_TRUE(host::writePngBytes(img, 300, bytes));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << image.message;
  EXPECT_EQ((image.format & PNG_FORMAT_FLAG_COLOR) != 0, c.channels >= 3);
  EXPECT_EQ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0, c.channels == 4);
  ASSERT_EQ(int(image.width), c.width);
  ASSERT_EQ(int(image.height), c.height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
  size_t differing = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      unsigned char want[4];
      expectedRgba(c.pixel(x, y), want);
      differing += std::memcmp(want, &rgba[(size_t(y) * size_t(c.width) + size_t(x)) * 4], 4) != 0;
    }
  EXPECT_EQ(differing, 0u);

  const auto phys = bytes.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  const auto* q = reinterpret_cast<const unsigned char*>(bytes.data() + phys + 4);
  EXPECT_EQ((uint32_t(q[0]) << 24) | (uint32_t(q[1]) << 16) | (uint32_t(q[2]) << 8) | q[3], 11811u);  // 300 dpi
  EXPECT_EQ(q[8], 1);  // per metre
}

INSTANTIATE_TEST_SUITE_P(Images, PngWrite, ::testing::ValuesIn(kPngWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriteEmpty, AnImageWithoutPixelsIsRefused) {
  std::string bytes;
  EXPECT_FALSE(host::writePngBytes({nullptr, 0, 0, 0}, 72, bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace quox::test
