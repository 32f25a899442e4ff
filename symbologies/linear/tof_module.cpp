// The 2 of 5 family and MSI Plessey: one record, five kinds, over the data and
// width stages of two_of_five.* and msi.*.
#include "symbologies/linear/tof_module.h"

#include <array>
#include <cstddef>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/msi.h"
#include "symbologies/linear/two_of_five.h"

namespace quox {
namespace {

using R = _Params_TOF_;

struct KindInfo {
  BarcodeKind kind;
  int16_t code;
  bool (*check)(std::string&, short, short, CheckResult&);
  bool hasGap;
  int16_t legacyCDMethod;
};

const KindInfo& info(TOFKind k) {
  static const KindInfo kInfo[] = {{BarcodeKind::Interleaved2of5, 14, check2of5Data, false, 2},
                                   {BarcodeKind::Industrial2of5, 18, checkCodeTOFData, true, 2},
                                   {BarcodeKind::Matrix2of5, 19, checkMtrxTOFData, true, 2},
                                   {BarcodeKind::NEC2of5, 20, checkNecTOFData, true, 2},
                                   {BarcodeKind::MSIPlessey, 21, checkMSIPlssyData, false, 0}};
  return kInfo[static_cast<int>(k)];
}
const SymbologyKind& kindRow(TOFKind k) { return symbologyOf(info(k).kind); }

// Interleaved reads its bearer style as a short in both formats; the others read
// an older flag.
constexpr std::array<FieldRow, 33> tofFields(uint8_t bearerRule) {
  return joinRows(code11StyleRows<R>(bearerRule),
                  std::array<FieldRow, 6>{{QUOX_FIELD(R, "a", Real, thickThinRatio, kNoTagRead),
                                           QUOX_FIELD(R, "b", Flag, outlineText_f, kOptional, 0),
                                           QUOX_FIELD(R, "c", Flag, roundCap_f, kOptional, 0),
                                           QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
                                           QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
                                           QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0)}});
}

constexpr auto kInterleavedFields = tofFields(kRequired);
constexpr auto kOtherFields = tofFields(kLegacyBearer);

FieldTable tableOf(TOFKind k) {
  return k == TOFKind::Interleaved ? FieldTable(kInterleavedFields) : FieldTable(kOtherFields);
}

const char* tagOrder(TOFKind k) {
  return info(k).hasGap ? "A B C D F G I E J K L M N O P P0 Q R R0 S T U V W X Y Z a b c A2 A3 A4"
                        : "A B C D F G I J K L M N O P P0 Q R R0 S T U V W X Y Z a b c A2 A3 A4";
}
const char* blockOrder(TOFKind k) {
  return info(k).hasGap ? "A B C D F G I E J K L M N O P0 P Q R R0 S T U V W X Y Z a b c A2 A3 A4"
                        : "A B C D F G I J K L M N O P0 P Q R R0 S T U V W X Y Z a b c A2 A3 A4";
}

LinearSymbol symbolOf(TOFKind k, const R& r, std::string_view d) {
  const double n = r.thinBarWidth, w = r.thinBarWidth * r.thickThinRatio, gap = r.charGap;
  LinearSymbol s;
  switch (k) {
    case TOFKind::Interleaved: return symbolFromCodes(interleaved2of5Widths(d, 1, 2), {0, n, w});
    case TOFKind::Industrial:
      s = symbolFromCodes(industrial2of5Widths(d, 1, 2, 3), {0, n, w, gap});
      addCharacterSpans(s, 6, 9, 10, d.size());  // five bars and the four gaps between them
      return s;
    case TOFKind::Matrix:
      s = symbolFromCodes(matrix2of5Widths(d, 1, 2, 3), {0, n, w, gap});
      addCharacterSpans(s, 6, 5, 6, d.size());
      return s;
    case TOFKind::NEC:
      s = symbolFromCodes(nec2of5Widths(d, 1, 2, 3), {0, n, w, gap});
      addCharacterSpans(s, 4, 5, 6, d.size());
      return s;
    case TOFKind::MSI:
      s = symbolFromCodes(msiWidths(d, 1, 2), {0, n, w});
      addCharacterSpans(s, 2, 8, 8, d.size());
      return s;
  }
  return s;
}

}  // namespace

