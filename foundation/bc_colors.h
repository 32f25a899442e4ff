// Barcode colours: defaults per document colour model, the colour keys of tags and
// preset blocks, named colours found again by name, conversions, panel labels and
// the host's colour picker.
#pragma once

#include <cstddef>

#include "foundation/barcode_records.h"

namespace quox {

// The document's colour model (kDocGrayColor, kDocRGBColor, kDocCMYKColor), or
// kDocUnknownColor when the host cannot tell (no document).
int16_t documentColorModel();

// Every slot black in the document's model (grey 1.0, RGB 0,0,0, else CMYK 0,0,0,1),
// grayScale 1.0 and colorSW 0; names are left alone. Without a document the CMYK
// default is taken.
void initBCColor(_BARCODE_COLOR_* colors);
void copyBCColor(const _BARCODE_COLOR_* source, _BARCODE_COLOR_* target);

// Colour keys "A0", then B, C, D, E and the slot digit (slot 0 only with one colour).
ASErr setTagBCColorParams(AIArtHandle art, const _BARCODE_COMMON_DATA_* head);
// Always 0: absent keys give the model's defaults.
ASErr getTagBCColorParams(AIArtHandle art, _BARCODE_COMMON_DATA_* head);
void setPresetBlockDataBCColor(char* block, const _BARCODE_COMMON_DATA_* head);
// With reset the block's colour keys are ignored and the defaults taken.
void getPresetBlockDataBCColor(const char* block, _BARCODE_COMMON_DATA_* head, bool reset);

// Finds the handle of a spot, pattern or gradient colour by its name in the current
// document, else in the colour books (added to the document as a spot colour and a
// swatch). 0 when it had to become black; its name then goes to colorNotFoundName.
int attachAIColorHandleByName(_AIColor_zlm_& color);
int findAIColorByName_and_appendToDocSwatchList(const char* name, AIColor* color);
// Makes a stored colour usable in the current document.
ASErr activateAIColor_zlm(_AIColor_zlm_& color);
// Converts source into the kind target already has (grey, RGB, CMYK pairs only).
ASErr convertAIColor(const AIColor& source, AIColor* target);
// A spot colour becomes its process definition.
ASErr convertAICustommColor2AIColor(AIColor& color);

// Shows the host's colour picker on the colour; true when the user confirmed (the
// colour is then the one picked). The paint-style suite is acquired for the call
// only; false when the host does not offer it.
bool DisplayColorPicker_zlm(AIColor* color);

// The panel label of a colour, into text (size bytes, cut at a whole character).
void getColorInfoForDisplay(const _AIColor_zlm_& color, char* text, size_t size);

}  // namespace quox
