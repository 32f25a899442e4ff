// Matrix, point, rectangle and Bézier helpers of the model.
#include "host/model/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quox::host {

AIRealPoint transformPoint(const AIRealMatrix& m, AIRealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

AIRealMatrix concat(const AIRealMatrix& x, const AIRealMatrix& y) {
  AIRealMatrix r;
  r.a = x.a * y.a + x.b * y.c;
  r.b = x.a * y.b + x.b * y.d;
  r.c = x.c * y.a + x.d * y.c;
  r.d = x.c * y.b + x.d * y.d;
  r.tx = x.tx * y.a + x.ty * y.c + y.tx;
  r.ty = x.tx * y.b + x.ty * y.d + y.ty;
  return r;
}

AIRealMatrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
AIRealMatrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
AIRealMatrix rotation(double t) { return {std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0}; }
double determinant(const AIRealMatrix& m) { return m.a * m.d - m.b * m.c; }

bool invert(const AIRealMatrix& m, AIRealMatrix* out) {
  double det = determinant(m);
  if (det == 0 || !std::isfinite(det)) return false;
  AIRealMatrix r;
  r.a = m.d / det;
  r.b = -m.b / det;
  r.c = -m.c / det;
  r.d = m.a / det;
  r.tx = -(m.tx * r.a + m.ty * r.c);
  r.ty = -(m.tx * r.b + m.ty * r.d);
  *out = r;
  return true;
}

AIRealRect emptyRect() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {inf, -inf, -inf, inf};
}
bool isEmpty(const AIRealRect& r) { return r.left > r.right || r.bottom > r.top; }

void unite(AIRealRect& r, const AIRealRect& o) {
  if (isEmpty(o)) return;
  if (isEmpty(r)) { r = o; return; }
  r.left = std::min(r.left, o.left);
  r.right = std::max(r.right, o.right);
  r.top = std::max(r.top, o.top);
  r.bottom = std::min(r.bottom, o.bottom);
}

void include(AIRealRect& r, AIRealPoint p) { unite(r, AIRealRect{p.h, p.v, p.h, p.v}); }

AIRealRect inflate(const AIRealRect& r, double by) {
  if (isEmpty(r)) return r;
  return {r.left - by, r.top + by, r.right + by, r.bottom - by};
}

AIRealRect transformRect(const AIRealMatrix& m, const AIRealRect& r) {
  AIRealRect out = emptyRect();
  if (isEmpty(r)) return out;
  for (AIRealPoint p : {AIRealPoint{r.left, r.top}, AIRealPoint{r.right, r.top}, AIRealPoint{r.left, r.bottom},
                        AIRealPoint{r.right, r.bottom}})
    include(out, transformPoint(m, p));
  return out;
}

namespace {

// Extremes of one cubic coordinate over t in [0, 1].
void cubicExtremes(double p0, double p1, double p2, double p3, std::vector<double>& ts) {
  double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) ts.push_back(-c / b);
    return;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  double s = std::sqrt(disc);
  ts.push_back((-b + s) / (2 * a));
  ts.push_back((-b - s) / (2 * a));
}

AIRealPoint cubicAt(AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3, double t) {
  double u = 1 - t;
  double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * p0.h + w1 * p1.h + w2 * p2.h + w3 * p3.h, w0 * p0.v + w1 * p1.v + w2 * p2.v + w3 * p3.v};
}

template <class F>
void forEachCurve(const std::vector<AIPathSegment>& segs, bool closed, F&& f) {
  size_t n = segs.size();
  if (n < 2) return;
  size_t count = closed ? n : n - 1;
  for (size_t i = 0; i < count; ++i) {
    const AIPathSegment& s = segs[i];
    const AIPathSegment& e = segs[(i + 1) % n];
    f(s.p, s.out, e.in, e.p);
  }
}

}  // namespace

AIRealRect segmentBounds(const std::vector<AIPathSegment>& segs, bool closed) {
  AIRealRect r = emptyRect();
  for (const AIPathSegment& s : segs) include(r, s.p);
  forEachCurve(segs, closed, [&](AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3) {
    if (p0 == p1 && p2 == p3) return;  // a straight line: the anchors bound it
    std::vector<double> ts;
    cubicExtremes(p0.h, p1.h, p2.h, p3.h, ts);
    cubicExtremes(p0.v, p1.v, p2.v, p3.v, ts);
    for (double t : ts)
      if (t > 0 && t < 1) include(r, cubicAt(p0, p1, p2, p3, t));
  });
  return r;
}

void transformSegments(std::vector<AIPathSegment>& segs, const AIRealMatrix& m) {
  for (AIPathSegment& s : segs) {
    s.p = transformPoint(m, s.p);
    s.in = transformPoint(m, s.in);
    s.out = transformPoint(m, s.out);
  }
}

namespace {
constexpr int kFlattenSteps = 16;

double dist(AIRealPoint a, AIRealPoint b) { return std::hypot(b.h - a.h, b.v - a.v); }
}  // namespace

double pathLength(const std::vector<AIPathSegment>& segs, bool closed) {
  double len = 0;
  forEachCurve(segs, closed, [&](AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3) {
    AIRealPoint prev = p0;
    for (int k = 1; k <= kFlattenSteps; ++k) {
      AIRealPoint q = cubicAt(p0, p1, p2, p3, double(k) / kFlattenSteps);
      len += dist(prev, q);
      prev = q;
    }
  });
  return len;
}

void pointAtLength(const std::vector<AIPathSegment>& segs, bool closed, double at, AIRealPoint* p, AIRealPoint* tangent) {
  *p = segs.empty() ? AIRealPoint{} : segs.front().p;
  *tangent = {1, 0};
  bool done = false;
  double walked = 0;
  AIRealPoint lastA = *p, lastB = *p;
  forEachCurve(segs, closed, [&](AIRealPoint p0, AIRealPoint p1, AIRealPoint p2, AIRealPoint p3) {
    if (done) return;
    AIRealPoint prev = p0;
    for (int k = 1; k <= kFlattenSteps && !done; ++k) {
      AIRealPoint q = cubicAt(p0, p1, p2, p3, double(k) / kFlattenSteps);
      double d = dist(prev, q);
      if (d > 0) { lastA = prev; lastB = q; }
      if (walked + d >= at && d > 0) {
        double t = (at - walked) / d;
        *p = {prev.h + (q.h - prev.h) * t, prev.v + (q.v - prev.v) * t};
        *tangent = {(q.h - prev.h) / d, (q.v - prev.v) / d};
        done = true;
      }
      walked += d;
      prev = q;
    }
  });
  if (!done && !(lastA == lastB)) {
    // Past the end: continue along the last direction.
    double d = dist(lastA, lastB);
    *tangent = {(lastB.h - lastA.h) / d, (lastB.v - lastA.v) / d};
    *p = {lastB.h + tangent->h * (at - walked), lastB.v + tangent->v * (at - walked)};
  }
}

}  // namespace quox::host
