// GS1 DataBar art tags and preset blocks: the key letters of each kind, their value forms, legacy keys and missing-key rules.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/ocr_font.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/databar/databar_params.h"

namespace quox {

namespace {

// The record's stored fields.
enum class F {
  TextF, HeightKind, Height, Scale, WidthAdjust, ThinBar, BarH, TruncH, StackH, SepH, SepH2D, LeftM, RightM, TopM,
  BottomM, Opaque, Opacity, Font, Font2, Face, Format, Face2, Format2, Size, Size2, OldAlign, Align, Align2,
  RefHeight, Tracking, Tracking2, HScale, HScale2, Data, Data2, Version, PerRow, Outline, Text2D, Except, ExceptExp,
  CDInData, H2D, Factor, Hrz, Vrt, Hrz2, Vrt2, Concat, Reverse, BarOP, TextOP, None
};

enum class V { Flag, Short, Long, Real, Text, CText, Special };

struct Ref {
  V kind = V::Special;
  void* p = nullptr;
};

struct KeyDef {
  const char* key;
  F field;
};

// Keys shared by the three kinds; each kind adds or overrides a few.
constexpr KeyDef kCommonKeys[] = {
    {"A", F::TextF},    {"B", F::HeightKind}, {"C", F::Height},   {"D", F::Scale},     {"F", F::WidthAdjust},
    {"G", F::ThinBar},  {"H", F::BarH},       {"L", F::LeftM},    {"M", F::RightM},    {"N", F::TopM},
    {"O", F::BottomM},  {"P", F::Opaque},     {"P0", F::Opacity}, {"Q", F::Font},      {"q", F::Font2},
    {"R", F::Face},     {"R0", F::Format},    {"r", F::Face2},    {"r0", F::Format2},  {"S", F::Size},
    {"s", F::Size2},    {"T", F::OldAlign},   {"t", F::Align},    {"u", F::Align2},    {"U", F::RefHeight},
    {"V", F::Tracking}, {"v", F::Tracking2},  {"W", F::HScale},   {"w", F::HScale2},   {"X", F::Data},
    {"Y", F::Data2},    {"a", F::Version},    {"A2", F::Reverse}, {"A3", F::BarOP},    {"A4", F::TextOP}};
constexpr KeyDef kType1Keys[] = {{"I", F::TruncH}, {"J", F::StackH}, {"K", F::SepH},   {"b", F::Outline},
                                 {"c", F::Text2D}, {"d", F::Except}, {"e", F::H2D},    {"f", F::Factor},
                                 {"g", F::Hrz},    {"h", F::Vrt},    {"i", F::Hrz2},   {"j", F::Vrt2},
                                 {"k", F::Concat}};
constexpr KeyDef kLimitedKeys[] = {{"K", F::SepH2D}, {"b", F::Outline}, {"c", F::Text2D}, {"d", F::Except},
                                   {"e", F::H2D},    {"f", F::Factor},  {"g", F::Hrz},    {"h", F::Vrt},
                                   {"i", F::Hrz2},   {"j", F::Vrt2},    {"k", F::Concat}};
constexpr KeyDef kExpandedKeys[] = {{"K", F::SepH},    {"b", F::PerRow}, {"c", F::Outline},  {"d", F::ExceptExp},
                                    {"e", F::CDInData}, {"f", F::Text2D}, {"g", F::H2D},      {"h", F::Factor},
                                    {"i", F::Hrz},     {"j", F::Vrt},    {"k", F::Hrz2},     {"l", F::Vrt2},
                                    {"m", F::Concat}};

// The key sequences of each kind: tags written, tags read after the data keys,
// preset lines written and preset keys read.
struct KindKeys {
  const char* tagWrite;
  const char* tagReadData;
  const char* tagReadRest;
  const char* presetWrite;
  const char* presetRead;
};
const KindKeys kSequences[3] = {
    {"A B C D F G H I J K L M N O P P0 Q q R R0 r r0 S s T t u U V v W w X Y a b c d e f g h i j k A2 A3 A4", "X E Y a",
     "A B C D F G H I J K L M N O P P0 Q q R R0 r r0 S s T t u V v W w b c d e g h i j k A2 A3 A4",
     "A B C D F G H I J K L M N O P0 P Q q R R0 r r0 S s t u V v W w X Y a b c d e g h i j k A2 A3 A4",
     "A B C D F G H I J K L M N O P P0 Q q R R0 r r0 S s T t u V v W w X Y a b c d e g h i j k A2 A3 A4"},
    {"A B C D F G H K L M N O P P0 Q q R R0 r r0 S s T t u U V v W w X Y a b c d e g h i j k A2 A3 A4", "X E Y a",
     "A B C D F G H K L M N O P P0 Q q R R0 r r0 S s T t u V v W w b c d e g h i j k A2 A3 A4",
     "A B C D F G H K L M N O P0 P Q q R R0 r r0 S s t u V v W w X Y a b c d e g h i j k A2 A3 A4",
     "A B C D F G H K L M N O P P0 Q q R R0 r r0 S s T t u V v W w X Y a b c d e g h i j k A2 A3 A4"},
    {"A B C D F G H K L M N O P P0 Q q R R0 r r0 S s T t u U V v W w X Y a b c d e f g i j k l m A2 A3 A4",
     "X E Y a e", "A B C D F G H K L M N O P P0 Q q R R0 r r0 S s T t u V v W w b c d f g i j k l m A2 A3 A4",
     "A B C D F G H K L M N O P0 P Q q R R0 r r0 S s t u V v W w X Y a b c d e f g i j k l m A2 A3 A4",
     "A B C D F G H K L M N O P P0 Q q R R0 r r0 S s T t u V v W w X Y a b c f d e g i j k l m A2 A3 A4"},
};

// The old five-way text position and the twelve of this version.
constexpr int16_t textAlignIndex_QUOX5toQUOX4[12] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
constexpr int16_t textAlignIndex_QUOX4toQUOX5[5] = {4, 3, 4, 5, 3};
constexpr double kDefaultFactor = 1.2;

std::vector<std::string> split(const char* seq) {
  std::vector<std::string> out;
  std::istringstream in(seq);
  for (std::string k; in >> k;) out.push_back(k);
  return out;
}

F fieldOf(RSSKind kind, const std::string& key) {
  for (const KeyDef& k : kCommonKeys)
    if (key == k.key) return k.field;
  auto find = [&](const auto& table) {
    for (const KeyDef& k : table)
      if (key == k.key) return k.field;
    return F::None;
  };
  switch (kind) {
    case RSSKind::Type1: return find(kType1Keys);
    case RSSKind::Limited: return find(kLimitedKeys);
    case RSSKind::Expanded: return find(kExpandedKeys);
  }
  return F::None;
}

Ref ref(_Params_RSS_* r, F f) {
  switch (f) {
    case F::TextF: return {V::Flag, &r->text_f};
    case F::HeightKind: return {V::Short, &r->heightKind};
    case F::Height: return {V::Real, &r->height};
    case F::Scale: return {V::Real, &r->scale};
    case F::WidthAdjust: return {V::Real, &r->widthAdjust};
    case F::ThinBar: return {V::Real, &r->thinBarWidth};
    case F::BarH: return {V::Real, &r->dataBarHeight};
    case F::TruncH: return {V::Real, &r->dataBarHeight_Trunc};
    case F::StackH: return {V::Real, &r->dataBarHeight_Stack};
    case F::SepH: return {V::Real, &r->separatorBarHeight};
    case F::SepH2D: return {V::Real, &r->_2D_separatorBarHeight};
    case F::LeftM: return {V::Real, &r->leftMargin};
    case F::RightM: return {V::Real, &r->rightMargin};
    case F::TopM: return {V::Real, &r->topMargin};
    case F::BottomM: return {V::Real, &r->bottomMargin};
    case F::Opaque: return {V::Flag, &r->frameOpaque_f};
    case F::Opacity: return {V::Real, &r->frameOpacity};
    case F::Font: return {V::Short, &r->font.fontIndex};
    case F::Font2: return {V::Short, &r->font2.fontIndex};
    case F::Face: return {V::Text, r->font.fontFace};
    case F::Face2: return {V::Text, r->font2.fontFace};
    case F::Format: return {V::Long, &r->font.fontFormat};
    case F::Format2: return {V::Long, &r->font2.fontFormat};
    case F::Size: return {V::Real, &r->font.fontSize};
    case F::Size2: return {V::Real, &r->font2.fontSize};
    case F::Align: return {V::Short, &r->textAlign};
    case F::Align2: return {V::Short, &r->textAlign2};
    case F::Tracking: return {V::Real, &r->tracking};
    case F::Tracking2: return {V::Real, &r->tracking2};
    case F::HScale: return {V::Real, &r->tHScale};
    case F::HScale2: return {V::Real, &r->tHScale2};
    case F::Data: return {V::Text, r->data};
    case F::Data2: return {V::Text, r->_2D_data};
    case F::Version: return {V::Short, &r->version};
    case F::PerRow: return {V::Short, &r->symbPerRow};
    case F::Outline: return {V::Flag, &r->outlineText_f};
    case F::Text2D: return {V::Flag, &r->_2D_text_f};
    case F::Except: return {V::CText, r->exceptChars};
    case F::ExceptExp: return {V::CText, r->exceptCharsExp};
    case F::CDInData: return {V::Flag, &r->checkDigitInData_f};
    case F::H2D: return {V::Real, &r->_2D_dataBarHeight};
    case F::Hrz: return {V::Real, &r->hrzOffset};
    case F::Vrt: return {V::Real, &r->vrtOffset};
    case F::Hrz2: return {V::Real, &r->hrzOffset2};
    case F::Vrt2: return {V::Real, &r->vrtOffset2};
    case F::Concat: return {V::Flag, &r->concatText_f};
    case F::Reverse: return {V::Flag, &r->symbolReverse_f};
    case F::BarOP: return {V::Flag, &r->barOverprint_f};
    case F::TextOP: return {V::Flag, &r->textOverprint_f};
    default: return {};
  }
}

int kindIndex(RSSKind k) { return static_cast<int>(k); }
const SymbologyKind& tableRow(RSSKind k) { return symbologyOf(barcodeKindOf(k)); }

// A segments-per-row that no layout can divide by is refused when read.
bool validPerRow(int16_t v) { return v >= 2 && v % 2 == 0; }

int16_t alignFromOld(int16_t t) { return textAlignIndex_QUOX4toQUOX5[(t < 0 || t > 4) ? 0 : t]; }

// ---- tags ----

ASErr writeTag(AIArtHandle art, _Params_RSS_* r, F f, const char* key) {
  switch (f) {
    case F::OldAlign: {
      const int16_t i = (r->textAlign >= 0 && r->textAlign <= 11) ? r->textAlign : 0;
      return setTagShort(art, key, textAlignIndex_QUOX5toQUOX4[i]);
    }
    case F::RefHeight: return setTagAIReal(art, key, 1.75);
    case F::Factor: return setTagAIReal(art, key, kDefaultFactor);
    case F::Data:
    case F::Data2: return setTagUCharWithCheck(art, key, static_cast<const unsigned char*>(ref(r, f).p));
    case F::Except:
    case F::ExceptExp: {
      char text[33] = {};
      std::memcpy(text, ref(r, f).p, 32);
      return setTagCharWithCheck(art, key, text);
    }
    default: break;
  }
  const Ref x = ref(r, f);
  switch (x.kind) {
    case V::Flag: return setTagBool(art, key, *static_cast<uint8_t*>(x.p) != 0);
    case V::Short: return setTagShort(art, key, *static_cast<int16_t*>(x.p));
    case V::Long: return setTagLong(art, key, *static_cast<int64_t*>(x.p));
    case V::Real: return setTagAIReal(art, key, *static_cast<double*>(x.p));
    case V::Text: return setTagUChar(art, key, static_cast<unsigned char*>(x.p));
    default: return kNoErr;
  }
}

ASErr setTags(RSSKind kind, AIArtHandle art, const _Params_RSS_* record) {
  if (!record) return kNoErr;
  _Params_RSS_ r = *record;
  if (ASErr err = setKindTag(art, tableRow(kind))) return err;
  for (const std::string& key : split(kSequences[kindIndex(kind)].tagWrite))
    if (ASErr err = writeTag(art, &r, fieldOf(kind, key), key.c_str())) return err;
  return setTagBCColorParams(art, &r.head);
}

struct TagReader {
  AIArtHandle art;
  TagKeyFormat format;
  RSSKind kind;
  _Params_RSS_* r;
  bool dataMissing = false;
  double factor = kDefaultFactor;
  bool factorRead = false;

