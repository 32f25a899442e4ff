// UTF-8 and UTF-16 conversion of the host's strings and text engine.
#pragma once

#include <string>
#include <string_view>

namespace quox::host {

// Invalid or truncated UTF-8 becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view s);
// The length of utf16ToUtf8(s) without making it.
size_t utf8Size(std::u16string_view s);
bool isValidUtf8(std::string_view s);
// Valid UTF-8 whose every character XML 1.0 can carry as it is: no control characters
// other than TAB, LF and CR, and neither U+FFFE nor U+FFFF.
bool isXmlText(std::string_view s);
// Decodes the code point at i and advances i (U+FFFD for a bad sequence).
char32_t nextCodePoint(std::u16string_view s, size_t& i);

}  // namespace quox::host
