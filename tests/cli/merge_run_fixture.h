// What the `quox merge` and `quox run` tests of merge runs share: a private folder
// (home and settings too), the examples and test files copied into it, written
// documents opened again and the texts on their artboards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"

namespace quox::cli_testing {

// Gives each test a private folder and points the settings variables at it, so a test and the
// commands it starts keep away from the user's own files. The copying and writing helpers return
// full paths, ready as command arguments. Results come back as raw bytes, as file names, or
// through open, which must run before textsOn because it registers the suites and makes the
// document current.
class MergeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_mm_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a run that ended before TearDown would otherwise mix old files with new
    // ones.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override {
    quox::host::closeAllDocuments();
    std::filesystem::remove_all(dir_);
  }
  std::string fixture(const std::string& from, const std::string& name = "") {
    // Only the last part of the source path is kept, so sources of the same file name in different
    // folders overwrite each other unless a name is given.
    const std::filesystem::path to = dir_ / (name.empty() ? std::filesystem::path(from).filename() : std::filesystem::path(name));
    std::filesystem::copy_file(std::filesystem::path(QUOX_TEST_DATA) / from, to, std::filesystem::copy_options::overwrite_existing);
    return to.string();
  }
  // An example copied into the folder, under its own name or `as`.
  std::string example(const std::string& name, const std::string& as = "") {
    const std::filesystem::path to = dir_ / (as.empty() ? name : as);
    std::filesystem::copy_file(std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "examples" / name,
                               to, std::filesystem::copy_options::overwrite_existing);
    return to.string();
  }
  std::string write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  static std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Opens a written document as the current one.
  static quox::host::Document* open(const std::string& path) {
    registerDocumentSuites();
    // Pointers from an earlier open are no longer valid after this.
    quox::host::closeAllDocuments();
    quox::host::Document* d = nullptr;
    std::string message;
    EXPECT_EQ(quox::host::openDocument(path, &d, &message), kNoErr) << message;
    return d;
  }
  // The texts lying on artboard n.
  static std::vector<std::string> textsOn(const quox::host::Document& d, size_t n) {
    const AIRealRect r = d.artboards[n].rect;
    std::vector<std::pair<std::pair<double, double>, std::string>> found;
    AIMatchingArtSpec wanted{kTextFrameArt, 0, 0};
    AIArtHandle** list = nullptr;
    int32_t count = 0;
    // The search takes no document, so d has to be the current one for its artboard to match the
    // art found.
    sAIMatchingArt->GetMatchingArt(&wanted, 1, &list, &count);
    for (int32_t i = 0; i < count; ++i) {
      AIRealRect b;
      sAIArt->GetArtBounds((*list)[i], &b);
      // The centre decides: bounds from 90 to 130 have centre 110 and lie on an artboard starting
      // at 100.
      const double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
      if (x < r.left || x > r.right || y > r.top || y < r.bottom) continue;
      ATE::ITextRange t;
      sAITextFrame->GetATETextRange((*list)[i], &t);
      // Negating the top sorts higher texts first: tops 700 and 650 become -700 and -650. Equal
      // tops go left to right.
      found.push_back({{-b.top, b.left}, t.GetContentsUTF8()});
    }
    if (list) sAIMdMemory->MdMemoryDisposeHandle(list);
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (auto& f : found) texts.push_back(f.second);
    return texts;
  }
  std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_;
};

}  // namespace quox::cli_testing
