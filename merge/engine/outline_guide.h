// The outline guide of an arrangement: a locked group of guide paths showing the
// first row and column of cells, the fill order and the skewer mark, carrying the
// arrangement as tags so that it can be read back.
#pragma once

#include <vector>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kOutlineGuideTag[] = "ZLM_kvrpd_Outline_L";
constexpr char kOutlineGuideMarker[] = "QUOX6";

// The groups carrying the guide's tag, in document order (none or one, as a rule). The
// host watches the tag's name once asked, so a document without a guide costs no walk
// however large it grows: every selection change asks.
ASErr outlineGuides(std::vector<AIArtHandle>& guides);
// Removes the first guide group; 0 removed, 'TGNF' no guide.
ASErr disposeOutlineWithTag();
// Removes the guide and, with drawOutline_f, draws one for `lay` at the selection.
ASErr drawOutline(const _Params_Lay_& lay);
ASErr setTagParams_Guide(AIArtHandle group, const _Params_Lay_* lay);
ASErr getTagParams_Guide(AIArtHandle group, _Params_Lay_* lay);

ASErr newOutlineRect(AIArtHandle group, double width, double height, double left, double top, AIArtHandle* rect);
ASErr cloneOutlineRect(AIArtHandle group, AIArtHandle rect, double dx, double dy);
ASErr newOutlineDirection(AIArtHandle group, const AIRealPoint points[5]);
ASErr newOutlineSkewerMark(AIArtHandle group, AIRealPoint a, AIRealPoint b);

}  // namespace quox
