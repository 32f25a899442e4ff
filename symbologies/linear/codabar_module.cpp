// Codabar: record operations over the data stage of codabar.*.
#include "symbologies/linear/codabar_module.h"

#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/codabar.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_kind.h"
#include "symbologies/linear/linear_kinds.h"
#include "symbologies/linear/linear_module.h"

namespace quox {
namespace {

using R = _Params_NW7_;

constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Flag, text_f),
    QUOX_FIELD(R, "B", Short, heightKind),
    QUOX_FIELD(R, "C", Real, height),
    QUOX_FIELD(R, "D", Real, scale),
    QUOX_FIELD(R, "F", Short, startChar),
    QUOX_FIELD(R, "G", Short, endChar),
    QUOX_FIELD(R, "H", Real, widthAdjust),
    QUOX_FIELD(R, "I", Real, thinBarWidth),
    QUOX_FIELD(R, "K", Real, dataBarHeight),
    QUOX_FIELD(R, "L", Real, charGap),
    QUOX_FIELD(R, "M", Real, leftMargin),
    QUOX_FIELD(R, "N", Real, rightMargin),
    QUOX_FIELD(R, "O", Real, topMargin),
    QUOX_FIELD(R, "P", Real, bottomMargin),
    QUOX_FIELD(R, "Q", Short, bearerBarStyle, kLegacyBearer),
    QUOX_FIELD(R, "R", Real, bearerBarWidth),
    QUOX_FIELD(R, "S", Flag, frameOpaque_f),
    QUOX_FIELD(R, "S0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(R, "T", Short, font.fontIndex),
    QUOX_FIELD(R, "U", PStr, font.fontFace),
    QUOX_FIELD(R, "U0", Long, font.fontFormat, kOptional, -1),
    QUOX_FIELD(R, "V", Real, font.fontSize, kLegacyFixed),
    QUOX_FIELD(R, "W", Short, textAlign),
    QUOX_FIELD(R, "X", Real, baseLinePos),
    QUOX_FIELD(R, "Y", Flag, showStartStop_f),
    QUOX_FIELD(R, "Z", Real, tracking, kLegacyFixed),
    QUOX_FIELD(R, "a", Real, tHScale, kLegacyFixed),
    QUOX_FIELD(R, "b", DataPStr, data),
    QUOX_FIELD(R, "c", DataCStr, exceptChars, kTagOptional),
    QUOX_FIELD(R, "d", Short, CDOption),
    QUOX_FIELD(R, "e", Short, CDMethod),
    QUOX_FIELD(R, "f", Real, thickThinRatio, kNoTagRead),
    QUOX_FIELD(R, "g", Flag, outlineText_f, kOptional, 0),
    QUOX_FIELD(R, "h", Flag, roundCap_f, kOptional, 0),
    QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
const FieldTable kTable{kFields, std::size(kFields)};

constexpr const char* kTagOrder = "A B C D F G H I K L M N O P Q R S S0 T U U0 V W X Y Z a b c d e f g h A2 A3 A4";
constexpr const char* kBlockOrder = "A B C D F G H I K L M N O P Q R S0 S T U U0 V W X Y Z a b c d e f g h A2 A3 A4";

const LinearTagPlan kPlan{"b d e", "b", "A B C D F G H I K L M N O P Q R S S0 T U U0 V W X Y Z a c g h A2 A3 A4",
                          "E", offsetof(R, CDOption), offsetof(R, CDMethod), 6,
                          "f", "J", offsetof(R, thickThinRatio), offsetof(R, thinBarWidth)};

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::NW7); }

LinearSymbol symbolOf(const R& r, const ComposedCode& code) {
  const std::string_view composed = code.composed;
  LinearSymbol s = symbolFromCodes(codabarWidths(composed, 1, 2, 3),
                                   {0, r.thinBarWidth, r.thinBarWidth * r.thickThinRatio, r.charGap});
  addCharacterSpans(s, 0, 7, 8, composed.size());
  return s;
}

}  // namespace

void setFactoryParms_NW7(R* r) {
  resetLinearRecord(r, "0123456789", 1.75, kind().presetFileName, kind().oldPresetFileName);
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ComposedCode makeupCode_NW7(R* r, char* cdText) {
  CodabarOptions o;
  o.CDOption = r->CDOption;
  o.CDMethod = r->CDMethod;
  o.exceptChars = std::string(cStrView(r->exceptChars));
  o.startChar = r->startChar;
  o.endChar = r->endChar;
  CheckResult result;
  const bool ok = makeupCodabarData(pStrView(r->data), o, result) == kNoErr;
  return finishLinearCheck(ok, std::move(result), cdText);
}

const LinearKindTraits<R> kCodabarTraits{.kind = BarcodeKind::NW7, .fields = &kTable, .tagOrder = kTagOrder, .blockOrder = kBlockOrder,
                                     .tagPlan = &kPlan, .factory = setFactoryParms_NW7,
                                     .makeup = makeupCode_NW7, .symbol = symbolOf, .text = startStopTextOf<R>};

namespace {

using Ops = LinearKindOps<R, kCodabarTraits>;

}  // namespace

// The operations the kind's page and tests call by name.
double calcFullWidth_NW7(const R* r, const ComposedCode& code) { return Ops::fullWidth(r, code); }
int64_t pathCount_NW7(const R* r, const ComposedCode& code) { return Ops::pathCount(r, code); }
ASErr formNW7(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
  return Ops::form(r, code, pi, m, oldOrigin);
}
ASErr genBarcode_NW7(R* r, const ComposedCode& code, const AIRealMatrix* m, int mergeFlag, const ArtWorkArea& area) {
  return Ops::gen(r, code, m, mergeFlag, area);
}
ASErr generateBarcode_NW7(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return Ops::generate(r, frameArt, shown, area);
}

}  // namespace quox
