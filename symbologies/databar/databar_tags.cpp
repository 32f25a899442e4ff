// GS1 DataBar art tags and preset blocks: the key letters of each kind, their value forms, legacy keys and missing-key rules.
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/field_table.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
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

using RSS = _Params_RSS_;

// How each stored field is held and written; the kind's key names it (fieldOf). Older tags
// hold the first text's size, tracking and scaling as 16.16 fixed values.
struct DataBarFieldRow {
  F field;
  FieldRow row;
};
constexpr DataBarFieldRow kRows[] = {
    {F::TextF, QUOX_FIELD(RSS, "", Flag, text_f)},
    {F::HeightKind, QUOX_FIELD(RSS, "", Short, heightKind)},
    {F::Height, QUOX_FIELD(RSS, "", Real, height)},
    {F::Scale, QUOX_FIELD(RSS, "", Real, scale)},
    {F::WidthAdjust, QUOX_FIELD(RSS, "", Real, widthAdjust)},
    {F::ThinBar, QUOX_FIELD(RSS, "", Real, thinBarWidth)},
    {F::BarH, QUOX_FIELD(RSS, "", Real, dataBarHeight)},
    {F::TruncH, QUOX_FIELD(RSS, "", Real, dataBarHeight_Trunc)},
    {F::StackH, QUOX_FIELD(RSS, "", Real, dataBarHeight_Stack)},
    {F::SepH, QUOX_FIELD(RSS, "", Real, separatorBarHeight)},
    {F::SepH2D, QUOX_FIELD(RSS, "", Real, _2D_separatorBarHeight)},
    {F::LeftM, QUOX_FIELD(RSS, "", Real, leftMargin)},
    {F::RightM, QUOX_FIELD(RSS, "", Real, rightMargin)},
    {F::TopM, QUOX_FIELD(RSS, "", Real, topMargin)},
    {F::BottomM, QUOX_FIELD(RSS, "", Real, bottomMargin)},
    {F::Opaque, QUOX_FIELD(RSS, "", Flag, frameOpaque_f)},
    {F::Opacity, QUOX_FIELD(RSS, "", Real, frameOpacity)},
    {F::Font, QUOX_FIELD(RSS, "", Short, font.fontIndex)},
    {F::Font2, QUOX_FIELD(RSS, "", Short, font2.fontIndex)},
    {F::Face, QUOX_FIELD(RSS, "", PStr, font.fontFace)},
    {F::Format, QUOX_FIELD(RSS, "", Long, font.fontFormat, kOptional, -1)},
    {F::Face2, QUOX_FIELD(RSS, "", PStr, font2.fontFace)},
    {F::Format2, QUOX_FIELD(RSS, "", Long, font2.fontFormat, kOptional, -1)},
    {F::Size, QUOX_FIELD(RSS, "", Real, font.fontSize, kLegacyFixed)},
    {F::Size2, QUOX_FIELD(RSS, "", Real, font2.fontSize)},
    {F::Align, QUOX_FIELD(RSS, "", Short, textAlign)},
    {F::Align2, QUOX_FIELD(RSS, "", Short, textAlign2)},
    {F::Tracking, QUOX_FIELD(RSS, "", Real, tracking, kLegacyFixed)},
    {F::Tracking2, QUOX_FIELD(RSS, "", Real, tracking2)},
    {F::HScale, QUOX_FIELD(RSS, "", Real, tHScale, kLegacyFixed)},
    {F::HScale2, QUOX_FIELD(RSS, "", Real, tHScale2)},
    {F::Data, QUOX_FIELD(RSS, "", DataPStr, data)},
    {F::Data2, QUOX_FIELD(RSS, "", DataPStr, _2D_data)},
    {F::Version, QUOX_FIELD(RSS, "", Short, version)},
    {F::PerRow, QUOX_FIELD(RSS, "", Short, symbPerRow)},
    {F::Outline, QUOX_FIELD(RSS, "", Flag, outlineText_f, kOptional, 0)},
    {F::Text2D, QUOX_FIELD(RSS, "", Flag, _2D_text_f)},
    {F::Except, QUOX_FIELD(RSS, "", DataCStr, exceptChars, kOptional)},
    {F::ExceptExp, QUOX_FIELD(RSS, "", DataCStr, exceptCharsExp, kOptional)},
    {F::CDInData, QUOX_FIELD(RSS, "", Flag, checkDigitInData_f)},
    {F::H2D, QUOX_FIELD(RSS, "", Real, _2D_dataBarHeight)},
    {F::Hrz, QUOX_FIELD(RSS, "", Real, hrzOffset, kOptional, 0)},
    {F::Vrt, QUOX_FIELD(RSS, "", Real, vrtOffset, kOptional, 0)},
    {F::Hrz2, QUOX_FIELD(RSS, "", Real, hrzOffset2)},
    {F::Vrt2, QUOX_FIELD(RSS, "", Real, vrtOffset2)},
    {F::Concat, QUOX_FIELD(RSS, "", Flag, concatText_f, kOptional, 0)},
    {F::Reverse, QUOX_FIELD(RSS, "", Flag, symbolReverse_f, kOptional, 0)},
    {F::BarOP, QUOX_FIELD(RSS, "", Flag, barOverprint_f, kOptional, 0)},
    {F::TextOP, QUOX_FIELD(RSS, "", Flag, textOverprint_f, kOptional, 0)},
};

