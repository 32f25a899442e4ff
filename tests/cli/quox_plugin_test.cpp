// `quox run` starts the real plug-in: a script opens the barcode panel on a kind
// (with a page registered by the test) and the command quits cleanly.
#include "cli/quox_cli.h"
#include "tests/shell/shell_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using quox::shell::testing::TestPageCtrlr;

class QuoxRunPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quox_plugin_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    const auto resources = std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources";
    setenv("QUOX_PLUGIN_DIR", resources.c_str(), 1);
    quox::registerPresetBlockPair(quox::gPresetFileName[0], quox::shell::testing::writeTestBlock,
                                  quox::shell::testing::readTestBlock);
  }
  void TearDown() override {
    ::ctrlrFactory() = ::CtrlrFactory{};
    unsetenv("QUOX_PLUGIN_DIR");
    std::filesystem::remove_all(dir_);
  }
  int run(const std::string& script) {
    const std::string path = (dir_ / "script.txt").string();
    std::ofstream(path) << script;
    std::vector<std::string> args = {"quox", "run", path, "--quiet"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return quox::cli::run(static_cast<int>(argv.size()), argv.data());
  }
  std::filesystem::path dir_;
};

TEST_F(QuoxRunPlugin, OpensTheBarcodePanelOnAKindAndQuitsCleanly) {
  ::ctrlrFactory().barcode[0] = TestPageCtrlr::make;
  const size_t before = quox::host::liveBlockCount();
  EXPECT_EQ(run("new\n"
                "menu BCQUOX6_Menu_00\n"
                "type data 4901234567894\n"
                "expect-value data 4901234567894\n"),
            0);
  EXPECT_EQ(quox::host::liveBlockCount(), before);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QUOX6 User Settings" / "QUOX6_PST_Prefs.txt"));
}

TEST_F(QuoxRunPlugin, AKindWithoutAPageSaysSoAndTheScriptGoesOn) {
  EXPECT_EQ(run("new\n"
                "menu BCQUOX6_Menu_23\n"
                "expect-alert まだ使用できません\n"),
            0);
}

TEST_F(QuoxRunPlugin, ScriptsDriveThePreferencesDialogAndTheHelpPanel) {
  EXPECT_EQ(run("new\n"
                "menu BCQUOX6_Menu_Prefs\n"
                "click enableRoundCap_f\n"
                "expect-alert 規格外の仕様\n"
                "click okBtn\n"
                "menu BCQUOX6_Menu_Help\n"
                "click batchView\n"
                "expect-alert ブラウザ・アプリケーション\n"),
            0);
  std::ifstream in(dir_ / "QUOX6 User Settings" / "QUOX6_PST_Prefs.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  EXPECT_NE(text.find("Last Setting\rA\t0\rB\t0\rC\t1\r"), std::string::npos) << text;
}

}  // namespace
