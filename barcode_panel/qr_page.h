// The QR Code (with GS1 QR and linked symbols) and Micro QR Code pages: QRCtrlr,
// MicroQRCtrlr, their page value records and BarcodeQUOX5_QRViewController,
// BarcodeQUOX5_MicroQRViewController.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "barcode_panel/page2d_view.h"
#include "symbologies/matrix2d/qr_params.h"

// A QR data file may hold at most this many bytes (after its byte-order mark).
constexpr size_t kMaxDataFileBytes_QR = 65535;

// The QR page's values as they travel between page and controller (menu indexes).
struct UIItemVal_QR {
  short type = 1;            // 0 Model 1, 1 Model 2
  short errorLevel = 1;      // 0 L .. 3 H
  short version = 0;         // stored version + 2; 0 automatic
  short mode = 0;            // mode + 2
  short linkCount = 0;       // linkCount + 1; 0 automatic
  uint8_t GS1QR_f = 0;
  uint8_t GS1TextLines_f = 0;
  char exceptChars[32] = {};
  short formatType = 0;
  short linkMaxColumn = 16;  // columns - 1; 16 by number of symbols
  short textBreakHandle = 2;
  short maskPattern = 0;     // mask + 2; 0 automatic
  char capacityInfo[128] = {};
  char data[131073] = {};
};

struct UIItemVal_MicroQR {
  short errorLevel = 0;      // 0 L, 1 M, 2 Q
  short version = 0;         // version + 2; 0 automatic
  short appliedVersion = -1; // 1..4, -1 for invalid data
  short mode = 0;
  short maskPattern = 0;
  char capacityInfo[64] = {};
  short textBreakHandle = 2;
  char data[131073] = {};
};

// What the QR Code and Micro QR Code controllers do alike on their records: the mask
// and line-break menus, the read-file button, and the typed data to and from the page.
template <class R>
class QRFamilyCtrlr : public Page2DCtrlr {
 public:
  void set_maskPattern(short index) { record()->maskPattern = static_cast<int16_t>(index - 2); }
  void set_textBreakHandle(short handle) { record()->textBreakHandle = handle; }

 protected:
  virtual R* record() const = 0;
  // The read-file button: -1 when a file became the typed data (the refresh checks it
  // like typed text), -3 when nothing was read.
  short readDataFile();
  // The typed data into the record's data and the page's: a conversion made by the
  // last check is never shown as typed text.
  void showTypedData(std::span<char> pageData);
  // The page's data (control characters made descriptors, `converted` when any were)
  // as the record's typed data; the page gets the converted text back.
  void takeTypedData(const std::string& data, bool converted, std::span<char> pageData, uint8_t* hadControlCodes);
};

class QRCtrlr : public QRFamilyCtrlr<quox::_Params_QR_> {
 public:
  QRCtrlr(ai_int16 kind, void** slot);

  int get_dataParams(UIItemVal_QR* values);
  int set_dataParams(UIItemVal_QR* values, uint8_t* hadControlCodes);
  void getSymbolSizeInfo(char* text, size_t size) override;
  // Model 1 asks first; false (Model 2 kept, written back) when declined.
  bool set_type(short* type);
  // Asks, then loads the factory settings of the new state; false when declined.
  bool set_GS1QR_f(uint8_t on);
  void set_logoAreaGuide_f(uint8_t on);
  // Free editing or reading from a file; false (the type put back) when refused.
  bool set_formatType(short* type);
  short subDataReady(short type, void** formatData);
  // The read-file button: -1 when a file became the data, -3 when nothing was read.
  short subDataReady2();

  quox::_Params_QR_* qrParams = nullptr;
  short previousFormatType = 0;

 protected:
  quox::_Params_QR_* record() const override { return qrParams; }

 private:
  bool check(std::span<char> capacityInfo);
};

class MicroQRCtrlr : public QRFamilyCtrlr<quox::_Params_MicroQR_> {
 public:
  MicroQRCtrlr(ai_int16 kind, void** slot);

