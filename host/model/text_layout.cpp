// Layout of stories into frames: point text by paragraphs, area text wrapped at the
// frame's width and stopped at its height, path text along its path.
#include "host/model/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "host/io/fonts.h"
#include "host/model/art.h"
#include "host/model/geometry.h"
#include "host/model/utf.h"

namespace quox::host {

namespace {

struct Cache {
  const Story* story = nullptr;  // whose layout it is; null when none
  uint64_t revision = ~0ull;
  size_t alive = 0;
  std::vector<FrameLayout> frames;
};
// Layouts of the stories laid out last. A document of ten thousand labels has over a
// hundred thousand stories; their layouts all kept would outweigh the document itself.
// A caller holds a layout only while it reads it, far less than this many layouts.
constexpr size_t kCachedStories = 4096;
// Room a reused entry keeps: a line's glyphs as many as a barcode's digit has, the most
// of a document's texts (the room of longer texts, taken into every entry in turn, would
// add up to megabytes), and the lines of a few frames.
constexpr size_t kKeptGlyphRoom = 4;
constexpr size_t kKeptLineRoom = 16;
// The entries in a ring, in the order they were made: a new story's layout takes the
// place of the oldest, keeping its room, as the writer lays out every story of a
// document once. A story knows its entry.
// The ring fills up to its size as stories are laid out (its room taken at once, so an
// entry never moves): a command that lays out a few texts makes no more entries.
struct Caches {
  Caches() { ring.reserve(kCachedStories); }
  std::vector<Cache> ring;
  size_t next = 0;
};
// Made at the first layout (it outlives every story, also at exit); a story freed before
// any layout was made finds none and makes none, as a destructor may not allocate: a
// document dropped because memory ran out while it was read must be freed without more.
Caches*& madeCaches() {
  static Caches* c = nullptr;
  return c;
}
Caches& caches() {
  Caches*& c = madeCaches();
  if (!c) c = new Caches;
  return *c;
}

void trimRoom(Cache& c) {
  size_t lines = 0;
  for (FrameLayout& fl : c.frames) {
    lines += fl.lines.capacity();
    for (LaidLine& line : fl.lines)
      if (line.glyphs.capacity() > kKeptGlyphRoom) line.glyphs = std::vector<PlacedGlyph>();
  }
  if (lines > kKeptLineRoom) c.frames = {};
}

// The story's entry, if the cache still holds it.
Cache* keptEntry(const Story& story) {
  Caches* all = madeCaches();
  if (!all || story.layoutEntry >= all->ring.size() || all->ring[story.layoutEntry].story != &story) return nullptr;
  return &all->ring[story.layoutEntry];
}

Cache& cacheOf(Story& story) {
  if (Cache* kept = keptEntry(story)) return *kept;
  Caches& all = caches();
  if (all.ring.size() < kCachedStories) {
    story.layoutEntry = uint32_t(all.ring.size());
    all.ring.emplace_back();
  } else {
    story.layoutEntry = uint32_t(all.next);
    all.next = (all.next + 1) % all.ring.size();
  }
  Cache& c = all.ring[story.layoutEntry];
  c.story = &story;
  c.revision = ~0ull;
  trimRoom(c);
  return c;
}

const FontRecord* fontOf(const CharFeatures& f) { return f.font ? f.font : defaultFont(); }

double leadingOf(const CharFeatures& f) { return f.autoLeading ? 1.2 * f.size : f.leading; }

bool isBreakable(char16_t c) { return c == u' ' || c == u'\t' || c >= 0x2E80; }  // spaces, and CJK anywhere

// One character shaped: its glyph and its advance in points (tracking included).
struct Shaped {
  size_t index;
  const FontRecord* font;
  unsigned glyph;
  double advance;
  double tracking;
  const CharFeatures* f;
};

// A character as its font draws it: what depends only on the character and its run's
// font, not on the run's size, tracking or scales.
struct ShapedChar {
  size_t index;
  size_t run;
  const FontRecord* font;
  unsigned glyph;
  double em;  // advance in ems
  bool end;   // a paragraph or line end, which takes no room
};

// The characters of the text shaped last, from `start`. A fit's search lays out the same
// text some twenty times with other tracking and scales: it looks up each glyph once.
struct ShapeMemo {
  std::u16string text;
  std::vector<std::pair<size_t, const FontRecord*>> runs;  // lengths and fonts as set
  size_t start = 0;
  std::vector<ShapedChar> chars;
};

ShapeMemo& shapeMemo() {
  static auto* m = new ShapeMemo;  // outlives every story, also at exit
  return *m;
}

bool sameShaping(const ShapeMemo& m, const Story& s) {
  if (m.text.size() != s.text.size() || m.runs.size() != s.runs.size() ||
      std::memcmp(m.text.data(), s.text.data(), s.text.size() * sizeof(char16_t)) != 0)
    return false;
  for (size_t k = 0; k < s.runs.size(); ++k)
    if (m.runs[k].first != s.runs[k].length || m.runs[k].second != s.runs[k].features.font) return false;
  return true;
}

void shapeChars(const Story& s, size_t from, ShapeMemo& m) {
  m.text = s.text;
  m.runs.clear();
  for (const CharRun& r : s.runs) m.runs.emplace_back(r.length, r.features.font);
  m.start = from;
  m.chars.clear();
  size_t i = from;
  // The run holding `from`.
  size_t pos = 0, run = 0;
  while (run + 1 < s.runs.size() && pos + s.runs[run].length <= from) pos += s.runs[run++].length;
  size_t runEnd = pos + (s.runs.empty() ? 0 : s.runs[run].length);
  while (i < s.text.size()) {
    while (run + 1 < s.runs.size() && i >= runEnd) runEnd += s.runs[++run].length;
    size_t start = i;
    char32_t cp = nextCodePoint(s.text, i);
    const FontRecord* font = fontOf(s.runs[run].features);
    unsigned g = glyphIndex(font, cp);
    bool end = cp == U'\r' || cp == U'\n';
    // A character the font lacks is set in a font that has it, as desktop text engines do.
    if (g == 0 && !end)
      if (const FontRecord* other = fallbackFont(font, cp)) {
        font = other;
        g = glyphIndex(font, cp);
      }
    m.chars.push_back({start, run, font, g, end ? 0 : glyphAdvance(font, g), end});
  }
}

// The story's characters from `from` (a character's start) to its end, shaped with the
// runs' features. Vertical text sets every character upright in an em square: its
// advance down the column is the em (times the vertical scale). The result is valid
// until the next call.
const std::vector<Shaped>& shape(const Story& s, size_t from, bool vertical = false) {
  ShapeMemo& m = shapeMemo();
  auto startsAt = [&](const ShapedChar& c, size_t at) { return c.index < at; };
  auto first = m.chars.end();
  if (sameShaping(m, s) && from >= m.start)
    first = from == m.start ? m.chars.begin() : std::lower_bound(m.chars.begin(), m.chars.end(), from, startsAt);
  if (first == m.chars.end() ? from < s.text.size() : first->index != from) {
    shapeChars(s, from, m);
    first = m.chars.begin();
  }
  static auto* out = new std::vector<Shaped>;
  out->resize(size_t(m.chars.end() - first));
  Shaped* o = out->data();
  size_t run = SIZE_MAX;
  const CharFeatures* f = nullptr;
  double tracking = 0;
  for (auto c = first; c != m.chars.end(); ++c, ++o) {
    if (c->run != run) {
      f = &s.runs[run = c->run].features;
      tracking = f->tracking / 1000.0 * f->size;
    }
    const double adv = c->end ? 0 : vertical ? f->size * f->vScale : c->em * f->size * f->hScale;
    *o = {c->index, c->font, c->glyph, adv, tracking, f};
  }
  return *out;
}

// The frame's next line, made over the line of its last layout there when there is one,
// keeping the room of its glyphs.
LaidLine& nextLine(FrameLayout& fl, size_t used) {
  if (used == fl.lines.size()) return fl.lines.emplace_back();
  LaidLine& line = fl.lines[used];
  std::vector<PlacedGlyph> glyphs = std::move(line.glyphs);
  glyphs.clear();
  line = LaidLine{};
  line.glyphs = std::move(glyphs);
  return line;
}

// Places shaped characters [a, b) as one line starting at x in `line` (as nextLine gives
// it); without `glyphs`, only the line's range and extent.
void makeLine(LaidLine& line, const std::vector<Shaped>& sh, size_t a, size_t b, size_t storyEnd,
              bool vertical = false, bool glyphs = true) {
  line.start = a < sh.size() ? sh[a].index : storyEnd;
  line.end = b < sh.size() ? sh[b].index : storyEnd;
  double x = 0;
  if (glyphs) line.glyphs.reserve(b - a);
  const FontRecord* metricsFont = nullptr;
  const CharFeatures* f = nullptr;
  FontMetrics m;
  for (size_t k = a; k < b; ++k) {
    const Shaped& c = sh[k];
    // The extent changes only where the font or the run does.
    if (c.font != metricsFont || c.f != f) {
      if (c.font != metricsFont) m = fontMetrics(metricsFont = c.font);
      f = c.f;
      // A vertical column is as wide as its largest em, centred on its line.
      double em = f->size * f->hScale;
      line.ascent = std::max(line.ascent, vertical ? em / 2 : m.ascent * f->size * f->vScale);
      line.descent = std::max(line.descent, vertical ? em / 2 : m.descent * f->size * f->vScale);
    }
    if (c.advance == 0 && (c.glyph == 0)) continue;  // paragraph ends take no room
    if (glyphs) line.glyphs.push_back({c.font, c.glyph, c.index, {x, 0}, 0, c.advance, c.f, {}});
    x += c.advance + (k + 1 < b ? c.tracking : 0);
  }
  line.width = x;
}

double lineLeading(const std::vector<Shaped>& sh, size_t a, size_t b, const Story& s, size_t at) {
  double l = 0;
  const CharFeatures* f = nullptr;
  for (size_t k = a; k < b; ++k)
    if (sh[k].f != f) l = std::max(l, leadingOf(*(f = sh[k].f)));
  if (a == b) l = leadingOf(s.featuresAt(at));
  return l;
}

void justify(LaidLine& line, int16_t just, double width) {
  double shift = 0;
  switch (just) {
    case kRightJustify: shift = width - line.width; break;
    case kCenterJustify: shift = (width - line.width) / 2; break;
    default: break;
  }
  line.left = shift;
  for (PlacedGlyph& g : line.glyphs) g.origin.h += shift;
}

void layoutPoint(Story& s, FrameLayout& fl, bool vertical, bool glyphs) {
  const std::vector<Shaped>& sh = shape(s, 0, vertical);
  size_t a = 0, used = 0;
  double y = 0;
  bool first = true;
  for (size_t k = 0; k <= sh.size(); ++k) {
    bool end = k == sh.size();
    bool cr = !end && s.text[sh[k].index] == u'\r';
    if (!end && !cr) continue;
    size_t b = end ? k : k + 1;
    LaidLine& line = nextLine(fl, used);
    makeLine(line, sh, a, b, s.text.size(), vertical, glyphs);
    double lead = lineLeading(sh, a, b, s, a < sh.size() ? sh[a].index : s.text.size());
    if (!first) y -= lead;
    first = false;
    line.baseline = y;
    for (PlacedGlyph& g : line.glyphs) g.origin.v = y;
    size_t at = line.start;
    justify(line, s.justification[std::min(s.paragraphOf(at), s.justification.size() - 1)], 0);
    ++used;
    a = b;
    if (end) break;
    if (cr && b == sh.size()) {  // a final CR opens an empty last line
      LaidLine& empty = nextLine(fl, used++);
      makeLine(empty, sh, b, b, s.text.size());
      y -= leadingOf(s.featuresAt(s.text.size()));
      empty.baseline = y;
      break;
    }
  }
  fl.lines.resize(used);
  fl.start = 0;
  fl.end = s.text.size();
}

// Area text: wraps at the frame's width; returns where the frame stopped.
// Area text in `box`; vertical text is laid out here in its own space (columns as lines)
// and turned upright afterwards.
size_t layoutArea(Story& s, const AIRealRect& box, bool vertical, size_t from, FrameLayout& fl, bool glyphs) {
  double width = box.right - box.left;
  const std::vector<Shaped>& sh = shape(s, from, vertical);
  double y = box.top;
  size_t a = 0, used = 0;
  bool first = true;
  fl.start = from;
  while (a < sh.size() || (a == sh.size() && first && sh.empty())) {
    // Greedy break: the longest run that fits, broken after a space or before CJK.
    size_t b = a, lastBreak = a;
    double x = 0;
    bool hardEnd = false;
    while (b < sh.size()) {
      const Shaped& c = sh[b];
      if (s.text[c.index] == u'\r') {
        ++b;
        hardEnd = true;
        break;
      }
      if (x + c.advance > width + 1e-9 && b > a) break;
      x += c.advance + c.tracking;
      if (isBreakable(s.text[c.index])) lastBreak = b + 1;
      ++b;
    }
    if (!hardEnd && b < sh.size() && lastBreak > a) b = lastBreak;
    LaidLine& line = nextLine(fl, used);
    makeLine(line, sh, a, b, s.text.size(), vertical, glyphs);
    if (line.ascent == 0) {
      FontMetrics m = fontMetrics(fontOf(s.featuresAt(line.start)));
      line.ascent = m.ascent * s.featuresAt(line.start).size;
      line.descent = m.descent * s.featuresAt(line.start).size;
    }
    double lead = lineLeading(sh, a, b, s, line.start);
    double baseline = first ? y - line.ascent : y - lead;
    if (baseline - line.descent < box.bottom - 1e-9) break;  // the frame is full
    y = baseline;
    first = false;
    line.baseline = baseline;
    for (PlacedGlyph& g : line.glyphs) {
      g.origin.v = baseline;
      g.origin.h += box.left;
    }
    line.left = box.left;
    int16_t just = s.justification[std::min(s.paragraphOf(line.start), s.justification.size() - 1)];
    double shift = just == kRightJustify ? width - line.width : just == kCenterJustify ? (width - line.width) / 2 : 0;
    line.left += shift;
    for (PlacedGlyph& g : line.glyphs) g.origin.h += shift;
    ++used;
    a = b;
    if (sh.empty()) break;
  }
  fl.lines.resize(used);
  fl.end = a < sh.size() ? sh[a].index : s.text.size();
  return fl.end;
}

// Path text: one line along the path; glyphs past its end are not shown.
size_t layoutPath(Story& s, ArtObject* frame, size_t from, FrameLayout& fl, bool glyphs) {
  const auto& path = frame->text->path;
  bool closed = frame->text->pathClosed;
  double length = pathLength(path, closed);
  const std::vector<Shaped>& sh = shape(s, from);
  LaidLine& line = nextLine(fl, 0);
  line.start = from;
  double x = 0;
  size_t k = 0;
  for (; k < sh.size(); ++k) {
    const Shaped& c = sh[k];
    if (x + c.advance > length + 1e-9) break;
    FontMetrics m = fontMetrics(c.font);
    line.ascent = std::max(line.ascent, m.ascent * c.f->size);
    line.descent = std::max(line.descent, m.descent * c.f->size);
    if (glyphs) {
      AIRealPoint p, t;
      pointAtLength(path, closed, x, &p, &t);
      line.glyphs.push_back({c.font, c.glyph, c.index, p, std::atan2(t.v, t.h), c.advance, c.f, {}});
    }
    x += c.advance + c.tracking;
  }
  line.width = x;
  line.end = k < sh.size() ? sh[k].index : s.text.size();
  fl.start = from;
  fl.end = line.end;
  fl.lines.resize(1);
  return fl.end;
}

// Turns a layout made in vertical text's own space (lines running right, stacked down)
// upright: lines become columns from `right` leftwards, characters run down from `top`.
void makeVertical(FrameLayout& fl, double right, double top) {
  for (LaidLine& line : fl.lines) {
    double cx = right + line.baseline;
    for (PlacedGlyph& g : line.glyphs) {
      const CharFeatures& f = *g.features;
      double em = f.size * f.vScale;
      FontMetrics m = fontMetrics(g.font);
      double ascentPart = m.ascent + m.descent > 0 ? m.ascent / (m.ascent + m.descent) : 0.8;
      double along = g.origin.h;
      g.origin = {cx - g.advance / 2, top - along - ascentPart * em};
      double half = f.size * f.hScale / 2;
      g.box[0] = {cx - half, top - along};
      g.box[1] = {cx + half, top - along};
      g.box[2] = {cx + half, top - along - em};
      g.box[3] = {cx - half, top - along - em};
    }
    line.baseline = cx;
  }
}

// The cells of horizontal and path glyphs: advance wide, line ascent to descent high.
void makeBoxes(FrameLayout& fl) {
  for (LaidLine& line : fl.lines)
    for (PlacedGlyph& g : line.glyphs) {
      // Most text runs straight: cos +0 and sin +0 are exactly 1 and +0.
      const bool straight = g.angle == 0 && !std::signbit(g.angle);
      double c = straight ? 1.0 : std::cos(g.angle), s = straight ? 0.0 : std::sin(g.angle);
      const AIRealPoint q[4] = {{0, -line.descent}, {g.advance, -line.descent}, {g.advance, line.ascent}, {0, line.ascent}};
      for (int k = 0; k < 4; ++k) g.box[k] = {g.origin.h + q[k].h * c - q[k].v * s, g.origin.v + q[k].h * s + q[k].v * c};
    }
}

}  // namespace

void touchStory(Story& story) { ++story.revision; }

// The bounds of an area text's frame. A search lays one frame out again and again: the
// bounds of the path asked last are kept, for a path of the same bytes.
static AIRealRect areaBox(const ArtObject* frame) {
  static auto* last = new std::pair<std::vector<AIPathSegment>, AIRealRect>({}, segmentBounds({}, true));
  const std::vector<AIPathSegment>& path = frame->text->path;
  if (path.size() != last->first.size() ||
      (!path.empty() && std::memcmp(path.data(), last->first.data(), path.size() * sizeof(AIPathSegment)) != 0)) {
    last->first = path;
    last->second = segmentBounds(path, true);
  }
  return last->second;
}

static bool vertical(const ArtObject* frame) { return frame->text->orientation == TextOrientation::Vertical; }

// Every frame of the story in thread order; without `glyphs`, only the frames' lines with
// their ranges and extents (the same lines, as the same code breaks them).
static void layoutFrames(Story& story, bool glyphs, std::vector<FrameLayout>& frames) {
  // The frames' lines are laid out over those of the last layout here: a search laying
  // out one story again and again, and the writer reusing the oldest entries, keep their room.
  frames.resize(story.frames.size());
  size_t at = 0;
  for (size_t n = 0; n < story.frames.size(); ++n) {
    ArtObject* frame = story.frames[n];
    FrameLayout& fl = frames[n];
    fl.start = fl.end = at;
    if (!frame->alive) {  // a deleted frame of the thread shows nothing
      fl.lines.clear();
      continue;
    }
    switch (frame->text->kind) {
      case TextFrameKind::Point:
        layoutPoint(story, fl, vertical(frame), glyphs);
        at = story.text.size();
        break;
      case TextFrameKind::Area: {
        AIRealRect box = areaBox(frame);
        if (vertical(frame)) {
          // Its own space: lines as long as the frame is high, stacked across its width.
          at = layoutArea(story, AIRealRect{0, 0, box.top - box.bottom, box.left - box.right}, true, at, fl, glyphs);
        } else {
          at = layoutArea(story, box, false, at, fl, glyphs);
        }
        break;
      }
      case TextFrameKind::Path:
        at = layoutPath(story, frame, at, fl, glyphs);
        break;
    }
    if (vertical(frame) && frame->text->kind != TextFrameKind::Path) {
      AIRealRect box = frame->text->kind == TextFrameKind::Area ? areaBox(frame) : AIRealRect{};
      makeVertical(fl, box.right, box.top);
    } else {
      makeBoxes(fl);
    }
  }
}

static size_t aliveFrames(const Story& story) {
  return size_t(std::count_if(story.frames.begin(), story.frames.end(), [](ArtObject* f) { return f->alive; }));
}

static bool isCurrent(const Cache& c, const Story& story, size_t alive) {
  return c.story == &story && c.revision == story.revision && c.frames.size() == story.frames.size() && c.alive == alive;
}

const std::vector<FrameLayout>& storyLayout(Story& story) {
  Cache& c = cacheOf(story);
  const size_t alive = aliveFrames(story);
  if (isCurrent(c, story, alive)) return c.frames;
  c.alive = alive;
  layoutFrames(story, true, c.frames);
  c.revision = story.revision;
  return c.frames;
}

static size_t frameIndex(const Story& s, const ArtObject* frame) {
  return size_t(std::find(s.frames.begin(), s.frames.end(), frame) - s.frames.begin());
}

const FrameLayout& frameLines(ArtObject* frame) {
  Story& s = *frame->text->story;
  const size_t i = frameIndex(s, frame);
  static const FrameLayout empty;
  if (i == s.frames.size()) return empty;
  if (const Cache* kept = keptEntry(s); kept && isCurrent(*kept, s, aliveFrames(s))) return kept->frames[i];
  // A search that changes the story between looks (a fit's tries) lays it out anew each
  // time: lines only, kept in place of the last lines asked for.
  static auto* lines = new std::vector<FrameLayout>;
  layoutFrames(s, false, *lines);
  return (*lines)[i];
}

const FrameLayout& frameLayout(ArtObject* frame) {
  Story& s = *frame->text->story;
  const auto& all = storyLayout(s);
  for (size_t i = 0; i < s.frames.size(); ++i)
    if (s.frames[i] == frame) return all[i];
  static const FrameLayout empty;
  return empty;
}

bool storyOverflows(Story& story) {
  const auto& all = storyLayout(story);
  return !all.empty() && all.back().end < story.text.size();
}

void forgetStoryLayout(const Story* story) {
  if (Cache* kept = keptEntry(*story)) *kept = Cache{};
}

AIRealRect textFrameBounds(ArtObject* frame, const AIRealMatrix* m, bool) {
  AIRealMatrix fm = frame->text->matrix;
  if (m) fm = concat(fm, *m);
  AIRealRect r = emptyRect();
  if (frame->text->kind == TextFrameKind::Area) {
    std::vector<AIPathSegment> segs = frame->text->path;
    transformSegments(segs, fm);
    return segmentBounds(segs, true);
  }
  const FrameLayout& fl = frameLayout(frame);
  for (const LaidLine& line : fl.lines)
    for (const PlacedGlyph& g : line.glyphs)
      for (const AIRealPoint& p : g.box) include(r, transformPoint(fm, p));
  if (isEmpty(r)) include(r, transformPoint(fm, {0, 0}));  // an empty text: its anchor
  return r;
}

double measureText(const std::u16string& text, const CharFeatures& f) {
  Story s;
  s.text = text;
  s.runs.push_back({text.size(), f});
  const std::vector<Shaped>& sh = shape(s, 0);
  LaidLine line;
  makeLine(line, sh, 0, sh.size(), text.size());
  return line.width;
}

}  // namespace quox::host
