// The makers of the data-merge modes, put into the factory table.
#include "merge/panel/panel_registry.h"

#include "merge/panel/layout_ctrlr.h"
#include "merge/panel/one_by_one_ctrlr.h"
#include "merge/panel/page_ctrlr.h"
#include "merge/panel/serial_bc_ctrlr.h"

void registerKumihanMode(ai_int16 mode, KumihanCtrlrMaker maker) {
  if (mode >= 0 && mode < kKumihanModeCount) ctrlrFactory().kumihan[mode] = maker;
}

void registerMergePanel() {
  // Each mode's group adds its line here:
  //   mode 0 serial, mode 2 scattered records, mode 3 free import (their mode files);
  //   mode 1 record layout (its mode file).
  registerKumihanMode(1, LayoutCtrlr::make);
  registerKumihanMode(0, [](ai_int16) { return CreateSerialBCCtrlr(); });
  registerKumihanMode(2, [](ai_int16) { return CreatePageCtrlr(); });
  registerKumihanMode(3, [](ai_int16) { return CreateOneByOneCtrlr(); });
}
