// Operations on art beyond the tree: bounds, transforms, attributes, selection and matching.
#pragma once

#include <vector>

#include "host/model/document.h"

namespace quox::host {

// Bounds of the art as transformed by m (null: identity); flags: AIBoundsFlags.
AIRealRect artBounds(ArtObject* art, const AIRealMatrix* m, int32_t flags);
// Transforms the art by m with AITransformOptions; lineScale scales stroke widths when
// kScaleLines is given. Recorded for undo.
void transformArt(ArtObject* art, const AIRealMatrix& m, double lineScale, int32_t flags);

// User attributes with a group's selection derived from its members.
int32_t userAttributes(ArtObject* art);
// Sets the attributes in `which` to those in `value`; selecting a group selects all of it.
void setUserAttributes(ArtObject* art, int32_t which, int32_t value);
void deselectAll(Document& doc);

struct MatchSpec {
  int16_t type = kAnyArt;
  int32_t whichAttr = 0;
  int32_t attr = 0;
};
// Art of the document matching any rule, in document order (layers from the top, each
// art before its members; layer groups included).
std::vector<ArtObject*> matchingArt(Document& doc, const std::vector<MatchSpec>& specs);
std::vector<ArtObject*> selectedArt(Document& doc);

}  // namespace quox::host
