// Check-digit methods: modulus 10 and 11 families, DR/DSR.
#include "foundation/check_digits.h"

namespace quox {
namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Calls f(position, byte) from the last character (position 1) to the first.
template <typename F>
void walkFromRight(const unsigned char* text, F&& f) {
  const int len = text ? text[0] : 0;
  for (int pos = 1; pos <= len; ++pos) f(pos, text[len - pos + 1]);
}

// The shared mod-11 ending: remainder 0 or 1 gives "0" (1 fails when strict).
bool mod11Digit(int sum, bool strict, unsigned char* out) {
  const int r = sum % 11;
  if (r == 1 && strict) return false;
  *out = static_cast<unsigned char>(r <= 1 ? '0' : '0' + (11 - r));
  return true;
}

}  // namespace

bool calcCD_Mod10(const unsigned char* text, int w, bool sumDigits, unsigned char* out) {
  int sum = 0;
  walkFromRight(text, [&](int pos, unsigned char c) {
    if (!isDigit(c)) return;
    const int digit = c - '0';
    if (pos % 2 == 1 && w >= 2) {
      const int product = digit * w;
      sum += sumDigits ? product % 10 + product / 10 : product;
    } else {
      sum += digit;
    }
  });
  *out = static_cast<unsigned char>('0' + (10 - sum % 10) % 10);
  return true;
}

bool calcCD_Mod11W2(const unsigned char* text, bool strict, unsigned char* out) {
  int sum = 0;
  walkFromRight(text, [&](int pos, unsigned char c) {
    if (isDigit(c)) sum += (c - '0') * (2 + (pos - 1) % 6);
  });
  return mod11Digit(sum, strict, out);
}

bool calcCD_Mod11W1(const unsigned char* text, bool strict, unsigned char* out) {
  int sum = 0;
  walkFromRight(text, [&](int pos, unsigned char c) {
    if (isDigit(c)) sum = (sum + (c - '0') * pos) % 11;
  });
  return mod11Digit(sum, strict, out);
}

bool calcCD_Mod11W1_Cycle(const unsigned char* text, int maxWeight, unsigned char* out) {
  if (maxWeight < 1) maxWeight = 1;
  int sum = 0;
  walkFromRight(text, [&](int pos, unsigned char c) {
    const int weight = 1 + (pos - 1) % maxWeight;
    if (isDigit(c)) sum += (c - '0') * weight;
    else if (c == '-') sum += 10 * weight;
  });
  const int r = sum % 11;
  *out = static_cast<unsigned char>(r == 10 ? '-' : '0' + r);
  return true;
}

bool calcCD_Mod11WW(const unsigned char* text, bool strict, unsigned char* out) {
  static constexpr int kFirst[12] = {2, 6, 3, 5, 4, 8, 7, 10, 9, 5, 3, 6};
  static constexpr int kSecond[12] = {9, 5, 8, 6, 7, 3, 4, 10, 2, 6, 8, 5};
  auto weightedSum = [text](const int* weights) {
    int sum = 0;
    walkFromRight(text, [&](int pos, unsigned char c) {
      if (isDigit(c)) sum += (c - '0') * weights[(pos - 1) % 12];
    });
    return sum;
  };
  int r = weightedSum(kFirst) % 11;
  if (r == 1) {
    r = weightedSum(kSecond) % 11;
    if (r == 1 && strict) return false;
  }
  *out = static_cast<unsigned char>(r <= 1 ? '0' : '0' + (11 - r));
  return true;
}

bool calcCD_DRorDSR(const unsigned char* text, int d, bool complement, unsigned char* out) {
  if (d != 7 && d != 9) return false;
  // Long division digit by digit, so any length of number works exactly.
  int r = 0;
  const int len = text ? text[0] : 0;
  for (int i = 1; i <= len; ++i)
    if (isDigit(text[i])) r = (r * 10 + (text[i] - '0')) % d;
  *out = static_cast<unsigned char>('0' + (r == 0 ? 0 : complement ? d - r : r));
  return true;
}

}  // namespace quox
