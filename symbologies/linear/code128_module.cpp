// Code 128 and GS1-128: record operations over the data stages of code128.*.
#include "symbologies/linear/code128_module.h"

#include <cstddef>
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/code128.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_module.h"

namespace quox {
namespace {

using R = _Params_CODE128_;

constexpr const char* kCode128File = "QUOX5_PST_CODE128.txt";
constexpr const char* kGS1128File = "QUOX5_PST_EAN128.txt";
constexpr const char* kOldFile = "QUOX4_PST_CODE128_EAN128.txt";
constexpr const char* kCode128Sample = "0104912345678904";
constexpr const char* kGS1Sample = "(01)04901234567894(17)060721(30)05(10)XYZ";
constexpr const char* kPaymentSample = "(91)912345-0123456789012345678901250821-0-999999-3";
constexpr int16_t kCode128Code = 11, kGS1128Code = 12;

constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Flag, text_f),
    QUOX_FIELD(R, "B", Short, heightKind),
    QUOX_FIELD(R, "C", Real, height),
    QUOX_FIELD(R, "D", Real, scale),
    QUOX_FIELD(R, "F", Real, widthAdjust),
    QUOX_FIELD(R, "G", Real, minModWidth),
    QUOX_FIELD(R, "H", Real, dataBarHeight),
    QUOX_FIELD(R, "I", Real, leftMargin),
    QUOX_FIELD(R, "J", Real, rightMargin),
    QUOX_FIELD(R, "K", Real, topMargin),
    QUOX_FIELD(R, "L", Real, bottomMargin),
    QUOX_FIELD(R, "M", Short, bearerBarStyle, kLegacyBearer),
    QUOX_FIELD(R, "N", Real, bearerBarWidth),
    QUOX_FIELD(R, "O", Flag, frameOpaque_f),
    QUOX_FIELD(R, "O0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(R, "P", Short, font.fontIndex),
    QUOX_FIELD(R, "Q", PStr, font.fontFace),
    QUOX_FIELD(R, "Q0", Long, font.fontFormat, kOptional, -1),
    QUOX_FIELD(R, "R", Real, font.fontSize, kLegacyFixed),
    QUOX_FIELD(R, "S", Short, textAlign),
    QUOX_FIELD(R, "T", Real, baseLinePos),
    QUOX_FIELD(R, "U", Real, tracking, kLegacyFixed),
    QUOX_FIELD(R, "V", Real, tHScale, kLegacyFixed),
    QUOX_FIELD(R, "W", DataPStr, data),
    QUOX_FIELD(R, "X", DataCStr, exceptChars, kTagOptional),
    QUOX_FIELD(R, "a", Flag, gs1_f, kTagOptional, 0),
    QUOX_FIELD(R, "d", Flag, outlineText_f, kOptional, 0),
    QUOX_FIELD(R, "e", Flag, feeProxy_f, kOptional, 0),
    QUOX_FIELD(R, "f", Real, textLeadingRatio, kOptional, 1.2),
    QUOX_FIELD(R, "g", Short, codeSet, kNoTagRead),
    QUOX_FIELD(R, "h", Flag, roundCap_f, kOptional, 0),
    QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
const FieldTable kTable{kFields, std::size(kFields)};

constexpr const char* kTagsBeforeB = "A B C D F G H I J K L M N O O0 P Q Q0 R S T U V W X a";
constexpr const char* kBlockBeforeB = "A B C D F G H I J K L M N O0 O P Q Q0 R S T U V W X a";
constexpr const char* kAfterB = "d e f g h A2 A3 A4";

const SymbologyKind& code128Kind() { return symbologyOf(BarcodeKind::Code128); }

Code128Options optionsOf(const R& r) {
  Code128Options o;
  o.exceptChars = std::string(cStrView(r.exceptChars));
  o.gs1_f = r.gs1_f != 0;
  o.codeSet = r.codeSet;
  o.feeProxy_f = r.feeProxy_f != 0;
  return o;
}

// A GS1 record in manual mode whose data opens with CODE C and FNC 1 is a plain
// Code 128; any other GS1 record composes automatically.
void applyGS1Rule(R* r) {
  if (!r->gs1_f) return;
  if (r->codeSet == code_set::kManual && pStrView(r->data).starts_with("<CODE C><FNC 1>"))
    r->gs1_f = 0;
  else
    r->codeSet = code_set::kAuto;
}

// The payment text breaks after its 30th digit.
std::string paymentText(std::string_view text) {
  std::string s(text);
  int digits = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (isDigitByte(s[i]) && ++digits == 30) {
      s.insert(i + 1, 1, '\r');
      break;
    }
  return s;
}

LinearSymbol symbolOf(const R& r, std::string_view composed) {
  LinearSymbol s;
  for (int k : code128Widths(composed)) s.widths.push_back(mmToPt(k * r.minModWidth));
  return s;
}

ASErr genWith(void* record, const ComposedCode& code, const AIRealMatrix& m, int mergeFlag, ArtBuildState& state) {
  const R& r = *static_cast<const R*>(record);
  const int64_t paths = linearPathCount(linearFrameParams(r), symbolOf(r, code.composed));
  const int64_t texts = r.text_f ? static_cast<int64_t>(code.typed.size()) : 0;
  return genLinearBarcodeWith({makeLinearRequest(r), &r, paths, texts, &formThunk<R, formCODE128>}, code, m,
                              mergeFlag, state);
}

}  // namespace

void setFactoryParms_CODE128(R* r) {
  const uint8_t gs1 = r->gs1_f;
  resetLinearRecord(r, gs1 ? kGS1Sample : kCode128Sample, 1.75, gs1 ? kGS1128File : kCode128File, kOldFile);
  r->gs1_f = gs1;
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ASErr setupDefaultParms_CODE128(SPPluginRef, R* r) {
  return setupLinearDefaults(r, [](void* p) { setFactoryParms_CODE128(static_cast<R*>(p)); });
}

ComposedCode makeupCode_CODE128(R* r, char* cdText) {
  CheckResult result;
  std::string data;
  const bool ok = makeupCode128Data(pStrView(r->data), optionsOf(*r), result, data) == kNoErr;
  ComposedCode code = finishLinearCheck(ok, std::move(result), cdText);
  if (!ok) {
    setCDText(cdText, "??");
    return code;
  }
  if (r->gs1_f) setPStr(r->data, data);
  return code;
}

double calcFullWidth_CODE128(const R* r, const ComposedCode& code) {
  const double symbol = (11.0 * code.composed.size() + 13) * r->minModWidth;
  return linearFullWidth(symbol, linearFrameParams(*r), r->heightKind);
}

int64_t pathCount_CODE128(const R* r, const ComposedCode& code) {
  return linearPathCount(linearFrameParams(*r), symbolOf(*r, code.composed));
}

ASErr formCODE128(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix, bool oldOrigin) {
  const std::string text = r->gs1_f && r->feeProxy_f ? paymentText(code.typed) : code.typed;
  if (text.empty()) pi->textCount = 0;  // nothing to show: function codes and controls only
  LinearTextRequest t;
  t.text = text;
  t.align = r->textAlign == text_align::kPerCharacter ? text_align::kCentred : r->textAlign;
  t.font = &r->font;
  ASErr err = formLinearSymbol(pi, linearFrameParams(*r), symbolOf(*r, code.composed), t, matrix, oldOrigin);
  if (pi->texts && pi->textCount > 0 && r->gs1_f && r->feeProxy_f)
    pi->texts[0].leading = r->font.fontSize * r->textLeadingRatio;
  return err;
}

ASErr genBarcode_CODE128(R* r, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                         const ArtWorkArea& area) {
  return genLinearBarcode(r, code, r->gs1_f ? kGS1128Code : kCode128Code, genWith, *matrix, mergeFlag, area);
}

ASErr genBarcodeWith_CODE128(R* r, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                             ArtBuildState& state) {
  return genWith(r, code, matrix, mergeFlag, state);
}

ASErr generateBarcode_CODE128(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return generateLinearBarcode(r, frameArt, shown, area, r->gs1_f ? kGS1128Code : kCode128Code, &recheckThunk<R, makeupCode_CODE128>,
                               genWith);
}

ASErr setTagParams_CODE128(AIArtHandle art, const R* r) {
  if (!r) return kNoErr;
  if (ASErr err = setKindTag(art, code128Kind())) return err;
  if (ASErr err = writeTagFields(art, r, kTable, kTagsBeforeB)) return err;
  // "b" keeps the automatic/manual choice for readers of the older format.
  if (ASErr err = setTagBool(art, "b", r->codeSet != code_set::kManual)) return err;
  if (ASErr err = writeTagFields(art, r, kTable, kAfterB)) return err;
  return setTagBCColorParams(art, &r->head);
}

ASErr getTagParams_CODE128(AIArtHandle art, R* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, code128Kind(), &fmt)) return err;
  uint8_t dataMissing = 0;
  ASErr err = readTagFields(art, r, kTable, "W", fmt, &dataMissing);
  if (!err && !fmt.current) {
    int16_t startSet = 0;  // older data kept its start set apart
    getTagShort(art, TagName(fmt, "E").name, &startSet);
    setPStr(r->data, convV3DataToV4Data(pStrView(r->data), startSet));
  }
  if (!err && !dataOnly) {
    err = readTagFields(art, r, kTable, "A B C D F G H I J K L M N O O0 P Q Q0 R S T U V X a d e f h", fmt, nullptr);
    if (!err && getTagShort(art, TagName(fmt, "g").name, &r->codeSet) != kNoErr) {
      uint8_t automatic = 0;
      const bool isAuto = getTagBool(art, TagName(fmt, "b").name, &automatic) == kNoErr && automatic;
      r->codeSet = isAuto ? code_set::kAuto : code_set::kManual;
    }
    if (!err) {
      applyGS1Rule(r);
      err = readTagFields(art, r, kTable, "A2 A3 A4", fmt, nullptr);
    }
    if (!err) err = getTagBCColorParams(art, &r->head);
  }
  return dataMissing ? kDataTagMissingErr : err;
}

