// `quox barcode KIND DATA ... -o FILE` makes one barcode the way a person does:
// the kind's menu command, the data typed into its page, settings through the
// page's controls or a preset from its flyout, Create, then the document saved
// or exported. `quox kinds` lists the 27 kinds and whether their page is built.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "barcode_panel/barcode_ctrlr.h"
#include "barcode_panel/barcode_view.h"
#include "barcode_panel/live_barcode.h"
#include "barcode_panel/panel_registry.h"
#include "barcode_panel/qr_page.h"
#include "cli/barcode_kinds.h"
#include "cli/command_registry.h"
#include "cli/output_format.h"
#include "cli/preset_dialog.h"
#include "cli/quox_cli.h"
#include "cli/quox_plugin.h"
#include "foundation/data_report.h"
#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"
#include "host/app/host.h"
#include "host/app/preferences.h"
#include "host/app/units.h"
#include "host/io/document_file.h"
#include "host/io/signal_cleanup.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/ui/driver.h"
#include "shell/error_report.h"
#include "shell/menus.h"
#include "shell/plugin.h"

namespace quox::cli {
namespace {

struct BarcodeArgs {
  std::string kind, data, addon, preset, output, composite, dataFile, format;
  std::string savePreset;  // the name under which the run's settings become a new preset
  bool savePresetGiven = false;
  std::vector<std::string> settings;
  double dpi = 300;
  bool listSettings = false;
  bool last = false;  // start from the kind's stored last settings, and store this run's
  bool dpiGiven = false;
  bool dashIsData = false;  // DATA "-" came after --: the character, not standard input
  bool addonGiven = false;
  bool compositeGiven = false;
  bool page = false;  // the whole artboard rather than the barcode and its quiet zone
  bool overwrite = false;  // a read-only output file may be replaced
};

// Hidden by the page itself, not only by a closed advanced part or another tab:
// a person never gets to it.
bool keptHidden(const ui::View* v) {
  return v->isHidden() && v->identifier() != "advancedView" && !dynamic_cast<const ui::TabView*>(v->superview());
}

// ---- the page's controls -------------------------------------------------------

// A number typed into a field: digits with an optional sign, point and exponent, and
// optionally a unit after them ("4", "-2.5", "3 mm"). Nothing when it is no number.
std::optional<double> numberIn(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ') ++end;
  while (std::isalpha(static_cast<unsigned char>(*end)) || *end == '%') ++end;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return v;
}

// A number as a person types it into a --set: a plain decimal number ("4", "-2.5",
// ".5"), optionally followed by a unit the fields read ("3 mm", "2pt", "150 %"). No
// hexadecimal, no exponent, no other letters after it: "12abc" and "0x10" are no number.
bool isPlainDecimal(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  bool any = i > digits;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    any = any || i > fraction;
  }
  if (!any) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string unit = text.substr(i);
  return unit.empty() || unit == "%" || host::isUnitSuffix(unit);
}

// The stepper that goes with a number field: its identifier plus "Stepper".
ui::Stepper* stepperOf(const ui::View* field) {
  return dynamic_cast<ui::Stepper*>(ui::drive::find(field->identifier() + "Stepper"));
}

bool isNumberControl(const ui::View* v) {
  auto* f = dynamic_cast<const ui::TextField*>(v);
  return f && f->isEditable() && !dynamic_cast<const ui::ComboBox*>(v) && stepperOf(v);
}

// Units of the page's numbers: percentages and type sizes by name, lengths in the
// document's ruler unit (millimetres for the command's documents).
std::string unitOf(const std::string& id) {
  static const std::pair<const char*, const char*> kUnits[] = {
      {"scale", "%"}, {"grayScale", "%"}, {"frameOpacity", "%"}, {"textLeadingRatio", "%"},
      // Counts and ratios, not lengths.
      {"errorLevel", "level"}, {"symbolRowCount", "rows"}, {"symbolColumnCount", "columns"},
      {"quietModuleWidth", "modules"}, {"hQZModuleCount", "modules"}, {"vQZModuleCount", "modules"},
      {"SBWidthRatio", "times the bar width"}, {"widthAdjust", "1/1000 mm"},
  };
  for (const auto& [name, unit] : kUnits)
    if (id == name) return unit;
  // Every text's controls are named after the first text's: "fontSize2", "isbnFontSize",
  // "zasshiCodeTracking", "dPriceTHScale".
  static const std::pair<const char*, const char*> kTextUnits[] = {
      {"ontSize", "pt"}, {"racking", "1/1000 em"}, {"HScale", "%"}, {"thickThinRatio", "times the thin bar"},
      {"TextLeading", "%"},
  };
  for (const auto& [part, unit] : kTextUnits)
    if (id.find(part) != std::string::npos) return unit;
  return "mm";
}

// The values a number field keeps, found as a person finds them: typing far below and
// far above and reading what the page shows. The field's own value is typed back.
std::pair<double, double> probeRange(ui::View* field) {
  const std::string before = dynamic_cast<ui::Control*>(field)->stringValue();
  auto shownAfter = [&](const char* text) {
    ui::drive::type(field, text);
    return numberIn(dynamic_cast<ui::Control*>(field)->stringValue()).value_or(NAN);
  };
  const double lo = shownAfter("-1000000"), hi = shownAfter("1000000");
  ui::drive::type(field, before);
  return {lo, hi};
}

std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// What a control shows, as --set compares it: a check box's state, a choice's index,
// else its text.
std::string shownValue(const ui::View* v) {
  if (auto* b = dynamic_cast<const ui::Button*>(v); b && b->kind() == ui::ButtonKind::CheckBox)
    return b->state() == 1 ? "on" : "off";
  if (auto* items = dynamic_cast<const ui::ItemControl*>(v)) return std::to_string(items->indexOfSelectedItem());
  auto* c = dynamic_cast<const ui::Control*>(v);
  return c ? c->stringValue() : std::string();
}

struct ControlInfo {
  std::string id, value, what;
};

// The page's controls a person can set, with their value and what they take.
void collectControls(ui::View* v, std::vector<ControlInfo>& out) {
  if (!v || keptHidden(v)) return;
  auto* c = dynamic_cast<ui::Control*>(v);
  if (c && !v->identifier().empty() && c->hasAction() && !dynamic_cast<ui::Stepper*>(v)) {
    std::string value = c->stringValue(), what;
    if (auto* b = dynamic_cast<ui::Button*>(c)) {
      if (b->kind() == ui::ButtonKind::CheckBox) {
        what = "on|off";
        value = b->state() == 1 ? "on" : "off";
      }
    } else if (auto* items = dynamic_cast<ui::ItemControl*>(c)) {
      for (size_t i = 0; i < items->numberOfItems(); ++i)
        if (!items->isSeparatorItem(i))
          what += (what.empty() ? "choices: " : ", ") + std::to_string(i) + " " + items->itemTitleAtIndex(i);
      const long sel = items->indexOfSelectedItem();
      value = sel >= 0 ? std::to_string(sel) + " " + items->itemTitleAtIndex(size_t(sel)) : "-";
    } else if (isNumberControl(v)) {
      what = "number (" + unitOf(v->identifier()) + ")";
    } else if (auto* f = dynamic_cast<ui::TextField*>(c); f && f->isEditable()) {
      what = "text";
    }
    if (!what.empty()) out.push_back({v->identifier(), value, what});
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

// What the 2D pages show about the data: their capacity text (the linear pages' check
// digit is named by the refusal reason itself).
std::string pageCheckText() {
  if (auto* cap = dynamic_cast<ui::Control*>(ui::drive::find("capacityInfo"))) return " (capacity: " + cap->stringValue() + ")";
  return {};
}

// DATA is typed as text: bytes that are not UTF-8 are no text a person types.
bool isUTF8Text(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// ---- what was encoded ----------------------------------------------------------

// The code the page keeps from its last check; empty when its data make none.
std::string composedCode() { return quox::pageShownCode().code.composed; }

// Codabar's start and stop characters. Code 39's "*" is not among them: it frames every
// Code 39 symbol, so adding it changes nothing the user typed.
bool isStartStopLetter(char c) { return c != '\0' && std::strchr("ABCDabcdTNE", c) != nullptr; }

// Notices of what the page changed in the data: a check digit put right, start and
// stop characters added. Empty when it encodes the data as typed.
std::vector<std::string> dataNotices(const std::string& typed, const std::string& composed, const std::string& check) {
  std::vector<std::string> notes;
  if (typed.empty() || composed.empty()) return notes;
  const bool checkShown = check.size() == 1 && check != "?";
  if (checkShown && composed.find(typed) == std::string::npos) {
    // The last character typed (before a stop character) stands where the check digit goes.
    const bool stop = typed.size() > 2 && isStartStopLetter(typed.back()) && isStartStopLetter(typed.front());
    const std::string body = stop ? typed.substr(0, typed.size() - 1) : typed;
    const std::string kept = body.substr(0, body.size() - 1);
    // Only a digit or letter can have stood for a check character; anything else was
    // left out of the code, which the kind's own notice says.
    if (!kept.empty() && std::isalnum(static_cast<unsigned char>(body.back())) && body.back() != check[0] &&
        composed.find(kept + check) != std::string::npos)
      notes.push_back(std::string("check digit corrected: the data ends in ") + body.back() + ", its check digit is " +
                      check);
  }
  const size_t at = composed.find(typed);
  if (at == 1 && composed.size() >= typed.size() + 2 && isStartStopLetter(composed.front()) &&
      isStartStopLetter(composed.back()) && !isStartStopLetter(typed.front()))
    notes.push_back(std::string("start and stop characters added: ") + composed.front() + " and " + composed.back());
  return notes;
}

// The line breaks of a text in order, each "CR", "LF", "CR LF" or "LF CR", typed as
// control characters or as the 2D pages' descriptors <CR> and <LF>.
std::vector<std::string> lineBreaksOf(std::string_view text) {
  std::vector<std::string> breaks;
  auto at = [&](size_t i, size_t& used) -> char {
    if (i < text.size() && (text[i] == '\r' || text[i] == '\n')) return used = 1, text[i] == '\r' ? 'C' : 'L';
    if (text.compare(i, 4, "<CR>") == 0) return used = 4, 'C';
    if (text.compare(i, 4, "<LF>") == 0) return used = 4, 'L';
    return used = 0, 0;
  };
  for (size_t i = 0; i < text.size();) {
    size_t n = 0, m = 0;
    const char first = at(i, n);
    if (!first) {
      ++i;
      continue;
    }
    const char second = at(i + n, m);
    const bool pair = second && second != first;
    breaks.push_back(first == 'C' ? (pair ? "CR LF" : "CR") : (pair ? "LF CR" : "LF"));
    i += n + (pair ? m : 0);
  }
  return breaks;
}

// What the page made of the data's line breaks, when it changed them: each form typed
// and the one encoded ("a lone LF became CR LF"). Empty when they are kept.
std::string lineBreakChanges(std::string_view typed, std::string_view shown) {
  const std::vector<std::string> before = lineBreaksOf(typed), after = lineBreaksOf(shown);
  if (before.size() != after.size() || before == after) return {};
  std::vector<std::string> said;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const std::string what = (before[i].size() == 2 ? "a lone " : "") + before[i] + " became " + after[i];
    if (std::find(said.begin(), said.end(), what) == said.end()) said.push_back(what);
  }
  std::string text;
  for (const std::string& w : said) text += (text.empty() ? "" : ", ") + w;
  return text;
}

class BarcodeRun {
 public:
  explicit BarcodeRun(const BarcodeArgs& a) : a_(a) {}
  int run();

 private:
  bool fail(const std::string& why, int code = kExitRefused) {
    std::cerr << "quox barcode: " << why << "\n";
    exit_ = code;
    return false;
  }
  void notice(const std::string& what) const { std::cerr << "quox barcode: notice: " << what << "\n"; }
  BarcodeQUOX5_BarcodeViewController* page() const {
    auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin ? gPlugin->bcCtrlr : nullptr);
    return c ? c->pageView() : nullptr;
  }
  ui::View* reach(const std::string& id);
  bool act(const std::string& id, const std::function<ui::Outcome(ui::View*)>& what);
  bool setControl(const std::string& assignment);
  bool applySettings();
  bool settleSettings();
  bool countGivenFor(const std::string& id) const;
  bool keepAskedLevel();
  bool setNumber(ui::View* field, const std::string& id, const std::string& value);
  void keepingRecord(const std::function<void()>& trials);
  std::pair<double, double> rangeOf(ui::View* field);
  void listSettings();
  bool openPage(int kind);
  std::string storedSettingsProblem(int kind) const;
  bool storedBlockSound(const std::string& name);
  bool enterData();
  bool takeTypedStartStop(std::string& typed);
  bool enterComposite();
  bool refusedWhileTyping(size_t alertsBefore);
  bool rewrittenByTheFields();
  void noteLineBreaks(const std::string& typed);
  bool readDataFile();
  bool accepts(const std::string& data, const std::string* addon);
  std::string whyRefused();
  std::string ruleBroken();
  bool create();
  void cropToBarcode();
  bool write();
  bool newAlerts(size_t from);
  void keepDataChanges();
  bool newPresetNameUsable(const std::string& unusable);
  bool presetNotInMenu();
  bool savePreset();
  bool storeLastSettings();

  const BarcodeArgs& a_;
  int kind_ = -1;  // the panel kind being made
  // Each --set, in the order given: what its control showed once set, empty while it
  // waits for the data (its control disabled until then).
  std::vector<std::string> settled_;
  std::string data_;  // the data as typed
  bool storedNamed_ = false;  // a refusal named the stored block the run started from
  std::vector<std::string> changes_;  // what the kind's checks changed in the data, said once each
  std::unique_ptr<host::Host> host_;
  ui::QueuedResponder responder_;
  int exit_ = kExitDone;
};

// The page's checks run again on later edits, on data they may have corrected in place:
// what a check changed is kept as soon as it is said.
void BarcodeRun::keepDataChanges() {
  for (const std::string& c : lastDataReport().changes)
    if (std::find(changes_.begin(), changes_.end(), c) == changes_.end()) changes_.push_back(c);
}

bool BarcodeRun::newAlerts(size_t from) {
  bool error = false;
  const auto& alerts = host_->alerts();
  for (size_t i = from; i < alerts.size(); ++i) {
    std::cerr << alerts[i].text << "\n";
    error = error || alerts[i].kind == ui::AlertKind::Error;
  }
  return error;
}

// A control of the page, made visible as a person would: the advanced part opened,
// its tab selected.
ui::View* BarcodeRun::reach(const std::string& id) {
  ui::View* v = ui::drive::find(id);
  if (!v) return nullptr;
  if (v->isHiddenOrHasHiddenAncestor() && page()) page()->forceDisclosure();
  if (v->isHiddenOrHasHiddenAncestor()) showTabOf(v);
  return v;
}

bool BarcodeRun::act(const std::string& id, const std::function<ui::Outcome(ui::View*)>& what) {
  ui::View* v = reach(id);
  if (!v) return fail("the page has no control '" + id + "' (see --list-settings)", kExitUsage);
  ui::Outcome out;
  host_->runEvent([&] {
    out = what(v);
    return kNoErr;
  });
  if (!out.ok) return fail(id + ": " + out.message, kExitUsage);
  return true;
}

// A number goes in as typed; a value the page clamps is reported with the range.
// A size control of the kind at 0 makes a file with no symbol.
bool isSymbolSize(int kind, const std::string& id) {
  const SymbologyKind* row = symbologyByPanelKind(kind);
  return row && isSizeControl(*row, id);
}

// Points in one of a control's length units; 0 for a unit that is no length.
double pointsPerControlUnit(const std::string& unit) {
  if (unit == "mm") return 72 / 25.4;
  if (unit == "pt") return 1;
  if (unit == "1/1000 mm") return 72 / 25.4 / 1000;
  return 0;
}

// The unit written after a number ("in" of "1 in"); empty when none.
std::string unitWritten(const std::string& text) {
  size_t i = text.size();
  while (i > 0 && (std::isalpha(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '%' || text[i - 1] == '"'))
    --i;
  return text.substr(i);
}

// A number typed with a unit, in the control's own unit: a length in any unit the host's
// number fields read, a percentage only where the control counts in percent. Nothing when
// the control cannot take that unit (a length for a count, a percentage for a length).
std::optional<double> inControlUnit(const std::string& id, const std::string& value, double number) {
  const std::string unit = unitWritten(value), own = unitOf(id);
  if (unit.empty() || unit == own) return number;
  const double perOwn = pointsPerControlUnit(own);
  double points = 0;
  if (unit == "%" || perOwn == 0 || !host::evaluate(value, kAIPointUnits, points)) return std::nullopt;
  return points / perOwn;
}

bool BarcodeRun::setNumber(ui::View* field, const std::string& id, const std::string& value) {
  const std::optional<double> typed = numberIn(value);
  if (!typed || !isPlainDecimal(value)) return fail(id + " takes a number (" + unitOf(id) + "), not '" + value + "'", kExitUsage);
  const std::optional<double> wanted = inControlUnit(id, value, *typed);
  if (!wanted)
    return fail(id + " takes a number in " + unitOf(id) + ": '" + value + "' is in a unit it cannot take", kExitUsage);
  // A count given is the count used: its automatic box goes off first, as a person
  // unticks it, or a count equal to the one the automatic choice shows would be taken
  // as no change and the choice would stay automatic.
  if (const char* box = page()->automaticBoxOf(id); box && *wanted >= 0 && !setControl(std::string(box) + "=off"))
    return false;
  if (!act(id, [&](ui::View* v) { return ui::drive::type(v, value); })) return false;
  // A field that reads no unit takes the number alone: it is typed again in the field's
  // own unit. Fields that read units keep what they made of the text as typed.
  if (*wanted != *typed) {
    const std::optional<double> read = numberIn(dynamic_cast<ui::Control*>(field)->stringValue());
    if (read && std::fabs(*read - *wanted) > 1e-3 * std::max(1.0, std::fabs(*wanted)) &&
        !act(id, [&](ui::View* v) { return ui::drive::type(v, host::formatNumber(*wanted, 6)); }))
      return false;
  }
  const std::optional<double> shown = numberIn(dynamic_cast<ui::Control*>(field)->stringValue());
  if (shown && *shown <= 0 && isSymbolSize(kind_, id))
    return fail(id + "=" + value + " draws no symbol: a module or bar size must be above 0 (" + unitOf(id) + ")",
                kExitUsage);
  if (!shown || std::fabs(*shown - *wanted) <= 1e-6 * std::max(1.0, std::fabs(*wanted))) return true;
  const std::pair<double, double> range = rangeOf(field);
  if (*wanted >= range.first && *wanted <= range.second) return true;  // rounded to the field's precision
  notice(id + "=" + value + " is outside " + numberText(range.first) + ".." + numberText(range.second) + " (" +
         unitOf(id) + "): " + numberText(*shown) + " used");
  return true;
}

bool BarcodeRun::setControl(const std::string& assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return fail("--set wants CONTROL=VALUE, not '" + assignment + "'", kExitUsage);
  const std::string id = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  // "nan", "inf" or "1e999" would reach the page as a number no setting can take.
  if (isNonFiniteNumber(value)) return fail(id + ": '" + value + "' is not a finite number", kExitUsage);
  ui::View* field = reach(id);
  if (field && isNumberControl(field)) return setNumber(field, id, value);
  return act(id, [&](ui::View* v) {
    if (auto* b = dynamic_cast<ui::Button*>(v); b && b->kind() == ui::ButtonKind::CheckBox) {
      const bool on = value == "1" || value == "on" || value == "true" || value == "yes";
      if (!on && value != "0" && value != "off" && value != "false" && value != "no")
        return ui::Outcome::fail("a check box takes on or off");
      return (b->state() == 1) == on ? ui::Outcome{} : ui::drive::click(b);
    }
    if (auto* items = dynamic_cast<ui::ItemControl*>(v)) {
      // A choice by its index as --list-settings shows it, or by its title.
      const bool index = !value.empty() && std::all_of(value.begin(), value.end(), ::isdigit);
      if (index && items->indexOfItemWithTitle(value) < 0) return ui::drive::choose(v, "#" + value);
      return ui::drive::choose(v, value);
    }
    return ui::drive::type(v, value);
  });
}

// Runs trials on the page (typing to find a range, or data variants to find which rule
// failed) and puts the page's record back as it was afterwards: a value one control
// clamps can move others (the font size follows the scale), and nothing tried may reach
// the document or the kind's last settings.
void BarcodeRun::keepingRecord(const std::function<void()>& trials) {
  auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr);
  const SymbologyKind* row = c ? symbologyByPanelKind(c->panelKind()) : nullptr;
  auto* record = static_cast<char*>(row && g ? g->paramsSlots[c->panelKind()] : nullptr);
  const std::vector<char> saved = record ? std::vector<char>(record, record + row->ops.recordSize) : std::vector<char>();
  host_->runEvent([&] {
    trials();
    if (record) {
      std::copy(saved.begin(), saved.end(), record);
      c->sendParamsToUI(true);
    }
    return kNoErr;
  });
}

std::pair<double, double> BarcodeRun::rangeOf(ui::View* field) {
  std::pair<double, double> range;
  keepingRecord([&] { range = probeRange(field); });
  return range;
}

void BarcodeRun::listSettings() {
  std::vector<ControlInfo> controls;
  collectControls(page()->view(), controls);
  for (ControlInfo& c : controls) {
    std::replace(c.value.begin(), c.value.end(), '\t', ' ');
    ui::View* v = reach(c.id);
    // A control in a tab the page keeps closed (the DataBar 2D text without a
    // composite variant) takes nothing now: typing into it to find its range would
    // give its value as both ends.
    if (!dynamic_cast<ui::Control*>(v)->isEnabled()) c.what += ", disabled by the other settings now";
    else if (v->isHiddenOrHasHiddenAncestor()) c.what += ", hidden by the other settings now";
    else if (c.what.rfind("number", 0) == 0) {
      const auto [lo, hi] = rangeOf(v);
      if (!std::isnan(lo) && !std::isnan(hi)) c.what += ", " + numberText(lo) + ".." + numberText(hi);
    }
    std::cout << c.id << "\t" << c.value << "\t" << c.what << "\n";
  }
}

// Why the kind's stored settings cannot be read or kept: the settings folder or the
// kind's preset file is not what it must be. Empty when they can.
std::string BarcodeRun::storedSettingsProblem(int kind) const {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(host_->options().homeFolder) / quox::kPresetUserFolderName;
  const SymbologyKind* row = symbologyByPanelKind(kind);
  const fs::path file = folder / (row && row->presetFileName ? row->presetFileName : "");
  std::error_code ec;
  const std::string named = "the settings folder " + folder.string();
  if (!fs::exists(folder, ec)) {
    // The plug-in made it if it could: what stopped it is what the home folder allows.
    const std::string home = folder.parent_path().string();
    const int why = ::access(home.c_str(), W_OK | X_OK) != 0 ? errno : 0;
    return named + " does not exist and could not be made" +
           (why ? " in " + home + ": " + std::strerror(why) : std::string());
  }
  if (!fs::is_directory(folder, ec)) return named + " is not a folder (a file has its name)";
  if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return named + " cannot be written: " + std::strerror(errno);
  if (!fs::exists(file, ec)) return {};
  if (!fs::is_regular_file(file, ec)) return "the preset file " + file.string() + " is not a regular file";
  if (::access(file.c_str(), R_OK | W_OK) != 0) return "the preset file " + file.string() + " cannot be written: " + std::strerror(errno);
  // A file that reads as no preset file would give no settings and keep none.
  if (const std::string why = quox::presetFileProblem(file.c_str()); !why.empty())
    return "the preset file " + file.string() + " " + why;
  return {};
}

// A stored block's lines: key and value, in order.
std::vector<std::pair<std::string, std::string>> blockLines(const std::string& block) {
  std::vector<std::pair<std::string, std::string>> lines;
  size_t at = block.find('\r');  // after the header line ("$", TAB, the name)
  while (at != std::string::npos && at + 1 < block.size()) {
    const size_t end = block.find('\r', at + 1);
    const std::string line = block.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) lines.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    at = end;
  }
  return lines;
}

bool isNumberText(const std::string& text) {
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

// What is wrong with a stored block, measured against the block the kind writes for
// its record now: a key the kind stores as a length or ratio (a number with a point)
// that holds no finite number (empty where the block was cut short, "nan"). Keys a
// block lacks are no fault: older files lack the newer keys, and the kind reads its
// defaults for them. Empty when nothing is wrong.
// A key the kind stores as a whole number is told from a text key (data, add-on) by
// what the kind makes of the block: `reread` is the block written again from a record
// that read it, in which an empty number has become a number and an empty text stays
// empty.
std::string blockProblem(const std::string& stored, const std::string& written, const std::string& reread) {
  const auto have = blockLines(stored), want = blockLines(written), back = blockLines(reread);
  std::string notNumbers;
  for (const auto& line : want) {
    // Named copies rather than a structured binding: clang 14 cannot capture those.
    const std::string& key = line.first;
    const std::string& value = line.second;
    auto it = std::find_if(have.begin(), have.end(), [&](const auto& l) { return l.first == key; });
    if (it == have.end() || !isNumberText(value)) continue;
    auto again = std::find_if(back.begin(), back.end(), [&](const auto& l) { return l.first == key; });
    const bool real = value.find('.') != std::string::npos;
    const bool emptyWhole = !real && it->second.empty() && again != back.end() && isNumberText(again->second);
    if ((real && (!isNumberText(it->second) || isNonFiniteNumber(it->second))) || emptyWhole)
      notNumbers += (notNumbers.empty() ? "" : ", ") + key + " '" + it->second + "'";
  }
  return notNumbers.empty() ? std::string() : "these keys hold no number: " + notNumbers;
}

// Whether the stored block a run starts from ("Last Setting" for --last, a preset by
// its flyout name) is whole: a damaged one is refused with its file and block named,
// before anything of it can be made or kept.
bool BarcodeRun::storedBlockSound(const std::string& name) {
  auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr);
  const SymbologyKind* row = c ? symbologyByPanelKind(c->panelKind()) : nullptr;
  if (!row || !c->params) return true;
  char path[1100] = {};
  if (quox::getPresetFileSpec(row->presetFileName, path, sizeof path)) return true;
  std::string names;
  ai_int16 count = 0;
  quox::pickupPresetName(path, &names, &count);
  std::vector<std::pair<std::string, ai_int16>> blocks = {{"初期設定", -2}, {quox::kPresetLastBlockName, -1}};
  std::istringstream list(names);
  std::string one;
  for (ai_int16 i = 0; i < count && std::getline(list, one, '\t'); ++i) blocks.emplace_back(one, i);
  auto it = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.first == name; });
  if (it == blocks.end()) return true;  // the flyout says that no such preset exists
  std::vector<char> stored(quox::kPresetBlockDataSize, 0), written(quox::kPresetBlockDataSize, 0);
  if (quox::readBlockData(path, stored.data(), stored.size(), it->second)) return true;
  if (quox::setPresetBlockData(written.data(), c->params)) return true;
  // The block as the kind reads it, into a copy of the page's record (the page's own is
  // not touched), and written again.
  std::vector<char> record(static_cast<const char*>(c->params), static_cast<const char*>(c->params) + row->ops.recordSize);
  std::vector<char> reread(quox::kPresetBlockDataSize, 0);
  if (quox::readPresetData(record.data(), it->second) == kNoErr) quox::setPresetBlockData(reread.data(), record.data());
  const std::string why = blockProblem(stored.data(), written.data(), reread.data());
  if (why.empty()) return true;
  const std::string block = it->second == -2 ? quox::kPresetDefaultBlockName : it->first;
  storedNamed_ = true;
  return fail("the block \"" + block + "\" of the preset file " + path + " is damaged: " + why +
              (it->second == -1 ? " (run once with --preset 初期設定 to keep sound last settings again)" : ""));
}

