// Colour comparison, conversion between grey, RGB and CMYK, and the colour books.
#include "host/model/color.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/model/document.h"

bool operator==(const AIColor& a, const AIColor& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case kGrayColor: return a.c.g.gray == b.c.g.gray;
    case kFourColor:
      return a.c.f.cyan == b.c.f.cyan && a.c.f.magenta == b.c.f.magenta && a.c.f.yellow == b.c.f.yellow &&
             a.c.f.black == b.c.f.black;
    case kThreeColor: return a.c.rgb.red == b.c.rgb.red && a.c.rgb.green == b.c.rgb.green && a.c.rgb.blue == b.c.rgb.blue;
    case kCustomColor: return a.c.c.color == b.c.c.color && a.c.c.tint == b.c.c.tint;
    case kPattern: return a.c.p.pattern == b.c.p.pattern;
    case kGradient: return a.c.b.gradient == b.c.b.gradient;
    default: return true;
  }
}

static bool sameDash(const AIDashStyle& a, const AIDashStyle& b) {
  if (a.offset != b.offset || a.length != b.length) return false;
  for (int i = 0; i < a.length && i < kMaxDashComponents; ++i)
    if (a.array[i] != b.array[i]) return false;
  return true;
}

bool operator==(const AIPathStyle& a, const AIPathStyle& b) {
  return a.fillPaint == b.fillPaint && a.strokePaint == b.strokePaint && a.fill.color == b.fill.color &&
         a.fill.overprint == b.fill.overprint && a.stroke.color == b.stroke.color &&
         a.stroke.overprint == b.stroke.overprint && a.stroke.width == b.stroke.width && sameDash(a.stroke.dash, b.stroke.dash) &&
         a.stroke.cap == b.stroke.cap && a.stroke.join == b.stroke.join && a.stroke.miterLimit == b.stroke.miterLimit &&
         a.clip == b.clip && a.evenodd == b.evenodd;
}

AIColor makeGray(AIReal gray) {
  AIColor c;
  c.kind = kGrayColor;
  c.c.g.gray = gray;
  return c;
}
AIColor makeCMYK(AIReal cy, AIReal m, AIReal y, AIReal k) {
  AIColor c;
  c.kind = kFourColor;
  c.c.f = {cy, m, y, k};
  return c;
}
AIColor makeRGB(AIReal r, AIReal g, AIReal b) {
  AIColor c;
  c.kind = kThreeColor;
  c.c.rgb = {r, g, b};
  return c;
}
AIColor makeCustom(AICustomColorHandle color, AIReal tint) {
  AIColor c;
  c.kind = kCustomColor;
  c.c.c = {color, tint};
  return c;
}

namespace quox::host {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void toRGB(AIColorSpace s, const float* in, float rgb[3]) {
  switch (s) {
    case AIColorSpace::kAIGrayColorSpace: rgb[0] = rgb[1] = rgb[2] = clamp01(in[0]); break;
    case AIColorSpace::kAIRGBColorSpace: for (int i = 0; i < 3; ++i) rgb[i] = clamp01(in[i]); break;
    case AIColorSpace::kAICMYKColorSpace:
      for (int i = 0; i < 3; ++i) rgb[i] = (1 - clamp01(in[i])) * (1 - clamp01(in[3]));
      break;
  }
}
}  // namespace

// Device-independent textbook formulas: the host has no colour management.
void convertSamples(AIColorSpace src, const float* in, AIColorSpace dst, float* out) {
  if (src == dst) {
    int n = src == AIColorSpace::kAIGrayColorSpace ? 1 : src == AIColorSpace::kAIRGBColorSpace ? 3 : 4;
    std::copy(in, in + n, out);
    return;
  }
  if (src == AIColorSpace::kAIGrayColorSpace && dst == AIColorSpace::kAICMYKColorSpace) {
    out[0] = out[1] = out[2] = 0;
    out[3] = 1 - clamp01(in[0]);
    return;
  }
  if (src == AIColorSpace::kAICMYKColorSpace && dst == AIColorSpace::kAIGrayColorSpace && in[0] == 0 && in[1] == 0 &&
      in[2] == 0) {
    out[0] = 1 - clamp01(in[3]);
    return;
  }
  float rgb[3];
  toRGB(src, in, rgb);
  switch (dst) {
    case AIColorSpace::kAIRGBColorSpace: std::copy(rgb, rgb + 3, out); break;
    case AIColorSpace::kAIGrayColorSpace: out[0] = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2]; break;
    case AIColorSpace::kAICMYKColorSpace: {
      float k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
      out[3] = k;
      for (int i = 0; i < 3; ++i) out[i] = k >= 1 ? 0 : (1 - rgb[i] - k) / (1 - k);
      break;
    }
  }
}

