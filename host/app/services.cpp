// Runtime, folders-and-files and URL suites.
#include "host/app/host_state.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "host/ui/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace quox::host {

namespace {

// ---- runtime ----

// Reads one value of the host's state (kCantHappenErr without a host).
template <class T, class F>
AIErr fromState(T& out, F read) {
  HostState* s = currentState();
  if (!s) return kCantHappenErr;
  out = read(*s);
  return kNoErr;
}

AIErr majorVersion(ai_int32& v) { return fromState(v, [](HostState& s) { return s.options.majorVersion; }); }
AIErr minorVersion(ai_int32& v) { return fromState(v, [](HostState& s) { return s.options.minorVersion; }); }
AIErr revisionVersion(ai_int32& v) { return fromState(v, [](HostState& s) { return s.options.revision; }); }
AIErr systemVersion(ai_int32& v) { return fromState(v, [](HostState& s) { return s.options.systemVersion; }); }
AIErr modifierFlags(ai_uint32& flags) {
  flags = ui::modifierFlags();
  return kNoErr;
}
AIErr screenFrame(UIRect& frame) { return fromState(frame, [](HostState& s) { return s.screen; }); }
AIErr darkMode(AIBoolean& dark) { return fromState(dark, [](HostState& s) -> AIBoolean { return s.systemDark; }); }
AIErr hostLight(AIBoolean& light) { return fromState(light, [](HostState& s) -> AIBoolean { return s.hostLight; }); }

AIRuntimeSuite gRuntime = {majorVersion, minorVersion, revisionVersion, systemVersion,
                           modifierFlags, screenFrame,  darkMode,        hostLight};

// ---- folders and files ----

AIErr homeFolder(ai::FilePath& folder) {
  HostState* s = currentState();
  if (!s) return kCantHappenErr;
  folder = ai::FilePath(s->options.homeFolder);
  return kNoErr;
}
AIErr pluginFile(SPPluginRef plugin, ai::FilePath& file) {
  HostState* s = currentState();
  if (!s || !plugin) return kBadParameterErr;
  file = ai::FilePath(s->options.pluginFolder);
  file.AddComponent(plugin->name + ".aip");
  return kNoErr;
}
AIErr pluginFolder(SPPluginRef plugin, ai::FilePath& folder) {
  HostState* s = currentState();
  if (!s || !plugin) return kBadParameterErr;
  folder = ai::FilePath(s->options.pluginFolder);
  return kNoErr;
}
AIErr fileExists(const ai::FilePath& path, AIBoolean& exists) {
  exists = path.Exists();
  return kNoErr;
}
AIErr copyNoOverwrite(const ai::FilePath& source, const ai::FilePath& target) {
  namespace fs = std::filesystem;
  if (source.IsEmpty() || target.IsEmpty()) return kBadParameterErr;
  if (!source.Exists()) return kFileNotFoundErr;
  if (target.Exists(false)) return kFileExistsErr;
  std::error_code ec;
  fs::copy_file(source.GetFullPath(), target.GetFullPath(), fs::copy_options::none, ec);
  return ec ? kFileIOErr : kNoErr;
}
AIErr deleteFile(const ai::FilePath& path) {
  if (path.IsEmpty()) return kBadParameterErr;
  if (!path.Exists(false)) return kFileNotFoundErr;
  if (path.IsDirectory()) return kBadParameterErr;  // files only
  return std::remove(path.GetFullPath().c_str()) == 0 ? kNoErr : MakeFourCC("fDel");
}
AIErr createFolder(const ai::FilePath& folder) {
  std::error_code ec;
  if (folder.IsEmpty()) return kBadParameterErr;
  std::filesystem::create_directories(folder.GetFullPath(), ec);
  return ec || !folder.IsDirectory() ? MakeFourCC("fCrt") : kNoErr;
}

AIFoldersSuite gFolders = {homeFolder, pluginFile, pluginFolder, fileExists,
                           copyNoOverwrite, deleteFile, createFolder};

// ---- URLs ----

void record(const std::string& what) {
  HostState* s = currentState();
  if (!s) return;
  s->urls.push_back(what);
  if (Host* h = Host::current(); h && h->onURL) h->onURL(what);
}

AIBoolean browserAvailable() {
  HostState* s = currentState();
  return s && s->browserAvailable;
}
AIErr openURL(const char* url) {
  if (!url || !*url) return kBadParameterErr;
  record(url);
  return kNoErr;
}
AIErr openInDefaultBrowser(const char* url) {
  if (!url || !*url) return kBadParameterErr;
  if (!browserAvailable()) return kSPPluginNotFound;
  record(url);
  return kNoErr;
}
AIErr openWithApplication(const char* url, const char* application) {
  if (!url || !*url || !application) return kBadParameterErr;
  // No desktop applications here: only "the default browser" stands in for one.
  if (!browserAvailable()) return kFileNotFoundErr;
  record(url);
  return kNoErr;
}

AIErr reveal(const char* path) {
  if (!path || !*path) return kBadParameterErr;
  record(std::string("reveal:") + path);
  return kNoErr;
}

AIURLSuite gURL = {browserAvailable, openURL, openInDefaultBrowser, openWithApplication, reveal};

}  // namespace

const void* runtimeSuite() { return &gRuntime; }
const void* foldersSuite() { return &gFolders; }
const void* urlSuite() { return &gURL; }

}  // namespace quox::host
