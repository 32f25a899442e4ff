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
#include "foundation/data_report.h"
#include "foundation/ocr_font.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUnicodeString.h"

namespace quox {

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A text more than this many times the barcode's size (quiet zones included) no longer
// labels it: 5,000 digits on one line beside a QR Code make a drawing metres wide, more
// than a PDF page or an image can hold. Beside a small symbol a line three or four
// times its width (an address, a URL) is ordinary and stays as typed.
constexpr double kOversizeFactor = 8;
constexpr char16_t kEllipsis[] = u"…";

// The barcode's extent in a text's own units (before the text's matrix): across its
// lines and down them. Zero without paths or with a flat matrix.
struct SymbolExtent {
  double across = 0;
  double down = 0;
};

SymbolExtent symbolExtent(const PI* pi, const AIRealMatrix& m) {
  SymbolExtent e;
  const double det = m.a * m.d - m.b * m.c;
  if (!pi->paths || !(std::fabs(det) > 1e-12)) return e;
  double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    const PathInfo& path = pi->paths[i];
    for (int64_t k = 0; path.segments && k < path.segCount; ++k) {
      const AIRealPoint p = path.segments[k].p;
      const double x = (m.d * p.h - m.c * p.v) / det, y = (m.a * p.v - m.b * p.h) / det;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  }
  if (right > left) e.across = right - left;
  if (top > bottom) e.down = top - bottom;
  return e;
}

std::vector<ATE::ITextLine> linesOf(AIArtHandle text) {
  ATE::ITextFrame frame;
  if (sAITextFrame->GetATETextFrame(text, &frame)) return {};
  return frame.GetTextLines();
}

// A line's characters without the paragraph end that closes it.
std::u16string lineCharacters(const ATE::ITextLine& line) {
  std::u16string chars = line.GetTextRange().GetContents();
  while (!chars.empty() && chars.back() == u'\r') chars.pop_back();
  return chars;
}

size_t codePointCount(std::u16string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char16_t u) { return !isLowSurrogate(u); }));
}

// The characters a line shows: a line after the first begins with the line feed of the
// CR LF that broke it, which is no character of the line.
size_t shownCount(std::u16string_view s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char16_t u) { return !isLowSurrogate(u) && u != u'\n' && u != u'\r'; }));
}

// Stops the text at the last line whose baseline lies within `height` of the first,
// that line ending in the ellipsis, when all its lines stand far higher.
ASErr cutToHeight(AIArtHandle text, double height) {
  const std::vector<ATE::ITextLine> lines = linesOf(text);
  if (lines.size() < 2) return kNoErr;
  const double first = lines.front().GetBaseline();
  if (!(first - lines.back().GetBaseline() > kOversizeFactor * height)) return kNoErr;
  size_t kept = 1;
  while (kept < lines.size() && first - lines[kept].GetBaseline() <= height) ++kept;
  const ATE::ITextRange last = lines[kept - 1].GetTextRange();
  const int32_t from = last.GetStart() + static_cast<int32_t>(lineCharacters(lines[kept - 1]).size());
  ATE::ITextRange rest(text, from, last.GetStory().GetSize());
  if (ASErr err = rest.Replace(kEllipsis)) return err;
  reportDrawingChange("the human-readable text is cut to the barcode's height: of its " +
                      std::to_string(lines.size()) + " lines the first " + std::to_string(kept) +
                      " are drawn, the last ending in '…' (the symbol holds all the data)");
  return kNoErr;
}

// Cuts line `index` (characters `chars` from `start`) to its longest beginning that,
// ended by the ellipsis, is at most `width` wide, as the text engine sets it. `kept`
// gets the characters kept (0 when the line stays as typed: a cut that would leave as
// many glyphs, its last character put for an ellipsis, shortens nothing), `drawn` the
// width the line is then drawn at.
ASErr cutLine(AIArtHandle text, size_t index, int32_t start, const std::u16string& chars, double width, size_t& kept,
              double& drawn) {
  std::vector<size_t> ends = {0};  // UTF-16 ends of the first n characters, never half a pair
  for (size_t i = 0; i < chars.size(); ++i)
    if (i + 1 == chars.size() || !isLowSurrogate(chars[i + 1])) ends.push_back(i + 1);
  ATE::ITextRange range(text, start, start + static_cast<int32_t>(chars.size()));
  auto keep = [&](size_t n) { return range.Replace(chars.substr(0, ends[n]) + kEllipsis); };
  // At least its first character stays, however large the font; the whole line is far
  // too wide.
  size_t lo = std::min<size_t>(1, ends.size() - 2), hi = ends.size() - 2;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (ASErr err = keep(mid)) return err;
    const std::vector<ATE::ITextLine> lines = linesOf(text);
    if (index < lines.size() && lines[index].GetWidth() <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  kept = shownCount(std::u16string_view(chars).substr(0, ends[lo]));
  if (kept + 1 >= shownCount(chars)) {
    kept = 0;
    return range.Replace(chars);
  }
  if (ASErr err = keep(lo)) return err;
  const std::vector<ATE::ITextLine> lines = linesOf(text);
  drawn = index < lines.size() ? lines[index].GetWidth() : 0;
  return kNoErr;
}

// Keeps a text within the barcode's size where it would stand many times beyond it:
// first its lines, then each line's width; each cut is reported with the data's changes.
// A text of one character (each digit of most linear kinds) has nothing to cut: only a
// font size chosen that large makes it wide, and it stays as chosen.
ASErr fitToSymbol(AIArtHandle text, const PI* pi, const AIRealMatrix& matrix) {
  ATE::ITextRange all;
  if (sAITextFrame->GetATETextRange(text, &all) || all.GetSize() <= 1) return kNoErr;
  if (all.GetSize() == 2 && codePointCount(all.GetContents()) == 1) return kNoErr;
  const SymbolExtent symbol = symbolExtent(pi, matrix);
  if (symbol.down > 0)
    if (ASErr err = cutToHeight(text, symbol.down)) return err;
  if (!(symbol.across > 0)) return kNoErr;
  const std::vector<ATE::ITextLine> lines = linesOf(text);
  for (size_t i = lines.size(); i-- > 0;) {
    if (!(lines[i].GetWidth() > kOversizeFactor * symbol.across)) continue;
    const std::u16string chars = lineCharacters(lines[i]);
    if (shownCount(chars) <= 1) continue;
    size_t kept = 0;
    double drawn = 0;
    if (ASErr err = cutLine(text, i, lines[i].GetTextRange().GetStart(), chars, symbol.across, kept, drawn)) return err;
    if (kept == 0) continue;
    const std::string count = std::to_string(shownCount(chars));
    if (drawn <= symbol.across * 1.0001) {
      reportDrawingChange("the human-readable text is cut to the barcode's width: a line of " + count +
                          " characters is drawn up to '…' (the symbol holds all the data)");
    } else {
      // Even one character is wider than the barcode at the font size chosen.
      reportDrawingChange("the human-readable text is cut short: a line of " + count + " characters is drawn as its first " +
                          std::to_string(kept) + " and '…', " + std::to_string(static_cast<long>(std::lround(drawn / symbol.across))) +
                          " times the barcode's width at the font size chosen (the symbol holds all the data)");
    }
  }
  return kNoErr;
}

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
    try {
      if (ASErr err = fitToSymbol(text, pi, record.matrix)) return err;
    } catch (const std::bad_alloc&) {
      return kOutOfMemoryErr;
    }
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
