// Symbol reading through zxing-cpp and zbar, plus simple painters for encoder tests.
#include "tests/support/symbol_reader.h"

#include <png.h>
#include <zbar.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quox::test {

void GrayImage::fillRect(int x, int y, int w, int h, uint8_t value) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) pixels[size_t(yy) * width + xx] = value;
}

std::vector<Decoded> readWithZXing(const GrayImage& img, bool eanAddOns, int maxSymbols) {
  std::vector<Decoded> out;
  if (img.width <= 0 || img.height <= 0) return out;
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  hints.setMaxNumberOfSymbols(uint8_t(std::clamp(maxSymbols, 1, 255)));
  if (eanAddOns) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  ZXing::ImageView view(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum);
  for (const auto& r : ZXing::ReadBarcodes(view, hints)) {
    if (!r.isValid()) continue;
    Decoded d;
    d.reader = "zxing";
    d.format = ZXing::ToString(r.format());
    d.text = r.text();
    d.symbologyId = r.symbologyIdentifier();
    d.sequenceIndex = r.sequenceIndex();
    d.sequenceSize = r.sequenceSize();
    d.sequenceId = r.sequenceId();
    d.bytes.assign(r.bytes().begin(), r.bytes().end());
    d.ecLevel = r.ecLevel();
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<Decoded> readWithZbar(const GrayImage& img) {
  std::vector<Decoded> out;
  if (img.width <= 0 || img.height <= 0) return out;
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* image = zbar::zbar_image_create();
  zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image, unsigned(img.width), unsigned(img.height));
  zbar::zbar_image_set_data(image, img.pixels.data(), img.pixels.size(), nullptr);
  if (zbar::zbar_scan_image(scanner, image) > 0) {
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s;
         s = zbar::zbar_symbol_next(s)) {
      Decoded d;
      d.reader = "zbar";
      d.format = zbar::zbar_get_symbol_name(zbar::zbar_symbol_get_type(s));
      d.text.assign(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
      out.push_back(std::move(d));
    }
  }
  zbar::zbar_image_destroy(image);
  zbar::zbar_image_scanner_destroy(scanner);
  return out;
}

std::vector<Decoded> readSymbols(const GrayImage& img, bool eanAddOns) {
  std::vector<Decoded> all = readWithZXing(img, eanAddOns);
  std::vector<Decoded> zb = readWithZbar(img);
  all.insert(all.end(), zb.begin(), zb.end());
  return all;
}

std::vector<std::string> textsOf(const std::vector<Decoded>& results, const std::string& reader) {
  std::vector<std::string> texts;
  for (const auto& r : results)
    if (reader.empty() || r.reader == reader) texts.push_back(r.text);
  return texts;
}

GrayImage renderModules(const ModuleGrid& grid, int scale, int quiet) {
  GrayImage img((grid.width() + 2 * quiet) * scale, (grid.height() + 2 * quiet) * scale);
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x)
      if (grid.get(x, y)) img.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, 0);
  return img;
}

static void paintRow(GrayImage& img, const std::vector<int>& widths, int scale, int quiet, int y, int h) {
  int x = quiet * scale;
  bool bar = true;
  for (int w : widths) {
    if (bar) img.fillRect(x, y, w * scale, h, 0);
    x += w * scale;
    bar = !bar;
  }
}

static int totalModules(const std::vector<int>& widths) {
  int n = 0;
  for (int w : widths) n += w;
  return n;
}

GrayImage renderWidths(const std::vector<int>& widths, int scale, int height, int quiet) {
  GrayImage img((totalModules(widths) + 2 * quiet) * scale, height + 20);
  paintRow(img, widths, scale, quiet, 10, height);
  return img;
}

GrayImage renderWidthRows(const std::vector<std::vector<int>>& rows, int scale, int rowHeight, int quiet) {
  int maxModules = 0;
  for (const auto& r : rows) maxModules = std::max(maxModules, totalModules(r));
  GrayImage img((maxModules + 2 * quiet) * scale, int(rows.size()) * rowHeight + 20);
  for (size_t i = 0; i < rows.size(); ++i) paintRow(img, rows[i], scale, quiet, 10 + int(i) * rowHeight, rowHeight);
  return img;
}

bool writePng(const GrayImage& img, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y)
    png_write_row(png, const_cast<png_bytep>(img.pixels.data() + size_t(y) * img.width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool readPng(const std::string& path, GrayImage& img) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  GrayImage out(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  img = std::move(out);
  return true;
}

GrayImage inkedPart(const GrayImage& page, int border) {
  int x0 = page.width, y0 = page.height, x1 = -1, y1 = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.at(x, y) < 128) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return page;
  GrayImage out(x1 - x0 + 1 + 2 * border, y1 - y0 + 1 + 2 * border);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.pixels[size_t(y - y0 + border) * out.width + (x - x0 + border)] = page.at(x, y);
  return out;
}

}  // namespace quox::test
