// The text-fit panel's page on the headless widgets.
#include "merge/panel/text_adjust_view.h"

#include <cmath>

#include "host/sdk/AIPanel.h"
#include "host/sdk/AIRuntime.h"
#include "merge/panel/dialog_parts.h"
#include "merge/panel/text_adjust_ctrlr.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/ui_utils.h"

namespace {

// So wide that the steppers do not limit an entry in practice. Values read from them can therefore
// exceed what a long holds, which typedInteger deals with.
constexpr double kStepperLimit = 1.7976931348623158e307;
const ui::Color kDarkBackground{0.3, 0.3, 0.3, 1};
// The text-width fitting entry of the data-merge help.
constexpr int kTextAdjustHelpPosition = 5;

// A typed number as an integer, saturated far outside every setter's range so
// that a huge entry cannot overflow the conversion.
long typedInteger(const ui::Control* sender) {
  // Without a sender the value is 0. Not-a-number also becomes 0; it needs its own test because
  // fmin and fmax ignore such an argument and would turn it into the upper bound.
  const double v = sender ? sender->doubleValue() : 0;
  if (std::isnan(v)) return 0;
  // 1e20 becomes 1,000,000,000, which fits even a 32-bit long. Fractions are cut toward zero, so
  // 12.9 gives 12.
  return static_cast<long>(std::fmax(-1e9, std::fmin(1e9, v)));
}

template <class T>
T* addControl(ui::View* parent, const char* id, ui::Rect frame) {
  T* c = parent->add<T>();
  c->setIdentifier(id);
  c->setFrame(frame);
  return c;
}

}  // namespace

using quox::dialog::addButton;

// The observer registered in viewWillAppear captures this object, so it must be gone before the
// object is. Calling it again after the controller has already done so does nothing.
BarcodeQUOX5_TextAdjustViewController::~BarcodeQUOX5_TextAdjustViewController() { viewWillDisappear(); }

// Builds the page on first use and returns the same view afterwards. awakeFromNib uses the
// controls without null tests, so loadView has to come first.
ui::View* BarcodeQUOX5_TextAdjustViewController::view() {
  if (!root_) {
    loadView();
    awakeFromNib();
  }
  return root_.get();
}

// Creates the widgets at fixed positions and connects them. The actions capture this object, and
// the raw member pointers refer to children of root_, so they are valid only as long as root_
// exists.
void BarcodeQUOX5_TextAdjustViewController::loadView() {
  root_ = std::make_unique<ui::View>(ui::Rect{0, 0, 240, 190});
  ui::View* r = root_.get();
  r->setWantsLayer(true);
  loadFromTextBtn = addButton(r, ui::ButtonKind::Push, "loadFromTextBtn", "テキストから読み込み", {8, 8, 224, 22});
  auto* minLabel = r->add<ui::Label>("トラッキング最小:");
  minLabel->setFrame({8, 38, 120, 18});
  trackingMin = addControl<ui::TextField>(r, "trackingMin", {130, 36, 80, 22});
  trackingMinStepper = addControl<ui::Stepper>(r, "trackingMinStepper", {212, 36, 16, 22});
  auto* maxLabel = r->add<ui::Label>("トラッキング最大:");
  maxLabel->setFrame({8, 64, 120, 18});
  trackingMax = addControl<ui::TextField>(r, "trackingMax", {130, 62, 80, 22});
  trackingMaxStepper = addControl<ui::Stepper>(r, "trackingMaxStepper", {212, 62, 16, 22});
  // This pair has the same frames as the horizontal scale pair below. awakeFromNib hides it, so
  // only the scale controls are seen at that place.
  trackingStart = addControl<ui::TextField>(r, "trackingStart", {130, 88, 80, 22});
  trackingStartStepper = addControl<ui::Stepper>(r, "trackingStartStepper", {212, 88, 16, 22});
  auto* scaleLabel = r->add<ui::Label>("水平比率 (%):");
  scaleLabel->setFrame({8, 90, 120, 18});
  hScalingStart = addControl<ui::TextField>(r, "hScalingStart", {130, 88, 80, 22});
  hScalingStartStepper = addControl<ui::Stepper>(r, "hScalingStartStepper", {212, 88, 16, 22});
  hScalingSmaller_f = addButton(r, ui::ButtonKind::CheckBox, "hScalingSmaller_f", "縮小のみ", {8, 116, 200, 18});
  inPathTextTips = addControl<ui::TextField>(r, "inPathTextTips", {8, 138, 224, 18});
  // A fixed hint about which texts can be fitted, made as a text field but not open to typing.
  inPathTextTips->setEditable(false);
  inPathTextTips->setStringValue("エリア内文字・パス上文字が対象です");
  applySelectedTextBtn = addButton(r, ui::ButtonKind::Push, "applySelectedTextBtn", "適用", {8, 162, 150, 22});
  helpBtn = addButton(r, ui::ButtonKind::Push, "helpBtn", "?", {200, 162, 32, 22});

  // Field and stepper share a handler in each of these pairs. The handler reads the sender and
  // then writes the accepted value to both.
  for (ui::Control* c : {static_cast<ui::Control*>(trackingMin), static_cast<ui::Control*>(trackingMinStepper)})
    c->setAction([this](ui::Control* s) { trackingMinAction(s); });
  for (ui::Control* c : {static_cast<ui::Control*>(trackingMax), static_cast<ui::Control*>(trackingMaxStepper)})
    c->setAction([this](ui::Control* s) { trackingMaxAction(s); });
  for (ui::Control* c : {static_cast<ui::Control*>(trackingStart), static_cast<ui::Control*>(trackingStartStepper)})
    c->setAction([this](ui::Control* s) { trackingStartAction(s); });
  for (ui::Control* c : {static_cast<ui::Control*>(hScalingStart), static_cast<ui::Control*>(hScalingStartStepper)})
    c->setAction([this](ui::Control* s) { hScalingStartAction(s); });
  hScalingSmaller_f->setAction([this](ui::Control*) { hScalingSmaller_fAction(); });
  loadFromTextBtn->setAction([this](ui::Control*) { loadFromTextBtnAction(); });
  applySelectedTextBtn->setAction([this](ui::Control*) { applySelectedTextBtnAction(); });
  helpBtn->setAction([this](ui::Control*) { helpBtnAction(); });
}

