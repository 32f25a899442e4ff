// Element widths of DataBar characters and their expansion into module runs, shared by all DataBar kinds.
#pragma once

#include "foundation/data_report.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quox {

namespace rss_detail {

// n over r by a running product and division that stays small (ISO/IEC 24724).
constexpr int combins(int n, int r) {
  const int minDenom = n - r > r ? r : n - r;
  const int maxDenom = n - r > r ? n - r : r;
  int val = 1;
  int j = 1;
  for (int i = n; i > maxDenom; --i) {
    val *= i;
    if (j <= minDenom) {
      val /= j;
      ++j;
    }
  }
  for (; j <= minDenom; ++j) val /= j;
  return val;
}

// Combinations left for the elements after `bar` when this one is `w` wide.
constexpr int remainingCombinations(int n, int w, int bar, int elements, int maxWidth, bool narrowSeen,
                                    int noNarrow) {
  int subVal = combins(n - w - 1, elements - bar - 2);
  if (!noNarrow && !narrowSeen && n - w - (elements - bar - 1) >= elements - bar - 1)
    subVal -= combins(n - w - (elements - bar), elements - bar - 2);
  if (elements - bar - 1 > 1) {
    int lessVal = 0;
    for (int mxw = n - w - (elements - bar - 2); mxw > maxWidth; --mxw)
      lessVal += combins(n - w - mxw - 1, elements - bar - 3);
    subVal -= lessVal * (elements - 1 - bar);
  } else if (n - w > maxWidth) {
    --subVal;
  }
  return subVal;
}

}  // namespace rss_detail

// Width routine of ISO/IEC 24724 (its reference encoder): `elements` widths
// (1..8) summing to `n` modules, each at most `maxWidth`, for the character value
// `value`; with noNarrow 0 at least one element is one module wide. Usable at
// compile time, so that kinds can keep tables of the widths of every value.
constexpr void getRSSWidths(int* widths, int value, int n, int elements, int maxWidth, int noNarrow) {
  if (elements < 1 || elements > 8) return;
  unsigned narrowMask = 0;
  int bar = 0;
  for (; bar < elements - 1; ++bar) {
    int w = 1;
    narrowMask |= 1u << bar;
    int subVal = 0;
    for (;; ++w, narrowMask &= ~(1u << bar)) {
      subVal = rss_detail::remainingCombinations(n, w, bar, elements, maxWidth, narrowMask != 0, noNarrow);
      value -= subVal;
      if (value < 0) break;
      if (w > n) break;  // a value beyond the group: never loop past the module count
    }
    value += subVal;
    n -= w;
    widths[bar] = w;
  }
  widths[bar] = n;
}

// One character group of ISO/IEC 24724 (first value, module counts, widest
// elements and the combination counts of its odd and even elements).
struct RSSCharGroup {
  int start, oddModules, evenModules, widestOdd, widestEven, oddCombinations, evenCombinations;
};

// Where a character value lies: its group (the last whose start is not above it) and the
// values of its odd and even elements, the odd one the quotient by the even combinations,
// or with `oddIsRemainder` (type 1 inside characters) the remainder by the odd ones.
struct RSSGroupValues {
  int group, odd, even;
};
constexpr RSSGroupValues rssGroupValues(const RSSCharGroup* groups, int groupCount, int value, bool oddIsRemainder) {
  int g = 0;
  while (g + 1 < groupCount && value >= groups[g + 1].start) ++g;
  const RSSCharGroup& grp = groups[g];
  const int v = value - grp.start;
  return {g, oddIsRemainder ? v % grp.oddCombinations : v / grp.evenCombinations,
          oddIsRemainder ? v / grp.oddCombinations : v % grp.evenCombinations};
}

// The four odd and the four even widths of every value of each group of a character
// table, worked out when the program is compiled: a character's widths are two look-ups
// instead of the width routine's combinatorial search at every encoding. `Entries` is the
// sum of the groups' odd and even combinations.
template <size_t Groups, size_t Entries>
struct RSSHalfWidths {
  uint8_t widths[Entries][4] = {};
  int oddAt[Groups] = {}, evenAt[Groups] = {};
};

