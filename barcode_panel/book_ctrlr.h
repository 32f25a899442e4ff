// BOOKCtrlr: the page controller of the Japanese book code on `_Params_BOOK_`:
// the ISBN, classification-and-price text and prefixes, the display price kept in
// step with its text and options, three text styles and their positions.
#pragma once

#include "barcode_panel/plain_setters.h"
#include "host/sdk/AIUnicodeString.h"
#include "symbologies/ean_upc/ean_upc_records.h"

class BOOKCtrlr : public FixedLimitPage {
 public:
  explicit BOOKCtrlr(void** slot);

  double calcFontSize() override;
  double isbnCalcFontSize();
  double dPriceCalcFontSize();
  // "w x h" in millimetres at the current scale, or "?" without valid data (128 bytes).
  void getSymbolSizeInfo(char* text);

  // Data exchange: texts of at least 64 bytes (the two parts and the check digit
  // at least 16); 0 when both symbols are valid, 1 when not.
  int get_dataParams(char* ISBNCode, char* ISBNCheckDigit, char* CPCode, char* JANPrfx1, char* JANPrfx2,
                     char* JANPart1, char* JANPart2);
  int set_dataParams(char* ISBNCode, char* ISBNCheckDigit, char* CPCode, char* JANPrfx1, char* JANPrfx2,
                     char* JANPart1, char* JANPart2);
  // 1 when stored; 0 (with *type 1) when the user kept the 13-digit form.
  int set_isbnType(short* type);
  void set_symbolStyle(short style);

  void set_dPriceDisplayStyle(short style);
  void set_dPriceTRoundStyle(short style);
  ASErr set_dPriceTTax(double* rate);
  void set_dPriceDigitComma_f(uint8_t on);
  void set_dPricePart1(const char* text);
  void set_dPricePart3(const char* text);
  void set_dPricePartT1(const char* text);
  void set_dPricePartT3(const char* text);
  void set_dPricePartT5(const char* text);
  void set_dPricePartT6(const char* text);

  ASErr set_topMargin(double* value) override;
  ASErr set_bottomMargin(double* value) override;
  ASErr set_baseLinePos(double* value) override;
  ASErr set_isbnFontSize(double* size);
  ASErr set_dPriceFontSize(double* size);
  ASErr set_isbnTracking(double* value);
  ASErr set_dPriceTracking(double* value);
  ASErr set_isbnTHScale(double* value);
  ASErr set_dPriceTHScale(double* value);
  ASErr set_isbnTextLeading(double* value);
  ASErr set_dPriceTextLeading(double* value);

  // Typed positions in the document's ruler units; stored in points at 100 %.
  ASErr set_isbnHrzPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_isbnVrtPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_dPriceHrzPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_dPriceVrtPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);

  short set_isbnFont(short index);
  short set_dPriceFont(short index);
  void set_isbnFontFace(const unsigned char* face);
  void set_dPriceFontFace(const unsigned char* face);
  void set_isbnFontFormat(long format);
  void set_dPriceFontFormat(long format);

  void set_isbnTextAlign(short index);
  void set_dPriceTextAlign(short index);
  void set_isbnTwoLines_f(uint8_t on);
  void set_isbnPut_f(uint8_t on);
  void set_cpPut_f(uint8_t on);
  void set_jan1Put_f(uint8_t on);
  void set_jan2Put_f(uint8_t on);
  void set_dPricePut_f(uint8_t on);

  quox::_Params_BOOK_* bookParams = nullptr;

 private:
  void recomputePrices();
  ASErr setPosition(double& stored, const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
};

QUOX4PanelCtrlr* makeBOOKCtrlr(ai_int16 kind, void** slot);
