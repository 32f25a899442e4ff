// The readers themselves must see what we paint before any encoder test can lean on them.
#include "tests/support/symbol_reader.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace quox::test {
namespace {

ModuleGrid gridFromZXing(const ZXing::BitMatrix& m) {
  ModuleGrid g(m.width(), m.height());
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) g.set(x, y, m.get(x, y));
  return g;
}

TEST(SymbolReader, BothReadersReadAPaintedQrCode) {
  const auto m = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(L"QUOX6 test", 0, 0);
  const auto results = readSymbols(renderModules(gridFromZXing(m)));
  const auto zx = textsOf(results, "zxing");
  const auto zb = textsOf(results, "zbar");
  EXPECT_EQ(zx, std::vector<std::string>{"QUOX6 test"});
  EXPECT_EQ(zb, std::vector<std::string>{"QUOX6 test"});
}

TEST(SymbolReader, ReadsPaintedCode39Widths) {
  // Code 39 "*A*": narrow 1, wide 3, inter-character gap 1.
  const std::vector<int> star{1, 3, 1, 1, 3, 1, 3, 1, 1};
  const std::vector<int> a{3, 1, 1, 1, 1, 3, 1, 1, 3};
  std::vector<int> w;
  for (const auto* c : {&star, &a, &star}) {
    w.insert(w.end(), c->begin(), c->end());
    w.push_back(1);
  }
  w.pop_back();
  const auto texts = textsOf(readSymbols(renderWidths(w)));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "A"), texts.end());
}

TEST(SymbolReader, EmptyImageReadsNothing) {
  EXPECT_TRUE(readSymbols(GrayImage(50, 50)).empty());
  EXPECT_TRUE(readSymbols(GrayImage()).empty());
}

}  // namespace
}  // namespace quox::test