  std::string name(const std::string& key) const {
    char n[80] = {};
    tagKeyName(format, key.c_str(), n, sizeof n);
    return n;
  }
  // A required tag: its absence ends the reading with the host's status.
  ASErr plain(const std::string& key, F f) {
    const std::string n = name(key);
    const Ref x = ref(r, f);
    const bool fixed = !format.current && (f == F::Size || f == F::Tracking || f == F::HScale);
    if (fixed) {
      int32_t v = 0;
      if (ASErr err = getTagFixed(art, n.c_str(), &v)) return err;
      *static_cast<double*>(x.p) = v / 65536.0;
      return kNoErr;
    }
    switch (x.kind) {
      case V::Flag: return getTagBool(art, n.c_str(), static_cast<uint8_t*>(x.p));
      case V::Short: return getTagShort(art, n.c_str(), static_cast<int16_t*>(x.p));
      case V::Long: return getTagLong(art, n.c_str(), static_cast<int64_t*>(x.p));
      case V::Real: return getTagAIReal(art, n.c_str(), static_cast<double*>(x.p));
      case V::Text: return getTagUChar(art, n.c_str(), static_cast<unsigned char*>(x.p));
      case V::CText: return getTagChar(art, n.c_str(), static_cast<char*>(x.p), 32);
      default: return kNoErr;
    }
  }
  // An optional tag: absent, the field takes `fallback` (a function of the record).
  template <class Fallback>
  void optional(const std::string& key, F f, Fallback fallback) {
    if (plain(key, f) != kNoErr) fallback();
  }
  double readFactor() {
    if (!factorRead) {
      const char* key = kind == RSSKind::Expanded ? "h" : "f";
      if (getTagAIReal(art, name(key).c_str(), &factor) != kNoErr) factor = kDefaultFactor;
      factorRead = true;
    }
    return factor;
  }
  ASErr readData(const std::string& key, F f) {
    uint8_t missing = 0;
    const ASErr err = getTagUCharWithCheck(art, name(key).c_str(), static_cast<unsigned char*>(ref(r, f).p), &missing);
    if (missing) dataMissing = true;
    return err;
  }
  ASErr read(const std::string& key);
};

ASErr TagReader::read(const std::string& key) {
  if (key == "E") {
    uint8_t unused = 0;
    return format.current ? kNoErr : getTagBool(art, name("E").c_str(), &unused);
  }
  const F f = fieldOf(kind, key);
  switch (f) {
    case F::Data:
    case F::Data2: return readData(key, f);
    case F::Opacity: optional(key, f, [&] { r->frameOpacity = 0; }); return kNoErr;
    case F::Font2: optional(key, f, [&] { r->font2.fontIndex = r->font.fontIndex; }); return kNoErr;
    case F::Face2: optional(key, f, [&] { std::memcpy(r->font2.fontFace, r->font.fontFace, 256); }); return kNoErr;
    case F::Format: optional(key, f, [&] { r->font.fontFormat = -1; }); return kNoErr;
    case F::Format2: optional(key, f, [&] { r->font2.fontFormat = -1; }); return kNoErr;
    case F::Size2: optional(key, f, [&] { r->font2.fontSize = r->font.fontSize; }); return kNoErr;
    case F::OldAlign: {
      int16_t t = 0;
      if (ASErr err = getTagShort(art, name(key).c_str(), &t)) return err;
      r->textAlign = alignFromOld(t);
      return kNoErr;
    }
    case F::Align: optional(key, f, [] {}); return kNoErr;
    case F::Align2: optional(key, f, [&] { r->textAlign2 = r->textAlign; }); return kNoErr;
    case F::Tracking2:
    case F::HScale2: optional(key, f, [] {}); return kNoErr;
    case F::Outline: optional(key, f, [&] { r->outlineText_f = 0; }); return kNoErr;
    case F::Except:
    case F::ExceptExp: optional(key, f, [&] { static_cast<char*>(ref(r, f).p)[0] = '\0'; }); return kNoErr;
    case F::Hrz: optional(key, f, [&] { r->hrzOffset = 0; }); return kNoErr;
    case F::Vrt: optional(key, f, [&] { r->vrtOffset = 0; }); return kNoErr;
    case F::Hrz2: optional(key, f, [&] { r->hrzOffset2 = 0; }); return kNoErr;
    case F::Vrt2: optional(key, f, [&] { r->vrtOffset2 = -(r->font.fontSize * readFactor()); }); return kNoErr;
    case F::Concat: optional(key, f, [&] { r->concatText_f = 0; }); return kNoErr;
    case F::Reverse: optional(key, f, [&] { r->symbolReverse_f = 0; }); return kNoErr;
    case F::BarOP: optional(key, f, [&] { r->barOverprint_f = 0; }); return kNoErr;
    case F::TextOP: optional(key, f, [&] { r->textOverprint_f = 0; }); return kNoErr;
    case F::PerRow: {
      int16_t v = 0;
      if (ASErr err = getTagShort(art, name(key).c_str(), &v)) return err;
      if (!validPerRow(v)) return kBadParameterErr;
      r->symbPerRow = v;
      return kNoErr;
    }
    default: return plain(key, f);
  }
}

ASErr getTags(RSSKind kind, AIArtHandle art, _Params_RSS_* record, bool dataOnly) {
  if (!record) return kNoErr;
  TagReader rd{art, {}, kind, record};
  if (ASErr err = readTagKeyFormat(art, tableRow(kind), &rd.format)) return err;
  const KindKeys& seq = kSequences[kindIndex(kind)];
  ASErr err = kNoErr;
  for (const std::string& key : split(seq.tagReadData))
    if ((err = rd.read(key))) break;
  if (!err && !dataOnly) {
    for (const std::string& key : split(seq.tagReadRest))
      if ((err = rd.read(key))) break;
    if (!err) err = getTagBCColorParams(art, &record->head);
  }
  return rd.dataMissing ? kDataTagMissingErr : err;
}

// ---- preset blocks ----

ai_int16 presetCode(V v) {
  switch (v) {
    case V::Flag: return kPresetFlag;
    case V::Short: return kPresetShort;
    case V::Long: return kPresetLong;
    case V::Real: return kPresetDouble;
    case V::Text: return kPresetPString;
    case V::CText: return kPresetCString;
    default: return -1;
  }
}

size_t fieldSize(V v) {
  switch (v) {
    case V::Flag: return 1;
    case V::Short: return 2;
    case V::Long: return 8;
    case V::Real: return 8;
    case V::Text: return 256;
    case V::CText: return 32;
    default: return 0;
  }
}

void setBlock(RSSKind kind, char* block, const _Params_RSS_* record) {
  _Params_RSS_ r = *record;
  setHeader_toBlockData(block, r.head.presetName);
  for (const std::string& key : split(kSequences[kindIndex(kind)].presetWrite)) {
    const Ref x = ref(&r, fieldOf(kind, key));
    if (x.kind == V::CText) {
      char text[33] = {};
      std::memcpy(text, x.p, 32);
      setTagValue_toBlockData(block, key.c_str(), kPresetCString, text);
    } else if (x.p) {
      setTagValue_toBlockData(block, key.c_str(), presetCode(x.kind), x.p);
    }
  }
  setPresetBlockDataBCColor(block, &r.head);
}

struct BlockReader {
  const char* block;
  RSSKind kind;
  _Params_RSS_* r;
  ai_int16 index;

