// The periodical code's default set-up, check and make-up into the global block, full width,
// layout, generation, tags and preset blocks.
#include "symbologies/ean_upc/magazine_frame.h"

#include <cstring>

#include "foundation/data_report.h"
#include "foundation/bc_colors.h"
#include "foundation/global_fields.h"
#include "foundation/ocr_font.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "foundation/sjis_convert.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/family_art.h"
#include "symbologies/ean_upc/family_fonts.h"
#include "symbologies/ean_upc/layout_common.h"
#include "symbologies/ean_upc/magazine.h"

namespace quox::ean_upc {

namespace {

using Z = _Params_MAGZ_;

const SymbologyKind& magzRow() { return symbologyOf(BarcodeKind::Magazine); }

constexpr FieldRow kFields[] = {
    QUOX_FIELD(Z, "B", Short, heightKind),       QUOX_FIELD(Z, "C", Real, height),
    QUOX_FIELD(Z, "D", Real, scale),           QUOX_FIELD(Z, "E", Real, widthAdjust),
    QUOX_FIELD(Z, "F", Short, addonKind),        QUOX_FIELD(Z, "G", Real, dataBarHeight),
    QUOX_FIELD(Z, "J", Real, leftMargin),      QUOX_FIELD(Z, "K", Real, rightMargin),
    QUOX_FIELD(Z, "L", Real, topMargin),       QUOX_FIELD(Z, "M", Real, bottomMargin),
    QUOX_FIELD(Z, "N", Real, centerMargin),    QUOX_FIELD(Z, "Q", Flag, frameOpaque_f),
    QUOX_FIELD(Z, "Q0", Real, frameOpacity),   QUOX_FIELD(Z, "R", Short, font.fontIndex),
    QUOX_FIELD(Z, "r", Short, zasshiCodeFont.fontIndex), QUOX_FIELD(Z, "S", PStr, font.fontFace),
    QUOX_FIELD(Z, "S0", Long, font.fontFormat),  QUOX_FIELD(Z, "s", PStr, zasshiCodeFont.fontFace),
    QUOX_FIELD(Z, "s0", Long, zasshiCodeFont.fontFormat), QUOX_FIELD(Z, "T", Real, font.fontSize),
    QUOX_FIELD(Z, "t", Real, zasshiCodeFont.fontSize), QUOX_FIELD(Z, "U", Real, textLeadingRatio),
    QUOX_FIELD(Z, "u", Short, zasshiCodeTextAlign), QUOX_FIELD(Z, "V", Real, textHrzPos),
    QUOX_FIELD(Z, "v", Real, zasshiCodeHrzPos), QUOX_FIELD(Z, "Y", Real, textVrtPos),
    QUOX_FIELD(Z, "y", Real, zasshiCodeVrtPos), QUOX_FIELD(Z, "Z", Real, tracking),
    QUOX_FIELD(Z, "z", Real, zasshiCodeTracking), QUOX_FIELD(Z, "a", Real, tHScale),
    QUOX_FIELD(Z, "p", Real, zasshiCodeTHScale), QUOX_FIELD(Z, "b", DataPStr, data),
    QUOX_FIELD(Z, "c", DataPStr, addonData),     QUOX_FIELD(Z, "d", Flag, zasshiCodeText_f),
    QUOX_FIELD(Z, "e", CStr, zasshiCodePrefixText), QUOX_FIELD(Z, "f", CStr, zasshiCodeSeparator1),
    QUOX_FIELD(Z, "g", CStr, zasshiCodeSeparator2), QUOX_FIELD(Z, "h", CStr, zasshiCodeSuffixText),
    QUOX_FIELD(Z, "i", Flag, outlineText_f),     QUOX_FIELD(Z, "n", Flag, textTwoLines_f),
    QUOX_FIELD(Z, "o", Short, textAlign),        QUOX_FIELD(Z, "q", Flag, roundCap_f),
    QUOX_FIELD(Z, "A2", Flag, symbolReverse_f),  QUOX_FIELD(Z, "A3", Flag, barOverprint_f),
    QUOX_FIELD(Z, "A4", Flag, textOverprint_f),
};

const FieldRow& field(const char* key) {
  const FieldRow* f = findField(kFields, key);
  return f ? *f : kFields[0];  // every key asked for is in the table
}

// The four magazine-code pieces: the preset key (UTF-8) and the tag keys (UTF-8, Shift_JIS).
struct Piece {
  const char* utf8Tag;
  const char* block;
  size_t offset, size;
};
const Piece kPieces[] = {
    {"j", "e", offsetof(Z, zasshiCodePrefixText), kZasshiTextFieldSize},
    {"k", "f", offsetof(Z, zasshiCodeSeparator1), kZasshiSeparatorFieldSize},
    {"l", "g", offsetof(Z, zasshiCodeSeparator2), kZasshiSeparatorFieldSize},
    {"m", "h", offsetof(Z, zasshiCodeSuffixText), kZasshiTextFieldSize},
};
char* pieceOf(Z* r, const Piece& p) { return reinterpret_cast<char*>(r) + p.offset; }
const char* pieceOf(const Z* r, const Piece& p) { return reinterpret_cast<const char*>(r) + p.offset; }

constexpr const char* kHead[] = {"B", "C", "D", "E", "F", "G", "J", "K", "L", "M", "N"};
constexpr const char* kFontsAndTexts[] = {"R", "r", "S", "S0", "s", "s0", "T", "t", "U", "u", "V", "v",
                                          "Y", "y", "Z", "z", "a", "p", "b", "c", "d"};
constexpr const char* kTail[] = {"i", "n", "o", "q", "A2", "A3", "A4"};

void factoryTextPlaces(Z* r) {
  r->textHrzPos = (r->textTwoLines_f ? 13 : 19) * monoCharWidthPt(r->font) / kMmToPt + 3.63;
  r->textVrtPos = -fontAscentPt(r->font) / kMmToPt;
  r->zasshiCodeVrtPos = -fontAscentPt(r->zasshiCodeFont) / kMmToPt;
}

void factoryFonts(Z* r) {
  setFamilyDefaultFont(r->font, 0);
  r->font.fontSize = sizeFor275mm(r->font);
  setFamilyJapaneseFont(r->zasshiCodeFont, 0);
  r->zasshiCodeFont.fontSize = sizeFor275mm(r->zasshiCodeFont);
}

// Left, centre, and right for every other stored value.
int16_t justificationOf(int16_t align) {
  return align == line_align::kLeft ? kJustifyLeft : align == line_align::kCentre ? kJustifyCenter : kJustifyRight;
}

}  // namespace

void setFactoryValuesMAGZ(Z* r) {
  const _BARCODE_COMMON_DATA_ head = r->head;
  // The add-on kind follows the data already made up; a record fresh from the
  // allocator holds no such value yet, and then the factory data's 5-digit add-on counts.
  const int16_t addonKind = r->addonKind;
  *r = Z{};
  r->head = head;
  r->addonKind = addonKind >= kAddonInvalid && addonKind <= kAddon5 ? addonKind : int16_t(kAddon5);
  setPStr(r->data, "491012345074");
  setPStr(r->addonData, "00680");
  setCStr(r->zasshiCodePrefixText, "雑誌");
  setCStr(r->zasshiCodeSeparator1, "-");
  setCStr(r->zasshiCodeSeparator2, "/");
  factoryFonts(r);
  r->font.fontSize = 7.83;
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
  factoryTextPlaces(r);
  initBCColor(r->head.colors);
  setCStr(r->head.presetFileName, magzRow().presetFileName);
}

int64_t textCountMAGZ(const Z&, const ComposedCode& code) { return int64_t(code.typed.size() + code.addon.size()) + 2; }

ASErr formMagazineCode(const Z& r, const MagzLayoutInput& in, PI* pi, const AIRealMatrix& matrix) {
  if (!pi || !pi->paths) return kBadParameterErr;
  std::vector<BarSpan> bars = barsEanUpc(kindInfo(EanUpcKind::JAN13), in.composedCode, r.centerMargin);
  if (bars.empty() || int64_t(bars.size()) + 1 > pi->pathCount) return kBadParameterErr;
  pi->pathCount = int64_t(bars.size()) + 1;
  const double A = addonWidth(in.composedCode.size() - 13);
  const double width = r.leftMargin + kEan13Width + r.rightMargin + (A > 0 ? r.centerMargin + A : 0);
  setRectPath(pi->paths[0], pt(width), pt(r.topMargin + r.dataBarHeight + r.bottomMargin));
  pi->paths[0].grouping = 1;
  pi->lastFullPath = 1;
  const LayoutFinish finish(finishOptionsOf(r), matrix);
  const double x0 = pt(r.leftMargin), top = -pt(r.topMargin), bottom = top - pt(r.dataBarHeight);
  for (size_t i = 0; i < bars.size(); ++i)
    finish.bar(pi->paths[i + 1], x0 + pt(bars[i].left), x0 + pt(bars[i].right), top, bottom);
  TextWriter tw(pi, finish);
  if (tw.enabled()) {
    TextLook look;
    look.fontIndex = fontListIndexFromTheFace(r.font);
    look.fontSize = r.font.fontSize;
    look.tracking = r.tracking;
    look.hScale = r.tHScale;
    look.leading = r.textTwoLines_f ? r.font.fontSize * r.textLeadingRatio : 0;
    // The digit text is anchored where a 5-digit add-on ends, whatever the add-on.
    tw.add(look, pt(r.leftMargin + kEan13Width + r.centerMargin + kAddon5Width + r.textHrzPos),
           pt(r.textVrtPos - r.topMargin), justificationOf(r.textAlign),
           magzDigitText(in.typedData, in.typedAddon, r.textTwoLines_f));
    if (r.zasshiCodeText_f) {
      ZasshiCodeTextFields f;
      f.zasshiCodePrefixText = cStrView(r.zasshiCodePrefixText);
      f.zasshiCodeSeparator1 = cStrView(r.zasshiCodeSeparator1);
      f.zasshiCodeSeparator2 = cStrView(r.zasshiCodeSeparator2);
      f.zasshiCodeSuffixText = cStrView(r.zasshiCodeSuffixText);
      TextLook z;
      z.fontIndex = fontListIndexFromTheFace(r.zasshiCodeFont);
      z.fontSize = r.zasshiCodeFont.fontSize;
      z.tracking = r.zasshiCodeTracking;
      z.hScale = r.zasshiCodeTHScale;
      z.colorIndex = 2;
      tw.add(z, pt(r.leftMargin + r.zasshiCodeHrzPos), pt(r.zasshiCodeVrtPos - r.topMargin),
             justificationOf(r.zasshiCodeTextAlign), zasshiCodeText(in.typedData, f));
    }
    tw.finish();
  }
  finish.frame(pi, 1);
  return kNoErr;
}

}  // namespace quox::ean_upc

