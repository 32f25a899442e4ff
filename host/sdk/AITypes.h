// Basic value types and status codes shared by the host and the plug-in.
#pragma once

#include <cstdint>

using ASErr = int32_t;
using AIErr = ASErr;
using ASBoolean = uint8_t;
using AIBoolean = ASBoolean;
using AIReal = double;
using ai_int16 = int16_t;
using ai_int32 = int32_t;
using ai_uint8 = uint8_t;

// A four-character status code, written as in the messages: 'NESS', 'STOP'.
constexpr ASErr MakeFourCC(const char (&s)[5]) {
  return static_cast<ASErr>((static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
                            static_cast<uint32_t>(static_cast<uint8_t>(s[3])));
}

constexpr ASErr kNoErr = 0;
constexpr ASErr kOutOfMemoryErr = -108;  // the system's "no memory" code
constexpr ASErr kBadParameterErr = MakeFourCC("PARM");
constexpr ASErr kCantHappenErr = MakeFourCC("CANT");
constexpr ASErr kNotImplementedErr = MakeFourCC("!IMP");

struct AIRealPoint {
  AIReal h = 0;
  AIReal v = 0;
  friend bool operator==(const AIRealPoint&, const AIRealPoint&) = default;
};

// Host rectangles keep the y-up convention: top is the larger v.
struct AIRealRect {
  AIReal left = 0;
  AIReal top = 0;
  AIReal right = 0;
  AIReal bottom = 0;
  friend bool operator==(const AIRealRect&, const AIRealRect&) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AIRealMatrix {
  AIReal a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  friend bool operator==(const AIRealMatrix&, const AIRealMatrix&) = default;
};
