// What the family's readers and writers of stored fields need besides the field tables
// (foundation/field_table.h): older fixed values and tag names and the bounded-text toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/art_tags.h"
#include "foundation/barcode_records.h"
#include "foundation/field_table.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

// The bounded-text toolkit, also for the family's code outside the namespace.
using quox::cStrView;
using quox::pStrView;
using quox::setCStr;
using quox::setPStr;
// The field tables, likewise.
using quox::FieldRow;

// A 16.16 fixed tag of an older barcode as a real.
ASErr readTagFixedAsReal(AIArtHandle art, const TagKeyFormat& format, const char* key, double* value);
// The tag name of a key in a format.
std::string tagName(const TagKeyFormat& format, const char* key);

// cdText (at least 2 bytes) := one character and a zero byte.
void setCdText(char* cdText, char c);

}  // namespace quox::ean_upc
