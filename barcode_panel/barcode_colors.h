// The colour picker a barcode page shows for its colour button. The host offers
// none of its own here: a front end (or a test) installs one; without one the
// button behaves as a cancelled picker and nothing changes.
#pragma once

#include "host/sdk/AIColor.h"

// Shows the picker with the colour; true with the chosen colour, false when cancelled.
using ColorPickerProc = bool (*)(AIColor* colour);
void setBarcodeColorPicker(ColorPickerProc picker);