using namespace quox::ean_upc;

ASErr setupDefaultParms_MAGZ(SPPluginRef, quox::_Params_MAGZ_* r) {
  if (!r) return kBadParameterErr;
  if (quox::readPresetData(r, -1) == kNoErr) return kNoErr;
  setFactoryValuesMAGZ(r);
  return quox::newPresetFile(r);
}

bool checkMAGZData(unsigned char* data, const unsigned char* addon, char* cdText, quox::ComposedCode* code) {
  quox::clearDataReport();
  setCdText(cdText, '?');
  if (!data) return false;
  std::string text(pStrView(std::span(data, 256)));
  CheckedCode out;
  if (!checkMAGZCode(text, pStrView(std::span(addon, 256)), out)) return false;
  setPStr(std::span(data, 256), text);
  if (code) *code = quox::fittedCode(out.typedDataStr, out.typedAddonStr, out.composedCodeStr);
  setCdText(cdText, out.cdText[0]);
  return true;
}

quox::ComposedCode makeupCode_MAGZ(quox::_Params_MAGZ_* r, char* cdText) {
  setCdText(cdText, '?');
  if (!r) return {};
  unsigned char data[256];
  std::memcpy(data, r->data, sizeof data);
  quox::ComposedCode code;
  if (!checkMAGZData(data, r->addonData, cdText, &code)) {
    r->addonKind = kAddonInvalid;
    return {};
  }
  r->addonKind = addonKindFromComposed(code.composed.size(), 13);
  return code;
}

