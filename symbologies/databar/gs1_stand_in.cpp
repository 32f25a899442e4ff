// Private stand-ins for the shared GS1 text helpers (see the header).
#include "symbologies/databar/gs1_stand_in.h"

#include <vector>

#include "foundation/check_digits.h"

namespace quox::databar_stand_in {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char partnerOf(char c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    default: return c;
  }
}

bool isVariableAI(const std::string& ai) {
  static const char* fixed[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
  if (ai.size() < 2) return true;
  for (const char* f : fixed)
    if (ai.compare(0, 2, f) == 0) return false;
  return true;
}

// Completes the check digit of the identifier `ai` followed by `digits` data digits.
void fixLeadingCheckDigit(std::string& data, const std::string& skip, const char* const* ais, int digits) {
  std::vector<size_t> pos;
  for (size_t i = 0; i < data.size() && int(pos.size()) < 2 + digits; ++i) {
    if (isDigit(data[i])) pos.push_back(i);
    else if (skip.find(data[i]) == std::string::npos) break;
  }
  // The check digit follows the data digits directly.
  if (int(pos.size()) == 2 + digits && pos.back() + 1 < data.size() && isDigit(data[pos.back() + 1]))
    pos.push_back(pos.back() + 1);
  if (int(pos.size()) < 2 + digits) return;
  const std::string ai{data[pos[0]], data[pos[1]]};
  bool match = false;
  for (int i = 0; ais[i]; ++i) match = match || ai == ais[i];
  if (!match) return;
  unsigned char text[20] = {static_cast<unsigned char>(digits)};
  for (int i = 0; i < digits; ++i) text[1 + i] = static_cast<unsigned char>(data[pos[2 + i]]);
  unsigned char cd = 0;
  calcCD_Mod10(text, 3, false, &cd);
  if (int(pos.size()) == 2 + digits + 1) data[pos.back()] = static_cast<char>(cd);
  else data.insert(pos.back() + 1, 1, static_cast<char>(cd));
}

}  // namespace

bool checkYYMMDD(const std::string& t) {
  if (t.size() < 6) return false;
  for (int i = 0; i < 6; ++i)
    if (!isDigit(t[i])) return false;
  const int yy = (t[0] - '0') * 10 + t[1] - '0', mm = (t[2] - '0') * 10 + t[3] - '0',
            dd = (t[4] - '0') * 10 + t[5] - '0';
  if (mm < 1 || mm > 12 || dd < 1) return false;
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int year = 2000 + yy;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return dd <= days[mm - 1] + ((mm == 2 && leap) ? 1 : 0);
}

bool isAISeparatorPre(unsigned char c, std::string& list) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ':' || c >= 0x80)
    return false;
  list += static_cast<char>(c);
  list += partnerOf(static_cast<char>(c));
  return true;
}

bool insertFNC1_forEAN128(const std::string& data, std::string& out, char fnc1, char separator) {
  out.clear();
  const char close = partnerOf(separator);
  if (data.find(separator) == std::string::npos) return false;
  std::string ai, lastAI;
  bool inAI = false, hadData = false;
  for (char c : data) {
    if (c == separator) {
      if (hadData && !lastAI.empty() && isVariableAI(lastAI)) out += fnc1;
      inAI = true;
      ai.clear();
      hadData = false;
    } else if (c == close && inAI) {
      inAI = false;
      lastAI = ai;
    } else if (inAI) {
      if (ai.size() < 7) ai += c;
    } else {
      hadData = true;
    }
    out += c;
  }
  return true;
}

void checkDigitGTIN14(std::string& data, const std::string& exceptChars) {
  static const char* const ais[] = {"01", "02", nullptr};
  fixLeadingCheckDigit(data, exceptChars, ais, 13);
}

void checkDigitSSCC18(std::string& data, const std::string& exceptChars) {
  static const char* const ais[] = {"00", nullptr};
  fixLeadingCheckDigit(data, exceptChars, ais, 17);
}

}  // namespace quox::databar_stand_in