// Whether the run's settings can become a preset of this name, settled before anything
// is made: a name a person could not pick from the menu, or a kind whose menu is full,
// is refused with the reason, and so is a preset file that could not keep it.
bool BarcodeRun::newPresetNameUsable(const std::string& unusable) {
  const std::string& name = a_.savePreset;
  if (!unusable.empty()) return fail("the preset '" + name + "' cannot be stored: " + unusable);
  if (name.empty()) return fail("--save-preset needs a name", kExitUsage);
  if (!isUTF8Text(name)) return fail("a preset name is UTF-8 text", kExitUsage);
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return fail("a preset name is one line of text: no TAB, line break or other control character", kExitUsage);
  if (name.size() > 255)
    return fail("a preset name holds at most 255 bytes (this one has " + std::to_string(name.size()) + ")", kExitUsage);
  StoredPresets presets;
  std::string why;
  if (!readStoredPresets(kind_, presets, why)) return fail("the preset '" + name + "' cannot be stored: " + why);
  if (std::find(presets.listed.begin(), presets.listed.end(), name) != presets.listed.end())
    return fail("the kind has a preset named '" + name + "' already (quox presets " + a_.kind +
                " --delete-preset NAME deletes one)");
  // The menu's own items: a preset of such a name could never be chosen.
  const std::vector<std::string> items = host_->flyoutItems(gPlugin->bcPanel);
  if (std::find(items.begin(), items.end(), name) != items.end())
    return fail("'" + name + "' is an item of the kind's panel menu: a preset of that name could not be chosen",
                kExitUsage);
  if (presets.stored >= quox::kPresetMaxUserPresets)
    return fail("the kind holds " + std::to_string(presets.stored) +
                " presets, the most its panel menu lists (1,022): delete one first (quox presets " + a_.kind +
                " --delete-preset NAME)");
  return true;
}

