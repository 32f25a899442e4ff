// The Responder answers what a desktop would ask a person: alerts, text
// prompts, file and folder choosers, the colour picker, progress cancels and
// modal dialogs.
// Tests script one; the CLI answers with defaults or the user's answers.
#pragma once

#include "host/sdk/AIColor.h"
#include "host/sdk/UIWidgets.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class AlertKind { Message, Error, OKCancel, YesNo, YesNoCancel, Prompt };

const char* alertKindName(AlertKind kind);

struct Alert {
  AlertKind kind = AlertKind::Message;
  std::string text;
  bool defaultOK = true;     // OK/Cancel: which button is the default
  std::string dontShowKey;   // OK/Cancel: the don't-show-again key, if any
};

enum class Answer { Default, OK, Cancel, Yes, No };

struct AlertAnswer {
  Answer answer = Answer::Default;
  bool dontShowAgain = false;
};

struct Prompt {
  std::string title, message, label, initial;
  int maxChars = 255;
};

struct FileRequest {
  bool folder = false;
  std::string title;
  std::string startPath;
  std::vector<std::string> patterns;
};

class Responder {
 public:
  virtual ~Responder() = default;
  virtual AlertAnswer answerAlert(const Alert& alert);
  // nullopt cancels.
  virtual std::optional<std::string> answerPrompt(const Prompt& prompt);
  virtual std::optional<std::string> choosePath(const FileRequest& request);
  // The colour picker shown on `initial`: the colour picked, nullopt when cancelled
  // (the default: nobody picks).
  virtual std::optional<AIColor> pickColor(const AIColor& initial);
  virtual bool cancelProgress(const std::string& text, long value, long maximum);
  // Drives a modal window until it is stopped; returns kModalResponseAbort
  // when nobody stops it.
  virtual void runModal(Window& window);
};

// A responder with a queue of answers, used in turn by whatever asks next;
// an empty queue gives the defaults (OK, Yes, the initial text, cancel for
// choosers and the colour picker). The colour picker takes a colour, or OK for
// the colour it shows; anything else cancels it. Modal runs go to the modal handler.
class QueuedResponder : public Responder {
 public:
  struct Reply {
    enum class Kind { Answer, Text, Path, Cancel, Color } kind = Kind::Answer;
    Answer answer = Answer::Default;
    bool dontShowAgain = false;
    std::string text;
    AIColor color;
  };
  void push(Answer a, bool dontShowAgain = false) { queue_.push_back({Reply::Kind::Answer, a, dontShowAgain, {}, {}}); }
  void pushText(std::string text) { queue_.push_back({Reply::Kind::Text, Answer::OK, false, std::move(text), {}}); }
  void pushPath(std::string path) { queue_.push_back({Reply::Kind::Path, Answer::OK, false, std::move(path), {}}); }
  void pushCancel() { queue_.push_back({Reply::Kind::Cancel, Answer::Cancel, false, {}, {}}); }
  void pushColor(const AIColor& color) { queue_.push_back({Reply::Kind::Color, Answer::OK, false, {}, color}); }
  size_t pending() const { return queue_.size(); }
  void clear() { queue_.clear(); }
  std::function<void(Window&)> modalHandler;
  std::function<bool(const std::string&, long, long)> progressHandler;

  AlertAnswer answerAlert(const Alert& alert) override;
  std::optional<std::string> answerPrompt(const Prompt& prompt) override;
  std::optional<std::string> choosePath(const FileRequest& request) override;
  std::optional<AIColor> pickColor(const AIColor& initial) override;
  bool cancelProgress(const std::string& text, long value, long maximum) override;
  void runModal(Window& window) override;

 private:
  std::optional<Reply> next();
  std::deque<Reply> queue_;
};

// The responder that modal runs and the host's dialogs ask (never null).
Responder& responder();
void setResponder(Responder* r);  // null restores the default one

}  // namespace ui
