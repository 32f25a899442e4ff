// Code 128 and GS1-128: descriptors, code-set composition, data check and widths.
#include "symbologies/linear/code128.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/gs1_ai.h"

namespace quox {
namespace {

using namespace c128;

constexpr unsigned kSetA = 1, kSetB = 2, kSetC = 4;
constexpr size_t kMaxComposed = 249;

// Working bytes of one barcode on the stack: the data, its composition and its symbol
// values are a few hundred bytes at most, and taking them from the heap cost more than
// encoding them. Bytes beyond the room are dropped and mark the buffer full, which the
// composition reports as data it cannot take.
class Scratch {
 public:
  static constexpr size_t kRoom = 1024;

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  bool full() const { return full_; }
  std::string_view view() const { return {b_, n_}; }
  char& operator[](size_t i) { return b_[i]; }
  char operator[](size_t i) const { return b_[i]; }

  void reserve(size_t) {}  // the room is fixed
  Scratch& operator+=(char c) {
    if (n_ < kRoom)
      b_[n_++] = c;
    else
      full_ = true;
    return *this;
  }
  void append(std::string_view s) {
    if (s.size() == 1) {  // most appends: no library copy for one byte
      *this += s[0];
      return;
    }
    const size_t k = std::min(s.size(), kRoom - n_);
    std::memcpy(b_ + n_, s.data(), k);
    n_ += k;
    full_ = full_ || k < s.size();
  }
  void erase(size_t i) {
    std::memmove(b_ + i, b_ + i + 1, n_ - i - 1);
    --n_;
  }

 private:
  char b_[kRoom];  // left uninitialised: only the first n_ bytes are read
  size_t n_ = 0;
  bool full_ = false;
};

// The characters shown but not encoded, as 256 bits: asked of nearly every byte.
class ByteSet {
 public:
  explicit ByteSet(std::string_view chars) {
    for (unsigned char c : chars) bits_[c >> 6] |= uint64_t{1} << (c & 63);
  }
  bool has(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

 private:
  uint64_t bits_[4] = {};
};

// Bar/space widths of the symbol values 0..105 and the stop (ISO/IEC 15417 table 1).
constexpr const char* CODE128_CodeTable[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Sets in which the composition may place a byte (code128SetTable).
constexpr unsigned setsOf(unsigned char b) {
  if (b < 32) return kSetA;
  if (b >= '0' && b <= '9') return kSetA | kSetB | kSetC;
  if (b < 96) return kSetA | kSetB;
  if (b < 128) return kSetB;
  switch (b) {
    case kCodeA: return kSetB | kSetC;
    case kCodeB: return kSetA | kSetC;
    case kCodeC: case kShift: case kFNC2: case kFNC3: return kSetA | kSetB;
    case kFNC1: return kSetA | kSetB | kSetC;
    case kFNC4: return kSetA;
    case 255: return kSetB;
    default: return 0;
  }
}

// The composition asks this of each byte several times: looked up, not worked out.
unsigned code128Set(unsigned char b) {
  static constexpr auto kSets = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(setsOf(static_cast<unsigned char>(v)));
    return t;
  }();
  return kSets[b];
}

// Value of a byte in set A or B, -1 where the set does not hold it (CODE128_ConvertTable).
constexpr int valueInAB(unsigned char b, unsigned set) {
  if (b < 32) return set == kSetA ? b + 64 : -1;
  if (b < 96) return b - 32;
  if (b < 128) return set == kSetB ? b - 32 : -1;
  switch (b) {
    case kFNC1: return 102;
    case kFNC2: return 97;
    case kFNC3: return 96;
    default: return -1;
  }
}

// valueInAB looked up: [0] set A, [1] set B.
constexpr auto kValuesAB = [] {
  std::array<std::array<int8_t, 256>, 2> t{};
  for (unsigned v = 0; v < 256; ++v) {
    t[0][v] = static_cast<int8_t>(valueInAB(static_cast<unsigned char>(v), kSetA));
    t[1][v] = static_cast<int8_t>(valueInAB(static_cast<unsigned char>(v), kSetB));
  }
  return t;
}();

const char* const kDescriptors[41] = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>", "<HT>", "<LF>",
    "<VT>", "<FF>", "<CR>", "<SO>", "<SI>", "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>", "<SUB>", "<ESC>", "<FS>", "<GS>", "<RS>", "<US>", "<DEL>",
    "<CODE A>", "<CODE B>", "<CODE C>", "<SHIFT>", "<FNC 1>", "<FNC 2>", "<FNC 3>", "<FNC 4>"};

unsigned char descriptorByte(int index) {
  if (index < 32) return static_cast<unsigned char>(index);
  if (index == 32) return 127;
  return static_cast<unsigned char>(kCodeA + (index - 33));
}

const char* alternativeDescriptor(int index) {
  switch (index) {
    case 9: return "<TAB>";
    case 28: return "<IS4>";
    case 29: return "<IS3>";
    case 30: return "<IS2>";
    case 31: return "<IS1>";
    default: return "";
  }
}

// Index of the descriptor at text[i] ("<" there) and its length, or -1.
int matchDescriptor(std::string_view text, size_t i, size_t& len) {
  static constexpr size_t kCloseAt[] = {3, 4, 6, 7};
  len = 0;
  for (size_t off : kCloseAt)
    if (i + off < text.size() && text[i + off] == '>') {
      len = off + 1;
      break;
    }
  if (len == 0) return -1;
  std::string_view name = text.substr(i, len);
  for (int k = 0; k < 41; ++k)
    if (name == kDescriptors[k] || name == alternativeDescriptor(k)) return k;
  return -1;
}

// The composition state of the automatic and fixed modes.
class Composer {
 public:
  Composer(std::string_view d, const ByteSet& e, bool gs1, Scratch& k) : D(d), E(e), gs1_(gs1), K(k) {}

