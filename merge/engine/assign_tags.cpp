// Assignment tag values: parsing and formatting, the text-fit suffix, image markers.
#include "merge/engine/assign_tags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/check_digits.h"
#include "foundation/pstring.h"
#include "host/sdk/AIText.h"

namespace quox {
namespace {

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads numbers one after another, as a scanf format of numbers and commas does:
// the first one that is missing stops the reading and leaves its target unchanged.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  bool readShort(int16_t& out) {
    if (!ok_) return false;
    skipSpaces();
    size_t i = pos_;
    const bool negative = i < text_.size() && text_[i] == '-';
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) ++i;
    if (i >= text_.size() || !isDigitByte(text_[i])) return ok_ = false;
    long value = 0;
    for (; i < text_.size() && isDigitByte(text_[i]); ++i) value = std::min(value * 10 + (text_[i] - '0'), 100000L);
    value = negative ? -value : value;
    out = static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
    pos_ = i;
    return true;
  }

  // A decimal number; a text that is not finite counts as missing.
  bool readReal(double& out) {
    if (!ok_) return false;
    skipSpaces();
    const std::string part(text_.substr(pos_, std::min<size_t>(text_.size() - pos_, 64)));
    const char* begin = part.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return ok_ = false;
    out = value;
    pos_ += size_t(end - begin);
    return true;
  }

  bool expect(char c) {
    if (ok_ && pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return ok_ = false;
  }

 private:
  void skipSpaces() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// A run of ASCII digits as a field number: outside 1..32767 it names no field.
int16_t fieldNumberOfRun(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), long(kMaxFieldNum) + 1);
  return value >= 1 && value <= kMaxFieldNum ? static_cast<int16_t>(value) : int16_t(-1);
}

// The tracking part of a "T(" or "t(" suffix; returns the closing letter.
char parseTrackingPart(std::string_view s, LayOpt& o) {
  const bool trackingOnly = s[0] == 't';
  char closing = s[0];
  size_t numStart = std::min<size_t>(2, s.size());
  size_t stop = s.size();
  for (size_t i = numStart; i < s.size(); ++i) {
    if (s[i] == '~') {
      NumberScanner(s.substr(numStart, i - numStart)).readShort(o.trackingMin);
      numStart = i + 1;
    } else if (s[i] == ')') {
      stop = i;
      closing = i + 1 < s.size() ? s[i + 1] : '\0';
      break;
    }
  }
  if (trackingOnly) return closing;
  const std::string_view tail = s.substr(numStart, stop - numStart);
  NumberScanner scan(tail);
  if (std::count(tail.begin(), tail.end(), ',') == 2) {
    double scale = 0;
    if (scan.readShort(o.trackingMax) && scan.expect(',') && scan.readShort(o.trackingStart) &&
        scan.expect(',') && scan.readReal(scale))
      o.hScalingStart = scale / 100.0;
  } else {
    scan.readShort(o.trackingMax);
  }
  return closing;
}

std::string formatted(const char* format, double value) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, format, value);
  if (n >= 0 && size_t(n) < sizeof buf) return buf;
  std::string big(size_t(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, value);
  big.resize(size_t(n));
  return big;
}

}  // namespace

bool isAssignTagKey(std::string_view key) { return key.starts_with(kAssignTagPrefix); }

void parseTextAdjustTag(std::string_view s, LayoutSpec& layoutSpec) {
  LayOpt& o = layoutSpec.opt;
  o.adjustMode = -1;
  o.trackingMin = o.trackingMax = o.trackingStart = 0;
  o.hScalingStart = 1.0;
  if (s.empty()) return;
  const bool fits = layoutSpec.textType == kInPathTextType || layoutSpec.textType == kOnPathTextType;
  if (!fits) return;
  char closing = s[0];
  if (s[0] == 'T' || s[0] == 't') {
    o.adjustMode = 0;
    o.hScalingSmaller_f = s[0] == 't';
    closing = parseTrackingPart(s, o);
    if (closing == 'T' || closing == 't') return;
  }
  if (closing == 'H' || closing == 'h') {
    o.adjustMode = 1;
    o.hScalingSmaller_f = closing == 'h';
  }
}

