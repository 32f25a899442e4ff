// Stored fields of a record, described once as a table: per key its value form, its place in
// the record and what a missing key means, so that one writer and one reader serve the art
// tags and the preset blocks of every barcode family and the data merge's own records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/art_tags.h"

namespace quox {

// How a field is held in its record and how it is written as a tag and as a preset line.
enum class FieldForm : uint8_t {
  Flag,      // byte 0/1: tag bool, block code 9
  Short,     // int16: tag short, block code 2
  Long,      // int64: tag long, block code 0
  Real,      // double: tag real, block code 11
  RealMM,    // double held in points, stored in millimetres: tag real, block code 11
  PStr,      // length-prefixed text in `size` bytes: tag text, block code 6
  CStr,      // zero-terminated text in `size` bytes: tag text, block code 3
  DataPStr,  // length-prefixed data text: tag written with the data-type tolerance, block code 6
  DataCStr,  // zero-terminated data text: tag written with the data-type tolerance, block code 3
};

// What a missing key means to the readers of a key order (readTagFields, readBlockFields).
enum FieldRule : uint8_t {
  kRequired = 0,      // tags: the read fails; blocks: the field is kept
  kOptional = 1,      // tags and blocks: the field takes `dflt`
  kLegacyFixed = 2,   // older tags hold a 16.16 fixed value
  kLegacyBearer = 4,  // older tags hold a flag: set is style 0, clear style 2
  kNoTagRead = 8,     // read by the kind's own code, not by the tag reader of an order
  kTagOptional = 16,  // tags: the field takes `dflt`; blocks: the field is kept
};

// Bytes a form's value takes in the record; 0 for the texts, which take their field's size.
constexpr size_t fieldFormBytes(FieldForm form) {
  switch (form) {
    case FieldForm::Flag: return 1;
    case FieldForm::Short: return 2;
    case FieldForm::Long:
    case FieldForm::Real:
    case FieldForm::RealMM: return 8;
    default: return 0;
  }
}

// Reached only by a table row whose form does not fit its member; a table made when
// compiled then does not compile.
[[noreturn]] void fieldFormDoesNotFitMember();

struct FieldRow {
  const char* key;
  FieldForm form;
  size_t offset;  // in the record
  size_t size;    // bytes of the field
  uint8_t rules = kRequired;
  double dflt = 0;

  constexpr FieldRow(const char* key, FieldForm form, size_t offset, size_t size, uint8_t rules = kRequired,
                      double dflt = 0)
      : key(key), form(form), offset(offset), size(size), rules(rules), dflt(dflt) {
    const size_t bytes = fieldFormBytes(form);
    if (bytes ? size != bytes : size < 2) fieldFormDoesNotFitMember();
  }
};

// One table row: record type, key, FieldForm name, member (may be nested: font.fontSize),
// then, when the key may be missing, its FieldRule and the default it gives.
#define QUOX_FIELD(R, key, form, member, ...)                                                  \
  ::quox::FieldRow {                                                                          \
    key, ::quox::FieldForm::form, offsetof(R, member), sizeof(((R*)nullptr)->member) __VA_OPT__(, ) \
        __VA_ARGS__                                                                             \
  }

// The rows of a record's table.
struct FieldTable {
  const FieldRow* fields = nullptr;
  size_t count = 0;

  constexpr FieldTable() = default;
  constexpr FieldTable(const FieldRow* rows, size_t n) : fields(rows), count(n) {}
  template <size_t N>
  constexpr FieldTable(const FieldRow (&rows)[N]) : fields(rows), count(N) {}
  template <size_t N>
  constexpr FieldTable(const std::array<FieldRow, N>& rows) : fields(rows.data()), count(N) {}

