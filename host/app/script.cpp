// The host event script runner.
#include "host/app/script.h"

#include "host/app/host_state.h"
#include "host/ui/driver.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace quox::host {

namespace {

std::string joined(const ScriptRunner::Args& a, size_t from) {
  std::string out;
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
  return out;
}

bool toLong(const std::string& s, long& v) {
  char* end = nullptr;
  errno = 0;
  v = std::strtol(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0' && errno != ERANGE;
}

// Counts and indices a script may give: enough for any panel, small enough that a
// typing slip cannot keep the host busy for minutes.
constexpr long kMaxStepCount = 1000;
constexpr long kMaxRow = 1'000'000;
constexpr int kMaxVersionPart = 999;

// A colour of the picker's answer: "gray G", "cmyk C M Y K" or "rgb R G B", each
// value a fraction from 0 to 1 (grey as ink coverage, 1 black).
std::string parseColor(const ScriptRunner::Args& a, AIColor& color) {
  static const std::map<std::string, std::pair<AIColorTag, size_t>> kinds = {
      {"gray", {kGrayColor, 1}}, {"cmyk", {kFourColor, 4}}, {"rgb", {kThreeColor, 3}}};
  auto kind = a.empty() ? kinds.end() : kinds.find(a[0]);
  if (kind == kinds.end()) return "unknown colour kind '" + (a.empty() ? "" : a[0]) + "' (gray, cmyk, rgb or cancel)";
  if (a.size() != kind->second.second + 1)
    return a[0] + " takes " + std::to_string(kind->second.second) + " value(s) from 0 to 1";
  AIReal v[4] = {};
  for (size_t i = 0; i < kind->second.second; ++i) {
    char* end = nullptr;
    v[i] = std::strtod(a[i + 1].c_str(), &end);
    if (a[i + 1].empty() || !end || *end || !(v[i] >= 0 && v[i] <= 1)) return "bad colour value '" + a[i + 1] + "' (0 to 1)";
  }
  color = kind->second.first == kGrayColor    ? makeGray(v[0])
          : kind->second.first == kFourColor ? makeCMYK(v[0], v[1], v[2], v[3])
                                              : makeRGB(v[0], v[1], v[2]);
  return "";
}

}  // namespace

bool parseVersion(const std::string& text, int& major, int& minor, int& revision) {
  int part[3] = {0, 0, 0};
  size_t at = 0;
  for (int i = 0; i < 3 && at <= text.size(); ++i) {
    const size_t dot = std::min(text.find('.', at), text.size());
    long v = 0;
    if (!toLong(text.substr(at, dot - at), v) || v < 0 || v > kMaxVersionPart) return false;
    part[i] = int(v);
    at = dot + 1;
    if (dot == text.size()) break;
  }
  if (at <= text.size()) return false;  // more than three parts
  major = part[0];
  minor = part[1];
  revision = part[2];
  return true;
}

namespace {

std::string need(const ScriptRunner::Args& a, size_t count) {
  return a.size() < count ? "missing arguments" : "";
}

ui::View* control(const std::string& id, std::string& why) {
  ui::View* v = ui::drive::find(id);
  if (!v) why = "no control named '" + id + "' in the shown panels or dialog";
  return v;
}

std::string outcome(const ui::Outcome& o) { return o.ok ? "" : o.message; }

// Runs a driver step on a named control as one user event.
std::string onControl(Host& host, const std::string& id, const std::function<ui::Outcome(ui::View*)>& f) {
  std::string why;
  ui::View* v = control(id, why);
  if (!v) return why;
  ui::Outcome o;
  host.runEvent([&] {
    o = f(v);
    return kNoErr;
  });
  return outcome(o);
}

}  // namespace

ScriptRunner::ScriptRunner(Host& host, ui::QueuedResponder& responder) : host_(host), responder_(responder) {
  responder_.modalHandler = [this](ui::Window& w) {
    // The lines after the one that opened the dialog drive it until it closes.
    while (w.isModal() && !failed_ && next_ < lines_.size()) runLine(next_++);
  };
  addBuiltins();
  addDocumentEvents(*this, host_);
}

ScriptRunner::~ScriptRunner() { responder_.modalHandler = nullptr; }

void ScriptRunner::addEvent(const std::string& name, const std::string& usage, Event event) {
  events_[name] = {usage, std::move(event)};
}

std::vector<std::string> ScriptRunner::usage() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : events_) out.push_back(name + (e.first.empty() ? "" : " " + e.first));
  return out;
}

bool ScriptRunner::split(const std::string& line, Args& words, std::string& why) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          w += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          w += c;
        }
      }
      if (!closed) {
        why = "unclosed double quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(w);
  }
  return true;
}

bool ScriptRunner::run(const std::string& text, const std::string& scriptName) {
  name_ = scriptName;
  lines_.clear();
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
  next_ = 0;
  failed_ = false;
  error_.clear();
  while (!failed_ && next_ < lines_.size()) runLine(next_++);
  return !failed_;
}

