// The include rules, read from the sources themselves: each folder includes only the
// layers beneath it, a symbology family only symbologies/common/ beside it, the host
// nothing of the plug-in, the plug-in none of the host's libraries, and no include
// comes back round to where it started. The layers are the table in `layers()`;
// README.md ("Include rules") says the same in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string target;  // as written, or resolved against the including file's folder
  int line = 0;
  bool quoted = true;  // "..." rather than <...>
};

struct SourceFile {
  std::string path;  // from the repository's root, '/'-separated
  std::vector<Include> includes;
};

// One layer: the folder (or single file) its rule covers, what it may include besides
// its own folder, and why, for the failure message.
struct Layer {
  std::string unit;
  std::vector<std::string> mayInclude;
  std::string why;
};

// The host's one file the plug-in writes its own files through (temporary file, sync,
// rename): presets, the help page's state, the serial data file.
const std::string kSafeWrite = "host/io/safe_write.h";

// The layers from the bottom up. `families` are the folders under symbologies/ other
// than common/: each is a sibling of the others.
std::vector<Layer> layers(const std::vector<std::string>& families) {
  std::vector<Layer> rows = {
      {"host/", {}, "the host serves the plug-in and knows nothing of it"},
      {"foundation/", {"host/sdk/", kSafeWrite}, "the plug-in sees the host through host/sdk/ only"},
      {"shell/", {"host/sdk/", kSafeWrite, "foundation/"},
       "the plug-in's object, menus, controller bases and reporter sit under every page"},
      {"symbologies/common/", {"host/sdk/", "foundation/"}, "what the families share sits below all of them"},
  };
  for (const std::string& family : families)
    rows.push_back({"symbologies/" + family + "/",
                    {"host/sdk/", "foundation/", "symbologies/common/"},
                    "the families are siblings: what two share lives in symbologies/common/ or foundation/"});
  const std::vector<Layer> upper = {
      // The QR pages read a data file with the data merge's reader, so that both
      // detect its encoding alike: that one header, nothing else of the merge.
      {"barcode_panel/",
       {"host/sdk/", "foundation/", "shell/", "symbologies/", "merge/engine/data_file.h"},
       "the pages drive the kinds and the shell; the data merge is no part of them"},
      {"merge/engine/", {"host/sdk/", kSafeWrite, "foundation/", "shell/", "symbologies/"},
       "the engine fills the kinds' records and knows no page"},
      {"merge/panel/", {"host/sdk/", "foundation/", "shell/", "merge/engine/"},
       "the data-merge pages run the engine"},
      // The plug-in's main entry: its start-up registers every page and the data merge.
      {"shell/product_plugin.", {"host/sdk/", "foundation/", "shell/", "barcode_panel/", "merge/"},
       "the plug-in's start-up fills the kind table from the pages and the data merge above the shell"},
      {"cli/", {"host/", "foundation/", "shell/", "symbologies/", "barcode_panel/", "merge/"},
       "the command drives the host and the whole plug-in; nothing of the plug-in includes it"},
  };
  rows.insert(rows.end(), upper.begin(), upper.end());
  return rows;
}

// Library headers and the only layers that may include them: the host draws, reads
// and writes with them; the command parses its options with CLI11.
const std::vector<std::pair<std::string, std::string>> kLibraries = {
    {"cairo", "host/"},     {"pugixml", "host/"},  {"fontconfig/", "host/"}, {"ft2build.h", "host/"},
    {"freetype/", "host/"}, {"iconv.h", "host/"},  {"png.h", "host/"},       {"jpeglib.h", "host/"},
    {"zlib.h", "host/"},    {"CLI/", "cli/"},
};

// Folders whose file pairs (x.h with x.cpp) must not include each other round a loop.
// Elsewhere a page controller and its view know each other by design.
const std::vector<std::string> kNoPairCycles = {"cli/"};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The layer whose unit covers `path` most closely, or null.
const Layer* layerOf(const std::vector<Layer>& rows, const std::string& path) {
  const Layer* best = nullptr;
  for (const Layer& row : rows)
    if (startsWith(path, row.unit) && (!best || row.unit.size() > best->unit.size())) best = &row;
  return best;
}

