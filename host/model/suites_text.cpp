// The text frame and font suites and the text-engine wrappers.
#include <algorithm>
#include <cstring>

#include "host/io/fonts.h"
#include "host/model/geometry.h"
#include "host/model/suite_support.h"
#include "host/model/text_edit.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AITextLimits.h"

using namespace quox::host;

namespace {

// The text focus that the frame suite and ITextRange::Select share. The frame pointer is not owned
// and may outlive its frame, so readers go through focusValid first; start and end are offsets in
// UTF-16 units into the story, not into the frame.
struct Focus {
  ArtObject* frame = nullptr;
  int32_t start = 0, end = 0;
} gFocus;

ASErr requireText(AIArtHandle art) {
  if (ASErr e = checkArt(art)) return e;
  return art->type == kTextFrameArt ? kNoErr : kWrongArtTypeErr;
}

// Shared first step of the three constructors. The new frame goes into prep's document when prep
// is given, otherwise into the one requireDocument finds. A prep that fails checkArt is reported
// as kBadArtErr whatever the check returned, and a null prep without a document gives
// kNoDocumentErr.
ASErr newText(int16_t order, AIArtHandle prep, AITextOrientation orient, ArtObject** out) {
  ASErr err;
  Document* d = prep ? (checkArt(prep) ? nullptr : prep->doc) : requireDocument(err);
  if (!d) return prep ? kBadArtErr : kNoDocumentErr;
  if (ASErr e = d->newArt(kTextFrameArt, order, prep, out)) return e;
  (*out)->text->orientation = TextOrientation(orient);
  return kNoErr;
}

ASErr NewPointText(int16_t order, AIArtHandle prep, AITextOrientation orient, AIRealPoint anchor, AIArtHandle* out) {
  ArtObject* t = nullptr;
  if (ASErr e = newText(order, prep, orient, &t)) return e;
  // The anchor lives only in the matrix: the frame's own origin stays at 0,0, which is what
  // GetTextAnchor maps back.
  t->text->matrix = translation(anchor.h, anchor.v);
  *out = t;
  return kNoErr;
}

// Copies the outline of an existing path into a new frame, so later edits to the path art do not
// reach the text. The path is checked before newText runs, so a bad path leaves no empty frame
// behind. A single-point path is refused.
ASErr newPathText(int16_t order, AIArtHandle prep, AITextOrientation orient, AIArtHandle path, TextFrameKind kind,
                  AIArtHandle* out) {
  if (ASErr e = checkArt(path)) return e;
  if (path->type != kPathArt || path->segments.size() < 2) return kWrongArtTypeErr;
  ArtObject* t = nullptr;
  if (ASErr e = newText(order, prep, orient, &t)) return e;
  t->text->kind = kind;
  t->text->path = path->segments;
  // An area needs an inside, so an open path is treated as closed for area text; text on a path
  // keeps the path's own state.
  t->text->pathClosed = kind == TextFrameKind::Area ? true : path->closed;
  // Kind and path were set directly on the frame, so the story is touched to keep a layout made
  // earlier from being used for the new shape.
  touchStory(*t->text->story);
  *out = t;
  return kNoErr;
}

ASErr NewInPathText(int16_t order, AIArtHandle prep, AITextOrientation orient, AIArtHandle path, AIArtHandle* out) {
  return newPathText(order, prep, orient, path, TextFrameKind::Area, out);
}

ASErr NewOnPathText(int16_t order, AIArtHandle prep, AITextOrientation orient, AIArtHandle path, AIArtHandle* out) {
  return newPathText(order, prep, orient, path, TextFrameKind::Path, out);
}

ASErr GetType(AIArtHandle text, int16_t* type) {
  if (ASErr e = requireText(text)) return e;
  *type = int16_t(text->text->kind);
  return kNoErr;
}

ASErr GetOrientation(AIArtHandle text, int16_t* orient) {
  if (ASErr e = requireText(text)) return e;
  *orient = int16_t(text->text->orientation);
  return kNoErr;
}

ASErr GetATETextFrame(AIArtHandle text, ATE::ITextFrame* frame) {
  if (ASErr e = requireText(text)) return e;
  *frame = ATE::ITextFrame(text);
  return kNoErr;
}

// Covers the whole story, which for threaded frames is more than this frame shows;
// ITextFrame::GetTextRange gives the frame's own part.
ASErr GetATETextRange(AIArtHandle text, ATE::ITextRange* range) {
  if (ASErr e = requireText(text)) return e;
  *range = ATE::ITextRange(text, 0, int32_t(text->text->story->text.size()));
  return kNoErr;
}

ASErr GetTextFramePathBounds(AIArtHandle text, AIRealRect* bounds) {
  if (ASErr e = requireText(text)) return e;
  // Point text has no frame path to measure.
  if (text->text->kind == TextFrameKind::Point) return kWrongArtTypeErr;
  // A copy, because transformSegments changes the segments in place and the frame must keep its
  // path in frame space.
  std::vector<AIPathSegment> segs = text->text->path;
  transformSegments(segs, text->text->matrix);
  *bounds = segmentBounds(segs, text->text->pathClosed);
  return kNoErr;
}

ASErr GetTextAnchor(AIArtHandle text, AIRealPoint* anchor) {
  if (ASErr e = requireText(text)) return e;
  *anchor = transformPoint(text->text->matrix, {0, 0});
  return kNoErr;
}

// Joins the story of next to that of frame: its text follows, and the frames of its thread move
// along behind. Both must be area or path text in one document, since the join is recorded as one
// undo step there.
ASErr ThreadTextFrames(AIArtHandle frame, AIArtHandle next) {
  if (ASErr e = requireText(frame)) return e;
  if (ASErr e = requireText(next)) return e;
  if (frame->text->kind == TextFrameKind::Point || next->text->kind == TextFrameKind::Point) return kWrongArtTypeErr;
  if (frame->doc != next->doc) return kBadParameterErr;
  const Story& a = *frame->text->story;
  const Story& b = *next->text->story;
  // Frames that already share a story add no text, and threadFrames returns at once for them, so
  // the limit applies just to two different stories.
  if (&a != &b && a.text.size() + b.text.size() > kMaxStoryCharacters) return kTextTooLongErr;
  threadFrames(*frame->doc, frame, next);
  return kNoErr;
}

// Replaces the text by a group: outlineText builds the glyph paths above the frame, copies the
// frame's tags to the group and then disposes of the frame, so callers should go on with the
// group.
ASErr CreateOutline(AIArtHandle text, AIArtHandle* group) {
  if (ASErr e = requireText(text)) return e;
  return outlineText(text, group);
}

// The order matters: checkArt has to pass before the frame's doc is read, as the frame may be
// gone. A focus in a document that is not the current one counts as none.
bool focusValid() { return gFocus.frame && checkArt(gFocus.frame) == kNoErr && gFocus.frame->doc == currentDocument(); }

ASErr HasTextFocus(AIBoolean* focus) {
  *focus = focusValid();
  return kNoErr;
}

// Either output may be null when the caller wants just the other.
ASErr GetTextFocus(ATE::IStory* story, ATE::ITextRange* sel) {
  if (!focusValid()) return kNoTextFocusErr;
  if (story) *story = ATE::IStory(gFocus.frame);
  int32_t n = int32_t(gFocus.frame->text->story->text.size());
  // The story may have become shorter since the focus was set. A focus of 3 to 10 in a story now 5
  // units long is returned as 3 to 5; gFocus itself keeps its numbers.
  if (sel) *sel = ATE::ITextRange(gFocus.frame, std::min(gFocus.start, n), std::min(gFocus.end, n));
  return kNoErr;
}

ASErr SetTextFocus(AIArtHandle text, int32_t s, int32_t e) {
  if (ASErr err = requireText(text)) return err;
  int32_t n = int32_t(text->text->story->text.size());
  // Equal offsets are accepted and make an insertion point; n itself is a valid offset, the end of
  // the story.
  if (s < 0 || e < s || e > n) return kBadParameterErr;
  gFocus = {text, s, e};
  return kNoErr;
}

ASErr LoseTextFocus() {
  gFocus = {};
  return kNoErr;
}

// Filled by position, so the functions must stand in the order of the suite struct's members. Two
// entries of the same signature that swap places would still compile.
const AITextFrameSuite kTextFrameSuite = {NewPointText, NewInPathText, NewOnPathText, GetType, GetOrientation,
                                          GetATETextFrame, GetATETextRange, GetTextFramePathBounds, GetTextAnchor,
                                          ThreadTextFrames, CreateOutline, HasTextFocus, GetTextFocus,
                                          SetTextFocus, LoseTextFocus};

// ---------------------------------------------------------------- fonts

bool knownFont(AIFontKey f) { return isListedFont(f); }

ASErr CountFonts(int32_t* count) {
  *count = int32_t(fontList().size());
  return kNoErr;
}

ASErr IndexFontList(int32_t i, AIFontKey* font) {
  if (i < 0 || size_t(i) >= fontList().size()) return kIndexOutOfRangeErr;
  *font = fontList()[size_t(i)];
  return kNoErr;
}

ASErr FindFontByName(const char* name, AIFontKey* font) {
  *font = name ? findFont(name) : nullptr;
  return *font ? kNoErr : kFontNotFoundErr;
}

// maxLen counts the closing zero. With maxLen 5 a nine-byte name is cut to four bytes plus the
// zero, and the call still succeeds.
ASErr GetFontName(AIFontKey font, char* name, int16_t maxLen) {
  if (!knownFont(font)) return kFontNotFoundErr;
  if (!name || maxLen <= 0) return kBadParameterErr;
  size_t n = std::min(font->name.size(), size_t(maxLen - 1));
  std::memcpy(name, font->name.data(), n);
  name[n] = 0;
  return kNoErr;
}

ASErr GetFullFontName(AIFontKey font, ai::UnicodeString& full) {
  if (!knownFont(font)) return kFontNotFoundErr;
  full = ai::UnicodeString(font->fullName);
  return kNoErr;
}

ASErr GetFontInfo(AIFontKey font, AIFontInfo* info) {
  if (!knownFont(font)) return kFontNotFoundErr;
  info->trueType = font->trueType;
  info->openType = font->openType;
  info->installed = true;
  return kNoErr;
}

ASErr GetFontMetrics(AIFontKey font, AIReal* ascent, AIReal* descent) {
  if (!knownFont(font)) return kFontNotFoundErr;
  FontMetrics m = fontMetrics(font);
  *ascent = m.ascent;
  *descent = m.descent;
  return kNoErr;
}

// Glyph 0 means the font lacks the character. The advance is set to 0 before that test, so it is
// defined even when kGlyphMissingErr comes back. HasGlyph answers the same question without an
// error.
ASErr GetCharAdvance(AIFontKey font, uint32_t cp, AIReal* advance) {
  if (!knownFont(font)) return kFontNotFoundErr;
  unsigned g = glyphIndex(font, cp);
  *advance = 0;
  if (!g) return kGlyphMissingErr;
  *advance = glyphAdvance(font, g);
  return kNoErr;
}

ASErr HasGlyph(AIFontKey font, uint32_t cp, AIBoolean* has) {
  if (!knownFont(font)) return kFontNotFoundErr;
  *has = glyphIndex(font, cp) != 0;
  return kNoErr;
}

ASErr GetDefaultFont(int16_t script, AIFontKey* font) {
  *font = script == 1 ? findFont("IPAGothic") : defaultFont();
  // Falls back to the host's default when the named font is not installed; an error is left for
  // the case where there is no default either.
  if (!*font) *font = defaultFont();
  return *font ? kNoErr : kFontNotFoundErr;
}

const AIFontSuite kFontSuite = {CountFonts, IndexFontList, FindFontByName, GetFontName, GetFullFontName,
                                GetFontInfo, GetFontMetrics, GetCharAdvance, HasGlyph, GetDefaultFont};

}  // namespace

