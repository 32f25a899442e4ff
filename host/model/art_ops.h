// Operations on art beyond the tree: bounds, transforms, attributes, selection and matching.
#pragma once

#include <string_view>
#include <vector>

#include "host/model/document.h"

namespace quox::host {

// Bounds of the art as transformed by m (null: identity); flags: AIBoundsFlags.
AIRealRect artBounds(ArtObject* art, const AIRealMatrix* m, int32_t flags);
// Transforms the art by m with AITransformOptions; lineScale scales stroke widths when
// kScaleLines is given. Recorded for undo.
void transformArt(ArtObject* art, const AIRealMatrix& m, double lineScale, int32_t flags);

// User attributes with a group's selection derived from its members (worked out only
// when `which` asks for it: it walks the art's members).
int32_t userAttributes(ArtObject* art, int32_t which = ~0);
// Sets the attributes in `which` to those in `value`; selecting a group selects all of it.
void setUserAttributes(ArtObject* art, int32_t which, int32_t value);
// Selection questions about the whole document, answered from the document's kept list
// of selected art: they cost what is selected, not what the document holds.
void deselectAll(Document& doc);
bool isSomeArtSelected(Document& doc);

struct MatchSpec {
  int16_t type = kAnyArt;
  int32_t whichAttr = 0;
  int32_t attr = 0;
};
// Art of the document matching any rule, in document order (layers from the top, each
// art before its members; layer groups included).
// Rules that all ask for selected art are answered from the kept list of selected art.
std::vector<ArtObject*> matchingArt(Document& doc, const std::vector<MatchSpec>& specs);
std::vector<ArtObject*> selectedArt(Document& doc);
// The same answer from a walk over the whole document, whatever the rules ask.
std::vector<ArtObject*> matchingArtByWalk(Document& doc, const std::vector<MatchSpec>& specs);
// Art of the document's layers carrying a tag of that name, in document order; a name
// none of the document's art has had since it was first asked about is answered
// without a walk (see Document::mayHaveTag).
std::vector<ArtObject*> artWithTag(Document& doc, std::string_view name);

}  // namespace quox::host
