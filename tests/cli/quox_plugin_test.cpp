// `quox run` starts the real plug-in with every built kind and page: a script
// opens the JAN-13 page, types data, creates the barcode and exports a PNG that
// both readers read; a kind without a page says so.
#include "barcode_panel/panel_registry.h"
#include "cli/quox_cli.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/symbol_reader.h"
#include "tests/support/symbol_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Runs scripts through the command's own entry function inside the test process and judges them by
// the exit code and the files they leave. Each test hands its script to run, which writes it to
// the fixture's folder and passes its path on as a command line. Because everything shares one
// process, the plug-in's global state outlives a script, and TearDown has to reset it before the
// next test.
class QuoxRunPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quox_plugin_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    const auto resources = std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources";
    setenv("QUOX_PLUGIN_DIR", resources.c_str(), 1);
  }
  void TearDown() override {
    ::ctrlrFactory() = ::CtrlrFactory{};
    // The page makers are global too, and would otherwise stay registered for the next test.
    quox::clearBarcodePageMakers();
    unsetenv("QUOX_PLUGIN_DIR");
    std::filesystem::remove_all(dir_);
  }
  int run(const std::string& script) {
    const std::string path = (dir_ / "script.txt").string();
    std::ofstream(path) << script;
    std::vector<std::string> args = {"quox", "run", path, "--quiet"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change or go away before the
    // call returns.
    for (auto& a : args) argv.push_back(a.data());
    return quox::cli::run(static_cast<int>(argv.size()), argv.data());
  }
  std::filesystem::path dir_;
};

TEST_F(QuoxRunPlugin, OpensTheJan13PageCreatesTheBarcodeAndExportsAPngThatScans) {
  const size_t before = quox::host::liveBlockCount();
  const std::string png = (dir_ / "jan13.png").string();
  // The check digit is computed from the twelve typed: 4+0+2+4+6+8 is 24, three times 9+1+3+5+7+9
  // is 102, and 126 needs 4 to reach 130.
  EXPECT_EQ(run("new\n"
                "menu BCQUOX6_Menu_00\n"
                "type data1 490123456789\n"
                "expect-value checkDigit 4\n"
                "click create\n"
                "export " + png + "\n"),
            0);
  // The count is back where it was before the script, so no host block is left over from the run.
  EXPECT_EQ(quox::host::liveBlockCount(), before);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QUOX6 User Settings" / "QUOX6_PST_Prefs.txt"));
  quox::test::GrayImage img;
  ASSERT_TRUE(quox::test::readPng(png, img));
  const auto results = quox::test::readSymbols(img);
  for (const char* reader : {"zxing", "zbar"}) {
    SCOPED_TRACE(reader);
    // The symbol holds thirteen digits, the typed twelve and the check digit, and each reader has
    // to find it exactly once.
    EXPECT_EQ(quox::test::textsOf(results, reader), std::vector<std::string>{"4901234567894"});
  }
}

TEST_F(QuoxRunPlugin, AKindWithoutAPageSaysSoAndTheScriptGoesOn) {
  registerBarcodeKinds();
  int unbuilt = -1;
  // Looks from the last kind down and stops at the first one without a page; -1 is left when every
  // kind has one.
  for (int k = kBarcodeKindCount - 1; k >= 0 && unbuilt < 0; --k)
    if (!barcodePageAvailable(static_cast<ai_int16>(k))) unbuilt = k;
  if (unbuilt < 0) GTEST_SKIP() << "every kind has its page";
  EXPECT_EQ(run("new\n"
                "menu BCQUOX6_Menu_" + std::to_string(unbuilt) + "\n"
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
  // C is 1 after the single click on enableRoundCap_f, while A and B stay 0.
  EXPECT_NE(text.find("Last Setting\rA\t0\rB\t0\rC\t1\r"), std::string::npos) << text;
}

}  // namespace
