// Host event scripts: one event a line (menu commands, typing, clicks,
// choices, answers to alerts, modifier keys ...), `#` comments. A failing
// line stops the script with its line number and the reason.
#pragma once

#include "host/app/host.h"
#include "host/ui/responder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quox::host {

class ScriptRunner {
 public:
  using Args = std::vector<std::string>;
  // An event handler; returns "" on success or the reason it failed.
  using Event = std::function<std::string(const Args& args)>;

  ScriptRunner(Host& host, ui::QueuedResponder& responder);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the script; false with error() set when a line failed.
  bool run(const std::string& text, const std::string& scriptName = "script");
  const std::string& error() const { return error_; }

  // More events (the document events are added where the document model lives).
  void addEvent(const std::string& name, const std::string& usage, Event event);
  // "name usage" lines for --help.
  std::vector<std::string> usage() const;
  std::function<void(const std::string&)> onOutput;

  // Splits a line into words; "double quoted" words keep spaces and take \" \\ \n \t.
  static bool split(const std::string& line, Args& words, std::string& why);

 private:
  void addBuiltins();
  bool runLine(size_t index);
  Host& host_;
  ui::QueuedResponder& responder_;
  std::map<std::string, std::pair<std::string, Event>> events_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  bool failed_ = false;
  std::string error_, name_;
};

// The events that act on documents (new, open, save, export, render, select).
void addDocumentEvents(ScriptRunner& runner, Host& host);

// "MAJOR[.MINOR[.REVISION]]", each part a whole number from 0 to 999.
bool parseVersion(const std::string& text, int& major, int& minor, int& revision);

}  // namespace quox::host
