// Stored fields of the family's records: one table row per key gives its value form, so that tag
// writers and readers and preset block writers and readers share one routine per form; bounded
// copies into the records' fixed text fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/art_tags.h"
#include "foundation/barcode_records.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

// The bounded-text toolkit, also for the family's code outside the namespace.
using quox::cStrView;
using quox::pStrView;
using quox::setCStr;
using quox::setPStr;

// How a field is written as a tag and as a preset value.
enum class FieldForm : uint8_t {
  Flag,      // byte flag: tag boolean, block code 9
  Short,     // 16-bit: tag short, block code 2
  Long,      // 64-bit: tag long, block code 0
  Double,    // tag real, block code 11
  PString,   // length-prefixed in `size` bytes: tag text, block code 6
  DataText,  // length-prefixed data text: tags through the data-tag forms, block code 6
  CString,   // zero-terminated in `size` bytes: tag text, block code 3
};

struct FieldSpec {
  const char* key;
  FieldForm form;
  size_t offset;  // in the record
  size_t size;    // bytes of the field
};

// One table row: record type, key, FieldForm name, member (the order of the other families' rows).
#define QUOX_FIELD(Record, key, form, member) \
  ::quox::ean_upc::FieldSpec { key, ::quox::ean_upc::FieldForm::form, offsetof(Record, member), sizeof(Record::member) }

// The row of a key in a table; null when the table has none. Usable when compiled, so
// that a fixed order of keys is turned into rows once (fieldsInOrder).
template <size_t N>
constexpr const FieldSpec* findField(const FieldSpec (&fields)[N], std::string_view key) {
  for (const FieldSpec& f : fields)
    if (key == f.key) return &f;
  return nullptr;
}

// The rows of a fixed key order, found when compiled: a preset block is read or written
// field by field (the factory values go through one at every start), and looking each
// key up by name there costs more than the rest of the block.
template <size_t N, size_t M>
constexpr auto fieldsInOrder(const FieldSpec (&fields)[N], const char* const (&order)[M]) {
  std::array<const FieldSpec*, M> out{};
  for (size_t i = 0; i < M; ++i) out[i] = findField(fields, order[i]);
  return out;
}

// The tag of one field under its bare key (the current format).
ASErr writeTagField(AIArtHandle art, const FieldSpec& f, const void* record);
// The tag of one field under the key's name in `format`. A data text that is absent sets
// *missing (when given) and returns 0.
ASErr readTagField(AIArtHandle art, const TagKeyFormat& format, const FieldSpec& f, void* record,
                   uint8_t* missing = nullptr);
// A 16.16 fixed tag of an older barcode as a real.
ASErr readTagFixedAsReal(AIArtHandle art, const TagKeyFormat& format, const char* key, double* value);
// The tag name of a key in a format.
std::string tagName(const TagKeyFormat& format, const char* key);

// One preset line; false when the key is absent or does not parse (the field is unchanged).
void writeBlockField(char* block, const FieldSpec& f, const void* record);
bool readBlockField(const char* block, const FieldSpec& f, void* record);

// cdText (at least 2 bytes) := one character and a zero byte.
void setCdText(char* cdText, char c);

}  // namespace quox::ean_upc
