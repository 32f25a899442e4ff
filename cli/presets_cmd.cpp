// `quox presets KIND [--delete-preset NAME]`: the presets of a kind's panel menu as
// `quox barcode --preset` takes them, the factory settings first; --delete-preset
// removes one through the preset dialog, as a person does.
#include <functional>
#include <iostream>
#include <memory>

#include "cli/barcode_kinds.h"
#include "cli/command_registry.h"
#include "cli/preset_dialog.h"
#include "cli/quox_plugin.h"
#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/ui/driver.h"
#include "shell/menus.h"

namespace quox::cli {
namespace {

struct PresetsArgs {
  std::string kind, remove;
  // Kept apart from `remove` so that an empty name given to --delete-preset still asks for a
  // deletion instead of a listing.
  bool removeGiven = false;
};

int presetsFail(const std::string& why, int code) {
  std::cerr << "quox presets: " << why << "\n";
  return code;
}

// The page of the kind opened as a person opens it; a command that only lists or
// deletes presets keeps no settings, and reorders no menu.
int withKindPage(const PresetsArgs& a, const std::function<int(host::Host&, ui::QueuedResponder&, int)>& body) {
  const int kind = kindOf(a.kind);
  if (kind < 0) return presetsFail("unknown kind '" + a.kind + "' (see quox kinds)", kExitUsage);
  // The setting outlives this call, so it is saved here and put back at the end. The unknown-kind
  // return above comes before the change and has nothing to restore.
  const quox::LastSettingsUse pageUse = quox::kindLastSettingsUse();
  quox::setKindLastSettingsUse({false, false});
  host::HostOptions options;
  options.keepPreferences = false;
  auto host = std::make_unique<host::Host>(options);
  ui::QueuedResponder responder;
  // Registers the address of a local, which must be withdrawn before this function returns.
  ui::setResponder(&responder);
  int code = kExitDone;
  std::string why;
  // The first failing step sets the exit code and skips the rest, but all branches meet at the
  // clean-up below.
  if (!host->checkHomeFolder(&why)) {
    code = presetsFail(why, kExitRefused);
  } else if (ASErr err = host->load(pluginEntry())) {
    code = presetsFail("the plug-in failed to start (status " + host::statusText(err) + ")", kExitRefused);
  } else if (!pageBuilt(kind)) {
    code = presetsFail(std::string("the page of ") + BarcodeMenuItemStr[kind] + " is not built yet", kExitNotBuilt);
  } else {
    host->runEvent([] {
      host::newDocument("名称未設定", kDocCMYKColor, 595.28, 841.89);
      return kNoErr;
    });
    if (ASErr err = host->chooseMenuItem(BarcodeMenuItemStr[kind]))
      code = presetsFail("the menu command failed (status " + host::statusText(err) + ")", kExitRefused);
    else
      code = body(*host, responder, kind);
    host->shutdown();
  }
  // The host goes first, then the documents, and the responder is unset last, while the object it
  // points to still exists.
  host.reset();
  host::closeAllDocuments();
  ui::setResponder(nullptr);
  quox::setKindLastSettingsUse(pageUse);
  return code;
}

int listPresets(const StoredPresets& presets) {
  // Written even when there are no user presets, so the list is never empty. The notice about
  // unlisted presets goes to standard error, which keeps standard output to one name, TAB and type
  // a line.
  std::cout << "初期設定\tfactory\n";
  for (const std::string& name : presets.listed) std::cout << name << "\tuser\n";
  if (const std::string past = unlistedPresetsText(presets); !past.empty())
    std::cerr << "quox presets: notice: " << past << "\n";
  return kExitDone;
}

// The first preset of the name is the one removed, as its row is the first a person
// finds; the dialog asks to confirm, and is answered yes.
int deletePreset(host::Host& host, ui::QueuedResponder& responder, const StoredPresets& presets,
                 const std::string& name, int kind, const std::string& kindName) {
  // An index into `listed`, used below as the row to click in the dialog's table. Names past the
  // menu's limit are not searched and end in the usage error, as does the factory entry's name
  // unless a user preset shares it.
  long row = -1;
  for (size_t i = 0; i < presets.listed.size() && row < 0; ++i)
    if (presets.listed[i] == name) row = long(i);
  if (row < 0)
    return presetsFail("no preset named '" + name + "' for this kind (quox presets " + kindName + " lists them)",
                       kExitUsage);
  // Remembers how many alerts came before, so that only those raised by the deletion are printed.
  const size_t alerts = host.alerts().size();
  // Queued before the dialog opens, because the confirmation is asked inside the Delete click,
  // before inPresetDialog returns.
  responder.push(ui::Answer::OK);
  const bool opened = inPresetDialog(host, responder, [&] {
    if (ui::View* table = ui::drive::find("table"))
      host.runEvent([&] {
        ui::drive::clickRow(table, row);
        return kNoErr;
      });
    clickInDialog(host, "removeBtn");
  });
  // Drops the OK if nothing asked for it, for example when the dialog did not open.
  responder.clear();
  for (size_t i = alerts; i < host.alerts().size(); ++i)
    if (host.alerts()[i].kind == ui::AlertKind::Message || host.alerts()[i].kind == ui::AlertKind::Error)
      std::cerr << host.alerts()[i].text << "\n";
  StoredPresets after;
  std::string why;
  // The clicks report no result, so the file is read again: 5 presets before must be 4 now. The
  // total is compared, not the listed names, because a file going from 1,030 to 1,029 still lists
  // 1,022.
  if (opened && readStoredPresets(kind, after, why) && after.stored == presets.stored - 1) return kExitDone;
  // A write problem is preferred over a failed reread; with neither, the message ends without a
  // reason.
  const std::string problem = !quox::lastPresetWriteProblem().empty() ? quox::lastPresetWriteProblem() : why;
  return presetsFail("the preset '" + name + "' was not deleted" + (problem.empty() ? "" : ": " + problem), kExitRefused);
}

void setupPresets(CLI::App& app, int& exitCode) {
  // Shared with the callback by value, because parsing fills the options and runs the callback
  // after this function has returned.
  auto args = std::make_shared<PresetsArgs>();
  CLI::App* cmd = app.add_subcommand("presets", "List a kind's presets (the panel menu's), or delete one");
  cmd->add_option("kind", args->kind, "Panel-kind number 0..26 or a name of `quox kinds`")->required();
  CLI::Option* remove = cmd->add_option("--delete-preset", args->remove,
                                        "Delete the user preset of this name, as the preset dialog's Delete does");
  cmd->footer("Lists one preset a line: its name, TAB, factory or user. `quox barcode KIND ... --preset NAME` starts "
              "from one, `--save-preset NAME` stores a run's settings as a new one.");
  cmd->callback([args, remove, &exitCode] {
    args->removeGiven = remove->count() > 0;
    exitCode = withKindPage(*args, [&](host::Host& host, ui::QueuedResponder& responder, int kind) {
      StoredPresets presets;
      std::string why;
      if (!readStoredPresets(kind, presets, why)) return presetsFail(why, kExitRefused);
      return args->removeGiven ? deletePreset(host, responder, presets, args->remove, kind, args->kind) : listPresets(presets);
    });
  });
}

// The name must equal the one given to add_subcommand: when the first word matches it, only this
// command is set up, and the parser then has to find that same word.
CommandRegistrar regPresets("presets", &setupPresets);

}  // namespace
}  // namespace quox::cli
