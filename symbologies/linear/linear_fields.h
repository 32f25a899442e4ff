// How the linear kinds read and write their tables of stored fields
// (foundation/field_table.h): the data keys first, older tag formats, the header
// and colours around a kind's fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/art_tags.h"
#include "foundation/barcode_records.h"
#include "foundation/bc_colors.h"
#include "foundation/field_table.h"
#include "symbologies/linear/linear_host.h"

namespace quox {

// How one kind reads its tags: the data keys first (a missing data tag gives
// '!rSc' at the end), nothing more with dataOnly, then the rest; older tags keep
// the check-digit choice in one flag and the wide width as an absolute length.
struct LinearTagPlan {
  const char* dataKeys;               // current format, e.g. "b d e"
  const char* legacyDataKeys;         // older format, e.g. "b"
  const char* rest;                   // everything else, in reading order
  const char* legacyCDKey = nullptr;  // older flag: CDOption 2 when set, else 0
  size_t cdOptionOffset = 0, cdMethodOffset = 0;
  int16_t legacyCDMethod = 0;
  const char* ratioKey = nullptr;     // missing: oldWideKey / thin width, within 2..3, else 2.5
  const char* oldWideKey = nullptr;
  size_t ratioOffset = 0, thinOffset = 0;
};
struct SymbologyKind;
ASErr readLinearTags(AIArtHandle art, void* record, _BARCODE_COMMON_DATA_* head, const SymbologyKind& kind,
                     const FieldTable& t, const LinearTagPlan& plan, bool dataOnly);
// Kind tag, the keys of `order`, then the colour tags.
ASErr writeLinearTags(AIArtHandle art, const void* record, const _BARCODE_COMMON_DATA_* head,
                      const SymbologyKind& kind, const FieldTable& t, const char* order);
// Header, the keys of `order`, then the colour lines.
void writeLinearBlock(char* block, const void* record, const _BARCODE_COMMON_DATA_* head, const FieldTable& t,
                      const char* order);

// A block's keys of `order` into the record; the "Default Setting" block (index
// -2) also clears the frame opacity and gives the factory font of fontHeight mm;
// then the colours.
template <class R>
void readLinearBlock(const char* block, R* r, const FieldTable& t, const char* order, ai_int16 index,
                     double fontHeight) {
  readBlockFields(block, r, t, order);
  if (index == -2) {
    r->frameOpacity = 0;
    linearDefaultFont(&r->font, fontHeight);
  }
  getPresetBlockDataBCColor(block, &r->head, false);
}

// Keys A to Z of Code 11 and of the 2 of 5 family, whose records name the same members
// under the same keys; `bearerRule` is how "N" reads an older tag's bearer style.
template <class R>
constexpr std::array<FieldRow, 27> code11StyleRows(uint8_t bearerRule) {
  return {{
      QUOX_FIELD(R, "A", Flag, text_f),
      QUOX_FIELD(R, "B", Short, heightKind),
      QUOX_FIELD(R, "C", Real, height),
      QUOX_FIELD(R, "D", Real, scale),
      QUOX_FIELD(R, "E", Real, charGap, kNoTagRead),
      QUOX_FIELD(R, "F", Real, widthAdjust),
      QUOX_FIELD(R, "G", Real, thinBarWidth),
      QUOX_FIELD(R, "I", Real, dataBarHeight),
      QUOX_FIELD(R, "J", Real, leftMargin),
      QUOX_FIELD(R, "K", Real, rightMargin),
      QUOX_FIELD(R, "L", Real, topMargin),
      QUOX_FIELD(R, "M", Real, bottomMargin),
      QUOX_FIELD(R, "N", Short, bearerBarStyle, bearerRule),
      QUOX_FIELD(R, "O", Real, bearerBarWidth),
      QUOX_FIELD(R, "P", Flag, frameOpaque_f),
      QUOX_FIELD(R, "P0", Real, frameOpacity, kOptional, 0),
      QUOX_FIELD(R, "Q", Short, font.fontIndex),
      QUOX_FIELD(R, "R", PStr, font.fontFace),
      QUOX_FIELD(R, "R0", Long, font.fontFormat, kOptional, -1),
      QUOX_FIELD(R, "S", Real, font.fontSize, kLegacyFixed),
      QUOX_FIELD(R, "T", Short, textAlign),
      QUOX_FIELD(R, "U", Real, baseLinePos),
      QUOX_FIELD(R, "V", Real, tracking, kLegacyFixed),
      QUOX_FIELD(R, "W", Real, tHScale, kLegacyFixed),
      QUOX_FIELD(R, "X", DataPStr, data),
      QUOX_FIELD(R, "Y", Short, CDOption),
      QUOX_FIELD(R, "Z", Short, CDMethod),
  }};
}

// The tag name of a key in the format found on the art.
struct TagName {
  char name[80];
  TagName(const TagKeyFormat& fmt, const char* key) { tagKeyName(fmt, key, name, sizeof name); }
};

// The gap key "E" of the kinds whose older tags keep their check-digit flag under
// that letter: a real in the current format; older art, which has no gap of its
// own, gets the factory gap (the flag read as millimetres would give 1 or 0 mm,
// and no gap at all merges the bars of neighbouring characters).
ASErr readGapTag(AIArtHandle art, const SymbologyKind& kind, double* gap, double factoryGap);

// The wide/narrow ratio from an older absolute wide width, kept within 2..3.
double ratioFromOldWideWidth(double wideWidth, double thinBarWidth);

}  // namespace quox
