// Placement matrices of new and regenerated barcodes.
#include "foundation/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/sdk/AIDocument.h"

namespace quox {

namespace {

AIRealMatrix translation(double x, double y) {
  AIRealMatrix m;
  m.tx = x;
  m.ty = y;
  return m;
}

double angleFrom(const AIRealPoint& a, const AIRealPoint& b) { return std::atan2(b.v - a.v, b.h - a.h); }

// Rotation by angle, after the mirror scale (1, mirror).
AIRealPoint rotateMirrored(const AIRealPoint& p, double angle, double mirror) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double y = p.v * mirror;
  return {c * p.h - s * y, s * p.h + c * y};
}

}  // namespace

ASErr getOutputLocation(AIArtHandle art, AIRealMatrix* matrix) {
  AIRealRect r;
  if (art) {
    if (ASErr err = sAIArt->GetArtBounds(art, &r)) return err;
    *matrix = translation(r.left, r.top);
    return kNoErr;
  }
  AIDocumentHandle doc = nullptr;
  if (ASErr err = sAIDocument->GetDocument(&doc)) return err;
  AIDocumentViewHandle view = nullptr;
  if (ASErr err = sAIDocumentView->GetNthDocumentView(0, &view)) return err;
  if (ASErr err = sAIDocumentView->GetDocumentViewBounds(view, &r)) return err;
  *matrix = translation(0.6 * r.left + 0.4 * r.right, 0.85 * r.top + 0.15 * r.bottom);
  return kNoErr;
}

AIRealMatrix locateAngleOfPoints(const AIRealPoint* points, int count, const AIRealRect& bounds) {
  const AIRealPoint& p0 = points[0];
  const double a1 = angleFrom(p0, points[1]);
  double d = angleFrom(p0, points[count - 1]) - a1;
  if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
  else if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
  if (a1 == 0 && d < 0) return translation(bounds.left, bounds.top);

  const double mirror = d > 0 ? -1 : 1;
  // Into the frame's own orientation: the inverse of rotateMirrored about P0.
  const double c = std::cos(-a1), s = std::sin(-a1);
  double minX = 0, maxY = 0;
  for (int i = 0; i < count; ++i) {
    const double x = points[i].h - p0.h, y = points[i].v - p0.v;
    const double mx = c * x - s * y, my = (s * x + c * y) * mirror;
    minX = i == 0 ? mx : std::min(minX, mx);
    maxY = i == 0 ? my : std::max(maxY, my);
  }
  AIRealPoint corner = p0;
  if (minX != 0 || maxY != 0) {
    const AIRealPoint back = rotateMirrored({minX, maxY}, a1, mirror);
    corner = {back.h + p0.h, back.v + p0.v};
  }
  AIRealMatrix m;
  m.a = std::cos(a1);
  m.b = std::sin(a1);
  m.c = -mirror * std::sin(a1);
  m.d = mirror * std::cos(a1);
  m.tx = corner.h;
  m.ty = corner.v;
  return m;
}

ASErr getLocateAngleOfBarcodeFrame(AIArtHandle locationArt, AIRealMatrix* matrix, int16_t) {
  int16_t count = 0;
  if (ASErr err = sAIPath->GetPathSegmentCount(locationArt, &count)) return err;
  if (count < 2 || count > kLocationPathMaxPoints) return kBadParameterErr;
  AIPathSegment segments[kLocationPathMaxPoints];
  if (ASErr err = sAIPath->GetPathSegments(locationArt, 0, count, segments)) return err;
  AIRealRect bounds;
  if (ASErr err = sAIArt->GetArtBounds(locationArt, &bounds)) return err;
  AIRealPoint points[kLocationPathMaxPoints];
  for (int i = 0; i < count; ++i) points[i] = segments[i].p;
  *matrix = locateAngleOfPoints(points, count, bounds);
  return kNoErr;
}

}  // namespace quox
