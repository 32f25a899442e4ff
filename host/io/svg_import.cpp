// Plain SVG from other editors: groups, paths, basic shapes, text and images become
// art; what the art model cannot hold is skipped and named in the message.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <strings.h>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <pugixml.hpp>

#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/svg_common.h"
#include "host/io/svg_path.h"
#include "host/io/svg_read_parts.h"
#include "host/model/document.h"
#include "host/model/art_ops.h"
#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/model/utf.h"

namespace quox::host {

using namespace svg;

namespace {

constexpr int kMaxDepth = 200;

struct Paint {
  bool none = false;
  AIColor color = makeRGB(0, 0, 0);
};

struct Inherited {
  Paint fill;
  Paint stroke{true, makeRGB(0, 0, 0)};
  double strokeWidth = 1;
  bool evenodd = false;
  std::string fontFamily;
  double fontSize = 16;
  int fontWeight = 400;  // CSS weights: 400 regular, 700 bold
  FontSlant fontSlant = FontSlant::Upright;
  double letterSpacing = 0;  // user units added after each character
  double fillOpacity = 1, strokeOpacity = 1;
  std::string anchor = "start";
  double miter = 4;
  AILineCap cap = AILineCap::kAIButtCap;
  AILineJoin join = AILineJoin::kAIMiterJoin;
  std::vector<double> dashes;  // user units; empty: solid
  double dashOffset = 0;
  // Not a property but the context percentages of a viewport's size refer to: the
  // nearest viewport's size in user units (0: not known).
  double viewportWidth = 0, viewportHeight = 0;
};

// The most elements clones may add in all: clones of clones multiply.
constexpr size_t kMaxClonedElements = 100000;

bool parseHex(std::string_view s, double rgb[3]) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (s.size() == 3 || s.size() == 6) {
    int step = s.size() == 3 ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
      int hi = hex(s[size_t(i * step)]), lo = step == 2 ? hex(s[size_t(i * step + 1)]) : hi;
      if (hi < 0 || lo < 0) return false;
      rgb[i] = (hi * 16 + lo) / 255.0;
    }
    return true;
  }
  return false;
}

struct Importer : PlainElements {
  Importer(Document& d, const std::string& dir, HostElements* h) : doc(d), baseDir(dir), host(h) {}
  Document& doc;
  std::string baseDir;
  HostElements* host;  // the host's objects met among the plain ones
  std::map<std::string, int> skipped;  // what could not be represented, counted
  std::vector<std::string> notes;
  size_t textCharacters = 0;
  AIRealMatrix viewport;
  // Clones (<use>) being read, innermost last, and the elements they have added.
  std::vector<pugi::xml_node> clones;
  size_t clonedElements = 0;
  std::map<std::string, pugi::xml_node> ids;  // made when the first clone asks
  bool idsMade = false;

  bool parsePaint(std::string v, Paint& p) {
    while (!v.empty() && v.back() == ' ') v.pop_back();
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    double rgb[3];
    static const std::map<std::string, std::array<double, 3>> named = {
        {"black", {0, 0, 0}}, {"white", {1, 1, 1}}, {"red", {1, 0, 0}}, {"lime", {0, 1, 0}},
        {"green", {0, 0.5, 0}}, {"blue", {0, 0, 1}}, {"yellow", {1, 1, 0}}, {"cyan", {0, 1, 1}},
        {"magenta", {1, 0, 1}}, {"gray", {0.5, 0.5, 0.5}}, {"grey", {0.5, 0.5, 0.5}}, {"orange", {1, 0.647, 0}},
        {"purple", {0.5, 0, 0.5}}, {"navy", {0, 0, 0.5}}, {"silver", {0.75, 0.75, 0.75}}, {"maroon", {0.5, 0, 0}}};
    if (v == "none" || v == "transparent") {
      p.none = true;
      return true;
    }
    p.none = false;
    if (v == "currentColor") {
      p.color = makeRGB(0, 0, 0);
      return true;
    }
    if (!v.empty() && v[0] == '#' && parseHex(std::string_view(v).substr(1), rgb)) {
      p.color = makeRGB(rgb[0], rgb[1], rgb[2]);
      return true;
    }
    if (v.rfind("rgb(", 0) == 0 && v.back() == ')') {
      std::string inner = v.substr(4, v.size() - 5);
      bool pct = inner.find('%') != std::string::npos;
      for (char& c : inner)
        if (c == '%') c = ' ';
      std::vector<double> n;
      if (!parseNumbers(inner, n) || n.size() != 3) return false;
      for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(n[size_t(i)] / (pct ? 100 : 255), 0.0, 1.0);
      p.color = makeRGB(rgb[0], rgb[1], rgb[2]);
      return true;
    }
    if (auto it = named.find(v); it != named.end()) {
      p.color = makeRGB(it->second[0], it->second[1], it->second[2]);
      return true;
    }
    if (v.rfind("url(", 0) == 0) {
      ++skipped["gradient or pattern paint (painted grey)"];
      p.color = makeRGB(0.5, 0.5, 0.5);
      return true;
    }
    return false;
  }

  static double length(const char* s, double fallback) {
    if (!s || !*s) return fallback;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return fallback;
    std::string unit(end);
    if (unit == "pt") return v;
    if (unit == "mm") return v * 72 / 25.4;
    if (unit == "cm") return v * 72 / 2.54;
    if (unit == "in") return v * 72;
    if (unit == "pc") return v * 12;
    return v * 0.75;  // px and unitless: CSS pixels
  }

