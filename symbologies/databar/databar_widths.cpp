// The DataBar element-width routine and the expansion of widths into module runs.
#include "symbologies/databar/databar_widths.h"

#include <algorithm>
#include <cstdlib>

namespace quox {

namespace {

inline void appendRun(std::vector<int>& out, bool dark, int width) {
  if (width <= 0) return;
  const bool lastIsBar = out.size() % 2 == 1;
  if (!out.empty() && lastIsBar == dark) {
    out.back() += width;
    return;
  }
  if (out.empty() && !dark) out.push_back(0);
  out.push_back(width);
}

}  // namespace

void groupCharacterWidths(const RSSCharGroup* groups, int groupCount, int value, int elements, bool oddIsRemainder,
                          int oddNoNarrow, int evenNoNarrow, int* out) {
  if (elements < 1 || elements > 8) return;
  const RSSGroupValues at = rssGroupValues(groups, groupCount, value, oddIsRemainder);
  const RSSCharGroup& grp = groups[at.group];
  int odd[8], even[8];
  getRSSWidths(odd, at.odd, grp.oddModules, elements, grp.widestOdd, oddNoNarrow);
  getRSSWidths(even, at.even, grp.evenModules, elements, grp.widestEven, evenNoNarrow);
  for (int i = 0; i < elements; ++i) {
    out[2 * i] = odd[i];
    out[2 * i + 1] = even[i];
  }
}

void representWidthsModules(const int* widths, int count, int16_t* modules) {
  int16_t colour = 0;
  for (int i = 0; i < count; ++i) {
    const int w = std::abs(widths[i]);
    for (int k = 0; k < w; ++k) *modules++ = colour;
    colour = static_cast<int16_t>(~colour);
  }
}

void representWidthsUpperLowerModules(const int* widths, int16_t* upper, int16_t* lower) {
  representWidthsModules(widths, 25, upper);
  int16_t colour = -1;
  for (int i = 25; i < 50; ++i) {
    const int w = std::abs(widths[i]);
    for (int k = 0; k < w; ++k) *lower++ = colour;
    colour = static_cast<int16_t>(~colour);
  }
}

void finderSeparator(const int16_t* symbol, int count, int16_t* sep, const std::vector<int>& finderStarts,
                     int finderLength, bool rightToLeft) {
  for (int i = 0; i < count; ++i) sep[i] = static_cast<int16_t>(~symbol[i]);
  for (int start : finderStarts) {
    const int first = std::max(start, 0), last = std::min(start + finderLength, count) - 1;
    for (int k = 0; k <= last - first; ++k) {
      const int i = rightToLeft ? last - k : first + k;
      const int before = rightToLeft ? i + 1 : i - 1;
      const bool hasBefore = before >= 0 && before < count;
      sep[i] = symbol[i] != 0 ? 0 : (hasBefore ? static_cast<int16_t>(~sep[before]) : 0);
    }
  }
}

void clearEnds(int16_t* sep, int count, int ends) {
  for (int i = 0; i < count; ++i)
    if (i < ends || i >= count - ends) sep[i] = 0;
}

std::vector<int> moduleRunToBarWidths(const int16_t* modules, int count, int offset) {
  std::vector<int> out;
  appendRun(out, false, offset);
  for (int i = 0; i < count; ++i) appendRun(out, modules[i] != 0, 1);
  if (out.empty()) out.push_back(0);
  return out;
}

std::vector<int> elementsToBarWidths(const int* widths, int count, bool firstLight, int offset) {
  if (offset == 0 && count > 0 && std::all_of(widths, widths + count, [](int w) { return w > 0; })) {
    // Every element is a run of its own: the widths themselves, after an empty bar.
    std::vector<int> out(size_t(count) + (firstLight ? 1 : 0));
    std::copy(widths, widths + count, out.begin() + (firstLight ? 1 : 0));
    return out;
  }
  // As appendRun, without growing the vector: a run is a bar at even places.
  std::vector<int> out(size_t(std::max(count, 0)) + 2);
  int* o = out.data();
  size_t n = 0;
  auto append = [&o, &n](bool dark, int width) {
    if (width <= 0) return;
    if (n > 0 && ((n - 1) % 2 == 0) == dark) {
      o[n - 1] += width;
      return;
    }
    if (n == 0 && !dark) o[n++] = 0;
    o[n++] = width;
  };
  append(false, offset);
  bool dark = !firstLight;
  for (int i = 0; i < count; ++i, dark = !dark) append(dark, std::abs(widths[i]));
  out.resize(std::max<size_t>(n, 1));
  return out;
}

}  // namespace quox
