// Code 39: record operations over the data stage of code39.*.
#include "symbologies/linear/code39_module.h"

#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/code39.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_kind.h"
#include "symbologies/linear/linear_kinds.h"
#include "symbologies/linear/linear_module.h"

namespace quox {
namespace {

using R = _Params_CODE39_;

constexpr FieldRow kFields[] = {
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

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::Code39); }

LinearSymbol symbolOf(const R& r, const ComposedCode& code) {
  const std::string_view composed = code.composed;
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

ComposedCode makeupCode_CODE39(R* r, char* cdText) {
  Code39Options o;
  o.extendedCode_f = r->extendedCode_f != 0;
  o.CDOption = r->CDOption;
  o.CDMethod = r->CDMethod;
  o.exceptChars = std::string(cStrView(r->exceptChars));
  o.astInData_f = r->astInData_f != 0;
  CheckResult result;
  const bool ok = makeupCode39Data(pStrView(r->data), o, result) == kNoErr;
  return finishLinearCheck(ok, std::move(result), cdText);
}

const LinearKindTraits<R> kCode39Traits{.kind = BarcodeKind::Code39, .fields = &kTable, .tagOrder = kTagOrder, .blockOrder = kBlockOrder,
                                    .tagPlan = &kPlan, .factory = setFactoryParms_CODE39,
                                    .makeup = makeupCode_CODE39, .symbol = symbolOf, .text = startStopTextOf<R>};

namespace {

using Ops = LinearKindOps<R, kCode39Traits>;

}  // namespace

// The operations the kind's page and tests call by name.
int64_t pathCount_CODE39(const R* r, const ComposedCode& code) { return Ops::pathCount(r, code); }
ASErr formCODE39(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
  return Ops::form(r, code, pi, m, oldOrigin);
}
ASErr generateBarcode_CODE39(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return Ops::generate(r, frameArt, shown, area);
}

}  // namespace quox
