// Japan Post customer barcode: conversion, check character and bars.
#include "symbologies/linear/japan_post.h"

namespace quox {
namespace {

using B = PostBar;
constexpr B L = B::Long, U = B::Upper, D = B::Lower, T = B::Timing;

// Bars of the values 0..18: digits, hyphen, CC1..CC8 (Japan Post customer barcode tables).
constexpr B kBars[19][3] = {{L, T, T}, {L, L, T}, {L, D, U}, {D, L, U}, {L, U, D}, {L, T, L}, {D, U, L},
                            {U, L, D}, {U, D, L}, {T, L, L}, {T, L, T}, {D, U, T}, {D, T, U}, {U, D, T},
                            {T, D, U}, {U, T, D}, {T, U, D}, {T, T, L}, {L, L, L}};
constexpr int kCC1 = 11, kCC4 = 14;
const char* const kNames[19] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                "-", "CC1", "CC2", "CC3", "CC4", "CC5", "CC6", "CC7", "CC8"};

char symbolOf(int value) { return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('a' + value - 10); }
int valueOf(unsigned char s) { return s <= '9' ? s - '0' : s - 'a' + 10; }

}  // namespace

bool checkPOSTData(std::string_view text, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(1, '?');
  if (text.empty() || text.size() >= 254) return false;
  std::vector<int> values;
  size_t i = 0;
  char halfLetter = 0;  // a letter in the 20th place: its control code alone is encoded
  for (; i < text.size() && values.size() < 20; ++i) {
    unsigned char c = text[i];
    if (isDigitByte(c)) {
      values.push_back(c - '0');
    } else if (c == '-') {
      values.push_back(10);
    } else if (c >= 'A' && c <= 'Z') {
      // A-J: CC1 + 0..9, K-T: CC2 + 0..9, U-Z: CC3 + 0..5.
      int k = c - 'A';
      values.push_back(kCC1 + k / 10);
      if (values.size() < 20) values.push_back(k % 10);
      else halfLetter = c;
    } else {
      return false;
    }
  }
  // The bars hold 20 characters, as the address's barcode rules say: what follows is
  // left out, and said.
  if (i < text.size() || halfLetter) {
    std::string what = halfLetter ? "'" + std::string(1, halfLetter) + "' has its control code alone" : "";
    if (i < text.size()) what += (what.empty() ? "'" : ", '") + std::string(text.substr(i)) + "' is not encoded";
    result.report.change("cut to the 20 characters the bars hold (a letter takes two): " + what);
  }
  values.resize(20, kCC4);
  int sum = 0;
  for (int v : values) sum += v;
  int r = sum % 19;
  int check = r == 0 ? 0 : 19 - r;
  values.push_back(check);
  for (int v : values) result.composedCodeStr += symbolOf(v);
  result.cdText = kNames[check];
  result.typedDataStr = text;
  return true;
}

std::vector<PostBar> japanPostBars(std::string_view composed) {
  std::vector<PostBar> bars = {L, D};
  for (unsigned char s : composed) {
    int v = valueOf(s);
    if (v < 0 || v > 18) continue;
    bars.insert(bars.end(), kBars[v], kBars[v] + 3);
  }
  bars.insert(bars.end(), {D, L});
  return bars;
}

}  // namespace quox
