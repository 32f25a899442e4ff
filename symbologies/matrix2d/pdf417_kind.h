// PDF417 as a barcode kind (panel kind 26, symbology code 29), compact PDF417 included:
// default set-up, make-up into the global block, full size, generation into art, tags and
// preset blocks.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/pdf417_params.h"

namespace quox {

constexpr int16_t kPanelKind_PDF417 = panelKindOf(BarcodeKind::PDF417);
constexpr int16_t kSymbologyCode_PDF417 = 29;

// Factory values: the record's defaults, the kind's preset file name, the document's
// default colours and the default font at 1.75 mm.
void factoryDefaults_PDF417(_Params_PDF417_* record);
// The "Last Setting" block of the kind's preset file, or the factory values (and the file
// created with them; its status is returned).
ASErr setupDefaultParms_PDF417(_Params_PDF417_* record);

// Converts and compacts the data and chooses the size (written back to the record) and
// returns the code (converted bytes, codewords, size) for the layout; not ready when the
// data or the fixed size cannot be used.
PDF417Code makeupCode_PDF417(_Params_PDF417_* record);
// The same, answering whether the data fit; fillRatio may be null.
bool makeupCode_PDF417(_Params_PDF417_* record, float* fillRatio);

// Width and height in millimetres with the quiet zones, at the rows and columns in use;
// 0 and 0 before they have been chosen.
void calcFullSize_PDF417(const _Params_PDF417_* record, double* widthMM, double* heightMM);

Params_MakeupBC makeupRequest_PDF417(const _Params_PDF417_& record);
// Lays the code's rows out at the matrix and builds them on an explicit art state
// (mergeFlag 1 for the data merge). 0 and nothing drawn while the code has no rows.
ASErr genBarcodeWith_PDF417(_Params_PDF417_* record, const PDF417Code& code, const AIRealMatrix* matrix, int mergeFlag,
                            ArtBuildState& state);
// The record's code made up and drawn on the global block's art state.
ASErr genBarcode_PDF417(_Params_PDF417_* record, const AIRealMatrix* matrix, int mergeFlag, const ArtWorkArea& area);
// Regenerates in the place of the location object, or makes a new barcode: 0 without ready
// data, -1 (the composed code emptied) when the data no longer fit.
ASErr generateBarcode_PDF417(_Params_PDF417_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);

ASErr setTagParams_PDF417(AIArtHandle art, const _Params_PDF417_* record);
ASErr getTagParams_PDF417(AIArtHandle art, _Params_PDF417_* record, bool dataOnly);
void setPresetBlockData_PDF417(char* block, const _Params_PDF417_* record);
void getPresetBlockData_PDF417(const char* block, _Params_PDF417_* record, int16_t blockIndex);

}  // namespace quox
