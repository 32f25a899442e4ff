// PDF417 data preparation: insertion lists, descriptors to bytes (plain and Latin-1), the
// display conversion, and the make-up that feeds the prepared bytes to the size check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/dm_pdf417_data.h"
#include "symbologies/matrix2d/pdf417_encode.h"

namespace quox {

// `data` holds 8192 bytes and its terminator.
constexpr size_t kDataSize_PDF417 = 8193;

// The insertion list of control characters: entry k names byte k below 32, the last 127.
extern const std::array<const char*, 33> CtrlCodeDescriptor_PDF417;

// Entry `index` of the control-character list (0..32), or an empty text and false.
bool getCtrlDescriptor_PDF417(int16_t index, std::string& text);
// Entry `index` of the Latin-1 list for bytes 160..255 (0..95), or an empty text and false.
bool getLatin1GRChar_PDF417(int16_t index, std::string& text);

// Descriptors and comments of `data` resolved into `raw` (for the human-readable text);
// ordinary bytes found in `exceptChars` (may be null) are dropped. kEncodeErr_2D only for data
// without a terminator inside its field.
ASErr ctrlDescriptorToCode_PDF417(const char* data, const char* exceptChars, std::string& raw);
// The same, with two-byte UTF-8 of Latin-1 characters as single bytes: the bytes to encode.
// kEncodeErr_2D for characters Latin-1 cannot hold or broken UTF-8.
ASErr ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(const char* data, const char* exceptChars, std::string& raw);

// Control characters of `text` (a buffer of textSize bytes) rewritten as descriptors for the
// page's data field; true when anything was replaced.
bool ctrlCodeToDescriptor_PDF417(char* text, int16_t handling, size_t textSize = kDataSize_PDF417);
bool checkNonPrintCharIn_PDF417(const char* text);

// Make-up: the Latin-1 conversion, then compaction and size choice (with the fill ratio).
// The fill ratio is 0 when the conversion fails.
ASErr makeupCode_PDF417(const char* data, const char* exceptChars, const PDF417EncodeOptions& options,
                        PDF417EncodeResult& result, std::string* rawOut = nullptr);

}  // namespace quox
