// The book code's default set-up, checks into the global block, full size and generation.
#include "symbologies/ean_upc/book_frame.h"

#include <cstring>

#include "foundation/data_report.h"
#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIText.h"
#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/family_art.h"
#include "symbologies/ean_upc/family_fonts.h"

namespace quox::ean_upc {

namespace {

using B = _Params_BOOK_;

// Turns a book record into drawn art in stages: the make-up reads the record's texts and returns
// the digits of both symbols, the generation reserves paths and texts for them, and the layout
// fills these in at a matrix. The make-up also publishes the data report, so a caller can learn
// why a code was refused. The path count worked out here is checked again by the layout, so the
// two formulas must change together. Default set-up takes the stored preset and falls back to
// factory values.
const SymbologyKind& bookRow() { return symbologyOf(BarcodeKind::Book); }

BookCodeFields fieldsOf(const B& r) {
  BookCodeFields f;
  f.isbnType = r.isbnType;
  f.ISBNCode = pStrView(r.ISBNCode);
  f.CPCode = pStrView(r.CPCode);
  f.JANPrfx1 = pStrView(r.JANPrfx1);
  f.JANPrfx2 = pStrView(r.JANPrfx2);
  return f;
}

// The page's check texts are 11-byte fields; a caller may leave one out.
void copyText(char* out, std::string_view text) {
  if (out) setCStr(std::span(out, 11), text);
}

// The placement on a point text: its anchor as origin, the text's own orientation kept.
ASErr placementOnText(AIArtHandle text, AIRealMatrix* matrix) {
  AIRealPoint anchor;
  if (ASErr err = sAITextFrame->GetTextAnchor(text, &anchor)) return err;
  *matrix = AIRealMatrix{1, 0, 0, 1, anchor.h, anchor.v};
  return kNoErr;
}

}  // namespace

void setFactoryValuesBOOK(B* r) {
  // The head is saved because `B{}` would wipe it; its colours and preset file name are still set
  // afresh at the end.
  const _BARCODE_COMMON_DATA_ head = r->head;
  *r = B{};
  r->head = head;
  setPStr(r->ISBNCode, "4-77777-123");
  setPStr(r->CPCode, "C2000 \xC2\xA5" "1750E");
  setPStr(r->JANPrfx1, "978");
  setPStr(r->JANPrfx2, "192");
  setFamilyDefaultFont(r->font, 3.63);
  r->isbnFont = r->font;
  // Has to follow the font copy. The baseline goes one ascent below the symbol's top edge, which
  // brings the top of the letters level with the bars.
  r->isbnVrtPos = -fontAscentPt(r->isbnFont);
  setFamilyJapaneseFont(r->dPriceFont, 3.63);
  // The default price texts come from the member initialisers of DisplayPriceFields, so they are
  // kept in one place.
  const DisplayPriceFields d;
  setCStr(r->dPricePart1, d.dPricePart1);
  setCStr(r->dPricePart2, d.dPricePart2);
  setCStr(r->dPricePart3, d.dPricePart3);
  setCStr(r->dPricePartT1, d.dPricePartT1);
  setCStr(r->dPricePartT2, d.dPricePartT2);
  setCStr(r->dPricePartT3, d.dPricePartT3);
  setCStr(r->dPricePartT5, d.dPricePartT5);
  setCStr(r->dPricePartT6, d.dPricePartT6);
  initBCColor(r->head.colors);
  setCStr(r->head.presetFileName, bookRow().presetFileName);
}

// One path for the frame and 30 bars per EAN-13 symbol: 31 with the ISBN symbol, 61 with both, 1
// with neither. The price symbol alone gives 0, as nothing is drawn then.
int64_t pathCountBOOK(const B& r) {
  if (r.jan2Put_f && !r.jan1Put_f) return 0;
  return 1 + 30 * ((r.jan1Put_f ? 1 : 0) + (r.jan2Put_f ? 1 : 0));
}

// Reserves 13 texts per symbol where the digits stand singly, otherwise one. The ISBN line, the
// display price and two symbols with spread digits make 1 + 1 + 26 = 28.
int64_t textCountBOOK(const B& r) {
  const int64_t symbols = r.jan1Put_f ? 1 + (r.jan2Put_f ? 1 : 0) : 0;
  const bool perDigit = r.textAlign == book_text_style::kSpread || r.textAlign == book_text_style::kEqualCells ||
                        r.symbolStyle == book_style::kLongGuards;
  return (r.isbnPut_f ? 1 : 0) + (r.dPricePut_f ? 1 : 0) + symbols * (perDigit ? 13 : 1);
}

}  // namespace quox::ean_upc

using namespace quox::ean_upc;

ASErr setupDefaultParms_BOOK(SPPluginRef, quox::_Params_BOOK_* r) {
  if (!r) return kBadParameterErr;
  // Any failed read ends in a factory reset, so outside the head nothing of a partial read
  // survives. The result is then that of writing the new preset file.
  if (quox::readPresetData(r, -1) == kNoErr) return kNoErr;
  setFactoryValuesBOOK(r);
  return quox::newPresetFile(r);
}

