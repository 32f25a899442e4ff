// Feeds arbitrary text to the assignment tag parser, the text-fit suffix, the image
// markers and the field-reference finder. The first byte picks the options.
// Run by hand, briefly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "merge/engine/assign_tags.h"
#include "merge/engine/field_refs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0 || size > 512) return 0;
  const uint8_t sel = bytes[0];
  const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  quox::LayoutSpec layoutSpec;
  layoutSpec.artState = sel & 7;
  layoutSpec.textType = static_cast<int16_t>(sel % 4) - 1;
  quox::parseTag_Lay(text, layoutSpec, (sel & 8) != 0);
  quox::parseTextAdjustTag(text, layoutSpec);
  quox::makeTextAdjustSuffix(layoutSpec.opt);
  quox::parseImageMarker(text, layoutSpec, (sel & 16) != 0);
  std::string reference;
  int64_t number = 0;
  quox::_findFieldFormat(text, reference, number);
  if (layoutSpec.fieldNum > quox::kMaxFieldNum) __builtin_trap();
  return 0;
}