  // Presentation attributes, then the style attribute's declarations over them.
  std::map<std::string, std::string> properties(pugi::xml_node n) {
    std::map<std::string, std::string> p;
    for (const char* a : {"fill", "stroke", "stroke-width", "fill-rule", "font-family", "font-size", "text-anchor",
                          "display", "opacity", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "visibility",
                          "stroke-dasharray", "stroke-dashoffset", "overflow", "font-weight", "font-style", "letter-spacing",
                          "fill-opacity", "stroke-opacity"})
      if (auto at = n.attribute(a)) p[a] = at.value();
    if (auto id = n.attribute("id")) p["id"] = id.value();
    std::string style = n.attribute("style").value();
    size_t i = 0;
    while (i < style.size()) {
      size_t semi = style.find(';', i);
      std::string decl = style.substr(i, semi == std::string::npos ? std::string::npos : semi - i);
      size_t colon = decl.find(':');
      if (colon != std::string::npos) {
        auto trim = [](std::string s) {
          while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
          while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
          return s;
        };
        p[trim(decl.substr(0, colon))] = trim(decl.substr(colon + 1));
      }
      if (semi == std::string::npos) break;
      i = semi + 1;
    }
    return p;
  }

  Inherited inherit(const Inherited& parent, const std::map<std::string, std::string>& p) {
    Inherited s = parent;
    auto get = [&](const char* k) -> const std::string* {
      auto it = p.find(k);
      return it == p.end() ? nullptr : &it->second;
    };
    if (auto v = get("fill"); v && !parsePaint(*v, s.fill)) notes.push_back("unknown colour \"" + *v + "\"");
    if (auto v = get("stroke"); v && !parsePaint(*v, s.stroke)) notes.push_back("unknown colour \"" + *v + "\"");
    if (auto v = get("stroke-width")) s.strokeWidth = std::max(0.0, length(v->c_str(), 1) / 0.75);
    if (auto v = get("fill-rule")) s.evenodd = *v == "evenodd";
    if (auto v = get("font-family")) s.fontFamily = *v;
    if (auto v = get("font-size")) s.fontSize = std::max(0.1, length(v->c_str(), 16) / 0.75);
    if (auto v = get("font-weight")) s.fontWeight = weight(*v, parent.fontWeight);
    if (auto v = get("font-style"))
      s.fontSlant = v->rfind("italic", 0) == 0    ? FontSlant::Italic
                    : v->rfind("oblique", 0) == 0 ? FontSlant::Oblique
                    : *v == "normal"              ? FontSlant::Upright
                                                  : parent.fontSlant;
    if (auto v = get("letter-spacing")) {
      // A length, in ems of the element's own size too; "normal" is no spacing.
      char* end = nullptr;
      const double l = std::strtod(v->c_str(), &end);
      if (*v == "normal") s.letterSpacing = 0;
      else if (end != v->c_str() && std::isfinite(l))
        s.letterSpacing = std::strcmp(end, "em") == 0 ? l * s.fontSize : length(v->c_str(), 0) / 0.75;
    }
    if (auto v = get("fill-opacity")) s.fillOpacity = opacity(*v, parent.fillOpacity);
    if (auto v = get("stroke-opacity")) s.strokeOpacity = opacity(*v, parent.strokeOpacity);
    if (auto v = get("text-anchor")) s.anchor = *v;
    if (auto v = get("stroke-miterlimit")) s.miter = std::max(1.0, std::atof(v->c_str()));
    if (auto v = get("stroke-linecap"))
      s.cap = *v == "round" ? AILineCap::kAIRoundCap : *v == "square" ? AILineCap::kAIProjectingCap : AILineCap::kAIButtCap;
    if (auto v = get("stroke-dasharray")) {
      std::vector<double> d;
      s.dashes.clear();
      // "none", a bad list or one with a negative length or of lengths summing to zero is solid.
      if (*v != "none" && parseNumbers(*v, d) && !d.empty() &&
          std::all_of(d.begin(), d.end(), [](double x) { return x >= 0; }) &&
          std::accumulate(d.begin(), d.end(), 0.0) > 0) {
        // An odd count repeats to an even one, as SVG says.
        if (d.size() % 2) d.insert(d.end(), d.begin(), d.end());
        if (d.size() <= size_t(kMaxDashComponents)) s.dashes = d;
        else ++skipped["dash pattern of more than 6 lengths (drawn solid)"];
      }
    }
    if (auto v = get("stroke-dashoffset")) s.dashOffset = std::atof(v->c_str());
    if (auto v = get("stroke-linejoin"))
      s.join = *v == "round" ? AILineJoin::kAIRoundJoin : *v == "bevel" ? AILineJoin::kAIBevelJoin : AILineJoin::kAIMiterJoin;
    return s;
  }

  // A CSS font weight: a number from 1 to 1000, a name, or one relative to the parent's.
  static int weight(const std::string& v, int parent) {
    if (v == "normal") return 400;
    if (v == "bold") return 700;
    if (v == "bolder") return parent < 350 ? 400 : parent < 550 ? 700 : 900;
    if (v == "lighter") return parent < 550 ? 100 : parent < 750 ? 400 : 700;
    char* end = nullptr;
    const double w = std::strtod(v.c_str(), &end);
    return end != v.c_str() && *end == 0 && w >= 1 && w <= 1000 ? int(std::lround(w)) : parent;
  }

