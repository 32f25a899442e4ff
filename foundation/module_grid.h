// A bounds-checked grid of dark/light modules shared by the two-dimensional kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quox {

class ModuleGrid {
 public:
  ModuleGrid() = default;
  ModuleGrid(int width, int height) : w_(width), h_(height), cells_(size_t(width) * height, 0) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  // Out-of-range reads give light; out-of-range writes are ignored, so a faulty
  // placement shows up as a wrong symbol in tests instead of memory damage.
  bool get(int x, int y) const { return inside(x, y) && cells_[idx(x, y)] != 0; }
  void set(int x, int y, bool dark) {
    if (inside(x, y)) cells_[idx(x, y)] = dark ? 1 : 0;
  }
  void flip(int x, int y) {
    if (inside(x, y)) cells_[idx(x, y)] ^= 1;
  }

  // The cells, one byte each (1 dark, 0 light), row by row from the top: for encoders that
  // fill a grid whose every position they know to be inside.
  uint8_t* data() { return cells_.data(); }
  const uint8_t* data() const { return cells_.data(); }

  // Rows of '1' (dark) and '0' (light) separated by spaces, as in "10 01".
  std::string toString() const;
  // Parses the toString() form; rows of unequal length give an empty grid.
  static ModuleGrid fromString(std::string_view text);

  friend bool operator==(const ModuleGrid&, const ModuleGrid&) = default;

 private:
  size_t idx(int x, int y) const { return size_t(y) * w_ + x; }
  int w_ = 0;
  int h_ = 0;
  std::vector<uint8_t> cells_;
};

}  // namespace quox
