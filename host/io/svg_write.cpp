// Writes a document as SVG: plain SVG a browser shows, with the host's own namespace
// carrying what SVG lacks so that reading it back gives the same document.
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "host/io/document_file.h"
#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/svg_common.h"
#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"

namespace quox::host {

using namespace svg;

namespace {

const char* capName(AILineCap c) {
  switch (c) {
    case AILineCap::kAIRoundCap: return "round";
    case AILineCap::kAIProjectingCap: return "square";
    default: return "butt";
  }
}
const char* joinName(AILineJoin j) {
  switch (j) {
    case AILineJoin::kAIRoundJoin: return "round";
    case AILineJoin::kAIBevelJoin: return "bevel";
    default: return "miter";
  }
}

// SVG's y runs down: every point is written with its y negated.
std::string svgMatrix(const AIRealMatrix& m) {
  return "matrix(" + num(m.a) + " " + num(-m.b) + " " + num(-m.c) + " " + num(m.d) + " " + num(m.tx) + " " +
         num(-m.ty) + ")";
}

struct Writer {
  const Document& doc;
  std::map<const Story*, int> storyIds;
  std::map<const ArtObject*, int> frameIds;  // text frames numbered in file order

  void numberFrames(ArtObject* a) {
    if (a->type == kTextFrameArt) frameIds.emplace(a, int(frameIds.size()));
    forEachChildBottomUp(a, [&](ArtObject* c) { numberFrames(c); });
  }

  void style(pugi::xml_node n, const AIPathStyle& s) {
    n.append_attribute("fill") = s.fillPaint ? cssColor(s.fill.color).c_str() : "none";
    n.append_attribute("stroke") = s.strokePaint ? cssColor(s.stroke.color).c_str() : "none";
    if (s.strokePaint) {
      n.append_attribute("stroke-width") = num(s.stroke.width).c_str();
      n.append_attribute("stroke-linecap") = capName(s.stroke.cap);
      n.append_attribute("stroke-linejoin") = joinName(s.stroke.join);
      n.append_attribute("stroke-miterlimit") = num(s.stroke.miterLimit).c_str();
    }
    if (s.evenodd) n.append_attribute("fill-rule") = "evenodd";
    n.append_attribute("q:paint") = (std::string(s.fillPaint ? "1" : "0") + (s.strokePaint ? " 1" : " 0")).c_str();
    n.append_attribute("q:fill") = colorText(s.fill.color).c_str();
    n.append_attribute("q:stroke") = colorText(s.stroke.color).c_str();
    n.append_attribute("q:line") = (num(s.stroke.width) + " " + std::to_string(int(s.stroke.cap)) + " " +
                                    std::to_string(int(s.stroke.join)) + " " + num(s.stroke.miterLimit))
                                       .c_str();
    std::string dash = num(s.stroke.dash.offset);
    for (int i = 0; i < s.stroke.dash.length && i < kMaxDashComponents; ++i) dash += " " + num(s.stroke.dash.array[i]);
    n.append_attribute("q:dash") = dash.c_str();
    n.append_attribute("q:flags") = (std::to_string(s.fill.overprint) + " " + std::to_string(s.stroke.overprint) + " " +
                                     std::to_string(s.evenodd) + " " + std::to_string(s.clip) + " " +
                                     std::to_string(s.lockClip) + " " + num(s.resolution))
                                        .c_str();
  }

  void common(pugi::xml_node n, ArtObject* a) {
    if (!a->name.empty()) setTextAttribute(n, "q:name", a->name);
    if (a->attrs) n.append_attribute("q:attrs") = a->attrs;
    if (a->attrs & kArtHidden) n.append_attribute("display") = "none";
    if (a->opacity != 1) {
      n.append_attribute("opacity") = num(a->opacity).c_str();
      n.append_attribute("q:opacity") = num(a->opacity).c_str();
    }
    if (a->blend != AIBlendingMode::kAINormalBlendingMode) n.append_attribute("q:blend") = int(a->blend);
    for (auto& t : a->tags) {
      pugi::xml_node tn = n.append_child("q:tag");
      tn.append_attribute("name") = t->name.c_str();
      switch (t->kind) {
        case TagKind::String:
          tn.append_attribute("type") = "string";
          if (isXmlText(t->s)) {
            tn.append_attribute("value") = t->s.c_str();
          } else {
            tn.append_attribute("encoding") = kEscapedEncoding;
            tn.append_attribute("value") = escapeBytes(t->s).c_str();
          }
          break;
        case TagKind::Integer:
          tn.append_attribute("type") = "integer";
          tn.append_attribute("value") = t->i;
          break;
        case TagKind::Real:
          tn.append_attribute("type") = "real";
          tn.append_attribute("value") = num(t->r).c_str();
          break;
        case TagKind::Boolean:
          tn.append_attribute("type") = "boolean";
          tn.append_attribute("value") = t->b ? "1" : "0";
          break;
      }
    }
    if (a->opacityMask) {
      pugi::xml_node m = n.append_child("q:mask");
      art(m, a->opacityMask);
    }
  }

