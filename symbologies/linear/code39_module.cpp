// Code 39: record operations over the data stage of code39.*.
#include "symbologies/linear/code39_module.h"

#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/code39.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_module.h"

namespace quox {
namespace {

using R = _Params_CODE39_;
constexpr int16_t kCode = 10;

const FieldSpec kFields[] = {
    QUOX_FIELD(R, "A", Flag, text_f),
    QUOX_FIELD(R, "B", Short, heightKind),
    QUOX_FIELD(R, "C", Real, height),
    QUOX_FIELD(R, "D", Real, scale),
    QUOX_FIELD(R, "F", Flag, astInData_f),
    QUOX_FIELD(R, "G", Real, widthAdjust),
    QUOX_FIELD(R, "H", Real, thinBarWidth),
    QUOX_FIELD(R, "J", Real, dataBarHeight),
    QUOX_FIELD(R, "K", Real, charGap),
    QUOX_FIELD(R, "L", Real, leftMargin),
    QUOX_FIELD(R, "M", Real, rightMargin),
    QUOX_FIELD(R, "N", Real, topMargin),
    QUOX_FIELD(R, "O", Real, bottomMargin),
    QUOX_FIELD(R, "P", Short, bearerBarStyle, kLegacyBearer),
    QUOX_FIELD(R, "Q", Real, bearerBarWidth),
    QUOX_FIELD(R, "R", Flag, frameOpaque_f),
    QUOX_FIELD(R, "R0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(R, "S", Short, font.fontIndex),
    QUOX_FIELD(R, "T", PStr, font.fontFace),
    QUOX_FIELD(R, "T0", Long, font.fontFormat, kOptional, -1),
    QUOX_FIELD(R, "U", Real, font.fontSize, kLegacyFixed),
    QUOX_FIELD(R, "V", Short, textAlign),
    QUOX_FIELD(R, "W", Real, baseLinePos),
    QUOX_FIELD(R, "X", Flag, showStartStop_f),
    QUOX_FIELD(R, "Y", Real, tracking, kLegacyFixed),
    QUOX_FIELD(R, "Z", Real, tHScale, kLegacyFixed),
    QUOX_FIELD(R, "a", DataPStr, data),
    QUOX_FIELD(R, "b", DataCStr, exceptChars, kTagOptional),
    QUOX_FIELD(R, "c", Short, CDOption),
    QUOX_FIELD(R, "d", Short, CDMethod),
    QUOX_FIELD(R, "e", Real, thickThinRatio, kNoTagRead),
    QUOX_FIELD(R, "f", Flag, extendedCode_f, kTagOptional, 0),
    QUOX_FIELD(R, "g", Flag, outlineText_f, kOptional, 0),
    QUOX_FIELD(R, "h", Flag, roundCap_f, kOptional, 0),
    QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
const FieldTable kTable{kFields, std::size(kFields)};

constexpr const char* kTagOrder = "A B C D F G H J K L M N O P Q R R0 S T T0 U V W X Y Z a b c d e f g h A2 A3 A4";
constexpr const char* kBlockOrder = "A B C D F G H J K L M N O P Q R0 R S T T0 U V W X Y Z a b c d e f g h A2 A3 A4";

const LinearTagPlan kPlan{"a c d", "a", "A B C D F G H J K L M N O P Q R R0 S T T0 U V W X Y Z b f g h A2 A3 A4",
                          "E", offsetof(R, CDOption), offsetof(R, CDMethod), 0,
                          "e", "I", offsetof(R, thickThinRatio), offsetof(R, thinBarWidth)};

const SymbologyKind& kind() { return *symbologyByPanelKind(7); }

LinearSymbol symbolOf(const R& r) {
  const std::string_view composed = composedCodeText();
  LinearSymbol s = symbolFromCodes(code39Widths(composed, 1, 2, 3),
                                   {0, r.thinBarWidth, r.thinBarWidth * r.thickThinRatio, r.charGap});
  addCharacterSpans(s, 0, 9, 10, composed.size());
  return s;
}

}  // namespace

void setFactoryParms_CODE39(R* r) {
  resetLinearRecord(r, "0123-CODE39", 1.75, kind().presetFileName, kind().oldPresetFileName);
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ASErr setupDefaultParms_CODE39(SPPluginRef, R* r) {
  return setupLinearDefaults(r, [](void* p) { setFactoryParms_CODE39(static_cast<R*>(p)); });
}

bool makeupCode_CODE39(R* r, char* cdText) {
  Code39Options o;
  o.extendedCode_f = r->extendedCode_f != 0;
  o.CDOption = r->CDOption;
  o.CDMethod = r->CDMethod;
  o.exceptChars = std::string(cStrView(r->exceptChars));
  o.astInData_f = r->astInData_f != 0;
  CheckResult result;
  const bool ok = makeupCode39Data(pStrView(r->data), o, result) == kNoErr;
  publishCheckResult(result);
  if (!ok) clearComposedCode();
  setCDText(cdText, result.cdText);
  return ok;
}

double calcFullWidth_CODE39(const R* r) {
  return linearFullWidth(symbolOf(*r).width() / kPointsPerMM, linearFrameParams(*r), r->heightKind);
}

int64_t pathCount_CODE39(const R* r) { return linearPathCount(linearFrameParams(*r), symbolOf(*r)); }

ASErr formCODE39(const R* r, PI* pi, const AIRealMatrix& matrix) {
  const LinearTextRequest t =
      startStopText(typedDataText(), composedCodeText().size(), r->textAlign, r->showStartStop_f, &r->font);
  return formLinearSymbol(pi, linearFrameParams(*r), symbolOf(*r), t, matrix);
}

ASErr genBarcode_CODE39(R* r, const AIRealMatrix* matrix, int mergeFlag) {
  return genLinearBarcode(makeLinearRequest(*r), r, pathCount_CODE39(r), r->text_f, kCode, &formThunk<R, formCODE39>,
                          *matrix, mergeFlag);
}

ASErr generateBarcode_CODE39(R* r, AIArtHandle frameArt) {
  return generateLinearBarcode(r, frameArt, kCode, &recheckThunk<R, makeupCode_CODE39>, &genThunk<R, genBarcode_CODE39>);
}

ASErr setTagParams_CODE39(AIArtHandle art, const R* r) {
  return r ? writeLinearTags(art, r, &r->head, kind(), kTable, kTagOrder) : kNoErr;
}

ASErr getTagParams_CODE39(AIArtHandle art, R* r, bool dataOnly) {
  return r ? readLinearTags(art, r, &r->head, kind(), kTable, kPlan, dataOnly) : kNoErr;
}

void setPresetBlockData_CODE39(char* block, const void* record) {
  const R* r = static_cast<const R*>(record);
  writeLinearBlock(block, r, &r->head, kTable, kBlockOrder);
}

void getPresetBlockData_CODE39(const char* block, void* record, ai_int16 index) {
  readLinearBlock(block, static_cast<R*>(record), kTable, kBlockOrder, index, 1.75);
}

}  // namespace quox
