// Layout of stories into frames.
#include "host/model/text_layout.h"

#include "host/model/art.h"
#include "host/model/geometry.h"

namespace quox::host {

void touchStory(Story& story) { ++story.revision; }

AIRealRect textFrameBounds(ArtObject* frame, const AIRealMatrix* m, bool) {
  AIRealMatrix fm = frame->text->matrix;
  if (m) fm = concat(fm, *m);
  if (frame->text->kind == TextFrameKind::Point) {
    AIRealRect r = emptyRect();
    include(r, transformPoint(fm, {0, 0}));
    return r;
  }
  std::vector<AIPathSegment> segs = frame->text->path;
  transformSegments(segs, fm);
  return segmentBounds(segs, frame->text->pathClosed);
}

}  // namespace quox::host
