// The art object of the document model: one node of a document's art tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/sdk/AIArt.h"

namespace quox::host {

struct TextFrameData;

// A path style, shared by the art that has the same one: a style is some 400 bytes,
// most art never changes it, and a barcode's bars all have one style. Read through
// -> or as a const reference; a change gives the art a style of its own.
class PathStyleRef {
 public:
  PathStyleRef();  // the default style
  PathStyleRef(const AIPathStyle& style);  // NOLINT: a style is assigned as it is
  const AIPathStyle& operator*() const { return *p_; }
  const AIPathStyle* operator->() const { return p_.get(); }
  operator const AIPathStyle&() const { return *p_; }  // NOLINT
  friend bool operator==(const PathStyleRef& a, const PathStyleRef& b) { return a.p_ == b.p_ || *a.p_ == *b.p_; }

 private:
  std::shared_ptr<const AIPathStyle> p_;
};

enum class TagKind { String, Integer, Real, Boolean };

// Fields ordered largest first: a label holds some ninety tags, and the padding saved
// puts each in a smaller allocation.
struct Tag {
  std::string name;
  std::string s;
  double r = 0;
  int32_t i = 0;
  TagKind kind = TagKind::String;
  bool b = false;
  friend bool operator==(const Tag&, const Tag&) = default;
};

// Placed (linked or embedded file) and raster (embedded pixels) art.
struct ImageData {
  std::string filePath;           // the file the art is linked to or was embedded from; may be empty
  bool linked = true;             // placed art: linked; raster art is always embedded
  std::vector<unsigned char> embedded;  // file bytes when embedded (PNG or JPEG)
  int pixelWidth = 0;
  int pixelHeight = 0;
  // Maps the unit square of the image, (0,0) bottom-left .. (1,1) top-right, into the document.
  AIRealMatrix matrix;
  friend bool operator==(const ImageData&, const ImageData&) = default;
};

}  // namespace quox::host

// Kept in the global namespace: the plug-in names handles ArtObject*.
struct ArtObject {
  // The small fields come first and the blending mode last, beside the private
  // attributes: ten thousand labels hold half a million objects, and without the
  // padding each fits a smaller allocation.
  int16_t type = kUnknownArt;
  bool alive = true;
  // Paths' flags (their segments and style follow below).
  bool closed = false;
  bool guide = false;
  bool centerPointVisible = false;  // the path's centre point is shown

  quox::host::Document* doc = nullptr;
  quox::host::Layer* layerOfGroup = nullptr;  // set on a layer's own group only
  uint64_t serial = 0;  // creation order in the document, for stable file ids
  // The document's command that first placed the art, and the one in which its presence
  // follows from a new container's (undo records it needs none of: see Document::record).
  uint32_t freshIn = 0;
  uint32_t ownedIn = 0;

  // Tree links. Children run from the top of the stacking order (first) down (last).
  ArtObject* parent = nullptr;
  ArtObject* firstChild = nullptr;
  ArtObject* lastChild = nullptr;
  ArtObject* above = nullptr;  // prior sibling (towards the top)
  ArtObject* below = nullptr;  // next sibling (towards the bottom)

  std::string name;   // UTF-8; empty: the default name
  double opacity = 1;
  ArtObject* opacityMask = nullptr;  // a detached group owned by the document

  // Paths.
  std::vector<AIPathSegment> segments;
  quox::host::PathStyleRef style;

  std::vector<std::unique_ptr<quox::host::Tag>> tags;
  std::unique_ptr<quox::host::TextFrameData> text;
  std::unique_ptr<quox::host::ImageData> image;
  AIBlendingMode blend = AIBlendingMode::kAINormalBlendingMode;

  ArtObject();
  ~ArtObject();
  bool isContainer() const {
    return type == kGroupArt || type == kCompoundPathArt || type == kPluginArt;
  }
  // kArtSelected (what counts is the leaves'), kArtLocked, kArtHidden. Only the document
  // writes them, so that its list of selected art stays true.
  int32_t attrs() const { return attrs_; }

 private:
  friend class quox::host::Document;
  int32_t attrs_ = 0;
};

namespace quox::host {

// Tree walks shared by the model, files and rendering.
template <class F>
void forEachChild(ArtObject* art, F&& f) {
  for (ArtObject* c = art->firstChild; c; c = c->below) f(c);
}
// Children bottom to top (painting order).
template <class F>
void forEachChildBottomUp(ArtObject* art, F&& f) {
  for (ArtObject* c = art->lastChild; c; c = c->above) f(c);
}

Tag* findTag(ArtObject* art, std::string_view name);

}  // namespace quox::host
