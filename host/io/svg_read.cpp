// Reads SVG documents: the host's own files exactly, and plain SVG from other editors
// as far as the art model can hold it (what it cannot is named in the message).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "host/io/document_file.h"
#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/svg_common.h"
#include "host/io/svg_path.h"
#include "host/io/svg_read_parts.h"
#include "host/model/art_ops.h"
#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"

namespace quox::host {

using namespace svg;

namespace {

constexpr int kMaxDepth = 200;

struct ReadError {
  std::string message;
};

bool isTrue(pugi::xml_attribute a) { return a && std::strcmp(a.value(), "1") == 0; }

bool rectFrom(const char* text, AIRealRect& r) {
  std::vector<double> v;
  if (!parseNumbers(text, v) || v.size() != 4) return false;
  r = {v[0], v[1], v[2], v[3]};
  return true;
}

// ---------------------------------------------------------------- the host's own files

// Whether m is the identity (a file's own numbers give it exactly).
bool isIdentity(const AIRealMatrix& m) {
  return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

// Whether an editor wrote the same transform again, its numbers rounded.
bool sameTransform(const AIRealMatrix& x, const AIRealMatrix& y) {
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(b)); };
  return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) &&
         near(x.ty, y.ty);
}

// A stroke's width under m as a viewer draws it: across a straight line, the width
// the line's normal takes; otherwise the mean scale.
double strokeScale(const ArtObject* a, const AIRealMatrix& m) {
  const double det = std::fabs(determinant(m));
  if (a->type == kPathArt && a->segments.size() == 2 && !a->closed) {
    const AIPathSegment &p = a->segments[0], &q = a->segments[1];
    const double dx = q.p.h - p.p.h, dy = q.p.v - p.p.v, length = std::hypot(dx, dy);
    if (p.out == p.p && q.in == q.p && length > 0) {
      const double along = std::hypot((m.a * dx + m.c * dy) / length, (m.b * dx + m.d * dy) / length);
      if (along > 0) return det / along;
    }
  }
  return std::sqrt(det);
}

// Moves art read at its own place to where the transform m puts it (y up).
void placeArt(ArtObject* a, const AIRealMatrix& m) {
  if (isIdentity(m)) return;
  transformArt(a, m, 1, kTransformObjects);
  const std::function<void(ArtObject*)> widths = [&](ArtObject* art) {
    if ((art->type == kPathArt || art->type == kCompoundPathArt) && art->style->strokePaint) {
      AIPathStyle s = *art->style;
      s.stroke.width *= strokeScale(art, m);
      art->style = s;
    }
    if (art->isContainer())
      for (ArtObject* c = art->firstChild; c; c = c->below) widths(c);
  };
  widths(a);
}

struct NativeReader : HostElements {
  NativeReader(Document& d, const std::string& dir) : doc(d), baseDir(dir) {}
  Document& doc;
  std::string baseDir;
  std::unique_ptr<PlainElements> plain;
  // Stories by the reader's own numbers: a file's numbers repeat where an editor put
  // the objects of another file in (each later story of a number is a new story).
  std::map<int, std::shared_ptr<Story>> stories;
  std::map<int, std::vector<uint64_t>> storyFrames;
  std::map<int, int> storyOfNumber;  // the file's number: its latest story
  std::map<int, int> firstStoryOfNumber;
  int storiesMade = 0;
  size_t textCharacters = 0;
  std::map<std::pair<int, uint64_t>, ArtObject*> framesBySerial;  // by story and serial
  struct FrameStory {
    int fileNumber;
    int story;  // -1: the story comes later in the file
    uint64_t serial;
  };
  std::map<ArtObject*, FrameStory> frameStory;
  // Texts whose lines an editor may have moved by their places instead of by a
  // transform (the text's own transform gone, or a place on the text): where a
  // viewer draws the first line's first character, in the document.
  std::vector<std::pair<ArtObject*, AIRealPoint>> placedByLines;

  [[noreturn]] void fail(const std::string& what, pugi::xml_node n) {
    // An element renamed for its namespace has no place in the file's text any more.
    const ptrdiff_t at = n.offset_debug();
    throw ReadError{what + " (element <" + std::string(n.name()) + ">" +
                    (at >= 0 ? " at byte " + std::to_string(at) : std::string()) + ")"};
  }

  AIColor color(const char* text, pugi::xml_node n) {
    AIColor c;
    if (!parseColor(text, doc, c)) fail(std::string("unknown colour \"") + text + "\"", n);
    return c;
  }

