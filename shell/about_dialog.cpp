// The about window and the plug-in's ShowAboutWindow.
#include "shell/about_dialog.h"

#include <cstring>
#include <new>

#include "host/sdk/AIURL.h"
#include "shell/plugin.h"

namespace {

// Addresses handed to the host are at most 255 bytes, cut at a whole UTF-8 character.
std::string boundedAddress(const std::string& text) {
  constexpr size_t kMax = 255;
  if (text.size() <= kMax) return text;
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

ui::Button* addURLButton(ui::View* parent, const char* id, const char* title, double y) {
  auto* b = parent->add<ui::Button>(ui::ButtonKind::Push, title);
  b->setFrame({20, y, 320, 22});
  b->setIdentifier(id);
  b->setBordered(false);
  return b;
}

}  // namespace

BarcodeQUOX5_AboutDialogController::BarcodeQUOX5_AboutDialogController() {
  loadWindow();
  windowDidLoad();
}

void BarcodeQUOX5_AboutDialogController::loadWindow() {
  window_ = std::make_unique<ui::Window>(ui::Rect{0, 0, 380, 220}, "QUOX6");
  ui::View* content = window_->contentView();
  titleLabel = content->add<ui::Label>();
  titleLabel->setFrame({20, 16, 340, 20});
  titleLabel->setIdentifier("titleLabel");
  versionLabel = content->add<ui::Label>();
  versionLabel->setFrame({20, 42, 340, 20});
  versionLabel->setIdentifier("versionLabel");
  urlButton = addURLButton(content, "urlButton", "", 76);
  // The two further addresses are the window's own, as laid out.
  urlButton2 = addURLButton(content, "urlButton2", kSupportPageURL, 102);
  urlButton3 = addURLButton(content, "urlButton3", kDownloadPageURL, 128);
  for (ui::Button* b : {urlButton, urlButton2, urlButton3})
    b->setAction([this](ui::Control* sender) { openURLAction(sender); });
  okButton = content->add<ui::Button>(ui::ButtonKind::Push, "OK");
  okButton->setFrame({280, 176, 80, 24});
  okButton->setIdentifier("ok");
  okButton->setAction([this](ui::Control*) { okAction(); });
}

void BarcodeQUOX5_AboutDialogController::windowDidLoad() {
  titleLabel->setStringValue(kAboutTitle);
  urlButton->setTitle(kProductPageURL);
  versionLabel->setStringValue(kAboutVersion);
}

void BarcodeQUOX5_AboutDialogController::okAction() { window_->stopModal(ui::kModalResponseOK); }

void BarcodeQUOX5_AboutDialogController::openURLAction(ui::Control* sender) {
  if (!sAIURL || !sAIURL->IsBrowserAvailable()) return;
  const std::string address = sender == urlButton ? kProductPageURL : boundedAddress(sender ? sender->title() : "");
  if (!address.empty()) sAIURL->OpenURL(address.c_str());
}

AboutDialog::AboutDialog() : controller_(std::make_unique<BarcodeQUOX5_AboutDialogController>()) {
  controller_->window()->runModal();
  controller_->window()->close();
}

AboutDialog::~AboutDialog() = default;

ASErr QUOX4Plugin::ShowAboutWindow() {
  AboutDialog dialog;  // runs until the window is closed
  return kNoErr;
}
