// Tag value forms, kind and marker tags, and the walks over barcode art.
#include "foundation/art_tags.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/pstring.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"

namespace quox {

namespace {

constexpr size_t kTagTextMax = 255;

ASErr setText(AIArtHandle art, const char* name, const char* text) {
  return sAITag->SetTag(art, name, kTagString, text);
}

// The tag's text, or null with the host's status.
ASErr getText(AIArtHandle art, const char* name, const char** text) {
  *text = nullptr;
  return sAITag->GetTag(art, name, kTagString, text);
}

template <class T>
ASErr scanTag(AIArtHandle art, const char* name, const char* format, T* value) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  T parsed{};
  if (std::sscanf(text, format, &parsed) == 1) *value = parsed;
  return kNoErr;
}

// The digits of a plain decimal ("-3", "26.590000"): where they end, or null when the
// text is anything else. `nonZero` tells whether a digit other than 0 was met.
const char* plainDecimalEnd(const char* text, bool& nonZero) {
  const char* p = text + (*text == '-');
  nonZero = false;
  for (int part = 0; part < 2; ++part) {
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) nonZero |= *p != '0';
    if (p == digits) return nullptr;
    if (part == 0 && *p != '.') break;
    if (part == 0) ++p;
  }
  return *p == '\0' ? p : nullptr;
}

// A number of a tag text; "nan", "inf" and values out of range read as absent. A
// barcode's regeneration reads some twenty: a plain decimal with a normal (or exactly
// zero) value is read by from_chars, which rounds as strtod does; the rest by strtod.
bool finiteTagNumber(const char* text, double* value) {
  bool nonZero = false;
  if (const char* end = plainDecimalEnd(text, nonZero)) {
    double v = 0;
    const auto r = std::from_chars(text, end, v);
    if (r.ec == std::errc() && r.ptr == end && (std::isnormal(v) || (v == 0 && !nonZero))) {
      *value = v;
      return true;
    }
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

ASErr setWithCheck(AIArtHandle art, const char* name, const char* text) {
  const ASErr err = setText(art, name, text);
  return err == kBadTagDataErr ? kNoErr : err;
}

bool isKindTagName(const char* name) {
  const size_t len = std::strlen(name);
  const size_t prefix = std::strlen(kKindTagPrefix);
  return len >= prefix + 2 && std::strncmp(name, kKindTagPrefix, prefix) == 0 && name[len - 1] == '_' &&
         name[len - 2] == '_';
}

// Symbology code of a kind tag name, current or older; -1 when not in the table.
int16_t codeOfKindTag(AIArtHandle art, const char* name) {
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    const SymbologyKind* row = symbologyByPanelKind(k);
    const bool match = std::strcmp(row->kindTag, name) == 0 ||
                       (row->legacyKindTag && std::strcmp(row->legacyKindTag, name) == 0);
    if (!match) continue;
    // Code 128 and GS1-128 share one tag: the Code 128 row's test tells them apart.
    if (row->symbologyCode == 11 || row->symbologyCode == 12) {
      const SymbologyKind* c128 = symbologyByCode(11);
      return c128->ops.isEAN128Complete && c128->ops.isEAN128Complete(art) ? 12 : 11;
    }
    return row->symbologyCode;
  }
  return -1;
}

AIArtHandle firstChild(AIArtHandle art) {
  AIArtHandle child = nullptr;
  sAIArt->GetArtFirstChild(art, &child);
  return child;
}

// Millionths of |value| rounded to nearest, ties to even, as printf rounds the exact
// binary value; false when they do not fit 64 bits or the value is below 2^-74 (then
// the caller takes the general path). value = m * 2^-k exactly, so m * 10^6 (under
// 2^73) shifted right by k is the quotient and the bits shifted out the remainder.
bool millionths(double value, uint64_t* out) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int exponent = int((bits >> 52) & 0x7FF);
  if (exponent == 0 || exponent == 0x7FF) return false;  // zero, subnormal, not finite
  const int k = 1075 - exponent;
  if (k < 0 || k > 126) return false;
  using U128 = unsigned __int128;
  const U128 scaled = U128((bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52)) * 1000000u;
  U128 q = k ? scaled >> k : scaled;
  if (k) {
    const U128 rest = scaled - (q << k), half = U128(1) << (k - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
  }
  if (q >> 64) return false;
  *out = uint64_t(q);
  return true;
}

// The text printf's "%.6f" gives, appended to out. A barcode's tags hold some twenty
// reals per regeneration: most are written from their millionths, the rest by
// to_chars with a precision, which rounds exactly as printf does (printf keeps the
// rare infinity and NaN).
void appendFixed6(std::string& out, double value) {
  char text[400];
  size_t n = 0;
  if (uint64_t q = 0; millionths(value, &q)) {
    if (std::signbit(value)) text[n++] = '-';
    n = size_t(std::to_chars(text + n, text + sizeof text, q / 1000000).ptr - text);
    text[n++] = '.';
    uint64_t fraction = q % 1000000;
    for (size_t i = 6; i-- > 0; fraction /= 10) text[n + i] = char('0' + fraction % 10);
    n += 6;
  } else if (std::isfinite(value)) {
    n = size_t(std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr - text);
  } else {
    n = size_t(std::max(0, std::snprintf(text, sizeof text, "%.6f", value)));
  }
  out.append(text, n);
}

void appendInt(std::string& out, long long value) {
  char text[24];
  out.append(text, size_t(std::to_chars(text, text + sizeof text, value).ptr - text));
}

bool hasMembers(AIArtHandle art) {
  int16_t type = kUnknownArt;
  sAIArt->GetArtType(art, &type);
  return type == kGroupArt || type == kCompoundPathArt;
}

}  // namespace

