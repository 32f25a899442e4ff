// Private stand-ins for the shared GS1 text helpers until the foundation and linear versions land.
// TODO(merge): replace with foundation/ (checkYYMMDD, isVariableAI, isAISeparatorPre) and
// symbologies/linear/ (insertFNC1_forEAN128, checkDigitGTIN14, checkDigitSSCC18).
#pragma once

#include <string>

namespace quox::databar_stand_in {

// A valid 2000-based date YYMMDD in the first six characters.
bool checkYYMMDD(const std::string& text);

// The character opens an AI (not a letter, digit, ':' or a byte >= 0x80); then
// it and its closing partner are appended to `list`.
bool isAISeparatorPre(unsigned char c, std::string& list);

// The data with `fnc1` before each new AI that follows a variable-length AI
// field; false when the data have no separator.
bool insertFNC1_forEAN128(const std::string& data, std::string& out, char fnc1, char separator);

// Inserts or corrects the check digit of a leading AI 01/02 (13 digits) or 00
// (17 digits). Separators and excluded characters between are skipped.
void checkDigitGTIN14(std::string& data, const std::string& exceptChars);
void checkDigitSSCC18(std::string& data, const std::string& exceptChars);

}  // namespace quox::databar_stand_in
