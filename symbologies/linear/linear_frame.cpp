// The linear layout frame: frame, bearer bars, bars, texts, origin rule, mapping.
#include "symbologies/linear/linear_frame.h"

#include <algorithm>
#include <numeric>

#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "symbologies/linear/linear_host.h"

namespace quox {
namespace {

void setPoint(PathInfo& p, int k, double x, double y) { p.segments[k].p = {x, y}; }

AIRealPoint mapPoint(const AIRealPoint& p, double s, const AIRealMatrix& m) {
  const double x = p.h * s, y = p.v * s;
  return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

}  // namespace

void setLinearRect(PathInfo& p, double w, double h, double stroke) {
  setPoint(p, 0, 0, 0);
  setPoint(p, 1, w, 0);
  setPoint(p, 2, w, -h);
  setPoint(p, 3, 0, -h);
  p.segCount = 4;
  p.closed = 1;
  p.strokeWidth = stroke;
}

void setLinearLine(PathInfo& p, double x1, double y1, double x2, double y2, double stroke) {
  setPoint(p, 0, x1, y1);
  setPoint(p, 1, x2, y2);
  p.segCount = 2;
  p.closed = 0;
  p.strokeWidth = stroke;
}

double LinearSymbol::width() const { return std::accumulate(widths.begin(), widths.end(), 0.0); }

int effectiveBearerStyle(int16_t style, double bearerWidth) {
  return (style == bearer_style::kBox || style == bearer_style::kTopBottom) && bearerWidth != 0 ? style
                                                                                                : bearer_style::kNone;
}

int64_t linearPathCount(const LinearFrameParams& p, const LinearSymbol& s) {
  const int style = effectiveBearerStyle(p.bearerBarStyle, p.bearerBarWidth);
  return 1 + bearer_style::pathCount(style) + s.barCount();
}

LinearFrame makeLinearFrame(const LinearFrameParams& p, double symbolWidth) {
  LinearFrame f;
  const double bearer = mmToPt(p.bearerBarWidth);
  f.style = effectiveBearerStyle(p.bearerBarStyle, p.bearerBarWidth);
  f.boxBearer = f.style == bearer_style::kBox ? bearer : 0;
  f.anyBearer = f.style != bearer_style::kNone ? bearer : 0;
  f.firstBar = 1 + int(bearer_style::pathCount(f.style));
  const double top = mmToPt(p.topMargin), bottom = mmToPt(p.bottomMargin), h = mmToPt(p.dataBarHeight);
  f.x0 = mmToPt(p.leftMargin) + f.boxBearer / 2;
  f.yTop = -f.anyBearer / 2 - top;
  // With a zero margin the bars reach the middle of the bearer bar on that side.
  f.barTop = f.yTop + (p.topMargin == 0 ? f.anyBearer / 2 : 0);
  f.barBottom = f.yTop - h - (p.bottomMargin == 0 ? f.anyBearer / 2 : 0);
  f.symbolWidth = symbolWidth;
  f.xEnd = f.x0 + symbolWidth;
  f.width = f.xEnd + f.boxBearer / 2 + mmToPt(p.rightMargin);
  f.height = top + h + bottom + f.anyBearer;
  f.baseline = f.yTop - h - mmToPt(p.baseLinePos);
  return f;
}

void placeLinearPaths(PI* pi, const LinearFrame& f, const LinearSymbol& s, bool textGroup) {
  PathInfo* paths = pi->paths;
  setLinearRect(paths[0], f.width, f.height, 0);
  paths[0].grouping = textGroup ? 1 : 0;
  if (f.style == bearer_style::kBox) {
    setLinearRect(paths[1], f.width, f.height, f.boxBearer);
  } else if (f.style == bearer_style::kTopBottom) {
    setLinearLine(paths[1], 0, 0, f.width, 0, f.anyBearer);
    setLinearLine(paths[2], 0, -f.height, f.width, -f.height, f.anyBearer);
  }
  int64_t k = f.firstBar;
  double x = f.x0;
  for (size_t i = 0; i < s.widths.size(); ++i) {
    const double w = s.widths[i];
    if (i % 2 == 0 && k < pi->pathCount) setLinearLine(paths[k++], x + w / 2, f.barTop, x + w / 2, f.barBottom, w);
    x += w;
  }
  pi->lastFullPath = f.firstBar;
}

void setLinearText(TextInfo& t, double x, double y, std::string_view text, int16_t justification,
                   const _OCRFontInfo_& font, int16_t grouping) {
  t.position = {x, y};
  t.fontIndex = linearFontListIndex(font);
  t.fontSize = font.fontSize;
  t.justification = justification;
  t.grouping = grouping;
  setPStr(t.text, text);
}

void placeLinearTexts(PI* pi, const LinearFrame& f, const LinearSymbol& s, const LinearTextRequest& r) {
  if (!pi->texts || pi->textCount <= 0 || !r.font) {
    pi->textCount = 0;
    return;
  }
  const double y = f.baseline;
  if (r.align == text_align::kPerCharacter) {
    const size_t n = std::min({r.text.size(), s.spans.size(), static_cast<size_t>(pi->textCount)});
    bool opened = false;
    for (size_t i = 0; i < n; ++i) {
      const bool hidden = r.hideEnds && (i == 0 || i + 1 == r.text.size());
      const double x = f.x0 + s.spans[i].start + s.spans[i].width / 2;
      setLinearText(pi->texts[i], x, y, hidden ? std::string_view() : r.text.substr(i, 1), 2, *r.font,
                    hidden || opened ? 2 : 1);
      opened = opened || !hidden;
    }
    pi->textCount = static_cast<int64_t>(n);
    return;
  }
  double x = f.x0;
  int16_t just = 0;
  if (r.align == text_align::kCentred) {
    x = f.x0 + f.symbolWidth / 2;
    just = 2;
  } else if (r.align == text_align::kRight) {
    x = f.xEnd;
    just = 1;
  } else if (r.align != text_align::kLeft && r.align != text_align::kLeftAtStart) {
    pi->textCount = 0;
    return;
  }
  setLinearText(pi->texts[0], x, y, r.text, just, *r.font, 0);
  pi->textCount = 1;
}

void finishLinearFrame(PI* pi, const LinearFrame& f, const LinearFrameParams& p, const AIRealMatrix& placement,
                       bool oldOrigin) {
  if (!oldOrigin && f.style != bearer_style::kNone) {
    // The bearer bars move inside the frame, whose top-left corner stays put.
    PathInfo& frame = pi->paths[0];
    frame.segments[1].p.h += f.boxBearer;
    frame.segments[2].p.h += f.boxBearer;
    frame.segments[2].p.v -= f.anyBearer;
    frame.segments[3].p.v -= f.anyBearer;
    for (int64_t i = 1; i < pi->pathCount; ++i)
      for (int64_t k = 0; k < pi->paths[i].segCount; ++k) {
        pi->paths[i].segments[k].p.h += f.boxBearer / 2;
        pi->paths[i].segments[k].p.v -= f.anyBearer / 2;
      }
    for (int64_t i = 0; pi->texts && i < pi->textCount; ++i) {
      pi->texts[i].position.h += f.boxBearer / 2;
      pi->texts[i].position.v -= f.anyBearer / 2;
    }
  }
  const double s = p.scale;
  const double adjust = mmToPt(p.widthAdjust * 0.001);
  const int64_t lastNonBar = f.firstBar - 1;
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    PathInfo& path = pi->paths[i];
    const double w = path.strokeWidth;
    const bool bar = i > lastNonBar;
    if (w != 0) path.strokeWidth = std::max(0.0, w * s + (bar ? adjust : 0));
    path.capCode = p.roundCap && bar ? 1 : 0;
    if (p.roundCap && bar && path.segCount == 2) {
      // Round caps add half the stroke at each end: pull the ends in by as much.
      const double pull = (w + adjust) / 2;
      path.segments[0].p.v -= pull;
      path.segments[1].p.v += pull;
    }
    for (int64_t k = 0; k < path.segCount; ++k) path.segments[k].p = mapPoint(path.segments[k].p, s, placement);
  }
  AIRealMatrix m = placement;
  m.a *= s, m.b *= s, m.c *= s, m.d *= s;
  for (int64_t i = 0; pi->texts && i < pi->textCount; ++i) {
    TextInfo& t = pi->texts[i];
    t.position = mapPoint(t.position, s, placement);
    t.matrix = m;
    t.tracking = p.tracking;
    t.hScale = p.tHScale;
  }
}

double linearFullWidth(double symbolWidthMM, const LinearFrameParams& p, int16_t heightKind) {
  double w = symbolWidthMM;
  if (heightKind != frame_height::kDataBarsOnly) w += p.leftMargin + p.rightMargin;
  if (heightKind == frame_height::kWithBearers && p.bearerBarStyle == bearer_style::kBox) w += 2 * p.bearerBarWidth;
  return w;
}

}  // namespace quox
