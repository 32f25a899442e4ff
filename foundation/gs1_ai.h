// GS1 application-identifier helpers: predefined-length AIs, the brackets typed
// around AIs, and the YYMMDD date check of GS1 date fields.
#pragma once

#include <cstddef>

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

}  // namespace quox