// Why --preset NAME is not in the kind's panel menu: no preset has the name, or it is
// stored past the presets the menu lists.
bool BarcodeRun::presetNotInMenu() {
  StoredPresets presets;
  std::string why;
  if (readStoredPresets(kind_, presets, why)) {
    const auto at = std::find(presets.unlisted.begin(), presets.unlisted.end(), a_.preset);
    if (at != presets.unlisted.end())
      return fail("the preset '" + a_.preset + "' is preset " +
                  std::to_string(quox::kPresetMaxListedNames + 1 + (at - presets.unlisted.begin())) + " of " +
                  presets.file + ", past the 1,022 the kind's panel menu lists: it cannot be chosen (delete presets "
                  "before it, with quox presets " + a_.kind + " --delete-preset NAME, to bring it into the list)");
  }
  return fail("no preset named '" + a_.preset + "' for this kind (quox presets " + a_.kind + " lists them)", kExitUsage);
}

// The run's settings stored as a new preset, as the preset dialog's New stores them: the
// panel menu's edit item opens the dialog, New asks the name and appends the page's
// settings, Close ends it. The preset is then read back from the file.
bool BarcodeRun::savePreset() {
  StoredPresets before, after;
  std::string why;
  if (!readStoredPresets(kind_, before, why)) return fail("the preset '" + a_.savePreset + "' was not stored: " + why);
  const size_t alerts = host_->alerts().size();
  responder_.pushText(a_.savePreset);
  const bool opened = inPresetDialog(*host_, responder_, [&] { clickInDialog(*host_, "newBtn"); });
  responder_.clear();
  // What the store told (a failure); the name's prompt was answered above.
  for (size_t i = alerts; i < host_->alerts().size(); ++i)
    if (host_->alerts()[i].kind != ui::AlertKind::Prompt) std::cerr << host_->alerts()[i].text << "\n";
  if (opened && readStoredPresets(kind_, after, why) && after.stored == before.stored + 1) return true;
  const std::string problem = !quox::lastPresetWriteProblem().empty() ? quox::lastPresetWriteProblem() : why;
  storedNamed_ = true;
  return fail("the barcode was written, but the preset '" + a_.savePreset + "' was not stored" +
              (problem.empty() ? std::string() : ": " + problem));
}

