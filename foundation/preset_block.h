// Preset block text: the header line and key/value lines that every kind's block
// writer and reader build and parse, with the value codes that format each field.
//
// A block is "$" TAB name CR, then key TAB value CR per stored field. Block buffers
// are kPresetBlockDataSize bytes; nothing is written past them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <cstddef>

#include "host/sdk/AITypes.h"

namespace quox {

constexpr size_t kPresetBlockDataSize = 32769;  // one block (32768 bytes) and its terminator

// Value codes: how a field is written into and read from its value text.
enum : ai_int16 {
  kPresetLong = 0,          // 64-bit signed integer
  kPresetInt = 1,           // 32-bit signed integer
  kPresetShort = 2,         // 16-bit signed integer
  kPresetCString = 3,       // zero-terminated text, as it is
  kPresetCStringToText = 4, // read only: UTF-8 value into the text encoding
  kPresetCStringToHost = 5, // read only: UTF-8 value into host encoding 16
  kPresetPString = 6,       // length-prefixed text, at most 255 bytes
  kPresetPStringToText = 7, // read only: UTF-8 value into the text encoding, length-prefixed
  kPresetFlag = 9,          // boolean byte: "1" / "0"
  kPresetFloat = 10,
  kPresetDouble = 11,
  kPresetFixed = 12,        // 16.16 fixed point
  kPresetColor = 13,        // PresetColor
};

// The host colour as code 13 stores it: a 32-bit kind (an AIColorTag number: 0 grey,
// 1 four-colour, 2 pattern, 3 custom, 4 gradient, 5 three-colour), then the kind's values.
struct PresetColor {
  struct Custom {
    const void* reference;
    double tint;
  };
  ai_int32 kind = 0;
  union {
    double value[4] = {0, 0, 0, 0};
    Custom custom;
  };
};

// block := "$" TAB name CR. CR, LF and TAB are left out of the name, so that a
// name can neither end its line early nor open a block of its own.
void setHeader_toBlockData(char* block, const char* name);
// Appends key TAB value CR; the read-only codes append an empty value. Text values
// lose CR and LF, and the TAB of a "$" TAB pair, for the same reason. False (and
// nothing appended) for an unknown code or a block that would overflow.
bool setTagValue_toBlockData(char* block, const char* key, ai_int16 code, const void* value);
// Looks the key up (the exact key of a line) and converts its value into the field
// of fieldSize bytes. False when the key is absent or its value does not parse as
// the code says: the field is then unchanged, so the reader keeps its default.
// Texts longer than the field are cut at a whole character.
// While one lives, the values of `block` (which must not change meanwhile) are looked
// up in a list of its lines made once, instead of a walk over the block for each key:
// a kind reads some eighty keys of a block.
class IndexedPresetBlock {
 public:
  explicit IndexedPresetBlock(const char* block);
  ~IndexedPresetBlock();
  IndexedPresetBlock(const IndexedPresetBlock&) = delete;
  IndexedPresetBlock& operator=(const IndexedPresetBlock&) = delete;
  bool indexes(const char* block) const { return block == block_; }
  // The first line of the key, as the walk would find it; false when none.
  bool find(std::string_view key, std::string_view* value) const;

 private:
  // The lines whose keys share a slot, chained in block order (numbers from 1; 0 ends a
  // chain): a look-up compares a key or two instead of half the block's.
  static constexpr size_t kSlots = 128;
  static size_t slotOf(std::string_view key) {
    return key.empty() ? 0 : (key.size() * 31 + size_t(uint8_t(key.front())) * 7 + uint8_t(key.back())) % kSlots;
  }

  const char* block_;
  std::vector<std::pair<std::string_view, std::string_view>> lines_;  // key, value
  std::array<uint32_t, kSlots> first_{};
  std::vector<uint32_t> next_;
  const IndexedPresetBlock* outer_;
};

bool getTagValue_fromBlockData(const char* block, const char* key, ai_int16 code, void* field,
                               size_t fieldSize);
// The raw value text of the key, cut to outSize bytes at a whole UTF-8 character.
bool getValueStr_fromBlockData(const char* block, const char* key, char* out, size_t outSize);

}  // namespace quox
