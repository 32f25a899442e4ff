// Data Matrix data preparation: descriptors and comments, two-byte UTF-8 to Latin-1, GS1
// application-identifier brackets to FNC1 with the SSCC/GTIN check digits, the display
// conversion, the Latin-1 insertion labels, and the make-up that feeds the encoder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_pdf417_data.h"

namespace quox {

// `data` holds 16384 bytes and its terminator; so does the converted-data work buffer.
constexpr size_t kDataSize_DataMatrix = 16385;

// The descriptors typed data may hold (40 rows, searched in order).
inline const std::array<CtrlDescriptorValue, 40>& CtrlCodeDescriptor_DataMatrix = CtrlDescriptorValues_2D;

// Label `index` of the Latin-1 insertion list: 0..95 for the bytes 160..255, 96 the closing
// empty label (true); any other index an empty text and false.
bool getLatin1GRChar_DataMatrix(int16_t index, std::string& text);

// The bytes to encode, in `raw`. In GS1 mode the first character that is neither letter,
// digit nor ':' (and below 0x80) is the AI bracket; a leading AI 00 or 01/02 gets its check
// digit inserted or corrected in `data` itself (a buffer of dataSize bytes), the brackets
// become FNC1 (byte 232) where GS1 needs one, and the data begins with FNC1. The bracket (0
// without GS1) goes to *separatorOut when given. kEncodeErr_2D, with `raw` empty, for GS1
// data without bracket structure or with an AI of seven characters or more, characters
// Latin-1 cannot hold, broken UTF-8, or data without a terminator inside its field.
ASErr ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(bool gs1, char* data, size_t dataSize,
                                                      const char* exceptChars, std::string& raw,
                                                      int32_t* separatorOut);
// Descriptors and comments only (for the human-readable text); exceptChars may be null.
ASErr ctrlDescriptorToCode_DataMatrix(const char* text, const char* exceptChars, std::string& raw);

// Control characters of `text` (a buffer of textSize bytes) rewritten as descriptors for the
// page's data field; true when anything was replaced.
bool ctrlCodeToDescriptor_DataMatrix(char* text, int16_t lineBreakForm, size_t textSize = kDataSize_DataMatrix);
bool checkNonPrintCharIn_DataMatrix(const char* text);

// Make-up: the conversion, then encodation and size choice (with the fill ratio; 0 when the
// conversion fails). options.GS1DataMatrix_f selects GS1 mode.
ASErr makeupCode_DataMatrix(char* data, size_t dataSize, const char* exceptChars, const DMEncodeOptions& options,
                            DMEncodeResult& result, int32_t* separatorOut = nullptr, std::string* rawOut = nullptr);

}  // namespace quox