// The run's settings kept as the kind's last settings at once, as the page keeps them
// when it closes, so that a store that fails (a full disk) is told and not lost unseen.
bool BarcodeRun::storeLastSettings() {
  quox::setKindLastSettingsUse({a_.last, true});
  auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr);
  if (!c || !c->params) return true;
  if (quox::updatePresetData(c->params, -1) == kNoErr) return true;
  const std::string problem = quox::lastPresetWriteProblem();
  storedNamed_ = true;
  return fail("the barcode was written, but its settings were not kept as the kind's last settings" +
              (problem.empty() ? std::string() : ": " + problem));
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

// The most standard input may hold: the longest data a page takes (65,534 bytes, the
// QR page's), a byte-order mark and the line end that ends the input.
constexpr size_t kStandardInputLimit = 65534 + 3 + 2;

// Standard input, read no further than the limit (an endless input is refused, not
// copied); false when it holds more. Its line breaks are kept (they matter for 2D
// symbols); only the one that ends the input (LF, CR LF or CR) is the shell's, not the
// data's, and is dropped.
bool readStandardInput(std::string& data) {
  data.clear();
  char buf[8192];
  while (data.size() <= kStandardInputLimit) {
    std::cin.read(buf, std::streamsize(std::min(sizeof buf, kStandardInputLimit + 1 - data.size())));
    if (std::cin.gcount() <= 0) break;
    data.append(buf, size_t(std::cin.gcount()));
  }
  std::cin.clear();
  if (data.size() > kStandardInputLimit) return false;
  if (!data.empty() && data.back() == '\n') data.pop_back();
  if (!data.empty() && data.back() == '\r') data.pop_back();
  return true;
}