  AIPathStyle style(pugi::xml_node n) {
    AIPathStyle s;
    std::vector<double> v;
    if (!parseNumbers(n.attribute("q:paint").value(), v) || v.size() != 2) fail("bad paint", n);
    s.fillPaint = v[0] != 0;
    s.strokePaint = v[1] != 0;
    s.fill.color = color(n.attribute("q:fill").value(), n);
    s.stroke.color = color(n.attribute("q:stroke").value(), n);
    if (!parseNumbers(n.attribute("q:line").value(), v) || v.size() != 4) fail("bad line style", n);
    s.stroke.width = v[0];
    if (v[1] < 0 || v[1] > 2 || v[2] < 0 || v[2] > 2 || v[0] < 0) fail("bad line style", n);
    s.stroke.cap = AILineCap(int(v[1]));
    s.stroke.join = AILineJoin(int(v[2]));
    s.stroke.miterLimit = v[3];
    if (!parseNumbers(n.attribute("q:dash").value(), v) || v.empty() || v.size() > 1 + kMaxDashComponents)
      fail("bad dash", n);
    s.stroke.dash.offset = v[0];
    s.stroke.dash.length = int16_t(v.size() - 1);
    for (size_t i = 1; i < v.size(); ++i) s.stroke.dash.array[i - 1] = v[i];
    if (!parseNumbers(n.attribute("q:flags").value(), v) || v.size() != 6) fail("bad style flags", n);
    s.fill.overprint = v[0] != 0;
    s.stroke.overprint = v[1] != 0;
    s.evenodd = v[2] != 0;
    s.clip = v[3] != 0;
    s.lockClip = v[4] != 0;
    s.resolution = v[5];
    return s;
  }

  // A string tag's bytes: the value as it is, or unescaped under the escaped form's
  // marker (files written before that form have no marker and read as before).
  std::string stringTagValue(pugi::xml_node t, const char* value) {
    std::string bytes;
    pugi::xml_attribute encoding = t.attribute("encoding");
    if (!encoding) {
      bytes = value;
      if (!isValidUtf8(bytes)) fail("bad tag text", t);
    } else if (std::strcmp(encoding.value(), kEscapedEncoding) != 0) {
      fail("unknown tag encoding \"" + std::string(encoding.value()) + "\"", t);
    } else if (!unescapeBytes(value, bytes)) {
      fail("bad escaped tag text", t);
    }
    return bytes;
  }

  void common(pugi::xml_node n, ArtObject* a, const AIRealMatrix& context, int depth) {
    if (!getTextAttribute(n, "q:name", a->name)) fail("bad escaped name", n);
    ArtTreeAccess::setAttributes(doc, a, n.attribute("q:attrs").as_int(0) & (kArtSelected | kArtLocked | kArtHidden));
    if (auto o = n.attribute("q:opacity")) {
      double v = o.as_double(1);
      if (!(v >= 0 && v <= 1)) fail("bad opacity", n);
      a->opacity = v;
    }
    int blend = n.attribute("q:blend").as_int(0);
    if (blend < 0 || blend > 2) fail("bad blending mode", n);
    a->blend = AIBlendingMode(blend);
    tags(n, a);
    if (pugi::xml_node m = n.child("q:mask")) {
      ArtObject* holder = doc.createArt(kGroupArt);
      for (pugi::xml_node c : m.children()) art(c, context, holder, depth + 1);
      if (holder->firstChild) {
        a->opacityMask = holder->firstChild;
        ArtObject* mask = holder->firstChild;
        mask->parent = nullptr;
        mask->above = mask->below = nullptr;
        holder->firstChild = holder->lastChild = nullptr;
        mask->alive = false;
      }
    }
    // A label given in another editor names the object; an id names one without a name.
    std::string name = n.attribute("inkscape:label").value();
    if (name.empty() && a->name.empty()) name = n.attribute("id").value();
    if (!name.empty() && name.size() <= 1024 && isValidUtf8(name)) a->name = name;
    takeEditedOpacity(n, a);
  }

  // ------------------------------------------------ what an editor changed of the look
  //
  // An editor changes a host object's look through SVG's own properties (in its style
  // attribute, in the presentation attributes, or on a group around it) and leaves the
  // host's attributes as they were: viewers then draw the editor's look. Where the look
  // differs from the one the host wrote for its model, the editor's is taken (it is the
  // newer); what the model cannot take is named.

  // The properties of a path's look the writer writes (presentationAttributes).
  static constexpr const char* kLookProperties[] = {"fill", "stroke", "stroke-width", "stroke-linecap",
                                                    "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray",
                                                    "stroke-dashoffset", "fill-rule"};

  // Whether anything of the element's look may differ from what the host wrote for s:
  // a style attribute, a presentation attribute changed or added, or one on an element
  // around it. Looked at first, so that the cascade is worked out for edited objects
  // alone. One the host would write but the file lacks is no change: older files lack
  // the dashes, and the oldest wrote every property always.
  static bool lookMayDiffer(pugi::xml_node n, const AIPathStyle& s) {
    if (n.attribute("style")) return true;
    const auto written = presentationAttributes(s);
    for (const char* property : kLookProperties) {
      const pugi::xml_attribute at = n.attribute(property);
      if (!at) continue;
      const auto w = std::find_if(written.begin(), written.end(),
                                  [&](const auto& p) { return std::strcmp(p.first, property) == 0; });
      if (w == written.end() ? !isInitial(property, at.value()) : w->second != at.value()) return true;
    }
    for (pugi::xml_node p = n.parent(); p && p.type() == pugi::node_element; p = p.parent()) {
      if (p.attribute("style")) return true;
      for (const char* property : kLookProperties)
        if (p.attribute(property)) return true;
    }
    return false;
  }

