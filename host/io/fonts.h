// The host's font list (fontconfig) and font metrics and outlines (FreeType).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/sdk/AIArt.h"

typedef struct FT_FaceRec_* FT_Face;

namespace quox::host {

struct FontRecord {
  std::string name;      // PostScript name, the font's name in the host
  std::string fullName;  // display name
  std::string family;
  std::string style;
  std::string file;
  int faceIndex = 0;
  bool trueType = false;  // TrueType outlines
  bool openType = false;  // an OpenType (.otf) font
  bool alias = false;     // listed again under another name
};

// Scalable fonts in a stable order (by name). OCR-B's regular face is listed once more
// under the name "OCRB", the name barcode texts look for.
const std::vector<FontRecord*>& fontList();
const FontRecord* findFont(std::string_view name);
// Whether `font` is an entry of fontList() (any pointer may be asked; it is not read).
bool isListedFont(const FontRecord* font);
// DejaVu Sans when installed, else the first font.
const FontRecord* defaultFont();

FT_Face faceOf(const FontRecord* font);  // null when the file cannot be loaded

// The font that draws a character the font lacks: the first of fontconfig's substitutes
// for the font's family and the character that has it; null when no listed font has it.
const FontRecord* fallbackFont(const FontRecord* font, char32_t cp);

// The listed face fontconfig chooses for a family (a generic one, such as "sans-serif",
// included) at a CSS weight (100 to 900, 400 regular) and slant; as fontconfig does, it
// may be of another family when the family has no such face or is not installed. Null
// when fontconfig's choice is not a listed font.
enum class FontSlant { Upright, Italic, Oblique };
const FontRecord* matchFont(const std::string& family, int weight, FontSlant slant);

// Metrics in ems (multiply by the size in points).
struct FontMetrics {
  double ascent = 0.8;
  double descent = 0.2;  // positive below the baseline
  double unitsPerEm = 1000;
};
FontMetrics fontMetrics(const FontRecord* font);
unsigned glyphIndex(const FontRecord* font, char32_t cp);  // 0 when the font lacks it
double glyphAdvance(const FontRecord* font, unsigned glyph);  // ems

// A glyph's outline in ems (y up), as closed contours of path segments.
std::vector<std::vector<AIPathSegment>> glyphOutline(const FontRecord* font, unsigned glyph);

}  // namespace quox::host