static_assert(kStandardInputLimit == 65539, "the message below names the limit");
std::string tooMuchInput() {
  return "standard input holds more than a page takes: at most 65,534 bytes of data (65,539 bytes with a "
         "byte-order mark and a final line end)";
}

// Codabar data typed with its start and stop characters ("A123456B"): the page takes
// them through its start and stop choices, so they are chosen there and the digits
// between typed, unless --set chose them already.
bool BarcodeRun::takeTypedStartStop(std::string& typed) {
  static const std::string kLetters = "ABCDabcd";  // the choices' order, after "none"
  auto* start = dynamic_cast<ui::ItemControl*>(ui::drive::find("startChar"));
  auto* stop = dynamic_cast<ui::ItemControl*>(ui::drive::find("endChar"));
  if (!start || !stop || typed.size() < 3) return true;
  const size_t first = kLetters.find(typed.front()), last = kLetters.find(typed.back());
  if (first == std::string::npos || last == std::string::npos) return true;
  for (const std::string& set : a_.settings)
    if (set.rfind("startChar=", 0) == 0 || set.rfind("endChar=", 0) == 0) return true;
  if (!act("startChar", [&](ui::View* v) { return ui::drive::choose(v, "#" + std::to_string(first + 1)); }) ||
      !act("endChar", [&](ui::View* v) { return ui::drive::choose(v, "#" + std::to_string(last + 1)); }))
    return false;
  typed = typed.substr(1, typed.size() - 2);
  return true;
}

bool BarcodeRun::enterData() {
  data_ = a_.data;
  if (a_.data == "-" && !a_.dashIsData && !readStandardInput(data_)) return fail(tooMuchInput());
  // A NUL would end the typed text there and make a barcode of less than was given.
  if (const size_t nul = data_.find('\0'); nul != std::string::npos)
    return fail("the data holds a NUL byte (byte " + std::to_string(nul + 1) +
                    "): it cannot be typed; write <NUL> where the kind takes control codes",
                kExitUsage);
  const char* dataId = page()->dataFieldId();
  if (!dataId) return fail("this page takes no typed data", kExitUsage);
  if (!isUTF8Text(data_)) return fail("DATA is not UTF-8 text", kExitUsage);
  std::string typed = data_;
  if (!takeTypedStartStop(typed)) return false;
  const size_t before = host_->alerts().size();
  if (!act(dataId, [&](ui::View* v) { return ui::drive::type(v, typed); }) || refusedWhileTyping(before) ||
      rewrittenByTheFields())
    return false;
  keepDataChanges();
  if (!a_.addonGiven) return true;
  const char* addonId = page()->addonFieldId();
  if (!addonId) return fail("this kind takes no add-on", kExitUsage);
  if (!act(addonId, [&](ui::View* v) { return ui::drive::type(v, a_.addon); }) || rewrittenByTheFields()) return false;
  keepDataChanges();
  return true;
}

// The 2D pages write the data's line breaks in one form, which the field then shows as
// descriptors: a notice says what changed and which setting chose it.
void BarcodeRun::noteLineBreaks(const std::string& typed) {
  auto* field = dynamic_cast<ui::Control*>(ui::drive::find(page()->dataFieldId()));
  const std::string changed = field ? lineBreakChanges(typed, field->stringValue()) : std::string();
  if (changed.empty()) return;
  std::string why;
  if (auto* setting = dynamic_cast<ui::ItemControl*>(ui::drive::find("textBreakHandle"))) {
    const long chosen = setting->indexOfSelectedItem();
    why = "as the line-break setting textBreakHandle (" + (chosen >= 0 ? setting->itemTitleAtIndex(size_t(chosen)) : "?") +
          ") says; --set textBreakHandle=3 keeps them as typed";
  } else {
    why = "as this kind's page writes every line break (it has no line-break setting); write <LF> or <CR> in the data to encode one alone";
  }
  const std::string n = "line breaks changed: " + changed + ", " + why;
  if (std::find(changes_.begin(), changes_.end(), n) == changes_.end()) changes_.push_back(n);
}

// Data the page's fields rewrote to fit them (digits padded, cut or put for other
// characters) would make a code of other data than was given: refused with the reason.
bool BarcodeRun::rewrittenByTheFields() {
  const std::string& why = lastDataReport().rewritten;
  if (why.empty()) return false;
  std::cerr << zlm::error_text(MakeFourCC("!dat")) << "\n";
  return !fail("the data is refused: " + why);
}

// A page that refuses what was typed says so in an alert and keeps its previous data.
bool BarcodeRun::refusedWhileTyping(size_t alertsBefore) {
  if (host_->alerts().size() == alertsBefore) return false;
  newAlerts(alertsBefore);
  return !fail("the page refused the data");
}

// The composite data goes into the page's composite field after the data; only a
// variant with a composite part has it enabled.
bool BarcodeRun::enterComposite() {
  if (!a_.compositeGiven) return true;
  auto* field = dynamic_cast<ui::Control*>(ui::drive::find("_2D_data"));
  if (!field) return fail("this kind takes no composite data", 2);
  if (!field->isEnabled()) return fail("the chosen variant has no composite part (see --set version=...)", 2);
  const size_t before = host_->alerts().size();
  if (!act("_2D_data", [&](ui::View* v) { return ui::drive::type(v, a_.composite); }) || refusedWhileTyping(before))
    return false;
  keepDataChanges();
  return true;
}

// --data-file: the page's read-file button, the file chooser answered with the file
// (standard input's bytes go through a temporary file).
// The bytes of a data file after its UTF-8 byte-order mark, as the page counts them.
std::uintmax_t dataBytesOf(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return 0;
  char bom[3] = {};
  std::ifstream(path, std::ios::binary).read(bom, 3);
  return size >= 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0 ? size - 3 : size;
}

