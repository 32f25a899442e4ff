// The "old origin with bearer bars" preference reaches the art state the kinds' layouts
// are given once the plug-in has registered them.
#include <gtest/gtest.h>

#include "foundation/art_builder.h"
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
    EXPECT_EQ(quox::globalArtBuildState(0, 0).oldOriginWithBearerbar, on != 0);
    EXPECT_EQ(quox::globalArtBuildState(6, 1).oldOriginWithBearerbar, on != 0);
  }
}

}  // namespace
}  // namespace quox::panel_testing
