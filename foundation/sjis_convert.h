// Conversions between UTF-8 and the Japanese encodings (through the host's
// character-encoding suite) with the yen-sign conventions of Shift_JIS text.
#pragma once

#include <cstddef>

#include "host/sdk/AITypes.h"

namespace quox {

// Converts text in a Japanese encoding into UTF-8 in its own buffer of size bytes;
// the single-byte yen sign ends as U+00A5 and the overline as "~". With checkFirst,
// text that already is UTF-8 is left as it is. A result that does not fit is cut
// (whole characters) and kept; any other failure leaves the text empty.
char* ShiftJIS_To_UTF8(char* text, size_t size, bool checkFirst, ai_int32 encoding);
// The table a data file's Japanese text is read with: the plain Shift_JIS code (256)
// stands for Windows' code page 932, which is what spreadsheets write under that name.
ai_int32 dataFileTextEncoding(ai_int32 encoding);
// As ShiftJIS_To_UTF8 for the text of a data file (read with dataFileTextEncoding): a
// byte sequence that cannot be read becomes U+FFFD and the rest of the text is kept;
// *unreadable (when given) is set when any was met.
char* DataText_To_UTF8(char* text, size_t size, bool checkFirst, ai_int32 encoding, bool* unreadable = nullptr);
// UTF-8 into the encoding, in place (never longer). Strict: a character the
// encoding cannot hold gives null and leaves the text unchanged; otherwise each
// such character becomes "?".
char* UTF8_To_ShiftJIS_IfCanMap(char* text, bool strict, ai_int32 encoding);
// As above for QR Code and Micro QR Code: strict refuses a backslash, and with
// rejectYen a yen sign; into encoding 17 the result must read back through the
// plain Shift_JIS table (256) as the same text.
char* UTF8_To_ShiftJIS_IfCanMap_forQR(char* text, bool strict, bool rejectYen, ai_int32 encoding);
// Every backslash becomes the UTF-8 yen sign while the text fits in size bytes;
// nothing when the text already needs size - 1 bytes. True when anything changed.
bool adjustYENSIGN(char* text, size_t size);
// Every byte c becomes the UTF-8 yen sign while the text fits in size bytes.
bool OneChar_to_UTF8YENSIGN(char* text, size_t size, char c);

}  // namespace quox