bool ScriptRunner::runLine(size_t index) {
  const std::string& line = lines_[index];
  Args words;
  std::string why;
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return true;
  if (ScriptRunner::split(line, words, why)) {
    auto it = events_.find(words[0]);
    if (it == events_.end()) {
      why = "unknown event '" + words[0] + "' (see quox run --help)";
    } else {
      Args args(words.begin() + 1, words.end());
      why = it->second.second(args);
    }
  }
  if (why.empty()) return true;
  failed_ = true;
  error_ = name_ + ":" + std::to_string(index + 1) + ": " + why;
  return false;
}

void ScriptRunner::addBuiltins() {
  Host& h = host_;
  addEvent("menu", "KEY-OR-TITLE   choose a menu item or host command", [&h](const Args& a) -> std::string {
    if (a.empty()) return "missing arguments";
    std::string item = joined(a, 0);
    if (!h.findMenuItem(item) && item.find(' ') != std::string::npos) item = a[0];
    ASErr err = h.chooseMenuItem(item);
    if (err == kNoSuchItemErr) return "no menu item or command '" + item + "'";
    return err ? "menu item '" + item + "' returned status " + statusText(err) : "";
  });
  addEvent("type", "CONTROL TEXT   type into a field and press Return", [&h](const Args& a) {
    if (auto w = need(a, 1); !w.empty()) return w;
    std::string text = joined(a, 1);
    return onControl(h, a[0], [&](ui::View* v) { return ui::drive::type(v, text); });
  });
  addEvent("enter", "CONTROL TEXT   type into a field without Return", [&h](const Args& a) {
    if (auto w = need(a, 1); !w.empty()) return w;
    std::string text = joined(a, 1);
    return onControl(h, a[0], [&](ui::View* v) { return ui::drive::typeWithoutReturn(v, text); });
  });
  addEvent("return", "CONTROL   press Return in a field", [&h](const Args& a) {
    if (auto w = need(a, 1); !w.empty()) return w;
    return onControl(h, a[0], [](ui::View* v) { return ui::drive::pressReturn(v); });
  });
  addEvent("click", "CONTROL   click a button, check box or control", [&h](const Args& a) {
    if (auto w = need(a, 1); !w.empty()) return w;
    return onControl(h, a[0], [](ui::View* v) { return ui::drive::click(v); });
  });
  addEvent("choose", "CONTROL ITEM   choose a pop-up, radio, segment, combo or tab item (title or #N)",
           [&h](const Args& a) {
             if (auto w = need(a, 2); !w.empty()) return w;
             std::string item = joined(a, 1);
             return onControl(h, a[0], [&](ui::View* v) { return ui::drive::choose(v, item); });
           });
  addEvent("step", "CONTROL [N]   click a stepper's arrow N times (negative: down; N from -1000 to 1000)",
           [&h](const Args& a) {
    if (auto w = need(a, 1); !w.empty()) return w;
    long n = 1;
    if (a.size() > 1 && (!toLong(a[1], n) || n < -kMaxStepCount || n > kMaxStepCount))
      return std::string("bad step count '") + a[1] + "' (from -1000 to 1000)";
    return onControl(h, a[0], [&](ui::View* v) { return ui::drive::step(v, static_cast<int>(n)); });
  });
  auto rowEvent = [&h](ui::Outcome (*f)(ui::View*, long)) {
    return [&h, f](const Args& a) -> std::string {
      if (auto w = need(a, 2); !w.empty()) return w;
      long row = 0;
      if (!toLong(a[1], row) || row < 0 || row > kMaxRow) return "bad row '" + a[1] + "' (from 0 to 1000000)";
      return onControl(h, a[0], [&](ui::View* v) { return f(v, row); });
    };
  };
  addEvent("click-row", "TABLE ROW   click a table row (from 0)", rowEvent(ui::drive::clickRow));
  addEvent("double-click-row", "TABLE ROW   double-click a table row", rowEvent(ui::drive::doubleClickRow));
  addEvent("drag-rows", "TABLE ROW[,ROW...] TO   drag rows before row TO", [&h](const Args& a) -> std::string {
    if (auto w = need(a, 3); !w.empty()) return w;
    std::vector<long> rows;
    std::stringstream ss(a[1]);
    std::string piece;
    long to = 0;
    while (std::getline(ss, piece, ',')) {
      long r = 0;
      if (!toLong(piece, r) || r < 0 || r > kMaxRow) return "bad row '" + piece + "' (from 0 to 1000000)";
      if (rows.size() >= size_t(kMaxStepCount)) return std::string("more than 1000 rows to drag");
      rows.push_back(r);
    }
    if (!toLong(a[2], to) || to < 0 || to > kMaxRow) return "bad row '" + a[2] + "' (from 0 to 1000000)";
    return onControl(h, a[0], [&](ui::View* v) { return ui::drive::dragRows(v, rows, to); });
  });
  addEvent("flyout", "PANEL ITEM   choose a panel's flyout item (the panel by its title or identifier, the item by its title or #ID)",
           [&h](const Args& a) -> std::string {
    if (auto w = need(a, 2); !w.empty()) return w;
    // The panel's title as a person reads it may hold spaces ("バーコードQUOX6: JAN13
    // (EAN13), アドオン"): the most words that name a panel name it, the rest the item.
    AIPanelRef p = nullptr;
    size_t words = a.size() - 1;
    for (; words > 0 && !(p = h.findPanel(joined(Args(a.begin(), a.begin() + long(words)), 0))); --words) {
    }
    if (!p) {
      std::string there;
      for (AIPanelRef q : h.panels()) {
        std::string title;
        if (h.panelTitle(q, title)) there += (there.empty() ? "" : ", ") + std::string("\"") + title + "\"";
      }
      return "no panel '" + a[0] + "'" + (there.empty() ? std::string(": no panel is open") : "; the panels are " + there);
    }
    const std::string panel = joined(Args(a.begin(), a.begin() + long(words)), 0), item = joined(a, words);
    if (!h.chooseFlyoutItem(p, item)) return "";
    std::string items;
    for (const std::string& t : h.flyoutItems(p)) items += (items.empty() ? "" : ", ") + std::string("\"") + t + "\"";
    return "panel '" + panel + "' has no flyout item '" + item + "'" + (items.empty() ? "" : "; its items are " + items);
  });
  addEvent("answer", "ok|cancel|yes|no|default [dont-show]   answer the next alert", [this](const Args& a) -> std::string {
    if (auto w = need(a, 1); !w.empty()) return w;
    static const std::map<std::string, ui::Answer> answers = {
        {"ok", ui::Answer::OK}, {"cancel", ui::Answer::Cancel}, {"yes", ui::Answer::Yes},
        {"no", ui::Answer::No}, {"default", ui::Answer::Default}};
    auto it = answers.find(a[0]);
    if (it == answers.end()) return "unknown answer '" + a[0] + "'";
    if (it->second == ui::Answer::Cancel) responder_.pushCancel();
    else responder_.push(it->second, a.size() > 1 && a[1] == "dont-show");
    return "";
  });
  addEvent("answer-text", "TEXT   answer the next text prompt", [this](const Args& a) {
    responder_.pushText(joined(a, 0));
    return std::string();
  });
  addEvent("answer-path", "PATH   choose this file or folder in the next chooser", [this](const Args& a) {
    if (auto w = need(a, 1); !w.empty()) return w;
    responder_.pushPath(joined(a, 0));
    return std::string();
  });
  addEvent("answer-color", "gray G|cmyk C M Y K|rgb R G B|cancel   answer the next colour picker (values 0 to 1)",
           [this](const Args& a) -> std::string {
             if (a.size() == 1 && a[0] == "cancel") {
               responder_.pushCancel();
               return "";
             }
             AIColor color;
             if (std::string why = parseColor(a, color); !why.empty()) return why;
             responder_.pushColor(color);
             return "";
           });
  addEvent("hold", "KEYS   hold modifier keys (shift+option, command, control, none)", [](const Args& a) -> std::string {
    ai_uint32 flags = 0;
    if (a.empty() || !ui::parseModifiers(a[0], flags)) return "unknown modifier keys '" + (a.empty() ? "" : a[0]) + "'";
    ui::setModifierFlags(flags);
    return "";
  });
  addEvent("version", "MAJOR.MINOR.REVISION   the host version the plug-in sees (each part 0 to 999)",
           [&h](const Args& a) -> std::string {
    int ma = 0, mi = 0, re = 0;
    if (a.empty() || !parseVersion(a[0], ma, mi, re)) return "bad version (MAJOR.MINOR.REVISION, each part 0 to 999)";
    h.setVersion(ma, mi, re);
    return "";
  });
  addEvent("notify", "TYPE   send a host notification", [&h](const Args& a) -> std::string {
    if (a.empty()) return "missing arguments";
    h.postNotification(joined(a, 0));
    ASErr err = h.deliverNotifications();
    return err ? "notification returned status " + statusText(err) : "";
  });
  addEvent("expect-alert", "TEXT   the last alert contains TEXT", [&h](const Args& a) -> std::string {
    std::string text = joined(a, 0);
    if (h.alerts().empty()) return "no alert was shown";
    const std::string& last = h.alerts().back().text;
    return last.find(text) == std::string::npos ? "last alert was \"" + last + "\"" : "";
  });
  addEvent("expect-value", "CONTROL TEXT   a control shows TEXT", [](const Args& a) -> std::string {
    if (a.empty()) return "missing arguments";
    std::string why;
    ui::View* v = control(a[0], why);
    if (!v) return why;
    auto* c = dynamic_cast<ui::Control*>(v);
    std::string want = joined(a, 1), got = c ? c->stringValue() : "";
    return got == want ? "" : "'" + a[0] + "' shows \"" + got + "\"";
  });
  addEvent("echo", "TEXT   print a line", [this](const Args& a) {
    if (onOutput) onOutput(joined(a, 0));
    return std::string();
  });
}

}  // namespace quox::host
