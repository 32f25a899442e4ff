// What a kind's data check hands to its layout, as a value: the text as typed,
// its add-on and the composed code the symbol encodes.
#pragma once

#include <string>
#include <string_view>

namespace quox {

struct ComposedCode {
  std::string typed;     // the human-readable text
  std::string addon;     // the add-on as typed (EAN/UPC); empty for the other kinds
  std::string composed;  // what the symbol encodes; empty: the data is not ready
  explicit operator bool() const { return !composed.empty(); }
};

// A code whose three texts are cut as the global block's 255-byte strings cut
// them (at a whole UTF-8 character), so the layout draws what the page shows.
ComposedCode fittedCode(std::string_view typed, std::string_view addon, std::string_view composed);
// The same, keeping the strings' memory when they fit whole.
ComposedCode fittedCode(std::string&& typed, std::string&& addon, std::string&& composed);

// The global block's validation strings := the code (at most 255 bytes each): the
// pages show what they hold and tell from them whether a barcode can be made.
void publishComposedCode(const ComposedCode& code);
void publishComposedCode(std::string_view typed, std::string_view addon, std::string_view composed);
// The validation strings emptied: no data is ready.
void clearPublishedCode();
// The code the last data check published, for the page and merge callers that
// generate after checking; empty without a global block.
ComposedCode publishedComposedCode();

}  // namespace quox