// The row of a field under the kind's key; none for the keys that stand for no field of their
// own (the old text position, the fixed reference height and factor).
std::optional<FieldRow> rowOf(F f, const std::string& key) {
  for (const DataBarFieldRow& row : kRows)
    if (row.field == f) {
      FieldRow found = row.row;
      found.key = key.c_str();
      return found;
    }
  return std::nullopt;
}

int kindIndex(RSSKind k) { return static_cast<int>(k); }
const SymbologyKind& tableRow(RSSKind k) { return symbologyOf(barcodeKindOf(k)); }

// A segments-per-row that no layout can divide by is refused when read.
bool validPerRow(int16_t v) { return v >= 2 && v % 2 == 0; }

int16_t alignFromOld(int16_t t) { return textAlignIndex_QUOX4toQUOX5[(t < 0 || t > 4) ? 0 : t]; }

// ---- tags ----

ASErr writeTag(AIArtHandle art, const _Params_RSS_* r, F f, const std::string& key) {
  switch (f) {
    case F::OldAlign: {
      const int16_t i = (r->textAlign >= 0 && r->textAlign < quox::text_position::kCount) ? r->textAlign : 0;
      return setTagShort(art, key.c_str(), textAlignIndex_QUOX5toQUOX4[i]);
    }
    case F::RefHeight: return setTagAIReal(art, key.c_str(), 1.75);
    case F::Factor: return setTagAIReal(art, key.c_str(), kDefaultFactor);
    default: break;
  }
  const std::optional<FieldRow> row = rowOf(f, key);
  return row ? writeTagField(art, *row, r) : kNoErr;
}

ASErr setTags(RSSKind kind, AIArtHandle art, const _Params_RSS_* record) {
  if (!record) return kNoErr;
  _Params_RSS_ r = *record;
  if (ASErr err = setKindTag(art, tableRow(kind))) return err;
  for (const std::string& key : split(kSequences[kindIndex(kind)].tagWrite))
    if (ASErr err = writeTag(art, &r, fieldOf(kind, key), key)) return err;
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
    const std::optional<FieldRow> row = rowOf(f, key);
    return row ? readTagField(art, format, *row, r) : kNoErr;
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
    const ASErr err = readTagField(art, format, *rowOf(f, key), r, &missing);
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
    case F::ExceptExp: optional(key, f, [&] { setFieldDefault(r, *rowOf(f, key)); }); return kNoErr;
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

void setBlock(RSSKind kind, char* block, const _Params_RSS_* record) {
  _Params_RSS_ r = *record;
  setHeader_toBlockData(block, r.head.presetName);
  for (const std::string& key : split(kSequences[kindIndex(kind)].presetWrite)) {
    if (const std::optional<FieldRow> row = rowOf(fieldOf(kind, key), key)) writeBlockField(block, *row, &r);
  }
  setPresetBlockDataBCColor(block, &r.head);
}

struct BlockReader {
  const char* block;
  RSSKind kind;
  _Params_RSS_* r;
  ai_int16 index;

  bool get(const std::string& key, F f) {
    const std::optional<FieldRow> row = rowOf(f, key);
    return row && readBlockField(block, *row, r);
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
      if (!get(key, f)) setFieldDefault(r, *rowOf(f, key));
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
      if (!get(key, f)) setFieldDefault(r, *rowOf(f, key));
      return;
    case F::Hrz:
    case F::Vrt:
      if (!get(key, f)) setFieldDefault(r, *rowOf(f, key));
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
