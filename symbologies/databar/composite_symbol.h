// CC-A/CC-B composite component as rows of bar/space widths: row address patterns, codewords and placement over the linear symbol.
#pragma once

#include <array>
#include <vector>

#include "symbologies/databar/composite.h"
#include "symbologies/databar/composite_data.h"
#include "symbologies/databar/databar_widths.h"

namespace quox {

// The 52 row address patterns of MicroPDF417 (ISO/IEC 24728 table 2), six widths,
// bar first, 10 modules each: the left/right patterns and the centre patterns.
using RAPTable = std::array<std::array<int, 6>, 52>;
extern const RAPTable End_RAPTable;
extern const RAPTable Center_RAPTable;

// Start numbers (1 to 52) of the left, centre and right row address patterns of a
// size: CC-A (ISO/IEC 24723 tables 10 and 11) or CC-B (the MicroPDF417 sizes of
// ISO/IEC 24728). 0 for a pattern the size does not have (the centre of 2 columns,
// the left of CC-A with 3 columns, whose start number still sets the clusters).
// False for a size that does not exist.
struct RAPStart {
  int left = 0, centre = 0, right = 0;
};
bool RAPsStartNum_CC(bool cca, int columns, int rows, RAPStart& start);

// The component's codewords: CC-A base-928 compaction of the padded bits, or CC-B
// byte compaction into the size's data codewords, then the error-correction codewords
// that fill columns x rows. False for an output that no check produced.
bool ccCodewords(const CCCheckOutput& cc, const CCAPowerTable& powers, std::vector<int>& codewords);

// Modules of one component row up to its closing bar: 55 with 2 columns, 72 for CC-A
// and 82 for CC-B with 3 columns, 99 with 4 columns; 0 for another column count.
int ccRowModules(bool cca, int columns);

// The component's rows, top to bottom, as bar-first widths starting `offset`
// modules right of the symbol's left edge; every row ends with its one-module closing
// bar and a one-module space. The codeword patterns of a row come from the cluster
// of its left row address pattern (ISO/IEC 24723, ISO/IEC 24728). False when the
// check output holds no component.
bool formCCARows(const CCCheckOutput& cc, const CCAPowerTable& powers, int offset, std::vector<RSSWidthRow>& rows);

// Modules from the symbol's left edge to the component: 1 over type 1 and Limited
// (linear types 4 to 8), 2 over Expanded (9 and 10); the linear rows carry their own
// shift (5 for Omnidirectional and Truncated, 10 for Limited with CC-B).
int ccOffsetModules(int linearType);

// Full width of a composite symbol in modules: the wider of the linear symbol and
// the component with its offset (a component over two-segment Expanded Stacked rows
// is wider than they are, and the background and frame must cover it).
int compositeSymbolModules(int linearModules, int linearType, bool cca, int columns);

}  // namespace quox
