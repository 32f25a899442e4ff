// SVG path data and transform lists.
#include "host/io/svg_path.h"

#include <charconv>
#include <cmath>

#include "host/model/geometry.h"

namespace quox::host::svg {

namespace {

struct Scanner {
  std::string_view s;
  size_t i = 0;
  void skip() {
    while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  bool number(double& v) {
    skip();
    if (i >= s.size()) return false;
    const char* b = s.data() + i;
    if (*b == '+') ++b;
    auto r = std::from_chars(b, s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    i = size_t(r.ptr - s.data());
    return true;
  }
  bool flag(bool& f) {
    skip();
    if (i >= s.size() || (s[i] != '0' && s[i] != '1')) return false;
    f = s[i++] == '1';
    return true;
  }
  bool atNumber() {
    skip();
    return i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '+' || s[i] == '.');
  }
};

AIPathSegment corner(AIRealPoint p) { return {p, p, p, true}; }

// An elliptical arc as cubic curves (SVG implementation notes, F.6).
void arcTo(SubPath& sp, AIRealPoint p0, double rx, double ry, double phiDeg, bool large, bool sweep, AIRealPoint p1) {
  // Identical end points draw nothing (F.6.2).
  if (p0 == p1) return;
  // Radii whose squares vanish make a straight line (F.6.2); so does any arc whose
  // centre cannot be computed in doubles, rather than a NaN landing at the origin.
  if (rx * rx == 0 || ry * ry == 0 || !std::isfinite(rx * rx * ry * ry)) {
    sp.segs.push_back(corner(p1));
    return;
  }
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  double phi = phiDeg * M_PI / 180, cp = std::cos(phi), sn = std::sin(phi);
  double dx = (p0.h - p1.h) / 2, dy = (p0.v - p1.v) / 2;
  double x1 = cp * dx + sn * dy, y1 = -sn * dx + cp * dy;
  double lam = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lam > 1) {
    rx *= std::sqrt(lam);
    ry *= std::sqrt(lam);
  }
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den)) * (large == sweep ? -1 : 1);
  double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
  double cx = cp * cx1 - sn * cy1 + (p0.h + p1.h) / 2, cy = sn * cx1 + cp * cy1 + (p0.v + p1.v) / 2;
  auto ang = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  double t1 = ang(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double dt = ang((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  if (!sweep && dt > 0) dt -= 2 * M_PI;
  if (sweep && dt < 0) dt += 2 * M_PI;
  if (!std::isfinite(dt) || !std::isfinite(t1) || !std::isfinite(cx) || !std::isfinite(cy)) {
    sp.segs.push_back(corner(p1));
    return;
  }
  int n = std::max(1, int(std::ceil(std::fabs(dt) / (M_PI / 2))));
  double step = dt / n, k = 4.0 / 3 * std::tan(step / 4);
  auto at = [&](double ex, double ey) {
    double x = rx * ex, y = ry * ey;
    return AIRealPoint{cp * x - sn * y + cx, sn * x + cp * y + cy};
  };
  for (int j = 0; j < n; ++j) {
    double a = t1 + j * step, b = a + step;
    AIRealPoint c1 = at(std::cos(a) - k * std::sin(a), std::sin(a) + k * std::cos(a));
    AIRealPoint c2 = at(std::cos(b) + k * std::sin(b), std::sin(b) - k * std::cos(b));
    AIRealPoint e = j == n - 1 ? p1 : at(std::cos(b), std::sin(b));
    sp.segs.back().out = c1;
    sp.segs.push_back({e, c2, e, false});
  }
}

}  // namespace

bool parsePathData(std::string_view d, std::vector<SubPath>& out) {
  Scanner sc{d};
  AIRealPoint cur{}, start{}, lastCtrl{};
  char cmd = 0, prev = 0;
  SubPath* sp = nullptr;
  auto ensure = [&]() {
    if (!sp) {
      out.push_back({});
      sp = &out.back();
      sp->segs.push_back(corner(cur));
    }
  };
  while (true) {
    sc.skip();
    if (sc.i >= d.size()) break;
    char c = d[sc.i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      cmd = c;
      ++sc.i;
    } else if (!cmd || cmd == 'Z' || cmd == 'z') {
      return false;
    } else if (cmd == 'M') {
      cmd = 'L';
    } else if (cmd == 'm') {
      cmd = 'l';
    }
    bool rel = std::islower(static_cast<unsigned char>(cmd));
    auto pt = [&](AIRealPoint& p) {
      if (!sc.number(p.h) || !sc.number(p.v)) return false;
      if (rel) { p.h += cur.h; p.v += cur.v; }
      return true;
    };
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M': {
        AIRealPoint p;
        if (!pt(p)) return false;
        out.push_back({});
        sp = &out.back();
        cur = start = p;
        sp->segs.push_back(corner(p));
        break;
      }
      case 'L': case 'H': case 'V': {
        AIRealPoint p = cur;
        char u = char(std::toupper(static_cast<unsigned char>(cmd)));
        if (u == 'L' && !pt(p)) return false;
        if (u == 'H') { if (!sc.number(p.h)) return false; if (rel) p.h += cur.h; }
        if (u == 'V') { if (!sc.number(p.v)) return false; if (rel) p.v += cur.v; }
        ensure();
        sp->segs.push_back(corner(p));
        cur = p;
        break;
      }
      case 'C': case 'S': {
        AIRealPoint c1, c2, p;
        bool smooth = std::toupper(static_cast<unsigned char>(cmd)) == 'S';
        if (smooth) {
          char pu = char(std::toupper(static_cast<unsigned char>(prev)));
          c1 = (pu == 'C' || pu == 'S') ? AIRealPoint{2 * cur.h - lastCtrl.h, 2 * cur.v - lastCtrl.v} : cur;
        } else if (!pt(c1)) {
          return false;
        }
        if (!pt(c2) || !pt(p)) return false;
        ensure();
        sp->segs.back().out = c1;
        sp->segs.back().corner = false;
        sp->segs.push_back({p, c2, p, false});
        lastCtrl = c2;
        cur = p;
        break;
      }
      case 'Q': case 'T': {
        AIRealPoint q, p;
        if (std::toupper(static_cast<unsigned char>(cmd)) == 'T') {
          char pu = char(std::toupper(static_cast<unsigned char>(prev)));
          q = (pu == 'Q' || pu == 'T') ? AIRealPoint{2 * cur.h - lastCtrl.h, 2 * cur.v - lastCtrl.v} : cur;
        } else if (!pt(q)) {
          return false;
        }
        if (!pt(p)) return false;
        ensure();
        sp->segs.back().out = {cur.h + 2.0 / 3 * (q.h - cur.h), cur.v + 2.0 / 3 * (q.v - cur.v)};
        sp->segs.push_back({p, {p.h + 2.0 / 3 * (q.h - p.h), p.v + 2.0 / 3 * (q.v - p.v)}, p, false});
        lastCtrl = q;
        cur = p;
        break;
      }
      case 'A': {
        double rx, ry, phi;
        bool large, sweep;
        AIRealPoint p;
        if (!sc.number(rx) || !sc.number(ry) || !sc.number(phi) || !sc.flag(large) || !sc.flag(sweep) || !pt(p))
          return false;
        ensure();
        arcTo(*sp, cur, rx, ry, phi, large, sweep, p);
        cur = p;
        break;
      }
      case 'Z': {
        if (sp) {
          sp->closed = true;
          // A closing point on the start merges with it.
          if (sp->segs.size() > 1 && sp->segs.back().p == sp->segs.front().p) {
            sp->segs.front().in = sp->segs.back().in;
            sp->segs.pop_back();
          }
        }
        sp = nullptr;
        cur = start;
        break;
      }
      default:
        return false;
    }
    prev = cmd;
    if (sp && sp->segs.size() > 32767) return false;
  }
  return true;
}

