// Assignment tags of template objects: keys, the value grammar of the record-layout
// and serial modes, the text-fit suffix and the image markers of template texts.
// These are pure text operations; reading and writing the art's tags sits on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kAssignTagPrefix[] = "ZLM_kvrpd_Assign_";
constexpr char kAssignTagKey_L[] = "ZLM_kvrpd_Assign_L";
constexpr char kAssignTagKey_S[] = "ZLM_kvrpd_Assign_S";
constexpr char kAssignTagKey_Delta[] = "ZLM_kvrpd_Assign_Delta";
constexpr char kAssignTagKey_P[] = "ZLM_kvrpd_Assign_P";
// Values the panel writes stay below this length.
constexpr size_t kMaxAssignTagValue = 63;

// The key is one of the assignment keys (it begins with the common prefix).
bool isAssignTagKey(std::string_view key);

// Parses a record-layout or serial value into recNum, fieldNum, role,
// dupTemplateForNullField and the text-fit fields. With selectedOnly, an object
// counts only when it is selected or its value begins with a role token, which
// marks it selected. A field number outside 1..32767 is no field (-1). Always 0.
int parseTag_Lay(std::string_view value, LayoutSpec& layoutSpec, bool selectedOnly);

// Parses a text-fit suffix ("T(min~max,start,scale)H", "t(min~max)h", "H", ...)
// into the text-fit fields; layoutSpec.textType must be set (only area and path text fit).
void parseTextAdjustTag(std::string_view suffix, LayoutSpec& layoutSpec);

// The suffix for the given settings: "T(" min "~" max "," start "," scale % ")" and
// "H", or "h" when the horizontal scale may only shrink.
std::string makeTextAdjustSuffix(const LayOpt& opt);

// Shown when fitting is asked for a text that is neither area nor path text.
constexpr char kAdjustTextTypeAlert[] =
    "「文字幅自動調整」オプションは「エリア内文字」か「パス上文字」で有効です。\n［組版QUOX6］";

enum class SuffixAppend { Appended, ImageMarkerText, NotFittingText };

// Appends the text-fit suffix of `settings` to an assignment value for a text whose
// LayoutSpec holds its textType and its image marker kind (read without dropping the
// part before "_"). Image marker texts get nothing; point text gets nothing and
// the caller shows kAdjustTextTypeAlert.
SuffixAppend appendTextAdjustSuffix(std::string& value, const LayoutSpec& text, const LayOpt& settings);

// The reminder shown when a heading or page-number object lies inside a group
// (roles 1 and 4, roles 2 and 3); null for other roles.
const char* assignedRoleAlertMessage(int16_t role);

// Record-layout value: "<HD>", "<ST>" or nothing before the field number, "<N1>" or
// "<N2>" alone for page numbers; then "*" when asked and the suffix.
std::string makeAssignTagValue_Lay(int16_t role, int fieldNum, bool dup, std::string_view suffix);
// Serial value: "<SN>" (or a page-number token) and the suffix.
std::string makeAssignTagValue_Serial(int16_t role, std::string_view suffix);
// Scattered-record value: record "-" field, then "*" when asked and the suffix.
std::string makeAssignTagValue_P(long recNum, long fieldNum, bool dup, std::string_view suffix);

// Reads the image marker of a template text (the frame's whole text as UTF-8):
// "=IMAGE" or "=図" gives objKind 4 (linked), "==IMAGE" or "==図" objKind 5
// (embedded), Latin letters in any case; the numbers after the first "," are the
// horizontal and vertical image scales in percent. With `engine`, everything up to
// and including the first "_" is dropped first.
void parseImageMarker(std::string_view text, LayoutSpec& layoutSpec, bool engine);

}  // namespace quox