  bool run(short mode) {
    for (size_t i = 0; i < D.size() && ok_; ++i) {
      unsigned char c = D[i];
      if (E.has(c)) continue;
      if (code128Set(c) == 0) return false;  // no code set holds it
      if (mode == code_set::kPreferA || mode == code_set::kPreferB) {
        unsigned first = mode == code_set::kPreferA ? kSetA : kSetB;
        unsigned second = first == kSetA ? kSetB : kSetA;
        if (code128Set(c) & first) {
          ruleFor(first, i);
        } else if (cur_ == 0 || !(code128Set(c) & second)) {
          return false;
        } else {
          ruleFor(second, i);
        }
      } else if (isDigitByte(c) || c == kFNC1) {
        i = digitRun(i);
      } else if (mode == code_set::kAutoDigitsFirst && cur_ == 0) {
        return false;
      } else if (code128Set(c) & cur_ & (kSetA | kSetB)) {
        copyThrough(i);  // what single() comes to when set A or B goes on: most bytes
      } else {
        single(i);
      }
    }
    if (!ok_) return false;
    K.append(D.substr(h_));  // excluded bytes the scan passed over at the end
    return true;
  }

 private:
  std::string_view D;
  const ByteSet& E;
  bool gs1_;
  Scratch& K;
  unsigned cur_ = 0;
  size_t h_ = 0;
  bool ok_ = true;

  bool in(size_t p, unsigned set) const { return p < D.size() && (code128Set(D[p]) & set); }
  bool isLast(size_t p) const { return p + 1 >= D.size(); }
  static unsigned char codeOf(unsigned set) { return set == kSetA ? kCodeA : set == kSetB ? kCodeB : kCodeC; }

  void copyThrough(size_t p) {
    if (p + 1 > h_) K.append(D.substr(h_, p + 1 - h_));
    h_ = std::max(h_, p + 1);
  }
  void start(unsigned set) {
    K += static_cast<char>(codeOf(set));
    if (gs1_) K += static_cast<char>(kFNC1);
    cur_ = set;
  }
  void ruleFor(unsigned set, size_t p) { set == kSetA ? setA(p) : setB(p); }

  void single(size_t p) {
    if (in(p, kSetB))
      setB(p);
    else if (in(p, kSetA))
      setA(p);
    else
      ok_ = false;
  }

  void setB(size_t p) {
    if (cur_ == kSetA) {
      if (!in(p, kSetA)) {
        if (isLast(p) || in(p + 1, kSetA)) {
          K += static_cast<char>(kShift);
        } else {
          K += static_cast<char>(kCodeB);
          cur_ = kSetB;
        }
      }
    } else if (cur_ == kSetC) {
      K += static_cast<char>(kCodeB);
      cur_ = kSetB;
    } else if (cur_ == 0) {
      start(kSetB);
    }
    copyThrough(p);
  }

