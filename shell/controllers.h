// The controller bases every panel and page controller derives from, and the
// factory table through which the plug-in makes the data-merge controllers by
// mode; barcode pages are made by the makers in the kind table.
#pragma once

#include "foundation/preset_names.h"
#include "host/sdk/AIAppTypes.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"

class PresetCtrlr;

// Flyout item ids of a panel made with preset entries; user presets are 7, 8, ...
enum : ai_uint32 {
  kFlyoutDefaultSettings = 1,
  kFlyoutSeparator1 = 2,
  kFlyoutEditPresets = 3,
  kFlyoutSeparator2 = 4,
  kFlyoutSeparator3 = 5,
  kFlyoutAbout = 6,
  kFlyoutFirstUserPreset = 7,
};

class QUOX4Ctrlr {
 public:
  QUOX4Ctrlr();
  // Controllers are deleted through this base: a page switch never depends on
  // the kind recorded in the global block matching the real class.
  // A controller that goes away stops being the preset controller's parent.
  virtual ~QUOX4Ctrlr();
  QUOX4Ctrlr(const QUOX4Ctrlr&) = delete;
  QUOX4Ctrlr& operator=(const QUOX4Ctrlr&) = delete;

  virtual void insertUserPresetMenuItems(_PresetName_* names, unsigned count);
  virtual void callbackLoadPresetData(ai_int16 index);

  // The about window, modal.
  ASErr ShowAbout();
  // The preset dialog for a controller, modal; the dialog's result.
  ai_int32 ShowPreset(QUOX4Ctrlr* owner);

  void* viewCtrlr = nullptr;
  PresetCtrlr* presetCtrlr = nullptr;
  void* params = nullptr;  // the record; it begins with its preset file name
  ai_int32 dialogResult = 0;
};

class QUOX4PanelCtrlr : public QUOX4Ctrlr {
 public:
  // Replaces the user-preset entries (ids 7 and up) of the flyout with names.
  void insertUserPresetMenuItems(_PresetName_* names, unsigned count) override;
  // The same with plain names, for callers that hold them as text.
  void insertUserPresetNames(const char* const* names, unsigned count);

  // Without a panel: 0 and the flag untouched (callers set it false first).
  ASErr IsShownPanel(bool& shown) const;
  // true shows; false hides a shown panel (show, then hide).
  void showPanel(bool show);

  // What the plug-in asks of the page and data-merge controllers; the bases do nothing.
  virtual ASErr sendParamsToUI(bool force);
  virtual ASErr UpdateLiveBCUIItems(bool force);
  virtual ASErr SendAssignInfo(bool force);
  virtual ASErr UpdateLiveKHGuide();
  virtual ASErr readDBRecordsInTheList();
  // The text-width adjustment shows its panel beside the requester's.
  virtual ASErr showPanelBeside(bool show, QUOX4PanelCtrlr* requester);

  AIPanelRef panel = nullptr;
  AIPanelFlyoutMenuRef flyout = nullptr;
  // The page is to show its record again before the host's notices of this delivery end;
  // showing it clears this.
  bool paramsResetPending = false;
};

using KumihanCtrlrMaker = QUOX4PanelCtrlr* (*)(ai_int16 mode);
using PresetCtrlrMaker = PresetCtrlr* (*)();
using PresetCtrlrDeleter = void (*)(PresetCtrlr*);
using TextAdjustCtrlrMaker = QUOX4PanelCtrlr* (*)();
// The panel kind's symbology code of the one selected barcode (-1: none or several).
using SelectedBarcodeKindProc = ASErr (*)(ai_int16& code);

PresetCtrlr* newPresetCtrlr();
void deletePresetCtrlr(PresetCtrlr* ctrlr);

// An empty entry is a mode whose controller is not built yet. The barcode pages'
// makers are in the kind table (quox::symbologyByPanelKind(kind)->pageMaker).
struct CtrlrFactory {
  KumihanCtrlrMaker kumihan[kKumihanModeCount] = {};
  PresetCtrlrMaker makePresetCtrlr = newPresetCtrlr;
  PresetCtrlrDeleter deletePresetCtrlr = ::deletePresetCtrlr;
  TextAdjustCtrlrMaker makeTextAdjustCtrlr = nullptr;
  SelectedBarcodeKindProc getSelectedBarcodeKind = nullptr;
};

CtrlrFactory& ctrlrFactory();
