// Length-prefixed strings: one length byte (0-255), then that many bytes, no
// terminator. Record fields that the panels edit keep this form; every buffer is
// 256 bytes, and no operation writes past the 256th byte.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quox {

constexpr size_t kPStrSize = 256;

// target := source (source first, as everywhere in the system).
void pStrCpy2(const unsigned char* source, unsigned char* target);
// target := the first n bytes of source (0 or less: empty; at most its length).
void pStrLeftCpy(const unsigned char* source, unsigned char* target, int n);
// target := source from its p-th byte (counting from 1) to the end; p past the
// end gives an empty target.
void pStrRightCpy(const unsigned char* source, unsigned char* target, int p);
// Appends source to target. What would pass 255 bytes is cut, back to a whole
// UTF-8 character; false when anything was cut.
bool pStrCat2(unsigned char* target, const unsigned char* source);
// target := source, length byte and bytes.
void SUpstrcpy(unsigned char* target, const unsigned char* source);
// C string to length-prefixed in place; a text over 255 bytes is left as it is and
// the result is null.
unsigned char* SUctopstr(char* text);
// Length-prefixed to C string in place (the buffer holds 256 bytes).
char* SUptocstr(unsigned char* text);

// Bytes of s[0..n) that keep whole UTF-8 characters: n, or less when s[n] would
// continue a character begun before it.
size_t utf8CutLength(const unsigned char* s, size_t n, size_t total);
// Copies a C string into out (size bytes, terminator included), cut at a whole
// UTF-8 character.
void copyCStrCut(const char* text, char* out, size_t size);

// Bounded text in fixed fields. Every write into a record's or the global block's
// text field goes through these: the field is passed with its size (an array
// converts to the span by itself), nothing is written past it, and a text that
// does not fit is cut back to a whole UTF-8 character.

// The longest start of text, at most room bytes, that ends on a whole character.
std::string_view utf8Prefix(std::string_view text, size_t room);
// field := text, length-prefixed (at most min(field size - 1, 255) bytes). False
// when text was cut.
bool setPStr(std::span<unsigned char> field, std::string_view text);
// field := text, zero-terminated. False when text was cut.
bool setCStr(std::span<char> field, std::string_view text);
// field := text when it fits whole (terminator included); false, and the field
// untouched, when it does not.
bool setCStrWhole(std::span<char> field, std::string_view text);
// The bytes of a length-prefixed field, its length byte bounded by the field.
std::string_view pStrView(std::span<const unsigned char> field);
// The text of a zero-terminated field, never past its end.
std::string_view cStrView(std::span<const char> field);

}  // namespace quox
