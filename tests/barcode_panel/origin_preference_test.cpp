// The "old origin with bearer bars" preference reaches the kinds' layouts once the
// plug-in has registered them.
#include <gtest/gtest.h>

#include "shell/prefs_record.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/linear/linear_frame.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

using OriginPreference = PanelTest;

TEST_F(OriginPreference, LayoutsFollowThePreferencesRecord) {
  ASSERT_NE(gPlugin, nullptr);
  ASSERT_NE(gPlugin->prefsData, nullptr);
  for (uint8_t on : {1, 0}) {
    SCOPED_TRACE(int(on));
    gPlugin->prefsData->oldOriginWithBearerbar_f = on;
    EXPECT_EQ(quox::oldOriginWithBearerbarPref(), on != 0);
    EXPECT_EQ(quox::ean_upc::oldOriginWithBearerbar(), on != 0);
  }
}

}  // namespace
}  // namespace quox::panel_testing
