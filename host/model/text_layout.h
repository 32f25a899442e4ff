// Layout of stories into their frames: lines, glyph positions and bounds from font metrics.
#pragma once

#include <vector>

#include "host/model/text.h"

namespace quox::host {

void touchStory(Story& story);
// Bounds of a text frame (glyph boxes of its lines, or its frame for area and path text)
// transformed by m; visible bounds take the ink of the glyphs.
AIRealRect textFrameBounds(ArtObject* frame, const AIRealMatrix* m, bool visible);

}  // namespace quox::host
