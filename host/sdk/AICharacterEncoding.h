// The host's character-encoding suite: converts text between the host's encodings.
#pragma once

#include <cstddef>

#include "host/sdk/AITypes.h"

// Host character-encoding codes, as the plug-in passes them around.
using AICharacterEncoding = ai_int32;
constexpr AICharacterEncoding kAIUTF8CharacterEncoding = 1;
constexpr AICharacterEncoding kAIUTF16CharacterEncoding = 2;  // native byte order, no mark
constexpr AICharacterEncoding kAIShiftJISX0213CharacterEncoding = 17;
constexpr AICharacterEncoding kAIShiftJISCharacterEncoding = 256;
// Shift_JIS as Windows writes it (code page 932): JIS X 0208 with the NEC row 13 and
// the IBM extensions, and its own mapping of a few characters (0x8160 U+FF5E, ...).
constexpr AICharacterEncoding kAIWindowsShiftJISCharacterEncoding = 932;

// The result did not fit the output buffer; what fits (whole characters) was written.
constexpr ASErr kAIBufferTooShortErr = MakeFourCC("Shrt");
// The input is not valid in its encoding, or holds a character the target cannot.
constexpr ASErr kAICantConvertErr = MakeFourCC("!cnv");

struct AICharacterEncodingSuite {
  // Converts srcBytes bytes of src from one encoding into dst (dstSize bytes, no
  // terminator added); *dstLength gets the bytes written. With substitute set, a
  // character the target cannot hold becomes "?" instead of failing.
  ASErr (*ConvertBuffer)(const void* src, size_t srcBytes, AICharacterEncoding srcEncoding,
                         void* dst, size_t dstSize, AICharacterEncoding dstEncoding,
                         AIBoolean substitute, size_t* dstLength);
};

// Filled by the host; the plug-in acquires it at start-up.
extern const AICharacterEncodingSuite* sAICharacterEncoding;
