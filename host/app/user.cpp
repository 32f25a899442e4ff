// User suite: alerts, prompts, choosers, progress and numbers; the paint-style
// suite's colour picker.
#include "host/app/host_state.h"
#include "host/app/units.h"
#include "host/sdk/AIPaintStyle.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIUser.h"

#include <cstdlib>
#include <filesystem>

namespace quox::host {

namespace {

const char* answerName(ui::Answer a) {
  switch (a) {
    case ui::Answer::OK: return "ok";
    case ui::Answer::Cancel: return "cancel";
    case ui::Answer::Yes: return "yes";
    case ui::Answer::No: return "no";
    case ui::Answer::Default: return "default";
  }
  return "?";
}

// The answer of an alert kind: a Default becomes the kind's default button,
// an answer the kind does not have becomes its nearest one.
ui::Answer settle(const ui::Alert& alert, ui::Answer a) {
  switch (alert.kind) {
    case ui::AlertKind::Message:
    case ui::AlertKind::Error:
    case ui::AlertKind::Prompt: return ui::Answer::OK;
    case ui::AlertKind::OKCancel:
      if (a == ui::Answer::Default) return alert.defaultOK ? ui::Answer::OK : ui::Answer::Cancel;
      return a == ui::Answer::OK || a == ui::Answer::Yes ? ui::Answer::OK : ui::Answer::Cancel;
    case ui::AlertKind::YesNo:
      return a == ui::Answer::Default || a == ui::Answer::Yes || a == ui::Answer::OK ? ui::Answer::Yes
                                                                                      : ui::Answer::No;
    case ui::AlertKind::YesNoCancel:
      if (a == ui::Answer::Default || a == ui::Answer::OK) return ui::Answer::Yes;
      return a;
  }
  return a;
}

}  // namespace

ui::AlertAnswer showAlert(const ui::Alert& alert) {
  HostState* s = currentState();
  ui::AlertAnswer answer = ui::responder().answerAlert(alert);
  answer.answer = settle(alert, answer.answer);
  if (s) {
    RecordedAlert r{alert.kind, alert.text, answerName(answer.answer)};
    s->alerts.push_back(r);
    if (Host* h = Host::current(); h && h->onAlert) h->onAlert(r);
  }
  return answer;
}

namespace {

ui::Alert alertOf(ui::AlertKind kind, const char* message) {
  ui::Alert a;
  a.kind = kind;
  a.text = message ? message : "";
  return a;
}

void messageAlert(const char* message) { showAlert(alertOf(ui::AlertKind::Message, message)); }
void errorAlert(const char* message) { showAlert(alertOf(ui::AlertKind::Error, message)); }

AIBoolean okAlert(const char* message, AIBoolean defaultOK, const char* dontShowKey) {
  HostState* s = currentState();
  std::string key = dontShowKey ? dontShowKey : "";
  if (s && !key.empty()) {
    const PreferenceStore::Value* v = s->prefs.find(kDontShowWarningAgainPrefix, key);
    if (v && v->type == 'b' && v->text == "1") {
      s->alerts.push_back({ui::AlertKind::OKCancel, message ? message : "", "skipped"});
      return true;
    }
  }
  ui::AlertAnswer a = showAlert({ui::AlertKind::OKCancel, message ? message : "", defaultOK != 0, key});
  if (s && !key.empty() && a.dontShowAgain) s->prefs.put(kDontShowWarningAgainPrefix, key, 'b', "1");
  return a.answer == ui::Answer::OK;
}

AIBoolean yesNoAlert(const char* message) {
  return showAlert(alertOf(ui::AlertKind::YesNo, message)).answer == ui::Answer::Yes;
}

ai_int32 yesNoCancelAlert(const char* message) {
  ui::Answer a = showAlert(alertOf(ui::AlertKind::YesNoCancel, message)).answer;
  return a == ui::Answer::No ? 0 : a == ui::Answer::Yes ? 1 : 2;
}

// Cuts UTF-8 text to at most `maxChars` characters.
std::string cutCharacters(const std::string& text, long maxChars) {
  if (maxChars <= 0) return text;
  long chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > maxChars) return text.substr(0, i);
  }
  return text;
}

AIErr getInput(const char* title, const char* message, const char* label, const char* initial, ai_int32 maxChars,
               std::string& answer) {
  ui::Prompt p{title ? title : "", message ? message : "", label ? label : "", initial ? initial : "", maxChars};
  auto reply = ui::responder().answerPrompt(p);
  if (HostState* s = currentState())
    s->alerts.push_back({ui::AlertKind::Prompt, p.message, reply ? "text:" + *reply : "cancel"});
  if (!reply) return kCanceledErr;
  answer = cutCharacters(*reply, maxChars);
  return kNoErr;
}

