// The "old origin with bearer bars" preference reaches the page's art work area, from
// which the kinds' layouts are given it.
#include <gtest/gtest.h>

#include "barcode_panel/live_barcode.h"
#include "shell/prefs_record.h"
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
    EXPECT_EQ(quox::pageArtArea().oldOriginWithBearerbar, on != 0);
  }
}

}  // namespace
}  // namespace quox::panel_testing
