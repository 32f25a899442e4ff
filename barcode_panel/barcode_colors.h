// The colour picker a barcode page shows for its colour button: the host's own
// (DisplayColorPicker_zlm) unless another is installed.
#pragma once

#include "host/sdk/AIColor.h"

// Shows the picker with the colour; true with the chosen colour, false when cancelled.
using ColorPickerProc = bool (*)(AIColor* colour);
// Installs a picker; null puts the host's picker back.
void setBarcodeColorPicker(ColorPickerProc picker);