ASErr setTagBool(AIArtHandle art, const char* name, bool value) { return setText(art, name, value ? "1" : "0"); }

ASErr getTagBool(AIArtHandle art, const char* name, uint8_t* value) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  *value = std::strcmp(text, "1") == 0 ? 1 : 0;
  return kNoErr;
}

ASErr setTagShort(AIArtHandle art, const char* name, int16_t value) {
  std::string text;
  appendInt(text, value);
  return setText(art, name, text.c_str());
}

ASErr getTagShort(AIArtHandle art, const char* name, int16_t* value) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  // Most are a few plain digits, read as sscanf's "%hd" reads them; the rest by sscanf.
  const size_t length = std::strlen(text);
  int parsed = 0;
  const auto r = std::from_chars(text, text + length, parsed);
  if (length <= 6 && r.ec == std::errc() && r.ptr == text + length && parsed >= INT16_MIN &&
      parsed <= INT16_MAX) {
    *value = int16_t(parsed);
    return kNoErr;
  }
  return scanTag(art, name, "%hd", value);
}

ASErr setTagLong(AIArtHandle art, const char* name, int64_t value) {
  std::string text;
  appendInt(text, value);
  return setText(art, name, text.c_str());
}

ASErr getTagLong(AIArtHandle art, const char* name, int64_t* value) {
  long long v = 0;
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  if (std::sscanf(text, "%lld", &v) == 1) *value = v;
  return kNoErr;
}

ASErr setTagAIReal(AIArtHandle art, const char* name, double value) {
  std::string text;
  appendFixed6(text, value);
  if (text[0] == '-') text[0] = '_';  // the minus sign is kept out of tag texts
  return setText(art, name, text.c_str());
}

ASErr getTagAIReal(AIArtHandle art, const char* name, double* value) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  std::string t = text;
  if (!t.empty() && t[0] == '_') t[0] = '-';
  finiteTagNumber(t.c_str(), value);
  return kNoErr;
}

