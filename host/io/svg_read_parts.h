// The two readers of an SVG file, each handing the other the elements it does not
// read: the host's own objects (tagged groups, texts with their stories, paths with
// their model data) may sit in any SVG an editor saved, and plain SVG elements an
// editor added may sit in a host document.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host/model/document.h"

namespace quox::host::svg {

// y down to y up: SVG's user space against the document's.
inline constexpr AIRealMatrix kFlipY{1, 0, 0, -1, 0, 0};

// The transform attribute of an element (identity when it has none); false for one
// that does not parse.
bool elementTransform(pugi::xml_node n, AIRealMatrix& m);

// The host's objects. `context` maps the user space of the element's parent onto the
// document (y up); the object is placed where a viewer draws it.
class HostElements {
 public:
  virtual ~HostElements() = default;
  // Whether the element is one of the host's objects (its model data is there).
  virtual bool owns(pugi::xml_node n) const = 0;
  virtual void read(pugi::xml_node n, const AIRealMatrix& context, ArtObject* parent, int depth) = 0;
  // The host's tags written inside a plain element, and the name an editor gave it.
  virtual void tagsAndName(pugi::xml_node n, ArtObject* art) = 0;
};

// The look a viewer gives an element by SVG's cascade: its own declarations (its
// style over its attributes) over what it inherits, SVG's initial values under all.
struct ViewerLook {
  bool fillPaint = true, strokePaint = false;
  AIColor fill, stroke;  // RGB
  double strokeWidth = 1;  // user units
  AILineCap cap = AILineCap::kAIButtCap;
  AILineJoin join = AILineJoin::kAIMiterJoin;
  double miterLimit = 4;
  std::vector<double> dashes;  // user units, of an even count; empty: solid
  double dashOffset = 0;
  bool evenodd = false;
  // The texts the look comes from, by property: the element's own or inherited.
  std::map<std::string, std::string> declared;
};

// Plain SVG elements, read as in a plain SVG file with SVG's initial style.
class PlainElements {
 public:
  virtual ~PlainElements() = default;
  virtual ViewerLook look(pugi::xml_node n) = 0;
  virtual void read(pugi::xml_node n, const AIRealMatrix& context, ArtObject* parent, int depth) = 0;
  // A whole plain SVG file: its page and its elements, into one layer.
  virtual ASErr readDocument(pugi::xml_node root, std::string* message) = 0;
  // What could not be read, for the user ("" when nothing).
  virtual std::string message() const = 0;
};

std::unique_ptr<PlainElements> makePlainElements(Document& doc, const std::string& baseDir, HostElements* host);

}  // namespace quox::host::svg