// The #include lines of a text, skipping those inside block comments.
std::vector<Include> parseIncludes(const std::string& text) {
  std::vector<Include> found;
  std::istringstream in(text);
  std::string line;
  bool inComment = false;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t i = 0;
    if (inComment) {
      const size_t end = line.find("*/");
      if (end == std::string::npos) continue;
      inComment = false;
      i = end + 2;
    }
    auto skipSpace = [&] {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    if (startsWith(std::string_view(line).substr(i), "/*")) {
      const size_t end = line.find("*/", i + 2);
      if (end == std::string::npos) {
        inComment = true;
        continue;
      }
      i = end + 2;
      skipSpace();
    }
    if (i >= line.size() || line[i] != '#') continue;
    ++i;
    skipSpace();
    if (!startsWith(std::string_view(line).substr(i), "include")) continue;
    i += 7;
    skipSpace();
    if (i >= line.size() || (line[i] != '"' && line[i] != '<')) continue;
    const char close = line[i] == '"' ? '"' : '>';
    const size_t end = line.find(close, i + 1);
    if (end == std::string::npos) continue;
    found.push_back({line.substr(i + 1, end - i - 1), number, close == '"'});
  }
  return found;
}

// Quoted includes as the compiler finds them: beside the including file, else from the
// repository's root.
void resolveIncludes(std::vector<SourceFile>& files) {
  std::set<std::string> paths;
  for (const SourceFile& f : files) paths.insert(f.path);
  for (SourceFile& f : files)
    for (Include& inc : f.includes) {
      if (!inc.quoted) continue;
      std::string target = fs::path(inc.target).lexically_normal().generic_string();
      const std::string beside = fs::path(folderOf(f.path) + inc.target).lexically_normal().generic_string();
      inc.target = paths.count(beside) ? beside : target;
    }
}

std::string listOf(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return s.empty() ? "nothing" : s;
}

// One line for each include the layers do not allow: the file, its line, the include
// and what its layer may include.
std::vector<std::string> layerViolations(const std::vector<SourceFile>& files, const std::vector<Layer>& rows) {
  std::vector<std::string> out;
  for (const SourceFile& f : files) {
    const Layer* own = layerOf(rows, f.path);
    if (!own) continue;
    for (const Include& inc : f.includes) {
      const std::string where = f.path + ":" + std::to_string(inc.line) + ": ";
      if (!inc.quoted) {
        for (const auto& [library, layer] : kLibraries)
          if (startsWith(inc.target, library) && own->unit != layer)
            out.push_back(where + "includes <" + inc.target + ">: only " + layer + " includes " + library +
                          " (the host's libraries serve the host; CLI11 the command)");
        continue;
      }
      if (startsWith(inc.target, own->unit)) continue;
      const bool allowed = std::any_of(own->mayInclude.begin(), own->mayInclude.end(),
                                       [&](const std::string& p) { return startsWith(inc.target, p); });
      if (!allowed)
        out.push_back(where + "includes \"" + inc.target + "\": " + own->unit + " may include " +
                      listOf(own->mayInclude) + " and its own folder (" + own->why + ")");
    }
  }
  return out;
}

// Every cycle of a directed graph, each as "a -> b -> a", found by depth-first search.
std::vector<std::string> cyclesOf(const std::map<std::string, std::set<std::string>>& graph) {
  std::vector<std::string> cycles;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  auto visit = [&](auto& self, const std::string& node) -> void {
    state[node] = 1;
    path.push_back(node);
    if (auto it = graph.find(node); it != graph.end())
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          std::string cycle;
          for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p) cycle += *p + " -> ";
          cycles.push_back(cycle + next);
        } else if (state[next] == 0) {
          self(self, next);
        }
      }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, edges] : graph)
    if (state[node] == 0) visit(visit, node);
  return cycles;
}

// Headers that include themselves back through others.
std::vector<std::string> fileCycles(const std::vector<SourceFile>& files) {
  std::map<std::string, std::set<std::string>> graph;
  for (const SourceFile& f : files)
    for (const Include& inc : f.includes)
      if (inc.quoted && inc.target != f.path) graph[f.path].insert(inc.target);
  return cyclesOf(graph);
}

