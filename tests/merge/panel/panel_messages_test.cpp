// The data-merge pages' message table: every id has its own text.
#include <gtest/gtest.h>

#include "merge/panel/panel_messages.h"
#include "tests/support/message_table_check.h"

namespace {

using quox::PanelMessage;
using quox::panelMessage;

TEST(PanelMessageTable, EveryIdHasItsOwnText) {
  quox::test::expectOwnTextPerId<PanelMessage>([](PanelMessage id) { return panelMessage(id); });
}

}  // namespace
