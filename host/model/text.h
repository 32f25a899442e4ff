// Text data of the model: stories of UTF-16 text with character runs and paragraphs,
// and the frames (point, area, path) that show them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/AIText.h"

namespace quox::host {

struct FontRecord;

enum class TextFrameKind : int16_t { Point = 0, Area = 1, Path = 2 };
enum class TextOrientation : int16_t { Horizontal = 0, Vertical = 1 };

// Paragraph justification: the text engine's codes.
using ATE::kCenterJustify;
using ATE::kLeftJustify;
using ATE::kRightJustify;

struct CharFeatures {
  const FontRecord* font = nullptr;  // null: the host's default font
  double size = 12;
  int32_t tracking = 0;   // thousandths of an em
  double hScale = 1;      // horizontal scale factor
  double vScale = 1;
  bool autoLeading = true;
  double leading = 0;     // used when autoLeading is off
  bool fillPaint = true;
  AIColor fill;           // black grey by default
  bool fillOverprint = false;
  CharFeatures();
  friend bool operator==(const CharFeatures&, const CharFeatures&) = default;
};

struct CharRun {
  size_t length = 0;
  CharFeatures features;
  friend bool operator==(const CharRun&, const CharRun&) = default;
};

// A story: the text shared by a thread of frames. Paragraphs end with CR (U+000D).
struct Story {
  std::u16string text;
  std::vector<CharRun> runs;            // cover the text exactly (one empty run when the text is empty)
  std::vector<int16_t> justification;   // one per paragraph
  std::vector<ArtObject*> frames;       // thread order
  bool reflowSuspended = false;
  uint32_t layoutEntry = UINT32_MAX;    // where the layout cache last kept its layout
  uint64_t revision = 0;                // bumped by every change; invalidates layouts
  Story() = default;
  Story(const Story&) = delete;
  ~Story();

  size_t paragraphCount() const;
  size_t paragraphOf(size_t index) const;
  // Features at a position (the run holding it; at the end, the last run).
  const CharFeatures& featuresAt(size_t index) const;
  void normalise();  // merges equal neighbouring runs, drops empty ones, fits paragraphs
  bool sameContent(const Story& o) const {
    return text == o.text && runs == o.runs && justification == o.justification;
  }
};

struct TextFrameData {
  TextFrameKind kind = TextFrameKind::Point;
  TextOrientation orientation = TextOrientation::Horizontal;
  std::shared_ptr<Story> story;
  // Point text: frame space to document (the anchor is the frame origin, baseline at y 0).
  // Area and path text: applied on top of the frame path, identity when created.
  AIRealMatrix matrix;
  // Area text: the frame's shape (its bounds are the text area); path text: the path.
  std::vector<AIPathSegment> path;
  bool pathClosed = false;
};

}  // namespace quox::host
