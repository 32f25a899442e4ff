// The font list from fontconfig, and its cache file validated by what it was built from.
#include "host/io/font_cache.h"

#include "host/io/safe_write.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace quox::host {

namespace {

constexpr char kHeader[] = "quox font list 1";
constexpr char kFallbackHeader[] = "quox font fallbacks 1";

// Variables fontconfig reads to find its configuration, the user's fonts and caches.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

std::vector<std::string> currentEnvironment() {
  std::vector<std::string> env;
  for (const char* name : kEnvironment) {
    const char* v = std::getenv(name);
    env.push_back(v ? std::string(name) + "=" + v : std::string(name));
  }
  return env;
}

std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// A path's state: modification time and size, or "-" when it does not exist. A folder's
// time changes when an entry is added, removed or renamed.
std::string stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
         std::to_string(st.st_size);
}

// Whether a path's state is still `expected` (what stamp gave): the same text, built on
// the stack, as the cache names some fifty paths that every drawing command checks.
bool stampIs(std::string_view path, std::string_view expected) {
  char name[4096];
  if (path.size() >= sizeof name) return stamp(std::string(path)) == expected;
  path.copy(name, path.size());
  name[path.size()] = 0;
  struct stat st {};
  if (::stat(name, &st) != 0) return expected == "-";
  char text[80];
  char* p = std::to_chars(text, text + sizeof text, st.st_mtim.tv_sec).ptr;
  *p++ = '.';
  p = std::to_chars(p, text + sizeof text, st.st_mtim.tv_nsec).ptr;
  *p++ = ' ';
  p = std::to_chars(p, text + sizeof text, st.st_size).ptr;
  return std::string_view(text, size_t(p - text)) == expected;
}

