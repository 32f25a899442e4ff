// The work buffers of the Data Matrix and PDF417 encoders in the global block (converted
// data, codewords) and the composed-code mark, written and read back with bounds.
#pragma once

#include "foundation/quox_globals.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "symbologies/matrix2d/dm_encode.h"

namespace quox {

// Room the shell gives each buffer at first use.
constexpr size_t kRawDataBytes_DataMatrix = 16385;
constexpr size_t kCodewordSlots_DataMatrix = 16385;  // 32-bit slots
constexpr size_t kRawDataBytes_PDF417 = 8193;
constexpr size_t kCodewordSlots_PDF417 = 4096;       // 64-bit slots

// The counts that go with the buffers (the last conversion and check) are in the
// global block next to them: rawDataLen_DataMatrix, cwNum_DataMatrix, ...

// composedCodeStr := "?" when the data of a two-dimensional kind are ready, else empty.
void setComposedCode_2D(bool ready);

// Each store writes what fits (and sets the count to that); false without a buffer or when
// the data had to be cut.
bool storeRawData_DataMatrix(const std::string& raw);
bool storeCodewords_DataMatrix(const std::vector<uint8_t>& codewords, DMScheme lastMode);
bool storeRawData_PDF417(const std::string& raw);
bool storeCodewords_PDF417(const std::vector<int>& codewords);

// The codewords of the last successful check; false without a buffer.
bool loadCodewords_DataMatrix(std::vector<uint8_t>& codewords, DMScheme& lastMode);
bool loadCodewords_PDF417(std::vector<int>& codewords);

// Copies text into the long human-readable text buffer (cut at a whole UTF-8 character);
// false without the buffer.
bool setLongOCRText(const std::string& text);

}  // namespace quox
