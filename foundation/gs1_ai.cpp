// GS1 application-identifier helpers and the YYMMDD date check.
#include "foundation/gs1_ai.h"

#include <array>
#include <cstring>

namespace quox {

const char* const _fixedAI2dig[22] = {"00", "01", "02", "03", "04", "11", "12", "13",
                                      "14", "15", "16", "17", "18", "19", "20", "31",
                                      "32", "33", "34", "35", "36", "41"};

namespace {

const int monthDay[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isAsciiAlnum(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The closing partner of an opening character: brackets pair up either way round.
int partnerOf(int c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return c;
  }
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int isVariableAI(const char* text) {
  if (!text || !text[0] || !text[1]) return 1;
  // Every beginning of the list is two digits: a table of the hundred pairs.
  static const auto kFixed = [] {
    std::array<bool, 100> t{};
    for (const char* ai : _fixedAI2dig) t[size_t(10 * (ai[0] - '0') + (ai[1] - '0'))] = true;
    return t;
  }();
  const unsigned a = static_cast<unsigned char>(text[0]) - '0', b = static_cast<unsigned char>(text[1]) - '0';
  return a <= 9 && b <= 9 && kFixed[10 * a + b] ? 0 : 1;
}

int isAISeparatorPre(int c, char* list, size_t listSize) {
  c &= 0xFF;
  if (c == 0 || c >= 0x80 || c == ':' || isAsciiAlnum(c)) return 0;
  const size_t len = std::strlen(list);
  if (len + 3 <= listSize) {
    list[len] = static_cast<char>(c);
    list[len + 1] = static_cast<char>(partnerOf(c));
    list[len + 2] = 0;
  }
  return 1;
}

bool isAISeparator(int c, int opener) {
  c &= 0xFF;
  opener &= 0xFF;
  if (c >= 0x80 || isAsciiAlnum(c)) return false;
  return c == opener || c == partnerOf(opener);
}

int checkYYMMDD(const char* text, int* yy, int* mm, int* dd, bool check) {
  int v[6];
  for (int i = 0; i < 6; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;  // also stops at the terminator
    v[i] = text[i] - '0';
  }
  *yy = v[0] * 10 + v[1];
  *mm = v[2] * 10 + v[3];
  *dd = v[4] * 10 + v[5];
  if (!check) return 1;
  if (*mm < 1 || *mm > 12 || *dd < 1) return 0;
  const int last = monthDay[*mm - 1] + ((*mm == 2 && isLeapYear(2000 + *yy)) ? 1 : 0);
  return *dd <= last ? 1 : 0;
}

}  // namespace quox