ASErr getTagFixed(AIArtHandle art, const char* name, int32_t* value) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  if (!*text) {
    *value = 0;
    return kNoErr;
  }
  double f = 0;
  if (!finiteTagNumber(text, &f)) return kNoErr;
  const double fixed = std::trunc(static_cast<double>(static_cast<float>(f)) * 65536.0);
  // A value beyond 16.16 fixed point saturates instead of overflowing the field.
  if (std::isnan(fixed)) *value = 0;
  else if (fixed >= 2147483647.0) *value = INT32_MAX;
  else if (fixed <= -2147483648.0) *value = INT32_MIN;
  else *value = static_cast<int32_t>(fixed);
  return kNoErr;
}

ASErr setTagChar(AIArtHandle art, const char* name, const char* value) {
  char text[kTagTextMax + 1];
  copyCStrCut(value, text, sizeof text);
  return setText(art, name, text);
}

ASErr getTagChar(AIArtHandle art, const char* name, char* value, size_t size) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  copyCStrCut(text, value, size);
  return kNoErr;
}

ASErr setTagUChar(AIArtHandle art, const char* name, const unsigned char* value) {
  char text[kTagTextMax + 1];
  std::memcpy(text, value + 1, value[0]);
  text[value[0]] = 0;
  return setText(art, name, text);
}

ASErr getTagUChar(AIArtHandle art, const char* name, unsigned char* value) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  char c[kTagTextMax + 1];
  copyCStrCut(text, c, sizeof c);
  const size_t n = std::strlen(c);
  std::memcpy(value + 1, c, n);
  value[0] = static_cast<unsigned char>(n);
  return kNoErr;
}

ASErr setTagUCharWithCheck(AIArtHandle art, const char* name, const unsigned char* value) {
  char text[kTagTextMax + 1];
  std::memcpy(text, value + 1, value[0]);
  text[value[0]] = 0;
  return setWithCheck(art, name, text);
}

ASErr setTagCharWithCheck(AIArtHandle art, const char* name, const char* value) {
  return setWithCheck(art, name, value);
}

// An absent tag is no failure of a data read: it only raises the missing flag.
static ASErr missingAsFlag(ASErr err, uint8_t* missing) {
  *missing = err == kTagNotFoundErr ? 1 : 0;
  return *missing ? kNoErr : err;
}

ASErr getTagUCharWithCheck(AIArtHandle art, const char* name, unsigned char* value, uint8_t* missing) {
  return missingAsFlag(getTagUChar(art, name, value), missing);
}

ASErr getTagCharWithCheck(AIArtHandle art, const char* name, char* value, size_t size, uint8_t* missing) {
  return missingAsFlag(getTagChar(art, name, value, size), missing);
}

void formatTagAIColor(const AIColor& color, char* text, size_t size) {
  const int16_t type = static_cast<int16_t>(color.kind);
  const AIColorUnion& u = color.c;
  std::string out;
  appendInt(out, type);
  auto reals = [&out](std::initializer_list<double> values) {
    for (double v : values) {
      out += ',';
      appendFixed6(out, v);
    }
  };
  switch (color.kind) {
    case kGrayColor: reals({u.g.gray, 0.0, 0.0, 0.0}); break;
    case kFourColor: reals({u.f.cyan, u.f.magenta, u.f.yellow, u.f.black}); break;
    case kPattern:
    case kGradient: break;
    case kCustomColor: reals({u.c.tint}); break;
    case kThreeColor: reals({u.rgb.red, u.rgb.green, u.rgb.blue, 0.0}); break;
    default: reals({0.0, 0.0, 0.0, 0.0}); break;
  }
  // Cut to the buffer as snprintf would.
  if (size == 0) return;
  const size_t n = std::min(out.size(), size - 1);
  std::memcpy(text, out.data(), n);
  text[n] = 0;
}