// Both pointers stay null until registerTextSuites has run, so it must come before their first
// use.
const AITextFrameSuite* sAITextFrame = nullptr;
const AIFontSuite* sAIFont = nullptr;

namespace quox::host {
void registerTextSuites() {
  sAITextFrame = &kTextFrameSuite;
  sAIFont = &kFontSuite;
}
// The result has no type: the caller casts it to the suite struct that belongs to the name. Names
// must match exactly, and an unknown one gives null.
const void* findTextSuite(std::string_view name) {
  if (name == "AI Text Frame Suite") return &kTextFrameSuite;
  if (name == "AI Font Suite") return &kFontSuite;
  return nullptr;
}
}  // namespace quox::host

// ---------------------------------------------------------------- ATE wrappers

namespace ATE {

namespace {
// The wrappers hold a frame, not a story, and look the story up here on each use. That way a range
// follows its frame when threading gives it another story, and a frame that is gone or is not text
// yields null. The pointer is borrowed from the frame's shared_ptr.
Story* storyOf(AIArtHandle frame) {
  return frame && checkArt(frame) == kNoErr && frame->text ? frame->text->story.get() : nullptr;
}
// Leaves 0 <= a <= b <= n. a goes first because it is the lower bound for b: with n = 5, the range
// 7 to 3 becomes 5 to 5.
void clampRange(const Story& s, int32_t& a, int32_t& b) {
  int32_t n = int32_t(s.text.size());
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
}
}  // namespace

// Translates between the model's CharFeatures, where each field has a value, and ICharFeatures,
// where a field may be unset.
struct FeatureAccess {
  static void apply(const ICharFeatures& f, CharFeatures& c) {
    // A null font is skipped even when set, so the run keeps the font it had.
    if (f.font_.set && f.font_.v) c.font = f.font_.v;
    if (f.size_.set) c.size = f.size_.v;
    if (f.tracking_.set) c.tracking = f.tracking_.v;
    if (f.hScale_.set) c.hScale = f.hScale_.v;
    if (f.vScale_.set) c.vScale = f.vScale_.v;
    if (f.autoLeading_.set) c.autoLeading = f.autoLeading_.v;
    if (f.leading_.set) c.leading = f.leading_.v;
    if (f.fill_.set) c.fill = f.fill_.v;
    if (f.fillOverprint_.set) c.fillOverprint = f.fillOverprint_.v;
  }
  static ICharFeatures from(const CharFeatures& c) {
    ICharFeatures f;
    // A null font in the model stands for the host's default, so callers get the actual font.
    f.SetFont(c.font ? c.font : defaultFont());
    f.SetFontSize(c.size);
    f.SetTracking(c.tracking);
    f.SetHorizontalScale(c.hScale);
    f.SetVerticalScale(c.vScale);
    f.SetAutoLeading(c.autoLeading);
    // Automatic leading is reported as 1.2 times the size, 14.4 for size 12, and not as the stored
    // value, which is unused then.
    f.SetLeading(c.autoLeading ? 1.2 * c.size : c.leading);
    f.SetFillColor(c.fill);
    f.SetFillOverPrint(c.fillOverprint);
    return f;
  }
  // Keeps in a just the fields that b has set to an equal value. A cleared field is not set again,
  // so folding runs in one after another leaves what they have in common. Automatic runs of size
  // 10 and 12 keep autoLeading but lose leading, 12 against 14.4.
  static void intersect(ICharFeatures& a, const ICharFeatures& b) {
    auto keep = [](auto& x, const auto& y) {
      if (x.set && (!y.set || !(x.v == y.v))) x.set = false;
    };
    keep(a.font_, b.font_);
    keep(a.size_, b.size_);
    keep(a.tracking_, b.tracking_);
    keep(a.hScale_, b.hScale_);
    keep(a.vScale_, b.vScale_);
    keep(a.autoLeading_, b.autoLeading_);
    keep(a.leading_, b.leading_);
    keep(a.fill_, b.fill_);
    keep(a.fillOverprint_, b.fillOverprint_);
  }
};

std::u16string ITextRange::GetContents() const {
  Story* s = storyOf(frame_);
  if (!s) return {};
  // Reading methods clamp copies and leave the range as it is; the editing methods clamp start_
  // and end_ themselves.
  int32_t a = start_, b = end_;
  clampRange(*s, a, b);
  return s->text.substr(size_t(a), size_t(b - a));
}

// Straight from the story's text: a text fit asks for every line of every try.
std::string ITextRange::GetContentsUTF8() const {
  Story* s = storyOf(frame_);
  if (!s) return {};
  int32_t a = start_, b = end_;
  clampRange(*s, a, b);
  return quox::host::utf16ToUtf8(std::u16string_view(s->text).substr(size_t(a), size_t(b - a)));
}

// A text fit counts the bytes of every line of every try.
int32_t ITextRange::GetContentsUTF8Size(bool withoutLineEnds) const {
  Story* s = storyOf(frame_);
  if (!s) return 0;
  int32_t a = start_, b = end_;
  clampRange(*s, a, b);
  // Shortens the view, not the story. The ASCII text "ab" followed by CR and LF counts 2 bytes;
  // line ends further inside still count.
  std::u16string_view v = std::u16string_view(s->text).substr(size_t(a), size_t(b - a));
  while (withoutLineEnds && !v.empty() && (v.back() == u'\r' || v.back() == u'\n')) v.remove_suffix(1);
  return int32_t(quox::host::utf8Size(v));
}

// Whether replacing `removed` units of the story by `added` keeps it within the limit.
static bool storyFits(const Story& s, size_t removed, size_t added) {
  // Compares by subtraction so that no sum can overflow. The first test keeps the right side from
  // wrapping, and removed must not exceed the text length, which callers ensure by clamping. With
  // a limit of 100, a text of 90 less 10 may gain 20: 80 <= 80.
  return added <= kMaxStoryCharacters && s.text.size() - removed <= kMaxStoryCharacters - added;
}

// Afterwards the range covers the new text: 2 to 5 replaced by one unit becomes 2 to 3. The new
// text takes the features of the character before the range, or of the first run at the story's
// start, not those of the text it replaces.
ASErr ITextRange::Replace(const std::u16string& text) {
  Story* s = storyOf(frame_);
  if (!s) return kBadArtErr;
  clampRange(*s, start_, end_);
  size_t a = size_t(start_), b = size_t(end_);
  if (!storyFits(*s, b - a, text.size())) return kTextTooLongErr;
  // Edits go through editStory, which normalises the runs, invalidates the layout and records
  // undo; the lambda must change the story's content and nothing else, since undo restores just
  // text, runs and justification.
  editStory(*frame_->doc, *s, [&](Story& st) { replaceRange(st, a, b, text); });
  end_ = start_ + int32_t(text.size());
  return kNoErr;
}

// The range collapses to its start.
ASErr ITextRange::Remove() { return Replace(u""); }

// The range grows over the inserted text: 2 to 5 plus three units becomes 2 to 8. The text takes
// the features of the character before the insertion point.
ASErr ITextRange::InsertAfter(const std::u16string& text) {
  Story* s = storyOf(frame_);
  if (!s) return kBadArtErr;
  clampRange(*s, start_, end_);
  size_t at = size_t(end_);
  if (!storyFits(*s, 0, text.size())) return kTextTooLongErr;
  editStory(*frame_->doc, *s, [&](Story& st) { replaceRange(st, at, at, text); });
  end_ += int32_t(text.size());
  return kNoErr;
}

ASErr ITextRange::InsertBefore(const std::u16string& text) {
  Story* s = storyOf(frame_);
  if (!s) return kBadArtErr;
  clampRange(*s, start_, end_);
  size_t at = size_t(start_);
  if (!storyFits(*s, 0, text.size())) return kTextTooLongErr;
  editStory(*frame_->doc, *s, [&](Story& st) { replaceRange(st, at, at, text); });
  // start_ stays, so the inserted text becomes the front of the range.
  end_ += int32_t(text.size());
  return kNoErr;
}

ASErr ITextRange::SetLocalCharFeatures(const ICharFeatures& f) {
  Story* s = storyOf(frame_);
  if (!s) return kBadArtErr;
  bool size = false, hs = false, vs = false;
  // Each getter fills its flag before the flag is read, so the order within each pair matters. A
  // size or scale that is not set passes whatever its value; one that is set must be above zero.
  if ((f.GetFontSize(&size) <= 0 && size) || (f.GetHorizontalScale(&hs) <= 0 && hs) ||
      (f.GetVerticalScale(&vs) <= 0 && vs))
    return kBadParameterErr;
  clampRange(*s, start_, end_);
  size_t a = size_t(start_), b = size_t(end_);
  editStory(*frame_->doc, *s, [&](Story& st) {
    // Runs that cross the range's ends are split: a run of 10 with range 3 to 6 becomes 3, 3 and
    // 4. In an empty story the single empty run takes the features, so text typed later has them.
    // An empty range in a story with text changes no run.
    applyFeatures(st, a, b == a && st.text.empty() ? 0 : b, [&](CharFeatures& c) { FeatureAccess::apply(f, c); });
  });
  return kNoErr;
}

// Justification belongs to whole paragraphs, so those the range touches change in full, even for
// an empty range. Without a justification set, the call succeeds and records no undo.
ASErr ITextRange::SetLocalParaFeatures(const IParaFeatures& f) {
  Story* s = storyOf(frame_);
  if (!s) return kBadArtErr;
  bool set = false;
  ParagraphJustification j = f.GetJustification(&set);
  if (!set) return kNoErr;
  clampRange(*s, start_, end_);
  size_t a = s->paragraphOf(size_t(start_)), b = s->paragraphOf(size_t(end_));
  editStory(*frame_->doc, *s, [&](Story& st) {
    for (size_t p = a; p <= b && p < st.justification.size(); ++p) st.justification[p] = int16_t(j);
  });
  return kNoErr;
}

// Reports the features that the whole range shares; a field that differs between runs comes back
// unset.
ICharFeatures ITextRange::GetUniqueCharFeatures() const {
  Story* s = storyOf(frame_);
  if (!s) return {};
  int32_t a = start_, b = end_;
  clampRange(*s, a, b);
  // An empty range overlaps no run, so it reports the run at its position, or the last run at the
  // story's end.
  if (a == b) return FeatureAccess::from(s->featuresAt(size_t(a)));
  ICharFeatures out;
  bool first = true;
  size_t pos = 0;
  for (const CharRun& r : s->runs) {
    size_t ra = pos, rb = pos + r.length;
    pos = rb;
    // Runs are half-open, so one that just touches the range is left out: with runs of 4, 3 and 5,
    // the range 4 to 7 meets just the second.
    if (rb <= size_t(a) || ra >= size_t(b)) continue;
    ICharFeatures f = FeatureAccess::from(r.features);
    if (first) out = f;
    else FeatureAccess::intersect(out, f);
    first = false;
  }
  return out;
}

IParaFeatures ITextRange::GetUniqueParaFeatures() const {
  IParaFeatures p;
  Story* s = storyOf(frame_);
  if (!s) return p;
  int32_t a = start_, b = end_;
  clampRange(*s, a, b);
  size_t pa = s->paragraphOf(size_t(a)), pb = s->paragraphOf(size_t(b));
  // Relies on justification having at least one entry, which normalise ensures, as even an empty
  // text counts as one paragraph. Mixed paragraphs return with nothing set.
  int16_t j = s->justification[std::min(pa, s->justification.size() - 1)];
  for (size_t k = pa; k <= pb && k < s->justification.size(); ++k)
    if (s->justification[k] != j) return p;
  p.SetJustification(ParagraphJustification(j));
  return p;
}

// Splits the range where the features change, cutting the outer runs to fit: runs of 4 and 6 with
// range 2 to 7 give 2 to 4 and 4 to 7. An empty range gives no pieces.
std::vector<ITextRange> ITextRange::GetTextRuns() const {
  std::vector<ITextRange> out;
  Story* s = storyOf(frame_);
  if (!s) return out;
  int32_t a = start_, b = end_;
  clampRange(*s, a, b);
  size_t pos = 0;
  for (const CharRun& r : s->runs) {
    size_t ra = pos, rb = pos + r.length;
    pos = rb;
    size_t lo = std::max(ra, size_t(a)), hi = std::min(rb, size_t(b));
    if (lo < hi) out.emplace_back(frame_, int32_t(lo), int32_t(hi));
  }
  return out;
}

IStory ITextRange::GetStory() const { return IStory(frame_); }

// Replaces the focus that SetTextFocus sets as well.
ASErr ITextRange::Select() const {
  if (!storyOf(frame_)) return kBadArtErr;
  gFocus = {frame_, start_, end_};
  return kNoErr;
}

ITextRange IStory::GetTextRange() const {
  Story* s = storyOf(frame_);
  return s ? ITextRange(frame_, 0, int32_t(s->text.size())) : ITextRange();
}

int32_t IStory::GetSize() const {
  Story* s = storyOf(frame_);
  return s ? int32_t(s->text.size()) : 0;
}

int32_t IStory::CountFrames() const {
  Story* s = storyOf(frame_);
  return s ? int32_t(s->frames.size()) : 0;
}

ITextFrame IStory::GetFrame(int32_t n) const {
  Story* s = storyOf(frame_);
  if (!s || n < 0 || size_t(n) >= s->frames.size()) return ITextFrame();
  return ITextFrame(s->frames[size_t(n)]);
}

// A flag on the story, so it holds for its whole thread. It does not count: one ResumeReflow ends
// several suspends.
void IStory::SuspendReflow() {
  if (Story* s = storyOf(frame_)) s->reflowSuspended = true;
}

void IStory::ResumeReflow() {
  if (Story* s = storyOf(frame_)) s->reflowSuspended = false;
}

bool IStory::IsOverflowing() const {
  Story* s = storyOf(frame_);
  return s && storyOverflows(*s);
}

// The part of the story laid out in this frame, in story offsets, so it depends on the layout and
// not just on the text.
ITextRange ITextFrame::GetTextRange() const {
  if (!storyOf(frame_)) return {};
  const FrameLayout& fl = frameLayout(frame_);
  return ITextRange(frame_, int32_t(fl.start), int32_t(fl.end));
}

std::vector<ITextLine> ITextFrame::GetTextLines() const {
  std::vector<ITextLine> out;
  if (!storyOf(frame_)) return out;
  for (const LaidLine& l : frameLines(frame_).lines)
    out.emplace_back(ITextRange(frame_, int32_t(l.start), int32_t(l.end)), l.baseline, l.width);
  return out;
}

AITextFrameType ITextFrame::GetType() const {
  // The cast relies on both enums numbering the kinds alike. A frame without a story reports point
  // text.
  return storyOf(frame_) ? AITextFrameType(frame_->text->kind) : kPointTextType;
}

AITextOrientation ITextFrame::GetOrientation() const {
  return storyOf(frame_) ? AITextOrientation(frame_->text->orientation) : kHorizontalTextOrientation;
}

// Neighbours come from the story's frame list, which is in thread order. The last frame, like an
// invalid one, gives an empty ITextFrame; the end test must come before it + 1.
ITextFrame ITextFrame::GetNext() const {
  Story* s = storyOf(frame_);
  if (!s) return {};
  auto it = std::find(s->frames.begin(), s->frames.end(), frame_);
  return it != s->frames.end() && it + 1 != s->frames.end() ? ITextFrame(*(it + 1)) : ITextFrame();
}

ITextFrame ITextFrame::GetPrev() const {
  Story* s = storyOf(frame_);
  if (!s) return {};
  auto it = std::find(s->frames.begin(), s->frames.end(), frame_);
  return it != s->frames.end() && it != s->frames.begin() ? ITextFrame(*(it - 1)) : ITextFrame();
}

bool ITextFrame::IsThreaded() const {
  Story* s = storyOf(frame_);
  return s && s->frames.size() > 1;
}

}  // namespace ATE