void addAll(FcStrList* list, std::vector<std::string>& out) {
  if (!list) return;
  while (FcChar8* s = FcStrListNext(list)) out.emplace_back(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
}

// Where a user's own configuration may appear later; watched even while absent.
std::vector<std::string> userConfigPlaces() {
  const std::string home = envOr("HOME", "");
  const std::string config = envOr("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
  const std::string data = envOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
  std::vector<std::string> places;
  if (!config.empty()) {
    places.push_back(config + "/fontconfig/fonts.conf");
    places.push_back(config + "/fontconfig/conf.d");
  }
  if (!data.empty()) places.push_back(data + "/fonts");
  if (!home.empty()) {
    places.push_back(home + "/.fonts.conf");
    places.push_back(home + "/.fonts.conf.d");
    places.push_back(home + "/.fonts");
  }
  return places;
}

std::string firstValue(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

bool endsWithOpenType(const std::string& file) {
  std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : "";
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return ext == ".otf" || ext == ".otc";
}

bool writable(const std::string& s) { return s.find_first_of("\t\n\r") == std::string::npos; }

}  // namespace

std::vector<FontRecord> listFontsFromFontconfig(FontListSource* source) {
  std::vector<FontRecord> records;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return records;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY, FC_STYLE,
                                     FC_FONTFORMAT, nullptr);
  FcFontSet* fs = FcFontList(config, pat, os);
  std::map<std::string, FontRecord> byName;
  for (int i = 0; fs && i < fs->nfont; ++i) {
    FcPattern* p = fs->fonts[i];
    FontRecord r;
    r.name = firstValue(p, FC_POSTSCRIPT_NAME);
    r.file = firstValue(p, FC_FILE);
    if (r.name.empty() || r.file.empty() || byName.count(r.name)) continue;  // one face per name
    r.fullName = firstValue(p, FC_FULLNAME);
    if (r.fullName.empty()) r.fullName = r.name;
    r.family = firstValue(p, FC_FAMILY);
    r.style = firstValue(p, FC_STYLE);
    int index = 0;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    r.faceIndex = index;
    r.trueType = firstValue(p, FC_FONTFORMAT) == "TrueType";
    r.openType = endsWithOpenType(r.file);
    byName.emplace(r.name, std::move(r));
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  if (source) {
    source->paths.clear();
    addAll(FcConfigGetConfigFiles(config), source->paths);
    addAll(FcConfigGetConfigDirs(config), source->paths);
    addAll(FcConfigGetFontDirs(config), source->paths);
    addAll(FcConfigGetCacheDirs(config), source->paths);
    for (std::string& p : userConfigPlaces()) source->paths.push_back(std::move(p));
    source->environment = currentEnvironment();
  }
  FcConfigDestroy(config);
  // The barcode text asks for "OCRB"; Debian's OCR-B calls itself OCRB-Regular.
  auto ocrb = byName.find("OCRB-Regular");
  if (ocrb != byName.end() && !byName.count("OCRB")) {
    FontRecord alias = ocrb->second;
    alias.name = "OCRB";
    alias.fullName = "OCRB";
    alias.alias = true;
    byName.emplace("OCRB", std::move(alias));
  }
  records.reserve(byName.size());
  for (auto& [name, rec] : byName) records.push_back(std::move(rec));
  return records;
}

namespace {

// The user's cache folder of quox: "" when neither folder is known.
std::string cacheFolder() {
  std::string dir = envOr("XDG_CACHE_HOME", "");
  if (dir.empty()) {
    const std::string home = envOr("HOME", "");
    if (home.empty()) return {};
    dir = home + "/.cache";
  }
  return dir + "/quox";
}

// The whole of a small file; false when it cannot be read.
bool readWhole(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char chunk[16384];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  std::fclose(file);
  return true;
}

// Writes a cache file through a temporary file renamed into place, its folders made as
// `mkdir -p` would, readable by the user alone.
bool writeCacheFile(const std::string& path, const std::string& bytes) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string dir = path.substr(0, slash);
  for (auto pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
    ::mkdir(dir.substr(0, pos).c_str(), 0700);
    if (pos == std::string::npos) break;
  }
  std::string message;
  return writeFileSafely(path, bytes, &message);
}

}  // namespace

std::string fontListCachePath() {
  const std::string dir = cacheFolder();
  return dir.empty() ? dir : dir + "/font-list";
}

std::string fontFallbackCachePath() {
  const std::string dir = cacheFolder();
  return dir.empty() ? dir : dir + "/font-fallbacks";
}

std::string fontListStamp(const std::string& listPath) {
  const std::string s = listPath.empty() ? "-" : stamp(listPath);
  return s == "-" ? std::string() : s;
}

bool readFontFallbackCache(const std::string& path, const std::string& listStamp, FontFallbacks& fallbacks) {
  std::string bytes;
  if (listStamp.empty() || !readWhole(path, bytes)) return false;
  std::istringstream in(bytes);
  std::string line;
  if (!std::getline(in, line) || line != kFallbackHeader) return false;
  if (!std::getline(in, line) || line != "list\t" + listStamp) return false;
  FontFallbacks read;
  while (std::getline(in, line)) {
    if (line == "end") {
      fallbacks = std::move(read);
      return true;
    }
    // fallback TAB font TAB character TAB found (empty for none)
    std::string f[4];
    size_t n = 0, start = 0;
    for (; n < 4; ++n) {
      const size_t tab = line.find('\t', start);
      f[n] = line.substr(start, tab - start);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (n != 3 || f[0] != "fallback" || f[1].empty() || f[2].empty() ||
        f[2].find_first_not_of("0123456789") != std::string::npos || f[2].size() > 7)
      return false;
    read[{f[1], char32_t(std::stoul(f[2]))}] = f[3];
  }
  return false;  // cut short: no end line
}

bool writeFontFallbackCache(const std::string& path, const std::string& listStamp, const FontFallbacks& fallbacks) {
  if (listStamp.empty() || path.empty() || !writable(listStamp)) return false;
  std::string out = std::string(kFallbackHeader) + "\nlist\t" + listStamp + "\n";
  for (const auto& [key, found] : fallbacks) {
    if (!writable(key.first) || !writable(found)) return false;
    out += "fallback\t" + key.first + "\t" + std::to_string(uint32_t(key.second)) + "\t" + found + "\n";
  }
  out += "end\n";
  return writeCacheFile(path, out);
}

bool readFontListCache(const std::string& path, std::vector<FontRecord>& fonts) {
  // Read whole and split in place: every command that draws text reads this file.
  std::string bytes;
  if (!readWhole(path, bytes)) return false;
  std::string_view rest(bytes);
  // The next line without its end; false at the end of the bytes (as getline).
  auto nextLine = [&rest](std::string_view& line) {
    if (rest.empty()) return false;
    const size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return true;
  };
  std::string_view line;
  if (!nextLine(line) || line != kHeader) return false;
  const std::vector<std::string> env = currentEnvironment();
  size_t envSeen = 0;
  std::vector<FontRecord> read;
  // No font line is shorter than 32 bytes: one allocation, and no record moved as the
  // list grows.
  read.reserve(bytes.size() / 32);
  bool ended = false;
  std::string_view f[11];
  while (nextLine(line)) {
    size_t n = 0;  // fields at tabs; more than ten count as eleven, which no line has
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      f[n++] = line.substr(start, tab - start);
      if (tab == std::string_view::npos || n == 11) break;
      start = tab + 1;
    }
    if (f[0] == "env" && n == 2) {
      if (envSeen >= env.size() || f[1] != env[envSeen++]) return false;
    } else if (f[0] == "path" && n == 3) {
      if (!stampIs(f[1], f[2])) return false;
    } else if (f[0] == "font" && n == 10) {
      if (f[1].empty() || f[5].empty() || (!read.empty() && !(read.back().name < f[1]))) return false;
      FontRecord& r = read.emplace_back(FontRecord{std::string(f[1]), std::string(f[2]), std::string(f[3]),
                                                   std::string(f[4]), std::string(f[5])});
      r.faceIndex = std::atoi(std::string(f[6]).c_str());
      r.trueType = f[7] == "1";
      r.openType = f[8] == "1";
      r.alias = f[9] == "1";
    } else if (f[0] == "end" && n == 1) {
      ended = true;
      break;
    } else {
      return false;
    }
  }
  // A file cut short (no end line) or written for other surroundings is not used.
  if (!ended || envSeen != env.size()) return false;
  fonts = std::move(read);
  return true;
}

bool writeFontListCache(const std::string& path, const std::vector<FontRecord>& fonts, const FontListSource& source) {
  std::ostringstream out;
  out << kHeader << '\n';
  for (const std::string& e : source.environment) {
    if (!writable(e)) return false;
    out << "env\t" << e << '\n';
  }
  for (const std::string& p : source.paths) {
    if (!writable(p)) return false;
    out << "path\t" << p << '\t' << stamp(p) << '\n';
  }
  for (const FontRecord& r : fonts) {
    for (const std::string* s : {&r.name, &r.fullName, &r.family, &r.style, &r.file})
      if (!writable(*s)) return false;
    out << "font\t" << r.name << '\t' << r.fullName << '\t' << r.family << '\t' << r.style << '\t' << r.file
        << '\t' << r.faceIndex << '\t' << r.trueType << '\t' << r.openType << '\t' << r.alias << '\n';
  }
  out << "end\n";
  return writeCacheFile(path, out.str());
}

}  // namespace quox::host