static void customToRGB(const AICustomColor& def, double tint, double rgb[3]) {
  float in[4], out[3];
  switch (def.kind) {
    case AICustomColorKind::kCustomFourColor:
      for (int i = 0; i < 4; ++i) in[i] = float(def.v[i] * (1 - tint));
      convertSamples(AIColorSpace::kAICMYKColorSpace, in, AIColorSpace::kAIRGBColorSpace, out);
      break;
    case AICustomColorKind::kCustomThreeColor:
      for (int i = 0; i < 3; ++i) out[i] = float(def.v[i] + (1 - def.v[i]) * tint);
      break;
    case AICustomColorKind::kCustomLabColor: {
      double lab[3] = {def.v[0], def.v[1], def.v[2]};
      double r[3];
      labToRGB(lab, r);
      for (int i = 0; i < 3; ++i) out[i] = float(r[i] + (1 - r[i]) * tint);
      break;
    }
  }
  for (int i = 0; i < 3; ++i) rgb[i] = out[i];
}

void labToRGB(const double lab[3], double rgb[3]) {
  // CIE L*a*b* (D50) to sRGB through XYZ.
  double fy = (lab[0] + 16) / 116, fx = fy + lab[1] / 500, fz = fy - lab[2] / 200;
  auto finv = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  double x = 0.9642 * finv(fx), y = finv(fy), z = 0.8249 * finv(fz);
  double lin[3] = {3.1339 * x - 1.6169 * y - 0.4906 * z, -0.9788 * x + 1.9161 * y + 0.0335 * z,
                   0.0719 * x - 0.2290 * y + 1.4052 * z};
  for (int i = 0; i < 3; ++i) {
    double v = std::clamp(lin[i], 0.0, 1.0);
    rgb[i] = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  }
}

void colorToRGB(const AIColor& color, double rgb[3]) {
  float in[4], out[3];
  switch (color.kind) {
    case kGrayColor:
      in[0] = float(1 - color.c.g.gray);
      convertSamples(AIColorSpace::kAIGrayColorSpace, in, AIColorSpace::kAIRGBColorSpace, out);
      break;
    case kFourColor:
      in[0] = float(color.c.f.cyan); in[1] = float(color.c.f.magenta); in[2] = float(color.c.f.yellow);
      in[3] = float(color.c.f.black);
      convertSamples(AIColorSpace::kAICMYKColorSpace, in, AIColorSpace::kAIRGBColorSpace, out);
      break;
    case kThreeColor:
      out[0] = float(color.c.rgb.red); out[1] = float(color.c.rgb.green); out[2] = float(color.c.rgb.blue);
      break;
    case kCustomColor:
      if (color.c.c.color) {
        customToRGB(color.c.c.color->def, color.c.c.tint, rgb);
        return;
      }
      out[0] = out[1] = out[2] = 0;
      break;
    case kPattern:
      if (color.c.p.pattern) {
        colorToRGB(color.c.p.pattern->representative, rgb);
        return;
      }
      out[0] = out[1] = out[2] = 0.5f;
      break;
    case kGradient:
      if (color.c.b.gradient && !color.c.b.gradient->stops.empty()) {
        colorToRGB(color.c.b.gradient->stops.front().color, rgb);
        return;
      }
      out[0] = out[1] = out[2] = 0.5f;
      break;
    default:
      out[0] = out[1] = out[2] = 1;
  }
  for (int i = 0; i < 3; ++i) rgb[i] = out[i];
}

namespace {
struct BookEntry {
  const char* name;
  AICustomColorKind kind;
  double v[4];
};
// A small book of named spot inks (CMYK alternates), standing in for the
// libraries a desktop host ships.
const BookEntry kBook[] = {
    {"Spot Red", AICustomColorKind::kCustomFourColor, {0, 1, 1, 0}},
    {"Spot Orange", AICustomColorKind::kCustomFourColor, {0, 0.6, 1, 0}},
    {"Spot Yellow", AICustomColorKind::kCustomFourColor, {0, 0, 1, 0}},
    {"Spot Green", AICustomColorKind::kCustomFourColor, {0.9, 0, 1, 0}},
    {"Spot Blue", AICustomColorKind::kCustomFourColor, {1, 0.7, 0, 0}},
    {"Spot Violet", AICustomColorKind::kCustomFourColor, {0.7, 1, 0, 0}},
    {"Spot Black", AICustomColorKind::kCustomFourColor, {0, 0, 0, 1}},
    {"Warm Gray", AICustomColorKind::kCustomFourColor, {0, 0.1, 0.2, 0.4}},
    {"Cool Gray", AICustomColorKind::kCustomFourColor, {0.2, 0.1, 0, 0.4}},
    {"Gold", AICustomColorKind::kCustomFourColor, {0.2, 0.3, 0.8, 0.1}},
    {"Silver", AICustomColorKind::kCustomFourColor, {0.1, 0.05, 0, 0.3}},
    {"Process Blue", AICustomColorKind::kCustomFourColor, {1, 0.1, 0, 0.05}},
};
}  // namespace

bool findColorBookEntry(std::string_view name, AICustomColor* color) {
  for (const BookEntry& e : kBook) {
    if (name == e.name) {
      color->kind = e.kind;
      std::copy(e.v, e.v + 4, color->v);
      color->spot = true;
      return true;
    }
  }
  return false;
}

}  // namespace quox::host