template <size_t Entries, size_t Groups>
constexpr RSSHalfWidths<Groups, Entries> makeRSSHalfWidths(const RSSCharGroup (&groups)[Groups], int oddNoNarrow,
                                                           int evenNoNarrow) {
  RSSHalfWidths<Groups, Entries> t;
  size_t k = 0;
  for (size_t g = 0; g < Groups; ++g) {
    const RSSCharGroup& grp = groups[g];
    for (int odd = 1; odd >= 0; --odd) {
      (odd ? t.oddAt : t.evenAt)[g] = int(k);
      const int count = odd ? grp.oddCombinations : grp.evenCombinations;
      for (int v = 0; v < count; ++v, ++k) {
        int w[4] = {};
        getRSSWidths(w, v, odd ? grp.oddModules : grp.evenModules, 4, odd ? grp.widestOdd : grp.widestEven,
                     odd ? oddNoNarrow : evenNoNarrow);
        for (int i = 0; i < 4; ++i) t.widths[k][i] = uint8_t(w[i]);
      }
    }
  }
  return t;
}

// The eight widths of a four-element character of the table's groups (odd 1, even 1,
// ...), as groupCharacterWidths gives them; false, `out` untouched, for a value outside
// every group.
template <size_t Groups, size_t Entries>
bool tableCharacterWidths(const RSSHalfWidths<Groups, Entries>& t, const RSSCharGroup (&groups)[Groups], int value,
                          bool oddIsRemainder, int out[8]) {
  const RSSCharGroup& last = groups[Groups - 1];
  if (value < 0 || value >= last.start + last.oddCombinations * last.evenCombinations) return false;
  const RSSGroupValues at = rssGroupValues(groups, int(Groups), value, oddIsRemainder);
  const uint8_t* odd = t.widths[t.oddAt[at.group] + at.odd];
  const uint8_t* even = t.widths[t.evenAt[at.group] + at.even];
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = odd[i];
    out[2 * i + 1] = even[i];
  }
  return true;
}

// Widths of one data character of `elements` elements, odd and even interleaved
// (odd 1, even 1, ...): the group is the last whose start is not above `value`.
// The odd value is the quotient by the even combinations, or with `oddIsRemainder`
// (type 1 inside characters) the remainder by the odd combinations.
void groupCharacterWidths(const RSSCharGroup* groups, int groupCount, int value, int elements, bool oddIsRemainder,
                          int oddNoNarrow, int evenNoNarrow, int* out);

// Module runs: 0 for modules of elements at even positions, -1 at odd positions.
// Widths are taken by absolute value; a zero width adds no module but flips the
// colour. `modules` must hold the sum of the absolute widths.
void representWidthsModules(const int* widths, int count, int16_t* modules);

// 50 widths of a two-row symbol: elements 0..24 into `upper` (starting at 0),
// 25..49 into `lower` (starting at -1, so the rows begin with opposite colours).
void representWidthsUpperLowerModules(const int* widths, int16_t* upper, int16_t* lower);

// Separator pattern under (or over) a row of modules (ISO/IEC 24724 separator
// rules): the reverse of each module, except in the finder areas of `finderLength`
// modules starting at each of `finderStarts`, where a module next to a dark one is
// light and the others alternate with the separator module before them.
// Rows drawn right to left alternate from their right end.
void finderSeparator(const int16_t* symbol, int count, int16_t* sep, const std::vector<int>& finderStarts,
                     int finderLength, bool rightToLeft = false);

// Makes the first and last `ends` modules of a separator light.
void clearEnds(int16_t* sep, int count, int ends);

// What a row of a DataBar symbol is, for the layout that gives it its height.
enum class RSSRowKind { Composite, CompositeSeparator, Data, Separator };

// One row as bar/space widths in modules, a bar first (0 when the row starts
// light), measured from the left edge of the symbol (the quiet zone excluded).
struct RSSWidthRow {
  RSSRowKind kind = RSSRowKind::Data;
  std::vector<int> widths;
};

// Bar-first widths of a module run (dark = -1) placed `offset` modules right.
std::vector<int> moduleRunToBarWidths(const int16_t* modules, int count, int offset = 0);

// Bar-first widths of an element array whose first element is light when
// `firstLight`, placed `offset` modules right; negative widths count by size.
std::vector<int> elementsToBarWidths(const int* widths, int count, bool firstLight, int offset = 0);

// Most bytes a DataBar data field holds (a length-prefixed 255-byte string).
constexpr size_t kRSSMaxDataLen = 255;

// What a DataBar data check leaves for the page and the layout.
struct RSSCheckOutput {
  std::string typedDataStr;     // the data as shown, check digit completed
  std::string composedCodeStr;  // the characters that are encoded; empty: not valid
  std::string cdText = "?";     // the check digit for the page
  DataReport report;            // what the check changed in the data, or the rule it failed
};

}  // namespace quox
