// Stored fields of the Data Matrix and PDF417 records as one table per kind (key, type,
// place in the record), so that one writer and one reader serve art tags and preset blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/art_tags.h"

namespace quox {

enum class Field2DType : uint8_t {
  Flag,    // byte 0/1: tag bool, block code 9
  Short,   // int16: tag short, block code 2
  Long,    // int64: tag long, block code 0
  Real,    // double: tag real, block code 11
  RealMM,  // double held in points, stored in millimetres
  CStr,    // zero-terminated text of `size` bytes: written with the data-type tolerance
  PStr,    // length-prefixed text of 256 bytes: block code 6
};

struct Field2D {
  const char* key;
  Field2DType type;
  size_t offset;
  size_t size;
};

#define QUOX_FIELD_2D(R, key, type, member) \
  ::quox::Field2D { key, ::quox::Field2DType::type, offsetof(R, member), sizeof(((R*)nullptr)->member) }

struct FieldTable2D {
  const Field2D* fields;
  size_t count;
  const Field2D* find(const char* key) const;
};

// Tags of the space-separated keys, in order; the first host failure ends the writing.
ASErr writeTagKeys_2D(AIArtHandle art, const void* record, const FieldTable2D& table, const char* keys);
// Reads the keys in order, under the key form found on the art; the first failure ends
// the reading with the host's status (fields read so far stay).
ASErr readTagKeys_2D(AIArtHandle art, void* record, const FieldTable2D& table, const char* keys,
                     const TagKeyFormat& format);
// Block lines of the keys, in order.
void writeBlockKeys_2D(char* block, const void* record, const FieldTable2D& table, const char* keys);
// Reads the keys; an absent key keeps its field.
void readBlockKeys_2D(const char* block, void* record, const FieldTable2D& table, const char* keys);
// One key; false (field unchanged) when it is absent or does not parse.
bool readBlockKey_2D(const char* block, void* record, const FieldTable2D& table, const char* key);

// The field of a key as the type it is held in.
template <class T>
T& field2D(void* record, const FieldTable2D& table, const char* key) {
  return *reinterpret_cast<T*>(static_cast<char*>(record) + table.find(key)->offset);
}

// A key whose absence (or unreadable value) gives `missing` instead of ending the reading.
template <class T>
void readTagOr_2D(AIArtHandle art, void* record, const FieldTable2D& table, const TagKeyFormat& format,
                  const char* key, T missing) {
  if (readTagKeys_2D(art, record, table, key, format) != kNoErr) field2D<T>(record, table, key) = missing;
}
template <class T>
void readBlockOr_2D(const char* block, void* record, const FieldTable2D& table, const char* key, T missing) {
  if (!readBlockKey_2D(block, record, table, key)) field2D<T>(record, table, key) = missing;
}

}  // namespace quox
