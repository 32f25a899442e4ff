// Parameter records of the EAN/UPC family: `_Params_EANUPC_` (JAN-13, JAN-8, UPC-A, UPC-E),
// `_Params_BOOK_` (book code) and `_Params_MAGZ_` (periodical code).
#pragma once

#include <cstdint>

#include "foundation/barcode_records.h"

namespace quox {

// `symbolStyle` of JAN-13, JAN-8, UPC-A and UPC-E: the style chosen on the page, which
// sets the margins, bar heights and text style; the layout does not read it.
namespace eanupc_style {
constexpr int16_t kStandard = 0;  // longer guard bars, the digits in groups
constexpr int16_t kFlat = 1;      // guard bars as long as the data bars, the text centred
constexpr int16_t kFree = 2;      // whatever the page's values say
}  // namespace eanupc_style

// `isbnType` of the book code: the 13-digit ISBN form or the 10-digit one (any other value).
namespace isbn_type {
constexpr int16_t kUnchosen = -1;  // readers of stored settings make it the 13-digit form
constexpr int16_t kTenDigits = 0;
constexpr int16_t kThirteenDigits = 1;
}  // namespace isbn_type

// `textAlign` of the JAN/UPC records: the text style of the human-readable digits.
namespace ean_text_style {
constexpr int16_t kUnderBars = 0;     // the standard digits under and beside the bars (quiet-zone marks offered)
constexpr int16_t kLeft = 1;          // the typed data in one line, left; the add-on's above it
constexpr int16_t kCentred = 2;
constexpr int16_t kRight = 3;
constexpr int16_t kOneLine = 4;       // data and add-on in one line, left
constexpr int16_t kCount = 5;         // other stored values place no text
}  // namespace ean_text_style

// `textAlign` of the book code: how the symbol's 13 digits stand under it.
namespace book_text_style {
constexpr int16_t kSpread = 0;      // one by one, from a quarter of the font size in from each end
constexpr int16_t kEqualCells = 1;  // one by one, each centred in a thirteenth of the width
constexpr int16_t kLeft = 2;        // in one line
constexpr int16_t kCentred = 3;
constexpr int16_t kRight = 4;       // other stored values place no digits
}  // namespace book_text_style

// The alignment of a line of text: the book code's ISBN line and display price, the
// periodical code's text and magazine code.
namespace line_align {
constexpr int16_t kLeft = 0;
constexpr int16_t kCentre = 1;
constexpr int16_t kRight = 2;
}  // namespace line_align

// `symbolStyle` of the book code.
namespace book_style {
constexpr int16_t kByTextAlign = 0;   // guard bars as long as the data bars, digits by textAlign
constexpr int16_t kLongGuards = 1;    // guard bars 1.65 mm longer, the EAN-13 digit layout
}  // namespace book_style

// `dPriceDisplayStyle` of the book code.
namespace price_display {
constexpr int16_t kPlain = 0;
constexpr int16_t kWithTax = 1;
}  // namespace price_display

// The record of JAN-13, JAN-8, UPC-A and UPC-E. Lengths in millimetres at 100 %.
struct _Params_EANUPC_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;   // "A3"
  uint8_t textOverprint_f = 0;  // "A4"
  uint8_t frameOpaque_f = 0;    // "Q"
  double frameOpacity = 0;      // "Q0", 0..1
  uint8_t text_f = 1;           // "A"
  int16_t heightKind = 0;       // "B": 0 with bearers, 1 margins and bars, 2 data bars only
  double height = 0;            // "C": kept for the page
  double scale = 1.0;           // "D"
  uint8_t outlineText_f = 0;    // "d"
  uint8_t symbolReverse_f = 0;  // "A2"
  uint8_t roundCap_f = 0;       // "f"
  int16_t symbolStyle = eanupc_style::kFree;  // "e": stored only
  unsigned char data[256] = {};       // "b", length-prefixed
  unsigned char addonData[256] = {};  // "c", length-prefixed
  double widthAdjust = 0;       // "E", micrometres
  int16_t addonKind = 0;        // "F": 0 invalid, 1 none, 2 two digits, 3 five digits
  double dataBarHeight = 0;     // "G"
  double guardBarHeight = 0;    // "H"
  double addonBarHeight = 0;    // "i" (older "I": measured from the data bars)
  double leftMargin = 0;        // "J"
  double rightMargin = 0;       // "K"
  double topMargin = 0;         // "L"
  double bottomMargin = 0;      // "M"
  double centerMargin = 0;      // "N"
  int16_t bearerBarStyle = 2;   // "O": 0 box, 1 top and bottom lines, 2 none
  double bearerBarWidth = 0;    // "P"
  _OCRFontInfo_ font;           // "R", "S", "S0", "T"
  int16_t textAlign = 0;        // "U": text style 0..4
  double baseLinePos = 3.08;    // "V"
  uint8_t adText_f = 1;         // "W"
  uint8_t quietZoneMark_f = 0;  // "X"
  double adBaseLinePos = 0;     // "y" (older "Y": measured from the data bars)
  double tracking = 0;          // "Z"
  double tHScale = 100;         // "a", percent
  AIArtHandle art = nullptr;    // never stored
};

