// Host preference file and the preference suite.
#include "host/app/preferences.h"

#include "host/app/host_state.h"
#include "host/io/safe_write.h"
#include "host/sdk/AIPreference.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace quox::host {

namespace {

// One value a line: type TAB prefix TAB suffix TAB value, with backslash
// escapes for TAB, line breaks and the backslash.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape(std::string_view s) {
  if (s.find('\\') == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

const char* kHeader = "# quox host preferences 1";
static_assert(PreferenceStore::kMaxFileBytes == size_t(16) << 20, "the load notice names 16 MiB");

}  // namespace

void PreferenceStore::load(const std::string& path, bool keep) {
  path_ = path;
  keep_ = keep;
  notice_.clear();
  values_.clear();
  // Read whole and split in place: the file is read at every start of the host, and a
  // string stream made for each line cost more than the rest of the reading. A few
  // hundred values make a few kilobytes; a file far larger is no file the host wrote,
  // and reading it whole would hold all of it in memory at every start.
  std::string text;
  bool cut = false;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[8192];
    for (size_t n; text.size() <= kMaxFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
      text.append(buf, n);
    std::fclose(f);
    cut = text.size() > kMaxFileBytes;
  }
  if (cut) {
    // Whole lines only; the file is kept as it is, the values read live in memory.
    text.resize(kMaxFileBytes);
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    keep_ = false;
    notice_ = "the preferences file " + path + " is larger than 16 MiB: only its first " +
              std::to_string(text.size()) +
              " bytes were read, the rest was not; the file is left as it is and this run's preference changes are not kept";
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    std::string_view f[4];
    size_t fields = 0;
    for (size_t from = 0;; ++fields) {
      const size_t tab = line.find('\t', from);
      if (fields < 4) f[fields] = line.substr(from, tab == std::string_view::npos ? tab : tab - from);
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (fields != 3 || f[0].size() != 1 || std::string_view("birsp").find(f[0][0]) == std::string_view::npos) continue;
    values_[{unescape(f[1]), unescape(f[2])}] = {f[0][0], unescape(f[3])};
  }
}

ASErr PreferenceStore::save() const {
  if (path_.empty() || !keep_) return kNoErr;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::ostringstream out;
  out << kHeader << '\n';
  for (const auto& [key, value] : values_)
    out << value.type << '\t' << escape(key.first) << '\t' << escape(key.second) << '\t' << escape(value.text) << '\n';
  std::string message;
  return writeFileSafely(path_, out.str(), &message) ? kNoErr : kFileIOErr;
}

const PreferenceStore::Value* PreferenceStore::find(const std::string& prefix, const std::string& suffix) const {
  auto it = values_.find({prefix, suffix});
  return it == values_.end() ? nullptr : &it->second;
}

ASErr PreferenceStore::put(const std::string& prefix, const std::string& suffix, char type, std::string text) {
  // A value put again unchanged (an empty one included) leaves the file alone: the merge
  // panels put their whole file history back on closing, most of it unchanged or empty.
  auto [it, added] = values_.try_emplace({prefix, suffix});
  Value& v = it->second;
  if (!added && v.type == type && v.text == text) return kNoErr;
  v = {type, std::move(text)};
  return save();
}

ASErr PreferenceStore::remove(const std::string& prefix, const std::string& suffix) {
  if (!values_.erase({prefix, suffix})) return kNoSuchPreferenceErr;
  return save();
}

// ---- the suite ----

namespace {

PreferenceStore* store() {
  HostState* s = currentState();
  return s ? &s->prefs : nullptr;
}

const PreferenceStore::Value* lookup(const char* prefix, const char* suffix, char type) {
  PreferenceStore* p = store();
  if (!p || !prefix || !suffix) return nullptr;
  const PreferenceStore::Value* v = p->find(prefix, suffix);
  return v && v->type == type ? v : nullptr;
}

ASErr putValue(const char* prefix, const char* suffix, char type, std::string text) {
  PreferenceStore* p = store();
  if (!p) return kCantHappenErr;
  if (!prefix || !suffix) return kBadParameterErr;
  return p->put(prefix, suffix, type, std::move(text));
}

AIErr getBoolean(const char* prefix, const char* suffix, AIBoolean& value) {
  auto* v = lookup(prefix, suffix, 'b');
  if (!v) return kNoSuchPreferenceErr;
  value = v->text == "1";
  return kNoErr;
}
AIErr putBoolean(const char* prefix, const char* suffix, AIBoolean value) {
  return putValue(prefix, suffix, 'b', value ? "1" : "0");
}
AIErr getInteger(const char* prefix, const char* suffix, ai_int32& value) {
  auto* v = lookup(prefix, suffix, 'i');
  if (!v) return kNoSuchPreferenceErr;
  value = static_cast<ai_int32>(std::strtol(v->text.c_str(), nullptr, 10));
  return kNoErr;
}
AIErr putInteger(const char* prefix, const char* suffix, ai_int32 value) {
  return putValue(prefix, suffix, 'i', std::to_string(value));
}
AIErr getReal(const char* prefix, const char* suffix, AIReal& value) {
  auto* v = lookup(prefix, suffix, 'r');
  if (!v) return kNoSuchPreferenceErr;
  value = std::strtod(v->text.c_str(), nullptr);
  return kNoErr;
}
AIErr putReal(const char* prefix, const char* suffix, AIReal value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return putValue(prefix, suffix, 'r', buf);
}
AIErr getString(const char* prefix, const char* suffix, std::string& value) {
  auto* v = lookup(prefix, suffix, 's');
  if (!v) return kNoSuchPreferenceErr;
  value = v->text;
  return kNoErr;
}
AIErr putString(const char* prefix, const char* suffix, const char* value) {
  return putValue(prefix, suffix, 's', value ? value : "");
}
AIErr getPoint(const char* prefix, const char* suffix, AIPoint& value) {
  auto* v = lookup(prefix, suffix, 'p');
  long h = 0, vv = 0;
  if (!v || std::sscanf(v->text.c_str(), "%ld,%ld", &h, &vv) != 2) return kNoSuchPreferenceErr;
  value = {static_cast<ai_int32>(h), static_cast<ai_int32>(vv)};
  return kNoErr;
}
AIErr putPoint(const char* prefix, const char* suffix, const AIPoint& value) {
  return putValue(prefix, suffix, 'p', std::to_string(value.h) + "," + std::to_string(value.v));
}
AIErr removePref(const char* prefix, const char* suffix) {
  PreferenceStore* p = store();
  if (!p || !prefix || !suffix) return kBadParameterErr;
  return p->remove(prefix, suffix);
}

AIPreferenceSuite gPreferenceSuite = {getBoolean, putBoolean, getInteger, putInteger, getReal, putReal,
                            getString,  putString,  getPoint,   putPoint,   removePref};

}  // namespace

const void* preferenceSuite() { return &gPreferenceSuite; }

}  // namespace quox::host
