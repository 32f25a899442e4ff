// Default and queued responders.
#include "host/ui/responder.h"

namespace ui {

const char* alertKindName(AlertKind kind) {
  switch (kind) {
    case AlertKind::Message: return "message";
    case AlertKind::Error: return "error";
    case AlertKind::OKCancel: return "ok-cancel";
    case AlertKind::YesNo: return "yes-no";
    case AlertKind::YesNoCancel: return "yes-no-cancel";
    case AlertKind::Prompt: return "prompt";
  }
  return "?";
}

AlertAnswer Responder::answerAlert(const Alert&) { return {}; }
std::optional<std::string> Responder::answerPrompt(const Prompt& p) { return p.initial; }
std::optional<std::string> Responder::choosePath(const FileRequest&) { return std::nullopt; }
std::optional<AIColor> Responder::pickColor(const AIColor&) { return std::nullopt; }
bool Responder::cancelProgress(const std::string&, long, long) { return false; }
void Responder::runModal(Window&) {}

std::optional<QueuedResponder::Reply> QueuedResponder::next() {
  if (queue_.empty()) return std::nullopt;
  Reply r = std::move(queue_.front());
  queue_.pop_front();
  return r;
}

AlertAnswer QueuedResponder::answerAlert(const Alert& alert) {
  // Plain messages have only an OK button: they take no answer from the queue.
  if (alert.kind == AlertKind::Message || alert.kind == AlertKind::Error) return {};
  auto r = next();
  if (!r) return {};
  if (r->kind == Reply::Kind::Cancel) return {Answer::Cancel, false};
  return {r->answer, r->dontShowAgain};
}

std::optional<std::string> QueuedResponder::answerPrompt(const Prompt& prompt) {
  auto r = next();
  if (!r) return prompt.initial;
  if (r->kind == Reply::Kind::Cancel || r->answer == Answer::Cancel || r->answer == Answer::No)
    return std::nullopt;
  if (r->kind == Reply::Kind::Text || r->kind == Reply::Kind::Path) return r->text;
  return prompt.initial;
}

std::optional<std::string> QueuedResponder::choosePath(const FileRequest&) {
  auto r = next();
  if (!r || r->kind != Reply::Kind::Path) return std::nullopt;
  return r->text;
}

std::optional<AIColor> QueuedResponder::pickColor(const AIColor& initial) {
  auto r = next();
  if (!r) return std::nullopt;
  if (r->kind == Reply::Kind::Color) return r->color;
  if (r->kind == Reply::Kind::Answer && (r->answer == Answer::OK || r->answer == Answer::Yes || r->answer == Answer::Default))
    return initial;
  return std::nullopt;
}

bool QueuedResponder::cancelProgress(const std::string& text, long value, long maximum) {
  return progressHandler ? progressHandler(text, value, maximum) : false;
}

void QueuedResponder::runModal(Window& window) {
  if (modalHandler) modalHandler(window);
}

namespace {
Responder gDefaultResponder;
Responder* gResponder = nullptr;
}  // namespace

Responder& responder() { return gResponder ? *gResponder : gDefaultResponder; }
void setResponder(Responder* r) { gResponder = r; }

}  // namespace ui