  // An opacity: a number or a percentage, held to 0 to 1; `fallback` for what does not parse.
  static double opacity(const std::string& v, double fallback) {
    char* end = nullptr;
    double o = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || !std::isfinite(o)) return fallback;
    if (*end == '%') o /= 100, ++end;
    return *end ? fallback : std::clamp(o, 0.0, 1.0);
  }

  AIPathStyle pathStyle(const Inherited& s, const AIRealMatrix& m) {
    AIPathStyle st;
    st.fillPaint = !s.fill.none;
    st.fill.color = s.fill.color;
    st.strokePaint = !s.stroke.none && s.stroke.color.kind != kNoneColor && s.strokeWidth > 0;
    st.stroke.color = s.stroke.color;
    // Widths in user units; the art is in points.
    st.stroke.width = s.strokeWidth * std::sqrt(std::fabs(determinant(m)));
    st.stroke.cap = s.cap;
    st.stroke.join = s.join;
    st.stroke.miterLimit = s.miter;
    const double scale = std::sqrt(std::fabs(determinant(m)));
    st.stroke.dash.length = int16_t(s.dashes.size());
    for (size_t i = 0; i < s.dashes.size(); ++i) st.stroke.dash.array[i] = s.dashes[i] * scale;
    st.stroke.dash.offset = s.dashes.empty() ? 0 : s.dashOffset * scale;
    st.evenodd = s.evenodd;
    return st;
  }

  ArtObject* add(int16_t type, ArtObject* parent) {
    ArtObject* a = doc.createArt(type);
    ArtTreeAccess::appendTop(doc, a, parent);
    return a;
  }

  void addPaths(std::vector<SubPath> subs, const Inherited& s, const AIRealMatrix& m, ArtObject* parent,
                pugi::xml_node n, const std::map<std::string, std::string>& props) {
    subs.erase(std::remove_if(subs.begin(), subs.end(), [](const SubPath& p) { return p.segs.empty(); }), subs.end());
    for (const SubPath& sp : subs)
      if (sp.segs.size() > 32767) {  // the path suite counts segments in 16 bits
        ++skipped["path of more than 32767 points"];
        return;
      }
    if (subs.empty()) return;
    AIPathStyle st = pathStyle(s, m);
    if (st.strokePaint && !(st.stroke.width <= kMaxStrokeWidth)) {
      char width[32];
      std::snprintf(width, sizeof width, "%g", st.stroke.width);
      ++skipped[std::string("line wider than the canvas (") + width + " points)"];
      st.strokePaint = false;
      // Without its line, a path whose fill covers nothing is nothing.
      const bool covers = st.fillPaint && std::any_of(subs.begin(), subs.end(), [](const SubPath& sp) {
        return sp.segs.size() > 2 || std::any_of(sp.segs.begin(), sp.segs.end(), [](const AIPathSegment& g) {
                 return !(g.in == g.p && g.out == g.p);
               });
      });
      if (!covers) return;
    }
    for (SubPath& sp : subs) transformSegments(sp.segs, m);
    const double fillAlpha = st.fillPaint ? s.fillOpacity : 1, strokeAlpha = st.strokePaint ? s.strokeOpacity : 1;
    if (st.fillPaint && st.strokePaint && (fillAlpha < 1 || strokeAlpha < 1)) {
      // Fill and line seen through at their own opacities are two paintings, the line
      // over the fill: a group of the two, the object's own opacity on the group.
      ArtObject* g = add(kGroupArt, parent);
      AIPathStyle fill = st, line = st;
      fill.strokePaint = false;
      line.fillPaint = false;
      pathArt(subs, fill, g)->opacity = fillAlpha;
      pathArt(std::move(subs), line, g)->opacity = strokeAlpha;
      return finish(g, n, props);
    }
    ArtObject* result = pathArt(std::move(subs), st, parent);
    result->opacity = fillAlpha * strokeAlpha;
    finish(result, n, props);
  }

  // One path, or a compound path of several, in the document's space.
  ArtObject* pathArt(std::vector<SubPath> subs, const AIPathStyle& st, ArtObject* parent) {
    ArtObject* into = parent;
    ArtObject* result = nullptr;
    if (subs.size() > 1) {
      result = into = add(kCompoundPathArt, parent);
      into->style = st;
    }
    for (SubPath& sp : subs) {
      ArtObject* a = add(kPathArt, into);
      a->segments = std::move(sp.segs);
      a->closed = sp.closed;
      a->style = st;
      if (!result) result = a;
    }
    return result;
  }

  void finish(ArtObject* a, pugi::xml_node n, const std::map<std::string, std::string>& props) {
    auto it = props.find("opacity");
    if (it != props.end()) a->opacity *= opacity(it->second, 1);
    // The parts of a clone are drawn only: the original's name and fields stay its own.
    if (!clones.empty() && clones.back() != n) return;
    // Other editors name objects by their label, else their id: it becomes the art's name.
    std::string name = n.attribute("inkscape:label").value();
    if (name.empty() && (it = props.find("id")) != props.end()) name = it->second;
    if (!name.empty() && name.size() <= 1024 && isValidUtf8(name)) a->name = name;
    if (host) host->tagsAndName(n, a);
  }

  static double attr(pugi::xml_node n, const char* name, double fallback = 0) {
    auto a = n.attribute(name);
    return a ? length(a.value(), fallback * 0.75) / 0.75 : fallback;
  }

  void shape(pugi::xml_node n, const std::string& name, const Inherited& s, const AIRealMatrix& m, ArtObject* parent,
             const std::map<std::string, std::string>& props) {
    std::vector<SubPath> subs;
    auto poly = [&](const std::vector<double>& v, bool closed) {
      SubPath sp;
      for (size_t i = 0; i + 1 < v.size(); i += 2) {
        AIRealPoint p{v[i], v[i + 1]};
        sp.segs.push_back({p, p, p, true});
      }
      sp.closed = closed;
      subs.push_back(sp);
    };
    if (name == "path") {
      if (!parsePathData(n.attribute("d").value(), subs)) notes.push_back("path data cut at an error");
    } else if (name == "rect") {
      double x = attr(n, "x"), y = attr(n, "y"), w = attr(n, "width"), h = attr(n, "height");
      if (w <= 0 || h <= 0) return;
      // A missing radius takes the other's value; each is at most half the side.
      double rx = attr(n, "rx", -1), ry = attr(n, "ry", -1);
      if (rx < 0) rx = ry;
      if (ry < 0) ry = rx;
      rx = std::min(std::max(rx, 0.0), w / 2);
      ry = std::min(std::max(ry, 0.0), h / 2);
      if (rx > 0 && ry > 0) subs.push_back(roundedRect(x, y, w, h, rx, ry));
      else poly({x, y, x + w, y, x + w, y + h, x, y + h}, true);
    } else if (name == "line") {
      poly({attr(n, "x1"), attr(n, "y1"), attr(n, "x2"), attr(n, "y2")}, false);
    } else if (name == "polyline" || name == "polygon") {
      std::vector<double> v;
      if (!parseNumbers(n.attribute("points").value(), v)) notes.push_back("bad points of a " + name);
      poly(v, name == "polygon");
    } else {  // circle, ellipse
      double cx = attr(n, "cx"), cy = attr(n, "cy");
      double rx = name == "circle" ? attr(n, "r") : attr(n, "rx");
      double ry = name == "circle" ? rx : attr(n, "ry");
      if (rx <= 0 || ry <= 0) return;
      const double k = 0.5522847498;
      SubPath sp;
      sp.closed = true;
      AIRealPoint pts[4] = {{cx + rx, cy}, {cx, cy + ry}, {cx - rx, cy}, {cx, cy - ry}};
      AIRealPoint tan[4] = {{0, k * ry}, {-k * rx, 0}, {0, -k * ry}, {k * rx, 0}};
      for (int i = 0; i < 4; ++i)
        sp.segs.push_back({pts[i], {pts[i].h - tan[i].h, pts[i].v - tan[i].v}, {pts[i].h + tan[i].h, pts[i].v + tan[i].v}, false});
      subs.push_back(sp);
    }
    addPaths(std::move(subs), s, m, parent, n, props);
  }

  // A rectangle with elliptical corners, clockwise on the screen.
  static SubPath roundedRect(double x, double y, double w, double h, double rx, double ry) {
    const double k = 0.5522847498, kx = k * rx, ky = k * ry;
    SubPath sp;
    sp.closed = true;
    // Each corner's arc: from a point on one edge to a point on the next, handles along the edges.
    const auto corner = [&](AIRealPoint from, AIRealPoint fromOut, AIRealPoint toIn, AIRealPoint to) {
      sp.segs.push_back({from, from, fromOut, false});
      sp.segs.push_back({to, toIn, to, false});
    };
    corner({x + w - rx, y}, {x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry});
    corner({x + w, y + h - ry}, {x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h});
    corner({x + rx, y + h}, {x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry});
    corner({x, y + ry}, {x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
    // The outline starts where SVG starts it, the top edge's start: dashes begin there.
    std::rotate(sp.segs.begin(), sp.segs.end() - 1, sp.segs.end());
    return sp;
  }

  // The face of the first family of the list that is installed, at the weight and slant
  // asked: a face named exactly (by its PostScript name) as it is; the regular face of a
  // family as its style name says; another weight or slant, and the generic families a
  // viewer resolves through fontconfig, as fontconfig chooses.
  const FontRecord* fontFor(const std::string& families, int weight, FontSlant slant) {
    const bool regular = weight == 400 && slant == FontSlant::Upright;
    size_t i = 0;
    while (i <= families.size()) {
      size_t comma = families.find(',', i);
      std::string f = families.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      f.erase(std::remove(f.begin(), f.end(), '\''), f.end());
      f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
      while (!f.empty() && f.front() == ' ') f.erase(0, 1);
      while (!f.empty() && f.back() == ' ') f.pop_back();
      if (const FontRecord* r = findFont(f)) return r;
      if (f == "serif" || f == "sans-serif" || f == "monospace")
        if (const FontRecord* r = matchFont(f, weight, slant)) return r;
      const FontRecord* installed = nullptr;
      for (const FontRecord* r : fontList())
        if (strcasecmp(r->family.c_str(), f.c_str()) == 0 && !r->alias && (r->style == "Regular" || r->style == "Book"))
          installed = r;
      for (const FontRecord* r : fontList())
        if (!installed && strcasecmp(r->family.c_str(), f.c_str()) == 0 && !r->alias) installed = r;
      if (installed && !regular) {
        // Of the family itself: fontconfig's choice for a family it lacks is another.
        const FontRecord* r = matchFont(f, weight, slant);
        if (r && strcasecmp(r->family.c_str(), installed->family.c_str()) == 0) return r;
      }
      if (installed) return installed;
      if (comma == std::string::npos) break;
      i = comma + 1;
    }
    if (!families.empty()) notes.push_back("font \"" + families + "\" not installed, set in the default font");
    return nullptr;
  }

  void text(pugi::xml_node n, const Inherited& s, const AIRealMatrix& m, ArtObject* parent,
            const std::map<std::string, std::string>& props) {
    // A text the model cannot size (a collapsed transform, an absurd font size) is left out.
    double sc = std::sqrt(std::fabs(determinant(m)));
    if (!(sc > 1e-9 && s.fontSize * sc > 0 && s.fontSize * sc < 10000)) {
      leaveOut(n, "text of zero or unusable size");
      return;
    }
    std::vector<double> xs, ys;
    parseNumbers(n.attribute("x").value(), xs);
    parseNumbers(n.attribute("y").value(), ys);
    // Editors often place a text by its lines alone: the first line's place is the text's.
    for (pugi::xml_node c : n.children("tspan")) {
      if (xs.empty()) parseNumbers(c.attribute("x").value(), xs);
      if (ys.empty()) parseNumbers(c.attribute("y").value(), ys);
      if (c.attribute("x") || c.attribute("y")) break;
    }
    double x = xs.empty() ? 0 : xs[0], y = ys.empty() ? 0 : ys[0];
    std::vector<double> lineYs{y};
    std::u16string content;
    std::vector<CharRun> runs;
    bool otherOpacity = false;
    auto addRun = [&](const std::string& utf8, const Inherited& is) {
      std::u16string u = utf8ToUtf16(utf8);
      CharFeatures f;
      f.font = fontFor(is.fontFamily, is.fontWeight, is.fontSlant);
      f.size = std::clamp(is.fontSize * sc, 0.01, 9999.0);
      // Spacing in thousandths of an em, as the model keeps it.
      f.tracking = int32_t(std::lround(std::clamp(is.letterSpacing / is.fontSize * 1000, -1000.0, 10000.0)));
      f.fillPaint = !is.fill.none;
      f.fill = is.fill.color;
      otherOpacity |= f.fillPaint && is.fillOpacity != s.fillOpacity;
      content += u;
      runs.push_back({u.size(), f});
    };
    double lastY = y;
    // A line's tspan holds text and tspans of its restyled parts, in turn; a tspan placed
    // on another baseline starts a line.
    std::function<void(pugi::xml_node, const Inherited&, int)> spans = [&](pugi::xml_node of, const Inherited& os,
                                                                           int level) {
      for (pugi::xml_node c : of.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
          addRun(c.value(), os);
        } else if (c.type() == pugi::node_element && std::strcmp(c.name(), "tspan") == 0) {
          if (level > kMaxDepth) {
            ++skipped["text spans nested deeper than 200 levels"];
            continue;
          }
          Inherited is = inherit(os, properties(c));
          if (auto ya = c.attribute("y"); ya && !content.empty() && std::fabs(ya.as_double() - lastY) > 1e-9) {
            content += u'\r';
            runs.push_back({1, runs.empty() ? CharFeatures{} : runs.back().features});
            lastY = ya.as_double();
            lineYs.push_back(lastY);
          }
          spans(c, is, level + 1);
        }
      }
    };
    spans(n, s, 0);
    if (otherOpacity) notes.push_back("parts of a text in an opacity of their own drawn in the text's");
    textCharacters += content.size();
    if (content.size() > kMaxTextCharacters || textCharacters > kMaxDocumentTextCharacters) {
      notes.push_back("a text of " + std::to_string(content.size()) +
                      " characters left out: at most 100000 a text and 1000000 in all are taken");
      return;
    }
    // Lines placed one below another at one distance keep it as their leading.
    if (lineYs.size() > 1) {
      const double step = lineYs[1] - lineYs[0];
      bool even = step > 0;
      for (size_t i = 2; i < lineYs.size() && even; ++i) even = std::fabs(lineYs[i] - lineYs[i - 1] - step) < 1e-6 * (1 + step);
      if (even)
        for (CharRun& r : runs) {
          r.features.autoLeading = false;
          r.features.leading = step * sc;
        }
    }
    ArtObject* t = add(kTextFrameArt, parent);
    Story& st = *t->text->story;
    st.text = content;
    st.runs = runs.empty() ? std::vector<CharRun>{CharRun{}} : runs;
    int16_t j = s.anchor == "middle" ? kCenterJustify : s.anchor == "end" ? kRightJustify : kLeftJustify;
    st.justification.assign(st.paragraphCount(), j);
    st.normalise();
    // Frame space has y up; SVG text space has y down.
    AIRealMatrix local = concat(AIRealMatrix{1, 0, 0, -1, 0, 0}, translation(x, y));
    AIRealMatrix full = concat(local, m);
    // The frame keeps its size unscaled: the scale went into the character sizes.
    full = concat(scaling(1 / sc, 1 / sc), full);
    t->text->matrix = full;
    // The characters' colour has no opacity of its own: the frame is drawn through it.
    if (!s.fill.none) t->opacity = s.fillOpacity;
    finish(t, n, props);
  }

  void image(pugi::xml_node n, const AIRealMatrix& m, ArtObject* parent, const std::map<std::string, std::string>& props) {
    std::string href = n.attribute("xlink:href").value();
    if (href.empty()) href = n.attribute("href").value();
    double x = attr(n, "x"), y = attr(n, "y"), w = attr(n, "width"), h = attr(n, "height");
    std::vector<unsigned char> bytes;
    bool embedded = href.rfind("data:", 0) == 0;
    // An image left out is named by its label or id, else by its file.
    std::string label = n.attribute("inkscape:label").value();
    if (label.empty()) label = n.attribute("id").value();
    const std::string named = !label.empty() ? "image \"" + label + "\"" : embedded ? "an embedded image" : "image " + href;
    const auto leftOut = [&](const std::string& why) {
      notes.push_back(why);
      ++doc.imagesLeftOut;
    };
    std::string path;
    if (embedded) {
      size_t comma = href.find(',');
      if (comma == std::string::npos || href.find(";base64") > comma ||
          !base64Decode(std::string_view(href).substr(comma + 1), bytes)) {
        leftOut(named + " could not be decoded");
        return;
      }
    } else {
      path = href.rfind("file://", 0) == 0 ? href.substr(7) : href;
      if (!path.empty() && path[0] != '/') path = baseDir + "/" + path;
      std::string why;
      if (!readFileBytes(path, bytes, size_t(256) << 20, &why)) {
        leftOut("image file not found or not readable: " + why);
        return;
      }
    }
    int pw = 0, ph = 0;
    if (!imagePixelSize(bytes, &pw, &ph)) {
      leftOut("not a PNG or JPEG image: " + (embedded ? (label.empty() ? std::string("embedded data") : named) : href));
      return;
    }
    if (imageTooLarge(pw, ph)) {
      leftOut((embedded && label.empty() ? std::string("image (embedded)") : named) + " is " + std::to_string(pw) +
              " x " + std::to_string(ph) + " pixels: at most 200 megapixels (and 20000 pixels a side) are taken");
      return;
    }
    if (w <= 0) w = pw;
    if (h <= 0) h = ph;
    ArtObject* a = add(embedded ? kRasterArt : kPlacedArt, parent);
    a->image = std::make_unique<ImageData>();
    a->image->filePath = path;
    a->image->linked = !embedded;
    if (embedded) a->image->embedded = std::move(bytes);
    a->image->pixelWidth = pw;
    a->image->pixelHeight = ph;
    // The unit square (y up) onto the image's box (SVG y down), then into the document.
    AIRealMatrix unit{w, 0, 0, -h, x, y + h};
    a->image->matrix = concat(unit, m);
    finish(a, n, props);
  }

  ViewerLook look(pugi::xml_node n) override {
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node a = n; a && a.type() == pugi::node_element; a = a.parent()) chain.push_back(a);
    // Only the look is asked for: what the cascade notes of it is the element's reader's to tell.
    const auto skippedBefore = skipped;
    const size_t notesBefore = notes.size();
    Inherited s = initialStyle();
    ViewerLook v;
    for (size_t i = chain.size(); i-- > 0;) {
      const auto props = properties(chain[i]);
      s = inherit(s, props);
      for (const auto& [name, value] : props)
        if (name != "opacity" && name != "display" && name != "id") v.declared[name] = value;
    }
    for (const auto& [name, value] : properties(n)) v.declared[name] = value;
    skipped = skippedBefore;
    notes.resize(notesBefore);
    v.fillPaint = !s.fill.none;
    v.fill = s.fill.color;
    v.strokePaint = !s.stroke.none && s.strokeWidth > 0;
    v.stroke = s.stroke.color;
    v.strokeWidth = s.strokeWidth;
    v.cap = s.cap;
    v.join = s.join;
    v.miterLimit = s.miter;
    v.dashes = s.dashes;
    v.dashOffset = s.dashOffset;
    v.evenodd = s.evenodd;
    return v;
  }

  void read(pugi::xml_node n, const AIRealMatrix& context, ArtObject* parent, int depth) override {
    element(n, initialStyle(), context, parent, depth);
  }

  std::string message() const override {
    std::string msg;
    for (auto& [what, count] : skipped)
      msg += (msg.empty() ? "" : "; ") + what + (count > 1 ? " x" + std::to_string(count) : "");
    if (!msg.empty()) msg = "not representable, skipped: " + msg;
    // A note many elements give (a font every text asks for) is told once, with its count.
    std::vector<std::pair<std::string_view, int>> counted;
    std::map<std::string_view, size_t> at;
    for (const std::string& n : notes) {
      const auto [it, fresh] = at.emplace(n, counted.size());
      if (fresh) counted.emplace_back(n, 0);
      ++counted[it->second].second;
    }
    for (const auto& [n, count] : counted)
      msg += (msg.empty() ? "" : "; ") + std::string(n) + (count > 1 ? " x" + std::to_string(count) : "");
    return msg;
  }

  // An element left out: counted with its kind, and its name (label, else id) kept for
  // the document, so that asking for it by name tells it was left out.
  void leaveOut(pugi::xml_node n, const std::string& kind) {
    ++skipped[kind];
    std::string name = n.attribute("inkscape:label").value();
    if (name.empty()) name = n.attribute("id").value();
    if (!name.empty()) doc.leftOutObjects.emplace(name, kind);
  }

  // SVG's initial values of the inherited properties.
  static Inherited initialStyle() {
    Inherited s;
    s.fill = Paint{false, makeRGB(0, 0, 0)};
    s.stroke = Paint{true, makeRGB(0, 0, 0)};
    return s;
  }

  // A length of a viewport: a percentage of the nearest viewport's side, else a length.
  static double viewportLength(pugi::xml_attribute a, double side) {
    if (!a) return side;  // 100 %
    char* end = nullptr;
    const double v = std::strtod(a.value(), &end);
    if (end != a.value() && std::strcmp(end, "%") == 0) return std::isfinite(v) ? v / 100 * side : 0;
    return length(a.value(), 0) / 0.75;
  }

  // A nested <svg>, or the <symbol> or <svg> a clone shows (`box` holds its size when the
  // clone gives one): its children in the viewport its x, y, width and height set out,
  // the viewBox fitted into it as preserveAspectRatio says, and clipped to it unless its
  // overflow is visible, as SVG draws them.
  void nestedViewport(pugi::xml_node n, pugi::xml_node box, const Inherited& s, const AIRealMatrix& m,
                      ArtObject* parent, int depth, const std::map<std::string, std::string>& props) {
    const bool svg = std::strcmp(n.name(), "svg") == 0;  // a symbol's place is its clone's
    const double x = svg && n.attribute("x") ? viewportLength(n.attribute("x"), s.viewportWidth) : 0;
    const double y = svg && n.attribute("y") ? viewportLength(n.attribute("y"), s.viewportHeight) : 0;
    const double w = viewportLength(box.attribute("width") ? box.attribute("width") : n.attribute("width"), s.viewportWidth);
    const double h = viewportLength(box.attribute("height") ? box.attribute("height") : n.attribute("height"), s.viewportHeight);
    Inherited inner = s;
    AIRealMatrix local = translation(x, y);
    std::vector<double> vb;
    const bool known = w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h);
    if (known) {
      inner.viewportWidth = w;
      inner.viewportHeight = h;
    } else if (box.attribute("width") || box.attribute("height") || s.viewportWidth > 0) {
      return;  // a viewport of no area shows nothing
    }
    if (parseNumbers(n.attribute("viewBox").value(), vb) && vb.size() == 4) {
      if (!(vb[2] > 0 && vb[3] > 0)) return;  // a viewBox of no area shows nothing
      if (known) {
        double sx = w / vb[2], sy = h / vb[3];
        std::string fit = n.attribute("preserveAspectRatio").value();
        double ax = 0.5, ay = 0.5;
        if (fit.rfind("none", 0) != 0) {
          if (fit.find("xMin") != std::string::npos) ax = 0;
          if (fit.find("xMax") != std::string::npos) ax = 1;
          if (fit.find("YMin") != std::string::npos) ay = 0;
          if (fit.find("YMax") != std::string::npos) ay = 1;
          sx = sy = fit.find("slice") != std::string::npos ? std::max(sx, sy) : std::min(sx, sy);
        }
        local = {sx, 0, 0, sy, x - vb[0] * sx + ax * (w - vb[2] * sx), y - vb[1] * sy + ay * (h - vb[3] * sy)};
        inner.viewportWidth = vb[2];
        inner.viewportHeight = vb[3];
      }
    }
    const AIRealMatrix im = concat(local, m);
    if (!(std::isfinite(im.a) && std::isfinite(im.b) && std::isfinite(im.c) && std::isfinite(im.d) &&
          std::isfinite(im.tx) && std::isfinite(im.ty))) {
      ++skipped["<svg> of a viewport too large or too small to draw"];
      return;
    }
    ArtObject* g = add(kGroupArt, parent);
    finish(g, n, props);
    for (pugi::xml_node c : n.children()) element(c, inner, im, g, depth + 1);
    if (!g->firstChild) return dropEmpty(g);
    auto it = props.find("overflow");
    const std::string overflow = it != props.end() ? it->second : n.attribute("overflow").value();
    if (!known || overflow == "visible" || overflow == "auto") return;
    // A clipping path only where something reaches past the viewport.
    std::vector<AIPathSegment> edge;
    for (AIRealPoint p : {AIRealPoint{x, y}, AIRealPoint{x + w, y}, AIRealPoint{x + w, y + h}, AIRealPoint{x, y + h}})
      edge.push_back({p, p, p, true});
    transformSegments(edge, m);
    AIRealRect shown = emptyRect();
    for (const AIPathSegment& e : edge) unite(shown, AIRealRect{e.p.h, e.p.v, e.p.h, e.p.v});
    const AIRealRect drawn = artBounds(g, nullptr, kVisibleBounds);
    const double tolerance = 1e-6 * (1 + std::fabs(shown.right - shown.left) + std::fabs(shown.top - shown.bottom));
    const bool rectangular = std::fabs(edge[0].p.v - edge[1].p.v) < tolerance || std::fabs(edge[0].p.h - edge[1].p.h) < tolerance;
    if (rectangular && drawn.left >= shown.left - tolerance && drawn.right <= shown.right + tolerance &&
        drawn.bottom >= shown.bottom - tolerance && drawn.top <= shown.top + tolerance)
      return;
    ArtObject* clip = add(kPathArt, g);  // on top: a group's clipping path is its first member
    clip->segments = std::move(edge);
    clip->closed = true;
    AIPathStyle st;
    st.fillPaint = st.strokePaint = false;
    st.clip = true;
    clip->style = st;
  }

  // A clone: what it refers to, drawn in its place (x, y) with its style.
  void use(pugi::xml_node n, const Inherited& s, const AIRealMatrix& m, ArtObject* parent, int depth,
           const std::map<std::string, std::string>& props) {
    std::string href = n.attribute("xlink:href").value();
    if (href.empty()) href = n.attribute("href").value();
    if (!idsMade && (idsMade = true))
      for (pugi::xml_node e = n.root().first_child(); e;) {
        if (pugi::xml_attribute id = e.attribute("id")) ids.emplace(id.value(), e);
        if (e.first_child()) {
          e = e.first_child();
          continue;
        }
        while (e && !e.next_sibling()) e = e.parent();
        if (e) e = e.next_sibling();
      }
    auto target = href.size() > 1 && href[0] == '#' ? ids.find(href.substr(1)) : ids.end();
    if (target == ids.end()) {
      leaveOut(n, "clone (<use>) of an element the file does not hold");
      return;
    }
    const pugi::xml_node original = target->second;
    for (pugi::xml_node a = n; a; a = a.parent())
      if (a == original) {
        leaveOut(n, "clone (<use>) of itself");
        return;
      }
    for (pugi::xml_node c : clones)
      if (c == n) {
        leaveOut(n, "clone (<use>) of itself");
        return;
      }
    const AIRealMatrix at = concat(translation(attr(n, "x"), attr(n, "y")), m);
    clones.push_back(n);
    ArtObject* g = add(kGroupArt, parent);
    finish(g, n, props);
    const std::string kind = original.name();
    if (kind == "symbol" || kind == "svg") {
      nestedViewport(original, n, s, at, g, depth + 1, properties(original));
    } else {
      element(original, s, at, g, depth + 1);
    }
    clones.pop_back();
    if (!g->firstChild) dropEmpty(g);
  }

  void dropEmpty(ArtObject* g) {
    g->parent->firstChild = g->below;
    if (g->below) g->below->above = nullptr;
    else g->parent->lastChild = nullptr;
    g->parent = g->below = nullptr;
    g->alive = false;
  }

  void element(pugi::xml_node n, const Inherited& parentStyle, const AIRealMatrix& parentM, ArtObject* parent, int depth) {
    if (n.type() != pugi::node_element) return;
    if (!clones.empty()) {
      if (host && host->owns(n)) {
        ++skipped["clone (<use>) of an object holding the host's own data"];
        return;
      }
      if (++clonedElements > kMaxClonedElements) {
        ++skipped["elements of clones past the first 100000"];
        return;
      }
    }
    if (host && host->owns(n)) return host->read(n, parentM, parent, depth);
    std::string name = n.name();
    if (size_t colon = name.find(':'); colon != std::string::npos) return;  // other editors' own elements
    if (depth > kMaxDepth) {
      ++skipped["art nested deeper than 200 levels"];
      return;
    }
    auto props = properties(n);
    if (props.count("display") && props["display"] == "none") return;
    AIRealMatrix m = parentM;
    if (auto t = n.attribute("transform")) {
      AIRealMatrix tm;
      if (!parseTransform(t.value(), tm)) {
        notes.push_back("bad transform \"" + std::string(t.value()) + "\" ignored");
      } else {
        m = concat(tm, parentM);
      }
    }
    Inherited s = inherit(parentStyle, props);
    if (name == "g" || name == "a" || name == "switch") {
      ArtObject* g = add(kGroupArt, parent);
      finish(g, n, props);
      for (pugi::xml_node c : n.children()) element(c, s, m, g, depth + 1);
      if (!g->firstChild) dropEmpty(g);  // empty groups add nothing
    } else if (name == "path" || name == "rect" || name == "line" || name == "polyline" || name == "polygon" ||
               name == "circle" || name == "ellipse") {
      shape(n, name, s, m, parent, props);
    } else if (name == "text") {
      text(n, s, m, parent, props);
    } else if (name == "image") {
      image(n, m, parent, props);
    } else if (name == "svg") {
      nestedViewport(n, n, s, m, parent, depth, props);
    } else if (name == "use") {
      use(n, s, m, parent, depth, props);
    } else if (name == "defs" || name == "title" || name == "desc" || name == "metadata" || name == "style" ||
               name == "sodipodi" || name == "script" || name == "symbol") {
      if (name == "style" || name == "script") leaveOut(n, "<" + name + "> element");
    } else {
      leaveOut(n, "<" + name + "> element");
    }
  }

  ASErr readDocument(pugi::xml_node root, std::string* message) override {
    std::vector<double> vb;
    double w = length(root.attribute("width").value(), 0), h = length(root.attribute("height").value(), 0);
    bool hasVB = parseNumbers(root.attribute("viewBox").value(), vb) && vb.size() == 4 && vb[2] > 0 && vb[3] > 0;
    if (!hasVB) vb = {0, 0, w > 0 ? w / 0.75 : 800, h > 0 ? h / 0.75 : 600};
    if (w <= 0) w = vb[2] * 0.75;
    if (h <= 0) h = vb[3] * 0.75;
    double sx = w / vb[2], sy = h / vb[3];
    if (!(std::isfinite(sx) && std::isfinite(sy) && w < 1e6 && h < 1e6)) {
      *message = "the document's size is not usable";
      return kBadDocumentFileErr;
    }
    viewport = {sx, 0, 0, -sy, -sx * vb[0], h + sy * vb[1]};
    doc.addLayer("レイヤー 1", 0);
    doc.artboards.push_back({AIRealRect{0, h, w, 0}, "アートボード 1"});
    doc.view.bounds = inflate(AIRealRect{0, h, w, 0}, 20);
    doc.pageTiling = AIRealRect{0, h, w, 0};
    doc.colorModel = kDocRGBColor;
    Inherited s = initialStyle();
    s.viewportWidth = vb[2];
    s.viewportHeight = vb[3];
    for (pugi::xml_node c : root.children()) element(c, s, viewport, doc.layers.front()->group, 1);
    *message = this->message();
    return kNoErr;
  }
};

}  // namespace

namespace svg {

std::unique_ptr<PlainElements> makePlainElements(Document& doc, const std::string& baseDir, HostElements* host) {
  return std::make_unique<Importer>(doc, baseDir, host);
}

bool elementTransform(pugi::xml_node n, AIRealMatrix& m) {
  m = AIRealMatrix{1, 0, 0, 1, 0, 0};
  pugi::xml_attribute t = n.attribute("transform");
  return !t || parseTransform(t.value(), m);
}

}  // namespace svg

}  // namespace quox::host
