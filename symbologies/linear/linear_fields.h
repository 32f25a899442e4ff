// Stored fields of the linear kinds' parameter records, described once per kind
// as a table (key, type, place in the record, missing-key rule), so that one
// writer and one reader serve the art tags and the preset blocks of every kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/art_tags.h"
#include "foundation/barcode_records.h"
#include "foundation/bc_colors.h"
#include "symbologies/linear/linear_host.h"

namespace quox {

enum class FieldType : uint8_t {
  Flag,      // byte 0/1: tag bool, block code 9
  Short,     // int16: tag short, block code 2
  Real,      // double: tag real, block code 11
  Long,      // int64: tag long, block code 0
  PStr,      // length-prefixed 256 bytes: tag and block code 6
  CStr,      // zero-terminated text of `size` bytes: tag text, block code 3
  DataPStr,  // the data: written with check, a missing tag is reported as '!rSc'
  DataCStr,  // the exclusion list: written with check
};

// What a missing key means when reading.
enum FieldRule : uint8_t {
  kRequired = 0,        // tags: the read fails; blocks: the field is kept
  kOptional = 1,        // tags and blocks: the field takes `dflt`
  kLegacyFixed = 2,     // older tags hold a 16.16 fixed value
  kLegacyBearer = 4,    // older tags hold a flag: set is style 0, clear style 2
  kNoTagRead = 8,       // read by the kind's own code, not by the loop
  kTagOptional = 16,    // tags: the field takes `dflt`; blocks: the field is kept
};

struct FieldSpec {
  const char* key;
  FieldType type;
  size_t offset;
  size_t size;  // bytes of the field (texts)
  uint8_t rules = kRequired;
  double dflt = 0;
};

// One table row: record type, key, FieldType name, member (may be nested:
// font.fontSize), then the rule and the default of a missing key.
#define QUOX_FIELD(R, key, type, member, ...) \
  ::quox::FieldSpec { key, ::quox::FieldType::type, offsetof(R, member), sizeof(((R*)nullptr)->member), ##__VA_ARGS__ }

struct FieldTable {
  const FieldSpec* fields;
  size_t count;
  const FieldSpec* find(const char* key) const;
};

// Tags of the keys in `order` (space-separated), in that order.
ASErr writeTagFields(AIArtHandle art, const void* record, const FieldTable& t, const char* order);
// Reads the keys in `order`; a missing data tag sets *dataMissing and reading goes
// on; the first failing required read ends it with its status.
ASErr readTagFields(AIArtHandle art, void* record, const FieldTable& t, const char* order, const TagKeyFormat& fmt,
                    uint8_t* dataMissing);
// Block lines of the keys in `order`.
void writeBlockFields(char* block, const void* record, const FieldTable& t, const char* order);
// Absent keys keep their field, optional ones take their default.
void readBlockFields(const char* block, void* record, const FieldTable& t, const char* order);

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
