// The preferences dialogs of both tools: controllers that edit a working copy
// of QUOXPrefsData, and their dialogs of check boxes with OK, Cancel and reset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/UIWidgets.h"
#include "shell/prefs_record.h"

inline constexpr const char* kBCPrefsTitle = "バーコードQUOX6: 環境設定";
inline constexpr const char* kKHPrefsTitle = "組版QUOX6: 環境設定";

// ShowDialog's answers besides a write failure's status.
inline constexpr ai_int32 kPrefsConfirmed = 0;
inline constexpr ai_int32 kPrefsCancelled = 1;

// What both preferences controllers share: the plug-in's record and a working
// copy that the dialog edits; the record changes only on a confirmed dialog.
class QUOXPrefsCtrlr {
 public:
  explicit QUOXPrefsCtrlr(QUOXPrefsData* record);
  virtual ~QUOXPrefsCtrlr();
  QUOXPrefsCtrlr(const QUOXPrefsCtrlr&) = delete;
  QUOXPrefsCtrlr& operator=(const QUOXPrefsCtrlr&) = delete;

  // Runs the dialog. kPrefsConfirmed: the working copy was written as the last
  // settings of the preferences file and copied into the record. kPrefsCancelled:
  // nothing changed. Any other value is the status of a write that failed after
  // OK; the record is then unchanged too.
  ai_int32 ShowDialog();
  // The reset button: the defaults block of the preferences file into the
  // working copy; a read failure shows the preset-file alert and changes nothing.
  ASErr loadDefaults();

  QUOXPrefsData* prefsData = nullptr;      // the plug-in's record
  QUOXPrefsData* workingPrefsData = nullptr;  // a host block "p"

 protected:
  // The dialog's modal result (0 OK).
  virtual int runDialog() = 0;
};

class BCPrefsCtrlr : public QUOXPrefsCtrlr {
 public:
  using QUOXPrefsCtrlr::QUOXPrefsCtrlr;
  void set_oldOriginWithBearerbar_f(uint8_t on);
  void set_textOverprint_f(uint8_t on);
  // Turning round caps on first tells that they are a design outside the standards.
  void set_enableRoundCap_f(uint8_t on);

 protected:
  int runDialog() override;
};

class KHPrefsCtrlr : public QUOXPrefsCtrlr {
 public:
  using QUOXPrefsCtrlr::QUOXPrefsCtrlr;
  void set_ignoreLineBreakEnd_f(uint8_t on);
  void set_useShiftJISX0213_f(uint8_t on);

 protected:
  int runDialog() override;
};

// The window of a preferences dialog: one check box per option (identifier =
// the option's outlet name), OK ("okBtn"), Cancel ("cancelBtn") and reset ("initPrefsBtn").
class BarcodeQUOX5_PrefsDialogController {
 public:
  struct Option {
    const char* outlet;
    const char* title;
    uint8_t QUOXPrefsData::*field;
    std::function<void(uint8_t)> set;
  };
  BarcodeQUOX5_PrefsDialogController(QUOXPrefsCtrlr* ctrlr, std::vector<Option> options);
  virtual ~BarcodeQUOX5_PrefsDialogController();
  BarcodeQUOX5_PrefsDialogController(const BarcodeQUOX5_PrefsDialogController&) = delete;
  BarcodeQUOX5_PrefsDialogController& operator=(const BarcodeQUOX5_PrefsDialogController&) = delete;

  // The window; the first call builds it and wakes it.
  ui::Window* window();
  ui::Button* checkBox(const std::string& outlet) const;
  virtual void sendParameters();

  void okBtnAction();
  void cancelBtnAction();
  void initPrefsBtnAction();

  QUOXPrefsCtrlr* prefsCtrlr = nullptr;

 protected:
  virtual void windowDidLoad() { sendParameters(); }
  ui::View* contentView() const { return window_->contentView(); }

 private:
  void loadWindow();
  std::vector<Option> options_;
  std::vector<ui::Button*> boxes_;
  std::unique_ptr<ui::Window> window_;
  bool woke_ = false;
};

class BarcodeQUOX5_BCPrefsDialogController : public BarcodeQUOX5_PrefsDialogController {
 public:
  explicit BarcodeQUOX5_BCPrefsDialogController(BCPrefsCtrlr* ctrlr);
  // The overprint option is kept in the record but not offered.
  void sendParameters() override;
  ui::Button *oldOriginWithBearerbar_f = nullptr, *textOverprint_f = nullptr, *enableRoundCap_f = nullptr;
};

class BarcodeQUOX5_KHPrefsDialogController : public BarcodeQUOX5_PrefsDialogController {
 public:
  explicit BarcodeQUOX5_KHPrefsDialogController(KHPrefsCtrlr* ctrlr);
  ui::Button *ignoreLineBreakEnd_f = nullptr, *useShiftJISX0213_f = nullptr;
  ui::Label* useShiftJISX0213Tips = nullptr;

 protected:
  // The encoding option is always on: its box and tips are hidden.
  void windowDidLoad() override;
};

// Runs a preferences window modally under a title; its result is the dialog's.
class PrefsDialog {
 public:
  PrefsDialog(std::unique_ptr<BarcodeQUOX5_PrefsDialogController> controller, const char* title);
  virtual ~PrefsDialog();
  PrefsDialog(const PrefsDialog&) = delete;
  PrefsDialog& operator=(const PrefsDialog&) = delete;
  int result() const { return result_; }

 private:
  std::unique_ptr<BarcodeQUOX5_PrefsDialogController> controller_;
  int result_ = ui::kModalResponseCancel;
};

class BCPrefsDialog : public PrefsDialog {
 public:
  explicit BCPrefsDialog(BCPrefsCtrlr* ctrlr);
};

class KHPrefsDialog : public PrefsDialog {
 public:
  explicit KHPrefsDialog(KHPrefsCtrlr* ctrlr);
};
