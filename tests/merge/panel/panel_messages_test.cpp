// The data-merge pages' message table: every id has its own text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "merge/panel/panel_messages.h"

namespace {

using quox::PanelMessage;
using quox::panelMessage;

// Two ids sharing a text would show one page's question for another's action.
TEST(PanelMessageTable, EveryIdHasItsOwnText) {
  std::set<std::string> seen;
  for (int i = 0; i < static_cast<int>(PanelMessage::Count); ++i) {
    const std::string text = panelMessage(static_cast<PanelMessage>(i));
    EXPECT_FALSE(text.empty()) << i;
    EXPECT_TRUE(seen.insert(text).second) << i << ": " << text;
  }
  EXPECT_STREQ(panelMessage(PanelMessage::Count), "");
}

}  // namespace