namespace {

// The numbers after a colour's kind, read as sscanf's ",%lf,%lf..." reads them, so that
// every tag reads as it always has, at a fraction of scanf's cost: each is a comma and a
// number; the first that is not ends the list, and the values it leaves keep theirs.
// strtod takes the same numbers but for two forms scanf ends elsewhere: an exponent mark
// without digits, which scanf takes as part of the number, and a hex prefix without
// digits or "inf" followed by an "i" that does not spell "infinity", both of which scanf
// refuses.
void readColorReals(const char* p, double* values, int count) {
  for (int i = 0; i < count && *p == ','; ++i) {
    const char* number = p + 1;
    char* end = nullptr;
    const double v = std::strtod(number, &end);
    if (end == number) return;
    const char* q = number;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
    if (*q == '+' || *q == '-') ++q;
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && end == q + 1) {
      if (q[2] != '.') return;
      end = const_cast<char*>(q) + 3;  // "0x." is a zero to scanf
    }
    if (end == q + 3 && (q[0] | 0x20) == 'i' && (*end == 'i' || *end == 'I')) return;
    if (*end == 'e' || *end == 'E') {
      ++end;
      if (*end == '+' || *end == '-') ++end;
    }
    values[i] = v;
    p = end;
  }
}

}  // namespace

bool parseTagAIColor(const char* text, AIColor* color) {
  // The kind as "%hd" reads it: a decimal whole number, kept in 16 bits.
  char* end = nullptr;
  const long kind = std::strtol(text, &end, 10);
  if (end == text) return false;
  const auto type = static_cast<int16_t>(kind);
  AIColor c;
  c.kind = static_cast<AIColorTag>(type);
  if (type == kCustomColor) {
    double tint = 0;
    readColorReals(end, &tint, 1);
    if (!std::isfinite(tint)) return false;
    c.c.c.tint = tint;
  } else if (type != kPattern && type != kGradient) {
    double v[4] = {0, 0, 0, 0};
    readColorReals(end, v, 4);
    for (double x : v)
      if (!std::isfinite(x)) return false;
    if (type == kThreeColor) c.c.rgb = {v[0], v[1], v[2]};
    else if (type == kFourColor) c.c.f = {v[0], v[1], v[2], v[3]};
    else if (type == kGrayColor) c.c.g.gray = v[0];
  }
  *color = c;
  return true;
}

ASErr setTagAIColor(AIArtHandle art, const char* name, const AIColor& color) {
  char text[512];
  formatTagAIColor(color, text, sizeof text);
  return setText(art, name, text);
}

ASErr getTagAIColor(AIArtHandle art, const char* name, AIColor* color) {
  const char* text = nullptr;
  if (ASErr err = getText(art, name, &text)) return err;
  parseTagAIColor(text, color);
  return kNoErr;
}

ASErr readTagKeyFormat(AIArtHandle art, const SymbologyKind& kind, TagKeyFormat* format) {
  char value[16] = {};
  const char* name = kind.kindTag;
  ASErr err = getTagChar(art, name, value, sizeof value);
  if (err == kTagNotFoundErr && kind.legacyKindTag) {
    name = kind.legacyKindTag;
    err = getTagChar(art, name, value, sizeof value);
  }
  if (err) return err;
  copyCStrCut(name, format->kindTag, sizeof format->kindTag);
  format->current = std::strcmp(value, kind.tagFormat) == 0;
  return kNoErr;
}

void tagKeyName(const TagKeyFormat& format, const char* key, char* name, size_t size) {
  if (format.current || std::strlen(key) != 1) {
    copyCStrCut(key, name, size);
    return;
  }
  copyCStrCut(format.kindTag, name, size);
  if (char* last = std::strrchr(name, '_')) *last = key[0];
}

ASErr setKindTag(AIArtHandle art, const SymbologyKind& kind) { return setTagChar(art, kind.kindTag, kind.tagFormat); }

ASErr setMarkerTag(AIArtHandle art, const char* value) { return setText(art, kBarcodeMarkerTag, value); }

ASErr setBarcodeSpecTagFromRecord(AIArtHandle art, int16_t symbologyCode, const void* record) {
  if (ASErr err = setMarkerTag(art, kMarkerParent)) return err;
  const SymbologyKind* kind = symbologyByCode(symbologyCode);
  if (!kind || !kind->ops.setTagParams || !record) return kNoErr;
  return kind->ops.setTagParams(art, record);
}

