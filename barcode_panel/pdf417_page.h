// The PDF417 page (with compact PDF417): PDF417Ctrlr, its page value record and
// BarcodeQUOX5_PDF417ViewController. Rows, columns and error level are each fixed
// or left to the symbology, which then reports the values in use.
#pragma once

#include <cstdint>

#include "barcode_panel/page2d_view.h"
#include "barcode_panel/qr_page.h"
#include "symbologies/matrix2d/pdf417_kind.h"

struct UIItemVal_PDF417 {
  uint8_t symbolRowMin_f = 0;
  short symbolRowCount = 0;
  uint8_t symbolColumnMin_f = 0;
  short symbolColumnCount = 0;
  uint8_t errorLevelAuto_f = 0;
  short errorLevel = 0;
  short encodingScheme = 0;  // scheme + 2; 0 automatic
  char exceptChars[32] = {};
  char capacityInfo[128] = {};
  char data[8193] = {};
};

class PDF417Ctrlr : public Page2DCtrlr {
 public:
  PDF417Ctrlr(ai_int16 kind, void** slot);

  // Switching compact on asks first; 0 when declined (nothing changed).
  int set_compactPDF417_f(uint8_t on);
  void set_symbolRowMin_f();
  void set_symbolColumnMin_f();
  void set_errorLevelAuto_f();
  // The counts take the typed number unnarrowed, so that a large one is clamped and
  // never wraps. 0 when a fixed count was stored (written back); -1 when nothing
  // changed (without force, the count in use again) or an automatic count was stored.
  int set_symbolRowCount(long* rows, uint8_t force);
  int set_symbolColumnCount(long* columns, uint8_t force);
  int set_errorLevel(long* level, uint8_t force);
  ASErr set_moduleWidth(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  // -1 (nothing stored) when the entry equals three module widths: the height keeps following the width.
  ASErr set_moduleHeight(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  void set_moduleHeight(uint8_t followWidth);
  ASErr set_hQZModuleCount(double* modules);
  ASErr set_vQZModuleCount(double* modules);
  int get_dataParams(UIItemVal_PDF417* values);
  int set_dataParams(UIItemVal_PDF417* values, uint8_t* converted);
  void getSymbolSizeInfo(char* text, size_t size) override;
  double rowHeight() const;

  quox::_Params_PDF417_* pdfParams = nullptr;

 private:
  bool check(std::span<char> capacityInfo);
};

class BarcodeQUOX5_PDF417ViewController : public Page2DView {
 public:
  void sendParameters() override;
  void sendData() override;
  void updateSymbolSize() override;
  void updateCheckedUIItems();

  ui::Button *compactPDF417_f = nullptr, *symbolRowMin_f = nullptr, *symbolColumnMin_f = nullptr,
             *errorLevelAuto_f = nullptr, *syncWithWidth_f = nullptr;
  ui::TextField *symbolRowCount = nullptr, *symbolColumnCount = nullptr, *errorLevel = nullptr,
                *moduleWidth = nullptr, *moduleHeight = nullptr, *hQZModuleCount = nullptr, *vQZModuleCount = nullptr;
  ui::Stepper *symbolRowCountStepper = nullptr, *symbolColumnCountStepper = nullptr, *errorLevelStepper = nullptr,
              *moduleWidthStepper = nullptr, *moduleHeightStepper = nullptr, *hQZModuleCountStepper = nullptr,
              *vQZModuleCountStepper = nullptr;
  ui::PopUpButton* encodingScheme = nullptr;

  static UIItemVal_PDF417 values;

  const char* automaticBoxOf(const std::string& fieldId) const override;

 protected:
  PDF417Ctrlr* ctrlr() const { return static_cast<PDF417Ctrlr*>(fBarcode); }
  size_t maxDataBytes() const override { return quox::page2d::kMaxDataPDF417; }
  void loadView() override;
  void awakeFromNib() override;
  void dataAction(ui::Control* sender) override;

 private:
  // One count's controls and setters.
  struct Count {
    ui::Button*& automatic;
    ui::TextField*& field;
    ui::Stepper*& stepper;
    int (PDF417Ctrlr::*set)(long*, uint8_t);
    void (PDF417Ctrlr::*setAutomatic)();
  };
  void addCount(const Count& c, const std::string& id, const std::string& title);
  void automaticAction(const Count& c);
  void countAction(const Count& c, ui::Control* sender);
  void compactAction();
  void syncWithWidthAction();
  void moduleWidthAction(ui::Control* sender);
  void moduleHeightAction(ui::Control* sender);
  void showModuleHeight();
};

QUOX4PanelCtrlr* makePDF417Ctrlr(ai_int16 kind, void** slot);
