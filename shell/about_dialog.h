// The about window: product title, version and three buttons that open the
// product's web pages in the browser.
#pragma once

#include <memory>
#include <string>

#include "host/sdk/UIWidgets.h"

inline constexpr const char* kAboutTitle = "バーコードQUOX6（'組版QUOX6'を含むライセンス製品）";
inline constexpr const char* kAboutVersion = "バージョン: 6.2.3（QUOX6-CC2025U）";
inline constexpr const char* kProductPageURL = "https://quox6.example.jp/";
inline constexpr const char* kSupportPageURL = "https://quox6.example.jp/support/";
inline constexpr const char* kDownloadPageURL = "https://quox6.example.jp/download/";

class BarcodeQUOX5_AboutDialogController {
 public:
  BarcodeQUOX5_AboutDialogController();
  ui::Window* window() const { return window_.get(); }

  void okAction();
  void openURLAction(ui::Control* sender);

  ui::Label *titleLabel = nullptr, *versionLabel = nullptr;
  ui::Button *urlButton = nullptr, *urlButton2 = nullptr, *urlButton3 = nullptr, *okButton = nullptr;

 private:
  void loadWindow();
  void windowDidLoad();
  std::unique_ptr<ui::Window> window_;
};

// Runs the about window modally; returns when it is closed.
class AboutDialog {
 public:
  AboutDialog();
  virtual ~AboutDialog();
  AboutDialog(const AboutDialog&) = delete;
  AboutDialog& operator=(const AboutDialog&) = delete;

 private:
  std::unique_ptr<BarcodeQUOX5_AboutDialogController> controller_;
};
