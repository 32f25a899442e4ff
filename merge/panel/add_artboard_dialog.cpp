// The adding-artboards dialog and its window controller.
#include "merge/panel/add_artboard_dialog.h"

#include <string>
#include <vector>

#include "foundation/quox_globals.h"
#include "merge/panel/kumihan_ctrlr.h"

using namespace quox::dialog;

namespace {

// The name buffer's capacity less its terminator.
constexpr long kArtboardNameBytes = 1023;
constexpr const char* kNoNameYet = "―";

// Drops a character whose bytes the buffer's end cut short.
void dropCutCharacter(std::string& text) {
  size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return;
  const auto b = static_cast<unsigned char>(text[--lead]);
  const size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  if (lead + length > text.size()) text.resize(lead);
}

}  // namespace

BarcodeQUOX5_AddArtboardDialogController::BarcodeQUOX5_AddArtboardDialogController(quox::_BatchData_* data,
                                                                                   ArtboardNameSource artboardName)
    : data_(data), nameSource_(std::move(artboardName)) {
  loadWindow();
  windowDidLoad();
}

void BarcodeQUOX5_AddArtboardDialogController::loadWindow() {
  window_ = std::make_unique<ui::Window>(ui::Rect{0, 0, 420, 320});
  ui::View* c = window_->contentView();
  figures.build(c);
  maxArtboardCount = addLabel(c, "maxArtboardCount", {160, 126, 200, 18});
  aiMaxArtboard = addLabel(c, "aiMaxArtboard", {160, 148, 200, 18});
  extendMaxArtbordCount_f = addButton(c, ui::ButtonKind::CheckBox, "extendMaxArtbordCount_f",
                                      "データに合わせてアートボードを追加", {20, 172, 360, 18});
  ignoreTextAdjust_f = addButton(c, ui::ButtonKind::CheckBox, "ignoreTextAdjust_f", "文字幅自動調整をしない",
                                 {20, 194, 360, 18});
  artboardName = c->add<ui::TextView>();
  artboardName->setIdentifier("artboardName");
  artboardName->setFrame({20, 218, 380, 48});
  artboardName->setString(kNoNameYet);
  cancelBtn = addButton(c, ui::ButtonKind::Push, "cancelBtn", "キャンセル", {220, 280, 90, 24});
  okBtn = addButton(c, ui::ButtonKind::Push, "okBtn", "OK", {320, 280, 80, 24});
  extendMaxArtbordCount_f->setAction([this](ui::Control*) { extendMaxArtbordCount_fAction(); });
  ignoreTextAdjust_f->setAction([this](ui::Control*) { ignoreTextAdjust_fAction(); });
  okBtn->setAction([this](ui::Control*) { okBtnAction(); });
  cancelBtn->setAction([this](ui::Control*) { cancelBtnAction(); });
}

void BarcodeQUOX5_AddArtboardDialogController::windowDidLoad() {
  quox::_BatchData_& d = *data_;
  figures.show(d, g ? g->assignTagKey : nullptr);
  maxArtboardCount->setStringValue(d.skewers_f ? "串刺し面付け時は無効" : longText(d.maxPageCount));
  figures.pageTotalNum->setStringValue(longText(d.pageTotalNum));
  aiMaxArtboard->setStringValue(longText(KumihanCtrlr::maxPageCountLimit()));
  if (d.skewers_f) {
    // Stacked skewer pages each need their own artboard.
    d.extendMaxArtbordCount_f = 1;
    extendMaxArtbordCount_f->setState(1);
    extendMaxArtbordCount_f->setEnabled(false);
  } else {
    extendMaxArtbordCount_f->setState(d.extendMaxArtbordCount_f ? 1 : 0);
    extendMaxArtbordCount_f->setEnabled(d.pageTotalNum > d.maxPageCount);
  }
  ignoreTextAdjust_f->setState(g && g->ignoreTextAdjust_f ? 1 : 0);
  updateArtboardName();
}

void BarcodeQUOX5_AddArtboardDialogController::updateArtboardName() {
  if (!nameSource_) return;
  std::vector<char> buffer(kArtboardNameBytes + 1, '\0');
  if (nameSource_(buffer.data(), kArtboardNameBytes) != kNoErr) return;  // the layout's text stays
  buffer[kArtboardNameBytes] = '\0';
  std::string name = buffer.data();
  dropCutCharacter(name);
  artboardName->setString(name);
}

void BarcodeQUOX5_AddArtboardDialogController::extendMaxArtbordCount_fAction() {
  data_->extendMaxArtbordCount_f = extendMaxArtbordCount_f->state() ? 1 : 0;
}

void BarcodeQUOX5_AddArtboardDialogController::ignoreTextAdjust_fAction() {
  if (g) g->ignoreTextAdjust_f = ignoreTextAdjust_f->state() ? 1 : 0;
}

void BarcodeQUOX5_AddArtboardDialogController::okBtnAction() { window_->stopModal(ui::kModalResponseOK); }
void BarcodeQUOX5_AddArtboardDialogController::cancelBtnAction() { window_->stopModal(ui::kModalResponseCancel); }

AddArtboardDialog::AddArtboardDialog(quox::_BatchData_& data, ArtboardNameSource artboardName, const char* title,
                                     int& result)
    : controller_(std::make_unique<BarcodeQUOX5_AddArtboardDialogController>(&data, std::move(artboardName))) {
  result = runDialogWindow(*controller_->window(), title);
}

AddArtboardDialog::~AddArtboardDialog() = default;
