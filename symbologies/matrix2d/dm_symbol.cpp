// Data Matrix ECC 200 symbol: padding, error correction, interleaving, placement, module matrix.
#include "symbologies/matrix2d/dm_symbol.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "foundation/reed_solomon.h"
#include "symbologies/matrix2d/dm_tables.h"

namespace quox {

std::vector<uint8_t> padCodewords_DataMatrix(const std::vector<uint8_t>& data, DMScheme lastMode,
                                             int capacity) {
  std::vector<uint8_t> out;
  out.reserve(std::max(data.size(), size_t(std::max(capacity, 0))));
  out = data;
  auto remaining = [&] { return capacity - int(out.size()); };
  if (remaining() <= 0) return out;
  if (lastMode == DMScheme::EDIFACT) {
    if (remaining() > 2) out.push_back(124);  // else a reader returns to ASCII by itself
  } else if (lastMode == DMScheme::C40 || lastMode == DMScheme::Text || lastMode == DMScheme::X12) {
    out.push_back(254);
  }
  if (remaining() > 0) out.push_back(129);
  // Further pads: 253-state randomising by 1-based position (ISO/IEC 16022 5.2.3).
  while (remaining() > 0) {
    int position = int(out.size()) + 1;
    int pad = 129 + (149 * position) % 253 + 1;
    out.push_back(uint8_t(pad <= 254 ? pad : pad - 254));
  }
  return out;
}

std::vector<uint8_t> addErrorCorrection_DataMatrix(const std::vector<uint8_t>& padded, int row) {
  const ECC200Attr& a = ECC200_SymbolAttr[row];
  const int blocks = a.blocks, dataCount = a.dataCodewords;
  std::vector<uint8_t> out(size_t(dataCount) + a.eccCodewords, 0);
  for (int i = 0; i < dataCount && i < int(padded.size()); ++i) out[i] = padded[i];
  static const GF256 gf(0x12D);
  // Each block, data then check codewords, is interleaved as a whole: codeword k of block b
  // goes to k x blocks + b. Where blocks differ in length (144x144: two blocks hold one data
  // codeword less) the shorter blocks' check codewords therefore start one round earlier.
  // A block's data codewords are read in place, every `blocks` bytes.
  uint8_t ecc[256];
  for (int b = 0; b < blocks && b < dataCount; ++b) {
    const size_t count = size_t(dataCount - b - 1) / size_t(blocks) + 1;
    rsEncode256(gf, out.data() + b, count, size_t(blocks), a.eccPerBlock, 1, ecc);
    for (size_t j = 0; j < size_t(a.eccPerBlock); ++j) {
      size_t at = (count + j) * size_t(blocks) + size_t(b);
      if (at < out.size()) out[at] = ecc[j];
    }
  }
  return out;
}

namespace {

// The placement of ISO/IEC 16022 annex F.
class Placement {
 public:
  Placement(int rows, int cols) : nrow_(rows), ncol_(cols), map_(size_t(rows) * cols, 0) {}

  std::vector<int> run();

 private:
  // Cells outside the matrix read as set and swallow writes.
  int& at(int r, int c) {
    if (r < 0 || c < 0 || r >= nrow_ || c >= ncol_) return sink_ = -1;
    return map_[size_t(r) * ncol_ + c];
  }
  void module(int r, int c, int chr, int bit) {
    if (r < 0) {
      r += nrow_;
      c += 4 - ((nrow_ + 4) % 8);
    }
    if (c < 0) {
      c += ncol_;
      r += 4 - ((ncol_ + 4) % 8);
    }
    at(r, c) = 10 * chr + bit;
  }
  void utah(int r, int c, int chr) {
    module(r - 2, c - 2, chr, 1);
    module(r - 2, c - 1, chr, 2);
    module(r - 1, c - 2, chr, 3);
    module(r - 1, c - 1, chr, 4);
    module(r - 1, c, chr, 5);
    module(r, c - 2, chr, 6);
    module(r, c - 1, chr, 7);
    module(r, c, chr, 8);
  }
  // The four corner shapes: eight (row, column) pairs, rows and columns counted from the end
  // when negative.
  void corner(const int (&cells)[8][2], int chr) {
    for (int bit = 0; bit < 8; ++bit) {
      int r = cells[bit][0] < 0 ? nrow_ + cells[bit][0] : cells[bit][0];
      int c = cells[bit][1] < 0 ? ncol_ + cells[bit][1] : cells[bit][1];
      module(r, c, chr, bit + 1);
    }
  }
  void cornerShapes(int r, int c, int& chr);