double calcFullWidth_MAGZ(const quox::_Params_MAGZ_* r) {
  if (!r) return 0;
  return fullWidthMAGZ({r->heightKind, r->leftMargin, r->rightMargin, r->centerMargin, r->addonKind});
}

ASErr formMAGZ(const quox::_Params_MAGZ_* r, const quox::ComposedCode& code, quox::PI* pi, const AIRealMatrix* matrix) {
  if (!r || !matrix) return kBadParameterErr;
  return formMagazineCode(*r, {code.composed, code.typed, code.addon}, pi, *matrix);
}

// The code drawn at a matrix on an explicit art-build state.
ASErr genMagzWith(const quox::_Params_MAGZ_* r, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                  int mergeFlag, quox::ArtBuildState& state) {
  if (r->addonKind < kAddonNone || r->addonKind > kAddon5) return kNoErr;
  RequestFlags flags{r->art, r->frameOpaque_f, r->frameOpacity, 1, r->outlineText_f, r->symbolReverse_f,
                     r->barOverprint_f, r->textOverprint_f};
  quox::Params_MakeupBC request = makeRequest(r->head, flags);
  PIGuard guard;
  guard.pi.pathCount = kindInfo(EanUpcKind::JAN13).pathCounts[r->addonKind - 1];
  guard.pi.textCount = textCountMAGZ(*r, code);
  if (ASErr err = setupBarcodePathInfo(&guard.pi)) return err;
  if (ASErr err = setupTextsInfo(&guard.pi)) return err;
  if (ASErr err = formMAGZ(r, code, &guard.pi, matrix)) return err;
  return quox::transAIObjectsWith(&request, &guard.pi, mergeFlag, &state);
}