bool BarcodeRun::readDataFile() {
  if (!ui::drive::find("readFileBtn")) return fail("this page reads no data file", 2);
  std::filesystem::path path = a_.dataFile;
  host::TemporaryPath temporary;  // removed however the run ends
  if (a_.dataFile == "-") {
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / "quox_data_XXXXXX").string();
    {
      const host::SignalsHeld held;
      const int fd = ec ? -1 : ::mkstemp(name.data());
      if (fd < 0) return fail("no temporary file for standard input");
      ::close(fd);
      temporary.adopt(name, false);
    }
    path = name;
    std::string bytes;
    if (!readStandardInput(bytes)) return fail(tooMuchInput());
    std::ofstream(path, std::ios::binary) << bytes;
  } else if (std::error_code ec; !std::filesystem::exists(path, ec)) {
    return fail("no data file '" + a_.dataFile + "'", kExitRefused);
  } else if (std::filesystem::is_directory(path, ec)) {
    return fail("the data file '" + a_.dataFile + "' is a folder", kExitRefused);
  } else if (!std::filesystem::is_regular_file(path, ec)) {
    return fail("the data file '" + a_.dataFile + "' exists but is not a regular file (a device, pipe or socket)",
                kExitRefused);
  }
  responder_.pushPath(std::filesystem::absolute(path).string());
  const std::uintmax_t bytes = dataBytesOf(path);
  const size_t before = host_->alerts().size();
  const bool clicked = act("readFileBtn", [](ui::View* v) { return ui::drive::click(v); });
  temporary.reset();
  if (!clicked) return false;
  if (newAlerts(before))
    return fail(bytes > kMaxDataFileBytes_QR ? "the data file was not read: it has " + std::to_string(bytes) +
                                                   " bytes, a data file holds at most " +
                                                   std::to_string(kMaxDataFileBytes_QR) + " (after a byte-order mark)"
                                             : std::string("the data file was not read"));
  return true;
}

// The --set values before the data, in the order given. A control the page keeps
// disabled until it has data (Micro QR's error level with the sample's version) waits
// for the data.
bool BarcodeRun::applySettings() {
  settled_.assign(a_.settings.size(), std::string());
  for (size_t i = 0; i < a_.settings.size(); ++i) {
    const std::string id = a_.settings[i].substr(0, a_.settings[i].find('='));
    if (countGivenFor(id)) continue;
    auto* c = dynamic_cast<ui::Control*>(reach(id));
    if (c && !c->isEnabled() && !id.empty()) continue;
    if (!setControl(a_.settings[i])) return false;
    settled_[i] = shownValue(reach(id));
  }
  return true;
}

// Whether `id` is a count's automatic box and a --set gives that count: the count given
// is the count used, before or after the box in the command line.
bool BarcodeRun::countGivenFor(const std::string& id) const {
  for (const std::string& set : a_.settings) {
    const size_t eq = set.find('=');
    const char* box = eq == std::string::npos ? nullptr : page()->automaticBoxOf(set.substr(0, eq));
    const std::optional<double> count = box ? numberIn(set.substr(eq + 1)) : std::nullopt;
    if (box && id == box && count && *count >= 0) return true;
  }
  return false;
}

// After the data: the --set values that waited for it, then every value that a later
// one or the data put back (a switch that reloads the factory values, a data edit that
// sets the mask back to automatic) once more, so each holds as given.
bool BarcodeRun::settleSettings() {
  for (size_t i = 0; i < a_.settings.size(); ++i) {
    const std::string id = a_.settings[i].substr(0, a_.settings[i].find('='));
    if (countGivenFor(id)) continue;
    if (settled_[i].empty() || shownValue(reach(id)) != settled_[i]) {
      if (!setControl(a_.settings[i])) return false;
      settled_[i] = shownValue(reach(id));
    }
  }
  return true;
}

// Micro QR with the automatic version: the version made has the level --set asks for.
// The page's automatic choice is the smallest version that holds the data, whose level
// menu then offers only its own levels: none for M1 (it detects errors only), no Q for M2
// and M3. A level asked that the version lacks is kept by choosing, as a person does, the
// smallest version that has it and takes the data (M4 for Q).
bool BarcodeRun::keepAskedLevel() {
  auto* c = dynamic_cast<MicroQRCtrlr*>(gPlugin->bcCtrlr);
  auto* levels = dynamic_cast<ui::ItemControl*>(ui::drive::find("errorLevel"));
  if (!c || !c->microQRParams || c->microQRParams->version >= 0 || !levels) return true;
  std::string asked;
  for (const std::string& set : a_.settings) {
    if (set.rfind("selectedVersion=", 0) == 0) return true;
    if (set.rfind("errorLevel=", 0) == 0) asked = set.substr(set.find('=') + 1);
  }
  if (asked.empty()) return true;
  const bool index = std::all_of(asked.begin(), asked.end(), ::isdigit) && levels->indexOfItemWithTitle(asked) < 0;
  const long level = index ? std::strtol(asked.c_str(), nullptr, 10) : levels->indexOfItemWithTitle(asked);
  auto held = [&] {
    return dynamic_cast<ui::Control*>(levels)->isEnabled() && level >= 0 && size_t(level) < levels->numberOfItems() &&
           levels->isItemEnabled(size_t(level));
  };
  if (held()) return true;
  for (const char* version : {"M2", "M3", "M4"}) {
    if (level == 2 && std::strcmp(version, "M4") != 0) continue;  // Q is M4's alone
    if (!act("selectedVersion", [&](ui::View* v) { return ui::drive::choose(v, version); })) return false;
    if (!held()) continue;
    if (!act("errorLevel", [&](ui::View* v) { return ui::drive::choose(v, "#" + std::to_string(level)); })) return false;
    if (page()->create && page()->create->isEnabled()) break;
  }
  return true;
}

// Whether the page takes this data (and add-on, when given), as its create button says.
bool BarcodeRun::accepts(const std::string& data, const std::string* addon) {
  ui::drive::type(ui::drive::find(page()->dataFieldId()), data);
  if (addon && page()->addonFieldId()) ui::drive::type(ui::drive::find(page()->addonFieldId()), *addon);
  return page()->create && page()->create->isEnabled();
}

// Which rule the data breaks, found as a person finds it: by trying the data again
// with one thing changed and watching the create button.
std::string BarcodeRun::whyRefused() {
  if (std::string why = page()->refusalReason(); !why.empty()) return why;
  if (const std::string& rule = lastDataReport().refusal; !rule.empty()) return rule;
  std::string why;
  keepingRecord([&] { why = ruleBroken(); });
  return why;
}

std::string BarcodeRun::ruleBroken() {
  const std::string empty;
  const std::string* addon = a_.addonGiven ? &a_.addon : nullptr;
  if (addon && accepts(data_, &empty)) return "the add-on is not accepted: an add-on has 2 or 5 digits";
  const std::string& d = data_;
  // Taken without its last character, the data's fault is that character.
  const bool shorterTaken = d.size() > 1 && accepts(d.substr(0, d.size() - 1), addon);
  if (shorterTaken) {
    {
      auto* cd = dynamic_cast<ui::Control*>(ui::drive::find("checkDigit"));
      const std::string check = cd ? cd->stringValue() : "";
      if (check.size() == 1 && check != "?" && check[0] != d.back() && std::isdigit(static_cast<unsigned char>(d.back())))
        return std::string("check digit wrong: the data ends in ") + d.back() + ", the check digit is " + check;
    }
  }
  // A character is not allowed when the data is taken with it replaced by a digit or
  // a letter (or with that and its last character dropped, for a check digit).
  // Characters, not bytes: the bytes of 'é' are tried as one, and named whole.
  std::string bad;
  for (size_t i = 0; i < d.size();) {
    size_t n = 1;
    while (i + n < d.size() && (static_cast<unsigned char>(d[i + n]) & 0xC0) == 0x80) ++n;
    const std::string c = d.substr(i, n);
    i += n;
    if (bad.find(c) != std::string::npos) continue;
    for (char r : {'0', 'A', '1'}) {
      if (c.size() == 1 && c[0] == r) continue;
      std::string t;
      for (size_t k = 0; k < d.size();)
        if (d.compare(k, c.size(), c) == 0) t += r, k += c.size();
        else t += d[k++];
      if (accepts(t, addon) || (!shorterTaken && t.size() > 1 && accepts(t.substr(0, t.size() - 1), addon))) {
        bad += c;
        break;
      }
    }
  }
  if (!bad.empty()) return "character not allowed: " + shownCharacters(bad);
  return "the length (" + std::to_string(characterCount(d)) +
         " characters) is not one this kind takes, or the data does not fit its rules";
}

