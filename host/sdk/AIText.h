// Text: the text frame and font suites, and the text-engine wrappers (ATE) over stories,
// ranges, runs, lines and character and paragraph features.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/AIArt.h"
#include "host/sdk/AIUnicodeString.h"

namespace quox::host {
struct Story;
}

enum AITextFrameType : int16_t { kPointTextType = 0, kInPathTextType = 1, kOnPathTextType = 2 };
enum AITextOrientation : int16_t { kHorizontalTextOrientation = 0, kVerticalTextOrientation = 1 };

constexpr ASErr kNoTextFocusErr = MakeFourCC("TXF?");
constexpr ASErr kGlyphMissingErr = MakeFourCC("!Gly");  // the font has no glyph for a character
constexpr ASErr kFontNotFoundErr = MakeFourCC("FNT?");

namespace ATE {

enum ParagraphJustification : int16_t {
  kLeftJustify = 0,
  kRightJustify = 1,
  kCenterJustify = 2,
  kFullJustifyLastLineLeft = 3,
  kFullJustifyLastLineRight = 4,
  kFullJustifyLastLineCenter = 5,
  kFullJustifyLastLineFull = 6,
};

// Character features; only the assigned ones are applied by SetLocalCharFeatures.
class ICharFeatures {
 public:
  AIFontKey GetFont(bool* assigned = nullptr) const { return get(font_, assigned); }
  AIReal GetFontSize(bool* assigned = nullptr) const { return get(size_, assigned); }
  int32_t GetTracking(bool* assigned = nullptr) const { return get(tracking_, assigned); }
  AIReal GetHorizontalScale(bool* assigned = nullptr) const { return get(hScale_, assigned); }
  AIReal GetVerticalScale(bool* assigned = nullptr) const { return get(vScale_, assigned); }
  bool GetAutoLeading(bool* assigned = nullptr) const { return get(autoLeading_, assigned); }
  AIReal GetLeading(bool* assigned = nullptr) const { return get(leading_, assigned); }
  AIColor GetFillColor(bool* assigned = nullptr) const { return get(fill_, assigned); }
  bool GetFillOverPrint(bool* assigned = nullptr) const { return get(fillOverprint_, assigned); }

  void SetFont(AIFontKey f) { font_ = {f, true}; }
  void SetFontSize(AIReal s) { size_ = {s, true}; }
  void SetTracking(int32_t t) { tracking_ = {t, true}; }
  void SetHorizontalScale(AIReal s) { hScale_ = {s, true}; }
  void SetVerticalScale(AIReal s) { vScale_ = {s, true}; }
  void SetAutoLeading(bool on) { autoLeading_ = {on, true}; }
  void SetLeading(AIReal l) { leading_ = {l, true}; }
  void SetFillColor(const AIColor& c) { fill_ = {c, true}; }
  void SetFillOverPrint(bool on) { fillOverprint_ = {on, true}; }

 private:
  template <class T>
  struct Slot {
    T v{};
    bool set = false;
  };
  template <class T>
  static T get(const Slot<T>& s, bool* assigned) {
    if (assigned) *assigned = s.set;
    return s.v;
  }
  Slot<AIFontKey> font_;
  Slot<AIReal> size_;
  Slot<int32_t> tracking_;
  Slot<AIReal> hScale_;
  Slot<AIReal> vScale_;
  Slot<bool> autoLeading_;
  Slot<AIReal> leading_;
  Slot<AIColor> fill_;
  Slot<bool> fillOverprint_;
  friend struct FeatureAccess;
};

class IParaFeatures {
 public:
  ParagraphJustification GetJustification(bool* assigned = nullptr) const {
    if (assigned) *assigned = set_;
    return j_;
  }
  void SetJustification(ParagraphJustification j) {
    j_ = j;
    set_ = true;
  }

 private:
  ParagraphJustification j_ = kLeftJustify;
  bool set_ = false;
};

class ITextFrame;
class IStory;

// A range [start, end) of a story's UTF-16 text.
class ITextRange {
 public:
  ITextRange() = default;
  ITextRange(AIArtHandle frame, int32_t start, int32_t end) : frame_(frame), start_(start), end_(end) {}
  bool IsNull() const { return frame_ == nullptr; }
  int32_t GetStart() const { return start_; }
  int32_t GetEnd() const { return end_; }
  int32_t GetSize() const { return end_ - start_; }
  void SetRange(int32_t start, int32_t end) { start_ = start; end_ = end; }
  std::u16string GetContents() const;
  std::string GetContentsUTF8() const;
  // Bytes of GetContentsUTF8() without making it; withoutLineEnds leaves out the CR and
  // LF characters that close the range.
  int32_t GetContentsUTF8Size(bool withoutLineEnds = false) const;
  // Edits; each clamps to the story and is recorded for undo. Inserted text takes the
  // features of the character before it.
  ASErr Remove();
  ASErr InsertAfter(const std::u16string& text);
  ASErr InsertBefore(const std::u16string& text);
  ASErr Replace(const std::u16string& text);  // Remove, then insert in its place
  ASErr SetLocalCharFeatures(const ICharFeatures& f);
  ASErr SetLocalParaFeatures(const IParaFeatures& f);
  // The features every character of the range shares (unassigned where they differ).
  ICharFeatures GetUniqueCharFeatures() const;
  IParaFeatures GetUniqueParaFeatures() const;
  // Ranges of equal character features, in story order.
  std::vector<ITextRange> GetTextRuns() const;
  IStory GetStory() const;
  ASErr Select() const;  // makes it the text selection (and the story the text focus)

