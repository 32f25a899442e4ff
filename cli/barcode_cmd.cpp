// `quox barcode KIND DATA ... -o FILE` makes one barcode the way a person does:
// the kind's menu command, the data typed into its page, settings through the
// page's controls or a preset from its flyout, Create, then the document saved
// or exported. `quox kinds` lists the 27 kinds and whether their page is built.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>

#include "barcode_panel/barcode_ctrlr.h"
#include "barcode_panel/barcode_view.h"
#include "barcode_panel/panel_registry.h"
#include "cli/command_registry.h"
#include "foundation/preset_file.h"
#include "foundation/symbology_table.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/ui/driver.h"
#include "shell/error_report.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/plugin_entry.h"

namespace quox::cli {
namespace {

struct BarcodeArgs {
  std::string kind, data, addon, preset, output;
  std::vector<std::string> settings;
  double dpi = 300;
  bool listSettings = false;
  bool addonGiven = false;
};

// The panel kind of a number or a command-line name (case-insensitive); -1 when unknown.
int kindOf(std::string name) {
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const long k = std::strtol(name.c_str(), nullptr, 10);
    return k >= 0 && k < kSymbologyKindCount ? static_cast<int>(k) : -1;
  }
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const SymbologyKind* row = symbologyByCliName(name.c_str());
  return row ? row->panelKind : -1;
}

bool pageBuilt(int kind) {
  const SymbologyKind* row = symbologyByPanelKind(kind);
  return row && row->ops.generateBarcode && barcodePageAvailable(static_cast<ai_int16>(kind));
}

// The page's controls a person can set: identifier and what they take.
void collectControls(ui::View* v, std::vector<std::pair<std::string, std::string>>& out) {
  if (!v) return;
  auto* c = dynamic_cast<ui::Control*>(v);
  if (c && !v->identifier().empty() && c->hasAction()) {
    std::string what = "number or text";
    if (auto* b = dynamic_cast<ui::Button*>(c)) what = b->kind() == ui::ButtonKind::CheckBox ? "on|off" : "";
    else if (auto* items = dynamic_cast<ui::ItemControl*>(c)) {
      what = "";
      for (size_t i = 0; i < items->numberOfItems(); ++i) what += (i ? "|" : "") + items->itemTitleAtIndex(i);
    } else if (auto* f = dynamic_cast<ui::TextField*>(c); f && !f->isEditable()) what = "";
    if (!what.empty()) out.emplace_back(v->identifier(), what);
  }
  for (ui::View* s : v->subviews()) collectControls(s, out);
}

// Selects the tab that holds a control, for every tab view above it.
void showTabOf(ui::View* v) {
  for (ui::View* p = v; p && p->superview(); p = p->superview()) {
    auto* tabs = dynamic_cast<ui::TabView*>(p->superview());
    if (!tabs) continue;
    for (size_t i = 0; i < tabs->tabs().size(); ++i)
      if (tabs->tabs()[i].view == p) tabs->selectTabAtIndex(static_cast<long>(i));
  }
}

class BarcodeRun {
 public:
  explicit BarcodeRun(const BarcodeArgs& a) : a_(a) {}
  int run();

 private:
  bool fail(const std::string& why, int code = 1) {
    std::cerr << "quox barcode: " << why << "\n";
    exit_ = code;
    return false;
  }
  BarcodeQUOX5_BarcodeViewController* page() const {
    auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin ? gPlugin->bcCtrlr : nullptr);
    return c ? c->pageView() : nullptr;
  }
  bool act(const std::string& id, const std::function<ui::Outcome(ui::View*)>& what);
  bool setControl(const std::string& assignment);
  bool openPage(int kind);
  bool enterData();
  bool create();
  bool write();
  bool newAlerts(size_t from);

  const BarcodeArgs& a_;
  std::unique_ptr<host::Host> host_;
  ui::QueuedResponder responder_;
  int exit_ = 0;
};

bool BarcodeRun::newAlerts(size_t from) {
  bool error = false;
  const auto& alerts = host_->alerts();
  for (size_t i = from; i < alerts.size(); ++i) {
    std::cerr << alerts[i].text << "\n";
    error = error || alerts[i].kind == ui::AlertKind::Error;
  }
  return error;
}

