// Data preparation shared by Data Matrix and PDF417: control-code descriptors and comments,
// two-byte UTF-8 to Latin-1, the display conversion back, the Latin-1 insertion labels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/sdk/AITypes.h"

namespace quox {

// Data that cannot be encoded or laid out: the status of both kinds.
constexpr ASErr kEncodeErr_2D = MakeFourCC("!EnC");

// The except-characters field holds 31 bytes and its terminator.
constexpr size_t kExceptCharsSize_2D = 32;

struct CtrlDescriptorValue {
  const char* name;
  uint8_t value;
};

// The descriptors typed data may hold, searched in this order (exact, case-sensitive).
extern const std::array<CtrlDescriptorValue, 40> CtrlDescriptorValues_2D;

// Label of the Latin-1 insertion list for byte 160 + index (index 0..95): "<NBSP>", "<SHY>",
// else the character itself in UTF-8. Empty outside 0..95.
std::string latin1GRLabel_2D(int index);

struct DescriptorResolveOptions {
  // Two-byte UTF-8 of U+0080..U+00FF becomes its Latin-1 byte; any other byte of 0x80 or more
  // that would reach the output is refused (Latin-1 cannot hold it).
  bool latin1 = false;
  // The text is a GS1 intermediate text: its bytes 232 are FNC1, kept and never dropped, and a
  // typed character that would become the byte 232 is refused (a reader would see FNC1).
  bool gs1 = false;
  std::string_view exceptChars;  // ordinary bytes dropped from the output
  size_t maxLength = 16384;      // the work buffer's room, terminator not counted
};

// Resolves descriptors and removes comments ("<;" up to the next ">"), appending to `out`.
// kEncodeErr_2D when the Latin-1 form meets a byte it cannot hold or a broken two-byte
// sequence, or when the output would pass maxLength; `out` is then cleared.
ASErr resolveDescriptors_2D(std::string_view text, const DescriptorResolveOptions& options, std::string& out);

// The zero-terminated text inside a field of fieldSize bytes; false when no terminator lies
// within the field (data longer than the field is refused, never cut silently).
bool fieldText_2D(const char* text, size_t fieldSize, std::string_view& out);
// The except characters as the 32-byte field keeps them; a null pointer gives none.
std::string_view exceptCharsView_2D(const char* exceptChars);

// Rewrites line breaks (handling 0 "<CR>", 1 "<LF>", 2 "<CR><LF>"; a lone CR with 0 and a lone
// LF with 1 stay; other values leave breaks alone), VT, TAB, no-break space and soft hyphen as
// descriptors, in place within textSize bytes (terminator included). The rewrite stops before
// a piece that would not fit. True when anything was replaced.
bool ctrlCodeToDescriptor_2D(char* text, size_t textSize, int16_t handling);

// A byte below 32, the byte 127, or the UTF-8 of U+00A0 or U+00AD.
bool checkNonPrintCharIn_2D(const char* text);

// The characters of UTF-8 text above U+00FF (Latin-1 holds none of them), for the reason
// of a refusal.
std::string beyondLatin1_2D(std::string_view text);

}  // namespace quox
