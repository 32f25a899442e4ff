// Bounds, transforms, attributes, selection and matching over the art tree.
#include "host/model/art_ops.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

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
// Art whose own kArtSelected counts: art without members to take it from. Plugin art
// shows its result group but is selected as one piece.
bool selectionLeaf(const ArtObject* art) {
  return !art->isContainer() || art->type == kPluginArt || !art->firstChild;
}

// Selection of a subtree: any member selected, all members selected.
void selectionOf(ArtObject* art, bool& any, bool& all) {
  if (selectionLeaf(art)) {
    bool s = art->attrs() & kArtSelected;
    any = any || s;
    all = all && s;
    return;
  }
  for (ArtObject* c = art->firstChild; c; c = c->below) selectionOf(c, any, all);
}

void setSelected(Document& doc, ArtObject* art, bool on) {
  doc.setAttributes(art, on ? (art->attrs() | kArtSelected) : (art->attrs() & ~kArtSelected));
  if (art->isContainer() && art->type != kPluginArt)
    for (ArtObject* c = art->firstChild; c; c = c->below) setSelected(doc, c, on);
}

// Whether the art is in the document's tree (below the group of one of its layers), and
// whether plugin art holds it, which takes no selection from its members.
bool inTree(const Document& doc, const ArtObject* art, bool* inPluginArt) {
  bool held = false;
  const ArtObject* top = art;
  for (const ArtObject* p = art->parent; p; p = p->parent) {
    held = held || p->type == kPluginArt;
    top = p;
  }
  if (inPluginArt) *inPluginArt = held;
  if (!top->layerOfGroup) return false;
  for (const auto& l : doc.layers)
    if (l->group == top) return true;
  return false;
}

// The document's art marked selected, in creation order, so that what is done to each
// is done in the same order every time.
std::vector<ArtObject*> markedSelected(const Document& doc) {
  std::vector<ArtObject*> marked(doc.artMarkedSelected().begin(), doc.artMarkedSelected().end());
  std::sort(marked.begin(), marked.end(), [](const ArtObject* a, const ArtObject* b) { return a->serial < b->serial; });
  return marked;
}
}  // namespace

int32_t userAttributes(ArtObject* art, int32_t which) {
  int32_t a = art->attrs() & ~(kArtSelected | kArtFullySelected);
  if (!(which & (kArtSelected | kArtFullySelected))) return a;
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
  if (other) doc.setAttributes(art, (art->attrs() & ~other) | (value & other));
}

// Selecting a layer's group selects every member but those of plugin art: deselecting
// all clears the same marks, found in the kept list rather than by walking the document.
void deselectAll(Document& doc) {
  for (ArtObject* a : markedSelected(doc)) {
    bool inPluginArt = false;
    if (inTree(doc, a, &inPluginArt) && !inPluginArt) doc.setAttributes(a, a->attrs() & ~kArtSelected);
  }
}

bool isSomeArtSelected(Document& doc) {
  for (ArtObject* a : doc.artMarkedSelected()) {
    bool inPluginArt = false;
    if (selectionLeaf(a) && inTree(doc, a, &inPluginArt) && !inPluginArt) return true;
  }
  return false;
}

// ---------------------------------------------------------------- matching

namespace {
bool matchesAny(const std::vector<MatchSpec>& specs, ArtObject* art, int32_t attrs) {
  for (const MatchSpec& s : specs) {
    if (s.type != kAnyArt && s.type != art->type) continue;
    if ((attrs & s.whichAttr) == (s.attr & s.whichAttr)) return true;
  }
  return false;
}

// Every rule asks for selected art (and none for fully selected groups, which would
// need all of a group's members): the kept list of selected art holds every answer.
bool onlySelectedArt(const std::vector<MatchSpec>& specs) {
  if (specs.empty()) return false;
  for (const MatchSpec& s : specs)
    if (!(s.whichAttr & s.attr & kArtSelected) || (s.whichAttr & kArtFullySelected)) return false;
  return true;
}

bool asksForSelection(const std::vector<MatchSpec>& specs) {
  for (const MatchSpec& s : specs)
    if (s.whichAttr & (kArtSelected | kArtFullySelected)) return true;
  return false;
}

// Art of a subtree matching rules that leave the selection aside, in document order.
void collectMatching(ArtObject* art, const std::vector<MatchSpec>& specs, std::vector<ArtObject*>& out) {
  if (matchesAny(specs, art, art->attrs())) out.push_back(art);
  for (ArtObject* c = art->firstChild; c; c = c->below) collectMatching(c, specs, out);
}

// Walks the whole document in document order, working out each group's selection.
struct Matcher {
  const std::vector<MatchSpec>& specs;
  std::vector<ArtObject*> out;