  int get_dataParams(UIItemVal_MicroQR* values);
  int set_dataParams(UIItemVal_MicroQR* values, uint8_t* hadControlCodes);
  void getSymbolSizeInfo(char* text, size_t size) override;
  // The read-file button, as QRCtrlr::subDataReady2.
  short subDataReady() { return readDataFile(); }

  quox::_Params_MicroQR_* microQRParams = nullptr;

 protected:
  quox::_Params_MicroQR_* record() const override { return microQRParams; }

 private:
  bool check(std::span<char> capacityInfo);
};

namespace quox::page2d {

// Reads a data file chosen by the user as the QR pages take it: UTF-8 without its
// byte-order mark, Shift_JIS converted, control bytes (a zero byte too) as
// descriptors by the line-break handling. 0 and the text; the cancel status; or a
// failure already reported (too long, not valid in its encoding, unreadable).
ASErr readQRDataFile(short lineBreakHandle, bool dropBackslash, std::string& text);

}  // namespace quox::page2d

// What the QR Code and Micro QR Code views share: the data mode, line-break and mask
// menus, the hidden mask read-out and the read-file button.
class QRFamilyView : public Page2DView {
 public:
  ui::PopUpButton *mode = nullptr, *textBreakHandle = nullptr, *maskPattern = nullptr;
  ui::Button* readFileBtn = nullptr;
  ui::Label* maskPatternInfo = nullptr;

 protected:
  size_t maxDataBytes() const override { return quox::page2d::kMaxDataQR; }
  void awakeFromNib() override;
  // The mode menu (its automatic item titled by the encoding the last check applied).
  void addModeMenu();
  // Line breaks, masks (0 to lastMask), the mask read-out and the read-file button.
  void addQRDataControls(int lastMask);
  void showQRDataValues(short modeItem, short textBreak, short maskItem);
  void updateUIMode(short recordMode, short execMode);
  // Every data edit starts again from the automatic mask.
  void resetMask();
  virtual void setMaskPattern(short index) = 0;
  virtual void setTextBreakHandle(short handle) = 0;
  // The controller's read-file operation: -3 when nothing was read.
  virtual short readDataFile() = 0;
};

class BarcodeQUOX5_QRViewController : public QRFamilyView {
 public:
  void sendParameters() override;
  void sendData() override;

  ui::PopUpButton *type = nullptr, *errorLevel = nullptr, *version = nullptr, *linkCount = nullptr,
                  *linkMaxColumn = nullptr, *formatType = nullptr;
  ui::Button *GS1QR_f = nullptr, *logoAreaGuide_f = nullptr;

  static UIItemVal_QR values;

 protected:
  QRCtrlr* ctrlr() const { return static_cast<QRCtrlr*>(fBarcode); }
  void loadView() override;
  void awakeFromNib() override;
  void dataAction(ui::Control* sender) override;
  void setMaskPattern(short index) override { ctrlr()->set_maskPattern(index); }
  void setTextBreakHandle(short handle) override { ctrlr()->set_textBreakHandle(handle); }
  short readDataFile() override { return ctrlr()->subDataReady2(); }
  void switchVesionItemOfModel2(bool model2);
  void switchGS1UIItemsQR();
  void enableLogoGuide(bool levelH);

 private:
  void typeAction();
  void GS1QRAction();
  void logoAreaGuideAction();
  void formatTypeAction();
};

class BarcodeQUOX5_MicroQRViewController : public QRFamilyView {
 public:
  void sendParameters() override;
  void sendData() override;

  ui::PopUpButton *errorLevel = nullptr, *selectedVersion = nullptr;

  static UIItemVal_MicroQR values;

 protected:
  MicroQRCtrlr* ctrlr() const { return static_cast<MicroQRCtrlr*>(fBarcode); }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
  void setMaskPattern(short index) override { ctrlr()->set_maskPattern(index); }
  void setTextBreakHandle(short handle) override { ctrlr()->set_textBreakHandle(handle); }
  short readDataFile() override { return ctrlr()->subDataReady(); }
  // Limits the error levels by the version in use; true when it moved the selection.
  bool switchErrorLevelItemOfVersion(short version);
};

QUOX4PanelCtrlr* makeQRCtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeMicroQRCtrlr(ai_int16 kind, void** slot);
