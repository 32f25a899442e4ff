// UTF-8 / UTF-16 conversion.
#include "host/model/utf.h"

namespace quox::host {

namespace {
// Decodes one UTF-8 sequence at i; returns false for an invalid one (i then moves by one).
bool decode8(std::string_view s, size_t& i, char32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  int n;
  // Smallest code point that needs this many bytes; a lower result is an overlong form, refused
  // once the bits are gathered.
  char32_t min;
  if (c < 0x80) { cp = c; ++i; return true; }
  if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; min = 0x10000; }
  else { ++i; return false; }
  for (int k = 1; k <= n; ++k) {
    // The bound is tested before the byte is read, so a sequence cut off by the end of the input
    // fails without reading past it. Only the lead byte is skipped: E2 41 gives U+FFFD and then A.
    if (i + size_t(k) >= s.size() || (b(i + size_t(k)) & 0xC0) != 0x80) { ++i; return false; }
    cp = (cp << 6) | (b(i + size_t(k)) & 0x3F);
  }
  // C0 80 gathers to 0, below its minimum of 0x80, so it is refused like surrogates and values
  // past U+10FFFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return false; }
  i += size_t(n) + 1;
  return true;
}

void append16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(char16_t(cp));
  } else {
    // The 20 bits left are split in halves: U+1F600 leaves 0xF600, which gives D83D DE00.
    cp -= 0x10000;
    out.push_back(char16_t(0xD800 + (cp >> 10)));
    out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
  }
}

// Does not check for surrogates itself; it relies on nextCodePoint having turned unpaired ones
// into U+FFFD.
void append8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input: a bad byte makes one unit, and four bytes make at most two.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    append16(out, decode8(s, i, cp) ? cp : U'\uFFFD');
  }
  return out;
}

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    if (!decode8(s, i, cp)) return false;
  }
  return true;
}

bool isXmlText(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // ASCII, most names and values, needs no decoding.
    if (const unsigned char c = static_cast<unsigned char>(s[i]); c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      ++i;
      continue;
    }
    char32_t cp;
    if (!decode8(s, i, cp)) return false;
    if (cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r') return false;
    if (cp == 0xFFFE || cp == 0xFFFF) return false;
  }
  return true;
}

char32_t nextCodePoint(std::u16string_view s, size_t& i) {
  // Reads without a bounds check, so the caller must keep i below s.size().
  char16_t u = s[i++];
  // A high surrogate without a low one after it consumes only itself, so the next unit is decoded
  // on its own.
  if (u >= 0xD800 && u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
    char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i]) - 0xDC00);
    ++i;
    return cp;
  }
  if (u >= 0xD800 && u <= 0xDFFF) return U'\uFFFD';
  return u;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) append8(out, nextCodePoint(s, i));
  return out;
}

// The branches must mirror nextCodePoint and append8, or the size would differ from what
// utf16ToUtf8 writes.
size_t utf8Size(std::u16string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    if (u < 0x80) {
      n += 1;
    } else if (u < 0x800) {
      n += 2;
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      n += 4;  // a pair: one character past U+FFFF
      ++i;
    } else {
      n += 3;  // the rest of the first plane, and U+FFFD for an unpaired surrogate
    }
  }
  return n;
}

}  // namespace quox::host