bool BarcodeRun::create() {
  ui::Control* button = page()->create;
  if (!button || !button->isEnabled()) {
    std::cerr << zlm::error_line(MakeFourCC("!dat")) << "\n";
    // The kind's own rule carries its limit; the page's capacity text goes with the others.
    const bool named = !lastDataReport().refusal.empty();
    const std::string why = whyRefused();
    return fail("the data is refused: " + why + (named ? std::string() : pageCheckText()));
  }
  const size_t before = host_->alerts().size();
  if (!act("create", [](ui::View* v) { return ui::drive::click(v); })) return false;
  if (newAlerts(before)) return fail("the barcode was not made");
  auto* c = dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr);
  if (!c || !c->selected_f) return fail("the barcode was not made");
  keepDataChanges();
  noteLineBreaks(data_);
  auto* cd = dynamic_cast<ui::Control*>(ui::drive::find("checkDigit"));
  for (const std::string& n : dataNotices(data_, composedCode(), cd ? cd->stringValue() : ""))
    if (std::find(changes_.begin(), changes_.end(), n) == changes_.end()) changes_.push_back(n);
  // What drawing the barcode changed: a text cut to the barcode's size.
  for (const std::string& n : lastDrawingChanges())
    if (std::find(changes_.begin(), changes_.end(), n) == changes_.end()) changes_.push_back(n);
  for (const std::string& n : changes_) notice(n);
  return true;
}

// The artboard becomes the barcode's visible bounds (its white frame holds the quiet
// zones), so every output holds the barcode alone at its true size.
void BarcodeRun::cropToBarcode() {
  host::Document* d = host::currentDocument();
  if (!d || d->artboards.empty()) return;
  for (ArtObject* a : host::selectedArt(*d)) {
    if (a->type != kGroupArt && a->type != kPluginArt) continue;
    const AIRealRect r = host::artBounds(a, nullptr, kVisibleBounds);
    if (r.right > r.left && r.top > r.bottom) d->artboards.front().rect = r;
    return;
  }
}

bool BarcodeRun::write() {
  host::Document* d = host::currentDocument();
  std::string message;
  const std::string& out = a_.output;
  if (!a_.page) cropToBarcode();
  const std::string format = a_.format.empty() ? host::fileFormatOf(out) : a_.format;
  if (a_.dpiGiven && format != "png")
    notice("--dpi is for PNG output: the " + format + " file keeps its true size in vector form, without a resolution");
  if (out == "-") {
    std::string bytes;
    if (ASErr err = host::encodeDocument(*d, format, a_.dpi, bytes, &message))
      return fail("the " + format + " output was not made (status " + host::statusText(err) + "): " +
                  host::withMemoryText(err, message));
    std::cout.write(bytes.data(), std::streamsize(bytes.size()));
    std::cout.flush();
    return std::cout.good() || fail("standard output could not be written");
  }
  const host::WriteMode mode = a_.overwrite ? host::WriteMode::ReplaceReadOnly : host::WriteMode::Replace;
  const ASErr err = format == "svg" ? host::saveDocument(*d, out, &message, mode)
                                    : host::exportDocument(*d, out, a_.dpi, &message, mode);
  if (err) {
    const std::string told = withOverwriteHint(host::withMemoryText(err, message));
    return fail("writing " + out + " failed (status " + host::statusText(err) + ")" + (told.empty() ? "" : ": " + told));
  }
  return true;
}

int BarcodeRun::run() {
  const int kind = kind_ = kindOf(a_.kind);
  if (kind < 0) return fail("unknown kind '" + a_.kind + "' (see quox kinds)", kExitUsage), exit_;
  if (!a_.listSettings && a_.output.empty()) return fail("an output file is needed (-o FILE, or -o - with --format)", kExitUsage), exit_;
  if (!a_.listSettings) {
    const std::string format = a_.format.empty() ? host::fileFormatOf(a_.output) : a_.format;
    if (a_.output == "-" && a_.format.empty()) return fail("-o - writes to standard output: say which --format (svg, pdf or png)", kExitUsage), exit_;
    if (std::string why = outputFormatRefusal(a_.format.empty() ? a_.output : "." + format, true); !why.empty())
      return fail(a_.format.empty() ? why : "the output must be .svg, .pdf or .png, not '" + a_.output + "'",
                  kExitUsage),
             exit_;
    if (!a_.format.empty() && a_.output != "-" && host::fileFormatOf(a_.output) != a_.format)
      return fail("--format " + a_.format + " does not match the file name " + a_.output, kExitUsage), exit_;
  }
  // The page starts from factory values and stores nothing, so a command line gives the
  // same file whatever ran before it; --last and --preset store the settings of a run
  // that made its file, as the page does when it goes.
  const quox::LastSettingsUse pageUse = quox::kindLastSettingsUse();
  quox::setKindLastSettingsUse({a_.last, false});
  struct Restore {
    quox::LastSettingsUse use;
    ~Restore() { quox::setKindLastSettingsUse(use); }
  } restore{pageUse};
  // Nor does a command line reorder the kinds in a person's menu (the host's preferences).
  host::HostOptions options;
  options.keepPreferences = false;
  host_ = std::make_unique<host::Host>(options);
  if (const std::string& unread = host_->preferences().loadNotice(); !unread.empty()) notice(unread);
  if (std::string why; !host_->checkHomeFolder(&why)) return fail(why), exit_;
  ui::setResponder(&responder_);
  if (ASErr err = host_->load(pluginEntry())) {
    host_.reset();
    ui::setResponder(nullptr);
    return fail("the plug-in failed to start (status " + host::statusText(err) + ")"), exit_;
  }
  bool ok = pageBuilt(kind) ||
            fail(std::string("the page of ") + BarcodeMenuItemStr[kind] + " is not built yet", 3);
  ok = ok && (a_.listSettings || !a_.output.empty() || fail("an output file is needed (-o FILE)", 2));
  if (ok) host_->runEvent([] {
    host::newDocument("名称未設定", kDocCMYKColor, 595.28, 841.89);
    return kNoErr;
  });
  // Settings that cannot be kept leave the barcode to be made from factory values; a
  // preset that cannot be read refuses the run.
  const std::string unusable = ok ? storedSettingsProblem(kind) : std::string();
  if (!unusable.empty() && !a_.preset.empty())
    ok = fail("the preset '" + a_.preset + "' cannot be read: " + unusable);
  else if (!unusable.empty() && a_.last)
    notice(unusable + ": the kind's last settings are neither read nor kept, factory settings are used");
  if (!unusable.empty()) quox::setKindLastSettingsUse({false, false});
  ok = ok && openPage(kind);
  if (ok && a_.listSettings) {
    listSettings();
  } else if (ok) {
    const size_t before = host_->alerts().size();
    if (a_.last && unusable.empty()) ok = storedBlockSound(quox::kPresetLastBlockName);
    if (ok && !a_.preset.empty() && unusable.empty()) ok = storedBlockSound(a_.preset);
    if (ok && !a_.preset.empty())
      ok = host_->chooseFlyoutItem(gPlugin->bcPanel, a_.preset) == kNoErr || presetNotInMenu();
    if (ok && newAlerts(before))
      ok = fail("the preset could not be loaded" +
                (lastPresetFileProblem().empty() ? std::string() : ": " + lastPresetFileProblem()));
    if (ok && a_.savePresetGiven) ok = newPresetNameUsable(unusable);
    ok = ok && applySettings() && (a_.dataFile.empty() ? enterData() : readDataFile()) && keepAskedLevel() &&
         settleSettings() && enterComposite() && create() && write();
    if (ok && unusable.empty() && (a_.last || !a_.preset.empty())) ok = storeLastSettings();
    if (ok && a_.savePresetGiven) ok = savePreset();
  }
  // A run refused after starting from stored settings may owe it to them: say which.
  if (!ok && exit_ == kExitRefused && unusable.empty() && !storedNamed_ && (a_.last || !a_.preset.empty()) &&
      page()) {
    char path[1100] = {};
    const SymbologyKind* row = symbologyByPanelKind(kind);
    if (row && !quox::getPresetFileSpec(row->presetFileName, path, sizeof path))
      std::cerr << "quox barcode: the run started from "
                << (a_.last ? std::string("the last settings") : "the preset '" + a_.preset + "'") << " of " << path
                << "\n";
  }
  host_->shutdown();
  // Everything is written: the document is left to the exit, which frees it at once.
  if (documentsLeftToExit()) host::leaveAllDocumentsToExit();
  host_.reset();
  host::closeAllDocuments();
  ui::setResponder(nullptr);
  return ok ? kExitDone : exit_;
}

