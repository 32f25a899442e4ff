// Matrix, point and rectangle helpers of the model (y up, rectangles with top > bottom).
#pragma once

#include <vector>

#include "host/sdk/AIArt.h"

namespace quox::host {

// The widest line drawn, in points: the canvas's width. A wider one covers the whole
// canvas and passes what the drawing's fixed-point arithmetic can hold.
constexpr double kMaxStrokeWidth = 16382;

AIRealPoint transformPoint(const AIRealMatrix& m, AIRealPoint p);
// a then b: the result maps p to b(a(p)).
AIRealMatrix concat(const AIRealMatrix& a, const AIRealMatrix& b);
AIRealMatrix translation(double tx, double ty);
AIRealMatrix scaling(double sx, double sy);
AIRealMatrix rotation(double radians);
bool invert(const AIRealMatrix& m, AIRealMatrix* out);
double determinant(const AIRealMatrix& m);

// An empty rectangle (left > right) that any union replaces.
AIRealRect emptyRect();
bool isEmpty(const AIRealRect& r);
void unite(AIRealRect& r, const AIRealRect& other);
void include(AIRealRect& r, AIRealPoint p);
AIRealRect inflate(const AIRealRect& r, double by);
AIRealRect transformRect(const AIRealMatrix& m, const AIRealRect& r);

// Tight bounds of a path's curves (segment extremes of the cubic Béziers).
AIRealRect segmentBounds(const std::vector<AIPathSegment>& segs, bool closed);
void transformSegments(std::vector<AIPathSegment>& segs, const AIRealMatrix& m);
// Length of a path along its curves (flattened).
double pathLength(const std::vector<AIPathSegment>& segs, bool closed);
// Point and unit tangent at a distance along the path.
void pointAtLength(const std::vector<AIPathSegment>& segs, bool closed, double at, AIRealPoint* p, AIRealPoint* tangent);

}  // namespace quox::host