  constexpr const FieldRow* begin() const { return fields; }
  constexpr const FieldRow* end() const { return fields + count; }
  // The row of a key; null when the table has none.
  constexpr const FieldRow* find(std::string_view key) const {
    // Keys are a character or two: the first tells nearly every row apart without
    // measuring the row's key (a page reads some forty fields back from each barcode).
    for (const FieldRow& f : *this)
      if (!key.empty() && f.key[0] == key[0] && key == f.key) return &f;
    return nullptr;
  }
};

namespace field_rows_detail {
template <size_t N, size_t M, size_t... I>
constexpr std::array<FieldRow, N + M> joinTwo(const std::array<FieldRow, N>& a, const std::array<FieldRow, M>& b,
                                              std::index_sequence<I...>) {
  return {{(I < N ? a[I] : b[I - N])...}};
}
}  // namespace field_rows_detail

// One table of lists of rows made when compiled, in the order given: rows that several
// records hold alike are written once, and a key in an earlier list is found before the
// same key in a later one.
template <size_t N, size_t... M>
constexpr auto joinRows(const std::array<FieldRow, N>& first, const std::array<FieldRow, M>&... rest) {
  if constexpr (sizeof...(M) == 0) {
    return first;
  } else {
    const auto tail = joinRows(rest...);
    constexpr size_t kTail = (M + ...);
    return field_rows_detail::joinTwo(first, tail, std::make_index_sequence<N + kTail>{});
  }
}

// The row of a key in a table made when compiled; null when it has none.
template <size_t N>
constexpr const FieldRow* findField(const FieldRow (&fields)[N], std::string_view key) {
  return FieldTable(fields).find(key);
}

// The rows of a fixed key order, found when compiled: a preset block is read or written
// field by field (the factory values go through one at every start), and looking each key
// up by name there costs more than the rest of the block.
template <size_t N, size_t M>
constexpr auto fieldsInOrder(const FieldRow (&fields)[N], const char* const (&order)[M]) {
  std::array<const FieldRow*, M> out{};
  for (size_t i = 0; i < M; ++i) out[i] = findField(fields, order[i]);
  return out;
}

// --- one field ---------------------------------------------------------------------------------

// The tag of one field under its bare key (the current format).
ASErr writeTagField(AIArtHandle art, const FieldRow& f, const void* record);
// The tag of one field under the key's name in `format`; older tags of a kLegacyFixed or
// kLegacyBearer row are converted. When `missing` is given, an absent data text sets it and
// returns 0 (the field unchanged); otherwise an absent tag is the host's failure.
ASErr readTagField(AIArtHandle art, const TagKeyFormat& format, const FieldRow& f, void* record,
                   uint8_t* missing = nullptr);
// One preset line.
void writeBlockField(char* block, const FieldRow& f, const void* record);
// False when the key is absent or does not parse (the field is unchanged).
bool readBlockField(const char* block, const FieldRow& f, void* record);
// The field takes its row's default (a text is emptied).
void setFieldDefault(void* record, const FieldRow& f);

// --- a key order (space-separated keys; keys the table has not are passed over) ---------------

// Tags of the keys, in order; the first host failure ends the writing.
ASErr writeTagFields(AIArtHandle art, const void* record, const FieldTable& t, const char* order);
// Reads the keys in order, under their names in `format`. An absent data text sets
// *dataMissing (when given) and reading goes on; a failing kOptional or kTagOptional key takes
// its default; the first other failure ends the reading with its status (fields read stay).
ASErr readTagFields(AIArtHandle art, void* record, const FieldTable& t, const char* order,
                    const TagKeyFormat& format, uint8_t* dataMissing = nullptr);
// Block lines of the keys, in order; without an order, of every row in table order.
void writeBlockFields(char* block, const void* record, const FieldTable& t, const char* order);
void writeBlockFields(char* block, const void* record, const FieldTable& t);
// Reads the keys; an absent key keeps its field, a kOptional one takes its default. Without
// an order, every row.
void readBlockFields(const char* block, void* record, const FieldTable& t, const char* order);
void readBlockFields(const char* block, void* record, const FieldTable& t);

}  // namespace quox