  // Walks one subtree in document order; returns whether all/any of it is selected so
  // that a group's derived selection costs no second walk.
  void walk(ArtObject* art, bool& any, bool& all) {
    bool leaf = selectionLeaf(art);
    // The art's place before its members' matches, filled when it matches itself: most
    // art of a large document matches nothing, and a slot for each was a list as long
    // as the document.
    const size_t slot = out.size();
    bool myAny = false, myAll = true;
    if (leaf) {
      myAny = myAll = (art->attrs() & kArtSelected) != 0;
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
    int32_t attrs = art->attrs() & ~(kArtSelected | kArtFullySelected);
    if (myAny) attrs |= kArtSelected;
    if (myAny && myAll) attrs |= kArtFullySelected;
    if (matchesAny(specs, art, attrs)) out.insert(out.begin() + std::ptrdiff_t(slot), art);
    any = any || myAny;
    all = all && myAll;
  }
};

// Walks only the way to the selected leaves of the kept list, in document order: the
// leaves, the containers that take their selection from them, and what holds those.
class SelectedMatcher {
 public:
  SelectedMatcher(Document& doc, const std::vector<MatchSpec>& specs) : specs_(specs) {
    for (ArtObject* a : doc.artMarkedSelected()) {
      if (!selectionLeaf(a) || !inTree(doc, a, nullptr)) continue;
      leaves_.insert(a);
      for (ArtObject* p = a->parent; p && p->type != kPluginArt && selected_.insert(p).second;) p = p->parent;
      onTheWay(a);
    }
    for (auto& l : doc.layers)
      if (onTheWay_.count(l->group)) visit(l->group);
  }
  std::vector<ArtObject*> out;

 private:
  void onTheWay(ArtObject* art) {
    for (; art && onTheWay_.insert(art).second; art = art->parent)
      if (art->parent) ++members_[art->parent];
  }
  void visit(ArtObject* art) {
    const int32_t own = art->attrs() & ~(kArtSelected | kArtFullySelected);
    if (leaves_.count(art)) {
      if (matchesAny(specs_, art, own | kArtSelected | kArtFullySelected)) out.push_back(art);
    } else if (selected_.count(art) && matchesAny(specs_, art, own | kArtSelected)) {
      out.push_back(art);
    }
    auto m = members_.find(art);
    int left = m == members_.end() ? 0 : m->second;
    for (ArtObject* c = art->firstChild; c && left; c = c->below)
      if (onTheWay_.count(c)) {
        --left;
        visit(c);
      }
  }

  const std::vector<MatchSpec>& specs_;
  std::unordered_set<const ArtObject*> leaves_;    // selected by their own mark
  std::unordered_set<const ArtObject*> selected_;  // containers selected through their members
  std::unordered_set<const ArtObject*> onTheWay_;  // the leaves and all that holds them
  std::unordered_map<const ArtObject*, int> members_;  // how many members of each are on the way
};
}  // namespace

std::vector<ArtObject*> matchingArt(Document& doc, const std::vector<MatchSpec>& specs) {
  if (onlySelectedArt(specs)) return SelectedMatcher(doc, specs).out;
  return matchingArtByWalk(doc, specs);
}

std::vector<ArtObject*> matchingArtByWalk(Document& doc, const std::vector<MatchSpec>& specs) {
  if (!asksForSelection(specs)) {
    std::vector<ArtObject*> out;
    for (auto& l : doc.layers) collectMatching(l->group, specs, out);
    return out;
  }
  Matcher m{specs, {}};
  for (auto& l : doc.layers) {
    bool any = false, all = true;
    m.walk(l->group, any, all);
  }
  return std::move(m.out);
}

std::vector<ArtObject*> artWithTag(Document& doc, std::string_view name) {
  std::vector<ArtObject*> out;
  if (!doc.mayHaveTag(name)) return out;
  auto walk = [&](auto& self, ArtObject* art) -> void {
    if (findTag(art, name)) out.push_back(art);
    for (ArtObject* c = art->firstChild; c; c = c->below) self(self, c);
  };
  for (auto& l : doc.layers) walk(walk, l->group);
  return out;
}

std::vector<ArtObject*> selectedArt(Document& doc) {
  return matchingArt(doc, {MatchSpec{kAnyArt, kArtSelected, kArtSelected}});
}

}  // namespace quox::host
