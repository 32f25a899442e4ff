// Colours and path styles as the host suites exchange them.
#pragma once

#include "host/sdk/AIHandles.h"

// Colour kinds; the numbers are what art tags and presets store.
enum AIColorTag : int32_t {
  kGrayColor = 0,    // gray: 0 white .. 1 black (ink coverage)
  kFourColor = 1,    // CMYK fractions
  kPattern = 2,      // pattern by handle
  kCustomColor = 3,  // spot or global process colour, with tint (0 full, 1 none)
  kGradient = 4,     // gradient by handle
  kThreeColor = 5,   // RGB fractions
  kNoneColor = 6,
};

struct AIGrayColorStyle { AIReal gray = 0; };
struct AIFourColorStyle { AIReal cyan = 0, magenta = 0, yellow = 0, black = 0; };
struct AIThreeColorStyle { AIReal red = 0, green = 0, blue = 0; };
struct AICustomColorStyle { AICustomColorHandle color = nullptr; AIReal tint = 0; };
struct AIPatternStyle { AIPatternHandle pattern = nullptr; };
struct AIGradientStyle { AIGradientHandle gradient = nullptr; };

// The colour payload; padded to 128 bytes so that records that embed a colour keep
// their stored layout.
union AIColorUnion {
  AIGrayColorStyle g;
  AIFourColorStyle f;
  AIThreeColorStyle rgb;
  AICustomColorStyle c;
  AIPatternStyle p;
  AIGradientStyle b;
  unsigned char raw[128];
  AIColorUnion() : raw{} {}
};

struct AIColor {
  AIColorTag kind = kGrayColor;
  AIColorUnion c;
};

bool operator==(const AIColor& a, const AIColor& b);
inline bool operator!=(const AIColor& a, const AIColor& b) { return !(a == b); }

enum class AILineCap : int16_t { kAIButtCap = 0, kAIRoundCap = 1, kAIProjectingCap = 2 };
enum class AILineJoin : int16_t { kAIMiterJoin = 0, kAIRoundJoin = 1, kAIBevelJoin = 2 };

constexpr int kMaxDashComponents = 6;
struct AIDashStyle {
  AIReal offset = 0;
  int16_t length = 0;  // 0: solid
  AIReal array[kMaxDashComponents] = {};
};

struct AIFillStyle {
  AIColor color;
  AIBoolean overprint = false;
};

struct AIStrokeStyle {
  AIColor color;
  AIBoolean overprint = false;
  AIReal width = 1;
  AIDashStyle dash;
  AILineCap cap = AILineCap::kAIButtCap;
  AILineJoin join = AILineJoin::kAIMiterJoin;
  AIReal miterLimit = 4;
};

struct AIPathStyle {
  AIBoolean fillPaint = true;
  AIBoolean strokePaint = false;
  AIFillStyle fill;
  AIStrokeStyle stroke;
  AIBoolean clip = false;
  AIBoolean lockClip = false;
  AIBoolean evenodd = false;
  AIReal resolution = 800;
};

// Which fields of a path style a caller cares about; the host fills it with "all".
struct AIPathStyleMap {
  AIBoolean fillPaint = true, strokePaint = true, fill = true, stroke = true, evenodd = true;
};

bool operator==(const AIPathStyle& a, const AIPathStyle& b);

// Shortcuts used by the host and tests.
AIColor makeGray(AIReal gray);
AIColor makeCMYK(AIReal c, AIReal m, AIReal y, AIReal k);
AIColor makeRGB(AIReal r, AIReal g, AIReal b);
AIColor makeCustom(AICustomColorHandle color, AIReal tint);