  void setA(size_t p) {
    if (cur_ == kSetC) {
      K += static_cast<char>(kCodeA);
      cur_ = kSetA;
    } else if (cur_ == 0) {
      start(kSetA);
    } else if (cur_ == kSetB) {
      switchFromB(p);
    }
    copyThrough(p);
  }

  // In B a set-A-only character: when everything since the last CODE B or SHIFT
  // is also in A, that stretch goes to A as a whole.
  void switchFromB(size_t p) {
    for (size_t j = K.size(); j-- > 0;) {
      unsigned char b = K[j];
      if (E.has(b)) continue;
      if (b == kCodeB || b == kShift) {
        K[j] = static_cast<char>(kCodeA);
        cur_ = kSetA;
        return;
      }
      if (!(code128Set(b) & kSetA)) break;
    }
    if (isLast(p) || in(p + 1, kSetB)) {
      K += static_cast<char>(kShift);
    } else {
      K += static_cast<char>(kCodeA);
      cur_ = kSetA;
    }
  }

  // A run of digits (with FNC1 and excluded bytes) from i; returns the last
  // position handled.
  size_t digitRun(size_t i) {
    size_t e = i;
    if (static_cast<unsigned char>(D[i]) != kFNC1)
      while (e + 1 < D.size() && (isDigitByte(D[e + 1]) || D[e + 1] == static_cast<char>(kFNC1) ||
                                  E.has(D[e + 1])))
        ++e;
    size_t n = 0, t = 0, p1 = i, pn = i, f = 0;
    bool F = false, leading = true;
    for (size_t p = i; p <= e; ++p) {
      unsigned char c = D[p];
      if (isDigitByte(c)) {
        ++t;
        if (leading) {
          if (n == 0) p1 = p;
          ++n;
          pn = p;
        }
      } else if (c == kFNC1 && leading) {
        leading = false;
        if (n > 0) {
          F = true;
          f = p;
        }
      }
    }
    if (n == 0) {  // a lone FNC1: after the start code once a set is current
      if (cur_ != 0) copyThrough(i);
      return i;
    }
    if (n == 1) {
      single(i);
      return i;
    }
    if ((cur_ == kSetA || cur_ == kSetB) && n % 2 == 1) {
      copyThrough(p1);
      --n;
      --t;
    }
    bool takeC = n >= 4 || cur_ == kSetC || (cur_ == 0 && n == 2 && (e + 1 == D.size() || F)) ||
                 (gs1_ && cur_ == 0 && n == 3 && F) || (n == 2 && t >= 4);
    if (!takeC) {
      // The run's last encodable byte chooses the set for the whole run; trailing
      // excluded bytes follow with the next copy.
      size_t last = e;
      while (last > i && E.has(D[last])) --last;
      single(last);
      return e;
    }
    if (cur_ != kSetC) {
      bool wasNone = cur_ == 0;
      K += static_cast<char>(kCodeC);
      if (wasNone && gs1_) K += static_cast<char>(kFNC1);
      cur_ = kSetC;
    }
    if (n % 2 == 0) {
      size_t through = (F && f > pn) ? f : pn;
      copyThrough(through);
      return through;
    }
    // Odd: the last leading digit leaves set C.
    copyThrough(pn - 1);
    single(pn - 1);
    return pn - 1;
  }
};

// A check value (0..102) as "%3ld" prints it, without the formatting machinery.
void threeWide(long v, std::string& out) {
  out.assign(3, ' ');
  for (size_t i = 3; i-- > 0 && (v > 0 || i == 2); v /= 10) out[i] = static_cast<char>('0' + v % 10);
}

// Symbol values written in place, with their sum weighted by position (the start value's
// weight is 1) for the check value.
struct ValueWriter {
  char* out;
  size_t count = 0;
  long sum = 0;

