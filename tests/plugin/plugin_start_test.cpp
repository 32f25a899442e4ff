// The product's plug-in on its own, as a host loads it without the `quox` command:
// its start-up alone fills every row of the kind table, the data-merge modes and
// the text-width adjustment.
#include <gtest/gtest.h>

#include "foundation/symbology_table.h"
#include "host/app/host.h"
#include "host/ui/driver.h"
#include "shell/controllers.h"
#include "shell/product_plugin.h"
#include "tests/support/empty_kind_table.h"

namespace {

class ProductPlugin : public quox::testing_support::EmptyKindTable {
 protected:
  ProductPlugin() : EmptyKindTable("quox_plugin_") {}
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
