// The module operations of the book code on `_Params_BOOK_`: default set-up, the one-symbol check
// and make-up returning the code, full size, layout, generation, tags and preset blocks.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"
#include "symbologies/ean_upc/ean_upc_records.h"

namespace quox {
struct ArtBuildState;
}  // namespace quox

namespace quox::ean_upc {

void setFactoryValuesBOOK(_Params_BOOK_* record);
// Path and text counts that generation reserves.
int64_t pathCountBOOK(const _Params_BOOK_& record);
int64_t textCountBOOK(const _Params_BOOK_& record);

// The layout with the global block's ISBN text and composed code given explicitly.
struct BookLayoutInput {
  std::string_view composedCode;  // 26 digits
  std::string_view typedData;     // the ISBN text
};
ASErr formBookCode(const _Params_BOOK_& record, const BookLayoutInput& in, PI* pi, const AIRealMatrix& matrix);

}  // namespace quox::ean_upc

ASErr setupDefaultParms_BOOK(SPPluginRef plugin, quox::_Params_BOOK_* record);
// One symbol: `s` (length-prefixed, 256 bytes) becomes its 13 digits, which start (`append` 0)
// or extend `composed` (at most 255 bytes kept); a failed check leaves it as it was, emptied
// when not extending.
bool checkBOOKData(unsigned char* s, bool append, std::string& composed);
// Both symbols; the three texts (at least 11 bytes each) get "?" where their part is invalid.
// The code returned holds both symbols' digits (empty when not valid), for the layout.
quox::ComposedCode makeupCode_BOOK(const quox::_Params_BOOK_* record, char* ISBNCheckDigit, char* JANPart1,
                                   char* JANPart2);
void calcFullSize_BOOK(const quox::_Params_BOOK_* record, double* width, double* height);
ASErr formBOOK(const quox::_Params_BOOK_* record, const quox::ComposedCode& code, quox::PI* pi,
               const AIRealMatrix* matrix);
ASErr genBarcode_BOOK(quox::_Params_BOOK_* record, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                      int mergeFlag, const quox::ArtWorkArea& area);
// A code drawn at a matrix on an explicit art-build state.
ASErr genBookWith(const quox::_Params_BOOK_* record, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                  int mergeFlag, quox::ArtBuildState& state);
// The frame may be a barcode's location path or a point text the book code is placed on.
ASErr generateBarcode_BOOK(quox::_Params_BOOK_* record, AIArtHandle frameArt, const quox::MadeCode& shown, const quox::ArtWorkArea& area);
ASErr setTagParams_BOOK(AIArtHandle art, const quox::_Params_BOOK_* record);
ASErr getTagParams_BOOK(AIArtHandle art, quox::_Params_BOOK_* record, bool dataOnly);
void setPresetBlockData_BOOK(char* block, const void* record);
void getPresetBlockData_BOOK(const char* block, void* record, ai_int16 index);