  void start(int v) {
    out[0] = static_cast<char>(v);
    count = 1;
    sum = v;
  }
  ValueWriter& operator+=(char v) {
    sum += static_cast<long>(count) * static_cast<unsigned char>(v);
    out[count++] = v;
    return *this;
  }
};

// Symbol values of a composed sequence, start value first; false when invalid.
bool valuesOf(std::string_view composed, const ByteSet& excepted, ValueWriter& out) {
  unsigned cur = composed[0] == static_cast<char>(kCodeA) ? kSetA : composed[0] == static_cast<char>(kCodeB) ? kSetB : kSetC;
  out.start(103 + (cur == kSetA ? 0 : cur == kSetB ? 1 : 2));
  bool shifted = false;
  for (size_t i = 1; i < composed.size(); ++i) {
    unsigned char b = composed[i];
    unsigned set = shifted ? (cur == kSetA ? kSetB : kSetA) : cur;
    if (b >= kCodeA && b <= kShift) {  // one test passes the data bytes
      if (b == kShift) {
        if (cur == kSetC || shifted) return false;
        out += static_cast<char>(98);
        shifted = true;
        continue;
      }
      unsigned named = b == kCodeA ? kSetA : b == kCodeB ? kSetB : kSetC;
      if (named == cur || shifted) return false;
      out += static_cast<char>(b == kCodeA ? 101 : b == kCodeB ? 100 : 99);
      cur = named;
      continue;
    }
    if (excepted.has(b)) continue;
    if (b >= kFNC4) {  // FNC4 or 255
      if (set == kSetC) return false;
      out += static_cast<char>(set == kSetA ? 101 : 100);
    } else if (set != kSetC) {
      const int v = kValuesAB[set == kSetA ? 0 : 1][b];
      if (v < 0) return false;
      out += static_cast<char>(v);
    } else if (isDigitByte(b)) {
      size_t j = i + 1;
      while (j < composed.size() && excepted.has(composed[j])) ++j;
      if (j >= composed.size() || !isDigitByte(composed[j])) return false;  // a lone digit in C
      out += static_cast<char>((b - '0') * 10 + (composed[j] - '0'));
      i = j;
    } else if (b == kFNC1) {
      out += static_cast<char>(102);
    } else {
      return false;
    }
    shifted = false;
  }
  return !shifted;  // a SHIFT must be followed by the character it shifts
}

// Code 128 encodes CR and LF (set A), so a line break typed is kept; GS1 data has none
// to keep (its check refuses them first).
template <class Out>
bool descriptorsToBytes(std::string_view text, Out& out, bool gs1) {
  if (text.size() > kMaxComposed) return false;
  copyWithDescriptors(
      text, out,
      [gs1](std::string_view s, size_t i, size_t& len) {
        const int k = matchDescriptor(s, i, len);
        return k < 0 ? -1 : gs1 ? kDropDescriptor : int(descriptorByte(k));
      },
      !gs1);
  return true;
}

// The rules typed data breaks before any code set is chosen, in the report; false when
// it breaks one.
bool typedDataAllowed(std::string_view data, const Code128Options& opt, DataReport& report) {
  if (data.empty()) {
    report.refuse("no data");
    return false;
  }
  const ByteSet excepted(opt.exceptChars);
  std::string outside;
  for (size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c < 0x80 || excepted.has(c)) continue;
    size_t end = i + 1;
    while (end < data.size() && (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80) ++end;
    outside.append(data.substr(i, end - i));
    i = end - 1;
  }
  if (!outside.empty()) {
    report.refuse("character not allowed: " + shownCharacters(outside) + " (Code 128 encodes ASCII characters only)");
    return false;
  }
  if (opt.gs1_f && data.find_first_of("\r\n") != std::string_view::npos) {
    report.refuse("character not allowed: a line break (GS1 data holds no control characters)");
    return false;
  }
  return true;
}

// GS1 General Specifications: at most 48 data characters in one GS1-128 symbol, the
// application identifiers and FNC1 separators included.
constexpr size_t kGS1DataCharacters = 48;

size_t gs1DataCharacters(std::string_view withFNC1, unsigned char separator) {
  size_t n = 0;
  for (unsigned char c : withFNC1)
    if (separator == 0 || !isGS1Separator(c, separator)) ++n;
  return n;
}

// Composition of the automatic and fixed modes (codeSet 0 to 3): data bytes with the
// CODE/SHIFT/FNC1 bytes the program chooses. False for data a mode cannot start with or
// a byte no code set holds.
bool composeCode128(std::string_view data, const ByteSet& excepted, short mode, bool gs1, Scratch& composed) {
  if (data.empty() || data.size() > kMaxComposed) return false;
  Composer c(data, excepted, gs1, composed);
  if (!c.run(mode) || composed.full()) return false;
  unsigned char first = composed.empty() ? 0 : composed[0];
  return first >= kCodeA && first <= kCodeC;
}

// Removes redundant code changes and turns CODE B, x, CODE A|C into SHIFT, x.
void postPassCode128(Scratch& k) {
  if (k.empty()) return;
  unsigned char last = k[0];
  for (size_t j = 1; j < k.size(); ++j) {
    unsigned char b = k[j];
    if (b < kCodeA || b > kCodeC) continue;
    if (b == last) {
      k.erase(j--);
    } else if (last == kCodeA && b == kCodeB && j + 2 < k.size() &&
               (static_cast<unsigned char>(k[j + 2]) == kCodeA || static_cast<unsigned char>(k[j + 2]) == kCodeC)) {
      k[j] = static_cast<char>(kShift);
    } else {
      last = b;
    }
  }
}

bool checkComposed(std::string_view composed, const ByteSet& excepted, bool limitFlag, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(2, '?');
  if (composed.empty() || (limitFlag && composed.size() > kMaxComposed)) return false;
  unsigned char first = composed[0];
  if (first < kCodeA || first > kCodeC) return false;
  // One value at most per composed byte, and the check value: written in place, cut to length.
  std::string values(composed.size() + 1, '\0');
  ValueWriter w{values.data()};
  if (!valuesOf(composed, excepted, w)) return false;
  if (limitFlag) {
    const long check = w.sum % 103;
    values[w.count++] = static_cast<char>(check);
    threeWide(check, result.cdText);
  }
  values.resize(w.count);
  std::string typed(composed.size(), '\0');  // the printable bytes, cut to length
  char* t = typed.data();
  for (unsigned char b : composed)
    if (b >= 32 && b <= 126) *t++ = static_cast<char>(b);
  typed.resize(size_t(t - typed.data()));
  result.typedDataStr = std::move(typed);
  result.composedCodeStr = std::move(values);
  return true;
}

// Whether the data holds a CODE A/B/C or SHIFT byte (247 to 250). Eight bytes at a time
// until a word may hold one: a byte is 247 or more when its top bit is set both as read
// and after 9 is added to its low seven bits (no carry crosses into the next byte).
bool holdsCodeBytes(std::string_view d) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F, kNine = 0x0909090909090909, kTop = 0x8080808080808080;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= d.size(); i += sizeof(uint64_t)) {
    uint64_t w;
    std::memcpy(&w, d.data() + i, sizeof w);
    if (((w & kLow7) + kNine) & w & kTop) break;
  }
  for (; i < d.size(); ++i)
    if (static_cast<unsigned char>(d[i]) >= kCodeA && static_cast<unsigned char>(d[i]) <= kShift) return true;
  return false;
}