 private:
  AIArtHandle frame_ = nullptr;  // any frame of the story
  int32_t start_ = 0;
  int32_t end_ = 0;
};

class ITextLine {
 public:
  ITextLine(ITextRange r, AIReal baseline, AIReal width) : range_(r), baseline_(baseline), width_(width) {}
  ITextRange GetTextRange() const { return range_; }
  AIReal GetBaseline() const { return baseline_; }  // in frame space
  AIReal GetWidth() const { return width_; }

 private:
  ITextRange range_;
  AIReal baseline_;
  AIReal width_;
};

class IStory {
 public:
  IStory() = default;
  explicit IStory(AIArtHandle anyFrame) : frame_(anyFrame) {}
  bool IsNull() const { return frame_ == nullptr; }
  ITextRange GetTextRange() const;
  int32_t GetSize() const;
  int32_t CountFrames() const;
  ITextFrame GetFrame(int32_t n) const;
  void SuspendReflow();
  void ResumeReflow();
  bool IsOverflowing() const;

 private:
  AIArtHandle frame_ = nullptr;
};

class ITextFrame {
 public:
  ITextFrame() = default;
  explicit ITextFrame(AIArtHandle frame) : frame_(frame) {}
  bool IsNull() const { return frame_ == nullptr; }
  AIArtHandle GetArt() const { return frame_; }
  IStory GetStory() const { return IStory(frame_); }
  ITextRange GetTextRange() const;  // what this frame shows
  std::vector<ITextLine> GetTextLines() const;
  AITextFrameType GetType() const;
  AITextOrientation GetOrientation() const;
  ITextFrame GetNext() const;  // in the thread; null at the end
  ITextFrame GetPrev() const;
  bool IsThreaded() const;

 private:
  AIArtHandle frame_ = nullptr;
};

}  // namespace ATE

struct AITextFrameSuite {
  // A point text with its anchor (baseline start) at the point.
  ASErr (*NewPointText)(int16_t paintOrder, AIArtHandle prep, AITextOrientation orient, AIRealPoint anchor,
                        AIArtHandle* newText);
  // Area text inside a path's bounds; the path stays as it is.
  ASErr (*NewInPathText)(int16_t paintOrder, AIArtHandle prep, AITextOrientation orient, AIArtHandle path,
                         AIArtHandle* newText);
  // Text along a path.
  ASErr (*NewOnPathText)(int16_t paintOrder, AIArtHandle prep, AITextOrientation orient, AIArtHandle path,
                         AIArtHandle* newText);
  ASErr (*GetType)(AIArtHandle text, int16_t* type);
  ASErr (*GetOrientation)(AIArtHandle text, int16_t* orient);
  ASErr (*GetATETextFrame)(AIArtHandle text, ATE::ITextFrame* frame);
  ASErr (*GetATETextRange)(AIArtHandle text, ATE::ITextRange* range);  // the whole story
  // The frame's path (area and path text) in document coordinates.
  ASErr (*GetTextFramePathBounds)(AIArtHandle text, AIRealRect* bounds);
  // The anchor of a point text in document coordinates.
  ASErr (*GetTextAnchor)(AIArtHandle text, AIRealPoint* anchor);
  // Threads `next` after `frame`: next's text joins the end of frame's story.
  ASErr (*ThreadTextFrames)(AIArtHandle frame, AIArtHandle next);
  // Replaces the text by a group of compound paths from its glyph outlines.
  ASErr (*CreateOutline)(AIArtHandle text, AIArtHandle* outlineGroup);
  // Text focus: the story being edited and its selection.
  ASErr (*HasTextFocus)(AIBoolean* focus);
  ASErr (*GetTextFocus)(ATE::IStory* story, ATE::ITextRange* selection);
  ASErr (*SetTextFocus)(AIArtHandle text, int32_t selStart, int32_t selEnd);
  ASErr (*LoseTextFocus)();
};

struct AIFontInfo {
  AIBoolean trueType = false;  // TrueType outlines
  AIBoolean openType = false;
  AIBoolean installed = true;
};

struct AIFontSuite {
  ASErr (*CountFonts)(int32_t* count);
  ASErr (*IndexFontList)(int32_t index, AIFontKey* font);
  ASErr (*FindFont)(const char* name, AIFontKey* font);  // kFontNotFoundErr
  ASErr (*GetFontName)(AIFontKey font, char* name, int16_t maxLen);  // PostScript name
  ASErr (*GetFullFontName)(AIFontKey font, ai::UnicodeString& fullName);
  ASErr (*GetFontInfo)(AIFontKey font, AIFontInfo* info);
  // Ascent and descent in points per point of size (descent positive).
  ASErr (*GetFontMetrics)(AIFontKey font, AIReal* ascent, AIReal* descent);
  // Advance of the character's glyph in ems; kGlyphMissingErr when the font lacks it.
  ASErr (*GetCharAdvance)(AIFontKey font, uint32_t codePoint, AIReal* advance);
  ASErr (*HasGlyph)(AIFontKey font, uint32_t codePoint, AIBoolean* has);
  // script 0 Roman, 1 Japanese.
  ASErr (*GetDefaultFont)(int16_t script, AIFontKey* font);
};

extern const AITextFrameSuite* sAITextFrame;
extern const AIFontSuite* sAIFont;