  int nrow_, ncol_;
  std::vector<int> map_;
  int sink_ = -1;
};

void Placement::cornerShapes(int r, int c, int& chr) {
  static constexpr int kCorner1[8][2] = {{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}};
  static constexpr int kCorner2[8][2] = {{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}};
  static constexpr int kCorner3[8][2] = {{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}};
  static constexpr int kCorner4[8][2] = {{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}};
  if (r == nrow_ && c == 0) corner(kCorner1, chr++);
  if (r == nrow_ - 2 && c == 0 && ncol_ % 4 != 0) corner(kCorner2, chr++);
  if (r == nrow_ - 2 && c == 0 && ncol_ % 8 == 4) corner(kCorner3, chr++);
  if (r == nrow_ + 4 && c == 2 && ncol_ % 8 == 0) corner(kCorner4, chr++);
}

std::vector<int> Placement::run() {
  int chr = 1, r = 4, c = 0;
  do {
    cornerShapes(r, c, chr);
    do {  // sweep up and to the right
      if (r < nrow_ && c >= 0 && at(r, c) == 0) utah(r, c, chr++);
      r -= 2;
      c += 2;
    } while (r >= 0 && c < ncol_);
    r += 1;
    c += 3;
    do {  // sweep down and to the left
      if (r >= 0 && c < ncol_ && at(r, c) == 0) utah(r, c, chr++);
      r += 2;
      c -= 2;
    } while (r < nrow_ && c >= 0);
    r += 3;
    c += 1;
  } while (r < nrow_ || c < ncol_);
  // An unfilled lower-right corner gets its fixed pattern.
  if (at(nrow_ - 1, ncol_ - 1) == 0) {
    at(nrow_ - 1, ncol_ - 1) = 1;
    at(nrow_ - 2, ncol_ - 2) = 1;
  }
  return map_;
}

}  // namespace

std::vector<int> placementMap_DataMatrix(int mappingRows, int mappingCols) {
  if (mappingRows < 6 || mappingCols < 6) return {};
  return Placement(mappingRows, mappingCols).run();
}

namespace {

// Finder (left column, bottom row) and timing (top row, right column) of one data region.
bool regionBorderDark(int ly, int lx, int h, int w, bool& border) {
  border = true;
  if (lx == 0 || ly == h - 1) return true;
  if (ly == 0) return lx % 2 == 0;
  if (lx == w - 1) return ly % 2 == 1;
  border = false;
  return false;
}

// What a symbol size always looks like: its fixed modules, and the module of each codeword
// bit. Worked out once per size from the placement map; a symbol is then a copy of the fixed
// modules and one write per data bit, in codeword order.
struct SymbolPlan {
  static constexpr uint16_t kNoModule = 0xFFFF;  // above every module of the largest size
  ModuleGrid base;   // finder, timing and fixed dark corner modules; data modules light
  ModuleGrid fixed;  // finder, timing, fixed corner and unset modules
  // Module (y x width + x) of bit k, most significant first, of codeword c at 8c + k.
  std::vector<uint16_t> moduleOfBit;
  bool complete = false;  // every bit of every codeword has a module
};

SymbolPlan makePlan(const ECC200Attr& a) {
  SymbolPlan plan{ModuleGrid(a.symbolCols, a.symbolRows), ModuleGrid(a.symbolCols, a.symbolRows), {}, false};
  const std::vector<int> map = placementMap_DataMatrix(a.mappingRows, a.mappingCols);
  const size_t bits = size_t(a.dataCodewords + a.eccCodewords) * 8;
  plan.moduleOfBit.assign(bits, SymbolPlan::kNoModule);
  bool inside = true;
  const int h = a.regionRows + 2, w = a.regionCols + 2;
  for (int y = 0; y < a.symbolRows; ++y) {
    const int ly = y % h, mr = (y / h) * a.regionRows + ly - 1;
    // The column within its region and the mapping column, counted along rather than divided.
    for (int x = 0, lx = 0, mc = -1; x < a.symbolCols; ++x, ++mc) {
      if (lx == w) lx = 0, mc -= 2;
      bool border = false;
      bool dark = regionBorderDark(ly, lx++, h, w, border);
      if (!border) {
        const int cell = map[size_t(mr) * a.mappingCols + mc];
        border = cell < 10;  // unset or fixed corner cell
        dark = cell == 1;
        const size_t bit = size_t(cell / 10 - 1) * 8 + size_t(cell % 10 - 1);
        if (!border && bit < bits)
          plan.moduleOfBit[bit] = uint16_t(y * a.symbolCols + x);
        else if (!border)
          inside = false;
      }
      plan.base.set(x, y, dark);
      plan.fixed.set(x, y, border);
    }
  }
  plan.complete = inside && std::find(plan.moduleOfBit.begin(), plan.moduleOfBit.end(), SymbolPlan::kNoModule) ==
                                plan.moduleOfBit.end();
  return plan;
}

const SymbolPlan& planOf(int16_t size) {
  static std::array<std::once_flag, kSymbolSizeCount_DataMatrix> once;
  static std::array<std::unique_ptr<const SymbolPlan>, kSymbolSizeCount_DataMatrix> plans;
  std::call_once(once[size_t(size)], [size] {
    plans[size_t(size)] = std::make_unique<const SymbolPlan>(makePlan(ECC200_SymbolAttr[size_t(size)]));
  });
  return *plans[size_t(size)];
}

}  // namespace

ASErr makeSymbol_DataMatrix(const std::vector<uint8_t>& dataCodewords, DMScheme lastMode,
                            int16_t appliedSymbolSize, DMSymbol& symbol) {
  if (appliedSymbolSize < 0 || appliedSymbolSize >= kSymbolSizeCount_DataMatrix)
    return kEncodeErr_2D;
  const ECC200Attr& a = ECC200_SymbolAttr[appliedSymbolSize];
  if (int(dataCodewords.size()) > a.dataCodewords) return kEncodeErr_2D;
  const std::vector<uint8_t> all = addErrorCorrection_DataMatrix(
      padCodewords_DataMatrix(dataCodewords, lastMode, a.dataCodewords), appliedSymbolSize);
  const SymbolPlan& plan = planOf(appliedSymbolSize);
  if (!plan.complete || all.size() * 8 != plan.moduleOfBit.size()) return kEncodeErr_2D;
  symbol.modules = plan.base;
  symbol.fixed = plan.fixed;
  uint8_t* modules = symbol.modules.data();
  const uint16_t* module = plan.moduleOfBit.data();
  for (const uint8_t c : all) {
    modules[module[0]] = uint8_t(c >> 7);
    modules[module[1]] = uint8_t((c >> 6) & 1);
    modules[module[2]] = uint8_t((c >> 5) & 1);
    modules[module[3]] = uint8_t((c >> 4) & 1);
    modules[module[4]] = uint8_t((c >> 3) & 1);
    modules[module[5]] = uint8_t((c >> 2) & 1);
    modules[module[6]] = uint8_t((c >> 1) & 1);
    modules[module[7]] = uint8_t(c & 1);
    module += 8;
  }
  return kNoErr;
}

}  // namespace quox
