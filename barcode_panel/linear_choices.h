// The item titles of the linear pages' check-digit choices; a method's index is
// the one the kind's check function takes.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> kCheckDigitOptions = {"なし", "データに含む", "自動付加"};
// Codabar: the ten arithmetic methods with modulus 16 at index 6.
inline const std::vector<std::string> kCodabarMethods = {
    "モジュラス10 (Luhn)", "モジュラス10 ウェイト2", "モジュラス10 ウェイト3", "モジュラス11 W2", "モジュラス11 W1",
    "モジュラス11 WW",     "モジュラス16",           "7DR",                  "7DSR",            "9DR",
    "9DSR"};
// The four 2 of 5 kinds.
inline const std::vector<std::string> kTwoOfFiveMethods = {
    "モジュラス10 (Luhn)", "モジュラス10 ウェイト2", "モジュラス10 ウェイト3", "モジュラス11 W2", "モジュラス11 W1",
    "モジュラス11 WW",     "7DR",                    "7DSR",                   "9DR",             "9DSR"};
// MSI, whose titles are fixed.
inline const std::vector<std::string> kMSIMethods = {"モジュラス10", "モジュラス10 ダブル", "モジュラス11",
                                                     "モジュラス11, モジュラス10"};
inline const std::vector<std::string> kCode39Methods = {"モジュラス43"};
inline const std::vector<std::string> kCode11Methods = {"C", "C + K"};
