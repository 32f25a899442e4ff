// Every subcommand run with less memory than its work needs: it stops with the system's
// message of no memory and exit 1, names the file it could not take, never aborts, and
// leaves what was stored before as it was. Standard input for a script has the same cap
// as a script file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/io/document_file.h"
#include "tests/cli/run_quox.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runLimited;
using quox::cli_testing::runShell;

class QuoxOutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_oom_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return path(name);
  }
  static std::string bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A plain SVG of `count` small squares, as a drawing program writes one: some 40 bytes a
  // square in the file, a few hundred once read.
  std::string squares(const std::string& name, int count) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n";
    svg.reserve(size_t(count) * 48);
    for (int i = 0; i < count; ++i)
      svg += "<rect x=\"" + std::to_string(i % 997) + "\" y=\"" + std::to_string(i / 997 % 997) +
             "\" width=\"1\" height=\"1\"/>\n";
    return write(name, svg + "</svg>\n");
  }
  fs::path dir_;
};

// The address space the tests give the program: room to start and make a barcode, far
// from room for a drawing of 600,000 objects or a page at 1800 dpi.
constexpr rlim_t kOutOfMemoryLimit = rlim_t(160) << 20;

TEST_F(QuoxOutOfMemory, EverySubcommandStopsWithTheSystemsMessageAndNamesTheFile) {
  if (quox::cli_testing::underAddressSanitizer())
    GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
  const std::string big = squares("big drawing.svg", 600'000);
  const std::string script = write("open.txt", "open " + big + "\n");
  const std::string data = write("data.tsv", "Name\n");
  const std::string kept = "stored before the run";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string output;  // a file holding `kept` before the run, untouched by it
    std::string named;   // what the message names
  };
  const std::vector<Case> cases = {
      {"render", {"render", big, "-o", path("out.pdf")}, path("out.pdf"), big},
      {"render to svg", {"render", big, "-o", path("out.svg")}, path("out.svg"), big},
      {"merge", {"merge", big, "--data", data, "-o", path("merged.pdf")}, path("merged.pdf"), big},
      {"run", {"run", script, "--quiet"}, "", big},
      {"barcode", {"barcode", "jan13", "490123456789", "--page", "--dpi", "1800", "-o", path("page.png")},
       path("page.png"), path("page.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.output.empty()) write(fs::path(c.output).filename(), kept);
    std::string err;
    EXPECT_EQ(runLimited(QUOX_EXECUTABLE, c.args, kOutOfMemoryLimit, path("stderr.txt"), &err), 1) << err;
    EXPECT_NE(err.find(std::string("quox ") + c.args[0] + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(quox::host::kNoMemoryText), std::string::npos) << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot open"), std::string::npos) << err;
    EXPECT_EQ(err.find("bad_alloc"), std::string::npos) << err;
    if (!c.output.empty()) EXPECT_EQ(bytes(c.output), kept);
  }
}

// A script given on standard input is held to the cap of a script file (16 MiB): input
// that goes on is refused at the cap with the cap named, not read until memory runs out.
TEST_F(QuoxOutOfMemory, AScriptOnStandardInputHasTheCapOfAScriptFile) {
  std::string comments;
  for (size_t i = 0; comments.size() <= (size_t(16) << 20); ++i) comments += "# line " + std::to_string(i) + "\n";
  const std::string file = write("long.txt", comments);
  struct Case {
    const char* name;
    std::string command;
  };
  const std::vector<Case> cases = {
      {"file", "'" QUOX_EXECUTABLE "' run '" + file + "' --quiet"},
      {"standard input", "'" QUOX_EXECUTABLE "' run - --quiet < '" + file + "'"},
      {"input that goes on", "yes '# again' | head -c 100000000 | '" QUOX_EXECUTABLE "' run - --quiet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(runShell(c.command, &out), 1) << out;
    EXPECT_NE(out.find("is larger than 16 MB"), std::string::npos) << out;
  }
  // At the cap and under it, standard input is read as the file is.
  const std::string small = write("small.txt", "# nothing to do\n");
  std::string out;
  EXPECT_EQ(runShell("'" QUOX_EXECUTABLE "' run - --quiet < '" + small + "'", &out), 0) << out;
}

}  // namespace
