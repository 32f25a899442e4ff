// The document: art tree edits with their undo records, layers, artboards and colours.
#include "host/model/document.h"

#include <algorithm>
#include <unordered_set>

#include "host/model/pointer_set.h"
#include "host/model/text.h"

ArtObject::ArtObject() = default;
ArtObject::~ArtObject() = default;

namespace quox::host {

namespace {
// The styles used last, handed out again when an equal one is asked for. A barcode's
// bars alone take a dozen or more widths that differ in their last digits, so the list
// is longer than that and keeps the most recently used last.
constexpr size_t kRecentStyles = 64;
std::shared_ptr<const AIPathStyle> sharedStyle(const AIPathStyle& style) {
  static auto* recent = new std::vector<std::shared_ptr<const AIPathStyle>>;  // outlives all art at exit
  for (auto r = recent->rbegin(); r != recent->rend(); ++r)
    // The stroke width first: the bars of a barcode differ in it and little else.
    if ((*r)->stroke.width == style.stroke.width && **r == style && (*r)->lockClip == style.lockClip &&
        (*r)->resolution == style.resolution) {
      std::rotate(std::prev(r.base()), r.base(), recent->end());
      return recent->back();
    }
  auto made = std::make_shared<const AIPathStyle>(style);
  if (recent->size() == kRecentStyles) recent->erase(recent->begin());
  recent->push_back(made);
  return made;
}
}  // namespace

PathStyleRef::PathStyleRef() {
  static const auto* standard = new std::shared_ptr<const AIPathStyle>(sharedStyle(AIPathStyle{}));
  p_ = *standard;
}
PathStyleRef::PathStyleRef(const AIPathStyle& style) : p_(sharedStyle(style)) {}

namespace {
// Process-lifetime singletons are never destroyed, so documents closed by other static
// destructors at exit can still unregister their art.
PointerSet& artRegistry() {
  static auto* r = new PointerSet;
  return *r;
}
constexpr size_t kUndoDepth = 200;
// The art found last: the plug-in's calls come in runs on one object (a barcode's forty
// tags, a bar's points, style and marker), and the register of half a million addresses
// answers each from another cache line. Art leaves the register only with its document.
const ArtObject* gLastKnownArt = nullptr;
}  // namespace

bool isKnownArt(const ArtObject* art) {
  if (art && art == gLastKnownArt) return true;
  if (!artRegistry().contains(art)) return false;
  gLastKnownArt = art;
  return true;
}

Tag* findTag(ArtObject* art, std::string_view name) {
  // A barcode's forty tags are named by a letter or two: most are told apart by their
  // length or first byte without a call to compare the rest.
  for (auto& t : art->tags) {
    const std::string& n = t->name;
    if (n.size() == name.size() && (name.empty() || n[0] == name[0]) && n == name) return t.get();
  }
  return nullptr;
}

Document::Document() = default;

bool Document::mayHaveTag(std::string_view name) {
  for (const WatchedTag& w : watchedTags_)
    if (w.name == name) return w.mayHave;
  const bool any = std::any_of(arts_.begin(), arts_.end(), [&](auto& a) { return findTag(a.get(), name); });
  watchedTags_.push_back({std::string(name), any});
  return any;
}

Document::~Document() {
  for (auto& a : arts_) artRegistry().erase(a.get());
  gLastKnownArt = nullptr;
}

// ---------------------------------------------------------------- layers

Layer* Document::addLayer(const std::string& layerTitle, size_t position) {
  auto layer = std::make_unique<Layer>();
  layer->title = layerTitle;
  ArtObject* g = createArt(kGroupArt);
  g->layerOfGroup = layer.get();
  g->alive = true;
  layer->group = g;
  Layer* raw = layer.get();
  position = std::min(position, layers.size());
  layers.insert(layers.begin() + long(position), std::move(layer));
  if (!currentLayer) currentLayer = raw;
  record(
      [this, raw] {
        auto it = std::find_if(layers.begin(), layers.end(), [raw](auto& l) { return l.get() == raw; });
        if (it != layers.end()) {
          graveyardLayers_.push_back(std::move(*it));
          layers.erase(it);
        }
        raw->group->alive = false;
        if (currentLayer == raw) currentLayer = layers.empty() ? nullptr : layers.front().get();
      },
      [this, raw, position] {
        auto it = std::find_if(graveyardLayers_.begin(), graveyardLayers_.end(), [raw](auto& l) { return l.get() == raw; });
        if (it == graveyardLayers_.end()) return;
        layers.insert(layers.begin() + long(std::min(position, layers.size())), std::move(*it));
        graveyardLayers_.erase(it);
        raw->group->alive = true;
      });
  return raw;
}

ASErr Document::deleteLayer(Layer* layer) {
  auto it = std::find_if(layers.begin(), layers.end(), [layer](auto& l) { return l.get() == layer; });
  if (it == layers.end()) return kBadParameterErr;
  if (layers.size() == 1) return kBadParameterErr;  // a document keeps one layer at least
  size_t position = size_t(it - layers.begin());
  graveyardLayers_.push_back(std::move(*it));
  layers.erase(it);
  setAlive(layer->group, false);
  Layer* oldCurrent = currentLayer;
  if (currentLayer == layer) currentLayer = layers.front().get();
  record(
      [this, layer, position, oldCurrent] {
        auto g = std::find_if(graveyardLayers_.begin(), graveyardLayers_.end(), [layer](auto& l) { return l.get() == layer; });
        if (g == graveyardLayers_.end()) return;
        layers.insert(layers.begin() + long(std::min(position, layers.size())), std::move(*g));
        graveyardLayers_.erase(g);
        setAlive(layer->group, true);
        currentLayer = oldCurrent;
      },
      [this, layer] {
        auto i = std::find_if(layers.begin(), layers.end(), [layer](auto& l) { return l.get() == layer; });
        if (i == layers.end()) return;
        graveyardLayers_.push_back(std::move(*i));
        layers.erase(i);
        setAlive(layer->group, false);
        if (currentLayer == layer) currentLayer = layers.front().get();
      });
  return kNoErr;
}

ArtObject* Document::layerGroupOf(ArtObject* art) const {
  while (art && art->parent) art = art->parent;
  return art && art->layerOfGroup ? art : nullptr;
}

Layer* Document::layerOf(ArtObject* art) const {
  ArtObject* g = layerGroupOf(art);
  return g ? g->layerOfGroup : nullptr;
}

ArtObject* Document::insertionGroup() const {
  if (currentLayer) return currentLayer->group;
  return layers.empty() ? nullptr : layers.front()->group;
}

// ---------------------------------------------------------------- artboards

namespace {
int32_t gArtboardLimit = kMaxArtboardCount;
}  // namespace

int32_t artboardLimit() { return gArtboardLimit; }
void setArtboardLimitForHostVersion(int majorVersion) { gArtboardLimit = majorVersion < 22 ? 100 : kMaxArtboardCount; }

ASErr Document::addArtboard(const Artboard& ab, int32_t* index) {
  if (artboards.size() >= size_t(gArtboardLimit)) return kTooManyArtboardsErr;
  artboards.push_back(ab);
  if (index) *index = int32_t(artboards.size() - 1);
  record([this] { artboards.pop_back(); }, [this, ab] { artboards.push_back(ab); });
  return kNoErr;
}

ASErr Document::updateArtboard(int32_t index, const Artboard& ab) {
  if (index < 0 || size_t(index) >= artboards.size()) return kIndexOutOfRangeErr;
  // Kept by index: adding artboards moves the list, so a pointer to the entry would dangle.
  const size_t i = size_t(index);
  const Artboard old = artboards[i];
  artboards[i] = ab;
  record([this, i, old] { artboards[i] = old; }, [this, i, ab] { artboards[i] = ab; });
  return kNoErr;
}

ASErr Document::deleteArtboard(int32_t index) {
  if (index < 0 || size_t(index) >= artboards.size()) return kIndexOutOfRangeErr;
  if (artboards.size() == 1) return kBadParameterErr;
  Artboard old = artboards[size_t(index)];
  int oldActive = activeArtboard;
  artboards.erase(artboards.begin() + index);
  if (activeArtboard >= int(artboards.size())) activeArtboard = int(artboards.size()) - 1;
  record(
      [this, index, old, oldActive] {
        artboards.insert(artboards.begin() + index, old);
        activeArtboard = oldActive;
      },
      [this, index] {
        artboards.erase(artboards.begin() + index);
        if (activeArtboard >= int(artboards.size())) activeArtboard = int(artboards.size()) - 1;
      });
  return kNoErr;
}

// ---------------------------------------------------------------- colours

template <class T>
static T* findNamed(const std::vector<std::unique_ptr<T>>& v, std::string_view name) {
  for (auto& r : v)
    if (r->name == name) return r.get();
  return nullptr;
}

CustomColorRecord* Document::findCustomColor(std::string_view name) const { return findNamed(customColors, name); }
PatternRecord* Document::findPattern(std::string_view name) const { return findNamed(patterns, name); }
GradientRecord* Document::findGradient(std::string_view name) const { return findNamed(gradients, name); }
SwatchRecord* Document::findSwatch(std::string_view name) const { return findNamed(swatches, name); }

CustomColorRecord* Document::addCustomColor(const std::string& name, const AICustomColor& def) {
  auto r = std::make_unique<CustomColorRecord>();
  r->name = name;
  r->def = def;
  customColors.push_back(std::move(r));
  // Colour records stay allocated (art may refer to them); undo only hides the name.
  CustomColorRecord* raw = customColors.back().get();
  record([raw] { raw->name.insert(0, "\x01"); }, [raw] { raw->name.erase(0, 1); });
  return raw;
}

SwatchRecord* Document::addSwatch(const std::string& name, const AIColor& color) {
  auto r = std::make_unique<SwatchRecord>();
  r->name = name;
  r->color = color;
  swatches.push_back(std::move(r));
  record(
      [this] {
        graveyardSwatches_.push_back(std::move(swatches.back()));
        swatches.pop_back();
      },
      [this] {
        swatches.push_back(std::move(graveyardSwatches_.back()));
        graveyardSwatches_.pop_back();
      });
  return swatches.back().get();
}

bool Document::ownsColor(const void* record) const {
  for (auto& r : customColors)
    if (r.get() == record) return true;
  for (auto& r : patterns)
    if (r.get() == record) return true;
  for (auto& r : gradients)
    if (r.get() == record) return true;
  return false;
}

// ---------------------------------------------------------------- art tree

ArtObject* Document::createArt(int16_t type, const PathStyleRef* style) {
  auto art = std::make_unique<ArtObject>();
  art->type = type;
  art->doc = this;
  art->serial = nextSerial_++;
  art->alive = false;  // until linked into the tree
  if (type == kPathArt || type == kCompoundPathArt) {
    if (style) art->style = *style;
    else art->style = currentStyle;
  }
  if (type == kTextFrameArt) {
    art->text = std::make_unique<TextFrameData>();
    art->text->story = std::make_shared<Story>();
    art->text->story->runs.push_back(CharRun{});
    art->text->story->justification.push_back(kLeftJustify);
    art->text->story->frames.push_back(art.get());
  }
  ArtObject* raw = art.get();
  artRegistry().insert(raw);
  arts_.push_back(std::move(art));
  return raw;
}

bool Document::isValid(const ArtObject* art) const {
  return isKnownArt(art) && art->doc == this && art->alive;
}

size_t Document::liveArtCount() const {
  return size_t(std::count_if(arts_.begin(), arts_.end(), [](auto& a) { return a->alive && !a->layerOfGroup; }));
}

void Document::link(ArtObject* art, ArtObject* parent, ArtObject* belowOf) {
  art->parent = parent;
  art->below = belowOf;
  art->above = belowOf ? belowOf->above : parent->lastChild;
  if (art->above) art->above->below = art; else parent->firstChild = art;
  if (belowOf) belowOf->above = art; else parent->lastChild = art;
}

void Document::unlink(ArtObject* art) {
  ArtObject* p = art->parent;
  if (!p) return;
  if (art->above) art->above->below = art->below; else p->firstChild = art->below;
  if (art->below) art->below->above = art->above; else p->lastChild = art->above;
  art->parent = art->above = art->below = nullptr;
}

void Document::setAlive(ArtObject* art, bool alive) {
  art->alive = alive;
  if (art->attrs_ & kArtSelected) {
    if (alive) markedSelected_.insert(art);
    else markedSelected_.erase(art);
  }
  for (ArtObject* c = art->firstChild; c; c = c->below) setAlive(c, alive);
}

void Document::applyAttributes(ArtObject* art, int32_t attrs) {
  // Only art with the selected mark is ever in the list: art that had none (every copy
  // a merge makes) needs no look-up in it.
  const bool wasSelected = art->attrs_ & kArtSelected;
  art->attrs_ = attrs;
  if (attrs & kArtSelected) markedSelected_.insert(art);
  else if (wasSelected) markedSelected_.erase(art);
}

void Document::setAttributes(ArtObject* art, int32_t attrs) {
  const int32_t old = art->attrs_;
  if (attrs == old) return;
  applyAttributes(art, attrs);
  record(art, [this, art, old] { applyAttributes(art, old); }, [this, art, attrs] { applyAttributes(art, attrs); });
}

ASErr Document::place(ArtObject* art, int16_t paintOrder, ArtObject* prep) {
  ArtObject* parent = nullptr;
  ArtObject* belowOf = nullptr;
  switch (paintOrder) {
    case kPlaceAbove:
    case kPlaceBelow:
      if (!prep) return kBadParameterErr;
      if (!isValid(prep)) return kBadArtErr;
      if (!prep->parent) return kBadParameterErr;  // layer groups have no siblings
      parent = prep->parent;
      belowOf = paintOrder == kPlaceAbove ? prep : prep->below;
      break;
    case kPlaceInsideOnTop:
    case kPlaceInsideOnBottom:
      if (!prep) return kBadParameterErr;
      if (!isValid(prep)) return kBadArtErr;
      if (!prep->isContainer()) return kWrongArtTypeErr;
      parent = prep;
      belowOf = paintOrder == kPlaceInsideOnTop ? prep->firstChild : nullptr;
      break;
    case kPlaceDefault:
    case kPlaceAboveAll:
    case kPlaceBelowAll:
      parent = insertionGroup();
      if (!parent) return kNoDocumentErr;
      belowOf = paintOrder == kPlaceBelowAll ? nullptr : parent->firstChild;
      break;
    default:
      return kBadParameterErr;
  }
  for (ArtObject* a = parent; a; a = a->parent)
    if (a == art) return kBadParameterErr;  // not into itself
  if (belowOf == art) belowOf = art->below;  // already in place
  if (parent == art->parent && belowOf == art->below) return kNoErr;

  ArtObject* oldParent = art->parent;
  ArtObject* oldBelow = art->below;
  bool wasAlive = art->alive && oldParent;
  unlink(art);
  link(art, parent, belowOf);
  if (!wasAlive) setAlive(art, true);
  // Art made by this command and placed for the first time.
  const bool firstPlacement = !wasAlive && art->serial >= firstSerial_ && !isFresh(art);
  if (recording && firstPlacement && isFresh(parent)) {
    // New art inside new art: undoing the container's placement takes it too.
    markFresh(art, true);
    modified = true;
    return kNoErr;
  }
  if (recording) {
    art->ownedIn = 0;
    if (firstPlacement) markFresh(art, false);
    // Records that keep new art by address need its later moves and disposal recorded.
    for (ArtObject* kept : {parent, belowOf, oldParent, oldBelow}) keepRecorded(kept);
  }
  record(
      [this, art, oldParent, oldBelow, wasAlive] {
        unlink(art);
        if (oldParent) link(art, oldParent, oldBelow);
        if (!wasAlive) setAlive(art, false);
      },
      [this, art, parent, belowOf, wasAlive] {
        unlink(art);
        link(art, parent, belowOf);
        if (!wasAlive) setAlive(art, true);
      });
  return kNoErr;
}

ASErr Document::newArt(int16_t type, int16_t paintOrder, ArtObject* prep, ArtObject** out) {
  if (out) *out = nullptr;
  switch (type) {
    case kGroupArt: case kPathArt: case kCompoundPathArt: case kPlacedArt: case kRasterArt:
    case kPluginArt: case kTextFrameArt:
      break;
    default:
      return kBadParameterErr;
  }
  ArtObject* art = createArt(type);
  if (type == kPlacedArt || type == kRasterArt) {
    art->image = std::make_unique<ImageData>();
    art->image->linked = type == kPlacedArt;
  }
  if (type == kPluginArt) {  // a plug-in group shows its result group
    ArtObject* result = createArt(kGroupArt);
    link(result, art, nullptr);
  }
  ASErr err = place(art, paintOrder, prep);
  if (err) return err;  // the detached object stays unreachable
  if (out) *out = art;
  return kNoErr;
}

static bool lockedForEdit(const Document& d, ArtObject* art) {
  for (ArtObject* a = art; a; a = a->parent)
    if (a->attrs() & kArtLocked) return true;
  Layer* l = d.layerOf(art);
  return l && !l->editable;
}

ASErr Document::dispose(ArtObject* art) {
  if (!isValid(art)) return kBadArtErr;
  if (!art->parent) return kBadParameterErr;  // layer groups go with their layer
  if (lockedForEdit(*this, art)) return kLockedArtErr;
  ArtObject* oldParent = art->parent;
  ArtObject* oldBelow = art->below;
  unlink(art);
  setAlive(art, false);
  if (recording && isOwned(art)) {  // goes with its new container
    modified = true;
    return kNoErr;
  }
  if (recording) {
    for (ArtObject* kept : {oldParent, oldBelow}) keepRecorded(kept);
  }
  record(
      [this, art, oldParent, oldBelow] {
        link(art, oldParent, oldBelow);
        setAlive(art, true);
      },
      [this, art] {
        unlink(art);
        setAlive(art, false);
      });
  return kNoErr;
}

ArtObject* Document::copyTree(const ArtObject* src) {
  // The copy shares the source's style rather than looking up the current one.
  ArtObject* c = createArt(src->type, &src->style);
  applyAttributes(c, src->attrs_);
  c->name = src->name;
  c->opacity = src->opacity;
  c->blend = src->blend;
  if (src->opacityMask) c->opacityMask = copyTree(src->opacityMask);
  c->segments = src->segments;
  c->closed = src->closed;
  c->guide = src->guide;
  c->style = src->style;
  for (auto& t : src->tags) {
    if (src->doc != this) noteTagName(t->name);  // this document's own art is watched already
    c->tags.push_back(std::make_unique<Tag>(*t));
  }
  if (src->image) c->image = std::make_unique<ImageData>(*src->image);
  if (src->text) {
    c->text->kind = src->text->kind;
    c->text->orientation = src->text->orientation;
    c->text->matrix = src->text->matrix;
    c->text->path = src->text->path;
    c->text->pathClosed = src->text->pathClosed;
    Story& s = *c->text->story;
    const Story& o = *src->text->story;
    s.text = o.text;
    s.runs = o.runs;
    s.justification = o.justification;
  }
  for (ArtObject* ch = src->lastChild; ch; ch = ch->above) {
    ArtObject* cc = copyTree(ch);
    link(cc, c, c->firstChild);
  }
  return c;
}

ASErr Document::duplicate(ArtObject* art, int16_t paintOrder, ArtObject* prep, ArtObject** out) {
  if (out) *out = nullptr;
  if (!isValid(art)) return kBadArtErr;
  if (!art->parent) return kBadParameterErr;
  ArtObject* copy = copyTree(art);
  ASErr err = place(copy, paintOrder, prep);
  if (err) return err;
  if (out) *out = copy;
  return kNoErr;
}

// ---------------------------------------------------------------- undo

void Document::markFresh(ArtObject* art, bool owned) {
  art->freshIn = command_;
  art->ownedIn = owned ? command_ : 0;
  // Copied subtrees come in whole: their members go with their root.
  for (ArtObject* c = art->firstChild; c; c = c->below) markFresh(c, true);
}

void Document::keepRecorded(const ArtObject* art) {
  for (ArtObject* a = const_cast<ArtObject*>(art); a && a->ownedIn == command_; a = a->parent) a->ownedIn = 0;
}

void Document::forgetFresh() {
  ++command_;
  firstSerial_ = nextSerial_;
}

void Document::record(const ArtObject* subject, std::function<void()> undoFn, std::function<void()> redoFn) {
  if (isFresh(subject)) {
    modified = true;
    return;
  }
  record(std::move(undoFn), std::move(redoFn));
}

void Document::record(std::function<void()> undoFn, std::function<void()> redoFn) {
  modified = true;
  if (!recording) return;
  current_.entries.push_back({std::move(undoFn), std::move(redoFn)});
}

void Document::setUndoText(std::string undoText, std::string redoText) {
  current_.undoText = std::move(undoText);
  current_.redoText = std::move(redoText);
}

static void revert(Document& d, Command& c) {
  bool was = d.recording;
  d.recording = false;
  for (auto it = c.entries.rbegin(); it != c.entries.rend(); ++it) it->undo();
  d.recording = was;
}

static void replay(Document& d, Command& c) {
  bool was = d.recording;
  d.recording = false;
  for (auto& e : c.entries) e.redo();
  d.recording = was;
}

void Document::undoCurrentChanges() {
  revert(*this, current_);
  current_.entries.clear();
  releaseUndoneArt();
  forgetFresh();
}

void Document::releaseUndoneArt() {
  // Art is kept in the order it was made, so the command's own art is the list's tail.
  const auto first = std::lower_bound(arts_.begin(), arts_.end(), firstSerial_,
                                      [](const std::unique_ptr<ArtObject>& a, uint64_t s) { return a->serial < s; });
  if (first == arts_.end()) return;
  auto made = [this](const ArtObject* a) { return a->serial >= firstSerial_; };
  // A mask the command made may hang on art that stays (the change of an unrecorded
  // object); it stays with it.
  std::unordered_set<const ArtObject*> masks;
  for (const auto& a : arts_)
    if (a->opacityMask && made(a->opacityMask)) masks.insert(a->opacityMask);
  // Out of the tree, and so is everything above it, all of it made by the command:
  // no record of the tree, a layer or a mask reaches it any more.
  auto gone = [&](const ArtObject* a) {
    if (a->alive || !made(a)) return false;
    const ArtObject* root = a;
    for (; root->parent; root = root->parent)
      if (root->parent->alive || !made(root->parent)) return false;
    return !root->layerOfGroup && !masks.contains(root);
  };
  std::unordered_set<const ArtObject*> dropped;
  for (auto it = first; it != arts_.end(); ++it)
    if (gone(it->get())) dropped.insert(it->get());
  if (dropped.empty()) return;
  // Art that stays keeps its containers.
  for (const auto& a : arts_)
    if (!dropped.contains(a.get()))
      for (const ArtObject* p = a->parent; p && dropped.erase(p); p = p->parent) {
      }
  auto kept = first;
  for (auto it = first; it != arts_.end(); ++it) {
    if (!dropped.contains(it->get())) {
      if (kept != it) std::swap(*kept, *it);
      ++kept;
      continue;
    }
    artRegistry().erase(it->get());
    markedSelected_.erase(it->get());
  }
  gLastKnownArt = nullptr;
  arts_.erase(kept, arts_.end());
}

void Document::commitCommand() {
  forgetFresh();
  if (!current_.entries.empty()) {
    done_.push_back(std::move(current_));
    if (done_.size() > kUndoDepth) done_.pop_front();
    undone_.clear();
    notifyDocumentEvent(DocumentEvent::Changed, this);
  }
  current_ = Command{};
}

bool Document::undo() {
  forgetFresh();
  if (!current_.entries.empty()) {
    revert(*this, current_);
    undone_.push_back(std::move(current_));
    current_ = Command{};
    return true;
  }
  if (done_.empty()) return false;
  Command c = std::move(done_.back());
  done_.pop_back();
  revert(*this, c);
  undone_.push_back(std::move(c));
  modified = true;
  return true;
}

bool Document::redo() {
  forgetFresh();
  if (undone_.empty()) return false;
  Command c = std::move(undone_.back());
  undone_.pop_back();
  replay(*this, c);
  done_.push_back(std::move(c));
  modified = true;
  return true;
}

}  // namespace quox::host
