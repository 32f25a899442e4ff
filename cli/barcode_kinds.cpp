// The barcode kinds as the commands name them.
#include "cli/barcode_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "barcode_panel/panel_registry.h"
#include "foundation/symbology_table.h"

namespace quox::cli {

// Resolves digits by a range check alone and other text through the symbology table, whose row
// pageBuilt then requires before it asks for the page.
int kindOf(std::string name) {
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const long k = std::strtol(name.c_str(), nullptr, 10);
    // Digits too long for a long saturate at LONG_MAX, so they give -1 instead of wrapping into a
    // valid kind.
    return k >= 0 && k < kBarcodeKindCount ? static_cast<int>(k) : -1;
  }
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const SymbologyKind* row = symbologyByCliName(name.c_str());
  return row ? row->panelKind : -1;
}

bool pageBuilt(int kind) {
  const SymbologyKind* row = symbologyByPanelKind(kind);
  // The null test must come first, since ops is read through row.
  return row && row->ops.generateBarcode && barcodePageAvailable(static_cast<ai_int16>(kind));
}

}  // namespace quox::cli
