// Draw-art suite: colour swatches drawn into an offscreen pixel buffer (the
// colour wells of the panels show them).
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIColor.h"

#include <cstdint>

inline constexpr const char* kAIDrawArtSuite = "AI Draw Art Suite";
inline constexpr ai_int32 kAIDrawArtSuiteVersion = 1011;

struct _t_AIDrawingBufferOpaque;
using AIDrawingBuffer = _t_AIDrawingBufferOpaque*;

// Drawing styles of a colour.
inline constexpr ai_int32 kAIDrawColorStyleFill = 0;
inline constexpr ai_int32 kAIDrawColorStyleFrame = 1;
inline constexpr ai_int32 kAIDrawColorStyleSwatch = 2;

struct AIDrawArtSuite {
  // A buffer of width x height pixels, 8 bits per channel, alpha first,
  // premultiplied; transparent at first. Sizes from 1 to 4096.
  AIErr (*CreateBuffer)(ai_int32 width, ai_int32 height, AIDrawingBuffer* buffer);
  // Draws the colour into the pixel rectangle (left, top, right, bottom as pixel
  // columns and rows from the top left); parts outside the buffer are left out.
  AIErr (*DrawColor)(const AIColor& color, ai_int32 style, ai_int32 options, const AIRealRect& rect,
                     AIDrawingBuffer buffer);
  AIErr (*GetBufferPixels)(AIDrawingBuffer buffer, const uint8_t** pixels, ai_int32* width, ai_int32* height,
                           ai_int32* rowBytes);
  AIErr (*DisposeBuffer)(AIDrawingBuffer buffer);
};

extern const AIDrawArtSuite* sAIDrawArt;