  void pathAttrs(pugi::xml_node n, ArtObject* a) {
    n.append_attribute("q:d") = segmentsText(a->segments).c_str();
    if (a->closed) n.append_attribute("q:closed") = 1;
    if (a->guide) n.append_attribute("q:guide") = 1;
    if (a->centerPointVisible) n.append_attribute("q:center-point") = 1;
  }

  void art(pugi::xml_node parent, ArtObject* a) {
    switch (a->type) {
      case kPathArt: {
        pugi::xml_node n = parent.append_child("path");
        n.append_attribute("d") = pathData(a->segments, a->closed).c_str();
        pathAttrs(n, a);
        style(n, a->style);
        common(n, a);
        break;
      }
      case kCompoundPathArt: {
        pugi::xml_node n = parent.append_child("path");
        std::string d;
        forEachChildBottomUp(a, [&](ArtObject* c) { d += pathData(c->segments, c->closed); });
        n.append_attribute("d") = d.c_str();
        n.append_attribute("q:type") = "compound";
        style(n, a->style);
        common(n, a);
        forEachChildBottomUp(a, [&](ArtObject* c) {
          pugi::xml_node m = n.append_child("q:member");
          pathAttrs(m, c);
          style(m, c->style);
          common(m, c);
        });
        break;
      }
      case kGroupArt:
      case kPluginArt: {
        pugi::xml_node n = parent.append_child("g");
        n.append_attribute("q:type") = a->type == kGroupArt ? "group" : "plugin";
        common(n, a);
        forEachChildBottomUp(a, [&](ArtObject* c) { art(n, c); });
        break;
      }
      case kTextFrameArt:
        text(parent, a);
        break;
      case kPlacedArt:
      case kRasterArt:
        image(parent, a);
        break;
      default:
        break;
    }
  }

