// Host text encodings behind the character-encoding suite, converted with iconv.
#include "host/io/encoding.h"

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace quox::host {
namespace {

// Shift_JIS (256) is the plain table of JIS X 0201 and JIS X 0208: 0x5C is the yen
// sign and 0x7E the overline, as Japanese text of the host platform has them. The
// second Japanese encoding (17) is Shift_JIS with the JIS X 0213 planes, a superset
// in the same byte form, so its bytes can be read back through the plain table. Data
// files that spreadsheets save as "Shift_JIS" are Windows' code page 932 (932).
struct CharsetName {
  AICharacterEncoding code;
  const char* name;
};
constexpr CharsetName kCharsets[] = {
    {kAIUTF8CharacterEncoding, "UTF-8"},
    {kAIUTF16CharacterEncoding, "UTF-16LE"},
    {kAIShiftJISX0213CharacterEncoding, "SHIFT_JISX0213"},
    {kAIShiftJISCharacterEncoding, "SHIFT_JIS"},
    {kAIWindowsShiftJISCharacterEncoding, "CP932"},
};

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Bytes of the character starting at p in the given encoding (at least 1).
size_t charLength(const unsigned char* p, size_t left, AICharacterEncoding encoding) {
  size_t n = 1;
  if (encoding == kAIUTF8CharacterEncoding) {
    if (p[0] >= 0xF0) n = 4;
    else if (p[0] >= 0xE0) n = 3;
    else if (p[0] >= 0xC0) n = 2;
  } else if (encoding == kAIUTF16CharacterEncoding) {
    n = (left >= 2 && (p[1] & 0xFC) == 0xD8) ? 4 : 2;
  } else if ((p[0] >= 0x81 && p[0] <= 0x9F) || (p[0] >= 0xE0 && p[0] <= 0xFC)) {
    n = 2;
  }
  return n < left ? n : left;
}

// The substitute "?" in the target encoding.
size_t substituteChar(AICharacterEncoding encoding, char out[2]) {
  out[0] = '?';
  out[1] = 0;
  return encoding == kAIUTF16CharacterEncoding ? 2 : 1;
}

}  // namespace

const char* iconvCharsetOf(AICharacterEncoding encoding) {
  for (const CharsetName& c : kCharsets)
    if (c.code == encoding) return c.name;
  return nullptr;
}

ASErr convertEncodingBuffer(const void* src, size_t srcBytes, AICharacterEncoding srcEncoding,
                            void* dst, size_t dstSize, AICharacterEncoding dstEncoding,
                            AIBoolean substitute, size_t* dstLength) {
  if (dstLength) *dstLength = 0;
  const char* from = iconvCharsetOf(srcEncoding);
  const char* to = iconvCharsetOf(dstEncoding);
  if (!from || !to || (!src && srcBytes) || (!dst && dstSize)) return kBadParameterErr;
  Converter conv(to, from);
  if (!conv.ok()) return kBadParameterErr;

  char* in = const_cast<char*>(static_cast<const char*>(src));
  size_t inLeft = srcBytes;
  char* out = static_cast<char*>(dst);
  size_t outLeft = dstSize;
  ASErr status = kNoErr;
  while (inLeft > 0) {
    if (iconv(conv.get(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      status = kAIBufferTooShortErr;
      break;
    }
    if (!substitute) {
      status = kAICantConvertErr;
      break;
    }
    char q[2];
    const size_t qn = substituteChar(dstEncoding, q);
    if (outLeft < qn) {
      status = kAIBufferTooShortErr;
      break;
    }
    std::memcpy(out, q, qn);
    out += qn;
    outLeft -= qn;
    const size_t skip = charLength(reinterpret_cast<unsigned char*>(in), inLeft, srcEncoding);
    in += skip;
    inLeft -= skip;
  }
  if (dstLength) *dstLength = dstSize - outLeft;
  return status;
}

namespace {
constexpr AICharacterEncodingSuite kSuite{&convertEncodingBuffer};
}

const AICharacterEncodingSuite& characterEncodingSuite() { return kSuite; }

}  // namespace quox::host

// The plug-in's import table acquires this pointer at start-up; it is set from the
// first (constant initialisation) so that helpers work without a running host.
const AICharacterEncodingSuite* sAICharacterEncoding = &quox::host::kSuite;
