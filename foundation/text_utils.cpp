// Small text operations on C strings, each bounded by the buffer it is given.
#include "foundation/text_utils.h"

#include <cstdio>
#include <cstring>

#include "foundation/global_fields.h"
#include "foundation/pstring.h"

namespace quox {
namespace {

bool isShiftJISLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length of the UTF-8 form a first byte announces; 0 for a byte that cannot start one.
int utf8FormLength(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF7) return 4;
  if (b >= 0xF8 && b <= 0xFB) return 5;
  if (b >= 0xFC && b <= 0xFD) return 6;
  return 0;
}

int removeShiftJISTail(char* text, size_t len) {
  size_t i = 0;
  while (i < len) {
    if (isShiftJISLead(static_cast<unsigned char>(text[i]))) {
      if (i + 1 == len) {
        text[i] = 0;
        return 1;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  return 0;
}

int removeUTF8Tail(char* text, size_t len) {
  for (size_t k = 1; k <= 5 && k <= len; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[len - k]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    int need = b < 0xC0 ? 1 : (b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : 6);
    if (size_t(need) <= k) return 0;
    text[len - k] = 0;
    return static_cast<int>(k);
  }
  return 0;
}

struct CtrlName {
  const char* name;
  char code;
};
constexpr CtrlName kCtrlNames[] = {{"<TAB>", 9}, {"<LF>", 10}, {"<VT>", 11}, {"<FF>", 12}, {"<CR>", 13}};

}  // namespace

void toUpperStr(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void releaseQuotes(char* text) {
  const size_t len = std::strlen(text);
  if (len < 2) return;
  if (len == 2 && text[0] == '"' && text[1] == '"') {
    text[0] = 0;
    return;
  }
  size_t out = 0;
  for (size_t i = 0; i < len; ++i) {
    if (text[i] == '"') {
      if (++i >= len) break;  // a closing quote at the very end
    }
    text[out++] = text[i];
  }
  text[out] = 0;
}

bool unionDigitForm(const char* pattern, long number, char* target, size_t targetSize) {
  if (targetSize == 0) return false;
  char digits[24];
  const int nd = std::snprintf(digits, sizeof digits, "%ld", number);
  const size_t plen = std::strlen(pattern);
  size_t prefix = plen > size_t(nd) ? plen - size_t(nd) : 0;
  prefix = utf8CutLength(reinterpret_cast<const unsigned char*>(pattern), prefix, plen);
  const size_t want = prefix + size_t(nd);
  const size_t keep = want < targetSize ? want : targetSize - 1;
  const size_t fromPattern = keep < prefix ? keep : prefix;
  std::memcpy(target, pattern, fromPattern);
  std::memcpy(target + fromPattern, digits, keep - fromPattern);
  target[keep] = 0;
  return keep == want;
}

bool checkCharInCString(int c, const char* text) {
  if (!text) return false;
  return std::memchr(text, c & 0xFF, std::strlen(text)) != nullptr;
}

bool replaceStr_zlm(char* text, size_t size, const char* pattern, const char* replacement,
                    bool firstOnly) {
  const size_t plen = std::strlen(pattern);
  if (plen == 0) return true;
  const size_t rlen = std::strlen(replacement);
  size_t len = std::strlen(text);
  size_t from = 0;
  while (char* hit = std::strstr(text + from, pattern)) {
    if (len - plen + rlen + 1 > size) return false;
    const size_t at = size_t(hit - text);
    std::memmove(hit + rlen, hit + plen, len - at - plen + 1);
    std::memcpy(hit, replacement, rlen);
    len = len - plen + rlen;
    from = at + rlen;
    if (firstOnly) break;
  }
  return true;
}

void trimUTF8Str_zlm(char* text, int n) {
  if (n <= 0) return;
  size_t p = 0;
  for (int i = 0; i < n; ++i) {
    if (!text[p]) return;  // shorter than n characters
    const int len = utf8FormLength(static_cast<unsigned char>(text[p]));
    for (int k = 0; k < len; ++k)
      if (!text[p++]) return;  // a character cut short by the terminator
  }
  text[p] = 0;
}

int adjustMultiByteStrTail(char* text, ai_int32 encoding, bool ellipsis, size_t size) {
  const size_t len = std::strlen(text);
  int removed = 0;
  if (encoding == foundationGlobals().textEncoding) removed = removeShiftJISTail(text, len);
  else if (encoding == 1) removed = removeUTF8Tail(text, len);
  if (removed > 0 && ellipsis && len - size_t(removed) + 4 <= size)
    std::memcpy(text + len - removed, "...", 4);
  return removed;
}

bool exceptEncode(int c, const char* set) { return checkCharInCString(c, set); }

bool exceptEncode_forCODE128(int c, const char* set) {
  if (set) return exceptEncode(c, set);
  const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return c >= 0x20 && c <= 0x7E && !alnum;
}

void array_intFill(int* values, int count, int value) {
  for (int i = 0; i < count; ++i) values[i] = value;
}

bool getCtrlCode(const char* descriptor, int n, char* out) {
  for (const CtrlName& c : kCtrlNames) {
    if (std::strlen(c.name) == size_t(n) && std::strncmp(descriptor, c.name, size_t(n)) == 0) {
      *out = c.code;
      return true;
    }
  }
  return false;
}

void CRTABDescriptorToCode(const char* source, char* target, size_t targetSize) {
  if (targetSize == 0) return;
  size_t out = 0;
  for (const char* p = source; *p && out + 1 < targetSize;) {
    char code = 0;
    if (*p == '<') {
      for (int n : {4, 5}) {
        if (getCtrlCode(p, n, &code)) {
          p += n;
          break;
        }
      }
    }
    if (code) target[out++] = code;
    else target[out++] = *p++;
  }
  target[out] = 0;
}

}  // namespace quox
