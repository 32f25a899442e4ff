// Room of the Data Matrix and PDF417 encoders' work: the most converted bytes and codewords
// a symbol holds.
#pragma once

#include <cstddef>

namespace quox {

constexpr size_t kRawDataBytes_DataMatrix = 16385;
constexpr size_t kCodewordSlots_DataMatrix = 16385;  // 32-bit slots
constexpr size_t kRawDataBytes_PDF417 = 8193;
constexpr size_t kCodewordSlots_PDF417 = 4096;       // 64-bit slots

}  // namespace quox
