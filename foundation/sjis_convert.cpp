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

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Converts character by character, each one that does not convert shown as U+FFFD; the
// status of the whole (kAIBufferTooShortErr when cut). A lead byte without a trail byte
// is one unreadable character, and the byte after it is read on its own.
ASErr convertReplacing(const std::string& in, ai_int32 from, char* out, size_t room, size_t* outLen) {
  const auto* b = reinterpret_cast<const unsigned char*>(in.data());
  size_t n = 0;
  for (size_t i = 0; i < in.size();) {
    const bool lead = (b[i] >= 0x81 && b[i] <= 0x9F) || (b[i] >= 0xE0 && b[i] <= 0xFC);
    const bool trail = i + 1 < in.size() && ((b[i + 1] >= 0x40 && b[i + 1] <= 0x7E) || (b[i + 1] >= 0x80 && b[i + 1] <= 0xFC));
    const size_t len = lead && trail ? 2 : 1;
    size_t m = 0;
    const ASErr st = convert(in.substr(i, len), from, out + n, room - n, 1, false, &m);
    if (st == kAIBufferTooShortErr) {
      *outLen = n;
      return st;
    }
    if (st != kNoErr) {
      if (room - n < 3) {
        *outLen = n;
        return kAIBufferTooShortErr;
      }
      std::memcpy(out + n, kReplacement, 3);
      m = 3;
    }
    n += m;
    i += len;
  }
  *outLen = n;
  return kNoErr;
}

// Text of a Japanese encoding into UTF-8 in its own buffer, with the yen-sign
// conventions; unreadable characters fail the whole unless `replace`.
char* japaneseToUTF8(char* text, size_t size, bool checkFirst, ai_int32 encoding, bool replace, bool* replaced) {
  if (size == 0) return text;
  if (checkFirst && isUTF8String(text, true)) return text;
  const std::string source(text);
  size_t n = 0;
  ASErr status = convert(source, encoding, text, size - 1, 1, false, &n);
  if (status == kAICantConvertErr && replace) {
    status = convertReplacing(source, encoding, text, size - 1, &n);
    if (replaced) *replaced = true;
  }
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

}  // namespace

char* ShiftJIS_To_UTF8(char* text, size_t size, bool checkFirst, ai_int32 encoding) {
  return japaneseToUTF8(text, size, checkFirst, encoding, false, nullptr);
}

ai_int32 dataFileTextEncoding(ai_int32 encoding) {
  return encoding == kAIShiftJISCharacterEncoding ? kAIWindowsShiftJISCharacterEncoding : encoding;
}

char* DataText_To_UTF8(char* text, size_t size, bool checkFirst, ai_int32 encoding, bool* unreadable) {
  bool replaced = false;
  japaneseToUTF8(text, size, checkFirst, dataFileTextEncoding(encoding), true, &replaced);
  if (unreadable) *unreadable = replaced;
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
