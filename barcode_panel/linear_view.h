// LinearPageView: the page view the linear pages share. It adds to the base page
// the data field with its check text, the text switch, the height action, and
// on request the excluded characters, the check-digit option and method and the
// control-code menu; it refreshes every common value of a linear record. A page
// adds its own numbers (shown scaled, scaled vertically or as stored) and its
// data exchange.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "barcode_panel/barcode_view.h"
#include "barcode_panel/linear_ctrlr.h"

class LinearPageView : public BarcodeQUOX5_BarcodeViewController {
 public:
  const char* dataFieldId() const override { return "data"; }
  const char* addonFieldId() const override { return nullptr; }
  std::string refusalReason() const override;
  void sendParameters() override;
  void updateScalingValueItems() override;

  ui::TextField *data = nullptr, *checkDigit = nullptr, *exceptChars = nullptr;
  ui::Label *exceptSpaceIn = nullptr, *CDMethodLabel = nullptr;
  ui::Button* text_f = nullptr;
  ui::RadioMatrix* CDOption = nullptr;
  ui::PopUpButton *CDMethod = nullptr, *impCtrlCode = nullptr;
  ui::Button* showStartStop_f = nullptr;
  ui::TextField *thinBarWidth = nullptr, *thickThinRatio = nullptr, *charGap = nullptr;
  ui::Stepper *thinBarWidthStepper = nullptr, *thickThinRatioStepper = nullptr, *charGapStepper = nullptr;
  ui::Label* charGapLabel = nullptr;

 protected:
  // How an own number is shown: times the scale, times the vertical factor, or as stored.
  enum class Shown { Scaled, Vertical, Plain };
  // The texts of one data exchange, in the sizes the controllers write.
  struct PageData {
    char data[256] = {};
    char check[8] = {};
    char except[32] = {};
  };

  LinearPageCtrlr* linear() const { return static_cast<LinearPageCtrlr*>(fBarcode); }
  void loadView() override;
  void awakeFromNib() override;
  bool hasControl(const std::string& id) const override { return id != "centerMargin"; }

  // The page's data exchange: show the record's data, or take the page's.
  void sendData() override = 0;
  virtual void dataAction(ui::Control* sender) = 0;

  // Optional controls, made by a page's loadView.
  void addExceptChars();
  void addCheckDigitChoice(const std::vector<std::string>& options, const std::vector<std::string>& methods);
  void addCtrlCodeMenu();
  void addShowStartStop();
  // The narrow bar width (which also sets the gap to its clamped value), and on
  // request the wide-to-narrow ratio and the gap between characters.
  void addBarWidths(bool ratio, bool gap);
  ui::PopUpButton* addPullDown(const std::string& id, const std::string& title, const char* const* items, int count,
                               const std::function<void(int)>& insert);
  // An own number with its stepper: the setter clamps and writes back, the field
  // shows stored × its factor; refreshSize updates the width text after a change.
  void addNumber(ui::TextField*& field, ui::Stepper*& stepper, const std::string& id,
                 std::function<void(double*)> setter, const double* stored, Shown shown, bool refreshSize,
                 double increment, bool advanced = false);
  void showNumber(const double* stored, Shown shown, ui::TextField* field, ui::Stepper* stepper);

  // Data exchange helpers: the page's texts (data cut to maxData bytes at a whole
  // UTF-8 character, excluded characters to 30), the texts shown back, and the
  // end of a data action (width, create button, live only for valid data).
  void endEditingUnlessText(ui::Control* sender);
  // Data longer than the field holds is refused, never cut: the field keeps what was
  // typed and the create button stays off.
  void takeTexts(PageData& d, size_t maxData);
  // The start of a data action: editing ended unless a text field sent it, the
  // texts taken, and the method following the option when the option sent it.
  void beginDataAction(ui::Control* sender, PageData& d, size_t maxData);
  void showTexts(const PageData& d, int invalid);
  void dataDone(const PageData& d, int invalid);
  short cdOption() const { return CDOption ? static_cast<short>(CDOption->selectedRow()) : 0; }
  short cdMethod() const { return CDMethod ? static_cast<short>(CDMethod->indexOfSelectedItem()) : 0; }
  void showCheckDigitChoice(short option, short method);
  // The check-digit method follows the option (enabled only with a check digit).
  void enableMethod(bool on);
  void symbolHeightAction(ui::Control* sender);

 private:
  struct OwnNumber {
    const double* stored;
    Shown shown;
    ui::TextField* field;
    ui::Stepper* stepper;
    double increment;
  };
  std::vector<OwnNumber> numbers_;
  std::string typedData_;  // the data as typed, when longer than the field holds
  size_t fieldLimit_ = 0;  // bytes the field holds
};
