// ITF: record operations over itf.* and the Interleaved 2 of 5 widths.
#include "symbologies/linear/itf_module.h"

#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/ocr_font.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/itf.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_kind.h"
#include "symbologies/linear/linear_kinds.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/two_of_five.h"

namespace quox {
namespace {

using R = _Params_ITF_;
constexpr double kDefaultCapHeight = 16.214173228346457;  // 5.72 mm in points

constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Flag, text_f),
    QUOX_FIELD(R, "B", Short, heightKind),
    QUOX_FIELD(R, "C", Real, height),
    QUOX_FIELD(R, "D", Real, scale),
    QUOX_FIELD(R, "E", Real, widthAdjust),
    QUOX_FIELD(R, "F", Short, symbolType),
    QUOX_FIELD(R, "G", Real, thinBarWidth),
    QUOX_FIELD(R, "I", Real, dataBarHeight),
    QUOX_FIELD(R, "J", Real, leftMargin),
    QUOX_FIELD(R, "K", Real, rightMargin),
    QUOX_FIELD(R, "L", Real, topMargin),
    QUOX_FIELD(R, "M", Real, bottomMargin),
    QUOX_FIELD(R, "N", Short, bearerBarStyle),
    QUOX_FIELD(R, "O", Real, bearerBarWidth),
    QUOX_FIELD(R, "P", Flag, frameOpaque_f),
    QUOX_FIELD(R, "P0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(R, "Q", Short, font.fontIndex),
    QUOX_FIELD(R, "R", PStr, font.fontFace),
    QUOX_FIELD(R, "R0", Long, font.fontFormat, kOptional, -1),
    QUOX_FIELD(R, "S", Real, font.fontSize, kLegacyFixed),
    QUOX_FIELD(R, "T", Short, textAlign),
    QUOX_FIELD(R, "U", Real, baseLinePos),
    QUOX_FIELD(R, "V", Real, startCodePos1),
    QUOX_FIELD(R, "W", Real, startCodePos2),
    QUOX_FIELD(R, "X", Real, startCodePos3),
    QUOX_FIELD(R, "Y", Real, OCRSpan),
    QUOX_FIELD(R, "Z", Real, tracking, kLegacyFixed),
    QUOX_FIELD(R, "a", Real, tHScale, kLegacyFixed),
    QUOX_FIELD(R, "b", DataPStr, data),
    QUOX_FIELD(R, "c", Real, thickThinRatio, kNoTagRead),
    QUOX_FIELD(R, "d", Flag, outlineText_f, kOptional, 0),
    QUOX_FIELD(R, "e", Flag, gs1_f, kOptional, 0),
    QUOX_FIELD(R, "f", Flag, roundCap_f, kOptional, 0),
    QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
const FieldTable kTable{kFields, std::size(kFields)};

constexpr const char* kTagOrder = "A B C D E F G I J K L M N O P P0 Q R R0 S T U V W X Y Z a b c d e f A2 A3 A4";
constexpr const char* kBlockOrder = "A B C D E F G I J K L M N O P0 P Q R R0 S T U V W X Y Z a b c d e f A2 A3 A4";
const LinearTagPlan kPlan{"b", "b", "A B C D E F G I J K L M N O P P0 Q R R0 S T U V W X Y Z a d e f A2 A3 A4",
                          nullptr, 0, 0, 0,
                          "c", "H", offsetof(R, thickThinRatio), offsetof(R, thinBarWidth)};

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::ITF); }

// With the GS1 option the scale applies to the narrow width, the quiet zones and
// the ITF-14 text start only; the symbol is then drawn at scale 1.
double gs1Factor(const R& r) { return r.gs1_f ? r.scale : 1.0; }

LinearFrameParams frameOf(const R& r) {
  LinearFrameParams p = linearFrameParams(r);
  const double k = gs1Factor(r);
  p.leftMargin *= k;
  p.rightMargin *= k;
  if (r.gs1_f) p.scale = 1.0;
  return p;
}

LinearSymbol symbolOf(const R& r, const ComposedCode& code) {
  const double n = r.thinBarWidth * gs1Factor(r);
  return symbolFromCodes(interleaved2of5Widths(code.composed, 1, 2), {0, n, n * r.thickThinRatio});
}

// The digit texts at a fixed pitch, an extra pitch after each group (3-5-5-1,
// 5-5-5-1, 5-1).
void placeDigitTexts(PI* pi, const LinearFrame& f, const R& r, std::string_view digits) {
  double start = r.startCodePos3;
  std::vector<size_t> breaks = {5};  // owned: a braced list would end with its statement
  if (digits.size() == 14) {
    start = r.startCodePos1 * gs1Factor(r);
    breaks = {3, 8, 13};
  } else if (digits.size() == 16) {
    start = r.startCodePos2;
    breaks = {5, 10, 15};
  }
  double x = f.x0 + mmToPt(start);
  const size_t n = std::min(digits.size(), static_cast<size_t>(pi->textCount));
  for (size_t i = 0; i < n; ++i) {
    setLinearText(pi->texts[i], x, f.baseline, digits.substr(i, 1), 2, r.font, i == 0 ? 1 : 2);
    x += mmToPt(r.OCRSpan);
    for (size_t b : breaks)
      if (i + 1 == b) x += mmToPt(r.OCRSpan);
  }
  pi->textCount = static_cast<int64_t>(n);
}

}  // namespace

