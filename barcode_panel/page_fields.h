// Small helpers the page controllers share: bounded copies between the records'
// length-prefixed or fixed fields and the pages' C texts, font stores, font-size
// clamping and the evaluation of typed positions.
#pragma once

#include <cstddef>

#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIUnicodeString.h"

namespace quox::page {

// 5779.558 mm: 16383 points, the longest length a page takes.
constexpr double kLengthLimit = 5779.558;
// Positions are typed in points within these.
constexpr double kPositionLimitPt = 16383;
// A 2.75 mm digit height in points: what the "standard size" buttons size for.
constexpr double kStandardDigitHeightPt = 7.7952755905511815;

// A length-prefixed field (fieldSize bytes) as a C text in out (outSize bytes).
void pToC(const unsigned char* field, size_t fieldSize, char* out, size_t outSize);
// A C text into a length-prefixed field of fieldSize bytes, cut at a whole UTF-8 character.
void cToP(const char* text, unsigned char* field, size_t fieldSize);

// Clamps *value to lo..hi (written back) and stores it unchanged in field.
ASErr clampInto(double* value, double lo, double hi, double& field);

// Stores a list index of 0 or more; the index stored before.
short storeFontIndex(_OCRFontInfo_& font, short index);
// Copies a length-prefixed face name.
void storeFontFace(_OCRFontInfo_& font, const unsigned char* face);
// Clamps a shown font size to 0.1..1296 points times scale; the size to store.
double clampFontSize(double* shown, double scale);
// The standard size of a font (10.83 points), stored; the size as shown at scale.
double standardFontSize(_OCRFontInfo_& font, double scale);

// A typed position: evaluated in the document's ruler units against the current
// value (points), limited to +-16383 points. 0 and *points set, or the status.
ASErr evaluatePosition(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown,
                       double currentPt, double* points);

// The page keeps the code its kind's make-up returned: the texts it shows and, by a
// composed code that is not empty, that a barcode can be made (`pageShownCode` reads it
// back). 0 when the code is ready, else 1 (the views' data result).
int keepCode(const ComposedCode& code);

// The symbol width text of a page (128 bytes): "?" while no valid data is ready
// or the width is negative, else the width as the host shows numbers (4 decimals).
void symbolWidthText(double shownWidth, char* text);

// Keeps the last `width` characters of text, turns non-digits into '0' and pads
// with '0' in front to width (out holds width + 1 bytes).
void rightDigits(const char* text, size_t width, char* out);

// Keeps the first `width` characters, turns non-digits into '0' and pads with '0'
// behind to width (out holds width + 1 bytes).
void leftDigits(const char* text, size_t width, char* out);

}  // namespace quox::page
