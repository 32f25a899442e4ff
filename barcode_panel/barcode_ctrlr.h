// BarcodeCtrlr: the base of every page controller of the barcode panel. It owns
// the shared panel's title, flyout and sizes, the live and selected flags with the
// create-or-regenerate action and the re-synchronisation with the selection, the
// colour slots of the record head, the scale-by-width prompt, and the table of
// virtual setters through which the page views change settings.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/barcode_records.h"
#include "host/sdk/AIPanel.h"
#include "shell/controllers.h"

class BarcodeQUOX5_BarcodeViewController;

// What every barcode record holds right after its common head.
struct BarcodeRecordPrefix {
  quox::_BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;   // "A3"
  uint8_t textOverprint_f = 0;  // "A4"
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;      // 0..1
};

// Size of the panel in points.
struct PanelSize {
  double width = 0, height = 0;
};

class BarcodeCtrlr : public QUOX4PanelCtrlr {
 public:
  BarcodeCtrlr();
  ~BarcodeCtrlr() override;

  // Preset load from the preset dialog: a status, the panel refreshed and the
  // selected barcode of this kind regenerated.
  void callbackLoadPresetData(ai_int16 index) override;
  ASErr loadPresetAndRefresh(ai_int16 index);
  // The flyout's choice (ids of the barcode panel's flyout).
  void flyoutChosen(ai_uint32 itemId);

  // Slots of the page protocol.
  virtual ASErr subDataReady(const char* text, void** out);
  ASErr sendParamsToUI(bool force = false) override;
  virtual ASErr sendSelectedStatusToUI(uint8_t selected);
  virtual void set_heightKind(short kind);
  virtual void getSymbolWidthInfo(char* text);  // 128 bytes
  virtual double getSymbolHeight();
  virtual ASErr set_height(double* value);
  virtual void set_bearerBarStyle(short style);
  virtual double calcFontSize();
  virtual void set_outlineText_f(uint8_t on);
  virtual void set_frameOpaque_f(uint8_t on);
  virtual ASErr set_frameOpacity(double* percent);
  virtual void set_symbolReverse_f(uint8_t on);
  virtual ASErr set_scale(double* percent);
  virtual ASErr set_dataBarHeight(double* value);
  virtual ASErr set_centerMargin(double* value);
  virtual ASErr set_leftMargin(double* value);
  virtual ASErr set_rightMargin(double* value);
  virtual ASErr set_topMargin(double* value);
  virtual ASErr set_bottomMargin(double* value);
  virtual ASErr set_bearerBarWidth(double* value);
  virtual ASErr set_widthAdjust(double* value);
  virtual short set_font(short index);
  virtual void set_fontFace(const unsigned char* pascalName);
  virtual void set_fontFormat(long format);
  virtual ASErr set_fontSize(double* size);
  virtual ASErr set_baseLinePos(double* value);
  virtual void set_textAlign(short index);
  virtual ASErr set_tracking(double* value);
  virtual ASErr set_tHScale(double* value);
  virtual void set_roundCap_f(uint8_t on);
  virtual void getSymbolWidth(double* widthAt100, double* shownWidth);

  void startupPanel(double advancedWidth);
  void disclosurePanel(uint8_t expand);
  ASErr CreateBarcode(uint8_t create);
  ASErr UpdateLiveBCUIItems(bool force) override;
  ASErr SendUIItemsIfSelectedThenUpdateObject();

  // Colour slots of the record head.
  bool pickupColor(quox::_AIColor_zlm_* colour, uint8_t optionKey);
  bool set_sameColor_f(uint8_t on, int slot);
  ASErr set_colorSW(short choice, int slot);
  bool set_color(quox::_AIColor_zlm_* colour, int slot, uint8_t optionKey);
  ASErr set_grayScale(double* percent, int slot);
  void set_barOverprint_f(uint8_t on);
  void set_textOverprint_f(uint8_t on);
  // The host's text prompt for a width; 0 when confirmed with a number.
  ASErr getScaleByWidth(double* width, double widthAt100);

  BarcodeQUOX5_BarcodeViewController* pageView() const { return page_.get(); }
  BarcodeRecordPrefix* record() const { return static_cast<BarcodeRecordPrefix*>(params); }
  ai_int16 panelKind() const { return kind_; }

  quox::_BARCODE_COMMON_DATA_* commonParams = nullptr;  // the record's head
  const double* minV = nullptr;
  const double* maxV = nullptr;
  uint8_t live_f = 0;
  PanelSize collapsedSize;
  PanelSize expandedSize;
  uint8_t selected_f = 0;

 protected:
  // The leaf's construction: allocates the kind's record under its block name,
  // writes its preset file names, fills it (last settings or factory values) and
  // publishes it in the slot and the global block. -108 when it cannot be had.
  ASErr setupRecord(ai_int16 kind, void** slot);
  // Loads the page (its controls and their actions), then starts the panel with it.
  void attachPage(std::unique_ptr<BarcodeQUOX5_BarcodeViewController> page);
  // Lengths: clamp the shown value to [lo, hi] (written back); the stored value.
  double clampLength(double* shown, double lo, double hi, double scale) const;
  // The family's table entry i, or the fixed pair when there are no tables.
  double limitMin(int i, double fixed) const { return minV ? minV[i] : fixed; }
  double limitMax(int i, double fixed) const { return maxV ? maxV[i] : fixed; }

 private:
  void refreshPage();
  // With valid data, the selected barcode of this kind made again; a failure is reported.
  ASErr regenerateSelected();
  void releaseRecord();
  ai_int16 kind_ = -1;
  void* block_ = nullptr;  // the record's host block
  std::unique_ptr<BarcodeQUOX5_BarcodeViewController> page_;
};

// The barcode panel's flyout procedure (the host calls it without a controller).
void _panelFlyoutMenuProc(AIPanelRef panel, ai_uint32 itemId);
extern BarcodeCtrlr* gBcCtrlr;
extern PresetCtrlr* gPstCtrlr;

// A page maker's last step: the controller, or null (the host's status reported)
// when its record could not be had, so that no page opens without one.
QUOX4PanelCtrlr* pageOrNothing(BarcodeCtrlr* ctrlr);

// Reads a preset block of the current record's file into it: through the preset
// controller when the plug-in has one, else through the preset store.
ASErr loadBarcodePreset(ai_int16 index, void* record);