// File pairs of `folder` (x.h and x.cpp as one) that include each other round a loop.
std::vector<std::string> pairCycles(const std::vector<SourceFile>& files, const std::string& folder) {
  auto stem = [](const std::string& p) { return fs::path(p).replace_extension().generic_string(); };
  std::map<std::string, std::set<std::string>> graph;
  for (const SourceFile& f : files) {
    if (!startsWith(f.path, folder)) continue;
    for (const Include& inc : f.includes)
      if (inc.quoted && startsWith(inc.target, folder) && stem(inc.target) != stem(f.path))
        graph[stem(f.path)].insert(stem(inc.target));
  }
  return cyclesOf(graph);
}

// Layers whose files include each other round a loop, the layer of an include being
// the row that covers it: then "beneath" means nothing. Read from the includes rather
// than the table, so that a row for a single file sits apart from its folder's row.
std::vector<std::string> layerCycles(const std::vector<SourceFile>& files, const std::vector<Layer>& rows) {
  std::map<std::string, std::set<std::string>> graph;
  for (const SourceFile& f : files) {
    const Layer* from = layerOf(rows, f.path);
    if (!from) continue;
    for (const Include& inc : f.includes)
      if (const Layer* to = inc.quoted ? layerOf(rows, inc.target) : nullptr; to && to != from)
        graph[from->unit].insert(to->unit);
  }
  return cyclesOf(graph);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "\n  " + l;
  return s;
}

// ---- the repository's own sources

fs::path sourceRoot() { return fs::path(QUOX_SOURCE_DIR); }

std::vector<std::string> familiesOnDisk() {
  std::vector<std::string> families;
  for (const auto& entry : fs::directory_iterator(sourceRoot() / "symbologies"))
    if (entry.is_directory() && entry.path().filename() != "common")
      families.push_back(entry.path().filename().string());
  std::sort(families.begin(), families.end());
  return families;
}

bool isSource(const fs::path& p) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".c", ".cpp", ".cc", ".inc", ".ipp"};
  return kExtensions.count(p.extension().string()) > 0;
}

// Every source file under the layers' top folders.
const std::vector<SourceFile>& repositorySources() {
  static const std::vector<SourceFile> files = [] {
    std::set<std::string> tops;
    for (const Layer& row : layers(familiesOnDisk())) tops.insert(row.unit.substr(0, row.unit.find('/')));
    std::vector<SourceFile> found;
    for (const std::string& top : tops)
      for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / top)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        found.push_back({fs::relative(entry.path(), sourceRoot()).generic_string(), parseIncludes(text.str())});
      }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    resolveIncludes(found);
    return found;
  }();
  return files;
}

