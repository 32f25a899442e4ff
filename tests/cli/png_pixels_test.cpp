// The pixels of the PNGs `quox barcode` writes stay what they were when libpng wrote
// them: each file decoded by libpng, its size and a hash of its RGBA pixels against the
// values of the files libpng's writer made. How the PNG is compressed may change; what a
// user sees may not. (A deliberate change in drawing updates the table: a size that is
// whole but for the rounding of its conversion no longer gains an empty pixel row.)
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

#include "tests/cli/run_quox.h"

namespace {

namespace fs = std::filesystem;

struct PngPixelCase {
  const char* name;
  std::vector<std::string> args;  // after "barcode"
  unsigned width, height;
  uint64_t pixelHash;  // FNV-1a over the RGBA bytes, rows top to bottom
};

const PngPixelCase kPngPixelCases[] = {
    {"Jan13", {"jan13", "490123456789", "--dpi", "300"}, 441, 322, 0xa24553872c9e0cb4},
    {"Jan13At72Dpi", {"jan13", "490123456789", "--dpi", "72"}, 106, 78, 0x785ab57e91831ba4},
    {"Jan13Reversed", {"jan13", "490123456789", "--dpi", "300", "--set", "symbolReverse_f=on"}, 441, 322,
     0x95a7755459aff05f},
    {"Code128", {"code128", "Quox 128", "--dpi", "300"}, 429, 152, 0x51835c207014913a},
    {"Qr", {"qr", "https://example.com/quox", "--dpi", "300"}, 418, 138, 0xac374bcd64b54181},
    {"DataMatrix", {"datamatrix", "QUOX6 Data Matrix 0123456789", "--dpi", "300"}, 581, 109, 0x1780f69dd345d790},
    {"Pdf417", {"pdf417", "QUOX6 PDF417", "--dpi", "300"}, 517, 128, 0xf9f080dcc03c6770},
    {"DataBarExpanded", {"databar-expanded", "(01)04912345123459(3103)000123", "--dpi", "300"}, 600, 142,
     0x0cb4bbc39623289a},
    {"BookWithFallbackYen", {"book", "4-77777-123", "--dpi", "300", "--set", "scale=100"}, 1496, 539,
     0x8a5b5dddb588e029},
    {"Itf14BearerBars", {"itf", "1491234567890", "--dpi", "300", "--set", "scale=100"}, 1800, 591, 0x08effea2ff88ab66},
};

class QuoxPngPixels : public ::testing::TestWithParam<PngPixelCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quox_pixels_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(QuoxPngPixels, DecodedPixelsAreUnchanged) {
  const PngPixelCase& c = GetParam();
  const fs::path png = dir_ / "b.png";
  std::vector<std::string> args = {"barcode"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.insert(args.end(), {"-o", png.string()});
  std::string err;
  ASSERT_EQ(quox::cli_testing::runQuox(args, &err), 0) << err;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str())) << image.message;
  EXPECT_EQ(image.width, c.width);
  EXPECT_EQ(image.height, c.height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
  uint64_t hash = 1469598103934665603u;
  for (unsigned char b : rgba) hash = (hash ^ b) * 1099511628211u;
  EXPECT_EQ(hash, c.pixelHash) << std::hex << "0x" << hash;
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuoxPngPixels, ::testing::ValuesIn(kPngPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