  void text(pugi::xml_node parent, ArtObject* a) {
    TextFrameData& t = *a->text;
    Story& s = *t.story;
    pugi::xml_node n = parent.append_child("text");
    n.append_attribute("q:type") = "text";
    n.append_attribute("q:kind") = int(t.kind);
    n.append_attribute("q:orient") = int(t.orientation);
    n.append_attribute("q:matrix") = matrixText(t.matrix).c_str();
    if (t.kind != TextFrameKind::Point) {
      n.append_attribute("q:path") = segmentsText(t.path).c_str();
      n.append_attribute("q:pathClosed") = t.pathClosed ? 1 : 0;
    }
    auto [it, fresh] = storyIds.try_emplace(&s, int(storyIds.size()));
    n.append_attribute("q:story") = it->second;
    n.append_attribute("transform") = svgMatrix(t.matrix).c_str();
    n.append_attribute("xml:space") = "preserve";
    common(n, a);
    if (fresh) {  // the story is written once, with its first frame in the file
      pugi::xml_node st = n.append_child("q:story");
      setTextAttribute(st, "text", utf16ToUtf8(s.text));
      std::string j;
      for (int16_t v : s.justification) j += std::to_string(v) + " ";
      st.append_attribute("para") = j.c_str();
      for (const CharRun& r : s.runs) {
        pugi::xml_node rn = st.append_child("q:run");
        const CharFeatures& f = r.features;
        rn.append_attribute("len") = unsigned(r.length);
        rn.append_attribute("font") = f.font ? f.font->name.c_str() : "";
        rn.append_attribute("size") = num(f.size).c_str();
        rn.append_attribute("tracking") = f.tracking;
        rn.append_attribute("scale") = (num(f.hScale) + " " + num(f.vScale)).c_str();
        rn.append_attribute("leading") = f.autoLeading ? "auto" : num(f.leading).c_str();
        rn.append_attribute("fill") = f.fillPaint ? colorText(f.fill).c_str() : "";
        rn.append_attribute("overprint") = f.fillOverprint ? 1 : 0;
      }
      // Frames are listed in thread order with the first one.
      std::string frames;
      for (ArtObject* f : s.frames)
        if (f->alive && frameIds.count(f)) frames += std::to_string(frameIds[f]) + " ";
      st.append_attribute("frames") = frames.c_str();
    }
    n.append_attribute("q:serial") = frameIds[a];
    // What a viewer shows: the laid-out lines.
    for (const LaidLine& line : frameLayout(a).lines) {
      if (line.glyphs.empty()) continue;
      const CharFeatures& f = *line.glyphs.front().features;
      pugi::xml_node ts = n.append_child("tspan");
      std::string xs, ys;
      for (const PlacedGlyph& g : line.glyphs) {
        xs += num(g.origin.h) + " ";
        ys += num(-g.origin.v) + " ";
      }
      ts.append_attribute("x") = xs.c_str();
      ts.append_attribute("y") = ys.c_str();
      const FontRecord* font = f.font ? f.font : defaultFont();
      if (font) ts.append_attribute("font-family") = font->family.c_str();
      ts.append_attribute("font-size") = num(f.size).c_str();
      ts.append_attribute("fill") = f.fillPaint ? cssColor(f.fill).c_str() : "none";
      std::u16string shown;
      for (const PlacedGlyph& g : line.glyphs) {
        size_t i = g.charIndex;
        nextCodePoint(s.text, i);
        shown += s.text.substr(g.charIndex, i - g.charIndex);
      }
      ts.text() = xmlCharactersOnly(shown).c_str();
    }
  }

  void image(pugi::xml_node parent, ArtObject* a) {
    pugi::xml_node n = parent.append_child("image");
    const ImageData& im = *a->image;
    n.append_attribute("q:type") = a->type == kPlacedArt ? "placed" : "raster";
    n.append_attribute("q:matrix") = matrixText(im.matrix).c_str();
    setTextAttribute(n, "q:file", im.filePath);
    n.append_attribute("q:linked") = im.linked ? 1 : 0;
    n.append_attribute("q:pixels") = (std::to_string(im.pixelWidth) + " " + std::to_string(im.pixelHeight)).c_str();
    n.append_attribute("width") = 1;
    n.append_attribute("height") = 1;
    n.append_attribute("preserveAspectRatio") = "none";
    const AIRealMatrix& m = im.matrix;
    n.append_attribute("transform") = ("matrix(" + num(m.a) + " " + num(-m.b) + " " + num(-m.c) + " " + num(m.d) +
                                       " " + num(m.c + m.tx) + " " + num(-(m.d + m.ty)) + ")")
                                          .c_str();
    if (im.linked || im.embedded.empty()) {
      // Only viewers read the reference (the file name is q:file); a URI takes %XX.
      n.append_attribute("xlink:href") = (isXmlText(im.filePath) ? im.filePath : escapeBytes(im.filePath)).c_str();
    } else {
      const char* mime = imageKind(im.embedded) == ImageKind::Jpeg ? "image/jpeg" : "image/png";
      n.append_attribute("xlink:href") = (std::string("data:") + mime + ";base64," + base64Encode(im.embedded)).c_str();
    }
    common(n, a);
  }