TEST(IncludeRules, ReadsEveryLayersSources) {
  const auto& files = repositorySources();
  auto has = [&](const std::string& path) {
    return std::any_of(files.begin(), files.end(), [&](const SourceFile& f) { return f.path == path; });
  };
  for (const char* path : {"host/sdk/AIArt.h", "foundation/symbology_table.h", "shell/plugin.cpp",
                           "barcode_panel/barcode_ctrlr.cpp", "merge/panel/kumihan_ctrlr.cpp", "cli/main.cpp"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(has(path));
  }
  size_t includes = 0;
  for (const SourceFile& f : files) includes += f.includes.size();
  EXPECT_GT(files.size(), 300u);
  EXPECT_GT(includes, 3000u);
  EXPECT_FALSE(familiesOnDisk().empty());
}

TEST(IncludeRules, EveryIncludeStaysWithinItsLayer) {
  const std::vector<std::string> bad = layerViolations(repositorySources(), layers(familiesOnDisk()));
  EXPECT_TRUE(bad.empty()) << bad.size() << " include(s) break the layers (tests/structure/include_rules_test.cpp):"
                           << joined(bad);
}

TEST(IncludeRules, NoIncludeComesBackRound) {
  const std::vector<std::string> cycles = fileCycles(repositorySources());
  EXPECT_TRUE(cycles.empty()) << "headers that include themselves back:" << joined(cycles);
  for (const std::string& folder : kNoPairCycles) {
    const std::vector<std::string> pairs = pairCycles(repositorySources(), folder);
    EXPECT_TRUE(pairs.empty()) << "files of " << folder << " that include each other round a loop:" << joined(pairs);
  }
}

// The families whose stages take everything in their arguments (the record, the code, the
// art state) and leave the global block to the page and the data merge. They reach the
// block only by including its header, themselves or through a header of the layers below.
const std::vector<std::string> kFamiliesWithoutGlobalBlock = {"symbologies/linear/", "symbologies/ean_upc/"};

TEST(IncludeRules, TheOneRowFamiliesIncludeNoGlobalBlock) {
  const std::string block = "foundation/quox_globals.h";
  auto mustNotInclude = [&](const std::string& path) {
    const bool header = path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0;
    if (header && (startsWith(path, "foundation/") || startsWith(path, "symbologies/common/"))) return path != block;
    return std::any_of(kFamiliesWithoutGlobalBlock.begin(), kFamiliesWithoutGlobalBlock.end(),
                       [&](const std::string& folder) { return startsWith(path, folder); });
  };
  std::vector<std::string> bad;
  for (const SourceFile& f : repositorySources())
    if (mustNotInclude(f.path))
      for (const Include& inc : f.includes)
        if (inc.quoted && inc.target == block) bad.push_back(f.path + ":" + std::to_string(inc.line));
  EXPECT_TRUE(bad.empty()) << "includes of the global block the one-row families would reach it by:" << joined(bad);
}

TEST(IncludeRules, LayersFormAnOrder) {
  const std::vector<std::string> cycles = layerCycles(repositorySources(), layers(familiesOnDisk()));
  EXPECT_TRUE(cycles.empty()) << "layers that include each other:" << joined(cycles);
}

// ---- the checks themselves, on made-up trees: each fault is found and named

struct FaultCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path, text
  std::vector<std::string> expected;  // substrings of the one message expected; empty: none
};

std::vector<SourceFile> madeUp(const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<SourceFile> files;
  for (const auto& [path, text] : texts) files.push_back({path, parseIncludes(text)});
  resolveIncludes(files);
  return files;
}

TEST(IncludeRules, FindsEachKindOfBadInclude) {
  const std::vector<FaultCase> cases = {
      {"upward", {{"foundation/a.cpp", "#include \"shell/plugin.h\"\n"}}, {"foundation/a.cpp:1:", "\"shell/plugin.h\""}},
      {"between families",
       {{"symbologies/linear/a.cpp", "// x\n#include \"symbologies/ean_upc/jan13.h\"\n"}},
       {"symbologies/linear/a.cpp:2:", "\"symbologies/ean_upc/jan13.h\"", "siblings"}},
      {"family beside a family, written relative",
       {{"symbologies/linear/a.cpp", "#include \"../ean_upc/jan13.h\"\n"}, {"symbologies/ean_upc/jan13.h", ""}},
       {"symbologies/linear/a.cpp:1:", "\"symbologies/ean_upc/jan13.h\""}},
      {"host to plug-in", {{"host/io/a.cpp", "#include \"foundation/pstring.h\"\n"}}, {"host/io/a.cpp:1:", "foundation/pstring.h"}},
      {"plug-in past the seam", {{"shell/a.cpp", "#include \"host/model/document.h\"\n"}}, {"shell/a.cpp:1:", "host/model/document.h"}},
      {"page to merge page", {{"barcode_panel/a.cpp", "#include \"merge/panel/layout_ctrlr.h\"\n"}},
       {"barcode_panel/a.cpp:1:", "merge/panel/layout_ctrlr.h"}},
      {"page to merge engine beyond the data file", {{"barcode_panel/a.cpp", "#include \"merge/engine/page_run.h\"\n"}},
       {"barcode_panel/a.cpp:1:", "merge/engine/page_run.h"}},
      {"plug-in to the command", {{"merge/engine/a.cpp", "#include \"cli/merge_modes.h\"\n"}}, {"merge/engine/a.cpp:1:", "cli/merge_modes.h"}},
      {"host library in the plug-in", {{"symbologies/linear/a.cpp", "#include <cairo.h>\n"}}, {"symbologies/linear/a.cpp:1:", "<cairo.h>"}},
      {"command parser outside the command", {{"merge/panel/a.cpp", "  #  include <CLI/CLI.hpp>\n"}}, {"merge/panel/a.cpp:1:", "<CLI/CLI.hpp>"}},
      {"own family, written relative",
       {{"symbologies/linear/a.cpp", "#include \"b.h\"\n"}, {"symbologies/linear/b.h", ""}}, {}},
      {"allowed downward", {{"barcode_panel/a.cpp",
                             "#include \"symbologies/common/x.h\"\n#include \"merge/engine/data_file.h\"\n"
                             "#include \"shell/ui_utils.h\"\n#include <vector>\n"}}, {}},
      {"commented out", {{"foundation/a.cpp", "/* old:\n#include \"cli/quox_cli.h\"\n*/\n"}}, {}},
  };
  const std::vector<Layer> rows = layers({"ean_upc", "linear"});
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> bad = layerViolations(madeUp(c.files), rows);
    if (c.expected.empty()) {
      EXPECT_TRUE(bad.empty()) << joined(bad);
      continue;
    }
    ASSERT_EQ(bad.size(), 1u) << joined(bad);
    for (const std::string& part : c.expected) EXPECT_NE(bad[0].find(part), std::string::npos) << bad[0];
  }
}

