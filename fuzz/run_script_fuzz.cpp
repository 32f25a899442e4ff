// Arbitrary bytes as a `quox run` script played against the plug-in in a headless
// host: any line runs or fails with a reason, never a crash or a hang. Lines naming
// a path with "/" are left out, so that the fuzzer writes only inside its own
// scratch folder (the working folder of the run).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "host/app/host.h"
#include "host/app/script.h"
#include "host/model/document.h"
#include "host/ui/driver.h"
#include "scratch.h"

namespace {

const std::string& scratch() {
  static const std::string dir = [] {
    const std::string d = quox_fuzz::scratchDir();
    std::filesystem::create_directories(d + "/home");
    ::setenv("HOME", (d + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
    ::setenv("QUOX_PLUGIN_DIR", QUOX_SOURCE_DIR "/resources", 1);
    if (::chdir(d.c_str()) != 0) std::abort();
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4000) return 0;
  const std::string& dir = scratch();
  std::string script;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  int lines = 0;
  for (std::string line; std::getline(in, line) && lines < 40; ++lines)
    if (line.find('/') == std::string::npos && line.find('\0') == std::string::npos) script += line + "\n";
  quox::host::HostOptions options;
  options.printFolder = dir;
  {
    quox::host::Host host(options);
    ui::QueuedResponder responder;
    ui::setResponder(&responder);
    // The product's plug-in as `quox run` starts it (its start-up fills the kinds' pages).
    const quox::host::PluginEntry* entry = quox::host::findPlugin("QUOX4");
    if (entry && host.load(*entry) == kNoErr) {
      quox::host::ScriptRunner runner(host, responder);
      runner.run(script, "fuzz");
      host.shutdown();
    }
    ui::setResponder(nullptr);
  }
  quox::host::closeAllDocuments();
  return 0;
}
