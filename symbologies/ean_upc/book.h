// Japanese book code: the ISBN symbol over the "192" price symbol, the ISBN text and the display price.
#pragma once

#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

// Current and older numbering of the digit-text style and the ISBN-line alignment, kept in step
// for tags and presets read by older versions.
extern const short janbAlign_Q4ToQUOX5[5];
extern const short janbAlign_QUOX5ToQ4[5];
extern const short isbnAlign_Q4ToQUOX5[5];
extern const short isbnAlign_QUOX5ToQ4[3];

// The record fields the book-code make-up reads (length-prefixed fields of 64 bytes: 63 bytes).
struct BookCodeFields {
  short isbnType = -1;  // 1: 13-digit ISBN; any other value the 10-digit form
  std::string ISBNCode = "4-77777-123";
  std::string CPCode = "C2000 \xC2\xA5" "1750E";
  std::string JANPrfx1 = "978";
  std::string JANPrfx2 = "192";
};

// What the make-up hands back to the page and leaves in the global block.
struct BookCodeTexts {
  std::string ISBNCheckDigit = "?";  // the ISBN's check character, "X" for ten
  std::string JANPart1 = "?";        // the ISBN symbol's digits after its prefix
  std::string JANPart2 = "?";        // the price symbol's digits after its prefix
  std::string typedDataStr;          // the ISBN text, "ISBN978-4-77777-123-3"
  std::string typedAddonStr;         // always empty
  std::string composedCodeStr;       // the 13 + 13 digits of both symbols, empty when not valid
  DataReport report;                 // a check character put right, or why the ISBN is refused
};

// One symbol: 12 or 13 digits in `s` give the 13 digits of an EAN-13 (check digit recomputed),
// which replace `s` and start (`append` false) or extend `composedCodeStr`.
bool checkBOOKCode(std::string& s, bool append, std::string& composedCodeStr);

// Both symbols and the ISBN text; true only when both symbols are valid.
bool makeupBOOKCode(const BookCodeFields& rec, BookCodeTexts& out);

// The 9-digit body of the price symbol from the classification-and-price text: the 4-digit
// classification code and the price right-aligned in 5 digits. Empty when the text is invalid.
std::string priceCodeBody(std::string_view CPCode);

// The ISBN line: the ISBN text, then with `cpPut_f` a space (or a carriage return with
// `isbnTwoLines_f`) and the classification-and-price text; at most 255 bytes.
std::string isbnLineText(std::string_view typedDataStr, bool cpPut_f, bool isbnTwoLines_f, std::string_view CPCode);

// The record fields the display-price text reads (zero-terminated texts of 256 bytes).
struct DisplayPriceFields {
  short dPriceDisplayStyle = 1;
  std::string dPricePart1 = "定価：本体";
  std::string dPricePart2 = "1750";
  std::string dPricePart3 = "円＋税";
  std::string dPricePartT1 = "定価：";
  std::string dPricePartT2 = "1925";
  std::string dPricePartT3 = "円（本体";
  std::string dPricePartT5 = "円＋税";
  double dPriceTTax = 10.0;
  std::string dPricePartT6 = "%）";
};

// The display price as drawn: its pieces by `dPriceDisplayStyle` (none when together they exceed
// 255 bytes), the control descriptors ("<CR>", "<TAB>" ...) turned into their codes, at most 255 bytes.
std::string displayPriceText(const DisplayPriceFields& f);

// Full width and height in millimetres at 100 % of the symbols drawn (zero with none).
struct BookSizeParams {
  bool jan1Put_f = true;
  bool jan2Put_f = true;
  double dataBarHeight = 11.0;
  double leftMargin = 5.0, rightMargin = 5.0, topMargin = 5.0, bottomMargin = 8.63, centerMargin = 10.0;
};
struct BookSize {
  double width = 0;
  double height = 0;
};
BookSize fullSizeBOOK(const BookSizeParams& p);

}  // namespace quox::ean_upc

// The two amounts of the display price from the classification-and-price text: the price digits
// after the first yen sign (byte 0xA5) into `price` and the price with `taxPercent` % tax, rounded
// by `roundStyle` (0 down, 1 to nearest, 2 up), into `taxIncluded`; `digitComma` adds thousands
// separators. Both outputs hold at least 256 bytes.
void getDPrice(const char* text, char* price, double taxPercent, short roundStyle, char* taxIncluded,
               unsigned char digitComma);