  // Whether the text is SVG's initial value of the property, which the writer leaves out
  // (the oldest files wrote it always).
  static bool isInitial(std::string_view property, std::string_view value) {
    static constexpr std::pair<std::string_view, std::string_view> kInitial[] = {
        {"stroke-linecap", "butt"}, {"stroke-linejoin", "miter"}, {"stroke-miterlimit", "4"},
        {"stroke-dasharray", "none"}, {"stroke-dashoffset", "0"}, {"fill-rule", "nonzero"}};
    for (const auto& [p, v] : kInitial)
      if (p == property) return v == value;
    return false;
  }

  // The object's name for a notice, or its element's place in the file.
  static std::string objectName(pugi::xml_node n, const ArtObject* a) {
    if (!a->name.empty()) return "\"" + a->name + "\"";
    const ptrdiff_t at = n.offset_debug();
    return "<" + std::string(n.name()) + ">" + (at >= 0 ? " at byte " + std::to_string(at) : std::string());
  }

  // The properties the style attributes of a text and its lines set: a text's look is
  // its story's, which a line's properties cannot be taken into one by one.
  void noteRestyledText(pugi::xml_node n, const ArtObject* a) {
    std::set<std::string> properties;
    const std::function<void(pugi::xml_node)> collect = [&](pugi::xml_node e) {
      const std::string_view style = e.attribute("style").value();
      for (size_t at = 0; at < style.size();) {
        const size_t end = std::min(style.find(';', at), style.size());
        const std::string_view declaration = style.substr(at, end - at);
        const size_t colon = declaration.find(':');
        std::string name(declaration.substr(0, colon == std::string_view::npos ? 0 : colon));
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return std::isspace((unsigned char)c); }),
                   name.end());
        if (!name.empty()) properties.insert(name);
        at = end + 1;
      }
      for (pugi::xml_node c : e.children("tspan")) collect(c);
    };
    collect(n);
    if (properties.empty()) return;
    std::string names;
    for (const std::string& p : properties) names += (names.empty() ? "" : ", ") + p;
    editorNotes.push_back(names + " an editor gave the text " + objectName(n, a) +
                          " not taken: it is drawn as the host wrote it");
  }

  void notTaken(pugi::xml_node n, const ArtObject* a, const std::string& property, const std::string& value) {
    editorNotes.push_back(property + " \"" + value + "\" an editor gave " + objectName(n, a) +
                          " is not taken: it is drawn as the host wrote it");
  }

  // The look viewers draw the element with, taken into the styles of `drawn` (the
  // object, and a compound's members) where it differs from the host's.
  void takeEditedLook(pugi::xml_node n, const std::vector<ArtObject*>& drawn) {
    if (!lookMayDiffer(n, *drawn.front()->style)) return;
    const ViewerLook v = plain->look(n);
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(b)); };
    bool told = false;
    for (ArtObject* a : drawn) {
      AIPathStyle s = *a->style;
      const auto declared = [&](const char* property) { return v.declared.count(property) > 0; };
      const auto paint = [&](const char* property, bool on, const AIColor& color, AIBoolean& paintOn, AIColor& kept) {
        const auto d = v.declared.find(property);
        if (d == v.declared.end()) return;  // what no element declares stays the model's
        if (d->second.rfind("url(", 0) == 0) {
          if (!told) notTaken(n, drawn.front(), property, d->second);
          return;
        }
        paintOn = on;
        // A colour the model keeps otherwise (CMYK, a spot colour) stays while it is
        // the one viewers show.
        if (on && cssColor(color) != cssColor(kept)) kept = color;
      };
      paint("fill", v.fillPaint, v.fill, s.fillPaint, s.fill.color);
      paint("stroke", v.strokePaint, v.stroke, s.strokePaint, s.stroke.color);
      told = true;
      if (declared("fill-rule")) s.evenodd = v.evenodd;
      if (s.strokePaint) {
        if (declared("stroke-width") && !near(v.strokeWidth, s.stroke.width)) s.stroke.width = v.strokeWidth;
        if (declared("stroke-linecap")) s.stroke.cap = v.cap;
        if (declared("stroke-linejoin")) s.stroke.join = v.join;
        if (declared("stroke-miterlimit") && !near(v.miterLimit, s.stroke.miterLimit)) s.stroke.miterLimit = v.miterLimit;
        // The model's dashes as a viewer repeats them: an odd count twice, none above
        // zero solid.
        std::vector<double> kept(s.stroke.dash.array,
                                 s.stroke.dash.array + std::clamp<int>(s.stroke.dash.length, 0, kMaxDashComponents));
        if (std::none_of(kept.begin(), kept.end(), [](double d) { return d > 0; })) kept.clear();
        if (kept.size() % 2) kept.insert(kept.end(), kept.begin(), kept.end());
        const bool same = kept.size() == v.dashes.size() &&
                          std::equal(kept.begin(), kept.end(), v.dashes.begin(), near);
        if (!declared("stroke-dasharray")) {
          if (declared("stroke-dashoffset") && !kept.empty() && !near(v.dashOffset, s.stroke.dash.offset))
            s.stroke.dash.offset = v.dashOffset;
        } else if (!same) {
          s.stroke.dash.length = int16_t(v.dashes.size());
          std::copy(v.dashes.begin(), v.dashes.end(), s.stroke.dash.array);
          s.stroke.dash.offset = v.dashOffset;
        } else if (declared("stroke-dashoffset") && !v.dashes.empty() && !near(v.dashOffset, s.stroke.dash.offset)) {
          s.stroke.dash.offset = v.dashOffset;
        }
      }
      if (!(s == *a->style && s.stroke.width == a->style->stroke.width)) a->style = s;
    }
  }

  // An opacity an editor gave the object (viewers draw it) where it differs from the
  // host's own.
  void takeEditedOpacity(pugi::xml_node n, ArtObject* a) {
    const pugi::xml_attribute written = n.attribute("opacity");
    if (!n.attribute("style") && std::strcmp(written.value(), n.attribute("q:opacity").value()) == 0) return;
    const ViewerLook v = plain->look(n);
    const auto d = v.declared.find("opacity");
    std::vector<double> value;
    const double shown = d == v.declared.end() ? 1 : parseNumbers(d->second, value) && value.size() == 1 ? value[0] : -1;
    if (!(shown >= 0 && shown <= 1)) {
      notTaken(n, a, "opacity", d->second);
      return;
    }
    a->opacity = shown;
  }

  void tags(pugi::xml_node n, ArtObject* a) {
    for (pugi::xml_node t : n.children("q:tag")) {
      Tag tag;
      tag.name = t.attribute("name").value();
      std::string type = t.attribute("type").value();
      const char* value = t.attribute("value").value();
      if (tag.name.empty() || !isValidUtf8(tag.name)) fail("bad tag name", t);
      if (type == "string") {
        tag.kind = TagKind::String;
        tag.s = stringTagValue(t, value);
      } else if (type == "integer") {
        tag.kind = TagKind::Integer;
        tag.i = t.attribute("value").as_int();
      } else if (type == "real") {
        tag.kind = TagKind::Real;
        std::vector<double> v;
        if (!parseNumbers(value, v) || v.size() != 1) fail("bad real tag", t);
        tag.r = v[0];
      } else if (type == "boolean") {
        tag.kind = TagKind::Boolean;
        tag.b = std::strcmp(value, "1") == 0;
      } else {
        fail("unknown tag type \"" + type + "\"", t);
      }
      if (Tag* old = findTag(a, tag.name)) *old = tag;
      else {
        doc.noteTagName(tag.name);
        a->tags.push_back(std::make_unique<Tag>(tag));
      }
    }
  }

  void tagsAndName(pugi::xml_node n, ArtObject* a) override { tags(n, a); }

  void segments(pugi::xml_node n, ArtObject* a) {
    if (!parseSegments(n.attribute("q:d").value(), a->segments)) fail("bad path data", n);
    a->closed = isTrue(n.attribute("q:closed"));
    a->guide = isTrue(n.attribute("q:guide"));
    a->centerPointVisible = isTrue(n.attribute("q:center-point"));
  }

  ArtObject* add(int16_t type, ArtObject* parent) {
    ArtObject* a = doc.createArt(type);
    ArtTreeAccess::appendTop(doc, a, parent);
    return a;
  }

  // Whether the element is one of the host's objects: its model data is there.
  bool owns(pugi::xml_node n) const override {
    return n.attribute("q:type") || n.attribute("q:d") || n.attribute("q:layer");
  }

  void read(pugi::xml_node n, const AIRealMatrix& context, ArtObject* parent, int depth) override {
    art(n, context, parent, depth);
  }

  // The transform an element's attribute gives (identity when it has none).
  AIRealMatrix transformOf(pugi::xml_node n) {
    AIRealMatrix m;
    if (!elementTransform(n, m)) fail("bad transform \"" + std::string(n.attribute("transform").value()) + "\"", n);
    return m;
  }

  // `context` maps the user space of the element's parent onto the document; the art
  // is read where the file's model data puts it, then moved to where viewers draw it.
  void art(pugi::xml_node n, const AIRealMatrix& context, ArtObject* parent, int depth) {
    if (depth > kMaxDepth) fail("art nested too deeply", n);
    if (n.type() != pugi::node_element) return;
    std::string name = n.name();
    if (name.rfind("q:", 0) == 0 || name == "tspan" || name == "title" || name == "desc" || name == "metadata") return;
    if (!owns(n)) {
      // What an editor added: read as in a plain SVG.
      plain->read(n, context, parent, depth);
      return;
    }
    std::string type = n.attribute("q:type").value();
    if (name == "path" && type.empty()) {
      const AIRealMatrix inner = concat(transformOf(n), context);
      ArtObject* a = add(kPathArt, parent);
      segments(n, a);
      a->style = style(n);
      common(n, a, inner, depth);
      takeEditedLook(n, {a});
      placeArt(a, concat(concat(kFlipY, movedByData(n, a->segments)), inner));
    } else if (name == "path" && type == "compound") {
      const AIRealMatrix inner = concat(transformOf(n), context);
      ArtObject* a = add(kCompoundPathArt, parent);
      a->style = style(n);
      common(n, a, inner, depth);
      for (pugi::xml_node m : n.children("q:member")) {
        ArtObject* p = add(kPathArt, a);
        segments(m, p);
        p->style = style(m);
        common(m, p, inner, depth + 1);
      }
      // Viewers draw the compound with its element's look, its members with it.
      std::vector<ArtObject*> drawn{a};
      for (ArtObject* c = a->firstChild; c; c = c->below) drawn.push_back(c);
      takeEditedLook(n, drawn);
      placeArt(a, concat(kFlipY, inner));
    } else if (name == "g" && (type == "group" || type == "plugin" || (type.empty() && n.attribute("q:layer")))) {
      // A layer of another host document pasted into this one is a group.
      const AIRealMatrix inner = concat(transformOf(n), context);
      ArtObject* a = add(type == "plugin" ? kPluginArt : kGroupArt, parent);
      common(n, a, inner, depth);
      for (pugi::xml_node c : n.children()) art(c, inner, a, depth + 1);
    } else if (name == "text" && type == "text") {
      text(n, add(kTextFrameArt, parent), context, depth);
    } else if (name == "image" && (type == "placed" || type == "raster")) {
      image(n, add(type == "placed" ? kPlacedArt : kRasterArt, parent), context, depth);
    } else {
      fail("unexpected element in a host document", n);
    }
  }

  // How far an editor moved a path by rewriting its SVG data instead of giving it a
  // transform (SVG's y down): the move of its first point, when every point moved as
  // much; nothing while the data starts where the model's does.
  AIRealMatrix movedByData(pugi::xml_node n, const std::vector<AIPathSegment>& segs) {
    const AIRealMatrix none{1, 0, 0, 1, 0, 0};
    const char* d = n.attribute("d").value();
    if (segs.empty() || !*d) return none;
    // The first point alone decides whether to look further: it is where the data starts.
    std::string_view start(d);
    const size_t m = start.find_first_of("Mm");
    std::vector<double> xy;
    if (m == std::string_view::npos) return none;
    size_t end = start.find_first_of("LlHhVvCcSsQqTtAaZzMm", m + 1);
    if (!parseNumbers(start.substr(m + 1, end == std::string_view::npos ? end : end - m - 1), xy) || xy.size() < 2)
      return none;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(b)); };
    if (near(xy[0], segs[0].p.h) && near(xy[1], -segs[0].p.v)) return none;
    std::vector<SubPath> subs;
    if (!parsePathData(d, subs) || subs.size() != 1 || subs[0].segs.size() != segs.size()) return none;
    const double dx = subs[0].segs[0].p.h - segs[0].p.h, dy = subs[0].segs[0].p.v + segs[0].p.v;
    for (size_t i = 0; i < segs.size(); ++i)
      if (!near(subs[0].segs[i].p.h, segs[i].p.h + dx) || !near(subs[0].segs[i].p.v, -segs[i].p.v + dy)) return none;
    return translation(dx, dy);
  }

  // Where an object whose own transform the writer derived from its model data
  // (written: `written`) is moved by the file's transform and its context: nowhere
  // while an editor kept the transform as written.
  AIRealMatrix placement(pugi::xml_node n, const AIRealMatrix& written, const AIRealMatrix& context) {
    const AIRealMatrix found = transformOf(n);
    AIRealMatrix back;
    if (!n.attribute("transform") || sameTransform(found, written) || !invert(written, &back))
      return concat(kFlipY, context);
    return concat(concat(concat(kFlipY, back), found), context);
  }

  void text(pugi::xml_node n, ArtObject* a, const AIRealMatrix& context, int depth) {
    TextFrameData& t = *a->text;
    int kind = n.attribute("q:kind").as_int(-1), orient = n.attribute("q:orient").as_int(-1);
    if (kind < 0 || kind > 2 || orient < 0 || orient > 1) fail("bad text kind", n);
    t.kind = TextFrameKind(kind);
    t.orientation = TextOrientation(orient);
    if (!parseMatrix(n.attribute("q:matrix").value(), t.matrix)) fail("bad text matrix", n);
    if (t.kind != TextFrameKind::Point) {
      if (!parseSegments(n.attribute("q:path").value(), t.path) || t.path.size() < 2) fail("bad text path", n);
      t.pathClosed = isTrue(n.attribute("q:pathClosed"));
    }
    const AIRealMatrix& m = t.matrix;
    const AIRealMatrix written{m.a, -m.b, -m.c, m.d, m.tx, -m.ty};
    const AIRealMatrix place = placement(n, written, context);
    common(n, a, concat(kFlipY, place), depth);
    noteRestyledText(n, a);
    int number = n.attribute("q:story").as_int(-1);
    uint64_t serial = n.attribute("q:serial").as_ullong(0);
    if (number < 0) fail("text without a story", n);
    pugi::xml_node st = n.child("q:story");
    int id = -1;
    if (st) {
      id = storiesMade++;
      storyOfNumber[number] = id;
      firstStoryOfNumber.emplace(number, id);
    } else if (auto it = storyOfNumber.find(number); it != storyOfNumber.end()) {
      id = it->second;
    }
    if (id >= 0) framesBySerial[{id, serial}] = a;
    frameStory[a] = {number, id, serial};
    placeArt(a, place);
    if (!n.attribute("transform") || n.attribute("x") || n.attribute("y")) {
      std::vector<double> xs, ys;
      pugi::xml_node first = n.child("tspan");
      parseNumbers((first && first.attribute("x") ? first : n).attribute("x").value(), xs);
      parseNumbers((first && first.attribute("y") ? first : n).attribute("y").value(), ys);
      if (!xs.empty() && !ys.empty())
        placedByLines.emplace_back(a, transformPoint(concat(transformOf(n), context), {xs[0], ys[0]}));
    }
    if (st) {
      std::shared_ptr<Story> s = t.story;
      std::string text;
      if (!getTextAttribute(st, "text", text)) fail("bad escaped text", st);
      s->text = utf8ToUtf16(text);
      textCharacters += s->text.size();
      if (s->text.size() > kMaxTextCharacters)
        fail("a text of " + std::to_string(s->text.size()) + " characters: at most 100000 are read", st);
      if (textCharacters > kMaxDocumentTextCharacters) fail("the texts hold more than 1000000 characters in all", st);
      std::vector<double> j;
      if (!parseNumbers(st.attribute("para").value(), j)) fail("bad paragraphs", st);
      s->justification.clear();
      for (double v : j) {
        if (v < 0 || v > 6) fail("bad justification", st);
        s->justification.push_back(int16_t(v));
      }
      s->runs.clear();
      size_t total = 0;
      for (pugi::xml_node r : st.children("q:run")) {
        CharRun run;
        run.length = r.attribute("len").as_uint();
        total += run.length;
        CharFeatures& f = run.features;
        std::string font = r.attribute("font").value();
        f.font = font.empty() ? nullptr : findFont(font);
        if (!font.empty() && !f.font) missingFonts.insert(font);
        f.size = r.attribute("size").as_double(12);
        f.tracking = r.attribute("tracking").as_int(0);
        std::vector<double> sc;
        if (!parseNumbers(r.attribute("scale").value(), sc) || sc.size() != 2) fail("bad text scale", r);
        f.hScale = sc[0];
        f.vScale = sc[1];
        if (!(f.size > 0 && f.size < 10000 && f.hScale > 0 && f.vScale > 0 && f.hScale < 1000 && f.vScale < 1000))
          fail("bad character size", r);
        std::string lead = r.attribute("leading").value();
        f.autoLeading = lead == "auto";
        if (!f.autoLeading) f.leading = r.attribute("leading").as_double(0);
        std::string fill = r.attribute("fill").value();
        f.fillPaint = !fill.empty();
        if (f.fillPaint) f.fill = color(fill.c_str(), r);
        f.fillOverprint = isTrue(r.attribute("overprint"));
        s->runs.push_back(run);
      }
      if (s->runs.empty() || total != s->text.size()) fail("character runs do not cover the text", st);
      if (s->justification.size() != s->paragraphCount()) fail("paragraphs do not match the text", st);
      s->frames.clear();
      stories[id] = s;
      std::vector<double> fr;
      if (!parseNumbers(st.attribute("frames").value(), fr)) fail("bad frame list", st);
      for (double v : fr) {
        // A frame is named by its serial, a whole count: a number past what 64 bits hold
        // names none, and converting it would be undefined.
        if (!(v >= 0 && v < 0x1p64)) fail("bad frame list", st);
        storyFrames[id].push_back(uint64_t(v));
      }
    }
  }

  void image(pugi::xml_node n, ArtObject* a, const AIRealMatrix& context, int depth) {
    a->image = std::make_unique<ImageData>();
    ImageData& im = *a->image;
    if (!parseMatrix(n.attribute("q:matrix").value(), im.matrix)) fail("bad image matrix", n);
    if (!getTextAttribute(n, "q:file", im.filePath)) fail("bad escaped file name", n);
    im.linked = isTrue(n.attribute("q:linked"));
    std::vector<double> px;
    if (!parseNumbers(n.attribute("q:pixels").value(), px) || px.size() != 2) fail("bad image size", n);
    // Pixel counts are held in an int: a number past its range converts to nothing defined.
    for (double v : px)
      if (!(v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max())))
        fail("bad image size", n);
    im.pixelWidth = int(px[0]);
    im.pixelHeight = int(px[1]);
    std::string href = n.attribute("xlink:href").value();
    if (!im.linked && href.rfind("data:", 0) == 0) {
      size_t comma = href.find(',');
      if (comma == std::string::npos || !base64Decode(std::string_view(href).substr(comma + 1), im.embedded))
        fail("bad embedded image", n);
    }
    const AIRealMatrix& m = im.matrix;
    const AIRealMatrix written{m.a, -m.b, -m.c, m.d, m.c + m.tx, -(m.d + m.ty)};
    const AIRealMatrix place = placement(n, written, context);
    common(n, a, concat(kFlipY, place), depth);
    placeArt(a, place);
  }

  // Shares each story among its frames in thread order.
  void bindStories() {
    for (auto& [frame, of] : frameStory) {
      if (of.story < 0) {  // a frame met before its story
        auto first = firstStoryOfNumber.find(of.fileNumber);
        if (first == firstStoryOfNumber.end()) throw ReadError{"a text refers to a story the file does not hold"};
        of.story = first->second;
        framesBySerial.emplace(std::pair{of.story, of.serial}, frame);
      }
      frame->text->story = stories.at(of.story);
    }
    for (auto& [id, serials] : storyFrames) {
      Story& s = *stories[id];
      for (uint64_t serial : serials) {
        auto f = framesBySerial.find({id, serial});
        if (f == framesBySerial.end()) throw ReadError{"a thread names a missing frame"};
        s.frames.push_back(f->second);
      }
      s.normalise();
    }
    for (auto& [frame, of] : frameStory) {
      Story& s = *stories[of.story];
      if (std::find(s.frames.begin(), s.frames.end(), frame) == s.frames.end()) s.frames.push_back(frame);
    }
    followMovedLines();
  }

  // A text whose first character a viewer draws elsewhere than its model data puts it
  // was moved by an editor through its lines' places: it moves by as much.
  void followMovedLines() {
    for (auto& [frame, shown] : placedByLines) {
      const FrameLayout& layout = frameLayout(frame);
      for (const LaidLine& line : layout.lines) {
        if (line.glyphs.empty()) continue;
        const AIRealPoint at = transformPoint(frame->text->matrix, line.glyphs.front().origin);
        const double dx = shown.h - at.h, dy = shown.v - at.v;
        if (std::hypot(dx, dy) > 1e-3) placeArt(frame, translation(dx, dy));
        break;
      }
    }
    placedByLines.clear();
  }

  void metadata(pugi::xml_node md) {
    pugi::xml_node d = md.child("q:document");
    if (!getTextAttribute(d, "title", doc.title)) fail("bad escaped title", d);
    doc.colorModel = int16_t(d.attribute("colorModel").as_int(kDocCMYKColor));
    if (doc.colorModel < kDocGrayColor || doc.colorModel > kDocCMYKColor) fail("bad colour model", d);
    doc.rulerUnits = int16_t(d.attribute("rulerUnits").as_int(kMillimetersUnits));
    if (!rectFrom(d.attribute("bleed").value(), doc.bleed) || !rectFrom(d.attribute("canvas").value(), doc.canvas) ||
        !rectFrom(d.attribute("pageTiling").value(), doc.pageTiling))
      fail("bad document rectangle", d);
    std::vector<double> v;
    if (!parseNumbers(d.attribute("view").value(), v) || v.size() != 5) fail("bad view", d);
    doc.view.bounds = {v[0], v[1], v[2], v[3]};
    doc.view.zoom = v[4];
    doc.alignToPixelGrid = isTrue(d.attribute("alignToPixelGrid"));
    for (pugi::xml_node c : md.children("q:customColor")) {
      AICustomColor def;
      int kind = c.attribute("kind").as_int(-1);
      if (kind < 0 || kind > 2 || !parseNumbers(c.attribute("values").value(), v) || v.size() != 4)
        fail("bad custom colour", c);
      def.kind = AICustomColorKind(kind);
      std::copy(v.begin(), v.end(), def.v);
      def.spot = isTrue(c.attribute("spot"));
      std::string name = c.attribute("name").value();
      if (name.empty() || doc.findCustomColor(name)) fail("bad custom colour name", c);
      doc.customColors.push_back(std::make_unique<CustomColorRecord>(CustomColorRecord{name, def}));
    }
    for (pugi::xml_node p : md.children("q:pattern"))
      doc.patterns.push_back(std::make_unique<PatternRecord>(
          PatternRecord{p.attribute("name").value(), color(p.attribute("color").value(), p)}));
    for (pugi::xml_node g : md.children("q:gradient")) {
      auto rec = std::make_unique<GradientRecord>();
      rec->name = g.attribute("name").value();
      for (pugi::xml_node s : g.children("q:stop"))
        rec->stops.push_back({s.attribute("ramp").as_double(), color(s.attribute("color").value(), s)});
      doc.gradients.push_back(std::move(rec));
    }
    for (pugi::xml_node s : md.children("q:swatch"))
      doc.swatches.push_back(std::make_unique<SwatchRecord>(
          SwatchRecord{s.attribute("name").value(), color(s.attribute("color").value(), s)}));
    if (pugi::xml_node cs = d.child("q:currentStyle")) doc.currentStyle = style(cs);
    for (pugi::xml_node ab : md.children("q:artboard")) {
      Artboard a;
      if (!rectFrom(ab.attribute("rect").value(), a.rect) || !(a.rect.right > a.rect.left && a.rect.top > a.rect.bottom))
        fail("bad artboard", ab);
      if (!getTextAttribute(ab, "name", a.name)) fail("bad escaped artboard name", ab);
      if (doc.artboards.size() >= size_t(kMaxArtboardCount)) fail("too many artboards", ab);
      doc.artboards.push_back(a);
    }
    if (doc.artboards.empty()) fail("a document needs an artboard", md);
    doc.activeArtboard = std::clamp(d.attribute("activeArtboard").as_int(0), 0, int(doc.artboards.size()) - 1);
  }

  void read(pugi::xml_node root) {
    metadata(root.child("metadata"));
    Layer* last = nullptr;
    for (pugi::xml_node c : root.children()) {
      if (c.type() != pugi::node_element) continue;
      const std::string name = c.name();
      if (name == "g" && c.attribute("q:layer")) {
        std::string title;
        if (!getTextAttribute(c, "q:layer", title)) fail("bad escaped layer title", c);
        Layer* l = last = doc.addLayer(title, 0);  // file order runs bottom to top
        l->group->alive = true;
        l->visible = !c.attribute("q:visible") || isTrue(c.attribute("q:visible"));
        l->editable = !c.attribute("q:editable") || isTrue(c.attribute("q:editable"));
        if (isTrue(c.attribute("q:current"))) doc.currentLayer = l;
        // A layer an editor moved as a whole moves its art.
        const AIRealMatrix inner = concat(transformOf(c), kFlipY);
        common(c, l->group, inner, 0);
        for (pugi::xml_node a : c.children()) art(a, inner, l->group, 1);
      } else if (name.find(':') == std::string::npos && name != "metadata" && name != "defs" && name != "title" &&
                 name != "desc") {
        // Art an editor put outside the layers joins the layer below it.
        if (!last) {
          last = doc.addLayer("レイヤー 1", 0);
          last->group->alive = true;
        }
        art(c, kFlipY, last->group, 1);
      }
    }
    if (doc.layers.empty()) fail("a document needs a layer", root);
    bindStories();
  }

  // What could not be read or shown as written, for the user.
  std::string notes() const {
    std::string message = plain->message();
    for (const std::string& note : editorNotes) message += (message.empty() ? "" : "; ") + note;
    if (!missingFonts.empty()) {
      message += std::string(message.empty() ? "" : "; ") + "fonts not installed, shown in the default font:";
      for (const std::string& f : missingFonts) message += " " + f;
    }
    return message;
  }

  std::set<std::string> missingFonts;
  // What an editor changed of the host's objects that the model cannot take.
  std::vector<std::string> editorNotes;
};

}  // namespace

