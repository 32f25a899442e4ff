// Preset block text: header and key/value lines, and the value codes.
#include "foundation/preset_block.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/global_fields.h"
#include "foundation/pstring.h"
#include "host/sdk/AICharacterEncoding.h"
#include "host/sdk/AIColor.h"

namespace quox {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// A text value as it may stand in a line: no line ends, no "$" TAB pair.
std::string lineSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isLineEnd(c)) continue;
    if (c == '\t' && !out.empty() && out.back() == '$') continue;
    out.push_back(c);
  }
  return out;
}

std::string fixed6(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000000");
}

template <class T>
std::string integer(T v) {
  char buf[24];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string colorText(const PresetColor& c) {
  std::string out = integer(static_cast<ai_int16>(c.kind));
  auto add = [&out](std::initializer_list<double> values) {
    for (double v : values) {
      out.push_back(',');
      out.append(fixed6(v));
    }
  };
  switch (c.kind) {
    case kGrayColor: add({c.value[0], 0, 0, 0}); break;
    case kFourColor: add({c.value[0], c.value[1], c.value[2], c.value[3]}); break;
    case kThreeColor: add({c.value[0], c.value[1], c.value[2], 0}); break;
    case kCustomColor: add({c.custom.tint}); break;
    case kPattern:
    case kGradient: break;
    default: add({0, 0, 0, 0}); break;
  }
  return out;
}

// The value text of one code, or false for an unknown code.
bool valueText(ai_int16 code, const void* value, std::string* out) {
  switch (code) {
    case kPresetLong: *out = integer(*static_cast<const int64_t*>(value)); return true;
    case kPresetInt: *out = integer(*static_cast<const int32_t*>(value)); return true;
    case kPresetShort: *out = integer(*static_cast<const int16_t*>(value)); return true;
    case kPresetCString: *out = lineSafe(static_cast<const char*>(value)); return true;
    case kPresetPString: {
      const auto* p = static_cast<const unsigned char*>(value);
      *out = lineSafe(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
      return true;
    }
    case kPresetCStringToText:
    case kPresetCStringToHost:
    case kPresetPStringToText: out->clear(); return true;
    case kPresetFlag: out->assign(1, *static_cast<const unsigned char*>(value) ? '1' : '0'); return true;
    case kPresetFloat: *out = fixed6(*static_cast<const float*>(value)); return true;
    case kPresetDouble: *out = fixed6(*static_cast<const double*>(value)); return true;
    case kPresetFixed: *out = fixed6(*static_cast<const int32_t*>(value) / 65536.0); return true;
    case kPresetColor: *out = colorText(*static_cast<const PresetColor*>(value)); return true;
    default: return false;
  }
}

bool appendLine(char* block, const std::string& line) {
  const size_t len = std::strlen(block);
  if (len + line.size() + 1 > kPresetBlockDataSize) return false;
  std::memcpy(block + len, line.c_str(), line.size() + 1);
  return true;
}

// The value of the key in the block, or false. Lines begin after the header line;
// a line beginning with "$" belongs to the next block and ends the search. Walked over
// the text as it stands: a kind's page reads some hundred keys from its preset file,
// and measuring the rest of the file for each key made reading it quadratic.
thread_local const IndexedPresetBlock* tIndexed = nullptr;

// Calls line(key, value) for each line of the block with a tab, in order: lines begin
// after the header line; a line beginning with "$" belongs to the next block and ends
// the walk. Line ends are found by the C library's search, many bytes at a time.
template <class Line>
void walkBlockLines(const char* block, Line&& line) {
  if (!block || !block[0] || !block[1]) return;
  const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  const char* p = block + std::strcspn(block, "\r\n");  // after the header line
  while (*p) {
    while (isBreak(*p)) ++p;
    if (!*p || *p == '$') return;
    const char* start = p;
    p += std::strcspn(p, "\r\n");
    const std::string_view text(start, size_t(p - start));
    const size_t tab = text.find('\t');
    if (tab != std::string_view::npos && !line(text.substr(0, tab), text.substr(tab + 1))) return;
  }
}

bool findValue(const char* block, std::string_view key, std::string_view* value) {
  if (tIndexed && tIndexed->indexes(block)) return tIndexed->find(key, value);
  if (!block || !block[0] || !block[1] || key.find('\t') != std::string_view::npos) return false;
  const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  // Keys hold no tab: a line is the key's when it begins with the key and a tab. Line
  // ends are found by the C library's search, many bytes at a time.
  const char* p = block + std::strcspn(block, "\r\n");  // after the header line
  while (*p) {
    while (isBreak(*p)) ++p;
    if (!*p || *p == '$') return false;
    const char* start = p;
    p += std::strcspn(p, "\r\n");
    const std::string_view line(start, size_t(p - start));
    if (line.size() > key.size() && line[key.size()] == '\t' && line.starts_with(key)) {
      *value = line.substr(key.size() + 1);
      return true;
    }
  }
  return false;
}

std::string_view trimForNumber(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  return v;
}

template <class T>
bool parseNumber(std::string_view v, T* out) {
  v = trimForNumber(v);
  T parsed{};
  const auto r = std::from_chars(v.data(), v.data() + v.size(), parsed);
  if (r.ec != std::errc()) return false;
  // "nan" and "inf" are no settings: such a value counts as absent.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(parsed)) return false;
  *out = parsed;
  return true;
}

// Reads up to n comma-separated reals after the kind; missing ones are 0.
bool parseColor(std::string_view v, PresetColor* c) {
  int16_t kind = 0;
  v = trimForNumber(v);
  const auto r = std::from_chars(v.data(), v.data() + v.size(), kind);
  if (r.ec != std::errc()) return false;
  v.remove_prefix(size_t(r.ptr - v.data()));
  double values[4] = {0, 0, 0, 0};
  for (double& d : values) {
    if (v.empty() || v.front() != ',') break;
    v.remove_prefix(1);
    if (!parseNumber(v, &d)) break;
    v.remove_prefix(std::min(v.size(), v.find(',')));
  }
  c->kind = kind;
  switch (kind) {
    case kPattern:
    case kGradient: c->value[0] = 0; break;
    case kCustomColor: c->custom.reference = nullptr; c->custom.tint = values[0]; break;
    case kGrayColor: c->value[0] = values[0]; break;
    case kFourColor: for (int i = 0; i < 4; ++i) c->value[i] = values[i]; break;
    case kThreeColor: for (int i = 0; i < 3; ++i) c->value[i] = values[i]; break;
    default: break;
  }
  return true;
}


// UTF-8 value converted into an encoding within room bytes (whole characters).
size_t convertInto(std::string_view text, ai_int32 encoding, char* out, size_t room) {
  size_t n = 0;
  const ASErr st = sAICharacterEncoding->ConvertBuffer(text.data(), text.size(), 1, out, room, encoding,
                                                      1, &n);
  return (st == kNoErr || st == kAIBufferTooShortErr) ? n : 0;
}

template <class T>
bool numberInto(std::string_view v, void* field, size_t fieldSize) {
  if (fieldSize < sizeof(T)) return false;
  T parsed{};
  if (!parseNumber(v, &parsed)) return false;
  std::memcpy(field, &parsed, sizeof(T));
  return true;
}

}  // namespace

void setHeader_toBlockData(char* block, const char* name) {
  std::string line = "$\t";
  for (const char* p = name; *p; ++p)
    if (!isLineEnd(*p) && *p != '\t') line.push_back(*p);
  line.push_back('\r');
  block[0] = 0;
  if (!appendLine(block, line)) {
    setCStr(std::span(block, kPresetBlockDataSize - 1), line);
    std::strcat(block, "\r");
  }
}

bool setTagValue_toBlockData(char* block, const char* key, ai_int16 code, const void* value) {
  std::string text;
  if (!valueText(code, value, &text)) return false;
  return appendLine(block, std::string(key) + "\t" + text + "\r");
}

bool getValueStr_fromBlockData(const char* block, const char* key, char* out, size_t outSize) {
  std::string_view value;
  if (outSize == 0 || !findValue(block, key, &value)) return false;
  setCStr(std::span(out, outSize), value);
  return true;
}

bool getTagValue_fromBlockData(const char* block, const char* key, ai_int16 code, void* field,
                               size_t fieldSize) {
  std::string_view v;
  if (!field || fieldSize == 0 || !findValue(block, key, &v)) return false;
  char* text = static_cast<char*>(field);
  auto* pstr = static_cast<unsigned char*>(field);
  switch (code) {
    case kPresetLong: return numberInto<int64_t>(v, field, fieldSize);
    case kPresetInt: return numberInto<int32_t>(v, field, fieldSize);
    case kPresetShort: return numberInto<int16_t>(v, field, fieldSize);
    case kPresetFloat: return numberInto<float>(v, field, fieldSize);
    case kPresetDouble: return numberInto<double>(v, field, fieldSize);
    case kPresetCString: setCStr(std::span(text, fieldSize), v); return true;
    case kPresetCStringToText:
    case kPresetCStringToHost: {
      const ai_int32 enc = code == kPresetCStringToText ? foundationGlobals().textEncoding : 16;
      text[convertInto(v, enc, text, fieldSize - 1)] = 0;
      return true;
    }
    case kPresetPString:
    case kPresetPStringToText: {
      if (fieldSize < 2) return false;
      const size_t room = std::min<size_t>(255, fieldSize - 1);
      char tmp[256];
      size_t n;
      if (code == kPresetPString) {
        setCStr(std::span(tmp, room + 1), v);
        n = std::strlen(tmp);
      } else {
        n = convertInto(v, foundationGlobals().textEncoding, tmp, room);
      }
      std::memcpy(pstr + 1, tmp, n);
      pstr[0] = static_cast<unsigned char>(n);
      return true;
    }
    case kPresetFlag: *pstr = v == "0" ? 0 : 1; return true;
    case kPresetFixed: {
      double d = 0;
      if (fieldSize < sizeof(int32_t) || !parseNumber(trimForNumber(v), &d)) return false;
      const double scaled = d * 65536.0;
      if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return false;
      const int32_t f = static_cast<int32_t>(scaled);
      std::memcpy(field, &f, sizeof f);
      return true;
    }
    case kPresetColor: {
      if (fieldSize < sizeof(PresetColor)) return false;
      foundationGlobals().colorNotFoundName.clear();
      return parseColor(v, static_cast<PresetColor*>(field));
    }
    default: return false;
  }
}

IndexedPresetBlock::IndexedPresetBlock(const char* block) : block_(block), outer_(tIndexed) {
  walkBlockLines(block, [this](std::string_view key, std::string_view value) {
    lines_.emplace_back(key, value);
    return true;
  });
  // Chained from the last line back, so that each chain runs in block order.
  next_.resize(lines_.size());
  for (size_t i = lines_.size(); i-- > 0;) {
    uint32_t& head = first_[slotOf(lines_[i].first)];
    next_[i] = head;
    head = uint32_t(i + 1);
  }
  tIndexed = this;
}

IndexedPresetBlock::~IndexedPresetBlock() { tIndexed = outer_; }

bool IndexedPresetBlock::find(std::string_view key, std::string_view* value) const {
  for (uint32_t n = first_[slotOf(key)]; n != 0; n = next_[n - 1]) {
    const auto& [k, v] = lines_[n - 1];
    if (k == key) {
      *value = v;
      return true;
    }
  }
  return false;
}

}  // namespace quox
