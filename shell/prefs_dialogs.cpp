// The preferences controllers and their dialogs.
#include "shell/prefs_dialogs.h"

#include <new>

#include "foundation/global_fields.h"
#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "shell/plugin.h"
#include "shell/shell_messages.h"

using quox::shellMessage;
using quox::ShellMessage;

// ---- controllers ------------------------------------------------------------------

QUOXPrefsCtrlr::QUOXPrefsCtrlr(QUOXPrefsData* record) : prefsData(record) {
  void* block = nullptr;
  if (record && sSPBlocks->AllocateBlock(sizeof(QUOXPrefsData), "p", &block) == kNoErr && block)
    workingPrefsData = new (block) QUOXPrefsData(*record);
}

QUOXPrefsCtrlr::~QUOXPrefsCtrlr() {
  if (workingPrefsData) sSPBlocks->FreeBlock(workingPrefsData);
  workingPrefsData = nullptr;
}

ai_int32 QUOXPrefsCtrlr::ShowDialog() {
  if (!prefsData || !workingPrefsData) return kOutOfMemoryErr;
  if (runDialog() != ui::kModalResponseOK) return kPrefsCancelled;
  // The file first: when it cannot be written the record keeps what the file holds.
  if (ASErr err = quox::updatePresetData(workingPrefsData, -1)) return err;
  *prefsData = *workingPrefsData;
  quox::foundationGlobals().textEncoding = 256;
  return kPrefsConfirmed;
}

ASErr QUOXPrefsCtrlr::loadDefaults() {
  if (!workingPrefsData) return kOutOfMemoryErr;
  ai::AppContext context(gPlugin ? gPlugin->GetPluginRef() : nullptr);
  ASErr err = quox::readPresetData(workingPrefsData, -2);  // leaves the copy as it was on failure
  if (err) quox::presetAlert(quox::kPresetFileAlertText);
  return err;
}

void BCPrefsCtrlr::set_oldOriginWithBearerbar_f(uint8_t on) { workingPrefsData->oldOriginWithBearerbar_f = on ? 1 : 0; }
void BCPrefsCtrlr::set_textOverprint_f(uint8_t on) { workingPrefsData->textOverprint_f = on ? 1 : 0; }

void BCPrefsCtrlr::set_enableRoundCap_f(uint8_t on) {
  if (on) sAIUser->MessageAlert(shellMessage(ShellMessage::RoundCapNotice));
  workingPrefsData->enableRoundCap_f = on ? 1 : 0;
}

int BCPrefsCtrlr::runDialog() { return BCPrefsDialog(this).result(); }

void KHPrefsCtrlr::set_ignoreLineBreakEnd_f(uint8_t on) { workingPrefsData->ignoreLineBreakEnd_f = on ? 1 : 0; }
void KHPrefsCtrlr::set_useShiftJISX0213_f(uint8_t on) { workingPrefsData->useShiftJISX0213_f = on ? 1 : 0; }

int KHPrefsCtrlr::runDialog() { return KHPrefsDialog(this).result(); }

// ---- window controllers -------------------------------------------------------------

BarcodeQUOX5_PrefsDialogController::BarcodeQUOX5_PrefsDialogController(QUOXPrefsCtrlr* ctrlr,
                                                                       std::vector<Option> options)
    : prefsCtrlr(ctrlr), options_(std::move(options)) {
  loadWindow();
}

BarcodeQUOX5_PrefsDialogController::~BarcodeQUOX5_PrefsDialogController() = default;

void BarcodeQUOX5_PrefsDialogController::loadWindow() {
  const double height = 84 + 26.0 * static_cast<double>(options_.size());
  window_ = std::make_unique<ui::Window>(ui::Rect{0, 0, 460, height});
  double y = 16;
  for (const Option& o : options_) {
    auto* box = contentView()->add<ui::Button>(ui::ButtonKind::CheckBox, o.title);
    box->setFrame({20, y, 420, 20});
    box->setIdentifier(o.outlet);
    auto set = o.set;
    box->setAction([set](ui::Control* c) { set(static_cast<ui::Button*>(c)->state() != 0); });
    boxes_.push_back(box);
    y += 26;
  }
  struct ButtonRow {
    const char* id;
    const char* title;
    double x;
    void (BarcodeQUOX5_PrefsDialogController::*action)();
  } rows[] = {{"initPrefsBtn", "初期設定に戻す", 20, &BarcodeQUOX5_PrefsDialogController::initPrefsBtnAction},
              {"cancelBtn", "キャンセル", 268, &BarcodeQUOX5_PrefsDialogController::cancelBtnAction},
              {"okBtn", "OK", 360, &BarcodeQUOX5_PrefsDialogController::okBtnAction}};
  for (const ButtonRow& r : rows) {
    auto* b = contentView()->add<ui::Button>(ui::ButtonKind::Push, r.title);
    b->setFrame({r.x, y + 20, r.x == 20 ? 140.0 : 84.0, 24});
    b->setIdentifier(r.id);
    b->setAction([this, action = r.action](ui::Control*) { (this->*action)(); });
  }
}

