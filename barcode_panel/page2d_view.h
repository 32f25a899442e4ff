// Page2DView: the page view the four 2D pages share (QR Code, Micro QR Code,
// Data Matrix, PDF417). It holds their common rules once: a multi-line data view
// that acts on every keystroke (and marks the edit so that the regeneration it
// causes is not read back), data longer than the page takes refused, value entry
// in ruler units, offsets reset by the alignment, control-code and Latin-1
// insertion, module shapes, the size text, and the text style controls.
#pragma once

#include <cstddef>
#include <string>

#include "barcode_panel/barcode_view.h"
#include "barcode_panel/page2d_ctrlr.h"

class Page2DView : public BarcodeQUOX5_BarcodeViewController {
 public:
  const char* dataFieldId() const override { return "data"; }
  const char* addonFieldId() const override { return nullptr; }
  void updateSymbolSize() override;

  ui::TextView* data = nullptr;
  ui::Label *capacityInfo = nullptr, *heightWidth = nullptr;
  ui::Button* text_f = nullptr;
  ui::PopUpButton *moduleShape = nullptr, *impCtrlCode = nullptr, *impLatin1GRChar = nullptr;
  ui::TextField *moduleSize = nullptr, *quietModuleWidth = nullptr, *hrzOffset = nullptr, *vrtOffset = nullptr;
  ui::Stepper *moduleSizeStepper = nullptr, *quietModuleWidthStepper = nullptr, *hrzOffsetStepper = nullptr,
              *vrtOffsetStepper = nullptr;
  ui::Label *exceptCharsLabel = nullptr, *exceptSpaceIn = nullptr, *impTips = nullptr;
  ui::TextField* exceptChars = nullptr;
  ui::Button* GS1TextLines_f = nullptr;
  ui::Label* textLeadingLabel = nullptr;
  ui::TextField* textLeadingRatio = nullptr;
  ui::Stepper* textLeadingRatioStepper = nullptr;

 protected:
  Page2DCtrlr* page2D() const { return static_cast<Page2DCtrlr*>(fBarcode); }
  bool hasControl(const std::string& id) const override;
  void loadView() override;
  void awakeFromNib() override;

  // The page's data exchange.
  virtual void dataAction(ui::Control* sender) = 0;
  // The longest data the page takes (bytes of UTF-8).
  virtual size_t maxDataBytes() const = 0;

  // Optional controls, made by a page's loadView.
  void addExceptChars();
  void addLatin1Menu();
  void addGS1TextLines();
  void addModuleShape();
  void addModuleSize();
  void addQuietZone();

  // Editing ends first unless a text field or the data view sent the action.
  void endEditingUnlessText(ui::Control* sender);
  // The data view's text into out (maxDataBytes + 1 bytes); false, with an alert
  // and the data shown before restored, when it is longer than the page takes.
  bool readData(char* out);
  // Shows data as accepted by the controller (what a refused edit goes back to).
  void showData(const char* text);
  // The data as typed was accepted as it stands.
  void keepShownData() { shownData_ = data->stringValue(); }
  // The except characters (30 bytes at most) into out (32 bytes).
  void readExceptChars(char* out) const;
  void showExceptChars(const char* text, bool enabled);
  // The end of a refresh or data action: capacity text, size, create button.
  void showResult(const char* capacity, bool valid);
  // A data edit the controller refused (kDataRefused2D): the message, the page back to
  // the record as it was, nothing regenerated. False for any other result.
  bool refusedEdit(int result);
  // The end of an accepted data edit: the data as converted (or as typed), the
  // capacity and size texts, the create button and the live rule for valid data.
  void finishEdit(bool converted, const char* convertedData, const char* capacity, int result);
  // Module size, quiet zone, offsets, width adjustment, text style and switches from
  // the record (the font re-resolved by the caller).
  void showCommonValues();
  // Enables the GS1 text-lines switch and the leading by the GS1 state.
  void switchGS1UIItems(bool gs1);
  static bool isOn(const ui::Button* b) { return b && b->state() == 1; }

 private:
  void textAlignChosen();
  void insertIntoData(const std::string& text);
  std::string shownData_;
};