void setFactoryParms_TOF(TOFKind k, R* r) {
  resetLinearRecord(r, k == TOFKind::Interleaved ? "1490123456789" : "12345678", 1.75, kindRow(k).presetFileName,
                    kindRow(k).oldPresetFileName);
  if (k == TOFKind::MSI) {
    r->CDOption = cd_option::kAppend;
    r->CDMethod = 0;
  }
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ComposedCode makeupCode_TOF(TOFKind k, R* r, char* cdText) {
  std::string data(pStrView(r->data));
  CheckResult result;
  const bool ok = info(k).check(data, r->CDOption, r->CDMethod, result);
  return finishLinearCheck(ok, std::move(result), cdText);
}

double calcFullWidth_TOF(TOFKind k, const R* r, const ComposedCode& code) {
  const LinearSymbol s = symbolOf(k, *r, code.composed);
  return linearFullWidth(s.width() / kPointsPerMM, linearFrameParams(*r), r->heightKind);
}

int64_t pathCount_TOF(TOFKind k, const R* r, const ComposedCode& code) {
  return linearPathCount(linearFrameParams(*r), symbolOf(k, *r, code.composed));
}

ASErr formTOF(TOFKind k, const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix, bool oldOrigin) {
  LinearTextRequest t;
  t.text = code.typed;
  t.font = &r->font;
  const bool perCharacter = k != TOFKind::Interleaved && t.text.size() == code.composed.size();
  t.align = r->textAlign == text_align::kPerCharacter && !perCharacter ? text_align::kCentred : r->textAlign;
  return formLinearSymbol(pi, linearFrameParams(*r), symbolOf(k, *r, code.composed), t, matrix, oldOrigin);
}

namespace {

// A record with its kind, for the untyped drivers.
struct TOFJob {
  TOFKind kind;
  R* record;
};

ASErr genTOFWith(void* p, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag, ArtBuildState& state) {
  const TOFJob* j = static_cast<const TOFJob*>(p);
  const R& r = *j->record;
  LinearFormFn form = [](const void* q, const ComposedCode& c, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
    const TOFJob* t = static_cast<const TOFJob*>(q);
    return formTOF(t->kind, t->record, c, pi, m, oldOrigin);
  };
  const int64_t paths = linearPathCount(linearFrameParams(r), symbolOf(j->kind, r, code.composed));
  const int64_t texts = r.text_f ? static_cast<int64_t>(code.typed.size()) : 0;
  return genLinearBarcodeWith({makeLinearRequest(r), j, paths, texts, form}, code, matrix, mergeFlag, state);
}

}  // namespace

ASErr genBarcode_TOF(TOFKind k, R* r, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                     const ArtWorkArea& area) {
  TOFJob job{k, r};
  return genLinearBarcode(&job, code, info(k).code, genTOFWith, *matrix, mergeFlag, area);
}

ASErr genBarcodeWith_TOF(TOFKind k, R* r, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                         ArtBuildState& state) {
  TOFJob job{k, r};
  return genTOFWith(&job, code, matrix, mergeFlag, state);
}

ASErr generateBarcode_TOF(TOFKind k, R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  TOFJob job{k, r};
  return generateLinearBarcode(
      &job, frameArt, shown, area, info(k).code,
      [](void* p) {
        TOFJob* j = static_cast<TOFJob*>(p);
        return makeupCode_TOF(j->kind, j->record, nullptr);
      },
      genTOFWith);
}

ASErr setTagParams_TOF(TOFKind k, AIArtHandle art, const R* r) {
  return r ? writeLinearTags(art, r, &r->head, kindRow(k), tableOf(k), tagOrder(k)) : kNoErr;
}

ASErr getTagParams_TOF(TOFKind k, AIArtHandle art, R* r, bool dataOnly) {
  if (!r) return kNoErr;
  const LinearTagPlan plan{"X Y Z", "X", "A B C D F G I J K L M N O P P0 Q R R0 S T U V W b c A2 A3 A4",
                           "E", offsetof(R, CDOption), offsetof(R, CDMethod), info(k).legacyCDMethod,
                           "a", "H", offsetof(R, thickThinRatio), offsetof(R, thinBarWidth)};
  const ASErr err = readLinearTags(art, r, &r->head, kindRow(k), tableOf(k), plan, dataOnly);
  if (dataOnly || !info(k).hasGap || (err && err != kDataTagMissingErr)) return err;
  const ASErr gapErr = readGapTag(art, kindRow(k), &r->charGap, 0.254);
  return err ? err : gapErr;
}

void setPresetBlockData_TOF(TOFKind k, char* block, const R* r) {
  writeLinearBlock(block, r, &r->head, tableOf(k), blockOrder(k));
}

void getPresetBlockData_TOF(TOFKind k, const char* block, R* r, ai_int16 index) {
  readLinearBlock(block, r, tableOf(k), blockOrder(k), index, 1.75);
  if (index == -2 && k == TOFKind::Interleaved) setPStr(r->data, "1490123456789");
}

ComposedCode makeupCode_2of5(R* r, char* cdText) { return makeupCode_TOF(TOFKind::Interleaved, r, cdText); }
ASErr generateBarcode_2of5(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) { return generateBarcode_TOF(TOFKind::Interleaved, r, frameArt, shown, area); }

}  // namespace quox
