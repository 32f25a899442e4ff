// Barcode colour sets, their keys in tags and preset blocks, and named colours.
#include "foundation/bc_colors.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/art_tags.h"
#include "foundation/global_fields.h"
#include "foundation/preset_block.h"
#include "foundation/pstring.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIPaintStyle.h"
#include "host/sdk/SPMessages.h"

namespace quox {

namespace {

bool isNamedKind(int32_t kind) { return kind == kPattern || kind == kCustomColor || kind == kGradient; }

AIColor defaultColor(int16_t model) {
  if (model == kDocGrayColor) return makeGray(1.0);
  if (model == kDocRGBColor) return makeRGB(0, 0, 0);
  return makeCMYK(0, 0, 0, 1);
}

// Tag keys on art.
struct TagKeys {
  AIArtHandle art;
  ASErr putFlag(const char* k, uint8_t v) { return setTagBool(art, k, v != 0); }
  ASErr putReal(const char* k, double v) { return setTagAIReal(art, k, v); }
  ASErr putColor(const char* k, const AIColor& c) { return setTagAIColor(art, k, c); }
  ASErr putText(const char* k, const char* t) { return setTagChar(art, k, t); }
  bool getFlag(const char* k, uint8_t* v) { return getTagBool(art, k, v) == kNoErr; }
  bool getReal(const char* k, double* v) { return getTagAIReal(art, k, v) == kNoErr; }
  bool getColor(const char* k, AIColor* c) { return getTagAIColor(art, k, c) == kNoErr; }
  void getText(const char* k, char* t, size_t n) { getTagChar(art, k, t, n); }
};

PresetColor toPreset(const AIColor& c) {
  PresetColor p;
  p.kind = c.kind;
  if (c.kind == kCustomColor) {
    p.custom = {c.c.c.color, c.c.c.tint};
  } else {
    const double* v = reinterpret_cast<const double*>(c.c.raw);
    std::copy(v, v + 4, p.value);
  }
  return p;
}

AIColor fromPreset(const PresetColor& p) {
  AIColor c;
  c.kind = static_cast<AIColorTag>(p.kind);
  if (p.kind == kCustomColor) {
    c.c.c = {nullptr, p.custom.tint};
  } else if (p.kind != kPattern && p.kind != kGradient) {
    std::memcpy(c.c.raw, p.value, sizeof p.value);
  }
  return c;
}

// Keys of a preset block; a bounded writer that keeps the block's own limit.
struct BlockKeys {
  char* out;
  const char* in;
  ASErr put(const char* k, ai_int16 code, const void* v) {
    return setTagValue_toBlockData(out, k, code, v) ? kNoErr : kBadParameterErr;
  }
  ASErr putFlag(const char* k, uint8_t v) { return put(k, kPresetFlag, &v); }
  ASErr putReal(const char* k, double v) { return put(k, kPresetDouble, &v); }
  ASErr putColor(const char* k, const AIColor& c) {
    const PresetColor p = toPreset(c);
    return put(k, kPresetColor, &p);
  }
  ASErr putText(const char* k, const char* t) { return put(k, kPresetCString, t); }
  bool getFlag(const char* k, uint8_t* v) { return getTagValue_fromBlockData(in, k, kPresetFlag, v, 1); }
  bool getReal(const char* k, double* v) { return getTagValue_fromBlockData(in, k, kPresetDouble, v, sizeof *v); }
  bool getColor(const char* k, AIColor* c) {
    PresetColor p;
    if (!getTagValue_fromBlockData(in, k, kPresetColor, &p, sizeof p)) return false;
    *c = fromPreset(p);
    return true;
  }
  void getText(const char* k, char* t, size_t n) { getTagValue_fromBlockData(in, k, kPresetCString, t, n); }
};

// "B0", "C1", ...: the slot's key of a letter (a few slots: one or two digits).
void slotKey(char letter, int slot, char* key) {
  static_assert(kBCColorSlotCount <= 100);
  key[0] = letter;
  key[std::to_chars(key + 1, key + 3, slot).ptr - key] = 0;
}

template <class Keys>
ASErr writeColorKeys(Keys keys, const _BARCODE_COMMON_DATA_* head) {
  if (ASErr err = keys.putFlag("A0", head->sameColor_f)) return err;
  const int slots = head->sameColor_f ? 1 : kBCColorSlotCount;
  for (int i = 0; i < slots; ++i) {
    const _BARCODE_COLOR_& s = head->colors[i];
    char key[4];
    slotKey('B', i, key);
    if (ASErr err = keys.putFlag(key, s.colorSW)) return err;
    slotKey('C', i, key);
    if (ASErr err = keys.putReal(key, s.grayScale)) return err;
    slotKey('D', i, key);
    if (ASErr err = keys.putColor(key, s.color.color)) return err;
    if (!isNamedKind(s.color.color.kind)) continue;
    slotKey('E', i, key);
    if (ASErr err = keys.putText(key, s.color.name)) return err;
  }
  return kNoErr;
}

void defaultColorSet(_BARCODE_COLOR_* colors) {
  for (int i = 0; i < kBCColorSlotCount; ++i) colors[i] = _BARCODE_COLOR_{};
  initBCColor(colors);
}

template <class Keys>
void readColorKeys(Keys keys, _BARCODE_COMMON_DATA_* head, bool reset) {
  uint8_t same = 1;
  _BARCODE_COLOR_ colors[kBCColorSlotCount];
  defaultColorSet(colors);
  if (!reset && keys.getFlag("A0", &same)) {
    const int slots = same ? 1 : kBCColorSlotCount;
    for (int i = 0; i < slots; ++i) {
      _BARCODE_COLOR_& s = colors[i];
      char key[4];
      slotKey('B', i, key);
      if (!keys.getFlag(key, &s.colorSW)) s.colorSW = 0;
      slotKey('C', i, key);
      if (!keys.getReal(key, &s.grayScale)) s.grayScale = 1.0;
      slotKey('D', i, key);
      if (!keys.getColor(key, &s.color.color)) s.colorSW = 0;
      if (!isNamedKind(s.color.color.kind)) continue;
      slotKey('E', i, key);
      keys.getText(key, s.color.name, sizeof s.color.name);
    }
    if (same)
      for (int i = 1; i < kBCColorSlotCount; ++i) colors[i] = colors[0];
  } else {
    same = 1;
  }
  head->sameColor_f = same;
  copyBCColor(colors, head->colors);
}

void setNotFoundName(const char* name) { foundationGlobals().colorNotFoundName = name; }

// Looks a named colour up in the document by its kind; the host's status.
ASErr findInDocument(_AIColor_zlm_& color) {
  const ai::UnicodeString name(color.name);
  AIColorUnion& u = color.color.c;
  switch (color.color.kind) {
    case kCustomColor: return sAICustomColor->GetCustomColorByName(name, &u.c.color);
    case kPattern: return sAIPattern->GetPatternByName(name, &u.p.pattern);
    case kGradient: return sAIGradient->GetGradientByName(name, &u.b.gradient);
    default: return kNoErr;
  }
}

// Fraction to a whole percentage (or other scale), half away from zero.
int16_t scaled(double v, double factor) { return static_cast<int16_t>(std::lround(v * factor)); }

}  // namespace

int16_t documentColorModel() {
  int16_t model = kDocUnknownColor;
  if (sAIDocument->GetDocumentColorModel(&model) != kNoErr) return kDocUnknownColor;
  return model;
}

void initBCColor(_BARCODE_COLOR_* colors) {
  const AIColor black = defaultColor(documentColorModel());
  for (int i = 0; i < kBCColorSlotCount; ++i) {
    colors[i].color.color = black;
    colors[i].grayScale = 1.0;
    colors[i].colorSW = 0;
  }
}

void copyBCColor(const _BARCODE_COLOR_* source, _BARCODE_COLOR_* target) {
  std::copy(source, source + kBCColorSlotCount, target);
}

ASErr setTagBCColorParams(AIArtHandle art, const _BARCODE_COMMON_DATA_* head) {
  return writeColorKeys(TagKeys{art}, head);
}

ASErr getTagBCColorParams(AIArtHandle art, _BARCODE_COMMON_DATA_* head) {
  readColorKeys(TagKeys{art}, head, false);
  return kNoErr;
}

void setPresetBlockDataBCColor(char* block, const _BARCODE_COMMON_DATA_* head) {
  writeColorKeys(BlockKeys{block, nullptr}, head);
}

void getPresetBlockDataBCColor(const char* block, _BARCODE_COMMON_DATA_* head, bool reset) {
  readColorKeys(BlockKeys{nullptr, block}, head, reset);
}

int findAIColorByName_and_appendToDocSwatchList(const char* name, AIColor* color) {
  AICustomColor entry;
  const ai::UnicodeString uname(name);
  if (sAIColorBook->FindColorByName(uname, &entry) != kNoErr) return 0;
  AICustomColorHandle handle = nullptr;
  if (sAICustomColor->NewCustomColor(&entry, uname, &handle) != kNoErr) return 0;
  *color = makeCustom(handle, 0);
  AISwatchRef swatch = nullptr;
  sAISwatchList->InsertNthSwatch(color, uname, -1, &swatch);
  return 1;
}

int attachAIColorHandleByName(_AIColor_zlm_& color) {
  if (!isNamedKind(color.color.kind)) return 1;
  const ASErr err = findInDocument(color);
  if (err == kNoErr) return 1;
  if (err != kNameNotFoundErr) {
    color.color.c = AIColorUnion{};  // a null handle
    return 1;
  }
  AIColor fromBook;
  if (findAIColorByName_and_appendToDocSwatchList(color.name, &fromBook)) {
    color.color = fromBook;
    return 1;
  }
  color.color = makeGray(1.0);
  setNotFoundName(color.name);
  return 0;
}

ASErr activateAIColor_zlm(_AIColor_zlm_& color) {
  switch (color.color.kind) {
    case kPattern:
    case kGradient:
      color.color = makeGray(1.0);
      color.name[0] = 0;
      return kNoErr;
    case kCustomColor:
      attachAIColorHandleByName(color);
      return kNoErr;
    case kGrayColor:
    case kThreeColor:
    case kFourColor: {
      AIColor target = defaultColor(documentColorModel());
      if (target.kind == color.color.kind) return kNoErr;
      if (ASErr err = convertAIColor(color.color, &target)) return err;
      color.color = target;
      return kNoErr;
    }
    default:
      return kNoErr;
  }
}

ASErr convertAIColor(const AIColor& source, AIColor* target) {
  float in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
  AIColorSpace from, to;
  switch (source.kind) {
    case kGrayColor: from = AIColorSpace::kAIGrayColorSpace; in[0] = float(1 - source.c.g.gray); break;
    case kThreeColor:
      from = AIColorSpace::kAIRGBColorSpace;
      in[0] = float(source.c.rgb.red), in[1] = float(source.c.rgb.green), in[2] = float(source.c.rgb.blue);
      break;
    case kFourColor:
      from = AIColorSpace::kAICMYKColorSpace;
      in[0] = float(source.c.f.cyan), in[1] = float(source.c.f.magenta);
      in[2] = float(source.c.f.yellow), in[3] = float(source.c.f.black);
      break;
    default: return kNoErr;
  }
  switch (target->kind) {
    case kGrayColor: to = AIColorSpace::kAIGrayColorSpace; break;
    case kThreeColor: to = AIColorSpace::kAIRGBColorSpace; break;
    case kFourColor: to = AIColorSpace::kAICMYKColorSpace; break;
    default: return kNoErr;
  }
  if (from == to) return kNoErr;
  if (ASErr err = sAIColorConversion->ConvertSampleColor(from, in, to, out)) return err;
  if (to == AIColorSpace::kAIGrayColorSpace) *target = makeGray(1 - double(out[0]));
  else if (to == AIColorSpace::kAIRGBColorSpace) *target = makeRGB(out[0], out[1], out[2]);
  else *target = makeCMYK(out[0], out[1], out[2], out[3]);
  return kNoErr;
}

ASErr convertAICustommColor2AIColor(AIColor& color) {
  if (color.kind != kCustomColor) return kNoErr;
  AICustomColor def;
  if (ASErr err = sAICustomColor->GetCustomColor(color.c.c.color, &def)) return err;
  const double tint = color.c.c.tint;
  switch (def.kind) {
    case AICustomColorKind::kCustomFourColor: color = makeCMYK(def.v[0], def.v[1], def.v[2], def.v[3]); break;
    case AICustomColorKind::kCustomThreeColor: color = makeRGB(def.v[0], def.v[1], def.v[2]); break;
    case AICustomColorKind::kCustomLabColor: {
      AIReal rgb[3];
      if (ASErr err = sAICustomColor->ConvertLabToRGB(color.c.c.color, rgb)) {
        color = makeGray(1.0);
        return err;
      }
      for (AIReal& ch : rgb) ch = std::min(1.0, tint * (1 - ch) + ch);
      color = makeRGB(rgb[0], rgb[1], rgb[2]);
      break;
    }
  }
  return kNoErr;
}

void getColorInfoForDisplay(const _AIColor_zlm_& color, char* text, size_t size) {
  if (size == 0) return;
  std::string notFound = foundationGlobals().colorNotFoundName;
  const AIColorUnion& u = color.color.c;
  char label[1024];
  switch (color.color.kind) {
    case kGrayColor:
      std::snprintf(label, sizeof label, "K: %hd%%", static_cast<int16_t>(static_cast<double>(static_cast<float>(u.g.gray)) * 100.0));
      break;
    case kFourColor:
      std::snprintf(label, sizeof label, "C: %hd%%, M: %hd%%, Y: %hd%%, K: %hd%%", scaled(u.f.cyan, 100),
                    scaled(u.f.magenta, 100), scaled(u.f.yellow, 100), scaled(u.f.black, 100));
      break;
    case kPattern: std::snprintf(label, sizeof label, "パターン \"%s\"", color.name); break;
    case kCustomColor:
      notFound.clear();
      foundationGlobals().colorNotFoundName.clear();
      std::snprintf(label, sizeof label, "\"%s\", T: %hd%%", color.name, scaled(1 - u.c.tint, 100));
      break;
    case kGradient: std::snprintf(label, sizeof label, "グラデーション \"%s\"", color.name); break;
    case kThreeColor:
      std::snprintf(label, sizeof label, "R: %hd, G: %hd, B: %hd", scaled(u.rgb.red, 255), scaled(u.rgb.green, 255),
                    scaled(u.rgb.blue, 255));
      break;
    default: std::snprintf(label, sizeof label, "?"); break;
  }
  std::string out = label;
  if (!notFound.empty()) out += " （指定色 \"" + notFound + "\" は見つかりません）";
  copyCStrCut(out.c_str(), text, size);
}

bool DisplayColorPicker_zlm(AIColor* color) {
  const void* suite = nullptr;
  if (!color || !sSPBasic || sSPBasic->AcquireSuite(kAIPaintStyleSuite, kAIPaintStyleSuiteVersion, &suite)) return false;
  const auto* paintStyle = static_cast<const AIPaintStyleSuite*>(suite);
  const bool picked = paintStyle && paintStyle->DisplayColorPicker(color);
  sSPBasic->ReleaseSuite(kAIPaintStyleSuite, kAIPaintStyleSuiteVersion);
  return picked;
}

}  // namespace quox
