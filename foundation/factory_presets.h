// The factory preset files shipped in "QUOX6_Default_Settings": each is exactly
// what a default set-up writes when the user has no preset file of that name, so
// the shipped files follow the kinds' factory values instead of being kept by hand.
#pragma once

#include <cstddef>
#include <string>

#include "host/sdk/AITypes.h"

namespace quox {

struct FactoryPresetRecipe {
  const char* presetFileName = nullptr;
  const char* oldPresetFileName = "";
  size_t recordSize = 0;
  // The default set-up: reads the last settings, or takes factory values and
  // writes a new preset file with them.
  ASErr (*setup)(void* record) = nullptr;
  // What the page sets in a fresh record before its set-up (a mode flag that
  // chooses between kinds sharing one record); null for none.
  void (*prepare)(void* record) = nullptr;
};

// The recipe of a panel kind from the symbology table; false while the kind has
// not registered its default set-up and preset block pair.
bool factoryRecipeOfKind(int panelKind, FactoryPresetRecipe* recipe);

// The bytes of the recipe's preset file, made by its set-up in scratchFolder
// (which must exist; the file is removed from it before and after).
ASErr makeFactoryPresetFile(const FactoryPresetRecipe& recipe, const std::string& scratchFolder, std::string* bytes);

}  // namespace quox
