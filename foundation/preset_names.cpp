// Name lists of preset files.
#include "foundation/preset_names.h"

#include <cstring>
#include <string>

#include "foundation/global_fields.h"
#include "foundation/preset_file.h"
#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"
#include "host/sdk/AIDocument.h"

namespace quox {

namespace {

// A legacy name converts into at most 510 bytes of UTF-8.
constexpr size_t kLegacyNameUTF8Size = 511;

}  // namespace

void copyTextCut(char* field, size_t size, const char* text, size_t length, ai_int32 encoding) {
  if (!field || size == 0) return;
  const size_t n = length < size - 1 ? length : size - 1;
  std::memcpy(field, text, n);
  field[n] = 0;
  if (n < length) adjustMultiByteStrTail(field, encoding, false, size);
}

ASErr setupPresetNameList(const char* path, _PresetName_** list, ai_int16* count) {
  *list = nullptr;
  *count = 0;
  std::string names;
  ai_int16 n = 0;
  if (ASErr st = pickupPresetName(path, &names, &n)) return st;
  if (n <= 0) return kNoErr;
  const bool legacy = foundationGlobals().presetFileEncoding != 1;
  void* block = nullptr;
  if (ASErr st = sSPBlocks->AllocateBlock(size_t(n) * sizeof(_PresetName_), "presetNameBuff", &block)) return st;
  auto* entries = static_cast<_PresetName_*>(block);
  std::memset(entries, 0, size_t(n) * sizeof(_PresetName_));
  size_t at = 0;
  for (ai_int16 i = 0; i < n && at <= names.size(); ++i) {
    const size_t end = std::min(names.find('\t', at), names.size());
    char* field = entries[i].name;
    if (legacy) {
      const ai_int32 encoding = foundationGlobals().textEncoding;
      copyTextCut(field, kLegacyNameUTF8Size, names.data() + at, end - at, encoding);
      ShiftJIS_To_UTF8(field, kLegacyNameUTF8Size, false, encoding);
    } else {
      copyTextCut(field, sizeof entries[i].name, names.data() + at, end - at);
    }
    at = end + 1;
  }
  *list = entries;
  *count = n;
  return kNoErr;
}

void releasePresetNameList(_PresetName_* list) {
  if (list) sSPBlocks->FreeBlock(list);
}

}  // namespace quox