bool checkBOOKData(unsigned char* s, bool append, std::string& composed) {
  if (!append) composed.clear();
  if (!s) return false;
  std::string text(pStrView(std::span(s, 256)));
  // The check extends a copy, so a refused symbol leaves both `s` and the digits gathered so far
  // as they were.
  std::string grown = composed;
  if (!checkBOOKCode(text, append, grown)) return false;
  setPStr(std::span(s, 256), text);
  composed = quox::fittedCode("", "", grown).composed;
  return true;
}

quox::ComposedCode makeupCode_BOOK(const quox::_Params_BOOK_* r, char* ISBNCheckDigit, char* JANPart1,
                                   char* JANPart2) {
  quox::clearDataReport();
  // The placeholders go in first, so a null record still leaves defined texts in the caller's
  // buffers.
  copyText(ISBNCheckDigit, "?");
  copyText(JANPart1, "?");
  copyText(JANPart2, "?");
  if (!r) return {};
  BookCodeTexts out;
  const bool valid = makeupBOOKCode(fieldsOf(*r), out);
  // Published before the validity test, because a refusal is just what the report has to explain.
  // The three texts are copied out before it too, so a part that was made still shows.
  quox::publishDataReport(out.report);
  copyText(ISBNCheckDigit, out.ISBNCheckDigit);
  copyText(JANPart1, out.JANPart1);
  copyText(JANPart2, out.JANPart2);
  if (!valid) return {};
  return quox::fittedCode(out.typedDataStr, "", out.composedCodeStr);
}

void calcFullSize_BOOK(const quox::_Params_BOOK_* r, double* width, double* height) {
  if (!r) return;
  BookSizeParams p;
  p.jan1Put_f = r->jan1Put_f;
  p.jan2Put_f = r->jan2Put_f;
  p.dataBarHeight = r->dataBarHeight;
  p.leftMargin = r->leftMargin;
  p.rightMargin = r->rightMargin;
  p.topMargin = r->topMargin;
  p.bottomMargin = r->bottomMargin;
  p.centerMargin = r->centerMargin;
  const BookSize size = fullSizeBOOK(p);
  if (width) *width = size.width;
  if (height) *height = size.height;
}

ASErr formBOOK(const quox::_Params_BOOK_* r, const quox::ComposedCode& code, quox::PI* pi, const AIRealMatrix* matrix) {
  if (!r || !matrix) return kBadParameterErr;
  return formBookCode(*r, BookLayoutInput{code.composed, code.typed}, pi, *matrix);
}

// The code drawn at a matrix on an explicit art-build state.
ASErr genBookWith(const quox::_Params_BOOK_* r, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                  int mergeFlag, quox::ArtBuildState& state) {
  if (r->jan2Put_f && !r->jan1Put_f) return kNoErr;  // the price symbol is never drawn alone
  const bool symbols = r->jan1Put_f || r->jan2Put_f;
  RequestFlags flags{r->art, r->frameOpaque_f, r->frameOpacity, uint8_t(symbols || r->isbnPut_f), r->outlineText_f,
                     r->symbolReverse_f, r->barOverprint_f, r->textOverprint_f};
  quox::Params_MakeupBC request = makeRequest(r->head, flags);
  PIGuard guard;
  guard.pi.pathCount = pathCountBOOK(*r);
  guard.pi.textCount = textCountBOOK(*r);
  if (ASErr err = setupBarcodePathInfo(&guard.pi)) return err;
  if (request.text_f)
    if (ASErr err = setupTextsInfo(&guard.pi)) return err;
  if (ASErr err = formBOOK(r, code, &guard.pi, matrix)) return err;
  return quox::transAIObjectsWith(&request, &guard.pi, mergeFlag, &state);
}

ASErr genBarcode_BOOK(quox::_Params_BOOK_* r, const quox::ComposedCode& code, const AIRealMatrix* matrix,
                      int mergeFlag, const quox::ArtWorkArea& area) {
  if (!r || !matrix) return kBadParameterErr;
  return quox::buildInArea(area, bookRow().symbologyCode, mergeFlag, [&](quox::ArtBuildState& state) {
    return genBookWith(r, code, matrix, mergeFlag, state);
  });
}

ASErr generateBarcode_BOOK(quox::_Params_BOOK_* r, AIArtHandle frameArt, const quox::MadeCode& shown,
                           const quox::ArtWorkArea& area) {
  if (!r || !shown.ready) return kNoErr;
  AIRealMatrix matrix;
  int16_t type = 0;
  if (frameArt) {
    if (ASErr err = sAIArt->GetArtType(frameArt, &type)) return err;
  }
  // A point text gives its anchor as origin; other art, and no frame at all, goes through
  // placementFor. `type` stays 0 without a frame.
  if (frameArt && type == kTextFrameArt) {
    if (ASErr err = placementOnText(frameArt, &matrix)) return err;
  } else if (ASErr err = placementFor(frameArt, bookRow().symbologyCode, &matrix)) {
    return err;
  }
  char cd[11], part1[11], part2[11];
  // The code is made again from the record, and `shown` merely decides whether to draw. The three
  // texts are dropped here.
  const quox::ComposedCode code = makeupCode_BOOK(r, cd, part1, part2);
  if (!code) {
    quox::tellCodeGone(area);  // the data no longer make a code
    return -1;
  }
  return quox::buildInArea(area, bookRow().symbologyCode, 0, [&](quox::ArtBuildState& state) {
    return genBookWith(r, code, &matrix, 0, state);
  });
}
