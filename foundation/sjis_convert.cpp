// UTF-8 and Japanese-encoding conversions with the yen-sign conventions.
#include "foundation/sjis_convert.h"

#include <cstring>
#include <string>

#include "foundation/charset.h"
#include "foundation/pstring.h"
#include "host/sdk/AICharacterEncoding.h"

namespace quox {
namespace {

constexpr char kYen[] = "\xC2\xA5";
constexpr char kOverline[] = "\xE2\x80\xBE";

// Replaces each byte c by the two bytes of the yen sign, moving the rest right,
// while the text with its terminator fits in size bytes.
bool byteToYen(char* text, size_t size, char c) {
  size_t len = std::strlen(text);
  bool changed = false;
  for (size_t i = 0; i < len; ++i) {
    if (text[i] != c) continue;
    if (len + 2 > size) break;
    std::memmove(text + i + 2, text + i + 1, len - i);  // with the terminator
    text[i] = kYen[0];
    text[i + 1] = kYen[1];
    ++len;
    ++i;
    changed = true;
  }
  return changed;
}

void overlineToTilde(char* text) {
  char* out = text;
  for (const char* p = text; *p;) {
    if (std::strncmp(p, kOverline, 3) == 0) {
      *out++ = '~';
      p += 3;
    } else {
      *out++ = *p++;
    }
  }
  *out = 0;
}

ASErr convert(const std::string& in, ai_int32 from, char* out, size_t room, ai_int32 to,
              bool substitute, size_t* outLen) {
  return sAICharacterEncoding->ConvertBuffer(in.data(), in.size(), from, out, room, to,
                                             substitute ? 1 : 0, outLen);
}

}  // namespace

char* ShiftJIS_To_UTF8(char* text, size_t size, bool checkFirst, ai_int32 encoding) {
  if (size == 0) return text;
  if (checkFirst && isUTF8String(text, true)) return text;
  const std::string source(text);
  size_t n = 0;
  const ASErr status = convert(source, encoding, text, size - 1, 1, false, &n);
  if (status == kAIBufferTooShortErr) {
    text[utf8CutLength(reinterpret_cast<unsigned char*>(text), n, n)] = 0;
    return text;
  }
  if (status != kNoErr) {
    text[0] = 0;
    return text;
  }
  text[n] = 0;
  byteToYen(text, size, '\\');
  overlineToTilde(text);
  return text;
}

char* UTF8_To_ShiftJIS_IfCanMap(char* text, bool strict, ai_int32 encoding) {
  const std::string source(text);
  std::string out(source.size() + 1, '\0');
  size_t n = 0;
  if (convert(source, 1, out.data(), out.size() - 1, encoding, !strict, &n) != kNoErr) return nullptr;
  std::memcpy(text, out.data(), n);
  text[n] = 0;
  return text;
}

char* UTF8_To_ShiftJIS_IfCanMap_forQR(char* text, bool strict, bool rejectYen, ai_int32 encoding) {
  const std::string source(text);
  if (strict && !source.empty()) {
    if (source.find('\\') != std::string::npos) return nullptr;
    if (rejectYen && source.find(kYen) != std::string::npos) return nullptr;
  }
  std::string out(source.size() + 1, '\0');
  size_t n = 0;
  if (convert(source, 1, out.data(), out.size() - 1, encoding, !strict, &n) != kNoErr) return nullptr;
  out.resize(n);
  if (encoding == kAIShiftJISX0213CharacterEncoding) {
    // Only text that both tables read alike is taken: the rest would come out of
    // a reader's plain Shift_JIS table as other characters.
    std::string back(6 * n + 6, '\0');
    size_t m = 0;
    if (convert(out, kAIShiftJISCharacterEncoding, back.data(), back.size(), 1, false, &m) != kNoErr)
      return nullptr;
    back.resize(m);
    if (back != source) return nullptr;
  }
  std::memcpy(text, out.data(), n);
  text[n] = 0;
  return text;
}

bool adjustYENSIGN(char* text, size_t size) {
  if (std::strlen(text) + 1 >= size) return false;
  return byteToYen(text, size, '\\');
}

bool OneChar_to_UTF8YENSIGN(char* text, size_t size, char c) { return byteToYen(text, size, c); }

}  // namespace quox
