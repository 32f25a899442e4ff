// MAGZCtrlr: the page controller of the Japanese periodical code on
// `_Params_MAGZ_`. It keeps the 12 data digits, the 5 add-on digits and the seven
// part codes consistent, and places the digit and magazine-code texts.
#pragma once

#include "barcode_panel/plain_setters.h"
#include "host/sdk/AIUnicodeString.h"
#include "symbologies/ean_upc/ean_upc_records.h"

class MAGZCtrlr : public FixedLimitPage {
 public:
  explicit MAGZCtrlr(void** slot);

  void getSymbolWidthInfo(char* text) override;
  void getSymbolWidth(double* widthAt100, double* shownWidth) override;
  double getSymbolHeight() override;
  void set_heightKind(short kind) override;
  ASErr set_height(double* value) override;
  double calcFontSize() override;
  double calcZasshiFontSize();

  // Data exchange (data and add-on buffers of 256 bytes); 0 when valid, 1 when not.
  int get_dataParams(char* data, char* addOn, char* checkDigit, quox::PartCode_MAGZ* parts, char* prefix,
                     char* separator1, char* separator2, char* suffix);
  int set_dataParams(char* data, char* addOn, char* checkDigit, quox::PartCode_MAGZ* parts);
  int set_partialData(char* data, char* addOn, char* checkDigit, quox::PartCode_MAGZ* parts);
  ASErr set_zasshiCodeText(const char* prefix, const char* separator1, const char* separator2, const char* suffix);
  // Automatic positions (millimetres at 100 %), stored and returned.
  AIRealPoint calcTextPos(AIRealPoint* pos);
  AIRealPoint calcZasshiCodePos(AIRealPoint* pos);

  ASErr set_topMargin(double* value) override;
  ASErr set_bottomMargin(double* value) override;
  ASErr set_zasshiCodeFontSize(double* size);
  ASErr set_textLeadingRatio(double* percent);
  ASErr set_zasshiCodeTracking(double* value);
  ASErr set_zasshiCodeTHScale(double* value);

  ASErr set_textHrzPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_textVrtPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_zasshiCodeHrzPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_zasshiCodeVrtPos(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);

  short set_zasshiCodeFont(short index);
  void set_zasshiCodeFontFace(const unsigned char* face);
  void set_zasshiCodeFontFormat(long format);
  void set_zasshiCodeTextAlign(short index);
  void set_textTwoLines_f(uint8_t on);
  void set_zasshiCodeText_f(uint8_t on);

  quox::_Params_MAGZ_* magzParams = nullptr;

 private:
  void splitParts();
  ASErr setPosition(double& storedMM, const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
};

QUOX4PanelCtrlr* makeMAGZCtrlr(ai_int16 kind, void** slot);