  void metadata(pugi::xml_node root) {
    pugi::xml_node md = root.append_child("metadata");
    pugi::xml_node d = md.append_child("q:document");
    setTextAttribute(d, "title", doc.title);
    d.append_attribute("colorModel") = doc.colorModel;
    d.append_attribute("rulerUnits") = doc.rulerUnits;
    d.append_attribute("bleed") = (num(doc.bleed.left) + " " + num(doc.bleed.top) + " " + num(doc.bleed.right) + " " +
                                   num(doc.bleed.bottom))
                                      .c_str();
    d.append_attribute("canvas") = (num(doc.canvas.left) + " " + num(doc.canvas.top) + " " + num(doc.canvas.right) +
                                    " " + num(doc.canvas.bottom))
                                       .c_str();
    const AIRealRect& v = doc.view.bounds;
    d.append_attribute("view") = (num(v.left) + " " + num(v.top) + " " + num(v.right) + " " + num(v.bottom) + " " +
                                  num(doc.view.zoom))
                                     .c_str();
    const AIRealRect& p = doc.pageTiling;
    d.append_attribute("pageTiling") =
        (num(p.left) + " " + num(p.top) + " " + num(p.right) + " " + num(p.bottom)).c_str();
    d.append_attribute("activeArtboard") = doc.activeArtboard;
    d.append_attribute("alignToPixelGrid") = doc.alignToPixelGrid ? 1 : 0;
    pugi::xml_node cs = d.append_child("q:currentStyle");
    style(cs, doc.currentStyle);
    for (const Artboard& ab : doc.artboards) {
      pugi::xml_node n = md.append_child("q:artboard");
      n.append_attribute("rect") = (num(ab.rect.left) + " " + num(ab.rect.top) + " " + num(ab.rect.right) + " " +
                                    num(ab.rect.bottom))
                                       .c_str();
      setTextAttribute(n, "name", ab.name);
    }
    for (auto& c : doc.customColors) {
      if (!c->name.empty() && c->name[0] == '\x01') continue;  // undone
      pugi::xml_node n = md.append_child("q:customColor");
      n.append_attribute("name") = c->name.c_str();
      n.append_attribute("kind") = int(c->def.kind);
      n.append_attribute("values") =
          (num(c->def.v[0]) + " " + num(c->def.v[1]) + " " + num(c->def.v[2]) + " " + num(c->def.v[3])).c_str();
      n.append_attribute("spot") = c->def.spot ? 1 : 0;
    }
    for (auto& p2 : doc.patterns) {
      pugi::xml_node n = md.append_child("q:pattern");
      n.append_attribute("name") = p2->name.c_str();
      n.append_attribute("color") = colorText(p2->representative).c_str();
    }
    for (auto& g : doc.gradients) {
      pugi::xml_node n = md.append_child("q:gradient");
      n.append_attribute("name") = g->name.c_str();
      for (const AIGradientStop& s : g->stops) {
        pugi::xml_node sn = n.append_child("q:stop");
        sn.append_attribute("ramp") = num(s.rampPoint).c_str();
        sn.append_attribute("color") = colorText(s.color).c_str();
      }
    }
    for (auto& s : doc.swatches) {
      pugi::xml_node n = md.append_child("q:swatch");
      n.append_attribute("name") = s->name.c_str();
      n.append_attribute("color") = colorText(s->color).c_str();
    }
  }

  void write(pugi::xml_document& x) {
    pugi::xml_node root = x.append_child("svg");
    root.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    root.append_attribute("xmlns:q") = kNamespace;
    AIRealRect page = doc.artboards.empty() ? AIRealRect{0, 792, 612, 0} : doc.artboards.front().rect;
    double w = page.right - page.left, h = page.top - page.bottom;
    root.append_attribute("width") = (num(w) + "pt").c_str();
    root.append_attribute("height") = (num(h) + "pt").c_str();
    root.append_attribute("viewBox") = (num(page.left) + " " + num(-page.top) + " " + num(w) + " " + num(h)).c_str();
    metadata(root);
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) numberFrames((*it)->group);
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) {
      const Layer& l = **it;
      pugi::xml_node g = root.append_child("g");
      setTextAttribute(g, "q:layer", l.title);
      g.append_attribute("q:visible") = l.visible ? 1 : 0;
      g.append_attribute("q:editable") = l.editable ? 1 : 0;
      if (&l == doc.currentLayer) g.append_attribute("q:current") = 1;
      if (!l.visible) g.append_attribute("display") = "none";
      common(g, l.group);
      forEachChildBottomUp(l.group, [&](ArtObject* c) { art(g, c); });
    }
  }
};

}  // namespace

std::string writeDocumentToString(const Document& doc) {
  pugi::xml_document x;
  Writer w{doc, {}, {}};
  w.write(x);
  std::ostringstream os;
  x.save(os, "  ", pugi::format_default | pugi::format_no_escapes * 0, pugi::encoding_utf8);
  return os.str();
}

}  // namespace quox::host
