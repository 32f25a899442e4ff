// The last data check's report and the way messages show characters.
#include "foundation/data_report.h"

#include <algorithm>

namespace quox {
namespace {

DataReport& report() {
  static DataReport r;
  return r;
}

DataReport& drawing() {
  static DataReport r;
  return r;
}

constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                           "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

size_t utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

}  // namespace

void DataReport::change(std::string what) {
  if (std::find(changes.begin(), changes.end(), what) == changes.end()) changes.push_back(std::move(what));
}

const DataReport& lastDataReport() { return report(); }
void publishDataReport(const DataReport& r) { report() = r; }
void clearDataReport() { report().clear(); }

const std::vector<std::string>& lastDrawingChanges() { return drawing().changes; }
void reportDrawingChange(std::string what) { drawing().change(std::move(what)); }
void clearDrawingChanges() { drawing().clear(); }

void noteLeftOut(DataReport& report, std::string_view text, bool (*keep)(unsigned char), std::string_view encodes,
                 bool keptInText, std::string_view part) {
  std::string left;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (keep(c) || (c & 0xC0) == 0x80) continue;
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    left.append(text.substr(i, end - i));
  }
  if (!left.empty())
    report.change(std::string(keptInText ? "not encoded, kept in the text only" : "not encoded") +
                  (part.empty() ? "" : " " + std::string(part)) + " (the bars take " + std::string(encodes) +
                  "): " + shownCharacters(left));
}

std::string shownCharacter(std::string_view c) {
  if (c.empty()) return {};
  const auto b = static_cast<unsigned char>(c.front());
  if (b < 0x20) return std::string("<") + kControlNames[b] + ">";
  if (b == 0x7F) return "<DEL>";
  return "'" + std::string(c) + "'";
}

std::string shownCharacters(std::string_view chars) {
  std::vector<std::string_view> seen;
  std::string out;
  for (size_t i = 0; i < chars.size();) {
    const size_t n = std::min(utf8Length(static_cast<unsigned char>(chars[i])), chars.size() - i);
    const std::string_view c = chars.substr(i, n);
    i += n;
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    if (!out.empty()) out += ' ';
    out += shownCharacter(c);
  }
  return out;
}

size_t characterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace quox
