// Bounds, transforms, attributes, selection and matching over the art tree.
#include "host/model/art_ops.h"

#include <cmath>

#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"

namespace quox::host {

// ---------------------------------------------------------------- bounds

static AIRealRect pathBounds(ArtObject* art, const AIRealMatrix* m, int32_t flags) {
  std::vector<AIPathSegment> segs = art->segments;
  if (m) transformSegments(segs, *m);
  AIRealRect r = segmentBounds(segs, art->closed);
  if ((flags & kVisibleBounds) && art->style->strokePaint && art->type == kPathArt) {
    double w = art->style->stroke.width;
    if (m) w *= std::sqrt(std::fabs(determinant(*m)));
    r = inflate(r, w / 2);
  }
  return r;
}

AIRealRect artBounds(ArtObject* art, const AIRealMatrix* m, int32_t flags) {
  AIRealRect r = emptyRect();
  switch (art->type) {
    case kPathArt:
      return pathBounds(art, m, flags);
    case kGroupArt:
    case kCompoundPathArt:
    case kPluginArt:
      for (ArtObject* c = art->firstChild; c; c = c->below) {
        if (art->type == kCompoundPathArt && (flags & kVisibleBounds) && art->style->strokePaint) {
          // Members of a compound path are painted with the compound's style.
          AIRealRect cr = pathBounds(c, m, 0);
          double w = art->style->stroke.width * (m ? std::sqrt(std::fabs(determinant(*m))) : 1);
          unite(r, inflate(cr, w / 2));
        } else {
          unite(r, artBounds(c, m, flags));
        }
      }
      return r;
    case kTextFrameArt:
      return textFrameBounds(art, m, (flags & kVisibleBounds) != 0);
    case kPlacedArt:
    case kRasterArt: {
      if (!art->image) return r;
      AIRealMatrix im = art->image->matrix;
      if (m) im = concat(im, *m);
      return transformRect(im, AIRealRect{0, 1, 1, 0});
    }
    default:
      return r;
  }
}

// ---------------------------------------------------------------- transforms

void transformArt(ArtObject* art, const AIRealMatrix& m, double lineScale, int32_t flags) {
  Document& doc = *art->doc;
  if (art->opacityMask && (flags & kTransformLinkedMask)) transformArt(art->opacityMask, m, lineScale, flags);
  switch (art->type) {
    case kPathArt: {
      if (flags & kTransformObjects) {
        std::vector<AIPathSegment> segs = art->segments;
        transformSegments(segs, m);
        doc.change(art, art->segments, segs);
      }
      break;
    }
    case kTextFrameArt:
      if (flags & kTransformObjects) {
        doc.change(art, art->text->matrix, concat(art->text->matrix, m));
        touchStory(*art->text->story);
      }
      break;
    case kPlacedArt:
    case kRasterArt:
      if ((flags & kTransformObjects) && art->image) doc.change(art, art->image->matrix, concat(art->image->matrix, m));
      break;
    default:
      break;
  }
  if ((flags & kScaleLines) && (art->type == kPathArt || art->type == kCompoundPathArt)) {
    AIPathStyle s = *art->style;
    s.stroke.width *= lineScale;
    doc.change(art, art->style, PathStyleRef(s));
  }
  if (art->isContainer())
    for (ArtObject* c = art->firstChild; c; c = c->below) transformArt(c, m, lineScale, flags | kTransformObjects);
}

// ---------------------------------------------------------------- attributes

namespace {
// Selection of a subtree: any member selected, all members selected.
void selectionOf(ArtObject* art, bool& any, bool& all) {
  if (!art->isContainer() || art->type == kPluginArt || !art->firstChild) {
    bool s = art->attrs & kArtSelected;
    any = any || s;
    all = all && s;
    return;
  }
  for (ArtObject* c = art->firstChild; c; c = c->below) selectionOf(c, any, all);
}

void setSelected(Document& doc, ArtObject* art, bool on) {
  int32_t want = on ? (art->attrs | kArtSelected) : (art->attrs & ~kArtSelected);
  if (want != art->attrs) doc.change(art, art->attrs, want);
  if (art->isContainer() && art->type != kPluginArt)
    for (ArtObject* c = art->firstChild; c; c = c->below) setSelected(doc, c, on);
}
}  // namespace

int32_t userAttributes(ArtObject* art) {
  int32_t a = art->attrs & ~(kArtSelected | kArtFullySelected);
  bool any = false, all = true;
  selectionOf(art, any, all);
  if (any) a |= kArtSelected;
  if (any && all) a |= kArtFullySelected;
  return a;
}

void setUserAttributes(ArtObject* art, int32_t which, int32_t value) {
  Document& doc = *art->doc;
  if (which & (kArtSelected | kArtFullySelected)) setSelected(doc, art, (value & (kArtSelected | kArtFullySelected)) != 0);
  int32_t other = which & (kArtLocked | kArtHidden);
  if (other) {
    int32_t want = (art->attrs & ~other) | (value & other);
    if (want != art->attrs) doc.change(art, art->attrs, want);
  }
}

void deselectAll(Document& doc) {
  for (auto& l : doc.layers) setSelected(doc, l->group, false);
}

// ---------------------------------------------------------------- matching

namespace {
struct Matcher {
  const std::vector<MatchSpec>& specs;
  std::vector<ArtObject*> out;

  bool matches(ArtObject* art, int32_t attrs) const {
    for (const MatchSpec& s : specs) {
      if (s.type != kAnyArt && s.type != art->type) continue;
      if ((attrs & s.whichAttr) == (s.attr & s.whichAttr)) return true;
    }
    return false;
  }
  bool needsSelection() const {
    for (const MatchSpec& s : specs)
      if (s.whichAttr & (kArtSelected | kArtFullySelected)) return true;
    return false;
  }

  // Walks one subtree in document order; returns whether all/any of it is selected so
  // that a group's derived selection costs no second walk.
  void walk(ArtObject* art, bool& any, bool& all) {
    bool leaf = !art->isContainer() || art->type == kPluginArt || !art->firstChild;
    // The art's place before its members' matches, filled when it matches itself: most
    // art of a large document matches nothing, and a slot for each was a list as long
    // as the document.
    const size_t slot = out.size();
    bool myAny = false, myAll = true;
    if (leaf) {
      myAny = myAll = (art->attrs & kArtSelected) != 0;
    }
    if (!leaf || art->type == kPluginArt)
      for (ArtObject* c = art->firstChild; c; c = c->below) {
        bool a = false, b = true;
        walk(c, a, b);
        if (!leaf) {
          myAny = myAny || a;
          myAll = myAll && b;
        }
      }
    int32_t attrs = art->attrs & ~(kArtSelected | kArtFullySelected);
    if (myAny) attrs |= kArtSelected;
    if (myAny && myAll) attrs |= kArtFullySelected;
    if (matches(art, attrs)) out.insert(out.begin() + std::ptrdiff_t(slot), art);
    any = any || myAny;
    all = all && myAll;
  }
};
}  // namespace

std::vector<ArtObject*> matchingArt(Document& doc, const std::vector<MatchSpec>& specs) {
  Matcher m{specs, {}};
  for (auto& l : doc.layers) {
    bool any = false, all = true;
    m.walk(l->group, any, all);
  }
  return std::move(m.out);
}

std::vector<ArtObject*> selectedArt(Document& doc) {
  return matchingArt(doc, {MatchSpec{kAnyArt, kArtSelected, kArtSelected}});
}

}  // namespace quox::host
