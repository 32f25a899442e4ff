// The shell's message table: every id has its own text.
#include <gtest/gtest.h>

#include "shell/shell_messages.h"
#include "tests/support/message_table_check.h"

namespace {

using quox::ShellMessage;
using quox::shellMessage;

TEST(ShellMessageTable, EveryIdHasItsOwnText) {
  quox::test::expectOwnTextPerId<ShellMessage>([](ShellMessage id) { return shellMessage(id); });
}

}  // namespace
