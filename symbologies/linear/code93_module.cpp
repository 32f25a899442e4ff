// Code 93: record operations over the data stage of code93.*.
#include "symbologies/linear/code93_module.h"

#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/code93.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_kind.h"
#include "symbologies/linear/linear_kinds.h"
#include "symbologies/linear/linear_module.h"

namespace quox {
namespace {

using R = _Params_CODE93_;

constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Flag, text_f),
    QUOX_FIELD(R, "B", Short, heightKind),
    QUOX_FIELD(R, "C", Real, height),
    QUOX_FIELD(R, "D", Real, scale),
    QUOX_FIELD(R, "G", Real, widthAdjust),
    QUOX_FIELD(R, "H", Real, minModWidth),
    QUOX_FIELD(R, "J", Real, dataBarHeight),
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
    QUOX_FIELD(R, "Y", Real, tracking, kLegacyFixed),
    QUOX_FIELD(R, "Z", Real, tHScale, kLegacyFixed),
    QUOX_FIELD(R, "a", DataPStr, data),
    QUOX_FIELD(R, "b", DataCStr, exceptChars, kTagOptional),
    QUOX_FIELD(R, "c", Flag, outlineText_f, kOptional, 0),
    QUOX_FIELD(R, "d", Flag, roundCap_f, kOptional, 0),
    QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
const FieldTable kTable{kFields, std::size(kFields)};

constexpr const char* kTagOrder = "A B C D G H J L M N O P Q R R0 S T T0 U V W Y Z a b c d A2 A3 A4";
constexpr const char* kBlockOrder = "A B C D G H J L M N O P Q R0 R S T T0 U V W Y Z a b c d A2 A3 A4";

const LinearTagPlan kPlan{"a", "a", "A B C D G H J L M N O P Q R R0 S T T0 U V W Y Z b c d A2 A3 A4"};

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::Code93); }

LinearSymbol symbolOf(const R& r, const ComposedCode& code) {
  LinearSymbol s;
  for (int k : code93Widths(code.composed)) s.widths.push_back(mmToPt(k * r.minModWidth));
  return s;
}

}  // namespace

void setFactoryParms_CODE93(R* r) {
  resetLinearRecord(r, "0123-CODE93", 1.75, kind().presetFileName, kind().oldPresetFileName);
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ComposedCode makeupCode_CODE93(R* r, char* cdText) {
  CheckResult result;
  const bool ok =
      makeupCode93Data(pStrView(r->data), cStrView(r->exceptChars), result) == kNoErr;
  return finishLinearCheck(ok, std::move(result), cdText);
}

const LinearKindTraits<R> kCode93Traits{.kind = BarcodeKind::Code93, .fields = &kTable, .tagOrder = kTagOrder, .blockOrder = kBlockOrder,
                                    .tagPlan = &kPlan, .factory = setFactoryParms_CODE93,
                                    .makeup = makeupCode_CODE93, .symbol = symbolOf, .text = oneLineText<R>};

namespace {

using Ops = LinearKindOps<R, kCode93Traits>;

}  // namespace

// The operations the kind's page and tests call by name.
int64_t pathCount_CODE93(const R* r, const ComposedCode& code) { return Ops::pathCount(r, code); }
ASErr formCODE93(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
  return Ops::form(r, code, pi, m, oldOrigin);
}
ASErr generateBarcode_CODE93(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return Ops::generate(r, frameArt, shown, area);
}

}  // namespace quox
