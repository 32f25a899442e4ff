// The barcode pages the plug-in can make, put into the shell's factory table.
#pragma once

#include "shell/controllers.h"

// Fills the factory's page makers of the kinds whose page is built, and the
// selected-barcode query; kinds without a page keep an empty entry.
void registerBarcodePanel();
// Adds one page maker (pages of other folders and tests register theirs).
void registerBarcodePage(ai_int16 kind, BarcodeCtrlrMaker maker);
// Whether a kind has a page.
bool barcodePageAvailable(ai_int16 kind);
