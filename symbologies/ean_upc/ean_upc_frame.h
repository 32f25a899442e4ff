// The module operations of JAN-13, JAN-8, UPC-A and UPC-E on `_Params_EANUPC_`: default set-up,
// data check and make-up into the global block, full width, generation, tags and preset blocks.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"
#include "symbologies/ean_upc/ean_upc_common.h"
#include "symbologies/ean_upc/ean_upc_records.h"

namespace quox {
struct ArtBuildState;
}  // namespace quox

namespace quox::ean_upc {

// The kind-generic operations the named ones below wrap.
ASErr setupDefaultParmsEanUpc(const EanUpcKindInfo& info, _Params_EANUPC_* record);
void setFactoryValuesEanUpc(const EanUpcKindInfo& info, _Params_EANUPC_* record);
// `code`, when given, receives the check's code (the texts the page shows, the code the
// layout draws).
bool checkEanUpcData(const EanUpcKindInfo& info, unsigned char* data, const unsigned char* addon, char* cdText,
                     ComposedCode* code = nullptr);
ComposedCode makeupCodeEanUpc(const EanUpcKindInfo& info, _Params_EANUPC_* record, char* cdText);
double calcFullWidthEanUpc(const EanUpcKindInfo& info, const _Params_EANUPC_* record);
ASErr genBarcodeEanUpc(const EanUpcKindInfo& info, _Params_EANUPC_* record, const ComposedCode& code,
                       const AIRealMatrix* matrix, int mergeFlag, const ArtWorkArea& area);
ASErr generateBarcodeEanUpc(const EanUpcKindInfo& info, _Params_EANUPC_* record, AIArtHandle frameArt,
                            const MadeCode& shown, const ArtWorkArea& area);
// A code drawn at a matrix on an explicit art-build state.
ASErr genEanUpcWith(const EanUpcKindInfo& info, const _Params_EANUPC_* record, const ComposedCode& code,
                    const AIRealMatrix* matrix, int mergeFlag, ArtBuildState& state);
ASErr setTagParamsEanUpc(const EanUpcKindInfo& info, AIArtHandle art, const _Params_EANUPC_* record);
ASErr getTagParamsEanUpc(const EanUpcKindInfo& info, AIArtHandle art, _Params_EANUPC_* record, bool dataOnly);
void setPresetBlockDataEanUpc(char* block, const _Params_EANUPC_* record);
void getPresetBlockDataEanUpc(const EanUpcKindInfo& info, const char* block, _Params_EANUPC_* record, ai_int16 index);

// Path and text counts that generation reserves for the record and a code.
int64_t pathCountEanUpc(const EanUpcKindInfo& info, const _Params_EANUPC_& record);
int64_t textCountEanUpc(const EanUpcKindInfo& info, const _Params_EANUPC_& record, const ComposedCode& code);

}  // namespace quox::ean_upc

// The kinds' operations under their own names, for their pages and tests (the kind
// table's rows call the family's operations on the kind's description directly).
bool checkJAN13Data(unsigned char* data, const unsigned char* addon, char* cdText, quox::ComposedCode* code = nullptr);
quox::ComposedCode makeupCode_JAN13(quox::_Params_EANUPC_* record, char* cdText);
double calcFullWidth_JAN13(const quox::_Params_EANUPC_* record);
ASErr genBarcode_JAN13(quox::_Params_EANUPC_* record, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                       int mergeFlag, const quox::ArtWorkArea& area);
ASErr generateBarcode_JAN13(quox::_Params_EANUPC_* record, AIArtHandle frameArt, const quox::MadeCode& shown,
                            const quox::ArtWorkArea& area);
ASErr setTagParams_JAN13(AIArtHandle art, const quox::_Params_EANUPC_* record);
ASErr getTagParams_JAN13(AIArtHandle art, quox::_Params_EANUPC_* record, bool dataOnly);
ASErr setupDefaultParms_JAN8(SPPluginRef plugin, quox::_Params_EANUPC_* record);
quox::ComposedCode makeupCode_JAN8(quox::_Params_EANUPC_* record, char* cdText);
double calcFullWidth_JAN8(const quox::_Params_EANUPC_* record);
ASErr getTagParams_JAN8(AIArtHandle art, quox::_Params_EANUPC_* record, bool dataOnly);
void setPresetBlockData_JAN8(char* block, const void* record);
void getPresetBlockData_JAN8(const char* block, void* record, ai_int16 index);
quox::ComposedCode makeupCode_UPCA(quox::_Params_EANUPC_* record, char* cdText);
double calcFullWidth_UPCA(const quox::_Params_EANUPC_* record);
void setPresetBlockData_UPCA(char* block, const void* record);
void getPresetBlockData_UPCA(const char* block, void* record, ai_int16 index);
quox::ComposedCode makeupCode_UPCE(quox::_Params_EANUPC_* record, char* cdText);
double calcFullWidth_UPCE(const quox::_Params_EANUPC_* record);