ASErr genBarcode_MAGZ(quox::_Params_MAGZ_* r, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                      int mergeFlag, const quox::ArtWorkArea& area) {
  if (!r || !matrix) return kBadParameterErr;
  return quox::buildInArea(area, magzRow().symbologyCode, mergeFlag, [&](quox::ArtBuildState& state) {
    return genMagzWith(r, code, matrix, mergeFlag, state);
  });
}

ASErr generateBarcode_MAGZ(quox::_Params_MAGZ_* r, AIArtHandle frameArt, const quox::MadeCode& shown,
                           const quox::ArtWorkArea& area) {
  if (!r || !shown.ready) return kNoErr;
  AIRealMatrix matrix;
  if (ASErr err = placementFor(frameArt, magzRow().symbologyCode, &matrix)) return err;
  char cd[2];
  const quox::ComposedCode code = makeupCode_MAGZ(r, cd);
  if (!code) {
    quox::tellCodeGone(area);  // the data no longer make a code
    return -1;
  }
  return quox::buildInArea(area, magzRow().symbologyCode, 0, [&](quox::ArtBuildState& state) {
    return genMagzWith(r, code, &matrix, 0, state);
  });
}

ASErr setTagParams_MAGZ(AIArtHandle art, const quox::_Params_MAGZ_* r) {
  if (!r) return kNoErr;
  if (ASErr err = quox::setKindTag(art, magzRow())) return err;
  for (const char* key : kHead)
    if (ASErr err = writeTagField(art, field(key), r)) return err;
  for (const char* key : {"Q", "Q0"})
    if (ASErr err = writeTagField(art, field(key), r)) return err;
  for (const char* key : kFontsAndTexts)
    if (ASErr err = writeTagField(art, field(key), r)) return err;
  for (const Piece& p : kPieces) {
    char text[256];
    setCStr(text, cStrView(std::span(pieceOf(r, p), p.size)));
    if (ASErr err = quox::setTagChar(art, p.utf8Tag, text)) return err;
    // Older readers take the Shift_JIS form where every character has one.
    if (quox::UTF8_To_ShiftJIS_IfCanMap(text, true, quox::foundationGlobals().textEncoding))
      if (ASErr err = quox::setTagCharWithCheck(art, p.block, text)) return err;
  }
  for (const char* key : kTail)
    if (ASErr err = writeTagField(art, field(key), r)) return err;
  return quox::setTagBCColorParams(art, &r->head);
}