AIErr choose(bool folder, const char* title, const AIFileDialogFilters* filters, ai::FilePath& path) {
  ui::FileRequest r{folder, title ? title : "", path.GetFullPath(), {}};
  if (filters)
    for (const auto& f : filters->Filters()) r.patterns.push_back(f.pattern);
  auto reply = ui::responder().choosePath(r);
  if (!reply) return kFileDialogCanceledErr;
  // A desktop file dialog answers with a full path; a relative answer (typed to the
  // command line or a script) is made full here, so that what is remembered of it
  // (a data file's history) still names the same file from another folder.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(*reply, ec);
  ai::FilePath chosen(ec ? *reply : full.lexically_normal().string());
  if (folder ? !chosen.IsDirectory() : !chosen.Exists()) return kFileNotFoundErr;
  path = chosen;
  return kNoErr;
}

AIErr directoryDialog(const char* title, ai::FilePath& path) { return choose(true, title, nullptr, path); }
AIErr fileDialog(const char* title, const AIFileDialogFilters* filters, ai::FilePath& path) {
  return choose(false, title, filters, path);
}

void progressChanged(HostState& s) {
  if (Host* h = Host::current(); h && h->onProgress) h->onProgress(s.progress);
}

void setProgressText(const char* text) {
  if (HostState* s = currentState()) {
    s->progress.open = true;
    s->progress.text = text ? text : "";
    progressChanged(*s);
  }
}

void updateProgress(ai_int32 value, ai_int32 maximum) {
  if (HostState* s = currentState()) {
    s->progress.open = true;
    s->progress.value = value;
    s->progress.maximum = maximum;
    progressChanged(*s);
  }
}

AIBoolean cancelProgress() {
  HostState* s = currentState();
  if (!s) return false;
  bool stop = ui::responder().cancelProgress(s->progress.text, s->progress.value, s->progress.maximum);
  s->progress.cancelled = s->progress.cancelled || stop;
  return stop;
}

void closeProgress() {
  if (HostState* s = currentState()) s->progress = ProgressState{};
}

AIErr realToString(AIReal value, ai_int16 precision, std::string& text) {
  text = formatNumber(value, precision);
  return kNoErr;
}

AIErr stringToReal(const char* text, AIReal& value) {
  double v = 0;
  if (!text || !evaluate(text, kAINoUnits, v)) return kBadExpressionErr;
  value = v;
  return kNoErr;
}

ai_int32 documentUnit() {
  Host* h = Host::current();
  ai_int32 u = unitOfRulerUnits(h && h->rulerUnits ? h->rulerUnits() : 3);
  return u == kAINoUnits ? kAIPointUnits : u;
}

AIErr realToStringUnits(AIReal points, ai_int16 precision, std::string& text) {
  ai_int32 u = documentUnit();
  text = formatNumber(points / pointsPerUnit(u), precision) + " " + unitAbbreviation(u);
  return kNoErr;
}

AIErr stringUnitsToReal(const char* text, AIReal& points) {
  double v = 0;
  if (!text || !evaluate(text, documentUnit(), v)) return kBadExpressionErr;
  points = v;
  return kNoErr;
}

AIErr evaluateExpression(const char* expression, const AIExpressionOptions& o, std::string& finalExpression,
                         AIBoolean& changed, AIReal& points) {
  std::string text = expression ? expression : "";
  double v = o.defaultValue;
  bool blank = text.find_first_not_of(" \t") == std::string::npos;
  if (!blank && !evaluate(text, o.unit, v)) return kBadExpressionErr;
  if (v < o.minValue) v = o.minValue;
  if (v > o.maxValue) v = o.maxValue;
  double per = pointsPerUnit(o.unit);
  if (per <= 0) return kBadExpressionErr;
  finalExpression = formatNumber(v / per, o.precision);
  if (o.unit != kAINoUnits) finalExpression += std::string(" ") + unitAbbreviation(o.unit);
  changed = finalExpression != text;
  points = v;
  return kNoErr;
}

void appIdle() {}

AIUserSuite gUserSuite = {messageAlert,   errorAlert,        okAlert,          yesNoAlert,       yesNoCancelAlert,
                      getInput,       directoryDialog,   fileDialog,       setProgressText,  updateProgress,
                      cancelProgress, closeProgress,     realToString,     stringToReal,     realToStringUnits,
                      stringUnitsToReal, evaluateExpression, appIdle};

// The picker answers through the responder; a confirmed colour other than grey,
// RGB or CMYK is not a picker's answer and counts as a cancel.
AIBoolean displayColorPicker(AIColor* color) {
  if (!color) return false;
  std::optional<AIColor> picked = ui::responder().pickColor(*color);
  if (!picked || (picked->kind != kGrayColor && picked->kind != kThreeColor && picked->kind != kFourColor))
    return false;
  *color = *picked;
  return true;
}

AIPaintStyleSuite gPaintStyle = {displayColorPicker};

}  // namespace

const void* userSuite() { return &gUserSuite; }
const void* paintStyleSuite() { return &gPaintStyle; }

}  // namespace quox::host
