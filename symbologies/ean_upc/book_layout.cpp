// Layout of the book code: the ISBN symbol over the price symbol, their digit texts, the ISBN line
// and the display price.
#include <string>

#include "foundation/ocr_font.h"
#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/layout_common.h"

namespace quox::ean_upc {

namespace {

using B = _Params_BOOK_;

// Places the book code in points from the frame's top left corner, with y falling downwards, so
// heights are subtracted. formBookCode checks the digits and the reserved paths, writes the frame
// as path 0 and fills a BookFrame that the bar and text steps share. Bars then take the paths from
// 1 on, and the digit texts, the ISBN line and the display price go through one TextWriter when
// texts are enabled. Without symbols the margins stay 0, so the text lines are placed from the
// origin itself.
struct BookFrame {
  double L = 0, T = 0;  // points
  double barHeight = 0, guardHeight = 0;
  double symbolTop[2] = {0, 0};
  int symbols = 0;
};

// The callers tell the three kinds of text apart by the colour index: 1 for the digits, 2 for the
// ISBN line, 3 for the display price.
TextLook lookOf(const _OCRFontInfo_& font, double tracking, double hScale, int16_t colorIndex, double leading = 0) {
  TextLook look;
  look.fontIndex = fontListIndexFromTheFace(font);
  look.fontSize = font.fontSize;
  look.tracking = tracking;
  look.hScale = hScale;
  look.colorIndex = colorIndex;
  look.leading = leading;
  return look;
}

// The alignments of the ISBN line and the display price: 0 left, 1 centre, 2 right, else left.
int16_t justificationOf(int16_t align) {
  return align == line_align::kCentre ? kJustifyCenter : align == line_align::kRight ? kJustifyRight : kJustifyLeft;
}

void placeSymbols(const BookFrame& f, std::string_view code, const LayoutFinish& finish, PI* pi) {
  // Path 0 is the frame. The counter runs on across the symbols, so with 30 bars in each the price
  // symbol fills paths 31 to 60.
  int64_t n = 1;
  for (int s = 0; s < f.symbols; ++s) {
    std::vector<BarSpan> bars;
    appendEAN13Bars(bars, code.substr(size_t(13 * s), 13), 0.0);
    for (const BarSpan& b : bars) {
      const double height = b.role == BarRole::Guard ? f.guardHeight : f.barHeight;
      finish.bar(pi->paths[n++], f.L + pt(b.left), f.L + pt(b.right), f.symbolTop[s], f.symbolTop[s] - height);
    }
  }
}

void digitTexts(const B& r, const BookFrame& f, std::string_view code, TextWriter& tw) {
  const TextLook look = lookOf(r.font, r.tracking, r.tHScale, 1);
  const double W = pt(kEan13Width);
  for (int s = 0; s < f.symbols; ++s) {
    const std::string_view digits = code.substr(size_t(13 * s), 13);
    // Measured from the foot of the plain bars, not of the guards, so long guards do not move the
    // digits. With 5 mm top margin, 11 mm bars and a base line of 3.63 mm, the first baseline lies
    // 19.63 mm below the frame's top.
    const double y = f.symbolTop[s] - f.barHeight - pt(r.baseLinePos);
    auto digit = [&](size_t i) { return digits.substr(i, 1); };
    // Long guards override `textAlign`: the first digit stands left of the bars, digits 1 to 6
    // under the left half and 7 to 12 under the right half, which starts at 17.49 mm.
    if (r.symbolStyle == book_style::kLongGuards) {
      tw.add(look, f.L - pt(textModule[0]), y, kJustifyLeft, digit(0), 1);
      for (size_t k = 1; k <= 6; ++k) tw.add(look, f.L + pt(kDigitCell * double(k)), y, kJustifyCenter, digit(k));
      for (size_t j = 1; j <= 6; ++j)
        tw.add(look, f.L + pt(17.49 + kDigitCell * double(j - 1)), y, kJustifyCenter, digit(6 + j));
      continue;
    }
    switch (r.textAlign) {
      // The outer digits are centred a quarter of the font size inside the bars' edges, with 12
      // equal steps between. At 12 points they run from 3 points after the left edge to 3 points
      // before the right one.
      case book_text_style::kSpread:
        for (size_t k = 0; k < 13; ++k)
          tw.add(look, f.L + r.font.fontSize / 4 + double(k) * (W - r.font.fontSize / 2) / 12, y, kJustifyCenter,
                 digit(k), k == 0 ? 1 : 2);
        break;
      // Digits are centred in 13 equal cells; digit 6 falls on 6.5 / 13, the middle of the symbol.
      case book_text_style::kEqualCells:
        for (size_t k = 0; k < 13; ++k)
          tw.add(look, f.L + (double(k) + 0.5) * W / 13, y, kJustifyCenter, digit(k), k == 0 ? 1 : 2);
        break;
      case book_text_style::kLeft: tw.add(look, f.L, y, kJustifyLeft, digits); break;
      case book_text_style::kCentred: tw.add(look, f.L + W / 2, y, kJustifyCenter, digits); break;
      case book_text_style::kRight: tw.add(look, f.L + W, y, kJustifyRight, digits); break;
      default: break;  // 5 and more: no digit texts
    }
  }
}

DisplayPriceFields displayFieldsOf(const B& r) {
  DisplayPriceFields d;
  d.dPriceDisplayStyle = r.dPriceDisplayStyle;
  d.dPricePart1 = cStrView(r.dPricePart1);
  d.dPricePart2 = cStrView(r.dPricePart2);
  d.dPricePart3 = cStrView(r.dPricePart3);
  d.dPricePartT1 = cStrView(r.dPricePartT1);
  d.dPricePartT2 = cStrView(r.dPricePartT2);
  d.dPricePartT3 = cStrView(r.dPricePartT3);
  d.dPricePartT5 = cStrView(r.dPricePartT5);
  d.dPriceTTax = r.dPriceTTax;
  d.dPricePartT6 = cStrView(r.dPricePartT6);
  return d;
}

void lineTexts(const B& r, const BookFrame& f, std::string_view typed, TextWriter& tw) {
  const bool onSymbol = r.jan1Put_f;
  if (r.isbnPut_f) {
    // A second line exists only when the classification-and-price text is shown as well; otherwise
    // the leading stays 0. The leading is a percentage of the font size: 175 at 12 points gives 21
    // points.
    const bool twoLines = r.cpPut_f && r.isbnTwoLines_f;
    const TextLook look = lookOf(r.isbnFont, r.isbnTracking, r.isbnTHScale, 2,
                                 twoLines ? r.isbnFont.fontSize * r.isbnTextLeading / 100 : 0);
    const std::string line = isbnLineText(typed, r.cpPut_f, r.isbnTwoLines_f, pStrView(r.CPCode));
    if (onSymbol)
      tw.add(look, f.L + r.isbnHrzPos, r.isbnVrtPos - f.T, justificationOf(r.isbnTextAlign), line, 1);
    else
      tw.add(look, 0, 0, justificationOf(r.isbnTextAlign), line, 2);
  }
  if (r.dPricePut_f) {
    const std::string price = displayPriceText(displayFieldsOf(r));
    if (price.empty()) return;  // too long to show: no text
    const TextLook look =
        lookOf(r.dPriceFont, r.dPriceTracking, r.dPriceTHScale, 3, r.dPriceFont.fontSize * r.dPriceTextLeading / 100);
    tw.add(look, f.L + r.dPriceHrzPos, r.dPriceVrtPos - f.T, justificationOf(r.dPriceTextAlign), price,
           onSymbol ? 1 : 2);
  }
}

}  // namespace

ASErr formBookCode(const B& r, const BookLayoutInput& in, PI* pi, const AIRealMatrix& matrix) {
  if (!pi || !pi->paths) return kBadParameterErr;
  if (r.jan2Put_f && !r.jan1Put_f) return kNoErr;
  BookFrame f;
  f.symbols = r.jan1Put_f ? 1 + (r.jan2Put_f ? 1 : 0) : 0;
  // Both symbols' digits are required even when just the ISBN symbol is drawn, since the make-up
  // hands over 26 digits as a whole.
  if (f.symbols > 0 && (in.composedCode.size() != 26 || !allDigits(in.composedCode))) return kBadParameterErr;
  if (1 + 30 * f.symbols > pi->pathCount) return kBadParameterErr;
  // The count shrinks to the paths really filled, in case the caller reserved more.
  pi->pathCount = 1 + 30 * f.symbols;
  double width = 5.0, height = 0;
  if (f.symbols > 0) {
    f.L = pt(r.leftMargin);
    f.T = pt(r.topMargin);
    width = r.leftMargin + r.rightMargin + kEan13Width;
    // With the default margins and two 11 mm symbols this is 5 + 8.63 + 22 + 10 = 45.63 mm.
    height = r.topMargin + r.bottomMargin + r.dataBarHeight * f.symbols + (f.symbols == 2 ? r.centerMargin : 0);
  }
  setRectPath(pi->paths[0], pt(width), pt(height));
  pi->paths[0].grouping = 1;
  pi->lastFullPath = 1;
  f.barHeight = pt(r.dataBarHeight);
  f.guardHeight = f.barHeight + (r.symbolStyle == book_style::kLongGuards ? pt(1.65) : 0);
  f.symbolTop[0] = -f.T;
  // The price symbol starts one bar height and the centre margin below the first: 5 + 11 + 10 = 26
  // mm from the frame's top by default.
  f.symbolTop[1] = -f.T - pt(r.dataBarHeight + r.centerMargin);
  const LayoutFinish finish(finishOptionsOf(r), matrix);
  placeSymbols(f, in.composedCode, finish, pi);
  TextWriter tw(pi, finish);
  if (tw.enabled()) {
    digitTexts(r, f, in.composedCode, tw);
    lineTexts(r, f, in.typedData, tw);
    tw.finish();
  }
  finish.frame(pi, 1);
  return kNoErr;
}

}  // namespace quox::ean_upc