ASErr getTagParams_MAGZ(AIArtHandle art, quox::_Params_MAGZ_* r, bool dataOnly) {
  if (!r) return kNoErr;
  quox::TagKeyFormat fmt;
  if (ASErr err = quox::readTagKeyFormat(art, magzRow(), &fmt)) return err;
  uint8_t dataMissing = 0, addonMissing = 0, pieceMissing = 0;
  ASErr err = readTagField(art, fmt, field("b"), r, &dataMissing);
  if (!err) err = readTagField(art, fmt, field("c"), r, &addonMissing);
  auto read = [&](const char* key) { return readTagField(art, fmt, field(key), r); };
  auto realOrFixed = [&](const char* key, double* v) {
    return fmt.current ? quox::getTagAIReal(art, key, v) : readTagFixedAsReal(art, fmt, key, v);
  };
  if (!err && !dataOnly) {
    for (const char* key : {"B", "C", "D", "E", "F", "G", "J", "K", "L", "M", "N", "Q"})
      if (!err) err = read(key);
    if (!err && read("Q0") != kNoErr) r->frameOpacity = 0;
    for (const char* key : {"R", "r", "S"})
      if (!err) err = read(key);
    if (!err && read("S0") != kNoErr) r->font.fontFormat = -1;
    if (!err) err = read("s");
    if (!err && read("s0") != kNoErr) r->zasshiCodeFont.fontFormat = -1;
    if (!err) err = realOrFixed("T", &r->font.fontSize);
    if (!err) err = realOrFixed("t", &r->zasshiCodeFont.fontSize);
    for (const char* key : {"U", "u", "V", "v", "Y", "y"})
      if (!err) err = read(key);
    if (!err) err = realOrFixed("Z", &r->tracking);
    if (!err) err = realOrFixed("z", &r->zasshiCodeTracking);
    if (!err) err = realOrFixed("a", &r->tHScale);
    if (!err) err = realOrFixed("p", &r->zasshiCodeTHScale);
    if (!err) err = read("d");
    for (const Piece& p : kPieces) {
      if (err) break;
      char text[256] = {};
      uint8_t missing = 0;
      if (quox::getTagCharWithCheck(art, tagName(fmt, p.utf8Tag).c_str(), text, sizeof text, &missing) != kNoErr || missing) {
        missing = 0;
        if (quox::getTagCharWithCheck(art, tagName(fmt, p.block).c_str(), text, sizeof text, &missing) == kNoErr &&
            !missing)
          quox::ShiftJIS_To_UTF8(text, sizeof text, true, quox::foundationGlobals().textEncoding);
        else
          pieceMissing = 1, text[0] = 0;
      }
      setCStr(std::span(pieceOf(r, p), p.size), text);
    }
    if (!err && read("i") != kNoErr) r->outlineText_f = 0;
    if (!err && read("n") != kNoErr) r->textTwoLines_f = 1;
    if (!err && read("o") != kNoErr) r->textAlign = 2;
    if (!err && read("q") != kNoErr) r->roundCap_f = 0;
    if (!err && read("A2") != kNoErr) r->symbolReverse_f = 0;
    if (!err && read("A3") != kNoErr) r->barOverprint_f = 0;
    if (!err && read("A4") != kNoErr) r->textOverprint_f = 0;
    if (!err) err = quox::getTagBCColorParams(art, &r->head);
  }
  return dataMissing || addonMissing || pieceMissing ? quox::kDataTagMissingErr : err;
}

void setPresetBlockData_MAGZ(char* block, const void* record) {
  const auto* r = static_cast<const quox::_Params_MAGZ_*>(record);
  if (!block || !r) return;
  quox::setHeader_toBlockData(block, r->head.presetName);
  for (const char* key : kHead) writeBlockField(block, field(key), r);
  for (const char* key : {"Q0", "Q"}) writeBlockField(block, field(key), r);
  for (const char* key : kFontsAndTexts) writeBlockField(block, field(key), r);
  for (const char* key : {"e", "f", "g", "h"}) writeBlockField(block, field(key), r);
  for (const char* key : kTail) writeBlockField(block, field(key), r);
  quox::setPresetBlockDataBCColor(block, &r->head);
}

void getPresetBlockData_MAGZ(const char* block, void* record, ai_int16 index) {
  auto* r = static_cast<quox::_Params_MAGZ_*>(record);
  if (!block || !r) return;
  for (const FieldRow& f : kFields) readBlockField(block, f, r);
  if (!readBlockField(block, field("Q0"), r) || index == -2) r->frameOpacity = 0;
  if (!readBlockField(block, field("S0"), r)) r->font.fontFormat = -1;
  if (!readBlockField(block, field("s0"), r)) r->zasshiCodeFont.fontFormat = -1;
  if (!readBlockField(block, field("i"), r)) r->outlineText_f = 0;
  if (!readBlockField(block, field("n"), r)) r->textTwoLines_f = 1;
  if (!readBlockField(block, field("o"), r)) r->textAlign = 2;
  for (const char* key : {"q", "A2", "A3", "A4"})
    if (!readBlockField(block, field(key), r)) *(reinterpret_cast<uint8_t*>(r) + field(key).offset) = 0;
  if (index == -2) {
    // "Default Setting": the fonts and the text places follow the installed fonts.
    r->rightMargin = 3.63;
    r->textTwoLines_f = 1;
    factoryFonts(r);
    r->zasshiCodeHrzPos = -5.0;
    factoryTextPlaces(r);
  }
  quox::getPresetBlockDataBCColor(block, &r->head, false);
}