int parseTag_Lay(std::string_view v, LayoutSpec& layoutSpec, bool selectedOnly) {
  layoutSpec.recNum = -1;
  layoutSpec.fieldNum = -1;
  if (v.empty()) return 0;
  layoutSpec.role = kRoleData;
  // An object that is not selected counts only after a role token selected it.
  auto selectionHolds = [&layoutSpec] {
    layoutSpec.artState &= kArtSelected;
    if (layoutSpec.artState & kArtSelected) return true;
    layoutSpec.role = kRoleNone;
    return false;
  };
  for (size_t i = 0; i < v.size();) {
    const char c = v[i];
    if (c == '<') {
      const size_t close = v.find('>', i);
      const size_t end = close == std::string_view::npos ? v.size() : close + 1;
      const std::string_view token = v.substr(i, end - i);
      i = end;
      if (token == "<HD>" || token == "<ST>") {
        layoutSpec.role = token == "<HD>" ? kRoleHeading : kRoleHeadingData;
        layoutSpec.artState |= kArtSelected;
      } else if (token == "<N1>" || token == "<N2>") {
        layoutSpec.role = token == "<N1>" ? kRolePageNum : kRolePageNumMirror;
        layoutSpec.fieldNum = 0;
        layoutSpec.artState |= kArtSelected;
      } else if (token == "<SN>" && selectedOnly && !selectionHolds()) {
        return 0;
      }
      continue;
    }
    if (selectedOnly && !selectionHolds()) return 0;
    if (c == '*') {
      layoutSpec.dupTemplateForNullField = 1;
      ++i;
    } else if (isDigitByte(c)) {
      const size_t start = i;
      while (i < v.size() && isDigitByte(v[i])) ++i;
      layoutSpec.fieldNum = fieldNumberOfRun(v.substr(start, i - start));
    } else if (isAlpha(c)) {
      parseTextAdjustTag(v.substr(i), layoutSpec);
      return 0;
    } else {
      ++i;
    }
  }
  return 0;
}

std::string makeTextAdjustSuffix(const LayOpt& o) {
  return "T(" + std::to_string(o.trackingMin) + "~" + std::to_string(o.trackingMax) + "," +
         std::to_string(o.trackingStart) + "," + formatted("%.0f", o.hScalingStart * 100.0) + ")" +
         (o.hScalingSmaller_f ? "h" : "H");
}

SuffixAppend appendTextAdjustSuffix(std::string& value, const LayoutSpec& text, const LayOpt& settings) {
  if (text.objKind == kObjLinkedMarker || text.objKind == kObjEmbeddedMarker) return SuffixAppend::ImageMarkerText;
  if (text.textType != kInPathTextType && text.textType != kOnPathTextType) return SuffixAppend::NotFittingText;
  value += makeTextAdjustSuffix(settings);
  return SuffixAppend::Appended;
}

const char* assignedRoleAlertMessage(int16_t role) {
  switch (role) {
    case kRoleHeading:
    case kRoleHeadingData:
      return "見出しフィールド指定をしたオブジェクトはグループ化しないでください。";
    case kRolePageNum:
    case kRolePageNumMirror:
      return "ノンブルを割り当てたオブジェクトはグループ化しないでください。";
    default:
      return nullptr;
  }
}

std::string makeAssignTagValue_Lay(int16_t role, int fieldNum, bool dup, std::string_view suffix) {
  std::string value;
  switch (role) {
    case kRolePageNum: value = "<N1>"; break;
    case kRolePageNumMirror: value = "<N2>"; break;
    case kRoleHeading: value = "<HD>" + std::to_string(fieldNum); break;
    case kRoleHeadingData: value = "<ST>" + std::to_string(fieldNum); break;
    default: value = std::to_string(fieldNum); break;
  }
  if (dup) value += '*';
  value += suffix;
  return value;
}

std::string makeAssignTagValue_Serial(int16_t role, std::string_view suffix) {
  std::string value = role == kRolePageNum ? "<N1>" : role == kRolePageNumMirror ? "<N2>" : "<SN>";
  value += suffix;
  return value;
}

std::string makeAssignTagValue_P(long recNum, long fieldNum, bool dup, std::string_view suffix) {
  std::string value = std::to_string(recNum) + "-" + std::to_string(fieldNum);
  if (dup) value += '*';
  value += suffix;
  return value;
}

void parseImageMarker(std::string_view text, LayoutSpec& layoutSpec, bool engine) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = utf8CutLength(bytes, std::min<size_t>(31, text.size()), text.size());
  // As many bytes as the part holds line-end bytes go: a final line end so drops.
  const size_t lineEnds = size_t(std::count_if(text.begin(), text.begin() + long(n),
                                               [](char c) { return c == '\r' || c == '\n'; }));
  n -= lineEnds;
  std::string_view part = text.substr(0, n);
  if (engine) {
    const size_t underscore = part.find('_');
    if (underscore != std::string_view::npos) part.remove_prefix(underscore + 1);
  }
  const size_t comma = part.find(',');
  std::string marker(part.substr(0, comma));
  for (char& c : marker)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (marker == "=IMAGE" || marker == "=\xE5\x9B\xB3") layoutSpec.objKind = kObjLinkedMarker;
  else if (marker == "==IMAGE" || marker == "==\xE5\x9B\xB3") layoutSpec.objKind = kObjEmbeddedMarker;
  if (comma == std::string_view::npos || comma + 1 >= part.size()) return;
  double h = 0, v = 0;
  NumberScanner scan(part.substr(comma + 1));
  if (scan.readReal(h) && scan.expect(',')) scan.readReal(v);
  layoutSpec.imageScaleH = h != 0 ? h / 100.0 : 1.0;
  layoutSpec.imageScaleV = v != 0 ? v / 100.0 : layoutSpec.imageScaleH;
}

}  // namespace quox
