// ai::UnicodeString conversions.
#include "host/sdk/AIUnicodeString.h"

#include "host/model/utf.h"

namespace ai {

UnicodeString::UnicodeString(std::string_view utf8) : s_(quox::host::utf8ToUtf16(utf8)) {}

std::string UnicodeString::as_UTF8() const { return quox::host::utf16ToUtf8(s_); }

}  // namespace ai
