// Fonts of the human-readable text: sizes from heights, the choice of the default
// font, list positions of faces, display names, and metrics.
#pragma once

#include <cstddef>

#include "foundation/barcode_records.h"
#include "host/sdk/AIText.h"

namespace quox {

// OCR-B's capital height and descent per point of size.
constexpr double kOCRBAscentRatio = 0.7196;
constexpr double kOCRBDescentRatio = 0.2804;

// Shown when a font lacks the glyph a width is measured on.
extern const char kGlyphMissingAlertText[];

// The text size in points for a character height in millimetres, to one decimal:
// 3.08 mm gives 10.8 points, 1.75 mm 5.6 points.
double textSizeForHeight(double heightMM);
// With capHeight (points) not 0: capHeight / 0.7196 to two decimals; otherwise the
// size for the height `height` in points (below 0.1: 0.1). The font is not read.
double calcOCRTextSize(const _OCRFontInfo_* font, double height, double capHeight);
// Whether the face is one of the OCR-B faces whose ratios are fixed.
bool isOCRBFace(const unsigned char* fontFace);

// Font list positions count only the fonts whose name and information the host
// gives, in host order. The host font at a position; the host's code when none.
ASErr fontAtListPosition(int16_t position, AIFontKey* font);
// 0 OpenType, 1 TrueType (not OpenType), -1 any other font.
int64_t fontFormatOf(const AIFontInfo& info);
// What the panel's font list appends to a font's full name: "\t [OpenType]" for
// format 0, "\t [TrueType]" for 1, nothing otherwise.
const char* fontUINameSuffix(int64_t format);
// The panel's mark of a font whose information flag is clear, after its name.
extern const char kFontListMark[];

// Chooses the text font: the named face (fontFace, of fontFormat unless -1), else
// the last OCRB or OCRB-OT, else the first OCR-B, else the host's default font;
// with no face named the first OCRB or OCRB-OT wins. With indexOnly only fontIndex
// is set and the last host failure of the walk is returned; otherwise the face,
// format, display name and flag follow, and the size for `height` (millimetres)
// when it is not 0. Never fails otherwise.
ASErr setDefaultFont(_OCRFontInfo_* font, double height, bool indexOnly);
// The choices above are kept; the host's font list having changed, they are made again.
void forgetFontChoices();
// The same for Japanese texts: the named face, else the host's Japanese (then
// Roman) default font; no OCR-B preference.
ASErr setJapaneseDefaultFont(_OCRFontInfo_* font, double height, bool indexOnly);
// fontIndex := the position of the font named fontFace (of fontFormat unless -1);
// false, fontIndex unchanged, when there is none or the face is empty.
bool setupAIFontListIndexFromTheFace(_OCRFontInfo_* font);
// The same without changing the record: the position of its face, else its fontIndex.
int16_t fontListIndexFromTheFace(const _OCRFontInfo_& font);
// A display name of the panel's font list (mark "◆" and format suffix included)
// back to its face name, in place (size bytes), with its format. Unknown names
// stay (without the mark); the result is then the last host failure, else 0.
ASErr convertFontUIName2TheFullName(char* name, int64_t* format, size_t size = 256);
// Ascent and descent in points at fontSize: fixed ratios for the OCR-B faces, the
// host's metrics of the font at fontIndex otherwise. 0 and 0 on a host failure.
ASErr calcFontAscentAndDecentSize(const _OCRFontInfo_* font, double* ascent, double* descent);
// The advance of "0" at fontSize. A font without that glyph shows an alert and
// gives '!Gly'; any failure gives the width 0.
ASErr getMonospacedFontWidth(const _OCRFontInfo_* font, double* width);

}  // namespace quox