// DATA that begins with "-" is not an option when it stands where DATA goes: CLI11
// leaves it over as an unknown option, and it is taken as DATA when that is still missing.
bool takeLeftOverData(CLI::App* cmd, const CLI::Option* dataOption, BarcodeArgs& args) {
  std::vector<std::string> left = cmd->remaining();
  // CLI11 leaves the mark among the remaining arguments when DATA was still to come
  // after it.
  const bool marked = std::find(left.begin(), left.end(), "--") != left.end();
  args.dashIsData = marked && dataOption->count() > 0 && args.data == "-";
  left.erase(std::remove(left.begin(), left.end(), "--"), left.end());  // the mark itself is no argument
  if (left.empty()) return true;
  if (left.size() == 1 && dataOption->count() == 0 && !args.listSettings) {
    args.data = left.front();
    return true;
  }
  std::string shown;
  for (const std::string& l : left) shown += " " + l;
  std::cerr << "quox barcode: unexpected arguments:" << shown
            << " (DATA that begins with '-' goes after the options, or after --)\n";
  return false;
}

CLI::Option* addCompositeOption(CLI::App* cmd, BarcodeArgs& args) {
  return cmd->add_option("--composite", args.composite, "GS1 DataBar: the composite (2D) data, typed after DATA");
}

void addDataFileOption(CLI::App& cmd, BarcodeArgs& args) {
  cmd.add_option("--data-file", args.dataFile,
                 "QR and Micro QR: read the data from FILE (UTF-8 with or without BOM, or Shift_JIS) "
                 "through the page's read-file button; - reads standard input's bytes, of which one final "
                 "line end is dropped (inner ones are kept)");
}

// CLI11's range check of 1 to 9600 with the description it would write: named, the range
// does not build that text through a string stream at every start.
CLI::Validator dpiRange() {
  CLI::Validator range = CLI::Range(1.0, 9600.0, "DPI");
  range.description("FLOAT in [1 - 9600]");
  return range;
}

void setupBarcode(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<BarcodeArgs>();
  CLI::App* cmd = app.add_subcommand("barcode", "Make one barcode through its panel page");
  cmd->allow_extras();
  cmd->add_option("kind", args->kind, "Panel-kind number 0..26 or a name of `quox kinds`")->required();
  // The options asked after by the run are kept, not looked up again by name.
  CLI::Option* data = cmd->add_option("data", args->data,
                  "The data as typed into the page; - reads standard input (inner line breaks kept, one "
                  "final line end dropped). "
                  "DATA beginning with '-' is taken as it is; after -- anything is DATA, - too. "
                  "A NUL byte is refused: write <NUL> where the kind takes control codes");
  CLI::Option* addon = cmd->add_option("--addon", args->addon, "Add-on digits (EAN/UPC)");
  auto* preset = cmd->add_option("--preset", args->preset,
                                 "Start from the named preset of the kind (the panel menu's list) and keep this "
                                 "run's settings as the kind's last settings");
  CLI::Option* savePreset = cmd->add_option("--save-preset", args->savePreset,
                  "Once the file is written, store this run's settings as a new preset of the kind's panel menu "
                  "under NAME, as the preset dialog's New does (quox presets KIND lists them)");
  cmd->add_flag("--last", args->last,
                "Start from the kind's last settings (those the page keeps) and keep this run's settings as them")
      ->excludes(preset);
  cmd->add_option("--set", args->settings,
                  "CONTROL=VALUE: set a control of the page (see --list-settings); a choice by index or title. "
                  "Repeat it for each control; each value holds as given, whatever the order or the data")
      ->allow_extra_args(false);  // one CONTROL=VALUE each: what follows may be DATA
  cmd->add_option("-o,--output", args->output, "Output: .svg (the document), .pdf or .png; - for standard output");
  cmd->add_option("--format", args->format, "svg, pdf or png: the output's format (needed with -o -)")
      ->check(CLI::IsMember({"svg", "pdf", "png"}));
  CLI::Option* dpi = cmd->add_option("--dpi", args->dpi, "Resolution of PNG output (SVG and PDF have none: a notice says it is not used)")->check(finiteNumber() & dpiRange());
  cmd->add_flag("--overwrite", args->overwrite, "Replace the output even when it is a read-only file");
  cmd->add_flag("--page", args->page, "Write the whole artboard, not just the barcode and its quiet zone");
  cmd->add_flag("--list-settings", args->listSettings,
                "List the page's controls that --set takes: value, unit and range, choices by index");
  cmd->footer(
      "Settings: without --last or --preset a run starts from the kind's factory settings and keeps nothing, so a "
      "command line gives the same file whatever ran before it; a refused run keeps nothing either.\n"
      "Exit codes: 0 done; 1 data refused or file not written; 2 usage; 3 the kind's page is not built yet.");
  CLI::Option* composite = addCompositeOption(cmd, *args);
  addDataFileOption(*cmd, *args);
  cmd->callback([args, cmd, data, addon, dpi, composite, savePreset, &exitCode] {
    args->addonGiven = addon->count() > 0;
    args->savePresetGiven = savePreset->count() > 0;
    args->dpiGiven = dpi->count() > 0;
    args->compositeGiven = composite->count() > 0;
    if (!takeLeftOverData(cmd, data, *args)) {
      exitCode = kExitUsage;
      return;
    }
    if (!args->dataFile.empty() && (data->count() > 0 || !args->data.empty())) {
      std::cerr << "quox barcode: DATA and --data-file exclude each other\n";
      exitCode = kExitUsage;
      return;
    }
    if (!args->listSettings && data->count() == 0 && args->data.empty() && args->dataFile.empty()) {
      std::cerr << "quox barcode: DATA is required\n";
      exitCode = kExitUsage;
      return;
    }
    exitCode = BarcodeRun(*args).run();
  });
}

void setupKinds(CLI::App& app, int& exitCode) {
  CLI::App* cmd = app.add_subcommand("kinds", "List the 27 barcode kinds and whether their page is built");
  cmd->callback([&exitCode] {
    // The plug-in's own start-up says which pages are built; nothing is read or kept.
    host::HostOptions options;
    options.configHome = "/nonexistent";
    auto h = std::make_unique<host::Host>(options);
    ui::QueuedResponder responder;
    ui::setResponder(&responder);
    if (ASErr err = h->load(pluginEntry())) {
      std::cerr << "quox kinds: the plug-in failed to start (status " << host::statusText(err) << ")\n";
      exitCode = 1;
    } else {
      for (int k = 0; k < kBarcodeKindCount; ++k) {
        const SymbologyKind* row = symbologyByPanelKind(k);
        std::cout << k << "\t" << row->cliName << (row->cliAlias ? std::string(" (") + row->cliAlias + ")" : "")
                  << "\t" << row->menuTitle << "\t" << (pageBuilt(k) ? "available" : "not built yet") << "\n";
      }
      exitCode = 0;
    }
    h.reset();
    ui::setResponder(nullptr);
  });
}

CommandRegistrar regBarcode("barcode", &setupBarcode);
CommandRegistrar regKinds("kinds", &setupKinds);

}  // namespace
}  // namespace quox::cli
