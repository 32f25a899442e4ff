// Story edits with undo records, threading and text to outlines.
#include "host/model/text_edit.h"

#include <algorithm>
#include <cmath>

#include "host/io/fonts.h"
#include "host/model/geometry.h"
#include "host/model/text_layout.h"

namespace quox::host {

namespace {
struct Content {
  std::u16string text;
  std::vector<CharRun> runs;
  std::vector<int16_t> justification;
};
Content contentOf(const Story& s) { return {s.text, s.runs, s.justification}; }
void restore(Story& s, const Content& c) {
  s.text = c.text;
  s.runs = c.runs;
  s.justification = c.justification;
  touchStory(s);
}
size_t runsLength(const Story& s) {
  size_t n = 0;
  for (const CharRun& r : s.runs) n += r.length;
  return n;
}
}  // namespace

void editStory(Document& doc, Story& story, CallRef<void(Story&)> edit) {
  // A story of new frames only goes with them: undoing their placement takes it away, so
  // it keeps no copies of its text (edits change the text, never the frames).
  if (!story.frames.empty() &&
      std::all_of(story.frames.begin(), story.frames.end(), [&](const ArtObject* f) { return doc.isFresh(f); })) {
    edit(story);
    story.normalise();
    touchStory(story);
    doc.modified = true;
    return;
  }
  Content before = contentOf(story);
  edit(story);
  story.normalise();
  touchStory(story);
  Content after = contentOf(story);
  Story* p = &story;
  // The story lives as long as one of its frames, which the document keeps.
  std::shared_ptr<Story> keep = story.frames.empty() ? nullptr : story.frames.front()->text->story;
  doc.record([p, keep, before] { restore(*p, before); }, [p, keep, after] { restore(*p, after); });
}

void replaceRange(Story& s, size_t start, size_t end, const std::u16string& text) {
  end = std::min(end, s.text.size());
  start = std::min(start, end);
  // Paragraph features: removed paragraph marks merge paragraphs; inserted ones split them.
  size_t para = s.paragraphOf(start);
  size_t removedCR = size_t(std::count(s.text.begin() + long(start), s.text.begin() + long(end), u'\r'));
  size_t addedCR = size_t(std::count(text.begin(), text.end(), u'\r'));
  int16_t j = s.justification.empty() ? int16_t(kLeftJustify) : s.justification[std::min(para, s.justification.size() - 1)];
  if (removedCR && para + 1 < s.justification.size())
    s.justification.erase(s.justification.begin() + long(para) + 1,
                          s.justification.begin() + long(std::min(para + 1 + removedCR, s.justification.size())));
  s.justification.insert(s.justification.begin() + long(std::min(para + 1, s.justification.size())), addedCR, j);
  // One run over the story, a label's every text: it takes the new length where it is,
  // which is what cutting and inserting in its features comes to once normalised.
  if (s.runs.size() == 1) {
    s.runs[0].length = s.text.size() - (end - start) + text.size();
    s.text.replace(start, end - start, text);
    return;
  }
  // Runs: cut [start, end) out, then grow the run before the insertion point.
  std::vector<CharRun> out;
  size_t pos = 0;
  CharFeatures insertFeatures = s.featuresAt(start > 0 ? start - 1 : 0);
  bool inserted = false;
  for (const CharRun& r : s.runs) {
    size_t a = pos, b = pos + r.length;
    pos = b;
    size_t keepBefore = a < start ? std::min(b, start) - a : 0;
    size_t keepAfter = b > end ? b - std::max(a, end) : 0;
    if (keepBefore) out.push_back({keepBefore, r.features});
    if (!inserted && b >= start) {
      out.push_back({text.size(), insertFeatures});
      inserted = true;
    }
    if (keepAfter) out.push_back({keepAfter, r.features});
  }
  if (!inserted) out.push_back({text.size(), insertFeatures});
  s.runs = std::move(out);
  s.text.replace(start, end - start, text);
}

void applyFeatures(Story& s, size_t start, size_t end, CallRef<void(CharFeatures&)> apply) {
  // The whole story, as a fit's every try sets it: each run changes where it is.
  if (start == 0 && runsLength(s) <= end) {
    for (CharRun& r : s.runs) apply(r.features);
    return;
  }
  std::vector<CharRun> out;
  size_t pos = 0;
  for (const CharRun& r : s.runs) {
    size_t a = pos, b = pos + r.length;
    pos = b;
    size_t lo = std::max(a, start), hi = std::min(b, end);
    if (lo >= hi && !(r.length == 0 && start == 0)) {
      out.push_back(r);
      continue;
    }
    if (lo > a) out.push_back({lo - a, r.features});
    CharRun mid{hi > lo ? hi - lo : 0, r.features};
    apply(mid.features);
    out.push_back(mid);
    if (b > hi) out.push_back({b - hi, r.features});
  }
  s.runs = std::move(out);
}

void threadFrames(Document& doc, ArtObject* frame, ArtObject* next) {
  std::shared_ptr<Story> a = frame->text->story;
  std::shared_ptr<Story> b = next->text->story;
  if (a == b) return;
  std::shared_ptr<Story> oldB = b;
  std::vector<ArtObject*> oldFramesA = a->frames;
  Content oldA = contentOf(*a);
  // Joining: b's text and runs follow a's, b's frames follow a's.
  a->text += b->text;
  a->runs.insert(a->runs.end(), b->runs.begin(), b->runs.end());
  a->justification.insert(a->justification.end(), b->justification.begin(), b->justification.end());
  a->normalise();
  std::vector<ArtObject*> moved = b->frames;
  for (ArtObject* f : moved) {
    f->text->story = a;
    a->frames.push_back(f);
  }
  touchStory(*a);
  for (ArtObject* f : a->frames) doc.keepRecorded(f);
  Content newA = contentOf(*a);
  std::vector<ArtObject*> newFramesA = a->frames;
  doc.record(
      [a, oldB, oldFramesA, oldA, moved] {
        restore(*a, oldA);
        a->frames = oldFramesA;
        for (ArtObject* f : moved) f->text->story = oldB;
        touchStory(*oldB);
      },
      [a, newA, newFramesA, moved] {
        restore(*a, newA);
        a->frames = newFramesA;
        for (ArtObject* f : moved) f->text->story = a;
      });
}

ASErr outlineText(ArtObject* frame, ArtObject** group) {
  Document& doc = *frame->doc;
  ArtObject* g = nullptr;
  if (ASErr e = doc.newArt(kGroupArt, kPlaceAbove, frame, &g)) return e;
  const FrameLayout& fl = frameLayout(frame);
  const AIRealMatrix fm = frame->text->matrix;
  for (const LaidLine& line : fl.lines) {
    for (const PlacedGlyph& pg : line.glyphs) {
      auto contours = glyphOutline(pg.font, pg.glyph);
      if (contours.empty()) continue;
      const CharFeatures& f = *pg.features;
      AIRealMatrix gm = scaling(f.size * f.hScale, f.size * f.vScale);
      gm = concat(gm, rotation(pg.angle));
      gm = concat(gm, translation(pg.origin.h, pg.origin.v));
      gm = concat(gm, fm);
      ArtObject* cp = nullptr;
      if (ASErr e = doc.newArt(kCompoundPathArt, kPlaceInsideOnBottom, g, &cp)) return e;
      AIPathStyle st;
      st.fillPaint = f.fillPaint;
      st.fill.color = f.fill;
      st.fill.overprint = f.fillOverprint;
      st.strokePaint = false;
      doc.change(cp, cp->style, PathStyleRef(st));
      for (auto& c : contours) {
        ArtObject* p = nullptr;
        if (ASErr e = doc.newArt(kPathArt, kPlaceInsideOnBottom, cp, &p)) return e;
        transformSegments(c, gm);
        doc.change(p, p->segments, c);
        doc.change(p, p->closed, true);
        doc.change(p, p->style, PathStyleRef(st));
      }
    }
  }
  // The outlines keep the text's tags (the group is new, so its undo removes them too).
  for (auto& t : frame->tags) g->tags.push_back(std::make_unique<Tag>(*t));  // the frame's are the document's already
  if (ASErr e = doc.dispose(frame)) return e;
  if (group) *group = g;
  return kNoErr;
}

}  // namespace quox::host
