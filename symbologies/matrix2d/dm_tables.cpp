// Data Matrix ECC 200 tables: symbol attributes and the C40, Text and X12 value sets.
#include "symbologies/matrix2d/dm_tables.h"

namespace quox {

// ISO/IEC 16022 table 7. For 144x144 the standard's 156 data codewords per block hold for
// the first eight blocks; the last two hold 155.
const std::array<ECC200Attr, kSymbolSizeCount_DataMatrix> ECC200_SymbolAttr = {{
    {10, 10, 8, 8, 1, 1, 8, 8, 3, 5, 3, 5, 1},
    {12, 12, 10, 10, 1, 1, 10, 10, 5, 7, 5, 7, 1},
    {14, 14, 12, 12, 1, 1, 12, 12, 8, 10, 8, 10, 1},
    {16, 16, 14, 14, 1, 1, 14, 14, 12, 12, 12, 12, 1},
    {18, 18, 16, 16, 1, 1, 16, 16, 18, 14, 18, 14, 1},
    {20, 20, 18, 18, 1, 1, 18, 18, 22, 18, 22, 18, 1},
    {22, 22, 20, 20, 1, 1, 20, 20, 30, 20, 30, 20, 1},
    {24, 24, 22, 22, 1, 1, 22, 22, 36, 24, 36, 24, 1},
    {26, 26, 24, 24, 1, 1, 24, 24, 44, 28, 44, 28, 1},
    {32, 32, 14, 14, 2, 2, 28, 28, 62, 36, 62, 36, 1},
    {36, 36, 16, 16, 2, 2, 32, 32, 86, 42, 86, 42, 1},
    {40, 40, 18, 18, 2, 2, 36, 36, 114, 48, 114, 48, 1},
    {44, 44, 20, 20, 2, 2, 40, 40, 144, 56, 144, 56, 1},
    {48, 48, 22, 22, 2, 2, 44, 44, 174, 68, 174, 68, 1},
    {52, 52, 24, 24, 2, 2, 48, 48, 204, 84, 102, 42, 2},
    {64, 64, 14, 14, 4, 4, 56, 56, 280, 112, 140, 56, 2},
    {72, 72, 16, 16, 4, 4, 64, 64, 368, 144, 92, 36, 4},
    {80, 80, 18, 18, 4, 4, 72, 72, 456, 192, 114, 48, 4},
    {88, 88, 20, 20, 4, 4, 80, 80, 576, 224, 144, 56, 4},
    {96, 96, 22, 22, 4, 4, 88, 88, 696, 272, 174, 68, 4},
    {104, 104, 24, 24, 4, 4, 96, 96, 816, 336, 136, 56, 6},
    {120, 120, 18, 18, 6, 6, 108, 108, 1050, 408, 175, 68, 6},
    {132, 132, 20, 20, 6, 6, 120, 120, 1304, 496, 163, 62, 8},
    {144, 144, 22, 22, 6, 6, 132, 132, 1558, 620, 156, 62, 10},
    {8, 18, 6, 16, 1, 1, 6, 16, 5, 7, 5, 7, 1},
    {8, 32, 6, 14, 1, 2, 6, 28, 10, 11, 10, 11, 1},
    {12, 26, 10, 24, 1, 1, 10, 24, 16, 14, 16, 14, 1},
    {12, 36, 10, 16, 1, 2, 10, 32, 22, 18, 22, 18, 1},
    {16, 36, 14, 16, 1, 2, 14, 32, 32, 24, 32, 24, 1},
    {16, 48, 14, 22, 1, 2, 14, 44, 49, 28, 49, 28, 1},
}};

namespace {

// The shift sets shared by C40 and Text (ISO/IEC 16022 tables C.1 and C.2): Shift 1 holds the
// control characters, Shift 2 the punctuation, Shift 3 the characters from '`' up.
constexpr ECC200CharTable sharedShifts() {
  ECC200CharTable t{};
  for (int c = 0; c < 128; ++c) t[c] = {-1, 0};
  for (int c = 0; c < 32; ++c) t[c] = {1, int8_t(c)};
  for (int c = '!'; c <= '/'; ++c) t[c] = {2, int8_t(c - '!')};
  for (int c = ':'; c <= '@'; ++c) t[c] = {2, int8_t(c - ':' + 15)};
  for (int c = '['; c <= '_'; ++c) t[c] = {2, int8_t(c - '[' + 22)};
  for (int c = '`'; c <= 127; ++c) t[c] = {3, int8_t(c - '`')};
  t[' '] = {0, 3};
  for (int c = '0'; c <= '9'; ++c) t[c] = {0, int8_t(c - '0' + 4)};
  return t;
}

constexpr ECC200CharTable makeC40() {
  ECC200CharTable t = sharedShifts();
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = {0, int8_t(c - 'A' + 14)};
  return t;
}

// Text swaps the cases of C40: small letters are basic, capitals follow Shift 3.
constexpr ECC200CharTable makeText() {
  ECC200CharTable t = sharedShifts();
  for (int c = 'a'; c <= 'z'; ++c) t[c] = {0, int8_t(c - 'a' + 14)};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = {3, int8_t(c - 'A' + 1)};
  return t;
}

// ISO/IEC 16022 table C.3.
constexpr ECC200CharTable makeX12() {
  ECC200CharTable t{};
  for (int c = 0; c < 128; ++c) t[c] = {-1, 0};
  t['\r'] = {0, 0};
  t['*'] = {0, 1};
  t['>'] = {0, 2};
  t[' '] = {0, 3};
  for (int c = '0'; c <= '9'; ++c) t[c] = {0, int8_t(c - '0' + 4)};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = {0, int8_t(c - 'A' + 14)};
  return t;
}

}  // namespace

constinit const ECC200CharTable ECC200_C40 = makeC40();
constinit const ECC200CharTable ECC200_Text = makeText();
constinit const ECC200CharTable ECC200_X12 = makeX12();

}  // namespace quox
