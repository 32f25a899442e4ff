// The barcode pages the plug-in can make, put into the shell's factory table, and
// the one start-up step that fills the symbology table and the pages together.
#pragma once

#include "shell/controllers.h"

// Fills the factory's page makers of the kinds whose page is built, and the
// selected-barcode query; kinds without a page keep an empty entry.
void registerBarcodePanel();
// Adds one page maker (pages of other folders and tests register theirs).
void registerBarcodePage(ai_int16 kind, BarcodeCtrlrMaker maker);
// Whether a kind has a page.
bool barcodePageAvailable(ai_int16 kind);
// Every built kind's operations into the symbology table and every built page into
// the factory: what the plug-in needs before its first menu command. The first
// failing registration's status (the others are still made).
ASErr registerBarcodeKinds();
