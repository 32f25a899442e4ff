// TextAdjustCtrlr: the text-fit panel's controller. It owns the text-width fitting
// settings ("Params_TextAdjust", published in the global block) and the scale
// searches' work array ("StoreArray"), clamps what the page types, reads the
// settings back from the fit suffix of the single selected assigned text, and fits
// the selected texts at once (the apply button).
#pragma once

#include <memory>

#include "merge/engine/engine_presets.h"
#include "shell/controllers.h"

class BarcodeQUOX5_TextAdjustViewController;

inline constexpr const char* kTextAdjustPanelTitle = "組版QUOX6: 文字幅自動調整";
inline constexpr const char* kTextAdjustUndoText = "文字幅自動調整";
inline constexpr const char* kTextAdjustNotAssignedWarningKey = "_ZoLM_BCQUOX6_TextAdjustNotAssignedWarning_";
// Reals of the scale searches' work array.
inline constexpr size_t kStoreArrayCount = 8193;

class TextAdjustCtrlr : public QUOX4PanelCtrlr {
 public:
  TextAdjustCtrlr();
  ~TextAdjustCtrlr() override;

  void callbackLoadPresetData(ai_int16 index) override;
  ASErr sendParamsToUI(bool force = false) override;
  ASErr SendAssignInfo(bool warn) override;
  ASErr showPanelBeside(bool show, QUOX4PanelCtrlr* requester) override;

  // Makes the host panel (once) and the page, and shows the settings.
  void startupPanel();
  void flyoutChosen(ai_uint32 itemId);
  using QUOX4PanelCtrlr::showPanel;
  // false toggles an existing panel; true shows it (started when needed), beside
  // `other`'s panel when that has one.
  ASErr showPanel(bool show, QUOX4PanelCtrlr* other);
  ASErr syncroUIReady(bool warn);
  ASErr applyToSelectedText();

  // The page's setters: the typed value comes in and the stored value goes back.
  void set_trackingMin(long& value);
  void set_trackingMax(long& value);
  void set_trackingStart(long& value);
  void set_hScalingStart(double& percent);
  void set_hScalingSmaller_f(unsigned char on);

  quox::Params_TextAdjust* record() const { return record_; }
  BarcodeQUOX5_TextAdjustViewController* page() const { return page_.get(); }

 private:
  quox::Params_TextAdjust* record_ = nullptr;
  std::unique_ptr<BarcodeQUOX5_TextAdjustViewController> page_;
};

// Puts the text-fit controller's maker into the shell's factory table.
void registerTextAdjustPanel();
