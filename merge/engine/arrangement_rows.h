// The rows the record-layout block ("QUOX5_PST_RecordMtrx.txt") and the serial block
// ("QUOX5_PST_SerialMtrx.txt") hold alike, under the same keys, of the one arrangement record.
#pragma once

#include <array>
#include <cstddef>

#include "foundation/field_table.h"
#include "merge/engine/engine_records.h"

namespace quox::arrangement_rows {

// The cells' size, span, gap and counts, their fill order and outline: keys A to J, which
// stay as they are when a block lacks them.
inline constexpr std::array<FieldRow, 10> kCells{{
    QUOX_FIELD(_Params_Lay_, "A", Real, hrzUSize),
    QUOX_FIELD(_Params_Lay_, "B", Real, vrtUSize),
    QUOX_FIELD(_Params_Lay_, "C", Real, hrzSpan),
    QUOX_FIELD(_Params_Lay_, "D", Real, vrtSpan),
    QUOX_FIELD(_Params_Lay_, "E", Real, hrzGap),
    QUOX_FIELD(_Params_Lay_, "F", Real, vrtGap),
    QUOX_FIELD(_Params_Lay_, "G", Short, hrzCount),
    QUOX_FIELD(_Params_Lay_, "H", Short, vrtCount),
    QUOX_FIELD(_Params_Lay_, "I", Short, packStyle),
    QUOX_FIELD(_Params_Lay_, "J", Flag, drawOutline_f),
}};

// The second arrangement and the switch between the two: keys P to X, which take their
// defaults when a block lacks them.
inline constexpr std::array<FieldRow, 9> kSecondArrangement{{
    QUOX_FIELD(_Params_Lay_, "P", Real, hrzSpan2, kOptional, 0),
    QUOX_FIELD(_Params_Lay_, "Q", Real, vrtSpan2, kOptional, 0),
    QUOX_FIELD(_Params_Lay_, "R", Real, hrzGap2, kOptional, 0),
    QUOX_FIELD(_Params_Lay_, "S", Real, vrtGap2, kOptional, 0),
    QUOX_FIELD(_Params_Lay_, "T", Short, hrzCount2, kOptional, 1),
    QUOX_FIELD(_Params_Lay_, "U", Short, vrtCount2, kOptional, 1),
    QUOX_FIELD(_Params_Lay_, "V", Short, packStyle2, kOptional, 0),
    QUOX_FIELD(_Params_Lay_, "W", Flag, fixedSpan_f2, kOptional, 0),
    QUOX_FIELD(_Params_Lay_, "X", Flag, multiLayout_f, kOptional, 0),
}};

}  // namespace quox::arrangement_rows