void setPresetBlockData_CODE128(char* block, const void* record) {
  const R* r = static_cast<const R*>(record);
  setHeader_toBlockData(block, r->head.presetName);
  writeBlockFields(block, r, kTable, kBlockBeforeB);
  const uint8_t automatic = r->codeSet != code_set::kManual;
  setTagValue_toBlockData(block, "b", kPresetFlag, &automatic);
  writeBlockFields(block, r, kTable, kAfterB);
  setPresetBlockDataBCColor(block, &r->head);
}

void getPresetBlockData_CODE128(const char* block, void* record, ai_int16 index) {
  R* r = static_cast<R*>(record);
  const bool reset = index == -2;
  readBlockFields(block, r, kTable, "A B C D F G H I J K L M N O O0 P Q Q0 R S T U V W X");
  if (reset) {
    r->frameOpacity = 0;
    r->exceptChars[0] = 0;
  } else {
    readBlockFields(block, r, kTable, "a");
  }
  readBlockFields(block, r, kTable, "d f h");
  if (!getTagValue_fromBlockData(block, "g", kPresetShort, &r->codeSet, sizeof r->codeSet)) {
    uint8_t automatic = 0;
    const bool isAuto = getTagValue_fromBlockData(block, "b", kPresetFlag, &automatic, 1) && automatic;
    r->codeSet = isAuto ? code_set::kAuto : code_set::kManual;
  }
  if (reset && r->feeProxy_f) {
    setPStr(r->data, kPaymentSample);
    r->minModWidth = 0.169;
    r->dataBarHeight = 10;
    r->topMargin = r->bottomMargin = 0;
    r->font.fontSize = 8;
    r->baseLinePos = 3.2;
    r->textAlign = 1;
  } else if (reset) {
    setPStr(r->data, r->gs1_f ? kGS1Sample : kCode128Sample);
    linearDefaultFont(&r->font, 1.75);
  }
  if (reset)
    r->codeSet = code_set::kAuto;
  else
    readBlockFields(block, r, kTable, "e");
  applyGS1Rule(r);
  readBlockFields(block, r, kTable, "A2 A3 A4");
  getPresetBlockDataBCColor(block, &r->head, false);
}

bool isEAN128Complete(AIArtHandle art) {
  TagKeyFormat fmt;
  if (readTagKeyFormat(art, code128Kind(), &fmt) != kNoErr) return false;
  uint8_t gs1 = 0;
  if (getTagBool(art, TagName(fmt, "a").name, &gs1) != kNoErr) return false;
  int16_t mode = 0;
  if (getTagShort(art, TagName(fmt, "g").name, &mode) != kNoErr) {
    uint8_t automatic = 0;
    mode = getTagBool(art, TagName(fmt, "b").name, &automatic) == kNoErr && automatic ? code_set::kAuto : code_set::kManual;
  }
  return gs1 && mode != 4;
}

}  // namespace quox
