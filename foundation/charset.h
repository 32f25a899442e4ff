// Character classes: Shift_JIS lead/trail bytes and JIS X 0201, the QR Code
// character sets (ISO/IEC 18004 8.4: numeric, alphanumeric, byte, kanji), UTF-8.
#pragma once

#include <cstddef>

namespace quox {

bool isShiftJISZen_1st(unsigned char b);  // 0x81-0x9F, 0xE0-0xFC
bool isShiftJISZen_2nd(unsigned char b);  // 0x40-0x7E, 0x80-0xFC
// The pair lies in 0x8140-0x9FFC or 0xE040-0xEBBF, the ranges QR kanji mode encodes.
bool isEncodableShiftJISZen_forQR(unsigned char lead, unsigned char trail);
bool isDigit_zlm(unsigned char b);
bool isAlphaDigit_forQROnly_zlm(unsigned char b);  // the 45 QR alphanumeric characters
bool isAlphaDigit_exclusive(unsigned char b);      // QR alphanumeric, not a digit
bool is8bitsByte_zlm(unsigned char b);             // always true
bool is8bitsByte_exclusive(unsigned char b);       // not QR alphanumeric
// Tests over n bytes; all false for n 0.
bool checkDigit_zlm(const unsigned char* data, size_t n);
bool checkAlphaDigit_zlm(const unsigned char* data, size_t n);
bool check8bitsBytet_zlm(const unsigned char* data, size_t n);
bool checkKanji_zlm(const unsigned char* data, size_t n);  // even n, every pair a QR kanji pair
// Every byte is below 0x80 or a half-width katakana byte (0xA1-0xDF).
bool isX0201String(const char* text);
// Walking Shift_JIS text, QR kanji pairs skipped whole: a byte 0xA1-0xDF elsewhere.
bool includeHankakuKanaChar_forQRSJISString(const char* text);
// Well-formed UTF-8 with at least one multibyte character; an empty or pure ASCII
// text gives emptyResult; any malformed sequence gives false.
bool isUTF8String(const char* text, bool emptyResult);

}  // namespace quox
