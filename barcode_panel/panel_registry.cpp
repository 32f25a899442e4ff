// The page makers of the barcode panel.
#include "barcode_panel/panel_registry.h"

#include "barcode_panel/live_barcode.h"

namespace {

ASErr selectedKind(ai_int16& code) { return quox::getSelectedBarcodeKind(&code); }

// Makers of the pages built so far, by panel kind; kept so that a factory reset
// in tests can be refilled.
BarcodeCtrlrMaker gMakers[kBarcodeKindCount] = {};

}  // namespace

void registerBarcodePage(ai_int16 kind, BarcodeCtrlrMaker maker) {
  if (kind < 0 || kind >= kBarcodeKindCount) return;
  gMakers[kind] = maker;
  ctrlrFactory().barcode[kind] = maker;
}

bool barcodePageAvailable(ai_int16 kind) {
  return kind >= 0 && kind < kBarcodeKindCount && ctrlrFactory().barcode[kind] != nullptr;
}

void registerBarcodePanel() {
  for (ai_int16 k = 0; k < kBarcodeKindCount; ++k)
    if (gMakers[k]) ctrlrFactory().barcode[k] = gMakers[k];
  ctrlrFactory().getSelectedBarcodeKind = selectedKind;
}