// Length-prefixed texts of the book code hold 63 bytes.
constexpr size_t kBookCodeFieldSize = 64;
constexpr size_t kDPriceFieldSize = 256;

// The record of the book code. Lengths in millimetres, positions of the ISBN line and the
// display price in points.
struct _Params_BOOK_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;   // "A3"
  uint8_t textOverprint_f = 0;  // "A4"
  uint8_t frameOpaque_f = 0;    // "M"
  double frameOpacity = 0;      // "M0"
  int16_t isbnType = isbn_type::kUnchosen;  // "g"
  uint8_t isbnPut_f = 1;        // "A"
  uint8_t cpPut_f = 1;          // "h"
  uint8_t jan1Put_f = 1;        // "i"
  uint8_t jan2Put_f = 1;        // "B"
  uint8_t dPricePut_f = 1;      // "n"
  int16_t symbolStyle = book_style::kByTextAlign;  // "b0"
  double scale = 1.0;           // "C"
  uint8_t outlineText_f = 0;    // "j"
  uint8_t symbolReverse_f = 0;  // "A2"
  uint8_t roundCap_f = 0;       // "a9"
  unsigned char ISBNCode[kBookCodeFieldSize] = {};  // "c"
  unsigned char CPCode[kBookCodeFieldSize] = {};    // "m" (older "d"), UTF-8
  unsigned char JANPrfx1[kBookCodeFieldSize] = {};  // "e"
  unsigned char JANPrfx2[kBookCodeFieldSize] = {};  // "f"
  double widthAdjust = 0;       // "F"
  double dataBarHeight = 11.0;  // "G"
  double leftMargin = 5.0;      // "H"
  double rightMargin = 5.0;     // "I"
  double topMargin = 5.0;       // "J"
  double bottomMargin = 8.63;   // "K"
  double centerMargin = 10.0;   // "L"
  _OCRFontInfo_ isbnFont;       // "k", "l", "l0", "N"
  int16_t isbnTextAlign = 0;    // "z" (older "O")
  uint8_t isbnTwoLines_f = 1;   // "P"
  double isbnTextLeading = 200; // "Q", percent
  double isbnHrzPos = 117.21259842519687;  // stored as "R"
  double isbnVrtPos = 0;        // stored as "S"
  double isbnTracking = 0;      // "T"
  double isbnTHScale = 100;     // "U"
  _OCRFontInfo_ font;           // "V", "W", "W0", "X"
  int16_t textAlign = 0;        // "a0" (older "Y")
  double baseLinePos = 3.63;    // "Z"
  double tracking = 0;          // "a"
  double tHScale = 100;         // "b"
  char dPricePart1[kDPriceFieldSize] = {};   // "v"
  char dPricePart2[kDPriceFieldSize] = {};   // derived from CPCode
  char dPricePart3[kDPriceFieldSize] = {};   // "w"
  char dPricePartT1[kDPriceFieldSize] = {};  // "a2"
  char dPricePartT2[kDPriceFieldSize] = {};  // derived
  char dPricePartT3[kDPriceFieldSize] = {};  // "a3"
  char dPricePartT5[kDPriceFieldSize] = {};  // "a4"
  double dPriceTTax = 10.0;                  // "a5"
  char dPricePartT6[kDPriceFieldSize] = {};  // "a7"
  int16_t dPriceDisplayStyle = price_display::kWithTax;  // "a1"
  int16_t dPriceTRoundStyle = 0;   // "a6"
  _OCRFontInfo_ dPriceFont;        // "o", "p", "p0", "q"
  int16_t dPriceTextAlign = 0;     // "y"
  double dPriceTextLeading = 175;  // "a8"
  double dPriceHrzPos = 117.21259842519687;  // "r"
  double dPriceVrtPos = -90.70866141732284;  // "s"
  double dPriceTracking = 0;       // "t"
  double dPriceTHScale = 100;      // "u"
  uint8_t dPriceDigitComma_f = 1;  // "x"
  AIArtHandle art = nullptr;
};

