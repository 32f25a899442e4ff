// Geometry of QR Code and Micro QR Code art: module shapes, grid, guide and text place.
#include "symbologies/matrix2d/qr_art.h"

#include <algorithm>
#include <cmath>

#include "foundation/option_codes.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox::qr {

double widthAdjustPoints(double micrometres) { return micrometres * 0.001 * 72.0 / 25.4; }

int64_t darkModuleCount(const QRSymbol& symbol) {
  int64_t count = 0;
  for (int y = 0; y < symbol.grid.height(); ++y)
    for (int x = 0; x < symbol.grid.width(); ++x) count += symbol.grid.get(x, y) ? 1 : 0;
  return count;
}

void setRectPath(PathInfo& path, double left, double top, double right, double bottom) {
  path.segments[0].p = {left, top};
  path.segments[1].p = {right, top};
  path.segments[2].p = {right, bottom};
  path.segments[3].p = {left, bottom};
  path.segCount = 4;
  path.closed = 1;
  path.strokeWidth = 0;
}

namespace {

// A vertical line through the module centre, lengthened by half the growth at each end.
void setLinePath(PathInfo& path, double x, double y, const ModuleStyle& st) {
  const double m = st.moduleSize, g = st.growth;
  path.segments[0].p = {x + m / 2, y + g / 2};
  path.segments[1].p = {x + m / 2, y - m - g / 2};
  path.segCount = 2;
  path.closed = 0;
  path.strokeWidth = m + g;
  path.capCode = 0;
}

// A round-capped line of length 0: a dot of diameter m + g.
void setDotPath(PathInfo& path, double x, double y, const ModuleStyle& st) {
  const double m = st.moduleSize;
  path.segments[0].p = {x + m / 2, y - m / 2};
  path.segments[1].p = path.segments[0].p;
  path.segCount = 2;
  path.closed = 0;
  path.strokeWidth = m + st.growth;
  path.capCode = 1;
}

void setModulePath(PathInfo& path, double x, double y, bool function, const ModuleStyle& st) {
  const double m = st.moduleSize, h = st.growth / 2;
  switch (ModuleShape(st.shape)) {
    case ModuleShape::Line:
      setLinePath(path, x, y, st);
      break;
    case ModuleShape::DataDots:
      if (function)
        setLinePath(path, x, y, st);
      else
        setDotPath(path, x, y, st);
      break;
    case ModuleShape::AllDots:
      setDotPath(path, x, y, st);
      break;
    default:
      setRectPath(path, x - h, y + h, x + m + h, y - m - h);
      break;
  }
}

}  // namespace

void layoutModules(const QRSymbol& symbol, double x0, double y0, const ModuleStyle& style, PI* pi, int64_t* next) {
  const int n = symbol.grid.width();
  const double m = style.moduleSize;
  for (int r = 0; r < symbol.grid.height(); ++r)
    for (int c = 0; c < n; ++c) {
      if (!symbol.grid.get(c, r)) continue;
      if (*next >= pi->pathCount) return;
      const size_t k = size_t(r) * n + c;
      const bool function = k < symbol.kinds.size() && symbol.kinds[k] != QRModuleKind::Data;
      PathInfo& path = pi->paths[(*next)++];
      path.grouping = 2;
      setModulePath(path, x0 + (c + style.quietModules) * m, y0 - (r + style.quietModules) * m, function, style);
    }
}

int linkColumns(int16_t linkMaxColumn, int parts) {
  if (linkMaxColumn == kQRLinkColumnAuto) {
    if (parts <= 1) return 1;
    if (parts <= 4) return 2;
    if (parts <= 9) return 3;
    return 4;
  }
  // A column count of 0 (or below) from an old tag or preset would divide by zero.
  return std::clamp<int>(linkMaxColumn, 1, 16);
}

TextAnchor textAnchor(int16_t textAlign, double W, double H, double Q, double a, double e, double f) {
  constexpr int16_t L = 0, R = 1, C = 2;
  switch (textAlign) {
    case text_position::kAboveLeft: return {{Q, e}, L};
    case text_position::kAboveCentre: return {{W / 2, e}, C};
    case text_position::kAboveRight: return {{W - Q, e}, R};
    case text_position::kBelowLeft: return {{Q, -(H + f)}, L};
    case text_position::kBelowCentre: return {{W / 2, -(H + f)}, C};
    case text_position::kBelowRight: return {{W - Q, -(H + f)}, R};
    case text_position::kLeftTop: return {{0, -(Q + a)}, R};
    case text_position::kLeftMiddle: return {{0, -(H / 2 + (a - e) / 2)}, R};
    case text_position::kLeftBottom: return {{0, -(H - Q - e)}, R};
    case text_position::kRightTop: return {{W, -(Q + a)}, L};
    case text_position::kRightMiddle: return {{W, -(H / 2 + (a - e) / 2)}, L};
    case text_position::kRightBottom: return {{W, -(H - Q - e)}, L};
    default: return {{0, 0}, L};
  }
}

int logoGuideModules(int symbolSide, int totalCodewords) {
  const int byCodewords = int(std::floor(std::sqrt(totalCodewords * 8 * 0.15)));
  return std::max(0, std::min(symbolSide - 18, byCodewords));
}

AIRealPoint mapPoint(const AIRealMatrix& m, AIRealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

void mapPaths(PI* pi, int64_t count, const AIRealMatrix& m) {
  for (int64_t i = 0; i < count && i < pi->pathCount; ++i) {
    PathInfo& path = pi->paths[i];
    const int64_t slots = std::min<int64_t>(path.segCount, pathSlotCount(i));
    for (int64_t s = 0; s < slots; ++s) path.segments[s].p = mapPoint(m, path.segments[s].p);
  }
}

}  // namespace quox::qr