ASErr getBarcodeKind(AIArtHandle art, int16_t* code) {
  *code = -1;
  int32_t count = 0;
  if (ASErr err = sAITag->CountTags(art, &count)) return err;
  // From the last tag back; an art without tags fails on its first (absent) name.
  const char* name = nullptr;
  for (int32_t i = count - 1;; --i) {
    if (ASErr err = sAITag->GetNthTag(art, i, &name)) return err;
    if (isKindTagName(name) || i <= 0) break;
  }
  if (isKindTagName(name)) *code = codeOfKindTag(art, name);
  return kNoErr;
}

bool isBarcodeGroup(AIArtHandle art) {
  AIBoolean exists = false;
  return sAITag->HasTag(art, kBarcodeMarkerTag, &exists) == kNoErr && exists;
}

bool isBarcodeLocObject(AIArtHandle art) {
  const char* text = nullptr;
  return getText(art, kBarcodeMarkerTag, &text) == kNoErr && std::strcmp(text, kMarkerLoc) == 0;
}

ASErr searchBCLocObject(AIArtHandle group, AIArtHandle* found) {
  for (AIArtHandle child = firstChild(group); child;) {
    if (hasMembers(child)) {
      AIArtHandle inner = nullptr;
      if (ASErr err = searchBCLocObject(child, &inner)) return err;
      if (inner) {
        *found = inner;
        return kNoErr;
      }
    }
    if (isBarcodeLocObject(child)) {
      *found = child;
      return kNoErr;
    }
    if (ASErr err = sAIArt->GetArtSibling(child, &child)) return err;
  }
  return kNoErr;
}

ASErr copyTags(AIArtHandle source, AIArtHandle target) {
  int32_t count = 0;
  if (ASErr err = sAITag->CountTags(source, &count)) return err;
  for (int32_t i = count - 1; i >= 0; --i) {
    const char* name = nullptr;
    if (ASErr err = sAITag->GetNthTag(source, i, &name)) return err;
    const std::string key = name;
    const char* type = nullptr;
    if (sAITag->GetTagType(source, key.c_str(), &type) != kNoErr || std::strcmp(type, kTagString) != 0) continue;
    const char* value = nullptr;
    if (ASErr err = getText(source, key.c_str(), &value)) return err;
    const std::string copy = value;
    if (ASErr err = setText(target, key.c_str(), copy.c_str())) return err;
  }
  return kNoErr;
}

ASErr skipChildren(AIArtHandle art, long* count) {
  for (AIArtHandle child = firstChild(art); child;) {
    ++*count;
    if (hasMembers(child))
      if (ASErr err = skipChildren(child, count)) return err;
    if (ASErr err = sAIArt->GetArtSibling(child, &child)) return err;
  }
  return kNoErr;
}

ASErr searchNthChildren(AIArtHandle* art, long* n) {
  for (AIArtHandle child = firstChild(*art); child;) {
    if (--*n == 0) {
      *art = child;
      return kNoErr;
    }
    if (hasMembers(child)) {
      AIArtHandle inner = child;
      if (ASErr err = searchNthChildren(&inner, n)) return err;
      if (*n == 0) {
        *art = inner;
        return kNoErr;
      }
    }
    if (ASErr err = sAIArt->GetArtSibling(child, &child)) return err;
  }
  *art = nullptr;
  return kNoErr;
}

ASErr getSelectedGroup(AIArtHandle*** list, int32_t* count) {
  *list = nullptr;
  *count = 0;
  AIMatchingArtSpec match;
  match.type = kGroupArt;
  match.whichAttr = kArtSelected;
  match.attr = kArtSelected;
  const ASErr err = sAIMatchingArt->GetMatchingArt(&match, 1, list, count);
  if (err && *list) {
    sAIMdMemory->MdMemoryDisposeHandle(*list);
    *list = nullptr;
  }
  return err;
}

bool isLayerGroup(AIArtHandle art) {
  AIBoolean layerGroup = false;
  return sAIArt->IsArtLayerGroup(art, &layerGroup) == kNoErr && layerGroup;
}

}  // namespace quox