void setFactoryParms_ITF(R* r) {
  resetLinearRecord(r, "1490123456789", 7, kind().presetFileName, kind().oldPresetFileName);
  // The digits stand at a 4.57 mm pitch in the 6.98 mm between the bearer bar and the
  // baseline: digits 7 mm high would touch the bar and each other. They take the size
  // of the "Default Setting" and of the page's standard size, 5.72 mm capitals.
  r->font.fontSize = calcOCRTextSize(&r->font, 0, kDefaultCapHeight);
  r->height = r->topMargin + 2 * r->bearerBarWidth + r->dataBarHeight + r->bottomMargin;
}

ComposedCode makeupCode_ITF(R* r, char* cdText) {
  std::string data(pStrView(r->data));
  CheckResult result;
  short type = itf_type::kNone;
  const bool ok = checkITFData(data, r->gs1_f != 0, result, type);
  ComposedCode code = finishLinearCheck(ok, std::move(result), cdText);
  if (!ok) return code;
  r->symbolType = type;
  if (data.size() == r->data[0]) setPStr(r->data, data);  // a check digit was corrected, not added
  return code;
}

bool includeCheckDigit_ITF(const unsigned char* data) {
  return includeCheckDigit_ITF(pStrView(std::span(data, kPStrSize)));
}

namespace {

// The full width leaves the GS1 scale out.
double fullWidth(const R* r, const ComposedCode& code) {
  const double n = r->thinBarWidth;
  const LinearSymbol s = symbolFromCodes(interleaved2of5Widths(code.composed, 1, 2), {0, n, n * r->thickThinRatio});
  return linearFullWidth(s.width() / kPointsPerMM, linearFrameParams(*r), r->heightKind);
}

// Digit texts at their fixed pitch, one text from a start position, or the common text.
ASErr form(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix, bool oldOrigin) {
  const LinearFrameParams p = frameOf(*r);
  const LinearSymbol s = symbolOf(*r, code);
  const LinearFrame f = makeLinearFrame(p, s.width());
  const bool texts = pi->texts && pi->textCount > 0;
  placeLinearPaths(pi, f, s, texts);
  if (texts && r->textAlign == text_align::kPerCharacter) {
    placeDigitTexts(pi, f, *r, code.composed);
  } else if (texts && r->textAlign == text_align::kLeftAtStart) {
    const double start = code.composed.size() == 14   ? r->startCodePos1 * gs1Factor(*r)
                         : code.composed.size() == 16 ? r->startCodePos2
                                                      : r->startCodePos3;
    setLinearText(pi->texts[0], f.x0 + mmToPt(start), f.baseline, code.typed, 0, r->font, 0);
    pi->textCount = 1;
  } else if (texts) {
    placeLinearTexts(pi, f, s, LinearTextRequest{code.typed, r->textAlign, false, &r->font});
  }
  finishLinearFrame(pi, f, p, matrix, oldOrigin);
  return kNoErr;
}

// Generation draws only a recognised symbol type.
bool drawable(const R& r) {
  return r.symbolType == itf_type::kITF14 || r.symbolType == itf_type::kITF16 || r.symbolType == itf_type::kITF6;
}

void readBlock(const char* block, R* r, ai_int16 index) {
  if (index == -2) {
    const uint8_t gs1 = r->gs1_f;  // the "Default Setting" keeps the GS1 choice
    readBlockFields(block, r, kTable, kBlockOrder);
    r->gs1_f = gs1;
    r->frameOpacity = 0;
    r->dataBarHeight = gs1 ? 31.75 : 31.8;
    r->bearerBarWidth = gs1 ? 4.825 : 4.8;
    linearDefaultFont(&r->font, 0);
    r->font.fontSize = calcOCRTextSize(&r->font, 0, kDefaultCapHeight);
  } else {
    readBlockFields(block, r, kTable, kBlockOrder);
  }
  getPresetBlockDataBCColor(block, &r->head, false);
}

}  // namespace

const LinearKindTraits<R> kITFTraits{.kind = BarcodeKind::ITF, .fields = &kTable, .tagOrder = kTagOrder, .blockOrder = kBlockOrder,
                                 .tagPlan = &kPlan, .factory = setFactoryParms_ITF, .makeup = makeupCode_ITF,
                                 .symbol = symbolOf, .frame = frameOf,
                                 .fullWidth = fullWidth, .form = form, .drawable = drawable, .readBlock = readBlock};

namespace {

using Ops = LinearKindOps<R, kITFTraits>;

}  // namespace

// The operations the kind's page and tests call by name.
int64_t pathCount_ITF(const R* r, const ComposedCode& code) { return Ops::pathCount(r, code); }
ASErr formITF(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
  return Ops::form(r, code, pi, m, oldOrigin);
}
ASErr generateBarcode_ITF(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return Ops::generate(r, frameArt, shown, area);
}
ASErr getTagParams_ITF(AIArtHandle art, R* r, bool dataOnly) { return Ops::getTags(art, r, dataOnly); }

}  // namespace quox
