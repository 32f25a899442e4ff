// The barcode pages the plug-in can make, put into the kind table, and the step
// that fills the table's operations and pages together.
#pragma once

#include "foundation/symbology_table.h"
#include "shell/controllers.h"

// The EAN/UPC, book and periodical pages and the selected-barcode query; the
// other families' pages come from their own registration functions.
void registerBarcodePanel();
// Adds one page maker to the kind table (pages of other folders and tests register theirs).
void registerBarcodePage(quox::BarcodeKind kind, BarcodeCtrlrMaker maker);
// Whether a kind has a page.
bool barcodePageAvailable(ai_int16 kind);
// Every built kind's operations and every built page into the kind table, and the
// preference readers of the kinds' layouts. The plug-in's start-up runs it (with
// the data merge's entries) through shell/product_plugin.h; tests of the panel call it
// themselves. The first failing registration's status (the others are still made).
ASErr registerBarcodeKinds();
