// GS1 DataBar Expanded: data check, encodation method choice, compressed fields,
// general-purpose encoder and padding (ISO/IEC 24724 7.2.5).
#include "symbologies/databar/databar_expanded_encode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/check_digits.h"
#include "foundation/gs1_ai.h"
#include "foundation/gs1_ai.h"

namespace quox {

namespace {

struct GPCode {
  int16_t value;
  int16_t bits;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The general-purpose alphanumeric and ISO/IEC 646 sets (ISO/IEC 24724 tables 11 and 12)
// by byte, made when the program is compiled: value -1 for bytes a set lacks.
struct GPCodeTables {
  GPCode alnum[256], iso[256];
};

constexpr GPCodeTables makeGPCodeTables() {
  GPCodeTables t{};
  for (int c = 0; c < 256; ++c) t.alnum[c] = t.iso[c] = {-1, 0};
  for (int c = '0'; c <= '9'; ++c) t.alnum[c] = t.iso[c] = {static_cast<int16_t>(c - '0' + 5), 5};
  t.alnum[static_cast<unsigned char>(kFNC1)] = t.iso[static_cast<unsigned char>(kFNC1)] = {15, 5};
  for (int c = 'A'; c <= 'Z'; ++c) {
    t.alnum[c] = {static_cast<int16_t>(c - 'A' + 32), 6};
    t.iso[c] = {static_cast<int16_t>(c - 'A' + 64), 7};
  }
  for (int c = 'a'; c <= 'z'; ++c) t.iso[c] = {static_cast<int16_t>(c - 'a' + 90), 7};
  const std::string_view alnumPunct = "*,-./", isoPunct = "!\"%&'()*+,-./:;<=>?_ ";
  for (size_t i = 0; i < alnumPunct.size(); ++i)
    t.alnum[static_cast<unsigned char>(alnumPunct[i])] = {static_cast<int16_t>(58 + i), 6};
  for (size_t i = 0; i < isoPunct.size(); ++i)
    t.iso[static_cast<unsigned char>(isoPunct[i])] = {static_cast<int16_t>(232 + i), 8};
  return t;
}

constexpr GPCodeTables kGPCodes = makeGPCodeTables();

GPCode alnumCode(unsigned char c) { return kGPCodes.alnum[c]; }
GPCode isoCode(unsigned char c) { return kGPCodes.iso[c]; }

bool inAlnumSet(char c) { return alnumCode(static_cast<unsigned char>(c)).value >= 0; }
// Whether the ISO/IEC 646 set, the widest, encodes the byte.
bool encodable(char c) { return isoCode(static_cast<unsigned char>(c)).value >= 0; }
int numericValue(char c) { return c == kFNC1 ? 10 : c - '0'; }

// Characters from `from` (up to `count`, or to the end) all in the alphanumeric set.
bool nextAllAlnum(std::string_view t, size_t from, size_t count) {
  for (size_t k = from; k < t.size() && k < from + count; ++k)
    if (!inAlnumSet(t[k])) return false;
  return true;
}

// How many of `run` trailing digits before an FNC1 at `j` go to numeric mode:
// all, or one fewer when they are even and the FNC1 cannot start a pair.
size_t digitsLeavingBeforeFNC1(std::string_view t, size_t j, size_t run) {
  const bool pairable = j + 1 < t.size() && isDigit(t[j + 1]);
  return (run % 2 == 0 && !pairable) ? run - 1 : run;
}

struct RunEnd {
  size_t end;        // first character not in this run
  int16_t next;      // mode after the run
  const char* latch; // latch bits written after the run ("" for none)
};

RunEnd numericRun(std::string_view t, size_t i) {
  if (!isDigit(t[i]) && t[i] != kFNC1) return {i, kGPAlnum, "0000"};
  size_t j = i;
  while (j < t.size()) {
    if (t[j] == kFNC1 && (j - i) % 2 == 0 && !(j + 1 < t.size() && isDigit(t[j + 1]))) break;
    if (!isDigit(t[j]) && t[j] != kFNC1) break;
    ++j;
  }
  if (j == t.size()) return {j, kGPNumeric, ""};
  if ((j - i) % 2 == 1) --j;  // the odd digit is left for the next mode
  return {j, kGPAlnum, "0000"};
}

RunEnd alnumRun(std::string_view t, size_t i, bool startedAlnum) {
  if (startedAlnum && i == 0 && t.size() >= 4 && std::all_of(t.begin(), t.begin() + 4, isDigit))
    return {0, kGPNumeric, "000"};
  size_t digits = 0;
  for (size_t j = i; j < t.size(); ++j) {
    const char c = t[j];
    if (c == kFNC1) {
      if (digits == 0) return {j + 1, kGPNumeric, ""};  // FNC1 encoded here returns to numeric
      return {j - digitsLeavingBeforeFNC1(t, j, digits), kGPNumeric, "000"};
    }
    if (!inAlnumSet(c)) return {j, kGPIso646, "00100"};
    digits = isDigit(c) ? digits + 1 : 0;
    if (digits == 6) return {j - 5, kGPNumeric, "000"};
    if (digits >= 4 && j + 1 == t.size()) return {j + 1 - digits, kGPNumeric, "000"};
  }
  return {t.size(), kGPAlnum, ""};
}

RunEnd isoRun(std::string_view t, size_t i) {
  size_t digits = 0, alnums = 0;
  for (size_t j = i; j < t.size(); ++j) {
    const char c = t[j];
    if (c == kFNC1) {
      if (digits == 0) return {j + 1, kGPNumeric, ""};
      return {j - digitsLeavingBeforeFNC1(t, j, digits), kGPNumeric, "000"};
    }
    if (isDigit(c) && ++digits == 4) {
      if (nextAllAlnum(t, j + 1, 6)) return {j - 3, kGPNumeric, "000"};
      digits = 0;
    }
    if (inAlnumSet(c)) {
      if (++alnums == 5) {
        if (nextAllAlnum(t, j + 1, 5)) return {j - 4, kGPAlnum, "00100"};
        alnums = 0;
      }
    } else {
      alnums = 0;
      digits = 0;
    }
  }
  return {t.size(), kGPIso646, ""};
}

void encodeTableRun(std::string_view t, size_t from, size_t to, bool alnum, std::string& bits) {
  for (size_t k = from; k < to; ++k) {
    const GPCode code = alnum ? alnumCode(static_cast<unsigned char>(t[k])) : isoCode(static_cast<unsigned char>(t[k]));
    valueToBitStr(code.value, bits, code.bits);
  }
}

}  // namespace

void valueToBitStr(int64_t value, std::string& out, int width) {
  static_assert(std::endian::native == std::endian::little, "bytes of a word are written lowest first");
  width = std::clamp(width, 0, 32);
  if (width == 0) return;
  // Eight bits at a time: each spread over the eight bytes of a word, one a byte, most
  // significant first, and made '0' or '1'.
  char bits[32];
  uint64_t v = static_cast<uint64_t>(value) << (64 - width);
  for (int i = 0; i < width; i += 8, v <<= 8) {
    const uint64_t lanes = ((v >> 56) * 0x0101010101010101ull) & 0x0102040810204080ull;
    const uint64_t ones = (((lanes + 0x7f7f7f7f7f7f7f7full) >> 7) & 0x0101010101010101ull) | 0x3030303030303030ull;
    std::memcpy(bits + i, &ones, 8);
  }
  out.append(bits, size_t(width));
}

namespace {

// Four groups of three digits in 10 bits each; the twelve bytes are digits.
void twelveDigitGroups(const char* d, std::string& out) {
  for (int g = 0; g < 4; ++g, d += 3) valueToBitStr(100 * (d[0] - '0') + 10 * (d[1] - '0') + (d[2] - '0'), out, 10);
}

}  // namespace

bool checkGS1_13n(const std::string& d, std::string& out) {
  if (d.size() < 13 || !std::all_of(d.begin(), d.begin() + 13, isDigit)) return false;
  valueToBitStr(d[0] - '0', out, 4);
  twelveDigitGroups(d.data() + 1, out);
  return true;
}

bool checkGS1_9_12n(const std::string& d, std::string& out) {
  if (d.size() < 12 || !std::all_of(d.begin(), d.begin() + 12, isDigit)) return false;
  twelveDigitGroups(d.data(), out);
  return true;
}

bool numericEncode(std::string_view digits, int bitOffset, std::string& out, int maxBits, bool stacked) {
  const size_t n = digits.size();
  if (n % 2 == 1 && digits.back() == kFNC1) return false;
  int written = 0;
  for (size_t i = 0; i + 1 < n; i += 2, written += 7)
    valueToBitStr(11 * numericValue(digits[i]) + numericValue(digits[i + 1]) + 8, out, 7);
  if (n % 2 == 0) return true;
  const int d = numericValue(digits.back());
  bool short4 = false;
  int fill = 0;
  if (maxBits > 0) {
    const int remaining = maxBits - (bitOffset + written);
    if (remaining < 0) return false;
    short4 = remaining >= 4 && remaining <= 6;
    fill = remaining - 4;
  } else {
    const int total = bitOffset + written;
    int gap = (12 - total % 12) % 12;
    if (total + gap < 25) gap += 12;
    // A stacked symbol pads an even data character count by one more character,
    // so the 4-bit digit would no longer end the data: write the pair instead.
    if (stacked && ((total + gap) / 12) % 2 == 0) gap += 12;
    short4 = gap >= 4 && gap <= 6;
  }
  if (short4) {
    valueToBitStr(d + 1, out, 4);
    out.append(size_t(std::max(fill, 0)), '0');
  } else {
    valueToBitStr(11 * d + 10 + 8, out, 7);
  }
  return true;
}

bool checkGeneralPurpuseEncode(std::string_view text, int bitOffset, std::string* out, int maxBits,
                               int16_t& startMode, int16_t& finalMode, bool stacked) {
  if (text.empty()) return false;
  int16_t mode = (startMode < 0 || startMode >= 3) ? kGPNumeric : startMode;
  const bool startedAlnum = mode == kGPAlnum;
  const bool dry = out == nullptr;
  if (dry) startMode = -1;
  // Bits go straight onto `out`, taken back when the text does not fit.
  std::string scratch;
  std::string& bits = dry ? scratch : *out;
  const size_t start = bits.size();
  auto fail = [&bits, start] {
    bits.resize(start);
    return false;
  };
  size_t i = 0;
  for (size_t guard = 0; i < text.size() && guard < 8 * text.size() + 8; ++guard) {
    const RunEnd r = mode == kGPNumeric ? numericRun(text, i)
                     : mode == kGPAlnum ? alnumRun(text, i, startedAlnum)
                                        : isoRun(text, i);
    if (dry && r.end > i) {
      startMode = mode;
      return true;
    }
    if (mode == kGPNumeric) {
      if (!numericEncode(text.substr(i, r.end - i), bitOffset + int(bits.size() - start), bits, maxBits, stacked))
        return fail();
    } else {
      encodeTableRun(text, i, r.end, mode == kGPAlnum, bits);
    }
    bits += r.latch;
    i = r.end;
    mode = r.next;
  }
  if (i < text.size()) return fail();
  finalMode = mode;
  if (dry) return true;
  if (bits.size() > kRSSBitStrCapacity) return fail();
  return true;
}

bool checkAppID_3103(const std::string& a, std::string& out) {
  if (a.size() != 10 || a.compare(0, 4, "3103") != 0 || !std::all_of(a.begin(), a.end(), isDigit)) return false;
  const int v = std::stoi(a.substr(4));
  if (v >= 32768) return false;
  valueToBitStr(v, out, 15);
  return true;
}

bool checkAppID_3202_3203(const std::string& a, std::string& out) {
  if (a.size() != 10 || !std::all_of(a.begin(), a.end(), isDigit)) return false;
  const int v = std::stoi(a.substr(4));
  if (a.compare(0, 4, "3202") == 0 && v <= 9999) valueToBitStr(v, out, 15);
  else if (a.compare(0, 4, "3203") == 0 && v <= 22767) valueToBitStr(v + 10000, out, 15);
  else return false;
  return true;
}

bool checkAppID_392X(const std::string& a, int bitOffset, std::string& out, bool stacked) {
  if (a.size() < 5 || a.size() > 19 || !std::all_of(a.begin(), a.end(), isDigit)) return false;
  if (a.compare(0, 3, "392") != 0 || a[3] > '3') return false;
  valueToBitStr(a[3] - '0', out, 2);
  return numericEncode(a.substr(4), bitOffset + 2, out, 0, stacked);
}

bool checkAppID_393X(const std::string& a, int bitOffset, std::string& out, bool stacked) {
  if (a.size() < 8 || a.size() > 26 || !std::all_of(a.begin(), a.end(), isDigit)) return false;
  if (a.compare(0, 3, "393") != 0 || a[3] > '3') return false;
  valueToBitStr(a[3] - '0', out, 2);
  valueToBitStr(std::stoi(a.substr(4, 3)), out, 10);
  return numericEncode(a.substr(7), bitOffset + 12, out, 0, stacked);
}

bool getBitStr_YYMMDD(const std::string& date, std::string& out) {
  int yy = 0, mm = 0, dd = 0;
  if (date.size() < 6 || !checkYYMMDD(date.c_str(), &yy, &mm, &dd, true)) return false;
  const int v = yy * 384 + (mm - 1) * 32 + dd;
  if (v >= 38400) return false;
  valueToBitStr(v, out, 16);
  return true;
}

bool checkAppID_Weight_Date(const char* pattern, const std::string& a, std::string& out) {
  std::string field;
  if (a.size() < 10 || a.compare(0, 3, pattern, 3) != 0) return false;
  if (!std::all_of(a.begin() + 3, a.begin() + 10, isDigit) || a[4] != '0') return false;
  const int dp = a[3] - '0';
  valueToBitStr(dp * 100000 + std::stoi(a.substr(5, 5)), field, 20);
  if (a.size() == 10) {
    // Without a date: 3103 and 3202/3203 have their own methods.
    const bool kg = pattern[1] == '1';
    if ((kg && dp == 3) || (!kg && (dp == 2 || dp == 3))) return false;
    valueToBitStr(38400, field, 16);
  } else if (a.size() == 18 && a[10] == pattern[4] && a[11] == pattern[5]) {
    if (!getBitStr_YYMMDD(a.substr(12), field)) return false;
  } else {
    return false;
  }
  out += field;
  return true;
}

bool adjustBitStrToSymbNum(std::string& bits, bool latchFirst, int minChars, bool stacked) {
  int count = std::max(int((bits.size() + 11) / 12), minChars);
  if (stacked && count % 2 == 0) ++count;  // an even symbol character count
  if (count > 21) return false;
  std::string pad = latchFirst ? "0000" : "";
  while (bits.size() + pad.size() < size_t(12 * count)) pad += "00100";
  bits += pad.substr(0, size_t(12 * count) - bits.size());
  const size_t field = bits.find_first_not_of("01");
  if (field < 12 && field + 1 < bits.size()) {
    const int symbolChars = count + 1;
    bits[field] = symbolChars % 2 == 1 ? '1' : '0';
    bits[field + 1] = symbolChars > 14 ? '1' : '0';
  }
  return true;
}

namespace {

constexpr std::string_view kFNC1Descriptor = "<FNC 1>";

// Whether walkData would accept the data, and whether they hold "<FNC 1>"
// descriptors: the same walk, writing nothing.
bool scanData(std::string_view src, std::string_view excluded, bool& descriptors) {
  bool shownOnly[256] = {};
  for (char c : excluded) shownOnly[static_cast<unsigned char>(c)] = true;
  descriptors = false;
  for (size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '<' && src.substr(i, kFNC1Descriptor.size()) == kFNC1Descriptor) {
      descriptors = true;
      i += kFNC1Descriptor.size() - 1;
      continue;
    }
    if (c == kFNC1 || shownOnly[static_cast<unsigned char>(c)]) continue;
    if (!encodable(c)) return false;
  }
  return true;
}

// Walks the data: "<FNC 1>" descriptors (and, from the AI parser, byte 127) give
// FNC1; excluded characters are shown only; anything else must be encodable.
bool walkData(std::string_view src, std::string_view excluded, WalkedText& w) {
  constexpr std::string_view kDescriptor = kFNC1Descriptor;
  // Written through pointers into room for every byte, then cut to what was written.
  const size_t n = src.size();
  w.typed.resize(n);
  w.text.resize(n);
  w.typedPos.resize(n);
  w.descriptors = false;
  char* typed = w.typed.data();
  char* text = w.text.data();
  size_t* pos = w.typedPos.data();
  size_t typedCount = 0, textCount = 0;
  bool shownOnly[256] = {};
  for (char c : excluded) shownOnly[static_cast<unsigned char>(c)] = true;
  bool ok = true;
  for (size_t i = 0; i < n; ++i) {
    const char c = src[i];
    if (c == '<' && src.substr(i, kDescriptor.size()) == kDescriptor) {
      text[textCount] = kFNC1;
      pos[textCount++] = std::string::npos;
      w.descriptors = true;
      i += kDescriptor.size() - 1;
      continue;
    }
    if (c == kFNC1) {
      text[textCount] = kFNC1;
      pos[textCount++] = std::string::npos;
      continue;
    }
    typed[typedCount++] = c;
    if (shownOnly[static_cast<unsigned char>(c)]) continue;
    if (!encodable(c)) {
      ok = false;
      break;
    }
    text[textCount] = c;
    pos[textCount++] = typedCount - 1;
  }
  w.typed.resize(typedCount);
  w.text.resize(textCount);
  w.typedPos.resize(textCount);
  return ok;
}

}  // namespace

bool prepareGS1Text(std::string& data, const std::string& exceptChars, bool fixCheckDigits, WalkedText& w,
                    uint8_t& flag, DataReport* report) {
  DataReport unused;
  DataReport& said = report ? *report : unused;
  // DEL is this walk's own mark of FNC1: typed, it would vanish as one, where every other
  // control character is refused.
  if (data.find(kFNC1) != std::string::npos && exceptChars.find(kFNC1) == std::string::npos) {
    said.refuse("character not allowed in GS1 data: <DEL>");
    return false;
  }
  // The data as typed, for the report, on the stack when they fit the data field.
  char typedRoom[kRSSMaxDataLen];
  std::string typedLong;
  std::string_view typed;
  if (report) {
    if (data.size() <= sizeof typedRoom) {
      data.copy(typedRoom, data.size());
      typed = std::string_view(typedRoom, data.size());
    } else {
      typed = typedLong = data;
    }
  }
  // The record's list is a 32-byte zero-terminated field; the separator pair is
  // added after it, so the local copy has room for both.
  char listBuf[32 + 3] = {};
  exceptChars.copy(listBuf, 31);
  char separator = 0;
  for (char c : data)
    if (isAISeparatorPre(static_cast<unsigned char>(c), listBuf, sizeof listBuf)) {
      separator = c;
      break;
    }
  const std::string_view list = listBuf;
  const auto sep = static_cast<unsigned char>(separator);
  if (separator && fixCheckDigits) {
    checkDigitSSCC18(data, sep, list);
    checkDigitGTIN14(data, sep, list);
    if (data.size() > kRSSMaxDataLen) {
      said.refuse("too long: with its check digit the data passes the data field's " + std::to_string(kRSSMaxDataLen) + " bytes");
      return false;
    }
    flag = 1;
  }
  if (report && separator && !reportGS1Elements(typed, data, sep, *report, fixCheckDigits)) return false;
  // Data without descriptors are walked only once their FNC1s are in.
  bool descriptors = false;
  if (data.empty() || !scanData(data, list, descriptors) || (descriptors && !walkData(data, list, w))) {
    std::string outside;
    for (char c : data)
      if (list.find(c) == std::string::npos && (static_cast<unsigned char>(c) >= 128 || !encodable(c)) && c != kFNC1)
        outside += c;
    said.refuse(data.empty() ? "no data" : "character not allowed in GS1 data: " + shownCharacters(outside));
    return false;
  }
  if (!descriptors) {
    std::string rebuilt;
    if (!separator || !insertFNC1_forEAN128(data, rebuilt, static_cast<unsigned char>(kFNC1), sep)) {
      said.refuse("not GS1 data: application identifiers are written in brackets, e.g. (01)04912345123459(10)ABC");
      return false;
    }
    if (!walkData(rebuilt, list, w)) return false;
  }
  if (w.text.empty()) said.refuse("nothing to encode: every character is one the data shows only");
  return !w.text.empty();
}

namespace {

// AI (01) with 13 digits: the check digit is fixed or inserted in the shown text
// and left out of the encoded text.
bool takeGTIN(WalkedText& w, bool flag, RSSExpCheckOutput& out, std::string& encoded) {
  const std::string& t = w.text;
  unsigned char digits[14] = {13};
  std::copy_n(t.begin() + 2, 13, digits + 1);
  unsigned char cd = 0;
  calcCD_Mod10(digits, 3, false, &cd);
  if (flag) {
    // The 14th GTIN digit must be there: anything else in its place would be lost.
    if (t.size() < 16 || !isDigit(t[15]) || w.typedPos[15] == std::string::npos) return false;
    w.typed[w.typedPos[15]] = static_cast<char>(cd);
    encoded.assign(t, 2, 13).append(t, 16);
  } else {
    if (w.typed.size() + 1 > kRSSMaxDataLen || w.typedPos[14] == std::string::npos) return false;
    w.typed.insert(w.typedPos[14] + 1, 1, static_cast<char>(cd));
    encoded.assign(t, 2);
  }
  out.cdText.assign(1, static_cast<char>(cd));
  out.appID01 = true;
  return true;
}

// Methods "0100" to "0111111" for a GTIN of indicator 9 with a weight or price.
bool compressedMethod(const std::string& t, std::string& bits, bool& padded, bool& latchFirst, int& minChars,
                      bool stacked) {
  if (t.size() < 14 || t[0] != '9') return false;
  const std::string a = t.substr(13), gtin12 = t.substr(1, 12);
  std::string f;
  if (checkAppID_3103(a, f) || checkAppID_3202_3203(a, f)) {
    bits += a.compare(0, 3, "310") == 0 ? "0100" : "0101";
    checkGS1_9_12n(gtin12, bits);
    bits += f;
    padded = false;
    return true;
  }
  const int before = int(bits.size()) + 7 + 40;  // method and field bits ahead of the price
  if (checkAppID_392X(a, before, f, stacked) || checkAppID_393X(a, before, f, stacked)) {
    bits += a.compare(0, 3, "392") == 0 ? "0110022" : "0110122";
    checkGS1_9_12n(gtin12, bits);
    bits += f;
    padded = latchFirst = true;
    minChars = a.compare(0, 3, "392") == 0 ? 5 : 6;
    return true;
  }
  static const char* patterns[8] = {"310X11", "320X11", "310X13", "320X13",
                                    "310X15", "320X15", "310X17", "320X17"};
  for (int k = 0; k < 8; ++k) {
    f.clear();
    if (!checkAppID_Weight_Date(patterns[k], a, f)) continue;
    bits += "0111";
    valueToBitStr(k, bits, 3);
    checkGS1_9_12n(gtin12, bits);
    bits += f;
    padded = false;
    return true;
  }
  return false;
}

}  // namespace

bool checkRSSExpData(std::string& data, uint8_t& checkDigitFlag, bool stacked, bool composite,
                     const std::string& exceptChars, RSSExpCheckOutput& out) {
  out = RSSExpCheckOutput{};
  out.cdText.assign(1, ' ');  // no check digit until AI (01) is found
  if (data.empty() || data.size() > kRSSMaxDataLen) {
    out.report.refuse(data.empty() ? "no data" : "too long: the data field holds " + std::to_string(kRSSMaxDataLen) + " bytes");
    return false;
  }

  uint8_t flag = checkDigitFlag;
  std::string work = data;
  WalkedText w;
  if (!prepareGS1Text(work, exceptChars, true, w, flag, &out.report)) return false;
  // `data` before the check digit touches the shown text; the walked text is no longer
  // than the data it was walked from, so `work` holds it in the room it has.
  std::string& shown = work;
  shown.assign(w.typed);

  std::string& encoded = out.composedCodeStr;
  const bool ai01 = w.text.size() >= 15 && w.text.compare(0, 2, "01") == 0 &&
                    std::all_of(w.text.begin() + 2, w.text.begin() + 15, isDigit);
  // Every later failure is one of room: the bits pass what 22 symbol characters hold.
  auto tooLong = [&out] {
    out.report.refuse("too long for GS1 DataBar Expanded: one symbol holds 21 data characters");
    return false;
  };
  if (ai01 && !takeGTIN(w, flag != 0, out, encoded)) {
    out.report.refuse("the GTIN of (01) is cut short: it has 14 digits");
    return false;
  }
  if (!ai01) encoded = std::move(w.text);

  std::string bits;
  bits.reserve(12 * 22);  // a whole symbol's bits: never grown on the way
  bits = composite ? "1" : "0";
  bool padded = true, latchFirst = false;
  int minChars = 3;
  int16_t startMode = kGPNumeric, finalMode = kGPNumeric;
  if (!(ai01 && compressedMethod(encoded, bits, padded, latchFirst, minChars, stacked))) {
    if (ai01) {
      bits += "122";
      checkGS1_13n(encoded, bits);
      minChars = 4;
      if (encoded.size() > 13 &&
          !checkGeneralPurpuseEncode(std::string_view(encoded).substr(13), int(bits.size()), &bits, 0, startMode,
                                     finalMode, stacked))
        return tooLong();
    } else {
      bits += "0022";
      if (!checkGeneralPurpuseEncode(encoded, int(bits.size()), &bits, 0, startMode, finalMode, stacked))
        return tooLong();
    }
    latchFirst = finalMode == kGPNumeric;
  }
  if (padded && !adjustBitStrToSymbNum(bits, latchFirst, minChars, stacked)) return tooLong();
  if (bits.size() > kRSSBitStrCapacity) return tooLong();
  const int chars = int(bits.size() / 12) + 1;
  if (chars > 22) return tooLong();
  out.allSymbolCharsNum = static_cast<int16_t>(chars);
  out.bitStr = std::move(bits);
  out.typedDataStr = std::move(w.typed);
  checkDigitFlag = flag;
  data = std::move(shown);
  return true;
}

}  // namespace quox
