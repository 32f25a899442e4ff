// Data Matrix as a barcode kind (panel kind 25, symbology code 28): default set-up, make-up
// into the global block, full size, generation into art, tags and preset blocks.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_params.h"

namespace quox {

constexpr int16_t kPanelKind_DataMatrix = panelKindOf(BarcodeKind::DataMatrix);
constexpr int16_t kSymbologyCode_DataMatrix = 28;

// Samples the "Default Setting" block loads, by GS1 mode.
extern const char kSampleData_DataMatrix[];
extern const char kGS1SampleData_DataMatrix[];

// Factory values: the record's defaults, the kind's preset file names, the document's
// default colours and the default font at 1.75 mm.
void factoryDefaults_DataMatrix(_Params_DataMatrix_* record);
// The "Last Setting" block of the kind's preset file, or the factory values (and the file
// created with them; its status is returned).
ASErr setupDefaultParms_DataMatrix(_Params_DataMatrix_* record);

// Converts, encodes and chooses the size (written back to the record) and returns the code
// (converted bytes, codewords, size) for the layout; not ready when the data cannot be
// encoded.
DataMatrixCode makeupCode_DataMatrix(_Params_DataMatrix_* record);
// The same, answering whether the data encode; fillRatio may be null.
bool makeupCode_DataMatrix(_Params_DataMatrix_* record, float* fillRatio);

// Width and height in millimetres with the quiet zones, at the size in use; 0 and 0
// before a size has been chosen.
void calcFullSize_DataMatrix(const _Params_DataMatrix_* record, double* widthMM, double* heightMM);

// The art request of a record.
Params_MakeupBC makeupRequest_DataMatrix(const _Params_DataMatrix_& record);
// Lays the code out at the matrix and builds it on an explicit art state (mergeFlag 1 for
// the data merge). 0 and nothing drawn while the code has no size.
ASErr genBarcodeWith_DataMatrix(_Params_DataMatrix_* record, const DataMatrixCode& code, const AIRealMatrix* matrix,
                                int mergeFlag, ArtBuildState& state);
// The record's code made up and drawn on the global block's art state.
ASErr genBarcode_DataMatrix(_Params_DataMatrix_* record, const AIRealMatrix* matrix, int mergeFlag, const ArtWorkArea& area);
// Regenerates in the place of the location object `location`, or makes a new barcode at
// the view's output point: 0 without ready data, -1 (the composed code emptied) when the
// data no longer encode.
ASErr generateBarcode_DataMatrix(_Params_DataMatrix_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);

ASErr setTagParams_DataMatrix(AIArtHandle art, const _Params_DataMatrix_* record);
// '!rSc' when the data tag is missing; with dataOnly only the data is read.
ASErr getTagParams_DataMatrix(AIArtHandle art, _Params_DataMatrix_* record, bool dataOnly);
void setPresetBlockData_DataMatrix(char* block, const _Params_DataMatrix_* record);
// blockIndex -2 "Default Setting", -1 "Last Setting", 0 and up the user presets.
void getPresetBlockData_DataMatrix(const char* block, _Params_DataMatrix_* record, int16_t blockIndex);

}  // namespace quox
