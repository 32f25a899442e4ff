// `quox render IN.svg -o OUT.png|pdf|svg [--dpi N]`: draws a document file.
#include <iostream>

#include "cli/command_registry.h"
#include "cli/output_format.h"
#include "cli/quox_cli.h"
#include "host/io/document_file.h"
#include "host/io/safe_write.h"

namespace {

struct RenderArgs {
  std::string input;
  std::string output;
  double dpi = 300;
  bool overwrite = false;  // a read-only output file may be replaced
};

bool holdsArt(const quox::host::Document& doc) {
  for (const auto& layer : doc.layers)
    if (layer->group && layer->group->firstChild) return true;
  return false;
}

int runRender(const RenderArgs& a) {
  std::unique_ptr<quox::host::Document> doc;
  std::string message;
  if (quox::host::isSameFile(a.input, a.output)) {
    std::cerr << "quox render: the output " << a.output << " is the input document: choose another file\n";
    return 1;
  }
  if (const std::string why = quox::cli::outputFormatRefusal(a.output, false); !why.empty()) {
    std::cerr << "quox render: " << why << "\n";
    return quox::cli::kExitUsage;
  }
  if (quox::host::readDocumentFile(a.input, &doc, &message)) {
    std::cerr << "quox render: " << message << "\n";
    return 1;
  }
  if (!message.empty()) std::cerr << "quox render: " << a.input << ": " << message << "\n";
  // What the reader left out was all of it: a blank file would look like success.
  if (!message.empty() && !holdsArt(*doc)) {
    std::cerr << "quox render: nothing of the drawing in " << a.input << " can be drawn; no file is written\n";
    return 1;
  }
  if (const ASErr err = quox::host::exportDocument(
          *doc, a.output, a.dpi, &message,
          a.overwrite ? quox::host::WriteMode::ReplaceReadOnly : quox::host::WriteMode::Replace)) {
    std::cerr << "quox render: " << quox::cli::withOverwriteHint(quox::host::withMemoryText(err, message)) << "\n";
    return 1;
  }
  if (!message.empty()) std::cerr << "quox render: " << message << "\n";
  return 0;
}

void setup(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<RenderArgs>();
  CLI::App* cmd = app.add_subcommand("render", "Draw a document (SVG) to PNG or PDF, or write it as the host's SVG");
  // A missing input is a file not read (exit 1), which the reader says, not a usage error.
  cmd->add_option("input", args->input, "Document to draw (the host's SVG or plain SVG)")->required();
  cmd->add_option("-o,--output", args->output, "Output file: .png, .pdf or .svg")->required();
  cmd->add_flag("--overwrite", args->overwrite, "Replace the output even when it is a read-only file");
  cmd->add_option("--dpi", args->dpi, "Resolution of PNG output")->check(quox::cli::finiteNumber() & CLI::Range(1.0, 9600.0));
  cmd->callback([args, &exitCode] { exitCode = runRender(*args); });
}

quox::cli::CommandRegistrar regRender("render", &setup);

}  // namespace
