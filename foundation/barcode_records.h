// The records every symbology shares: stored colours, the colour set, the font of
// the human-readable text, the common head of every parameter record, and the
// geometry records (PI, PathInfo, TextInfo) with the art request Params_MakeupBC.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AIArt.h"
#include "host/sdk/AIColor.h"

namespace quox {

// One stored colour. Pattern, spot and gradient colours keep their swatch name,
// by which the handle is found again in whatever document the colour is used.
struct _AIColor_zlm_ {
  AIColor color;        // kind, then the kind's values; c1..c4 are the first four doubles
  char name[256] = {};  // UTF-8, zero-terminated; kinds 2, 3 and 4 only
};

// One colour slot: slot 0 paints the paths, slot 1 the texts, slots 2 and 3 the
// extra texts of the book and periodical codes.
struct _BARCODE_COLOR_ {
  _AIColor_zlm_ color;
  double grayScale = 1.0;  // used when colorSW is clear; 1.0 is black
  uint8_t colorSW = 0;     // 1: paint with color, 0: grey at grayScale
};

constexpr int kBCColorSlotCount = 4;

// The font of one human-readable text.
struct _OCRFontInfo_ {
  int16_t fontIndex = -1;             // position in the host font list; -1 none found
  unsigned char fontFace[256] = {};   // length-prefixed face name as the host gives it
  int64_t fontFormat = -1;            // 0 OpenType, 1 TrueType, -1 other (or any, when searching)
  char fontUIName[256] = {};          // display name plus "\t [OpenType]" / "\t [TrueType]"
  uint8_t fontFlag = 0;               // copied from the host's font information
  double fontSize = 0;                // points
};

// The head every parameter record begins with. The first three fields are what the
// preset store reads (PresetRecordHead has the same layout).
struct _BARCODE_COMMON_DATA_ {
  char presetFileName[256] = {};
  char oldPresetFileName[256] = {};
  char presetName[256] = {};
  uint8_t sameColor_f = 1;  // key "A0": one colour for the whole symbol
  _BARCODE_COLOR_ colors[kBCColorSlotCount];
};

// Segment slots of the shared pool: the first path (frame or location) has 16,
// every other path 4.
constexpr int64_t kFirstPathSlots = 16;
constexpr int64_t kPathSlots = 4;

// One path of a barcode, already in document coordinates.
struct PathInfo {
  int64_t segCount = 0;               // anchor points used
  uint8_t closed = 0;                 // set by every layout
  AIPathSegment* segments = nullptr;  // this path's slots in the pool; only p is read
  double strokeWidth = 0;             // > 0: stroked line of that width; else a filled shape
  int32_t capCode = 0;                // 0 butt, 1 round, 2 projecting
  int16_t grouping = 2;               // 0 barcode group, 1 open a sub-group, 2+ current group
  int16_t colorIndex = 0;             // always 0: every path is painted with slot 0
};

// Text length byte and first byte both 0xFF: the text is the long text the layout
// handed on with the records (PI::longText).
constexpr unsigned char kLongTextMark = 0xFF;
constexpr size_t kLongTextBytes = 65537;  // the long text's room, its terminator included

// One point text, already in document coordinates.
struct TextInfo {
  AIRealPoint position;
  AIRealMatrix matrix;          // a, b, c, d only: applied about the origin, then moved to position
  int16_t fontIndex = -1;       // host font list position
  double fontSize = 0;          // points
  int16_t justification = 0;    // 0 left, 1 right, 2 centred
  unsigned char text[256] = {}; // length-prefixed UTF-8; length 0 makes no text; only the length's bytes are read
  double leading = 0;           // points; 0 automatic
  double tracking = 0;          // thousandths of an em; its integer part is used
  double hScale = 100;          // percent
  int16_t grouping = 2;         // as in PathInfo
  int16_t colorIndex = 1;       // colour slot 0..3
};

// One barcode's geometry; lives on the caller's stack.
struct PI {
  int64_t pathCount = 0;     // set before setupBarcodePathInfo; may be lowered, never raised
  int64_t lastFullPath = 0;  // records after it (linear kinds) duplicate the art before them
  PathInfo* paths = nullptr;
  int64_t textCount = 0;
  TextInfo* texts = nullptr;
  // The text of records marked kLongTextMark twice (at most kLongTextBytes - 1 bytes,
  // cut at a whole UTF-8 character): the layout hands it to the art builder here.
  std::string longText;
  // Makes text record `t` the long text.
  void setLongText(TextInfo& t, std::string_view text);
};

// How to paint one barcode.
struct Params_MakeupBC {
  AIArtHandle art = nullptr;  // the data-merge template barcode (mergeFlag 1 only)
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;    // fill opacity of the first path; 0 leaves it unfilled
  uint8_t text_f = 0;
  uint8_t outlineText_f = 0;
  uint8_t symbolReverse_f = 0;  // background in the colour, bars and texts white
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
  uint8_t roundCap_f = 0;       // duplicated 2D modules take their record's capCode
  uint8_t sameColor_f = 0;
  _BARCODE_COLOR_ colors[kBCColorSlotCount];
};

// Allocates the path records and the segment pool (4 x pathCount + 12 slots).
// pathCount 0 allocates nothing. -108 when memory runs out, nothing kept.
ASErr setupBarcodePathInfo(PI* pi);
// Releases what setupBarcodePathInfo allocated (the block is kept for the next barcode's
// records); safe after a failed or skipped set-up.
void releaseBarcodePathInfo(PI* pi);
// Allocates textCount + 1 text records as the host block "TextInfo", each a blank record but
// for the text's bytes after its length, which are left as the memory came.
ASErr setupTextsInfo(PI* pi);
void releaseTextInfo(PI* pi);

// Capacity of a path record's slots.
inline int64_t pathSlotCount(int64_t index) { return index == 0 ? kFirstPathSlots : kPathSlots; }

}  // namespace quox
