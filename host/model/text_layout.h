// Layout of stories into their frames: lines, glyph positions and bounds from font metrics.
#pragma once

#include <vector>

#include "host/model/text.h"

namespace quox::host {

struct PlacedGlyph {
  const FontRecord* font = nullptr;
  unsigned glyph = 0;
  size_t charIndex = 0;  // in the story
  AIRealPoint origin;    // baseline origin in frame space
  double angle = 0;      // radians, along a text path
  double advance = 0;    // points, without tracking
  const CharFeatures* features = nullptr;
  AIRealPoint box[4];    // the glyph's cell (ascent to descent, or its em square upright) in frame space
};

struct LaidLine {
  size_t start = 0;  // story range [start, end), the paragraph's CR included
  size_t end = 0;
  double baseline = 0;  // y in frame space (vertical text: the column's centre x)
  double left = 0;      // x of the first glyph
  double width = 0;
  double ascent = 0;
  double descent = 0;
  std::vector<PlacedGlyph> glyphs;
};

struct FrameLayout {
  size_t start = 0;  // the story range the frame shows
  size_t end = 0;
  std::vector<LaidLine> lines;
};

void touchStory(Story& story);
// The layout of every frame of the story, in thread order; cached until the story changes.
const std::vector<FrameLayout>& storyLayout(Story& story);
const FrameLayout& frameLayout(ArtObject* frame);
// The frame's lines (ranges, baselines, widths) as frameLayout breaks them, without their
// glyphs unless the story's layout is at hand: what a search that edits the story
// between looks needs. Valid until the next call or the story's next change.
const FrameLayout& frameLines(ArtObject* frame);
// True when the story's last frame does not show all of its text.
bool storyOverflows(Story& story);
void forgetStoryLayout(const Story* story);

// Bounds of a text frame transformed by m: area text its frame, point and path text the
// boxes (ascent to descent) of their glyphs.
AIRealRect textFrameBounds(ArtObject* frame, const AIRealMatrix* m, bool visible);
// Width of a text in points as the layout sets it on one line.
double measureText(const std::u16string& text, const CharFeatures& f);

}  // namespace quox::host
