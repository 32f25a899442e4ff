// Small text operations on C strings shared by the symbologies, the panels, the
// preset store and the data merge. Operations that grow a text take its buffer size.
#pragma once

#include <cstddef>

#include "host/sdk/AITypes.h"

namespace quox {

// ASCII a-z to upper case in place.
void toUpperStr(char* text);
// Removes the quoting of a delimited-file field in place: exactly two quotes give
// an empty text; otherwise each quote is dropped and the byte after it kept, so a
// doubled quote becomes one. Texts under 2 bytes are left alone.
void releaseQuotes(char* text);
// number in decimal; when the pattern is longer than its digits, the pattern's
// leading bytes (cut back to a whole UTF-8 character) stand before them:
// ("0000", 12) gives "0012", ("No.000", 7) gives "No.007". False when the target
// (targetSize bytes) could not hold it all; it then holds what fits.
bool unionDigitForm(const char* pattern, long number, char* target, size_t targetSize);
// Whether the byte c occurs in the text (the terminator does not count).
bool checkCharInCString(int c, const char* text);
// Replaces the first, or every (left to right, searching on after each inserted
// replacement), occurrence of pattern in text, within size bytes. An empty pattern
// changes nothing. A replacement that would not fit is not made and the result is
// false; the text keeps the replacements made before it.
bool replaceStr_zlm(char* text, size_t size, const char* pattern, const char* replacement,
                    bool firstOnly);
// Cuts a UTF-8 text after n characters (n 0: unchanged). A byte that cannot start a
// character counts as a character of no length, so the cut falls on it.
void trimUTF8Str_zlm(char* text, int n);
// Removes an incomplete multibyte character at the end of a text cut to length, in
// Shift_JIS (the global text encoding) or UTF-8 (1); other encodings: nothing. With
// ellipsis, "..." follows a removal when it fits in size bytes. Returns the bytes removed.
int adjustMultiByteStrTail(char* text, ai_int32 encoding, bool ellipsis, size_t size);
// Whether c is in the set of characters shown but not encoded (a null set: none).
bool exceptEncode(int c, const char* set);
// As exceptEncode; a null set means every printable ASCII character that is
// neither a letter nor a digit, the space included.
bool exceptEncode_forCODE128(int c, const char* set);
void array_intFill(int* values, int count, int value);

// Copies source into target (targetSize bytes), each "<TAB>", "<LF>", "<VT>",
// "<FF>" and "<CR>" becoming the control character 9 to 13; other bracketed texts
// are copied as they are. The target never grows past the source.
void CRTABDescriptorToCode(const char* source, char* target, size_t targetSize);
// Compares the first n bytes (4 or 5) of the descriptor with the five names above;
// true with the control character in *out when one matches.
bool getCtrlCode(const char* descriptor, int n, char* out);

}  // namespace quox
