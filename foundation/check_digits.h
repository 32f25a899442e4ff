// Check-digit methods offered by the linear symbologies and the EAN/UPC family.
//
// Every method reads a length-prefixed text (byte 0 is the length), walks it from
// its last character to its first, gives each character a position (1 for the
// last) whether or not it is a digit, lets only digits contribute, and writes one
// check character into *out (no terminator). A method that fails writes nothing.
#pragma once

#include <cstddef>
#include <string_view>

namespace quox {

// Modulus 10. Weight w at odd positions when w >= 2, 1 elsewhere; with sumDigits
// the products at odd positions add the sum of their two decimal digits (Luhn).
// w = 3 gives the EAN/UPC/GTIN digit. Always true.
bool calcCD_Mod10(const unsigned char* text, int w, bool sumDigits, unsigned char* out);

// Modulus 11, weights 2..7 repeating from the right. Remainder 1 gives "0", or
// failure when strict.
bool calcCD_Mod11W2(const unsigned char* text, bool strict, unsigned char* out);

// Modulus 11, weights 1, 2, 3, ... without repeat. As calcCD_Mod11W2 otherwise.
bool calcCD_Mod11W1(const unsigned char* text, bool strict, unsigned char* out);

// Modulus 11, weights 1..maxWeight repeating; "-" counts as 10. Remainder 10
// gives "-" (Code 11). Always true.
bool calcCD_Mod11W1_Cycle(const unsigned char* text, int maxWeight, unsigned char* out);

// Modulus 11 with the two weight tables of the MSI/2 of 5 "WW" method: the second
// table is used when the first leaves remainder 1.
bool calcCD_Mod11WW(const unsigned char* text, bool strict, unsigned char* out);

// The digits read as one decimal number N; r = N mod d for d 7 or 9 (DR), or
// d - r with complement (DSR). False for any other divisor.
bool calcCD_DRorDSR(const unsigned char* text, int d, bool complement, unsigned char* out);

inline bool isDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether c is one of the characters shown in the text but not encoded.
inline bool isExcepted(unsigned char c, std::string_view exceptChars) {
  // Asked of every byte, and the list is mostly empty: no library search for nothing.
  return !exceptChars.empty() && exceptChars.find(static_cast<char>(c)) != std::string_view::npos;
}

// Runs one of the length-prefixed check-digit methods over `text`; false when the
// method refuses or the text does not fit a length-prefixed string (255 bytes).
template <typename Method>
bool checkCharOf(std::string_view text, unsigned char& out, Method&& method) {
  constexpr size_t kMaxLen = 255;
  if (text.size() > kMaxLen) return false;
  unsigned char buf[kMaxLen + 1];
  buf[0] = static_cast<unsigned char>(text.size());
  text.copy(reinterpret_cast<char*>(buf + 1), text.size());
  return method(static_cast<const unsigned char*>(buf), &out);
}

}  // namespace quox