TEST(IncludeRules, FindsIncludeLoops) {
  const std::vector<SourceFile> files = madeUp({
      {"foundation/x.h", "#include \"foundation/y.h\"\n"},
      {"foundation/y.h", "#include \"foundation/x.h\"\n"},
      // The command's files round a loop through their pairs.
      {"cli/a.h", ""},
      {"cli/a.cpp", "#include \"cli/a.h\"\n#include \"cli/b.h\"\n"},
      {"cli/b.h", "#include \"cli/a.h\"\n"},
      // A page controller and its view know each other by design.
      {"merge/panel/c_ctrlr.cpp", "#include \"merge/panel/c_view.h\"\n"},
      {"merge/panel/c_view.cpp", "#include \"merge/panel/c_ctrlr.h\"\n"},
  });
  const std::vector<std::string> headers = fileCycles(files);
  ASSERT_EQ(headers.size(), 1u) << joined(headers);
  EXPECT_EQ(headers[0], "foundation/x.h -> foundation/y.h -> foundation/x.h");
  const std::vector<std::string> pairs = pairCycles(files, "cli/");
  ASSERT_EQ(pairs.size(), 1u) << joined(pairs);
  EXPECT_EQ(pairs[0], "cli/a -> cli/b -> cli/a");
}

TEST(IncludeRules, FindsLayersThatIncludeEachOther) {
  std::vector<Layer> rows = layers({"linear"});
  // A start-up file with a row of its own above the pages that include its folder.
  rows.push_back({"shell/start_up.cpp", {"shell/", "barcode_panel/"}, "the start-up registers the pages"});
  for (Layer& row : rows)
    if (row.unit == "shell/") row.mayInclude.push_back("barcode_panel/");
  std::vector<std::pair<std::string, std::string>> texts = {
      {"barcode_panel/a.cpp", "#include \"shell/ui_utils.h\"\n"},
      {"shell/start_up.cpp", "#include \"barcode_panel/panel_registry.h\"\n"},
  };
  EXPECT_TRUE(layerCycles(madeUp(texts), rows).empty()) << joined(layerCycles(madeUp(texts), rows));
  texts.push_back({"shell/ui_utils.cpp", "#include \"barcode_panel/live_barcode.h\"\n"});
  const std::vector<std::string> cycles = layerCycles(madeUp(texts), rows);
  ASSERT_EQ(cycles.size(), 1u) << joined(cycles);
  EXPECT_EQ(cycles[0], "barcode_panel/ -> shell/ -> barcode_panel/");
}

}  // namespace
