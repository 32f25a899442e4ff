// `quox run SCRIPT`: starts the headless host with a plug-in and plays a
// script of host events against it (menu commands, typing, clicks, answers).
#include "cli/command_registry.h"
#include "host/app/host.h"
#include "host/app/preferences.h"
#include "host/app/sample_plugin.h"
#include "host/app/script.h"
#include "host/io/images.h"
#include "host/model/memory.h"
#include "host/ui/driver.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace quox::cli {
namespace {

using host::statusText;

struct RunOptions {
  std::string script;
  std::string plugin;
  std::vector<std::string> answers;
  std::string version;
  std::string hold;
  std::string printDir;
  bool quiet = false;
};

// Plug-ins linked into the command, by name. The sample plug-in is the
// host's own; the product's plug-in registers itself where it is built.
void registerBuiltInPlugins() { host::registerPlugin(host::sample::entry()); }

// The plug-in's registered entry name behind the name a user gives: "quox" is the
// product's (barcodes and data merge).
std::string entryName(const std::string& name) {
  if (name == "quox") return "QUOX4";
  return name;
}

std::string defaultPlugin() {
  if (host::findPlugin(entryName("quox"))) return "quox";
  return "sample";
}

bool queueAnswer(ui::QueuedResponder& r, const std::string& a) {
  if (a.rfind("text:", 0) == 0) r.pushText(a.substr(5));
  else if (a.rfind("path:", 0) == 0) r.pushPath(a.substr(5));
  else if (a == "ok") r.push(ui::Answer::OK);
  else if (a == "yes") r.push(ui::Answer::Yes);
  else if (a == "no") r.push(ui::Answer::No);
  else if (a == "default") r.push(ui::Answer::Default);
  else if (a == "cancel") r.pushCancel();
  else return false;
  return true;
}

// A script is text typed by a person: a few megabytes are far more than any needs.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;

// Standard input holds the same script a file would, under the same cap: input that
// never ends (`yes | quox run -`) is refused at the cap, not read until memory runs out.
bool readScriptInput(std::string& text, std::string& why) {
  text.clear();
  std::streambuf* in = std::cin.rdbuf();
  char chunk[65536];
  for (std::streamsize n; (n = in->sgetn(chunk, std::streamsize(sizeof chunk))) > 0;) {
    if (text.size() + size_t(n) > kMaxScriptBytes) {
      text.clear();
      why = "standard input: is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return false;
    }
    text.append(chunk, size_t(n));
  }
  return true;
}

bool readScript(const std::string& path, std::string& text, std::string& why) {
  if (path == "-") return readScriptInput(text, why);
  std::vector<unsigned char> bytes;
  if (!host::readFileBytes(path, bytes, kMaxScriptBytes, &why)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// An error alert as one reads it in a terminal: the status code the error reporter
// puts on a line of its own goes at the end of the message's last line instead.
std::string shownAlertText(const host::RecordedAlert& a) {
  const size_t cut = a.text.rfind('\n');
  if (a.kind != ui::AlertKind::Error || cut == std::string::npos) return a.text;
  const std::string code = a.text.substr(cut + 1);
  const bool fourChars = code.size() == 4 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
                           return c > ' ' && c < 0x7F;
                         });
  const bool number = !code.empty() && code.find_first_not_of("-0123456789") == std::string::npos;
  return fourChars || number ? a.text.substr(0, cut) + " (" + code + ")" : a.text;
}

int runScript(const RunOptions& o) {
  registerBuiltInPlugins();
  std::string pluginName = o.plugin.empty() ? defaultPlugin() : o.plugin;
  const host::PluginEntry* entry = host::findPlugin(entryName(pluginName));
  if (!entry) {
    std::cerr << "quox run: no plug-in named '" << pluginName << "' (quox or sample)\n";
    return 2;
  }
  std::string text, why;
  if (!readScript(o.script, text, why)) {
    std::cerr << "quox run: cannot read " << why << "\n";
    return 1;
  }
  if (text.find('\0') != std::string::npos) {
    std::cerr << "quox run: " << o.script << " holds a NUL byte: a script is text\n";
    return 2;
  }
  ui::QueuedResponder responder;
  for (const auto& a : o.answers)
    if (!queueAnswer(responder, a)) {
      std::cerr << "quox run: unknown answer '" << a << "'\n";
      return 2;
    }
  ai_uint32 keys = 0;
  if (!ui::parseModifiers(o.hold, keys)) {
    std::cerr << "quox run: unknown modifier keys '" << o.hold << "'\n";
    return 2;
  }
  host::HostOptions hostOptions;
  hostOptions.printFolder = o.printDir;
  host::Host h(hostOptions);
  if (const std::string& unread = h.preferences().loadNotice(); !unread.empty())
    std::cerr << "quox run: notice: " << unread << "\n";
  ui::setResponder(&responder);
  if (!o.quiet) {
    h.onAlert = [](const host::RecordedAlert& a) {
      std::cerr << "[" << ui::alertKindName(a.kind) << "] " << shownAlertText(a) << " -> " << a.answer << "\n";
    };
    h.onURL = [](const std::string& url) { std::cerr << "[open] " << url << "\n"; };
    // Long runs report their progress in tenths, and whenever the text changes.
    h.onProgress = [last = std::string(), tenth = -1L](const host::ProgressState& p) mutable {
      long now = p.maximum > 0 ? p.value * 10 / p.maximum : 0;
      if (p.text == last && now == tenth) return;
      last = p.text;
      tenth = now;
      std::cerr << "[progress] " << p.text << " " << p.value << "/" << p.maximum << "\n";
    };
  }
  int major = 0, minor = 0, revision = 0;
  if (!o.version.empty()) {
    if (!host::parseVersion(o.version, major, minor, revision)) {
      std::cerr << "quox run: bad version '" << o.version << "' (MAJOR.MINOR.REVISION, each part 0 to 999)\n";
      return 2;
    }
    h.setVersion(major, minor, revision);
  }
  ui::setModifierFlags(keys);  // held while the plug-in starts
  ASErr err = h.load(*entry);
  ui::setModifierFlags(0);
  if (err) {
    std::cerr << "quox run: plug-in '" << pluginName << "' failed to start (status " << statusText(err) << ")\n";
    return 3;
  }
  host::ScriptRunner runner(h, responder);
  runner.onOutput = [](const std::string& line) { std::cout << line << "\n"; };
  bool ok = runner.run(text, o.script == "-" ? "stdin" : o.script);
  h.shutdown();
  ui::setResponder(nullptr);
  // Named blocks the plug-in left behind after its shut-down.
  for (const auto& [name, count] : host::liveBlocks())
    std::cerr << "quox run: warning: " << count << " memory block(s) \"" << name << "\" not freed at shut-down\n";
  if (!ok) {
    std::cerr << "quox run: " << runner.error() << "\n";
    return 1;
  }
  return 0;
}

std::string eventHelp() {
  host::HostOptions quiet;
  quiet.configHome = "/nonexistent";  // help reads no preferences
  host::Host h(quiet);
  ui::QueuedResponder r;
  host::ScriptRunner runner(h, r);
  std::string out = "Events, one a line (# starts a comment; \"double quotes\" keep spaces):\n";
  for (const auto& line : runner.usage()) out += "  " + line + "\n";
  return out;
}

void setup(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* cmd = app.add_subcommand("run", "Play a script of host events against the plug-in");
  cmd->add_option("script", options->script, "Script file, or - for standard input")->required();
  cmd->add_option("--plugin", options->plugin,
                  "Plug-in to load: quox (barcodes and data merge, the default) or sample (the host's own)");
  cmd->add_option("--answer", options->answers,
                  "Answer for the next alert or prompt, in order: ok, cancel, yes, no, default, text:TEXT, path:PATH");
  cmd->add_option("--host-version", options->version, "Host version the plug-in sees (MAJOR.MINOR.REVISION, each part 0 to 999)");
  cmd->add_option("--hold", options->hold, "Modifier keys held while the plug-in starts (shift+option ...)");
  cmd->add_option("--print-dir", options->printDir, "Folder that receives printed documents as PDF (default: here)");
  cmd->add_flag("--quiet", options->quiet, "Do not print alerts and opened addresses");
  cmd->footer([] { return eventHelp(); });
  cmd->callback([options, &exitCode] { exitCode = runScript(*options); });
}

CommandRegistrar regRun("run", &setup);

}  // namespace
}  // namespace quox::cli