void BarcodeQUOX5_TextAdjustViewController::awakeFromNib() {
  // killFocus needs this panel to find the window. It is taken once, which is why the controller
  // must have its panel before the view is built.
  if (fTextAdjust) thePanel = fTextAdjust->panel;
  for (ui::TextField* f : {trackingMin, trackingMax, trackingStart, hScalingStart, inPathTextTips})
    f->setCommandHandler([this](ui::TextField&, const std::string& command) { return doCommandBySelector(command); });
  // Unbounded steppers: only the controller clamps.
  for (ui::Stepper* s : {trackingMinStepper, trackingMaxStepper, trackingStartStepper, hScalingStartStepper})
    QUOX5_ZLMUIUtils::validateStepper(s, -kStepperLimit, kStepperLimit, 10);
  // The fitters start midway between the limits: the starting tracking is not offered.
  trackingStart->setHidden(true);
  // The hidden controls still exist and are still filled by sendParameters, so the code that uses
  // them needs no special case.
  trackingStartStepper->setHidden(true);
}

// Shows the record as it stands, and does nothing while there is no record. It also uses the
// widgets directly, so view() must have been called before.
void BarcodeQUOX5_TextAdjustViewController::sendParameters() {
  const quox::Params_TextAdjust* p = fTextAdjust ? fTextAdjust->record() : nullptr;
  if (!p) return;
  QUOX5_ZLMUIUtils::storeLongValue(p->trackingMin, trackingMin, trackingMinStepper);
  QUOX5_ZLMUIUtils::storeLongValue(p->trackingMax, trackingMax, trackingMaxStepper);
  QUOX5_ZLMUIUtils::storeLongValue(p->trackingStart, trackingStart, trackingStartStepper);
  // The record holds a fraction and the page shows percent: 0.8 appears as 80. hScalingStartAction
  // goes the other way through the controller.
  QUOX5_ZLMUIUtils::storeNoUintsValue(p->hScalingStart * 100, hScalingStart, hScalingStartStepper);
  hScalingSmaller_f->setState(p->hScalingSmaller_f ? 1 : 0);
}

// Overwrites the controller's record with the settings parsed from a text, so the next apply uses
// them. The values go in directly, without passing through the clamping setters. With selected
// false the page is only redrawn from the present record.
void BarcodeQUOX5_TextAdjustViewController::sendSelectedStatusToUI(bool selected, const quox::LayoutSpec& laySpec) {
  quox::Params_TextAdjust* p = fTextAdjust ? fTextAdjust->record() : nullptr;
  if (selected && p) {
    p->trackingMin = laySpec.opt.trackingMin;
    p->trackingMax = laySpec.opt.trackingMax;
    p->trackingStart = laySpec.opt.trackingStart;
    p->hScalingStart = laySpec.opt.hScalingStart;
    p->hScalingSmaller_f = laySpec.opt.hScalingSmaller_f;
    p->reserved_f = 0;
  }
  sendParameters();
}

// Takes the keyboard focus from the field being edited by giving the window no first responder.
// The button actions call it before they do their work. Without a panel or a window there is
// nothing to do.
void BarcodeQUOX5_TextAdjustViewController::killFocus() {
  if (!thePanel) return;
  ui::Window* window = nullptr;
  if (sAIPanel->GetPlatformWindow(thePanel, window) == kNoErr && window) window->makeFirstResponder(nullptr);
}

