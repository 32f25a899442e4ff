// EANUPCCtrlr and its four leaves JAN13Ctrlr, JAN8Ctrlr, UPCACtrlr and UPCECtrlr:
// the page controllers of the EAN/UPC kinds on `_Params_EANUPC_`. The leaves
// differ only by their row of `EanUpcPageKind` (limits, module operations and the
// page's per-kind titles), so the bodies live once in the middle class.
#pragma once

#include "barcode_panel/plain_setters.h"
#include "foundation/composed_code.h"
#include "symbologies/ean_upc/ean_upc_records.h"

// What differs between the four EAN/UPC pages.
struct EanUpcPageKind {
  quox::BarcodeKind panelKind;
  const double* minV;
  const double* maxV;
  quox::ComposedCode (*makeupCode)(quox::_Params_EANUPC_* record, char* cdText);
  double (*calcFullWidth)(const quox::_Params_EANUPC_* record);
  const char* quietZoneMarkTitle;
  const char* exceptCharsTips;  // null: the page's own note stays
  double styleMargins[2][2];     // [style 0 or 1][left, right] in millimetres
};

class EANUPCCtrlr : public PlainSetterPage {
 public:
  EANUPCCtrlr(const EanUpcPageKind& kind, void** slot);

  ASErr set_height(double* value) override;
  double getSymbolHeight() override;
  void set_heightKind(short kind) override;
  void set_bearerBarStyle(short style) override;
  ASErr set_scale(double* percent) override;
  ASErr set_dataBarHeight(double* value) override;
  ASErr set_centerMargin(double* value) override;
  ASErr set_leftMargin(double* value) override;
  ASErr set_rightMargin(double* value) override;
  ASErr set_topMargin(double* value) override;
  ASErr set_bottomMargin(double* value) override;
  ASErr set_bearerBarWidth(double* value) override;
  ASErr set_widthAdjust(double* value) override;
  ASErr set_fontSize(double* size) override;
  ASErr set_baseLinePos(double* value) override;
  ASErr set_tracking(double* value) override;
  ASErr set_tHScale(double* value) override;
  // The leaves' slots, one body over the kind's row.
  void getSymbolWidthInfo(char* text) override;
  void getSymbolWidth(double* widthAt100, double* shownWidth) override;
  double calcFontSize() override;
  // Data exchange with the page: 0 when the data is valid, 1 when it is not.
  virtual int get_dataParams(char* data, char* addOn, char* checkText);
  virtual int set_dataParams(char* data, char* addOn, char* checkText);

  // Setters only the EAN/UPC page uses.
  ASErr set_symbolStyle(short style);
  void set_text_f(uint8_t on);
  void set_adText_f(uint8_t on);
  void set_quietZoneMark_f(uint8_t on);
  ASErr set_guardBarHeight(double* value);
  ASErr set_addonBarHeight(double* value);
  ASErr set_adBaseLinePos(double* value);

  quox::_Params_EANUPC_* eanupcParams = nullptr;
  const EanUpcPageKind& kindInfo() const { return kind_; }

 private:
  ASErr setLength(double* value, int index, double& field);
  const EanUpcPageKind& kind_;
};

class JAN13Ctrlr : public EANUPCCtrlr {
 public:
  explicit JAN13Ctrlr(void** slot);
};
class JAN8Ctrlr : public EANUPCCtrlr {
 public:
  explicit JAN8Ctrlr(void** slot);
};
class UPCACtrlr : public EANUPCCtrlr {
 public:
  explicit UPCACtrlr(void** slot);
};
class UPCECtrlr : public EANUPCCtrlr {
 public:
  explicit UPCECtrlr(void** slot);
};

// The page makers of the four kinds (null, with the status reported, when the
// record cannot be had).
QUOX4PanelCtrlr* makeJAN13Ctrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeJAN8Ctrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeUPCACtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeUPCECtrlr(ai_int16 kind, void** slot);
