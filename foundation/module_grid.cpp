// Text form of the module grid, used by tests and failure messages.
#include "foundation/module_grid.h"

namespace quox {

std::string ModuleGrid::toString() const {
  std::string out;
  out.reserve(size_t(w_ + 1) * h_);
  for (int y = 0; y < h_; ++y) {
    if (y) out += ' ';
    for (int x = 0; x < w_; ++x) out += get(x, y) ? '1' : '0';
  }
  return out;
}

ModuleGrid ModuleGrid::fromString(std::string_view text) {
  std::vector<std::string_view> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n')) ++pos;
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    if (end > pos) rows.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  if (rows.empty()) return {};
  const int w = int(rows[0].size());
  ModuleGrid g(w, int(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    if (int(rows[y].size()) != w) return {};
    for (int x = 0; x < w; ++x) g.set(x, int(y), rows[y][x] == '1');
  }
  return g;
}

}  // namespace quox