// The byte that brackets the GS1 identifiers: the first one that is no letter, digit or
// colon; 0 for none.
unsigned char firstSeparator(std::string_view d) {
  for (unsigned char c : d) {
    const bool alnum = isDigitByte(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    if (!alnum && c != ':' && c < 128) return c;
  }
  return 0;
}

// The GS1 steps on the data: check digits corrected (the result in dataOut), then FNC1
// written where a variable-length field ends.
bool prepareGS1(std::string& d, const Code128Options& opt, unsigned char separator,
                std::string_view exclusions, std::string& dataOut, DataReport& report) {
  if (opt.feeProxy_f) {
    if (!checkFeeProxyCheckDigit(d)) {
      report.refuse("payment data has 43 digits, or 44 with its check digit");
      return false;
    }
  } else {
    const std::string typed = d;
    checkDigitSSCC18(d, separator, exclusions);
    checkDigitGTIN14(d, separator, exclusions);
    if (!reportGS1Elements(typed, d, separator, report)) return false;
  }
  if (d.size() > kMaxPStrLen) {  // the corrected data must fit the record
    report.refuse("too long: with its check digit the data passes the data field's " + std::to_string(kMaxPStrLen) + " bytes");
    return false;
  }
  dataOut = d;
  if (separator != 0) {
    std::string withFNC1;
    if (!insertFNC1_forEAN128(d, withFNC1, kFNC1, separator)) {
      report.refuse("not GS1 data: application identifiers are written in brackets, e.g. (01)04912345123459(10)ABC");
      return false;
    }
    d = std::move(withFNC1);
  }
  if (const size_t n = gs1DataCharacters(d, separator); !opt.feeProxy_f && n > kGS1DataCharacters) {
    report.refuse("too long for GS1-128: one symbol holds " + std::to_string(kGS1DataCharacters) +
                  " data characters, the data has " + std::to_string(n) + " (identifiers and FNC1 included)");
    return false;
  }
  return true;
}

}  // namespace

