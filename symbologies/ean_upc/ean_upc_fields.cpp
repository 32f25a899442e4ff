// Older fixed values and tag names of the family's stored fields.
#include "symbologies/ean_upc/ean_upc_fields.h"

#include <algorithm>
#include <cstring>

#include "foundation/preset_block.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

std::string tagName(const TagKeyFormat& format, const char* key) {
  char name[80] = {};
  // tagKeyName is told the buffer's size, and the result is copied into a string that outlives
  // this local array.
  tagKeyName(format, key, name, sizeof name);
  return name;
}

ASErr readTagFixedAsReal(AIArtHandle art, const TagKeyFormat& format, const char* key, double* value) {
  int32_t fixed = 0;
  const ASErr err = getTagFixed(art, tagName(format, key).c_str(), &fixed);
  // 65536 is one in 16.16 fixed point, so a stored 98304 gives 1.5. On an error *value is left
  // untouched.
  if (!err) *value = fixed / 65536.0;
  return err;
}


void setCdText(char* cdText, char c) {
  if (!cdText) return;
  cdText[0] = c;
  cdText[1] = 0;
}

}  // namespace quox::ean_upc
