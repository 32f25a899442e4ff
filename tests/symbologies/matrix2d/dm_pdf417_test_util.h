// Helpers shared by the Data Matrix and PDF417 read-back tests.
#pragma once

#include <string>

namespace quox::test {

// The readers give Latin-1 bytes back as UTF-8 text.
inline std::string latin1ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace quox::test
