// The product's plug-in on its own, as a host loads it without the `quox` command:
// its start-up alone fills every row of the kind table, the data-merge modes and
// the text-width adjustment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/symbology_table.h"
#include "host/app/host.h"
#include "host/ui/driver.h"
#include "shell/controllers.h"
#include "shell/product_plugin.h"

namespace {

class ProductPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_plugin_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
    quox::clearBarcodePageMakers();
    for (quox::BarcodeKind k : quox::kAllBarcodeKinds) {
      quox::setSymbologyOps(k, quox::SymbologyOps{});
      quox::setMergeEntry(k, quox::MergeEntry{});
    }
    ctrlrFactory() = CtrlrFactory{};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(ProductPlugin, ItsStartUpFillsEveryKindAndEveryDataMergeMode) {
  ui::QueuedResponder responder;
  ui::setResponder(&responder);
  {
    quox::host::Host h;
    ASSERT_EQ(h.load({"QUOX4", quox::productPluginMain}), kNoErr);
    for (quox::BarcodeKind k : quox::kAllBarcodeKinds) {
      const quox::SymbologyKind& row = quox::symbologyOf(k);
      SCOPED_TRACE(row.cliName);
      EXPECT_NE(row.ops.makeupCode, nullptr);
      EXPECT_NE(row.ops.generateBarcode, nullptr);
      EXPECT_NE(row.ops.getPresetBlockData, nullptr);
      EXPECT_NE(row.pageMaker, nullptr);
      EXPECT_NE(row.merge.enterData, nullptr);
    }
    for (int m = 0; m < kKumihanModeCount; ++m) EXPECT_NE(ctrlrFactory().kumihan[m], nullptr) << m;
    EXPECT_NE(ctrlrFactory().makeTextAdjustCtrlr, nullptr);
    EXPECT_NE(ctrlrFactory().getSelectedBarcodeKind, nullptr);
    h.shutdown();
  }
  ui::setResponder(nullptr);
}

}  // namespace
