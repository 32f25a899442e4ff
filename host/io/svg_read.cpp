// Reads SVG documents: the host's own files exactly, and plain SVG from other editors
// as far as the art model can hold it (what it cannot is named in the message).
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "host/io/document_file.h"
#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/svg_common.h"
#include "host/io/svg_path.h"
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

struct NativeReader {
  Document& doc;
  std::string baseDir;
  std::map<int, std::shared_ptr<Story>> stories;
  std::map<int, std::vector<uint64_t>> storyFrames;
  size_t textCharacters = 0;
  std::map<uint64_t, ArtObject*> framesBySerial;
  std::map<ArtObject*, int> frameStory;

  [[noreturn]] void fail(const std::string& what, pugi::xml_node n) {
    throw ReadError{what + " (element <" + std::string(n.name()) + "> at byte " + std::to_string(n.offset_debug()) + ")"};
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

  void common(pugi::xml_node n, ArtObject* a, int depth) {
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
    if (pugi::xml_node m = n.child("q:mask")) {
      ArtObject* holder = doc.createArt(kGroupArt);
      for (pugi::xml_node c : m.children()) art(c, holder, depth + 1);
      if (holder->firstChild) {
        a->opacityMask = holder->firstChild;
        ArtObject* mask = holder->firstChild;
        mask->parent = nullptr;
        mask->above = mask->below = nullptr;
        holder->firstChild = holder->lastChild = nullptr;
        mask->alive = false;
      }
    }
  }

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

  void art(pugi::xml_node n, ArtObject* parent, int depth) {
    if (depth > kMaxDepth) fail("art nested too deeply", n);
    std::string name = n.name();
    std::string type = n.attribute("q:type").value();
    if (n.type() != pugi::node_element || name.rfind("q:", 0) == 0 || name == "tspan") return;
    if (name == "path" && type.empty()) {
      ArtObject* a = add(kPathArt, parent);
      segments(n, a);
      a->style = style(n);
      common(n, a, depth);
    } else if (name == "path" && type == "compound") {
      ArtObject* a = add(kCompoundPathArt, parent);
      a->style = style(n);
      common(n, a, depth);
      for (pugi::xml_node m : n.children("q:member")) {
        ArtObject* p = add(kPathArt, a);
        segments(m, p);
        p->style = style(m);
        common(m, p, depth + 1);
      }
    } else if (name == "g" && (type == "group" || type == "plugin")) {
      ArtObject* a = add(type == "group" ? kGroupArt : kPluginArt, parent);
      common(n, a, depth);
      for (pugi::xml_node c : n.children()) art(c, a, depth + 1);
    } else if (name == "text" && type == "text") {
      text(n, add(kTextFrameArt, parent), depth);
    } else if (name == "image" && (type == "placed" || type == "raster")) {
      image(n, add(type == "placed" ? kPlacedArt : kRasterArt, parent), depth);
    } else if (name == "title" || name == "desc" || name == "metadata") {
      // nothing to hold
    } else {
      fail("unexpected element in a host document", n);
    }
  }

  void text(pugi::xml_node n, ArtObject* a, int depth) {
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
    common(n, a, depth);
    int id = n.attribute("q:story").as_int(-1);
    uint64_t serial = n.attribute("q:serial").as_ullong(0);
    if (id < 0) fail("text without a story", n);
    framesBySerial[serial] = a;
    frameStory[a] = id;
    if (pugi::xml_node st = n.child("q:story")) {
      if (stories.count(id)) fail("story written twice", st);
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
      for (double v : fr) storyFrames[id].push_back(uint64_t(v));
    }
  }

  void image(pugi::xml_node n, ArtObject* a, int depth) {
    a->image = std::make_unique<ImageData>();
    ImageData& im = *a->image;
    if (!parseMatrix(n.attribute("q:matrix").value(), im.matrix)) fail("bad image matrix", n);
    if (!getTextAttribute(n, "q:file", im.filePath)) fail("bad escaped file name", n);
    im.linked = isTrue(n.attribute("q:linked"));
    std::vector<double> px;
    if (!parseNumbers(n.attribute("q:pixels").value(), px) || px.size() != 2) fail("bad image size", n);
    im.pixelWidth = int(px[0]);
    im.pixelHeight = int(px[1]);
    std::string href = n.attribute("xlink:href").value();
    if (!im.linked && href.rfind("data:", 0) == 0) {
      size_t comma = href.find(',');
      if (comma == std::string::npos || !base64Decode(std::string_view(href).substr(comma + 1), im.embedded))
        fail("bad embedded image", n);
    }
    common(n, a, depth);
  }

  // Shares each story among its frames in thread order.
  void bindStories() {
    for (auto& [frame, id] : frameStory) {
      auto it = stories.find(id);
      if (it == stories.end()) throw ReadError{"a text refers to a story the file does not hold"};
      frame->text->story = it->second;
    }
    for (auto& [id, serials] : storyFrames) {
      Story& s = *stories[id];
      for (uint64_t serial : serials) {
        auto f = framesBySerial.find(serial);
        if (f == framesBySerial.end() || frameStory[f->second] != id) throw ReadError{"a thread names a missing frame"};
        s.frames.push_back(f->second);
      }
      s.normalise();
    }
    for (auto& [frame, id] : frameStory) {
      Story& s = *stories[id];
      if (std::find(s.frames.begin(), s.frames.end(), frame) == s.frames.end()) s.frames.push_back(frame);
    }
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
    for (pugi::xml_node g : root.children("g")) {
      if (!g.attribute("q:layer")) fail("art outside a layer", g);
      std::string title;
      if (!getTextAttribute(g, "q:layer", title)) fail("bad escaped layer title", g);
      Layer* l = doc.addLayer(title, 0);  // file order runs bottom to top
      l->group->alive = true;
      l->visible = !g.attribute("q:visible") || isTrue(g.attribute("q:visible"));
      l->editable = !g.attribute("q:editable") || isTrue(g.attribute("q:editable"));
      if (isTrue(g.attribute("q:current"))) doc.currentLayer = l;
      common(g, l->group, 0);
      for (pugi::xml_node c : g.children()) art(c, l->group, 1);
    }
    if (doc.layers.empty()) fail("a document needs a layer", root);
    bindStories();
  }

  std::set<std::string> missingFonts;
};

}  // namespace