ui::Window* BarcodeQUOX5_PrefsDialogController::window() {
  if (!woke_) {
    woke_ = true;
    windowDidLoad();
  }
  return window_.get();
}

ui::Button* BarcodeQUOX5_PrefsDialogController::checkBox(const std::string& outlet) const {
  for (ui::Button* b : boxes_)
    if (b->identifier() == outlet) return b;
  return nullptr;
}

void BarcodeQUOX5_PrefsDialogController::sendParameters() {
  const QUOXPrefsData* prefs = prefsCtrlr ? prefsCtrlr->workingPrefsData : nullptr;
  if (!prefs) return;
  for (size_t i = 0; i < options_.size(); ++i) boxes_[i]->setState(prefs->*options_[i].field != 0 ? 1 : 0);
}

void BarcodeQUOX5_PrefsDialogController::okBtnAction() { window_->stopModal(ui::kModalResponseOK); }
void BarcodeQUOX5_PrefsDialogController::cancelBtnAction() { window_->stopModal(ui::kModalResponseCancel); }

void BarcodeQUOX5_PrefsDialogController::initPrefsBtnAction() {
  if (!sAIUser->OKAlert(shellMessage(ShellMessage::ResetPrefsQuestion), true, nullptr)) return;
  if (prefsCtrlr) prefsCtrlr->loadDefaults();
  sendParameters();
}

BarcodeQUOX5_BCPrefsDialogController::BarcodeQUOX5_BCPrefsDialogController(BCPrefsCtrlr* c)
    : BarcodeQUOX5_PrefsDialogController(
          c, {{"oldOriginWithBearerbar_f", "ベアラーバー付きバーコードの位置の基準を旧バージョンに合わせる",
               &QUOXPrefsData::oldOriginWithBearerbar_f, [c](uint8_t on) { c->set_oldOriginWithBearerbar_f(on); }},
              {"textOverprint_f", "テキストをオーバープリントする", &QUOXPrefsData::textOverprint_f,
               [c](uint8_t on) { c->set_textOverprint_f(on); }},
              {"enableRoundCap_f", "バー両端を丸くするオプションを使用する", &QUOXPrefsData::enableRoundCap_f,
               [c](uint8_t on) { c->set_enableRoundCap_f(on); }}}) {
  oldOriginWithBearerbar_f = checkBox("oldOriginWithBearerbar_f");
  textOverprint_f = checkBox("textOverprint_f");
  enableRoundCap_f = checkBox("enableRoundCap_f");
}

void BarcodeQUOX5_BCPrefsDialogController::sendParameters() {
  BarcodeQUOX5_PrefsDialogController::sendParameters();
  textOverprint_f->setHidden(true);
}

BarcodeQUOX5_KHPrefsDialogController::BarcodeQUOX5_KHPrefsDialogController(KHPrefsCtrlr* c)
    : BarcodeQUOX5_PrefsDialogController(
          c, {{"ignoreLineBreakEnd_f", "データファイル末尾の改行を無視する", &QUOXPrefsData::ignoreLineBreakEnd_f,
               [c](uint8_t on) { c->set_ignoreLineBreakEnd_f(on); }},
              {"useShiftJISX0213_f", "Shift_JIS のデータで JIS X 0213 の文字を使う",
               &QUOXPrefsData::useShiftJISX0213_f, [c](uint8_t on) { c->set_useShiftJISX0213_f(on); }}}) {
  ignoreLineBreakEnd_f = checkBox("ignoreLineBreakEnd_f");
  useShiftJISX0213_f = checkBox("useShiftJISX0213_f");
  useShiftJISX0213Tips = contentView()->add<ui::Label>("JIS X 0213 で加わった漢字や記号を読み書きします。");
  useShiftJISX0213Tips->setIdentifier("useShiftJISX0213Tips");
}

void BarcodeQUOX5_KHPrefsDialogController::windowDidLoad() {
  sendParameters();
  useShiftJISX0213_f->setHidden(true);
  useShiftJISX0213Tips->setHidden(true);
}

// ---- wrappers -----------------------------------------------------------------------

PrefsDialog::PrefsDialog(std::unique_ptr<BarcodeQUOX5_PrefsDialogController> controller, const char* title)
    : controller_(std::move(controller)) {
  ui::Window* window = controller_->window();
  window->setTitle(title);
  result_ = window->runModal();
  window->close();
}

PrefsDialog::~PrefsDialog() = default;

BCPrefsDialog::BCPrefsDialog(BCPrefsCtrlr* ctrlr)
    : PrefsDialog(std::make_unique<BarcodeQUOX5_BCPrefsDialogController>(ctrlr), kBCPrefsTitle) {}

KHPrefsDialog::KHPrefsDialog(KHPrefsCtrlr* ctrlr)
    : PrefsDialog(std::make_unique<BarcodeQUOX5_KHPrefsDialogController>(ctrlr), kKHPrefsTitle) {}
