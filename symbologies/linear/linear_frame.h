// The layout frame every one-row linear kind shares: frame path, box or top and
// bottom bearer bars, bars as stroked two-point lines centred on their elements,
// the human-readable text by alignment, the origin rule of the bearer frame, and
// the one matrix of scale and placement with the bar-width adjustment.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/barcode_records.h"

namespace quox {

constexpr double kPointsPerMM = 72.0 / 25.4;
inline double mmToPt(double mm) { return mm * kPointsPerMM; }

// What the frame reads of a kind's record, lengths in millimetres at 100 %.
struct LinearFrameParams {
  double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
  double dataBarHeight = 0;
  int16_t bearerBarStyle = 2;  // 0 box, 1 top and bottom bars, 2 none
  double bearerBarWidth = 0;
  double baseLinePos = 0;
  double scale = 1.0;
  double widthAdjust = 0;  // micrometres, bars only
  bool roundCap = false;
  double tracking = 0, tHScale = 100;
};

// One symbol's elements in points at scale 1: widths alternate bar, space, bar...
// `spans` holds, per encoded character, its start (from the first element) and
// width, for the per-character text.
struct LinearSymbol {
  std::vector<double> widths;
  struct Span {
    double start, width;
  };
  std::vector<Span> spans;

  double width() const;
  int barCount() const { return static_cast<int>((widths.size() + 1) / 2); }
};

// Bearer styles that draw nothing count as 2; a style with zero width draws nothing.
int effectiveBearerStyle(int16_t style, double bearerWidth);
// Paths of a symbol: the frame, the bearer paths and one per bar.
int64_t linearPathCount(const LinearFrameParams& p, const LinearSymbol& s);

// The frame's working quantities in points at scale 1 (origin at the frame's
// top-left corner, y upwards).
struct LinearFrame {
  int style = 2;
  double boxBearer = 0, anyBearer = 0;
  double x0 = 0, yTop = 0;        // start of the first bar; top of the bar area
  double barTop = 0, barBottom = 0;
  double xEnd = 0;                // after the last element
  double width = 0, height = 0;   // frame before the origin rule
  double baseline = 0;            // text baseline
  int64_t firstBar = 1;           // index of the first bar path
  double symbolWidth = 0;
};

LinearFrame makeLinearFrame(const LinearFrameParams& p, double symbolWidth);

// A closed w x h rectangle from (0, 0) down to the right; a two-point line.
void setLinearRect(PathInfo& path, double w, double h, double stroke);
void setLinearLine(PathInfo& path, double x1, double y1, double x2, double y2, double stroke);

// Frame, bearer paths and bars into pi (sized by linearPathCount); the frame opens
// a sub-group when `textGroup` is set. Sets lastFullPath to the first bar.
void placeLinearPaths(PI* pi, const LinearFrame& f, const LinearSymbol& s, bool textGroup);

// `textAlign` of the linear records (the postal kinds' excepted): where the human-readable
// text stands under the bars.
namespace text_align {
constexpr int16_t kPerCharacter = 0;  // each character under its bars (ITF: digits at a pitch in groups);
                                      // centred where the text does not follow the bars
constexpr int16_t kLeft = 1;
constexpr int16_t kCentred = 2;
constexpr int16_t kRight = 3;
constexpr int16_t kLeftAtStart = 4;  // left, from the symbol's start position
}  // namespace text_align

struct LinearTextRequest {
  std::string_view text;    // typedDataStr
  int16_t align = text_align::kCentred;  // already the effective alignment
  bool hideEnds = false;    // per character: first and last get no text (start/stop hidden)
  const _OCRFontInfo_* font = nullptr;
};
// Fills pi's text records at scale 1 and sets textCount. Alignment 0 needs one
// span per character of the text.
void placeLinearTexts(PI* pi, const LinearFrame& f, const LinearSymbol& s, const LinearTextRequest& t);
// One text record anchored at x on the baseline; the justification is the host's.
void setLinearText(TextInfo& t, double x, double y, std::string_view text, int16_t justification,
                   const _OCRFontInfo_& font, int16_t grouping);

// The origin rule (unless the older origin is preferred) and the mapping by
// scale and placement, the bar-width adjustment and the caps.
void finishLinearFrame(PI* pi, const LinearFrame& f, const LinearFrameParams& p, const AIRealMatrix& placement,
                       bool oldOriginWithBearerbar);

// Full width in millimetres at 100 % as the page shows it: the symbol, plus the
// quiet zones unless heightKind is 2, plus the box's sides when heightKind is 0.
double linearFullWidth(double symbolWidthMM, const LinearFrameParams& p, int16_t heightKind);

}  // namespace quox