// Plain SVG from other editors: see svg_import.cpp.
ASErr importPlainSvg(pugi::xml_node root, const std::string& baseDir, Document& doc, std::string* message);

ASErr readDocumentFromMemory(const std::string& text, const std::string& baseDir, std::unique_ptr<Document>* out,
                             std::string* message) {
  out->reset();
  message->clear();
  pugi::xml_document x;
  unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_wconv_attribute;
  pugi::xml_parse_result r = x.load_buffer(text.data(), text.size(), options);
  if (!r) {
    *message = std::string("the file is not well-formed XML: ") + r.description() + " at byte " +
               std::to_string(r.offset);
    return kBadDocumentFileErr;
  }
  pugi::xml_node root = x.child("svg");
  if (!root) {
    *message = "the file is not an SVG document";
    return kBadDocumentFileErr;
  }
  auto doc = std::make_unique<Document>();
  doc->recording = false;
  if (root.child("metadata").child("q:document")) {
    NativeReader reader{*doc, baseDir, {}, {}, 0, {}, {}, {}};
    try {
      reader.read(root);
    } catch (const ReadError& e) {
      *message = "the document cannot be read: " + e.message;
      return kBadDocumentFileErr;
    }
    if (!reader.missingFonts.empty()) {
      *message = "fonts not installed, shown in the default font:";
      for (const std::string& f : reader.missingFonts) *message += " " + f;
    }
  } else {
    ASErr err = importPlainSvg(root, baseDir, *doc, message);
    if (err) return err;
  }
  doc->recording = true;
  doc->modified = false;
  for (auto& l : doc->layers) l->group->alive = true;
  *out = std::move(doc);
  return kNoErr;
}

}  // namespace quox::host
