// GS1 element strings, shared by GS1-128, DataBar Expanded, the composite
// component, GS1 QR Code and GS1 Data Matrix: predefined-length AIs, the brackets
// typed around AIs, the YYMMDD date check, FNC1 after variable-length fields, the
// GTIN-14 and SSCC-18 check digits, and the check digit of the Japanese
// convenience-store payment data (application identifier 91).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_report.h"

namespace quox {

// The 22 two-digit beginnings of AIs whose element strings have a predefined
// length (GS1 General Specifications, table of predefined-length AI prefixes).
extern const char* const _fixedAI2dig[22];

// 0 when the text begins with one of _fixedAI2dig (predefined length), else 1;
// a text under 2 bytes counts as variable.
int isVariableAI(const char* text);
// Letters, digits, ":" and bytes of 0x80 and above never open an AI (0). Any other
// character does: it and its closing partner are appended to the zero-terminated
// list (listSize bytes; nothing is appended that would not fit); result 1.
int isAISeparatorPre(int c, char* list, size_t listSize);
// Whether c closes an AI opened by opener: c equals it or is its bracket partner.
bool isAISeparator(int c, int opener);
// The first six bytes as YY, MM, DD; 0 when they are not six ASCII digits. With
// check, a valid date of 2000 + YY is also required (day 00 is not valid).
int checkYYMMDD(const char* text, int* yy, int* mm, int* dd, bool check);

// Byte that stands for FNC1 in Code 128 composed data.
constexpr unsigned char kCode128FNC1 = 251;

// Whether c opens or closes an application identifier opened by `opener`:
// c equals the opener or its bracket partner; never a letter, digit or byte >= 0x80.
bool isGS1Separator(unsigned char c, unsigned char opener);
// The closing partner of an opening bracket: ")" for "(", "]" for "[", ...
unsigned char gs1SeparatorPartner(unsigned char opener);

// GS1 data written with bracketed application identifiers -> the same bytes with
// `fnc1` written after the separators that precede an identifier whose previous
// identifier has a variable length: (10)ABC(17)060721 gives (10)ABC( FNC1 17)060721.
// False when no segment ended at a separator, when an identifier segment runs to
// 7 characters (no GS1 identifier is that long), or when the result would not fit
// in maxLength bytes (255, a length-prefixed string; the 2D kinds hold more);
// `dst` is then not to be used.
bool insertFNC1_forEAN128(std::string_view src, std::string& dst, unsigned char fnc1,
                          unsigned char separator, size_t maxLength = 255);
// The same on length-prefixed strings; `dst` has room for 256 bytes.
bool insertFNC1_forEAN128(const unsigned char* src, unsigned char* dst, unsigned char fnc1,
                          unsigned char separator);

// When the data begins with identifier 01 or 02 followed by 13 digits, the
// modulo-10 check digit (GS1 General Specifications 7.9.1) is inserted after
// them; a 14th digit is replaced. Separators and excluded characters between the
// identifier digits are passed over. Anything else leaves the text unchanged.
// Always true.
bool checkDigitGTIN14(std::string& text, unsigned char separator, std::string_view exceptChars);
// The same for identifier 00 and the 17 digits of an SSCC.
bool checkDigitSSCC18(std::string& text, unsigned char separator, std::string_view exceptChars);
// Zero-terminated variants that never write past `capacity` bytes (terminator
// included): with no room for an inserted digit the text is left unchanged.
bool checkDigitGTIN14(char* text, size_t capacity, unsigned char separator, const char* exceptChars);
bool checkDigitSSCC18(char* text, size_t capacity, unsigned char separator, const char* exceptChars);

// One element of GS1 data written with bracketed identifiers: its identifier and its
// data field as typed.
struct GS1Element {
  std::string ai, value;
};
// The elements of "(01)04912345123459(10)ABC" with `separator` "(": empty when the data
// has no separator.
std::vector<GS1Element> bracketedGS1Elements(std::string_view text, unsigned char separator);

// What a kind says about GS1 data once checkDigitSSCC18 and checkDigitGTIN14 have put
// the first element's check digit right (`typed` before, `corrected` after): a corrected
// check digit and a date field that is no date are changes for the report; a wrong
// check digit of a later (00), (01) or (02) element, which nothing corrects, is refused
// (false).
// Without `firstCorrected` (a kind that corrects none) the first element is checked too.
bool reportGS1Elements(std::string_view typed, std::string_view corrected, unsigned char separator,
                       DataReport& report, bool firstCorrected = true);

// Payment data (AI 91) carries 43 digits and a modulo-10 check digit: with 43
// digits it is appended at the end, with 44 the last digit is replaced. Any other
// count, or no room left within 255 bytes, is false.
bool checkFeeProxyCheckDigit(std::string& data);

}  // namespace quox