bool BarcodeRun::act(const std::string& id, const std::function<ui::Outcome(ui::View*)>& what) {
  ui::View* v = ui::drive::find(id);
  if (!v) return fail("the page has no control '" + id + "' (see --list-settings)", 2);
  // Controls of the advanced part or of a tab are reached by opening it, as a person would.
  if (v->isHiddenOrHasHiddenAncestor() && page()) page()->forceDisclosure();
  if (v->isHiddenOrHasHiddenAncestor()) showTabOf(v);
  ui::Outcome out;
  host_->runEvent([&] {
    out = what(v);
    return kNoErr;
  });
  if (!out.ok) return fail(id + ": " + out.message, 2);
  return true;
}

bool BarcodeRun::setControl(const std::string& assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return fail("--set wants CONTROL=VALUE, not '" + assignment + "'", 2);
  const std::string id = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  // "nan", "inf" or "1e999" would reach the page as a number no setting can take.
  if (isNonFiniteNumber(value)) return fail(id + ": '" + value + "' is not a finite number", 2);
  return act(id, [&](ui::View* v) {
    if (auto* b = dynamic_cast<ui::Button*>(v); b && b->kind() == ui::ButtonKind::CheckBox) {
      const bool on = value == "1" || value == "on" || value == "true" || value == "yes";
      if (!on && value != "0" && value != "off" && value != "false" && value != "no")
        return ui::Outcome::fail("a check box takes on or off");
      return (b->state() == 1) == on ? ui::Outcome{} : ui::drive::click(b);
    }
    if (dynamic_cast<ui::ItemControl*>(v)) return ui::drive::choose(v, value);
    return ui::drive::type(v, value);
  });
}

bool BarcodeRun::openPage(int kind) {
  const size_t before = host_->alerts().size();
  if (ASErr err = host_->chooseMenuItem(BarcodeMenuItemStr[kind]))
    return fail("the menu command failed (status " + host::statusText(err) + ")");
  if (!page()) {
    newAlerts(before);
    return fail("no page opened for " + std::string(BarcodeMenuItemStr[kind]));
  }
  return true;
}

bool BarcodeRun::enterData() {
  std::string data = a_.data;
  if (data == "-") {
    data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    while (!data.empty() && (data.back() == '\n' || data.back() == '\r')) data.pop_back();
  }
  // A NUL would end the typed text there and make a barcode of less than was given.
  if (const size_t nul = data.find('\0'); nul != std::string::npos)
    return fail("the data holds a NUL byte (byte " + std::to_string(nul + 1) +
                    "): it cannot be typed; write <NUL> where the kind takes control codes",
                2);
  const char* dataId = page()->dataFieldId();
  if (!dataId) return fail("this page takes no typed data", 2);
  if (!act(dataId, [&](ui::View* v) { return ui::drive::type(v, data); })) return false;
  if (!a_.addonGiven) return true;
  const char* addonId = page()->addonFieldId();
  if (!addonId) return fail("this kind takes no add-on", 2);
  return act(addonId, [&](ui::View* v) { return ui::drive::type(v, a_.addon); });
}

bool BarcodeRun::create() {
  ui::Control* button = page()->create;
  if (!button || !button->isEnabled()) {
    std::string shown;
    if (auto* cd = dynamic_cast<ui::Control*>(ui::drive::find("checkDigit"))) shown = " (check digit: " + cd->stringValue() + ")";
    std::cerr << zlm::error_text(MakeFourCC("!dat")) << "\n";
    return fail("the page does not accept the data" + shown);
  }
  const size_t before = host_->alerts().size();
  if (!act("create", [](ui::View* v) { return ui::drive::click(v); })) return false;
  if (newAlerts(before)) return fail("the barcode was not made");
  auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr);
  if (!c || !c->selected_f) return fail("the barcode was not made");
  return true;
}

bool BarcodeRun::write() {
  host::Document* d = host::currentDocument();
  std::string message;
  const std::string& out = a_.output;
  const bool svg = out.size() > 4 && out.compare(out.size() - 4, 4, ".svg") == 0;
  const ASErr err = svg ? host::saveDocument(*d, out, &message) : host::exportDocument(*d, out, a_.dpi, &message);
  if (err) return fail("writing " + out + " failed (status " + host::statusText(err) + ")" + (message.empty() ? "" : ": " + message));
  return true;
}

