// GS1 DataBar Expanded: data characters, check character, finder sequence, stacked rows and separators (ISO/IEC 24724).
#include "symbologies/databar/databar_expanded.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quox {

namespace {

// ISO/IEC 24724 table 14.
constexpr RSSCharGroup DataCharChars[5] = {{0, 12, 5, 7, 2, 87, 4},
                                       {348, 10, 7, 5, 4, 52, 20},
                                       {1388, 8, 9, 4, 5, 30, 52},
                                       {2948, 6, 11, 3, 6, 10, 104},
                                       {3988, 4, 13, 1, 8, 1, 204}};

// Finder patterns A to F (odd values) and their reversed forms (even values).
constexpr int FinderElementsWidths[13][5] = {
    {0, 0, 0, 0, 0}, {1, 8, 4, 1, 1}, {1, 1, 4, 8, 1}, {3, 6, 4, 1, 1}, {1, 1, 4, 6, 3},
    {3, 4, 6, 1, 1}, {1, 1, 6, 4, 3}, {3, 2, 8, 1, 1}, {1, 1, 8, 2, 3}, {2, 6, 5, 1, 1},
    {1, 1, 5, 6, 2}, {2, 2, 9, 1, 1}, {1, 1, 9, 2, 2}};

// ISO/IEC 24724 table 15: finder sequences by pair count 2 to 11.
constexpr int FinderPatternSeq[12][11] = {{},
                                          {},
                                          {1, 2},
                                          {1, 4, 3},
                                          {1, 6, 3, 8},
                                          {1, 10, 3, 8, 5},
                                          {1, 10, 3, 8, 7, 12},
                                          {1, 10, 3, 8, 9, 12, 11},
                                          {1, 2, 3, 4, 5, 6, 7, 8},
                                          {1, 2, 3, 4, 5, 6, 7, 10, 9},
                                          {1, 2, 3, 4, 5, 6, 7, 10, 11, 12},
                                          {1, 2, 3, 4, 5, 8, 7, 10, 9, 12, 11}};

// Every character's widths, looked up (kHalfEntries: the groups' combinations).
constexpr size_t kHalfEntries = 87 + 52 + 30 + 10 + 1 + 4 + 20 + 52 + 104 + 204;
constexpr auto kHalfWidths = makeRSSHalfWidths<kHalfEntries>(DataCharChars, 0, 1);

// Eight widths in the order odd 1, even 1, odd 2, ...
void characterWidths(int value, int out[8]) {
  // Outside every group: the routine decides.
  if (!tableCharacterWidths(kHalfWidths, DataCharChars, value, false, out))
    groupCharacterWidths(DataCharChars, 5, value, 4, false, 0, 1, out);
}

// 3^(8 row + j) mod 211: the check character's weights, by finder row.
struct CheckWeights {
  int w[23][8] = {};
};

constexpr CheckWeights makeCheckWeights() {
  CheckWeights t;
  int weight = 1;
  for (int row = 0; row < 23; ++row)
    for (int j = 0; j < 8; ++j, weight = weight * 3 % 211) t.w[row][j] = weight;
  return t;
}

constexpr CheckWeights kCheckWeights = makeCheckWeights();

using CharWidths = int[8];

// Symbol character values: [0] the check character, then the n - 1 data characters,
// and the widths of each when `chars` is given.
bool charValues(const std::string& bitStr, int n, int* values, CharWidths* chars = nullptr) {
  if (n < 4 || n > 22 || bitStr.size() < size_t(12 * (n - 1))) return false;
  values[0] = 0;
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  const char* bits = bitStr.data();
  // A character's twelve bytes as a word of eight and one of four. Every byte is '0' or
  // '1' when, their last bit aside, all of them are '0'; the last bits are gathered into
  // the top byte of the product, the first byte's as the most significant bit.
  uint64_t faults = 0;
  for (int k = 1; k < n; ++k, bits += 12) {
    uint64_t high;
    uint32_t low;
    std::memcpy(&high, bits, 8);
    std::memcpy(&low, bits + 8, 4);
    faults |= ((high & ~0x0101010101010101ull) ^ 0x3030303030303030ull) | ((low & ~0x01010101u) ^ 0x30303030u);
    const uint64_t top8 = ((high & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56;
    const uint32_t low4 = ((low & 0x01010101u) * 0x08040201u) >> 24;
    values[k] = int((top8 << 4) | low4);
  }
  if (faults != 0 || values[n - 1] > 4191) return false;
  // The weights' row is fixed by the character's finder and side.
  const int* seq = FinderPatternSeq[(n + 1) / 2];
  int checksum = 0;
  for (int k = 1; k < n; ++k) {
    int own[8];
    int* w = chars ? chars[k] : own;
    characterWidths(values[k], w);
    const int f = seq[k / 2];
    const int* weights = kCheckWeights.w[k % 2 == 0 ? 2 * f - 3 : 2 * f - 2];
    for (int j = 0; j < 8; ++j) checksum += w[j] * weights[j];
  }
  values[0] = 211 * (n - 4) + checksum % 211;
  if (chars) characterWidths(values[0], chars[0]);
  return true;
}

// One row in drawing order with where it starts and how it is drawn: the element
// widths and, beside them, the finder value of the pattern each element starts (0
// for the others).
struct DrawnRow {
  std::vector<int> widths;
  std::vector<int> finders;
  bool firstDark = false;
  bool rightToLeft = false;
  int offset = 0;
};

std::vector<int16_t> rowModules(const DrawnRow& row, int width) {
  std::vector<int16_t> m(size_t(std::max(width, 0)), 0);
  int x = row.offset;
  bool dark = row.firstDark;
  for (int w : row.widths) {
    for (int k = 0; k < w && x < width; ++k) m[size_t(x++)] = dark ? -1 : 0;
    dark = !dark;
  }
  return m;
}

int rowEnd(const DrawnRow& row) {
  int x = row.offset;
  for (int w : row.widths) x += w;
  return x;
}

// Where the wide part of each finder lies as drawn: reversed patterns start with
// their two narrow elements.
std::vector<int> finderAreas(const DrawnRow& row) {
  std::vector<int> starts;
  int x = row.offset;
  for (size_t i = 0; i < row.widths.size(); ++i) {
    if (row.finders[i] && i + 1 < row.widths.size()) {
      const bool narrowFirst = row.widths[i] == 1 && row.widths[i + 1] == 1;
      starts.push_back(narrowFirst ? x + 2 : x);
    }
    x += row.widths[i];
  }
  return starts;
}

// The separator next to a row: its reverse, light in its first and last four
// modules (after any shift), alternating over the finders in drawing order.
std::vector<int16_t> rowSeparator(const DrawnRow& row, int width) {
  const std::vector<int16_t> m = rowModules(row, width);
  std::vector<int16_t> sep(m.size(), 0);
  finderSeparator(m.data(), width, sep.data(), finderAreas(row), 13, row.rightToLeft);
  const int end = rowEnd(row);
  for (int i = 0; i < width; ++i)
    if (i < 4 + row.offset || i >= end - 4) sep[size_t(i)] = 0;
  return sep;
}

std::vector<int> drawnWidths(const DrawnRow& row) {
  return elementsToBarWidths(row.widths.data(), int(row.widths.size()), !row.firstDark, row.offset);
}

// Elements of pairs [first, last) in natural order, between guards.
void pairElements(const CharWidths* chars, int n, const int* seq, int first, int last, DrawnRow& row) {
  int count = 4;
  for (int p = first; p < last; ++p) count += 2 * p + 1 < n ? 21 : 13;
  row.widths.resize(size_t(count));
  row.finders.assign(size_t(count), 0);
  int* w = row.widths.data();
  int* f = row.finders.data();
  auto put = [&](int width, int finder) {
    *w++ = width;
    *f++ = finder;
  };
  put(1, 0);
  put(1, 0);
  for (int p = first; p < last; ++p) {
    for (int i = 0; i < 8; ++i) put(chars[2 * p][i], 0);
    for (int i = 0; i < 5; ++i) put(FinderElementsWidths[seq[p]][i], i == 0 ? seq[p] : 0);
    if (2 * p + 1 < n)
      for (int i = 7; i >= 0; --i) put(chars[2 * p + 1][i], 0);
  }
  put(1, 0);
  put(1, 0);
}

}  // namespace

bool rssExpIsStacked(int16_t v) { return v == 1 || v == 4 || v == 7; }
bool rssExpHasComposite(int16_t v) { return v == 3 || v == 4 || v == 6 || v == 7; }

int rssExpSymbolModules(int n, int16_t version, int16_t symbPerRow) {
  int m = n;
  if (rssExpIsStacked(version) && symbPerRow > 0) m = std::min<int>(n, symbPerRow);
  return 17 * m + 15 * ((m + 1) / 2) + 4;
}

bool getRSSExpCharValues(const std::string& bitStr, int n, std::vector<int>& values) {
  values.clear();
  int v[22];
  if (!charValues(bitStr, n, v)) return false;
  values.assign(v, v + n);
  return true;
}

bool buildRSSExpRows(const std::string& bitStr, int n, int16_t version, int16_t symbPerRow,
                     std::vector<RSSWidthRow>& rows) {
  rows.clear();
  const bool stacked = rssExpIsStacked(version);
  if (stacked && (symbPerRow < 2 || symbPerRow % 2 != 0)) return false;
  int values[22];
  CharWidths chars[22];
  if (!charValues(bitStr, n, values, chars)) return false;

  const int pairs = (n + 1) / 2;
  const int perRow = stacked ? std::min(int(symbPerRow), n) : n;  // segments per row
  const int pairsPerRow = (perRow + 1) / 2;
  const int rowCount = (pairs + pairsPerRow - 1) / pairsPerRow;
  const int width = rssExpSymbolModules(n, version, symbPerRow);
  const int* seq = FinderPatternSeq[pairs];

  std::vector<DrawnRow> drawn(static_cast<size_t>(rowCount));
  size_t globalIndex = 0;  // colours alternate through the whole element sequence
  for (int r = 0; r < rowCount; ++r) {
    const int first = r * pairsPerRow, last = std::min(pairs, first + pairsPerRow);
    DrawnRow& row = drawn[size_t(r)];
    pairElements(chars, n, seq, first, last, row);
    row.firstDark = globalIndex % 2 == 1;
    globalIndex += row.widths.size();
    const bool evenRow = r % 2 == 1, evenPairs = pairsPerRow % 2 == 0;
    const bool lastPartial = r == rowCount - 1 && last - first < pairsPerRow;
    // ISO/IEC 24724 7.2.8: a partial even-numbered last row with an odd number of
    // finders is drawn left to right, one module to the right.
    const bool special = evenRow && evenPairs && lastPartial && (last - first) % 2 == 1;
    if (evenRow && evenPairs && !special) {
      const bool lastDark = row.firstDark != (row.widths.size() % 2 == 0);
      std::reverse(row.widths.begin(), row.widths.end());
      std::reverse(row.finders.begin(), row.finders.end());
      // a finder's marker moves to its first element as drawn
      for (size_t i = 0; i + 4 < row.finders.size(); ++i)
        if (row.finders[i + 4]) std::swap(row.finders[i], row.finders[i + 4]);
      row.firstDark = lastDark;
      row.rightToLeft = true;
    }
    if (special) row.offset = 1;
  }
  rows.reserve(size_t(rssExpHasComposite(version)) + size_t(4 * rowCount - 3));

  if (rssExpHasComposite(version)) {
    const std::vector<int16_t> sep = rowSeparator(drawn[0], width);
    rows.push_back({RSSRowKind::CompositeSeparator, moduleRunToBarWidths(sep.data(), width)});
  }
  for (size_t r = 0; r < drawn.size(); ++r) {
    if (r > 0) {
      const std::vector<int16_t> top = rowSeparator(drawn[r - 1], width);
      std::vector<int16_t> middle(size_t(width), 0);
      for (int i = 5; i <= width - 5; i += 2) middle[size_t(i)] = -1;
      const std::vector<int16_t> bottom = rowSeparator(drawn[r], width);
      rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(top.data(), width)});
      rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(middle.data(), width)});
      rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(bottom.data(), width)});
    }
    rows.push_back({RSSRowKind::Data, drawnWidths(drawn[r])});
  }
  return true;
}

}  // namespace quox
