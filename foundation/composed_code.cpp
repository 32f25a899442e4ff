// The composed code's copy in the global block.
#include "foundation/composed_code.h"

#include "foundation/pstring.h"
#include "foundation/quox_globals.h"

namespace quox {
namespace {

// What a 255-byte string of the global block keeps of the text.
std::string_view fitted(std::string_view text) { return utf8Prefix(text, kPStrSize - 1); }

std::string fitted(std::string&& text) {
  if (text.size() < kPStrSize) return std::move(text);
  const size_t kept = fitted(std::string_view(text)).size();
  text.resize(kept);
  return std::move(text);
}

}  // namespace

ComposedCode fittedCode(std::string_view typed, std::string_view addon, std::string_view composed) {
  return {std::string(fitted(typed)), std::string(fitted(addon)), std::string(fitted(composed))};
}

ComposedCode fittedCode(std::string&& typed, std::string&& addon, std::string&& composed) {
  return {fitted(std::move(typed)), fitted(std::move(addon)), fitted(std::move(composed))};
}

void publishComposedCode(const ComposedCode& code) { publishComposedCode(code.typed, code.addon, code.composed); }

void publishComposedCode(std::string_view typed, std::string_view addon, std::string_view composed) {
  if (!g) return;
  setPStr(g->typedDataStr, typed);
  setPStr(g->typedAddonStr, addon);
  setPStr(g->composedCodeStr, composed);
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