bool parseTransform(std::string_view t, AIRealMatrix& m) {
  m = AIRealMatrix{};
  Scanner sc{t};
  while (true) {
    sc.skip();
    if (sc.i >= t.size()) return true;
    size_t nameStart = sc.i;
    while (sc.i < t.size() && std::isalpha(static_cast<unsigned char>(t[sc.i]))) ++sc.i;
    std::string_view name = t.substr(nameStart, sc.i - nameStart);
    sc.skip();
    if (sc.i >= t.size() || t[sc.i] != '(') return false;
    ++sc.i;
    std::vector<double> v;
    double x;
    while (sc.atNumber() && v.size() < 6 && sc.number(x)) v.push_back(x);
    sc.skip();
    if (sc.i >= t.size() || t[sc.i] != ')') return false;
    ++sc.i;
    AIRealMatrix op;
    if (name == "matrix" && v.size() == 6) op = {v[0], v[1], v[2], v[3], v[4], v[5]};
    else if (name == "translate" && !v.empty()) op = translation(v[0], v.size() > 1 ? v[1] : 0);
    else if (name == "scale" && !v.empty()) op = scaling(v[0], v.size() > 1 ? v[1] : v[0]);
    else if (name == "rotate" && !v.empty()) {
      op = rotation(v[0] * M_PI / 180);
      if (v.size() == 3) op = concat(concat(translation(-v[1], -v[2]), op), translation(v[1], v[2]));
    } else if (name == "skewX" && v.size() == 1) op = {1, 0, std::tan(v[0] * M_PI / 180), 1, 0, 0};
    else if (name == "skewY" && v.size() == 1) op = {1, std::tan(v[0] * M_PI / 180), 0, 1, 0, 0};
    else return false;
    m = concat(op, m);  // the list applies right to left
  }
}

}  // namespace quox::host::svg
