// Human-readable texts of a barcode: point texts on the host's text engine, tagged
// as parts of the barcode, and their outlines.
#include "foundation/text_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/ocr_font.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUnicodeString.h"

namespace quox {

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// Tracking is whole thousandths of an em; a value beyond what the engine counts is held at its end.
int32_t trackingOf(double tracking) {
  if (!(std::fabs(tracking) < 2147483647.0)) return tracking < 0 ? INT32_MIN : INT32_MAX;
  return static_cast<int32_t>(std::trunc(tracking));
}

ASErr setCharacters(ATE::ITextRange& range, const TextInfo& record, const TextSources& sources) {
  std::string own;
  char* buffer = sources.buffer;
  try {
    if (!buffer) {
      own.resize(kTextBufferBytes);
      buffer = own.data();
    }
    const size_t units = textToUTF16Buffer(record, sources.longText, buffer);
    std::u16string chars(units, u'\0');
    std::memcpy(chars.data(), buffer, units * sizeof(char16_t));
    return range.Replace(chars);
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryErr;
  }
}

ASErr setFeatures(ATE::ITextRange& range, const TextInfo& record, const TextPaint& paint) {
  ATE::IParaFeatures para;
  para.SetJustification(static_cast<ATE::ParagraphJustification>(record.justification));
  if (ASErr err = range.SetLocalParaFeatures(para)) return err;
  AIFontKey font = nullptr;
  if (ASErr err = fontAtListPosition(record.fontIndex, &font)) return err;
  ATE::ICharFeatures chars;
  chars.SetFont(font);
  chars.SetFontSize(record.fontSize);
  chars.SetHorizontalScale(record.hScale / 100);
  chars.SetVerticalScale(1);
  chars.SetAutoLeading(record.leading == 0);
  if (record.leading != 0) chars.SetLeading(record.leading);
  chars.SetTracking(trackingOf(record.tracking));
  const bool slotKnown = record.colorIndex >= 0 && record.colorIndex < kBCColorSlotCount;
  const AIColor& colour = paint.slots[slotKnown ? record.colorIndex : 0];
  const AIColor painted = paint.reverse ? whiteFor(colour) : colour;
  chars.SetFillColor(painted);
  chars.SetFillOverPrint(overprintFor(paint.overprint, paint.model, painted));
  return range.SetLocalCharFeatures(chars);
}

}  // namespace

size_t textToUTF16Buffer(const TextInfo& record, const char* longText, char* buffer) {
  std::string_view utf8(reinterpret_cast<const char*>(record.text + 1), record.text[0]);
  if (record.text[0] == kLongTextMark && record.text[1] == kLongTextMark) utf8 = longText ? longText : "";
  const ai::UnicodeString text(utf8);
  size_t n = std::min(text.length(), kTextBufferUnits);
  if (n < text.length() && n > 0 && isHighSurrogate(text[n - 1])) --n;  // never half a character
  std::memcpy(buffer, text.as_UTF16().data(), n * sizeof(char16_t));
  std::memset(buffer + n * sizeof(char16_t), 0, sizeof(char16_t));
  return n;
}

ASErr toTextArt(const TextInfo& record, AIArtHandle* current, const TextPaint& paint, const TextSources& sources,
                AIArtHandle* subGroup, AIArtHandle* text) {
  *subGroup = *text = nullptr;
  if (record.grouping == 1) {
    if (ASErr err = sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, *current, subGroup)) return err;
    *current = *subGroup;
  }
  if (ASErr err = sAITextFrame->NewPointText(kPlaceInsideOnTop, *current, kHorizontalTextOrientation, {0, 0}, text))
    return err;
  ATE::ITextRange range;
  if (ASErr err = sAITextFrame->GetATETextRange(*text, &range)) return err;
  ATE::IStory story = range.GetStory();
  story.SuspendReflow();
  ASErr err = setCharacters(range, record, sources);
  if (!err) err = setFeatures(range, record, paint);
  story.ResumeReflow();
  if (err) return err;
  AIRealMatrix placed = record.matrix;
  placed.tx = record.position.h;
  placed.ty = record.position.v;
  return sAITransformArt->TransformArt(*text, &placed, 1.0, kTransformObjects);
}

ASErr buildTexts(const PI* pi, const TextPaint& paint, const TextSources& sources, AIArtHandle group,
                 AIArtHandle current, std::vector<AIArtHandle>* made) {
  if (!pi->texts) return kNoErr;
  std::string own;  // one buffer for all texts when the caller gives none
  TextSources src = sources;
  try {
    if (!src.buffer) {
      own.resize(kTextBufferBytes);
      src.buffer = own.data();
    }
    made->reserve(made->size() + static_cast<size_t>(std::max<int64_t>(pi->textCount, 0)));
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryErr;
  }
  for (int64_t i = 0; i < pi->textCount; ++i) {
    const TextInfo& record = pi->texts[i];
    if (record.text[0] == 0) continue;
    if (record.grouping < 2) current = group;
    AIArtHandle subGroup = nullptr, text = nullptr;
    if (ASErr err = toTextArt(record, &current, paint, src, &subGroup, &text)) return err;
    if (subGroup)
      if (ASErr err = setMarkerTag(subGroup, kMarkerEmpty)) return err;
    if (ASErr err = setMarkerTag(text, i == 0 && pi->pathCount == 0 ? kMarkerLoc : kMarkerEmpty)) return err;
    made->push_back(text);
  }
  return kNoErr;
}

void outlineTexts(const std::vector<AIArtHandle>& texts) {
  for (AIArtHandle text : texts) {
    AIArtHandle outlines = nullptr;
    sAITextFrame->CreateOutline(text, &outlines);  // a text that cannot be outlined stays a text
  }
}

}  // namespace quox