bool BarcodeQUOX5_TextAdjustViewController::doCommandBySelector(const std::string& command) {
  // This is the command a text field sends for the Return key. Returning true marks it as handled;
  // every other command returns false and keeps its normal effect.
  if (command != "insertNewline:") return false;
  killFocus();
  return true;
}

void BarcodeQUOX5_TextAdjustViewController::viewWillAppear() {
  // The token shows that the page is already listening, so appearing twice does not register a
  // second observer.
  if (!appearanceToken_)
    appearanceToken_ = ui::NotificationCenter::shared().addObserver(
        ui::kAppearanceChangedNotification, [this](const std::string& name) { appearanceChanged(name); });
  ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
  // Paints this page directly, without relying on the notification just posted. Running twice does
  // no harm, because the original colour is saved only once.
  appearanceChanged(ui::kAppearanceChangedNotification);
}

void BarcodeQUOX5_TextAdjustViewController::viewWillDisappear() {
  if (appearanceToken_) ui::NotificationCenter::shared().removeObserver(appearanceToken_);
  // Zero means not registered. It prevents a second removal and lets viewWillAppear register
  // again.
  appearanceToken_ = 0;
}

void BarcodeQUOX5_TextAdjustViewController::appearanceChanged(const std::string& notification) {
  AIBoolean hostLight = 1;
  // IsHostAppearanceLight returns an error code and gives its answer through hostLight. A failed
  // query and a light host both leave the background alone.
  if (!root_ || !sAIRuntime || sAIRuntime->IsHostAppearanceLight(hostLight) || hostLight) return;
  if (notification != ui::kAppearanceChangedNotification) return;
  // The original background is saved before the first repaint. Saving it later would pick up the
  // dark colour and lose the one to return to.
  if (!hasLightCGColor1) {
    lightCGColor1 = root_->backgroundColor();
    hasLightCGColor1 = true;
  }
  root_->setBackgroundColor(cZLMUIUtils::isDarkMode() ? kDarkBackground : lightCGColor1);
}

// Common path of the three tracking entries. The setter changes value through the reference, so
// the widgets show what was stored, not what was typed: 300 typed against a maximum of 100 shows
// 100. Without a controller the typed number is shown as it is.
void BarcodeQUOX5_TextAdjustViewController::trackingEntry(ui::Control* sender, void (TextAdjustCtrlr::*setter)(long&),
                                                          ui::TextField* field, ui::Stepper* stepper) {
  long value = typedInteger(sender);
  if (fTextAdjust) (fTextAdjust->*setter)(value);
  QUOX5_ZLMUIUtils::storeLongValue(value, field, stepper);
}

void BarcodeQUOX5_TextAdjustViewController::trackingMinAction(ui::Control* sender) {
  trackingEntry(sender, &TextAdjustCtrlr::set_trackingMin, trackingMin, trackingMinStepper);
}

void BarcodeQUOX5_TextAdjustViewController::trackingMaxAction(ui::Control* sender) {
  trackingEntry(sender, &TextAdjustCtrlr::set_trackingMax, trackingMax, trackingMaxStepper);
}

void BarcodeQUOX5_TextAdjustViewController::trackingStartAction(ui::Control* sender) {
  trackingEntry(sender, &TextAdjustCtrlr::set_trackingStart, trackingStart, trackingStartStepper);
}

void BarcodeQUOX5_TextAdjustViewController::hScalingStartAction(ui::Control* sender) {
  double percent = sender ? sender->doubleValue() : 0;
  // Not-a-number would pass through the setter's clamp unchanged, so it is replaced here. The
  // resulting 0 is then raised to the lowest allowed 2 percent.
  if (std::isnan(percent)) percent = 0;
  if (fTextAdjust) fTextAdjust->set_hScalingStart(percent);
  QUOX5_ZLMUIUtils::storeNoUintsValue(percent, hScalingStart, hScalingStartStepper);
}

void BarcodeQUOX5_TextAdjustViewController::hScalingSmaller_fAction() {
  killFocus();
  // No value has to be written back, since the setter stores the flag without changing it.
  if (fTextAdjust) fTextAdjust->set_hScalingSmaller_f(hScalingSmaller_f->state() ? 1 : 0);
}

void BarcodeQUOX5_TextAdjustViewController::loadFromTextBtnAction() {
  killFocus();
  // Passing true asks for the warning when the selection has no fit settings. On success the
  // settings come back through sendSelectedStatusToUI.
  if (fTextAdjust) fTextAdjust->SendAssignInfo(true);
}

void BarcodeQUOX5_TextAdjustViewController::applySelectedTextBtnAction() {
  // Focus leaves the field first, so the edit is ended before the record is used for fitting.
  killFocus();
  if (fTextAdjust) fTextAdjust->applyToSelectedText();
}

void BarcodeQUOX5_TextAdjustViewController::helpBtnAction() {
  killFocus();
  if (gPlugin) gPlugin->ShowKHHelpPanel(false, kTextAdjustHelpPosition);
}
