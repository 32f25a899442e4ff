// Descriptor resolution, Latin-1 conversion and display conversion shared by Data Matrix and PDF417.
#include "symbologies/matrix2d/dm_pdf417_data.h"

#include <cstring>

namespace quox {

// Converts typed text to the bytes a symbol carries, and some control codes back to readable
// descriptors. resolveDescriptors_2D walks the text once, taking at each position a Latin-1 pair,
// a comment, a descriptor from this table or an ordinary byte. ctrlCodeToDescriptor_2D goes the
// other way, in place, with its own few literals. Several values have two names here, such as 9
// for <HT> and <TAB>. Field readers stop at the field size, but checkNonPrintCharIn_2D needs
// terminated text.
const std::array<CtrlDescriptorValue, 40> CtrlDescriptorValues_2D = {{
    {"<NUL>", 0},   {"<SOH>", 1},  {"<STX>", 2},  {"<ETX>", 3},  {"<EOT>", 4},  {"<ENQ>", 5},
    {"<ACK>", 6},   {"<BEL>", 7},  {"<BS>", 8},   {"<HT>", 9},   {"<TAB>", 9},  {"<LF>", 10},
    {"<VT>", 11},   {"<FF>", 12},  {"<CR>", 13},  {"<SO>", 14},  {"<SI>", 15},  {"<DLE>", 16},
    {"<DC1>", 17},  {"<DC2>", 18}, {"<DC3>", 19}, {"<DC4>", 20}, {"<NAK>", 21}, {"<SYN>", 22},
    {"<ETB>", 23},  {"<CAN>", 24}, {"<EM>", 25},  {"<SUB>", 26}, {"<ESC>", 27}, {"<FS>", 28},
    {"<IS4>", 28},  {"<GS>", 29},  {"<IS3>", 29}, {"<RS>", 30},  {"<IS2>", 30}, {"<US>", 31},
    {"<IS1>", 31},  {"<DEL>", 127}, {"<NBSP>", 160}, {"<SHY>", 173},
}};

namespace {

constexpr uint8_t kCR = 13, kLF = 10, kVT = 11, kHT = 9;
constexpr uint8_t kFNC1 = 232;

bool isContinuation(uint8_t b) { return b >= 0x80 && b <= 0xBF; }

// Length of the comment starting at `i` ("<;" with at least one byte after it, up to and
// including the next ">"), or 0 when no comment starts there.
size_t commentLength(std::string_view t, size_t i) {
  if (i + 2 >= t.size() || t[i] != '<' || t[i + 1] != ';') return 0;
  size_t close = t.find('>', i + 2);
  // For "<;a>" at 0 the bracket is found at 3 and the length is 4. An unclosed "<;" gives 0 and is
  // then read as ordinary text.
  return close == std::string_view::npos ? 0 : close - i + 1;
}

const CtrlDescriptorValue* descriptorAt(std::string_view t, size_t i) {
  // compare stops at the end of the text, so a name cut short there does not match. Each name ends
  // in its only ">", so none is the start of another.
  for (const CtrlDescriptorValue& d : CtrlDescriptorValues_2D)
    if (t.compare(i, std::strlen(d.name), d.name) == 0) return &d;
  return nullptr;
}

}  // namespace

std::string latin1GRLabel_2D(int index) {
  if (index < 0 || index > 95) return {};
  if (index == 0) return "<NBSP>";
  if (index == 13) return "<SHY>";
  // Bytes up to 0xBF keep their value after the lead 0xC2; from 0xC0 they drop by 0x40 after 0xC3.
  // Index 31 gives C2 BF, index 32 gives C3 80.
  const int b = 160 + index;
  std::string s;
  s += char(b < 0xC0 ? 0xC2 : 0xC3);
  s += char(b < 0xC0 ? b : b - 0x40);
  return s;
}

ASErr resolveDescriptors_2D(std::string_view t, const DescriptorResolveOptions& o, std::string& out) {
  auto fail = [&out] {
    // out is appended to, so a failure also clears what the caller had in it.
    out.clear();
    return kEncodeErr_2D;
  };
  size_t i = 0;
  while (i < t.size()) {
    const uint8_t c = uint8_t(t[i]);
    if (o.latin1 && (c == 0xC2 || c == 0xC3)) {
      // U+0080..U+00FF: never dropped; a lead byte without its continuation is broken text.
      if (i + 1 >= t.size() || !isContinuation(uint8_t(t[i + 1]))) return fail();
      // C3 A9 becomes A9 + 40 = E9, while a pair led by C2 keeps its second byte.
      const uint8_t b = uint8_t(uint8_t(t[i + 1]) + (c == 0xC3 ? 0x40 : 0));
      if (o.gs1 && b == kFNC1) return fail();
      out += char(b);
      i += 2;
    } else if (size_t n = c == '<' ? commentLength(t, i) : 0) {
      i += n;
    } else if (const CtrlDescriptorValue* d = c == '<' ? descriptorAt(t, i) : nullptr) {
      out += char(d->value);  // never dropped by the except characters
      i += std::strlen(d->name);
    } else {
      ++i;
      // Tested before the except characters and the Latin-1 refusal, either of which could stop
      // this byte.
      if (o.gs1 && c == kFNC1) {
        out += char(c);
      } else if (o.exceptChars.find(char(c)) == std::string_view::npos) {
        if (o.latin1 && c >= 0x80) return fail();  // three- and four-byte UTF-8, stray bytes
        out += char(c);
      }
    }
    // Counts what out held on entry too; exactly maxLength bytes are still accepted.
    if (out.size() > o.maxLength) return fail();
  }
  return kNoErr;
}

bool fieldText_2D(const char* text, size_t fieldSize, std::string_view& out) {
  out = {};
  if (!text || fieldSize == 0) return false;
  const size_t n = strnlen(text, fieldSize);
  if (n == fieldSize) return false;
  // The view points into the caller's field and holds only while that field lives unchanged.
  out = std::string_view(text, n);
  return true;
}

std::string_view exceptCharsView_2D(const char* exceptChars) {
  if (!exceptChars) return {};
  return std::string_view(exceptChars, strnlen(exceptChars, kExceptCharsSize_2D - 1));
}

bool ctrlCodeToDescriptor_2D(char* text, size_t textSize, int16_t handling) {
  if (!text || textSize == 0) return false;
  // Works from a copy, because the result is written over the same buffer and can be longer than
  // the source.
  const std::string src(text, strnlen(text, textSize - 1));
  std::string out;
  bool replaced = false;
  for (size_t i = 0; i < src.size();) {
    const uint8_t c = uint8_t(src[i]);
    // 255 marks the end of the text; it equals none of the second bytes tested below.
    const uint8_t next = i + 1 < src.size() ? uint8_t(src[i + 1]) : 255;
    std::string_view piece(&src[i], 1);
    size_t used = 1;
    if ((c == kCR || c == kLF) && handling >= 0 && handling <= 2) {
      const bool pair = (c == kCR && next == kLF) || (c == kLF && next == kCR);
      // Only a lone break already in the wanted form is kept. With handling 0 a lone CR stays, a
      // lone LF becomes "<CR>", and CR LF together become one "<CR>".
      const bool keep = !pair && ((c == kCR && handling == 0) || (c == kLF && handling == 1));
      if (!keep) {
        piece = handling == 2 ? "<CR><LF>" : handling == 1 ? "<LF>" : "<CR>";
        used = pair ? 2 : 1;
      }
    } else if (c == kVT) {
      piece = "<VT>";
    } else if (c == kHT) {
      piece = "<HT>";
    } else if (c == 0xC2 && (next == 0xA0 || next == 0xAD)) {
      piece = next == 0xA0 ? "<NBSP>" : "<SHY>";
      used = 2;
    }
    // Text after the stop is lost. In an 8-byte field "abcd" and a tab would need 4 + 4 bytes
    // where 7 fit, so "abcd" remains.
    if (out.size() + piece.size() > textSize - 1) break;
    // A byte copied as it is has piece and used both 1; every descriptor is longer.
    if (piece.size() != 1 || used != 1) replaced = true;
    out.append(piece);
    i += used;
  }
  std::memcpy(text, out.data(), out.size());
  text[out.size()] = 0;
  return replaced;
}

bool checkNonPrintCharIn_2D(const char* text) {
  if (!text) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 32 || *p == 127) return true;
    // Reading p[1] stays inside the text, since after the last byte it meets the terminator.
    if (*p == 0xC2 && (p[1] == 0xA0 || p[1] == 0xAD)) return true;
  }
  return false;
}

// Characters of UTF-8 text above U+00FF: Latin-1 holds none of them.
std::string beyondLatin1_2D(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // C3 BF is U+00FF and C4 80 is U+0100, so a lead byte from C4 up is beyond Latin-1. Stray
    // continuation bytes are below C4 and are skipped.
    if (b >= 0xC4) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace quox
