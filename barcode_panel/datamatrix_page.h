// The Data Matrix page (ECC 200, square or rectangular, GS1 DataMatrix):
// DataMatrixCtrlr, its page value record and BarcodeQUOX5_DataMatrixViewController.
#pragma once

#include <cstdint>

#include "barcode_panel/page2d_view.h"
#include "barcode_panel/qr_page.h"
#include "symbologies/matrix2d/dm_kind.h"

struct UIItemVal_DataMatrix {
  uint8_t GS1DataMatrix_f = 0;
  uint8_t GS1TextLines_f = 0;
  short symbolShape = 0;       // 0 square, 1 rectangle
  short squareSymbolSize = 0;  // size + 2; 0 automatic
  short rectSymbolSize = 0;    // size + 2; 0 automatic
  short encodingScheme = 0;    // scheme + 2; 0 automatic
  char exceptChars[32] = {};
  char capacityInfo[128] = {};
  char data[16385] = {};
};

class DataMatrixCtrlr : public Page2DCtrlr {
 public:
  DataMatrixCtrlr(ai_int16 kind, void** slot);

  // 0 valid, 1 not valid; set_dataParams gives kDataRefused2D (record unchanged) for
  // data whose descriptors make it longer than the page takes.
  int get_dataParams(UIItemVal_DataMatrix* values);
  int set_dataParams(UIItemVal_DataMatrix* values, uint8_t* converted);
  void getSymbolSizeInfo(char* text, size_t size) override;
  // Asks, then loads the factory settings of the new state; 0 when declined.
  int set_GS1DataMatrix_f(uint8_t on);

  quox::_Params_DataMatrix_* dmParams = nullptr;

 private:
  bool check(std::span<char> capacityInfo);
};

class BarcodeQUOX5_DataMatrixViewController : public Page2DView {
 public:
  void sendParameters() override;
  void sendData() override;

  ui::Button* GS1DataMatrix_f = nullptr;
  ui::RadioMatrix* symbolShape = nullptr;
  ui::PopUpButton *squareSymbolSize = nullptr, *rectSymbolSize = nullptr, *encodingScheme = nullptr;

  static UIItemVal_DataMatrix values;

 protected:
  DataMatrixCtrlr* ctrlr() const { return static_cast<DataMatrixCtrlr*>(fBarcode); }
  size_t maxDataBytes() const override { return quox::page2d::kMaxDataDataMatrix; }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
  void switchSymbolUIItemsByShape(long shape);
  void switchDataUIItems();

 private:
  void GS1Action();
};

QUOX4PanelCtrlr* makeDataMatrixCtrlr(ai_int16 kind, void** slot);
