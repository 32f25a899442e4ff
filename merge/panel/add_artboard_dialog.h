// The adding-artboards dialog: the figures of a run that lays its pages out on
// added artboards, the name the first artboard gets, the page maximum and the
// host's artboard maximum. The user may let the run add as many artboards as the
// data needs and may skip text-width fitting. OK lets the run go on, Cancel stops it.
#pragma once

#include <functional>
#include <memory>

#include "host/sdk/UIWidgets.h"
#include "merge/engine/batch_info.h"
#include "merge/panel/dialog_parts.h"

class KumihanCtrlr;

// The name the first artboard of the run would get, into a buffer of size + 1 bytes; 0 or a status.
using ArtboardNameSource = std::function<ASErr(char* buffer, long size)>;

class BarcodeQUOX5_AddArtboardDialogController {
 public:
  BarcodeQUOX5_AddArtboardDialogController(quox::_BatchData_* data, ArtboardNameSource artboardName);
  ui::Window* window() const { return window_.get(); }

  void updateArtboardName();
  void ignoreTextAdjust_fAction();
  void extendMaxArtbordCount_fAction();
  void okBtnAction();
  void cancelBtnAction();

  KumihanCtrlr* fKumihan = nullptr;
  quox::dialog::RunFigureLabels figures;
  ui::Label *maxArtboardCount = nullptr, *aiMaxArtboard = nullptr;
  ui::Button *extendMaxArtbordCount_f = nullptr, *ignoreTextAdjust_f = nullptr;
  ui::TextView* artboardName = nullptr;
  ui::Button *cancelBtn = nullptr, *okBtn = nullptr;

 private:
  void loadWindow();
  void windowDidLoad();
  quox::_BatchData_* data_;
  ArtboardNameSource nameSource_;
  std::unique_ptr<ui::Window> window_;
};

// Runs the adding-artboards dialog to its end; result 0 for OK, 1 for Cancel.
class AddArtboardDialog {
 public:
  // The data-merge controller's batch record, and the name its run gives the first artboard.
  AddArtboardDialog(KumihanCtrlr* ctrlr, const char* title, int& result);
  AddArtboardDialog(quox::_BatchData_& data, ArtboardNameSource artboardName, const char* title, int& result);
  virtual ~AddArtboardDialog();
  AddArtboardDialog(const AddArtboardDialog&) = delete;
  AddArtboardDialog& operator=(const AddArtboardDialog&) = delete;

 private:
  std::unique_ptr<BarcodeQUOX5_AddArtboardDialogController> controller_;
};
