// Fonts of the human-readable text: sizes, the default fonts, list positions,
// display names and metrics, over the host's font suite.
#include "foundation/ocr_font.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/pstring.h"
#include "host/sdk/AIUser.h"

namespace quox {

const char kFontListMark[] = "◆";

const char kGlyphMissingAlertText[] =
    "指定のフォントに使用キャラクタのグリフが定義されていないため計算できません。\n［バーコードQUOX6］";

namespace {

double roundTo(double v, double scale) { return std::round(v * scale) / scale; }  // half away from zero

bool faceIs(const unsigned char* face, const char* name) {
  return face[0] == std::strlen(name) && std::memcmp(face + 1, name, face[0]) == 0;
}

std::string faceText(const unsigned char* face) { return std::string(reinterpret_cast<const char*>(face + 1), face[0]); }

// One font of the list as the walks see it.
struct ListedFont {
  AIFontKey key = nullptr;
  char name[256] = {};
  AIFontInfo info;
  int16_t position = 0;
};

// Visits the listed fonts in order until visit returns true. Fonts whose name or
// information the host cannot give are passed over; their failure is kept in
// *lastErr. A list longer than a position can count ends there.
// *stoppedAt, when given, is the list index of the font the walk stopped at.
template <class Visit>
ASErr walkFontList(Visit&& visit, ASErr* lastErr, int32_t* stoppedAt = nullptr) {
  int32_t count = 0;
  if (ASErr err = sAIFont->CountFonts(&count)) return err;
  ListedFont f;
  int32_t position = 0;
  for (int32_t i = 0; i < count && position <= INT16_MAX; ++i) {
    ASErr err = sAIFont->IndexFontList(i, &f.key);
    if (!err) err = sAIFont->GetFontName(f.key, f.name, sizeof f.name);
    if (!err) err = sAIFont->GetFontInfo(f.key, &f.info);
    if (err) {
      *lastErr = err;
      continue;
    }
    f.position = static_cast<int16_t>(position++);
    if (visit(f)) {
      if (stoppedAt) *stoppedAt = i;
      break;
    }
  }
  return kNoErr;
}

bool formatMatches(int64_t wanted, const AIFontInfo& info) { return wanted == -1 || fontFormatOf(info) == wanted; }

// The display name of the panel's font list: full name and format suffix.
ASErr uiNameOf(AIFontKey key, const AIFontInfo& info, std::string* name) {
  ai::UnicodeString full;
  if (ASErr err = sAIFont->GetFullFontName(key, full)) return err;
  *name = full.as_UTF8() + fontUINameSuffix(fontFormatOf(info));
  return kNoErr;
}

void setFace(unsigned char* face, const char* name) {
  const size_t n = utf8CutLength(reinterpret_cast<const unsigned char*>(name), kPStrSize - 1, std::strlen(name));
  std::memcpy(face + 1, name, n);
  face[0] = static_cast<unsigned char>(n);
}

// The chosen font's face, format, display name and flag, then the size; a host
// failure ends it quietly with what was filled so far.
void fillChosenFont(_OCRFontInfo_* font, double height) {
  AIFontKey key = nullptr;
  AIFontInfo info;
  char name[256] = {};
  if (fontAtListPosition(font->fontIndex, &key) || sAIFont->GetFontInfo(key, &info)) return;
  font->fontFlag = info.installed ? 1 : 0;
  if (sAIFont->GetFontName(key, name, sizeof name)) return;
  setFace(font->fontFace, name);
  font->fontFormat = fontFormatOf(info);
  std::string uiName;
  if (uiNameOf(key, info, &uiName)) return;
  copyCStrCut(uiName.c_str(), font->fontUIName, sizeof font->fontUIName);
  if (height != 0) font->fontSize = height * 72 / 25.4 < 0.1 ? 0.1 : textSizeForHeight(height);
}

// The last few choices the walk below made: every page made and every barcode's texts
// choose their font again, and the walk reads each font of the list. They stand until
// forgetFontChoices(), while the host and its count of fonts stay the same.
struct FontChoice {
  const AIFontSuite* host = nullptr;
  int32_t count = 0;
  AIFontKey hostDefault = nullptr;
  bool preferOCRB = false;
  int64_t format = 0;
  std::string face;
  int16_t index = -1;
  ASErr last = kNoErr;
};
std::array<FontChoice, 4> gFontChoices;
size_t gNextFontChoice = 0;

const FontChoice* knownChoice(int32_t count, AIFontKey hostDefault, bool preferOCRB, int64_t format,
                              const std::string& face) {
  for (const FontChoice& c : gFontChoices)
    if (c.host && c.host == sAIFont && c.count == count && c.hostDefault == hostDefault &&
        c.preferOCRB == preferOCRB && c.format == format && c.face == face)
      return &c;
  return nullptr;
}

// The walk both default-font choices share; preferOCRB adds the OCR-B candidates.
ASErr chooseFont(_OCRFontInfo_* font, AIFontKey hostDefault, bool preferOCRB, double height, bool indexOnly) {
  char defaultName[256] = {};
  int32_t count = 0;
  if (sAIFont->GetFontName(hostDefault, defaultName, sizeof defaultName) || sAIFont->CountFonts(&count)) return kNoErr;
  const std::string face = faceText(font->fontFace);
  if (const FontChoice* known = knownChoice(count, hostDefault, preferOCRB, font->fontFormat, face)) {
    font->fontIndex = known->index;
    if (indexOnly) return known->last;
    fillChosenFont(font, height);
    return kNoErr;
  }
  int16_t defaultPos = -1, taken = -1, candidate = -1;
  ASErr last = kNoErr;
  font->fontIndex = -1;
  walkFontList(
      [&](const ListedFont& f) {
        if (defaultPos < 0 && std::strcmp(f.name, defaultName) == 0) defaultPos = f.position;
        if (!face.empty() && face == f.name && formatMatches(font->fontFormat, f.info)) {
          taken = f.position;
          return true;
        }
        if (!preferOCRB) return false;
        if (std::strcmp(f.name, "OCRB") == 0 || std::strcmp(f.name, "OCRB-OT") == 0) {
          candidate = f.position;
          return face.empty();
        }
        if (std::strcmp(f.name, "OCR-B") == 0 && candidate < 0) candidate = f.position;
        return false;
      },
      &last);
  font->fontIndex = taken >= 0 ? taken : candidate >= 0 ? candidate : defaultPos;
  gFontChoices[gNextFontChoice++ % gFontChoices.size()] =
      {sAIFont, count, hostDefault, preferOCRB, font->fontFormat, face, font->fontIndex, last};
  if (indexOnly) return last;
  fillChosenFont(font, height);
  return kNoErr;
}

}  // namespace

double textSizeForHeight(double heightMM) { return roundTo((heightMM - 0.33) / 2.75 * 10.83103584088224, 10); }

double calcOCRTextSize(const _OCRFontInfo_*, double height, double capHeight) {
  if (capHeight != 0) return roundTo(capHeight / kOCRBAscentRatio, 100);
  if (height < 0.1) return 0.1;
  return textSizeForHeight(height * 25.4 / 72);
}

bool isOCRBFace(const unsigned char* fontFace) { return faceIs(fontFace, "OCRB") || faceIs(fontFace, "OCRB-OT"); }

int64_t fontFormatOf(const AIFontInfo& info) {
  if (info.openType) return 0;
  return info.trueType ? 1 : -1;
}

const char* fontUINameSuffix(int64_t format) {
  return format == 0 ? "\t [OpenType]" : format == 1 ? "\t [TrueType]" : "";
}

namespace {
// The position found last and where it stood in the host's list: every text of every
// barcode asks for its font by position, and a walk reads each font before it. The
// answer stands while the list has as many fonts and the same one at that index.
struct FoundPosition {
  int16_t position = -1;
  int32_t count = 0;
  int32_t index = 0;
  AIFontKey key = nullptr;
};
FoundPosition gFoundPosition;

bool sameFontAt(const FoundPosition& p) {
  int32_t count = 0;
  AIFontKey key = nullptr;
  return p.key && !sAIFont->CountFonts(&count) && count == p.count && !sAIFont->IndexFontList(p.index, &key) &&
         key == p.key;
}
}  // namespace

ASErr fontAtListPosition(int16_t position, AIFontKey* font) {
  *font = nullptr;
  if (position < 0) return kFontNotFoundErr;
  if (position == gFoundPosition.position && sameFontAt(gFoundPosition)) {
    *font = gFoundPosition.key;
    return kNoErr;
  }
  ASErr last = kNoErr;
  int32_t index = -1;
  if (ASErr err = walkFontList(
          [&](const ListedFont& f) {
            if (f.position == position) *font = f.key;
            return *font != nullptr;
          },
          &last, &index))
    return err;
  if (!*font) return kFontNotFoundErr;
  int32_t count = 0;
  if (!sAIFont->CountFonts(&count)) gFoundPosition = {position, count, index, *font};
  return kNoErr;
}

void forgetFontChoices() { gFontChoices = {}; }

ASErr setDefaultFont(_OCRFontInfo_* font, double height, bool indexOnly) {
  AIFontKey hostDefault = nullptr;
  if (sAIFont->GetDefaultFont(0, &hostDefault)) return kNoErr;
  return chooseFont(font, hostDefault, true, height, indexOnly);
}

ASErr setJapaneseDefaultFont(_OCRFontInfo_* font, double height, bool indexOnly) {
  AIFontKey hostDefault = nullptr;
  if (sAIFont->GetDefaultFont(1, &hostDefault) && sAIFont->GetDefaultFont(0, &hostDefault)) return kNoErr;
  return chooseFont(font, hostDefault, false, height, indexOnly);
}

namespace {

// A face found earlier at a list position, and the font there then. Every barcode's
// texts ask for their face's position; a walk over the list asks the host three things
// per font, so the last few answers are kept and checked with one look at the position.
struct FoundFace {
  std::string face;
  int64_t format = -1;
  int32_t count = 0;
  int16_t position = -1;
  AIFontKey key = nullptr;
};

// Still right when the list is as long as it was and the font at the position is the
// same font, with the face's name and a matching format.
bool stillAt(const FoundFace& f, std::string_view face, int64_t format) {
  if (f.position < 0 || f.face != face || f.format != format) return false;
  int32_t count = 0;
  AIFontKey key = nullptr;
  char name[256];  // the host writes the name and its end
  AIFontInfo info;
  return !sAIFont->CountFonts(&count) && count == f.count && !sAIFont->IndexFontList(f.position, &key) &&
         key == f.key && !sAIFont->GetFontName(key, name, sizeof name) && face == name &&
         !sAIFont->GetFontInfo(key, &info) && formatMatches(format, info);
}

// The position of the font named `face` (of `format` unless -1); -1 when there is none.
int16_t facePosition(std::string_view face, int64_t format) {
  if (face.empty()) return -1;
  static std::array<FoundFace, 4> found;  // the last four faces found, in a ring
  static size_t next = 0;
  for (const FoundFace& f : found)
    if (stillAt(f, face, format)) return f.position;
  FoundFace hit;
  ASErr last = kNoErr;
  walkFontList(
      [&](const ListedFont& f) {
        if (face == f.name && formatMatches(format, f.info)) {
          hit.position = f.position;
          hit.key = f.key;
        }
        return hit.position >= 0;
      },
      &last);
  const int16_t position = hit.position;
  // Kept only when no font before it was passed over: its position is then its index.
  if (position >= 0 && last == kNoErr && !sAIFont->CountFonts(&hit.count)) {
    hit.face = face;
    hit.format = format;
    found[next] = std::move(hit);
    next = (next + 1) % found.size();
  }
  return position;
}

std::string_view faceView(const unsigned char* face) { return {reinterpret_cast<const char*>(face + 1), face[0]}; }

}  // namespace

bool setupAIFontListIndexFromTheFace(_OCRFontInfo_* font) {
  const int16_t position = facePosition(faceView(font->fontFace), font->fontFormat);
  if (position < 0) return false;
  font->fontIndex = position;
  return true;
}

int16_t fontListIndexFromTheFace(const _OCRFontInfo_& font) {
  const int16_t position = facePosition(faceView(font.fontFace), font.fontFormat);
  return position >= 0 ? position : font.fontIndex;
}

ASErr convertFontUIName2TheFullName(char* name, int64_t* format, size_t size) {
  if (char* mark = std::strstr(name, kFontListMark))
    std::memmove(mark, mark + std::strlen(kFontListMark), std::strlen(mark + std::strlen(kFontListMark)) + 1);
  const std::string wanted = name;
  bool found = false;
  ASErr last = kNoErr;
  if (ASErr err = walkFontList(
          [&](const ListedFont& f) {
            std::string uiName;
            if (ASErr e = uiNameOf(f.key, f.info, &uiName)) {
              last = e;
              return false;
            }
            if (uiName != wanted) return false;
            copyCStrCut(f.name, name, size);
            *format = fontFormatOf(f.info);
            found = true;
            return true;
          },
          &last))
    return err;
  return found ? kNoErr : last;
}

ASErr calcFontAscentAndDecentSize(const _OCRFontInfo_* font, double* ascent, double* descent) {
  *ascent = *descent = 0;
  if (isOCRBFace(font->fontFace)) {
    *ascent = font->fontSize * kOCRBAscentRatio;
    *descent = font->fontSize * kOCRBDescentRatio;
    return kNoErr;
  }
  AIFontKey key = nullptr;
  AIReal a = 0, d = 0;
  if (ASErr err = fontAtListPosition(font->fontIndex, &key)) return err;
  if (ASErr err = sAIFont->GetFontMetrics(key, &a, &d)) return err;
  if (a + d <= 0) return kNoErr;  // a font without extent has none to give
  *ascent = a / (a + d) * font->fontSize;
  *descent = d / (a + d) * font->fontSize;
  return kNoErr;
}

ASErr getMonospacedFontWidth(const _OCRFontInfo_* font, double* width) {
  *width = 0;
  AIFontKey key = nullptr;
  AIReal advance = 0;
  if (ASErr err = fontAtListPosition(font->fontIndex, &key)) return err;
  if (ASErr err = sAIFont->GetCharAdvance(key, '0', &advance)) {
    if (err == kGlyphMissingErr && sAIUser) sAIUser->ErrorAlert(kGlyphMissingAlertText);
    return err;
  }
  *width = advance * font->fontSize;
  return kNoErr;
}

}  // namespace quox
