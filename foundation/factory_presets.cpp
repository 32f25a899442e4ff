// Factory preset files made by the default set-ups.
#include "foundation/factory_presets.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/global_fields.h"
#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"

namespace quox {

bool factoryRecipeOfKind(int panelKind, FactoryPresetRecipe* recipe) {
  const SymbologyKind* kind = symbologyByPanelKind(panelKind);
  if (!kind || !kind->ops.setupDefaultParms || !kind->ops.setPresetBlockData || !kind->ops.getPresetBlockData ||
      kind->ops.recordSize < sizeof(PresetRecordHead))
    return false;
  recipe->presetFileName = kind->presetFileName;
  recipe->oldPresetFileName = kind->oldPresetFileName ? kind->oldPresetFileName : "";
  recipe->recordSize = kind->ops.recordSize;
  recipe->setup = kind->ops.setupDefaultParms;
  recipe->prepare = nullptr;
  return true;
}

ASErr makeFactoryPresetFile(const FactoryPresetRecipe& recipe, const std::string& scratchFolder, std::string* bytes) {
  if (!recipe.presetFileName || !recipe.setup || recipe.recordSize < sizeof(PresetRecordHead))
    return kBadParameterErr;
  FoundationGlobals& fg = foundationGlobals();
  const std::string savedFolder = fg.userSettingsPath;
  const bool savedValid = fg.installValid_f;
  fg.userSettingsPath = scratchFolder;
  fg.installValid_f = true;
  const std::string path = presetJoinPath(scratchFolder.c_str(), recipe.presetFileName);
  std::remove(path.c_str());

  // A fresh record as the page allocates it: zeroed, its head naming the files.
  const size_t words = (recipe.recordSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  std::unique_ptr<std::max_align_t[]> storage(new std::max_align_t[words]);
  std::memset(storage.get(), 0, words * sizeof(std::max_align_t));  // every byte, padding included
  auto* head = reinterpret_cast<PresetRecordHead*>(storage.get());
  std::snprintf(head->presetFileName, sizeof head->presetFileName, "%s", recipe.presetFileName);
  std::snprintf(head->oldPresetFileName, sizeof head->oldPresetFileName, "%s", recipe.oldPresetFileName);
  if (recipe.prepare) recipe.prepare(storage.get());
  ASErr st = recipe.setup(storage.get());
  if (st == kNoErr) st = readPresetFileBytes(path.c_str(), bytes);
  std::remove(path.c_str());
  fg.userSettingsPath = savedFolder;
  fg.installValid_f = savedValid;
  return st;
}

}  // namespace quox
