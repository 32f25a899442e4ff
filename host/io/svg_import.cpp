// Plain SVG from other editors: groups, paths, basic shapes, text and images become
// art; what the art model cannot hold is skipped and named in the message.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <strings.h>
#include <cstring>
#include <map>
#include <numeric>
#include <pugixml.hpp>

#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/svg_common.h"
#include "host/io/svg_path.h"
#include "host/io/svg_read_parts.h"
#include "host/model/document.h"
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
  std::string anchor = "start";
  double miter = 4;
  AILineCap cap = AILineCap::kAIButtCap;
  AILineJoin join = AILineJoin::kAIMiterJoin;
  std::vector<double> dashes;  // user units; empty: solid
  double dashOffset = 0;
};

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
                          "stroke-dasharray", "stroke-dashoffset"})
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
    ArtObject* into = parent;
    ArtObject* result = nullptr;
    if (subs.size() > 1) {
      result = into = add(kCompoundPathArt, parent);
      into->style = st;
    }
    for (SubPath& sp : subs) {
      transformSegments(sp.segs, m);
      ArtObject* a = add(kPathArt, into);
      a->segments = std::move(sp.segs);
      a->closed = sp.closed;
      a->style = st;
      if (!result) result = a;
    }
    finish(result, n, props);
  }

  void finish(ArtObject* a, pugi::xml_node n, const std::map<std::string, std::string>& props) {
    auto it = props.find("opacity");
    if (it != props.end()) a->opacity = std::clamp(std::atof(it->second.c_str()), 0.0, 1.0);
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

  const FontRecord* fontFor(const std::string& families) {
    size_t i = 0;
    while (i <= families.size()) {
      size_t comma = families.find(',', i);
      std::string f = families.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      f.erase(std::remove(f.begin(), f.end(), '\''), f.end());
      f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
      while (!f.empty() && f.front() == ' ') f.erase(0, 1);
      while (!f.empty() && f.back() == ' ') f.pop_back();
      if (const FontRecord* r = findFont(f)) return r;
      for (const FontRecord* r : fontList())
        if (strcasecmp(r->family.c_str(), f.c_str()) == 0 && !r->alias && (r->style == "Regular" || r->style == "Book"))
          return r;
      for (const FontRecord* r : fontList())
        if (strcasecmp(r->family.c_str(), f.c_str()) == 0 && !r->alias) return r;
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
      ++skipped["text of zero or unusable size"];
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
    auto addRun = [&](const std::string& utf8, const Inherited& is) {
      std::u16string u = utf8ToUtf16(utf8);
      CharFeatures f;
      f.font = fontFor(is.fontFamily);
      f.size = std::clamp(is.fontSize * sc, 0.01, 9999.0);
      f.fillPaint = !is.fill.none;
      f.fill = is.fill.color;
      content += u;
      runs.push_back({u.size(), f});
    };
    double lastY = y;
    for (pugi::xml_node c : n.children()) {
      if (c.type() == pugi::node_pcdata) {
        addRun(c.value(), s);
      } else if (c.type() == pugi::node_element && std::strcmp(c.name(), "tspan") == 0) {
        Inherited is = inherit(s, properties(c));
        if (auto ya = c.attribute("y"); ya && !content.empty() && std::fabs(ya.as_double() - lastY) > 1e-9) {
          content += u'\r';
          runs.push_back({1, runs.empty() ? CharFeatures{} : runs.back().features});
          lastY = ya.as_double();
          lineYs.push_back(lastY);
        }
        addRun(c.text().get(), is);
      }
    }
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
    finish(t, n, props);
  }

  void image(pugi::xml_node n, const AIRealMatrix& m, ArtObject* parent, const std::map<std::string, std::string>& props) {
    std::string href = n.attribute("xlink:href").value();
    if (href.empty()) href = n.attribute("href").value();
    double x = attr(n, "x"), y = attr(n, "y"), w = attr(n, "width"), h = attr(n, "height");
    std::vector<unsigned char> bytes;
    bool embedded = href.rfind("data:", 0) == 0;
    std::string path;
    if (embedded) {
      size_t comma = href.find(',');
      if (comma == std::string::npos || href.find(";base64") > comma ||
          !base64Decode(std::string_view(href).substr(comma + 1), bytes)) {
        notes.push_back("an embedded image could not be decoded");
        return;
      }
    } else {
      path = href.rfind("file://", 0) == 0 ? href.substr(7) : href;
      if (!path.empty() && path[0] != '/') path = baseDir + "/" + path;
      std::string why;
      if (!readFileBytes(path, bytes, size_t(256) << 20, &why)) {
        notes.push_back("image file not found or not readable: " + why);
        return;
      }
    }
    int pw = 0, ph = 0;
    if (!imagePixelSize(bytes, &pw, &ph)) {
      notes.push_back("not a PNG or JPEG image: " + (embedded ? std::string("embedded data") : href));
      return;
    }
    if (imageTooLarge(pw, ph)) {
      notes.push_back("image " + (embedded ? std::string("(embedded)") : href) + " is " + std::to_string(pw) + " x " +
                      std::to_string(ph) + " pixels: at most 200 megapixels (and 20000 pixels a side) are taken");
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

  void read(pugi::xml_node n, const AIRealMatrix& context, ArtObject* parent, int depth) override {
    element(n, initialStyle(), context, parent, depth);
  }

  std::string message() const override {
    std::string msg;
    for (auto& [what, count] : skipped)
      msg += (msg.empty() ? "" : "; ") + what + (count > 1 ? " x" + std::to_string(count) : "");
    if (!msg.empty()) msg = "not representable, skipped: " + msg;
    for (const std::string& n : notes) msg += (msg.empty() ? "" : "; ") + n;
    return msg;
  }

  // SVG's initial values of the inherited properties.
  static Inherited initialStyle() {
    Inherited s;
    s.fill = Paint{false, makeRGB(0, 0, 0)};
    s.stroke = Paint{true, makeRGB(0, 0, 0)};
    return s;
  }

  void element(pugi::xml_node n, const Inherited& parentStyle, const AIRealMatrix& parentM, ArtObject* parent, int depth) {
    if (n.type() != pugi::node_element) return;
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
      if (!g->firstChild) {  // empty groups add nothing
        g->parent->firstChild = g->below;
        if (g->below) g->below->above = nullptr;
        else g->parent->lastChild = nullptr;
        g->parent = g->below = nullptr;
        g->alive = false;
      }
    } else if (name == "path" || name == "rect" || name == "line" || name == "polyline" || name == "polygon" ||
               name == "circle" || name == "ellipse") {
      shape(n, name, s, m, parent, props);
    } else if (name == "text") {
      text(n, s, m, parent, props);
    } else if (name == "image") {
      image(n, m, parent, props);
    } else if (name == "svg") {
      for (pugi::xml_node c : n.children()) element(c, s, m, parent, depth + 1);
    } else if (name == "defs" || name == "title" || name == "desc" || name == "metadata" || name == "style" ||
               name == "sodipodi" || name == "script") {
      if (name == "style" || name == "script") ++skipped["<" + name + "> element"];
    } else {
      ++skipped["<" + name + "> element"];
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
    for (pugi::xml_node c : root.children()) element(c, initialStyle(), viewport, doc.layers.front()->group, 1);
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
