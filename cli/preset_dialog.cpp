// The kind's presets as the commands see and change them.
#include "cli/preset_dialog.h"

#include <algorithm>

#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "host/ui/driver.h"
#include "shell/plugin.h"

namespace quox::cli {

bool readStoredPresets(int kind, StoredPresets& out, std::string& why) {
  const SymbologyKind* row = symbologyByPanelKind(kind);
  char path[1100] = {};
  // A nonzero result from getPresetFileSpec is a failure; the null test on row must come first
  // because the call reads row->presetFileName.
  if (!row || quox::getPresetFileSpec(row->presetFileName, path, sizeof path)) {
    why = "the kind's preset file has no path";
    return false;
  }
  // Clears whatever a reused `out` held and sets the path first, since the messages below quote
  // out.file.
  out = {path, {}, {}, 0};
  if (const std::string problem = quox::presetFileProblem(path); !problem.empty()) {
    why = "the preset file " + out.file + " " + problem;
    return false;
  }
  std::vector<std::string> names;
  if (quox::allPresetNames(path, &names)) {
    why = quox::lastPresetFileProblem().empty() ? "the preset file " + out.file + " cannot be read"
                                                 : quox::lastPresetFileProblem();
    return false;
  }
  out.stored = int(names.size());
  // With a limit of 1,022, a file of 1,030 names gives 1,022 listed and 8 unlisted; a shorter file
  // leaves unlisted empty.
  const size_t listed = std::min(names.size(), size_t(quox::kPresetMaxListedNames));
  out.listed.assign(names.begin(), names.begin() + long(listed));
  out.unlisted.assign(names.begin() + long(listed), names.end());
  return true;
}

bool clickInDialog(host::Host& host, const std::string& id) {
  ui::View* v = ui::drive::find(id);
  if (!v) return false;
  host.runEvent([&] {
    ui::drive::click(v);
    return kNoErr;
  });
  return true;
}

bool inPresetDialog(host::Host& host, ui::QueuedResponder& responder, const std::function<void()>& steps) {
  bool opened = false;
  // Runs while chooseFlyoutItem is still in progress. It captures this call's locals by reference,
  // so it must be removed before returning. The close click comes after the steps, which need the
  // dialog open.
  responder.modalHandler = [&](ui::Window&) {
    opened = true;
    steps();
    clickInDialog(host, "closeBtn");
  };
  static const std::string kEditItem = "プリセットを編集...";
  const ASErr err = gPlugin ? host.chooseFlyoutItem(gPlugin->bcPanel, kEditItem) : kBadParameterErr;
  responder.modalHandler = nullptr;
  // A menu command can succeed without showing a dialog, so both conditions are needed.
  return err == kNoErr && opened;
}

std::string unlistedPresetsText(const StoredPresets& presets) {
  // 1,023 stored with 1,022 listed gives 1 and the singular wording; zero means that every name is
  // listed.
  const int past = presets.stored - int(presets.listed.size());
  if (past <= 0) return {};
  return std::to_string(past) + " more preset" + (past == 1 ? "" : "s") + " in " + presets.file +
         " past the 1,022 the panel menu lists cannot be chosen: delete presets to bring them into the list";
}

}  // namespace quox::cli
