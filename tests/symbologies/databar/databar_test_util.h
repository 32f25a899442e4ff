// Test helpers for DataBar rows: painting, module lists and printing.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "symbologies/databar/databar_widths.h"
#include "tests/support/symbol_reader.h"

namespace quox::test {

inline int totalModules(const std::vector<int>& widths) {
  int n = 0;
  for (int w : widths) n += w;
  return n;
}

// Dark (true) or light per module of bar-first widths.
inline std::vector<bool> modulesOf(const std::vector<int>& widths) {
  std::vector<bool> m;
  for (size_t i = 0; i < widths.size(); ++i) m.insert(m.end(), size_t(widths[i]), i % 2 == 0);
  return m;
}

// Data rows `dataModules` modules high, separator and composite rows one module.
inline GrayImage renderDataBarRows(const std::vector<RSSWidthRow>& rows, int dataModules, int scale = 3) {
  std::vector<std::vector<int>> painted;
  for (const auto& r : rows) {
    const int repeat = r.kind == RSSRowKind::Data ? dataModules : r.kind == RSSRowKind::Composite ? 2 : 1;
    for (int i = 0; i < repeat; ++i) painted.push_back(r.widths);
  }
  return renderWidthRows(painted, scale, scale, 12);
}

// zxing-cpp 1.4 asserts when it compares multi-row DataBar results while
// collecting several symbols, so stacked symbols are read one symbol at a time.
inline std::vector<Decoded> readStackedWithZXing(const GrayImage& img) {
  std::vector<Decoded> out;
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setMaxNumberOfSymbols(1);
  hints.setFormats(ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded);
  const ZXing::ImageView view(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (r.isValid()) {
    Decoded d;
    d.reader = "zxing";
    d.format = ZXing::ToString(r.format());
    d.text = r.text();
    out.push_back(d);
  }
  return out;
}

// Both readers, with zxing-cpp in its one-symbol mode.
inline std::vector<Decoded> readStacked(const GrayImage& img) {
  std::vector<Decoded> all = readStackedWithZXing(img);
  const std::vector<Decoded> zb = readWithZbar(img);
  all.insert(all.end(), zb.begin(), zb.end());
  return all;
}

inline std::string describeRows(const std::vector<RSSWidthRow>& rows) {
  std::ostringstream os;
  for (const auto& r : rows) {
    for (bool dark : modulesOf(r.widths)) os << (dark ? '#' : '.');
    os << '\n';
  }
  return os.str();
}

}  // namespace quox::test
