// The fuzz targets keep their scratch files in a private folder under $TMPDIR: a fixed
// or guessable name in a folder every user shares (/tmp, /dev/shm) could be planted
// beforehand, as a link to a file of the user's that the target would overwrite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every line of a source with a string literal that names a path in a shared folder,
// as "file:line: text".
std::vector<std::string> sharedFolderLiterals(std::istream& in, const std::string& file) {
  std::vector<std::string> found;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    for (const char* shared : {"\"/tmp", "\"/dev/shm", "\"/var/tmp"}) {
      if (line.find(shared) != std::string::npos)
        found.push_back(file + ":" + std::to_string(n) + ": " + line);
    }
  }
  return found;
}

TEST(FuzzScratch, TargetsNameNoPathInASharedFolder) {
  const std::filesystem::path fuzz = std::filesystem::path(QUOX_SOURCE_DIR) / "fuzz";
  int targets = 0;
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    if (name == "scratch.h") continue;  // the one place that makes the folder, by mkdtemp
    if (name.size() > 9 && name.compare(name.size() - 9, 9, "_fuzz.cpp") == 0) ++targets;
    std::ifstream in(entry.path());
    for (auto& f : sharedFolderLiterals(in, name)) found.push_back(std::move(f));
  }
  EXPECT_GT(targets, 10);
  std::ostringstream all;
  for (const auto& f : found) all << f << '\n';
  EXPECT_TRUE(found.empty()) << "use quox_fuzz::scratchPath (fuzz/scratch.h) instead:\n" << all.str();
}

TEST(FuzzScratch, TheCheckFindsAPathInASharedFolder) {
  std::istringstream source(
      "const char* ok = \"images/tmp\";\n"
      "static const std::string p = \"/dev/shm/x_\" + std::to_string(getpid());\n"
      "std::string d = \"/tmp/quox_fuzz_\";\n");
  EXPECT_EQ(sharedFolderLiterals(source, "probe.cpp"),
            (std::vector<std::string>{"probe.cpp:2: static const std::string p = \"/dev/shm/x_\" + std::to_string(getpid());",
                                      "probe.cpp:3: std::string d = \"/tmp/quox_fuzz_\";"}));
}

}  // namespace