  bool get(const std::string& key, F f) {
    const Ref x = ref(r, f);
    if (!x.p) return false;
    if (x.kind == V::CText) {
      char text[33] = {};
      if (!getTagValue_fromBlockData(block, key.c_str(), kPresetCString, text, sizeof text)) return false;
      std::memcpy(x.p, text, 31);
      static_cast<char*>(x.p)[31] = '\0';
      return true;
    }
    return getTagValue_fromBlockData(block, key.c_str(), presetCode(x.kind), x.p, fieldSize(x.kind));
  }
  double factor() {
    double f = kDefaultFactor;
    getTagValue_fromBlockData(block, kind == RSSKind::Expanded ? "h" : "f", kPresetDouble, &f, sizeof f);
    return f;
  }
  void resetFontsAndExcepts() {
    r->exceptChars[0] = r->exceptCharsExp[0] = '\0';
    _Params_RSS_ defaults;
    setFactoryDefaults_RSS(kind, &defaults);
    r->font = defaults.font;
    r->font2 = defaults.font2;
  }
  void read(const std::string& key);
};

void BlockReader::read(const std::string& key) {
  const F f = fieldOf(kind, key);
  switch (f) {
    case F::Opacity:
      if (!get(key, f) || index == -2) r->frameOpacity = 0;
      return;
    case F::Font2:
      if (!get(key, f)) r->font2.fontIndex = r->font.fontIndex;
      return;
    case F::Face2:
      if (!get(key, f)) std::memcpy(r->font2.fontFace, r->font.fontFace, 256);
      return;
    case F::Format:
    case F::Format2:
      if (!get(key, f)) *static_cast<int64_t*>(ref(r, f).p) = -1;
      return;
    case F::Size2:
      if (!get(key, f)) r->font2.fontSize = r->font.fontSize;
      return;
    case F::OldAlign: {
      int16_t t = 0;
      if (getTagValue_fromBlockData(block, key.c_str(), kPresetShort, &t, sizeof t)) r->textAlign = alignFromOld(t);
      return;
    }
    case F::Align2:
      if (!get(key, f) || index == -2) r->textAlign = r->textAlign2 = 4;
      return;
    case F::Tracking2:
      if (!get(key, f)) r->tracking2 = r->tracking;
      return;
    case F::HScale2:
      if (!get(key, f)) r->tHScale2 = r->tHScale;
      return;
    case F::Data2:
      get(key, f);
      if (index == -2) setFactorySampleData_RSS(kind, r);
      return;
    case F::PerRow: {
      int16_t v = r->symbPerRow;
      if (getTagValue_fromBlockData(block, key.c_str(), kPresetShort, &v, sizeof v) && validPerRow(v))
        r->symbPerRow = v;
      return;
    }
    case F::Except:
    case F::ExceptExp:
      get(key, f);
      if (index == -2) resetFontsAndExcepts();
      return;
    case F::Outline:
    case F::Concat:
    case F::Reverse:
    case F::BarOP:
    case F::TextOP:
      if (!get(key, f)) *static_cast<uint8_t*>(ref(r, f).p) = 0;
      return;
    case F::Hrz:
    case F::Vrt:
      if (!get(key, f)) *static_cast<double*>(ref(r, f).p) = 0;
      return;
    case F::Hrz2:
      if (!get(key, f)) r->hrzOffset2 = r->hrzOffset;
      return;
    case F::Vrt2:
      if (!get(key, f)) r->vrtOffset2 = -(r->font.fontSize * factor());
      return;
    default: get(key, f); return;
  }
}

void getBlock(RSSKind kind, const char* block, _Params_RSS_* record, ai_int16 index) {
  BlockReader rd{block, kind, record, index};
  for (const std::string& key : split(kSequences[kindIndex(kind)].presetRead)) rd.read(key);
  getPresetBlockDataBCColor(block, &record->head, false);
}

}  // namespace

ASErr setTagParams_RSS14(AIArtHandle art, const _Params_RSS_* r) { return setTags(RSSKind::Type1, art, r); }
ASErr setTagParams_RSSLim(AIArtHandle art, const _Params_RSS_* r) { return setTags(RSSKind::Limited, art, r); }
ASErr setTagParams_RSSExp(AIArtHandle art, const _Params_RSS_* r) { return setTags(RSSKind::Expanded, art, r); }

ASErr getTagParams_RSS14(AIArtHandle art, _Params_RSS_* r, bool dataOnly) {
  return getTags(RSSKind::Type1, art, r, dataOnly);
}
ASErr getTagParams_RSSLim(AIArtHandle art, _Params_RSS_* r, bool dataOnly) {
  return getTags(RSSKind::Limited, art, r, dataOnly);
}
ASErr getTagParams_RSSExp(AIArtHandle art, _Params_RSS_* r, bool dataOnly) {
  return getTags(RSSKind::Expanded, art, r, dataOnly);
}

void setPresetBlockData_RSS14(char* block, const _Params_RSS_* r) { setBlock(RSSKind::Type1, block, r); }
void setPresetBlockData_RSSLim(char* block, const _Params_RSS_* r) { setBlock(RSSKind::Limited, block, r); }
void setPresetBlockData_RSSExp(char* block, const _Params_RSS_* r) { setBlock(RSSKind::Expanded, block, r); }

void getPresetBlockData_RSS14(const char* block, _Params_RSS_* r, ai_int16 index) {
  getBlock(RSSKind::Type1, block, r, index);
}
void getPresetBlockData_RSSLim(const char* block, _Params_RSS_* r, ai_int16 index) {
  getBlock(RSSKind::Limited, block, r, index);
}
void getPresetBlockData_RSSExp(const char* block, _Params_RSS_* r, ai_int16 index) {
  getBlock(RSSKind::Expanded, block, r, index);
}

}  // namespace quox
