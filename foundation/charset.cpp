// Character classes of Shift_JIS, JIS X 0201, QR Code and UTF-8.
#include "foundation/charset.h"


namespace quox {

bool isShiftJISZen_1st(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isShiftJISZen_2nd(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool isEncodableShiftJISZen_forQR(unsigned char lead, unsigned char trail) {
  if (!isShiftJISZen_1st(lead) || !isShiftJISZen_2nd(trail)) return false;
  const unsigned v = (unsigned(lead) << 8) | trail;
  return (v >= 0x8140 && v <= 0x9FFC) || (v >= 0xE040 && v <= 0xEBBF);
}

bool isDigit_zlm(unsigned char b) { return b >= '0' && b <= '9'; }

bool isAlphaDigit_forQROnly_zlm(unsigned char b) {
  switch (b) {  // a switch, not a string search: the QR mode marking asks this of every byte
    case ' ': case '$': case '%': case '*': case '+': case '-': case '.': case '/': case ':': return true;
    default: return isDigit_zlm(b) || (b >= 'A' && b <= 'Z');
  }
}

bool isAlphaDigit_exclusive(unsigned char b) { return isAlphaDigit_forQROnly_zlm(b) && !isDigit_zlm(b); }
bool is8bitsByte_zlm(unsigned char) { return true; }
bool is8bitsByte_exclusive(unsigned char b) { return !isAlphaDigit_forQROnly_zlm(b); }

namespace {
template <class Test>
bool allBytes(const unsigned char* data, size_t n, Test test) {
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i)
    if (!test(data[i])) return false;
  return true;
}
}  // namespace

bool checkDigit_zlm(const unsigned char* data, size_t n) { return allBytes(data, n, isDigit_zlm); }
bool checkAlphaDigit_zlm(const unsigned char* data, size_t n) {
  return allBytes(data, n, isAlphaDigit_forQROnly_zlm);
}
bool check8bitsBytet_zlm(const unsigned char*, size_t n) { return n != 0; }

bool checkKanji_zlm(const unsigned char* data, size_t n) {
  if (n == 0 || n % 2) return false;
  for (size_t i = 0; i < n; i += 2)
    if (!isEncodableShiftJISZen_forQR(data[i], data[i + 1])) return false;
  return true;
}

bool isX0201String(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 0x80 && !(*p >= 0xA1 && *p <= 0xDF)) return false;
  return true;
}

bool includeHankakuKanaChar_forQRSJISString(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (p[1] && isEncodableShiftJISZen_forQR(p[0], p[1])) {
      p += 2;
      continue;
    }
    if (*p >= 0xA1 && *p <= 0xDF) return true;
    ++p;
  }
  return false;
}

bool isUTF8String(const char* text, bool emptyResult) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  bool multibyte = false;
  while (*p) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    int more = 0;
    if ((*p & 0xE0) == 0xC0) more = 1;
    else if ((*p & 0xF0) == 0xE0) more = 2;
    else if ((*p & 0xF8) == 0xF0) more = 3;
    else if ((*p & 0xFC) == 0xF8) more = 4;
    else if ((*p & 0xFE) == 0xFC) more = 5;
    else return false;
    for (int k = 1; k <= more; ++k)
      if ((p[k] & 0xC0) != 0x80) return false;  // the terminator fails here too
    p += more + 1;
    multibyte = true;
  }
  return multibyte ? true : emptyResult;
}

}  // namespace quox
