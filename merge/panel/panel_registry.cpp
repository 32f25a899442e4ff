// The makers of the data-merge modes, put into the factory table.
#include "merge/panel/panel_registry.h"

void registerKumihanMode(ai_int16 mode, KumihanCtrlrMaker maker) {
  if (mode >= 0 && mode < kKumihanModeCount) ctrlrFactory().kumihan[mode] = maker;
}

void registerMergePanel() {
  // Each mode's group adds its line here:
  //   mode 0 serial, mode 2 scattered records, mode 3 free import (their mode files);
  //   mode 1 record layout (its mode file).
}
