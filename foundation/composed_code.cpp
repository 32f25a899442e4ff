// The composed code's copy in the global block.
#include "foundation/composed_code.h"

#include "foundation/pstring.h"
#include "foundation/quox_globals.h"

namespace quox {
namespace {

std::string fitted(std::string_view text) {
  unsigned char field[kPStrSize];
  setPStr(field, text);
  return std::string(pStrView(field));
}

}  // namespace

ComposedCode fittedCode(std::string_view typed, std::string_view addon, std::string_view composed) {
  return {fitted(typed), fitted(addon), fitted(composed)};
}

void publishComposedCode(const ComposedCode& code) {
  if (!g) return;
  setPStr(g->typedDataStr, code.typed);
  setPStr(g->typedAddonStr, code.addon);
  setPStr(g->composedCodeStr, code.composed);
}

void clearPublishedCode() {
  if (!g) return;
  g->typedDataStr[0] = 0;
  g->typedAddonStr[0] = 0;
  g->composedCodeStr[0] = 0;
}

ComposedCode publishedComposedCode() {
  if (!g) return {};
  return {std::string(pStrView(g->typedDataStr)), std::string(pStrView(g->typedAddonStr)),
          std::string(pStrView(g->composedCodeStr))};
}

}  // namespace quox
