// The controller bases and the factory table.
#include "shell/controllers.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/sdk/AIPanel.h"
#include "shell/plugin.h"
#include "shell/preset_ctrlr.h"
#include "shell/preset_dialogs.h"

CtrlrFactory& ctrlrFactory() {
  static CtrlrFactory factory;
  return factory;
}

QUOX4Ctrlr::QUOX4Ctrlr() {
  if (gPlugin) presetCtrlr = gPlugin->presetCtrlr;
}

QUOX4Ctrlr::~QUOX4Ctrlr() {
  if (presetCtrlr && presetCtrlr->parent == this) presetCtrlr->setParent(nullptr);
}

void QUOX4Ctrlr::insertUserPresetMenuItems(_PresetName_*, unsigned) {}
void QUOX4Ctrlr::callbackLoadPresetData(ai_int16) {}

ASErr QUOX4Ctrlr::ShowAbout() { return gPlugin ? gPlugin->ShowAboutWindow() : kNoErr; }

ai_int32 QUOX4Ctrlr::ShowPreset(QUOX4Ctrlr* owner) {
  PresetDialog dialog(presetCtrlr, owner);
  return dialogResult;
}

void QUOX4PanelCtrlr::insertUserPresetMenuItems(_PresetName_* names, unsigned count) {
  if (!flyout) return;
  // Names longer than the row are cut at the row's end.
  std::vector<std::string> held;
  std::vector<const char*> pointers;
  for (unsigned i = 0; names && i < count; ++i) held.emplace_back(names[i].name, strnlen(names[i].name, sizeof names[i].name));
  for (const std::string& s : held) pointers.push_back(s.c_str());
  insertUserPresetNames(pointers.data(), static_cast<unsigned>(pointers.size()));
}

void QUOX4PanelCtrlr::insertUserPresetNames(const char* const* names, unsigned count) {
  if (!flyout) return;
  ai_uint32 items = 0;
  sAIPanelFlyoutMenu->Size(flyout, items);
  if (items > 6)
    for (ai_uint32 id = kFlyoutFirstUserPreset; id <= items; ++id) sAIPanelFlyoutMenu->RemoveItem(flyout, id);
  for (unsigned i = 0; i < count; ++i)
    sAIPanelFlyoutMenu->InsertItem(flyout, kFlyoutSeparator3, kFlyoutFirstUserPreset + i, names[i]);
}

ASErr QUOX4PanelCtrlr::IsShownPanel(bool& shown) const {
  if (!panel) return kNoErr;
  AIBoolean s = 0;
  ASErr err = sAIPanel->IsShown(panel, s);
  if (!err) shown = s != 0;
  return err;
}

void QUOX4PanelCtrlr::showPanel(bool show) {
  if (!panel) return;
  if (show) {
    sAIPanel->Show(panel, true);
    return;
  }
  AIBoolean shown = 0;
  if (!sAIPanel->IsShown(panel, shown) && shown) {
    sAIPanel->Show(panel, true);
    sAIPanel->Show(panel, false);
  }
}

ASErr QUOX4PanelCtrlr::sendParamsToUI(bool) { return kNoErr; }
ASErr QUOX4PanelCtrlr::UpdateLiveBCUIItems(bool) { return kNoErr; }
ASErr QUOX4PanelCtrlr::SendAssignInfo(bool) { return kNoErr; }
ASErr QUOX4PanelCtrlr::UpdateLiveKHGuide() { return kNoErr; }
ASErr QUOX4PanelCtrlr::readDBRecordsInTheList() { return kNoErr; }

ASErr QUOX4PanelCtrlr::showPanelBeside(bool show, QUOX4PanelCtrlr*) {
  showPanel(show);
  return kNoErr;
}
