// The subcommand registry: a run sets up only the subcommand it names, so each
// registered name must be the name its setup gives the subcommand.
#include "cli/command_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quox::cli {
namespace {

TEST(CommandRegistry, EachNameIsTheSubcommandItsSetupAdds) {
  std::set<std::string> names;
  for (const RegisteredCommand& c : registeredCommands()) {
    SCOPED_TRACE(c.name);
    CLI::App app;
    int exitCode = 0;
    c.setup(app, exitCode);
    const auto subcommands = app.get_subcommands([](CLI::App*) { return true; });
    ASSERT_EQ(subcommands.size(), 1u);
    EXPECT_EQ(subcommands[0]->get_name(), c.name);
    EXPECT_TRUE(names.insert(c.name).second) << "registered twice";
  }
  for (const char* expected : {"barcode", "kinds", "merge", "render", "run"}) EXPECT_EQ(names.count(expected), 1u) << expected;
}

}  // namespace
}  // namespace quox::cli
