// Code 11: record operations over the data stage of code11.*.
#include "symbologies/linear/code11_module.h"

#include <array>
#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/code11.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_kind.h"
#include "symbologies/linear/linear_kinds.h"
#include "symbologies/linear/linear_module.h"

namespace quox {
namespace {

using R = _Params_CODE11_;
constexpr double kFactoryGap = 0.254;

constexpr auto kFields = joinRows(code11StyleRows<R>(kLegacyBearer),
                                  std::array<FieldRow, 7>{{QUOX_FIELD(R, "a", Real, thickThinRatio1),
                                                           QUOX_FIELD(R, "b", Real, thickThinRatio2),
                                                           QUOX_FIELD(R, "c", Flag, outlineText_f, kOptional, 0),
                                                           QUOX_FIELD(R, "d", Flag, roundCap_f, kOptional, 0),
                                                           QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
                                                           QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
                                                           QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0)}});
const FieldTable kTable{kFields};

constexpr const char* kTagOrder = "A B C D E F G I J K L M N O P P0 Q R R0 S T U V W X Y Z a b c d A2 A3 A4";
constexpr const char* kBlockOrder = "A B C D E F G I J K L M N O P0 P Q R R0 S T U V W X Y Z a b c d A2 A3 A4";

// Older tags keep the check-digit choice in "E" (C and K when set).
const LinearTagPlan kPlan{"X Y Z", "X", "A B C D F G I J K L M N O P P0 Q R R0 S T U V W a b c d A2 A3 A4",
                          "E", offsetof(R, CDOption), offsetof(R, CDMethod), 1};

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::Code11); }

LinearSymbol symbolOf(const R& r, const ComposedCode& code) {
  const double n = r.thinBarWidth;
  // Every element of Code 11 is narrow, wide of its character's ratio, or the gap.
  return symbolFromCodes(code11Widths(code.composed, 1, 2, 3, 4),
                         {0, n, n * r.thickThinRatio1, n * r.thickThinRatio2, r.charGap});
}

}  // namespace

void setFactoryParms_CODE11(R* r) {
  resetLinearRecord(r, "12345678", 1.75, kind().presetFileName, kind().oldPresetFileName);
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ComposedCode makeupCode_CODE11(R* r, char* cdText) {
  std::string data(pStrView(r->data));
  CheckResult result;
  const bool ok = checkCODE11Data(data, r->CDOption, r->CDMethod, result);
  return finishLinearCheck(ok, std::move(result), cdText);
}

namespace {

ASErr readGap(AIArtHandle art, R* r) { return readGapTag(art, kind(), &r->charGap, kFactoryGap); }

}  // namespace

const LinearKindTraits<R> kCode11Traits{.kind = BarcodeKind::Code11, .fields = &kTable, .tagOrder = kTagOrder, .blockOrder = kBlockOrder,
                                    .tagPlan = &kPlan, .factory = setFactoryParms_CODE11,
                                    .makeup = makeupCode_CODE11, .symbol = symbolOf, .text = oneLineText<R>,
                                    .readMoreTags = readGap};

namespace {

using Ops = LinearKindOps<R, kCode11Traits>;

}  // namespace

// The operations the kind's page and tests call by name.
double calcFullWidth_CODE11(const R* r, const ComposedCode& code) { return Ops::fullWidth(r, code); }
int64_t pathCount_CODE11(const R* r, const ComposedCode& code) { return Ops::pathCount(r, code); }
ASErr formCODE11(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
  return Ops::form(r, code, pi, m, oldOrigin);
}
ASErr generateBarcode_CODE11(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return Ops::generate(r, frameArt, shown, area);
}
ASErr getTagParams_CODE11(AIArtHandle art, R* r, bool dataOnly) { return Ops::getTags(art, r, dataOnly); }

}  // namespace quox
