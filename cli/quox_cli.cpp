// Command-line front end: builds the CLI11 app from the registered subcommands.
#include "cli/quox_cli.h"

#include "cli/command_registry.h"
#include "host/io/document_file.h"
#include "host/io/safe_write.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

namespace quox::cli {

std::vector<RegisteredCommand>& registeredCommands() {
  static std::vector<RegisteredCommand> commands;
  return commands;
}

namespace {

// The subcommand the command line names first, or null. Setting up every subcommand's
// options takes longer than making a barcode, so a run sets up only the one it names;
// help, the version and wrong commands see them all.
const RegisteredCommand* namedCommand(int argc, char** argv) {
  if (argc < 2) return nullptr;
  for (const RegisteredCommand& c : registeredCommands())
    if (std::string_view(argv[1]) == c.name) return &c;
  return nullptr;
}

// Edits that turn one word into the other (insertions, deletions, substitutions).
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The subcommands with what each does, one a line.
std::string subcommandList(CLI::App& app) {
  size_t width = 0;
  for (const CLI::App* c : app.get_subcommands({})) width = std::max(width, c->get_name().size());
  std::string list = "Subcommands:\n";
  for (const CLI::App* c : app.get_subcommands({}))
    list += "  " + c->get_name() + std::string(width + 2 - c->get_name().size(), ' ') + c->get_description() + "\n";
  return list;
}

// `quox help [SUBCOMMAND]`, or a first word that names no subcommand: the list, and the
// nearest name when the word looks mistyped.
int helpOrUnknown(CLI::App& app, int argc, char** argv) {
  const std::string word = argv[1];
  if (word == "help") {
    CLI::App* about = nullptr;
    if (argc > 2)
      for (CLI::App* c : app.get_subcommands({}))
        if (c->get_name() == argv[2]) about = c;
    if (argc > 2 && !about) {
      std::cerr << "quox help: no subcommand '" << argv[2] << "'\n" << subcommandList(app);
      return kExitUsage;
    }
    std::cout << (about ? about->help() : app.help());
    return kExitDone;
  }
  std::string nearest;
  size_t best = 3;  // more edits than this is no typing slip
  for (const CLI::App* c : app.get_subcommands({}))
    if (const size_t d = editDistance(word, c->get_name()); d < best) best = d, nearest = c->get_name();
  std::cerr << "quox: no subcommand '" << word << "'"
            << (nearest.empty() ? std::string() : "; did you mean '" + nearest + "'?") << "\n"
            << subcommandList(app) << "Run quox help SUBCOMMAND for its options.\n";
  return kExitUsage;
}

}  // namespace

namespace {
bool gDocumentsLeftToExit = false;
}  // namespace

void setDocumentsLeftToExit(bool leave) { gDocumentsLeftToExit = leave; }
bool documentsLeftToExit() { return gDocumentsLeftToExit; }

std::string withOverwriteHint(const std::string& message) {
  return message.find(host::kReadOnlyFileText) == std::string::npos ? message : message + ": --overwrite replaces it";
}

namespace {

int runCommand(int argc, char** argv) {
  CLI::App app{"QUOX6: barcodes and data merge, run in a headless host"};
  app.require_subcommand(1);
  app.set_version_flag("-v,--version", "QUOX6 6.0 (QUOX6-CC2025U)");
  app.footer(
      "Exit codes: 0 done; 1 data refused or a file not read or written; 2 usage (a wrong command line);\n"
      "3 the kind's page is not built yet.");
  int exitCode = kExitDone;
  if (const RegisteredCommand* named = namedCommand(argc, argv))
    named->setup(app, exitCode);
  else
    for (const RegisteredCommand& c : registeredCommands()) c.setup(app, exitCode);
  if (argc >= 2 && !namedCommand(argc, argv) && argv[1][0] != '-') return helpOrUnknown(app, argc, argv);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other parse error is a usage error, whatever
    // number CLI11 gives it.
    const int code = app.exit(e);
    return code == 0 ? kExitDone : kExitUsage;
  }
  return exitCode;
}

// "quox SUBCOMMAND: " for a message about the run.
std::string prefixOf(int argc, char** argv) {
  const RegisteredCommand* named = namedCommand(argc, argv);
  return named ? "quox " + std::string(named->name) + ": " : "quox: ";
}

}  // namespace

int run(int argc, char** argv) {
  // No exception ends the program: whatever a subcommand did not catch itself stops the
  // run with a message and exit 1, and the files it was writing are dropped on the way
  // out (their writers remove their temporary files as they are destroyed).
  try {
    return runCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << prefixOf(argc, argv) << host::kNoMemoryText << " The run stopped: the memory the process may use ran out\n";
  } catch (const std::exception& e) {
    std::cerr << prefixOf(argc, argv) << "the run stopped on an internal error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << prefixOf(argc, argv) << "the run stopped on an internal error\n";
  }
  return kExitRefused;
}

}  // namespace quox::cli