namespace {

constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_wconv_attribute;

// The document of a parsed file.
ASErr readParsed(const pugi::xml_document& x, const pugi::xml_parse_result& r, const std::string& baseDir,
                 std::unique_ptr<Document>* out, std::string* message) {
  if (r.status == pugi::status_out_of_memory) {  // memory, not bad XML
    *message = std::string(kNoMemoryText) + " the document could not be read in the memory the process may use";
    return kOutOfMemoryErr;
  }
  if (!r) {
    *message = std::string("the file is not well-formed XML: ") + r.description() + " at byte " +
               std::to_string(r.offset);
    return kBadDocumentFileErr;
  }
  // The readers look names up by the prefixes the host writes.
  resolveNamespaces(x);
  pugi::xml_node root = x.child("svg");
  if (!root) {
    *message = "the file is not an SVG document";
    return kBadDocumentFileErr;
  }
  auto doc = std::make_unique<Document>();
  doc->recording = false;
  NativeReader reader(*doc, baseDir);
  reader.plain = makePlainElements(*doc, baseDir, &reader);
  try {
    if (root.child("metadata").child("q:document")) {
      reader.read(root);
      *message = reader.notes();
    } else {
      // Plain SVG from other editors (see svg_import.cpp), with any of the host's
      // objects an editor put in it.
      if (ASErr err = reader.plain->readDocument(root, message)) return err;
      reader.bindStories();
      if (!reader.missingFonts.empty() || !reader.editorNotes.empty()) *message = reader.notes();
    }
  } catch (const ReadError& e) {
    *message = "the document cannot be read: " + e.message;
    return kBadDocumentFileErr;
  }
  doc->recording = true;
  doc->modified = false;
  for (auto& l : doc->layers) l->group->alive = true;
  *out = std::move(doc);
  return kNoErr;
}

}  // namespace

ASErr readDocumentFromMemory(const std::string& text, const std::string& baseDir, std::unique_ptr<Document>* out,
                             std::string* message) {
  out->reset();
  message->clear();
  pugi::xml_document x;
  const pugi::xml_parse_result r = x.load_buffer(text.data(), text.size(), kParseOptions);
  return readParsed(x, r, baseDir, out, message);
}

ASErr readDocumentInPlace(std::vector<unsigned char>& bytes, const std::string& baseDir,
                          std::unique_ptr<Document>* out, std::string* message) {
  out->reset();
  message->clear();
  pugi::xml_document x;
  const pugi::xml_parse_result r = x.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions);
  return readParsed(x, r, baseDir, out, message);
}

}  // namespace quox::host