// The seven parts of a periodical code, each a zero-terminated digit string.
struct PartCode_MAGZ {
  char _flag[8];        // data digits 1 to 3
  char _reserve1[8];    // data digit 4
  char _zasshiCode[8];  // data digits 5 to 9, the magazine code
  char _issue[8];       // data digits 10 and 11, the month
  char _year[8];        // data digit 12
  char _reserve2[8];    // add-on digit 1
  char _price[8];       // add-on digits 2 to 5
};

constexpr size_t kZasshiTextFieldSize = 64;
constexpr size_t kZasshiSeparatorFieldSize = 8;

// The record of the periodical code. Lengths and positions in millimetres.
struct _Params_MAGZ_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;   // "A3"
  uint8_t textOverprint_f = 0;  // "A4"
  uint8_t frameOpaque_f = 0;    // "Q"
  double frameOpacity = 0;      // "Q0"
  int16_t heightKind = 0;       // "B": 1 leaves the margins out of the full width
  double height = 0;            // "C"
  double scale = 1.0;           // "D"
  uint8_t outlineText_f = 0;    // "i"
  uint8_t symbolReverse_f = 0;  // "A2"
  uint8_t roundCap_f = 0;       // "q"
  unsigned char data[256] = {};       // "b"
  unsigned char addonData[256] = {};  // "c"
  uint8_t zasshiCodeText_f = 1;       // "d"
  char zasshiCodePrefixText[kZasshiTextFieldSize] = {};       // preset "e", tag "j" (and "e")
  char zasshiCodeSeparator1[kZasshiSeparatorFieldSize] = {};  // preset "f", tag "k" (and "f")
  char zasshiCodeSeparator2[kZasshiSeparatorFieldSize] = {};  // preset "g", tag "l" (and "g")
  char zasshiCodeSuffixText[kZasshiTextFieldSize] = {};       // preset "h", tag "m" (and "h")
  PartCode_MAGZ partCodes = {};  // filled by the page, not stored
  double widthAdjust = 0;       // "E"
  int16_t addonKind = 0;        // "F"
  double dataBarHeight = 15.0;  // "G"
  double leftMargin = 5.0;      // "J"
  double rightMargin = 3.63;    // "K"
  double topMargin = 1.0;       // "L"
  double bottomMargin = 1.0;    // "M"
  double centerMargin = 2.31;   // "N"
  _OCRFontInfo_ font;           // "R", "S", "S0", "T"
  _OCRFontInfo_ zasshiCodeFont; // "r", "s", "s0", "t"
  double textHrzPos = 0;        // "V": from the right end of a 5-digit add-on
  double zasshiCodeHrzPos = -5.0;  // "v": from the symbol's left edge
  double textVrtPos = 0;        // "Y": from the top of the bars
  double zasshiCodeVrtPos = 0;  // "y"
  int16_t textAlign = 2;        // "o": 0 left, 1 centre, else right
  uint8_t textTwoLines_f = 1;   // "n"
  double textLeadingRatio = 1.2;  // "U"
  int16_t zasshiCodeTextAlign = 2;  // "u"
  double tracking = 0;          // "Z"
  double zasshiCodeTracking = 0;  // "z"
  double tHScale = 100;         // "a"
  double zasshiCodeTHScale = 100;  // "p"
  AIArtHandle art = nullptr;
};

}  // namespace quox