int BarcodeRun::run() {
  registerBarcodeKinds();
  const int kind = kindOf(a_.kind);
  if (kind < 0) return fail("unknown kind '" + a_.kind + "' (see quox kinds)", 2), exit_;
  if (!pageBuilt(kind)) return fail(std::string("the page of ") + BarcodeMenuItemStr[kind] + " is not built yet", 3), exit_;
  if (!a_.listSettings && a_.output.empty()) return fail("an output file is needed (-o FILE)", 2), exit_;
  host_ = std::make_unique<host::Host>();
  if (std::string why; !host_->checkHomeFolder(&why)) return fail(why), exit_;
  ui::setResponder(&responder_);
  if (ASErr err = host_->load(shell::pluginEntry())) {
    ui::setResponder(nullptr);
    return fail("the plug-in failed to start (status " + host::statusText(err) + ")"), exit_;
  }
  host_->runEvent([] {
    host::newDocument("名称未設定", kDocCMYKColor, 595.28, 841.89);
    return kNoErr;
  });
  bool ok = openPage(kind);
  if (ok && a_.listSettings) {
    std::vector<std::pair<std::string, std::string>> controls;
    collectControls(page()->view(), controls);
    for (const auto& [id, what] : controls) std::cout << id << "\t" << what << "\n";
  } else if (ok) {
    const size_t before = host_->alerts().size();
    if (!a_.preset.empty())
      ok = host_->chooseFlyoutItem(gPlugin->bcPanel, a_.preset) == kNoErr ||
           fail("no preset named '" + a_.preset + "' for this kind", 2);
    if (ok && newAlerts(before))
      ok = fail("the preset could not be loaded" +
                (lastPresetFileProblem().empty() ? std::string() : ": " + lastPresetFileProblem()));
    for (size_t i = 0; ok && i < a_.settings.size(); ++i) ok = setControl(a_.settings[i]);
    ok = ok && enterData() && create() && write();
  }
  host_->shutdown();
  host_.reset();
  host::closeAllDocuments();
  ui::setResponder(nullptr);
  return ok ? 0 : exit_;
}

void setupBarcode(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<BarcodeArgs>();
  CLI::App* cmd = app.add_subcommand("barcode", "Make one barcode through its panel page");
  cmd->add_option("kind", args->kind, "Panel-kind number 0..26 or a name of `quox kinds`")->required();
  cmd->add_option("data", args->data, "The data as typed into the page; - reads standard input. A NUL byte is refused: write <NUL> where the kind takes control codes");
  cmd->add_option("--addon", args->addon, "Add-on digits (EAN/UPC)");
  cmd->add_option("--preset", args->preset, "Load the named preset of the kind from the panel's menu");
  cmd->add_option("--set", args->settings, "CONTROL=VALUE: set a control of the page (see --list-settings)");
  cmd->add_option("-o,--output", args->output, "Output: .svg (the document), .pdf or .png");
  cmd->add_option("--dpi", args->dpi, "Resolution of PNG output")->check(finiteNumber() & CLI::Range(1.0, 9600.0));
  cmd->add_flag("--list-settings", args->listSettings, "List the page's controls that --set takes");
  cmd->callback([args, cmd, &exitCode] {
    args->addonGiven = cmd->count("--addon") > 0;
    if (!args->listSettings && cmd->count("data") == 0) {
      std::cerr << "quox barcode: DATA is required\n";
      exitCode = 2;
      return;
    }
    exitCode = BarcodeRun(*args).run();
  });
}

void setupKinds(CLI::App& app, int& exitCode) {
  CLI::App* cmd = app.add_subcommand("kinds", "List the 27 barcode kinds and whether their page is built");
  cmd->callback([&exitCode] {
    registerBarcodeKinds();
    for (int k = 0; k < kSymbologyKindCount; ++k) {
      const SymbologyKind* row = symbologyByPanelKind(k);
      std::cout << k << "\t" << row->cliName << (row->cliAlias ? std::string(" (") + row->cliAlias + ")" : "") << "\t"
                << row->menuTitle << "\t" << (pageBuilt(k) ? "available" : "not built yet") << "\n";
    }
    exitCode = 0;
  });
}

CommandRegistrar regBarcode(&setupBarcode);
CommandRegistrar regKinds(&setupKinds);

}  // namespace
}  // namespace quox::cli