bool ctrlDescriptorToCode_Code128(std::string_view text, std::string& out, bool gs1) {
  out.clear();
  return descriptorsToBytes(text, out, gs1);
}

bool checkCODE128Data(std::string_view composed, std::string_view exceptChars, bool limitFlag,
                      CheckResult& result) {
  return checkComposed(composed, ByteSet(exceptChars), limitFlag, result);
}

ASErr makeupCode128Data(std::string_view data, const Code128Options& opt, CheckResult& result,
                        std::string& dataOut) {
  result.clearStrings();
  result.cdText.assign(2, '?');
  dataOut = std::string(data);
  if (!typedDataAllowed(data, opt, result.report)) return kInvalidDataErr;
  Scratch plain;
  if (opt.codeSet == code_set::kManual) {
    if (!descriptorsToBytes(data, plain, false)) return kInvalidDataErr;
    return checkComposed(plain.view(), ByteSet(opt.exceptChars), true, result) ? kNoErr : kInvalidDataErr;
  }
  if (!descriptorsToBytes(data, plain, opt.gs1_f)) return kInvalidDataErr;
  std::string exclusions;
  if (opt.gs1_f && opt.feeProxy_f) {
    for (unsigned char c = 33; c < 127; ++c)
      if (!isDigitByte(c) && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) exclusions += static_cast<char>(c);
  } else {
    exclusions = opt.exceptChars;
  }
  std::string_view d = plain.view();
  if (holdsCodeBytes(d)) {  // the program chooses code sets here
    result.report.refuse("<CODE A>, <CODE B>, <CODE C> and <SHIFT> are taken with the manual code set only");
    return kInvalidDataErr;
  }
  std::string gs1;
  if (opt.gs1_f) {
    const unsigned char separator = firstSeparator(d);
    if (separator != 0) {
      exclusions += static_cast<char>(separator);
      exclusions += static_cast<char>(gs1SeparatorPartner(separator));
    }
    gs1.assign(d);
    if (!prepareGS1(gs1, opt, separator, exclusions, dataOut, result.report)) return kInvalidDataErr;
    d = gs1;
  }
  const ByteSet excepted(exclusions);
  Scratch k;
  short mode = opt.gs1_f ? code_set::kAuto : opt.codeSet;
  if (!composeCode128(d, excepted, mode, opt.gs1_f, k)) return kInvalidDataErr;
  postPassCode128(k);
  return checkComposed(k.view(), excepted, true, result) ? kNoErr : kInvalidDataErr;
}

std::string convV3DataToV4Data(std::string_view data, short startSet) {
  std::string out;
  if (startSet >= 1 && startSet <= 3) out = kDescriptors[32 + startSet];
  for (unsigned char c : data) {
    if (c < 161 || c > 205) {
      if (out.size() + 1 > kMaxComposed) break;
      out += static_cast<char>(c);
      continue;
    }
    int k = c - 161;
    const char* name = k < 32 ? kDescriptors[k]
                       : k < 38 ? kDescriptors[33 + (k - 32) % 3]
                       : k < 43 ? kDescriptors[36 + (k - 38)]
                       : k == 43 ? kDescriptors[40]
                                 : kDescriptors[32];
    std::string_view n(name);
    if (out.size() + n.size() > kMaxComposed) break;
    out += n;
  }
  return out;
}

std::vector<int> code128Widths(std::string_view values) {
  // The table's digits as numbers: six per value, the stop's seven apart.
  static constexpr auto kWidths = [] {
    std::array<std::array<int, 6>, 106> t{};
    for (size_t v = 0; v < t.size(); ++v)
      for (size_t k = 0; k < 6; ++k) t[v][k] = CODE128_CodeTable[v][k] - '0';
    return t;
  }();
  static constexpr auto kStop = [] {
    std::array<int, 7> t{};
    for (size_t k = 0; k < 7; ++k) t[k] = CODE128_CodeTable[106][k] - '0';
    return t;
  }();
  // Room for every value, cut to the values the table holds (all of them in a checked code).
  std::vector<int> widths(6 * values.size() + kStop.size());
  int* out = widths.data();
  for (unsigned char v : values)
    if (v < kWidths.size()) out = std::copy(kWidths[v].begin(), kWidths[v].end(), out);
  out = std::copy(kStop.begin(), kStop.end(), out);
  widths.resize(size_t(out - widths.data()));
  return widths;
}

}  // namespace quox
