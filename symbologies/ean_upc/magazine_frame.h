// The module operations of the periodical code on `_Params_MAGZ_`.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"
#include "symbologies/ean_upc/ean_upc_records.h"

namespace quox {
struct ArtBuildState;
}  // namespace quox

namespace quox::ean_upc {

void setFactoryValuesMAGZ(_Params_MAGZ_* record);
// The texts of a code.
int64_t textCountMAGZ(const _Params_MAGZ_& record, const ComposedCode& code);

struct MagzLayoutInput {
  std::string_view composedCode;
  std::string_view typedData;
  std::string_view typedAddon;
};
ASErr formMagazineCode(const _Params_MAGZ_& record, const MagzLayoutInput& in, PI* pi, const AIRealMatrix& matrix);

}  // namespace quox::ean_upc

ASErr setupDefaultParms_MAGZ(SPPluginRef plugin, quox::_Params_MAGZ_* record);
// `code`, when given, receives the check's code.
bool checkMAGZData(unsigned char* data, const unsigned char* addon, char* cdText, quox::ComposedCode* code = nullptr);
quox::ComposedCode makeupCode_MAGZ(quox::_Params_MAGZ_* record, char* cdText);
double calcFullWidth_MAGZ(const quox::_Params_MAGZ_* record);
ASErr formMAGZ(const quox::_Params_MAGZ_* record, const quox::ComposedCode& code, quox::PI* pi,
               const AIRealMatrix* matrix);
ASErr genBarcode_MAGZ(quox::_Params_MAGZ_* record, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                      int mergeFlag, const quox::ArtWorkArea& area);
// A code drawn at a matrix on an explicit art-build state.
ASErr genMagzWith(const quox::_Params_MAGZ_* record, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                  int mergeFlag, quox::ArtBuildState& state);
ASErr generateBarcode_MAGZ(quox::_Params_MAGZ_* record, AIArtHandle frameArt, const quox::MadeCode& shown, const quox::ArtWorkArea& area);
ASErr setTagParams_MAGZ(AIArtHandle art, const quox::_Params_MAGZ_* record);
ASErr getTagParams_MAGZ(AIArtHandle art, quox::_Params_MAGZ_* record, bool dataOnly);
void setPresetBlockData_MAGZ(char* block, const void* record);
void getPresetBlockData_MAGZ(const char* block, void* record, ai_int16 index);
