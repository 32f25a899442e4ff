// Live barcodes: making the page's barcode (new or in place of a selected one),
// finding the one selected barcode of a kind, and reading its tags back.
#pragma once

#include <cstdint>

#include "foundation/art_builder.h"
#include "host/sdk/AIArt.h"

namespace quox {

// updateBC found no record or no valid data to draw.
constexpr ASErr kBarcodeDataNotReadyErr = MakeFourCC("!dat");

// The page's art work area, in the global block (which must exist): the barcode to
// replace, the long text and work buffer, the tag record of a code (its kind's page
// record; the data merge's record with merge flag 1), the group made kept there.
ArtWorkArea pageArtArea();
// The code the page shows: its last check's published texts, ready when they compose one.
MadeCode pageShownCode();

// Makes the current record's barcode of a panel kind: a new one (group null), or
// in place of group at its location object. Nothing drawn is never a success:
// '!dat' without a record or valid data, PARM for a kind that cannot be generated.
ASErr updateBC(int16_t kind, AIArtHandle group, AIArtHandle location);

// Finds the one selected barcode of the panel kind and, with regenerate, makes it
// again in place; *selected tells whether it was found (and regenerated).
ASErr updateLiveBarcode(int16_t kind, uint8_t regenerate, uint8_t* selected);

// Finds the one selected barcode of the panel kind; with live its tags are read
// into the kind's record. A reader that fails leaves the record as it was.
ASErr updateLiveBCDlgItems(int16_t kind, uint8_t live, uint8_t* selected);

// The symbology code of the one selected barcode of any kind, or -1.
ASErr getSelectedBarcodeKind(int16_t* code);

}  // namespace quox
