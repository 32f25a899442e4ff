// Drawing, tagging, reading back and removing the outline guide.
#include "merge/engine/outline_guide.h"

#include <cmath>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/host_glue.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/engine_records.h"

namespace quox {
namespace {

// Draws the guide for an arrangement as a tagged group of locked guide paths, and finds, reads
// back and removes such groups by that tag. drawOutline removes an existing guide, checks the
// counts, measures the selection, then makes and tags the group and hands it to drawLevels, which
// places the rectangles and marks. New paths go through newGuidePath and styleGuidePath, while
// clones are duplicates with moved points. Vertical coordinates grow upwards, so lower rows have a
// smaller v. setTagParams_Guide and getTagParams_Guide share one set of keys and have to change
// together.
constexpr double kCircleHandle = 0.5522848;

// Starts from the current path style so that the fields not set here hold usable values. The lock
// comes last, once the style and the guide flag are in place; passing kArtLocked as both mask and
// value leaves the other attributes alone.
ASErr styleGuidePath(AIArtHandle path) {
  AIPathStyle style;
  AIPathStyleMap map;
  GetCurrentPathStyle_zlm(&style, &map, nullptr);
  style.fillPaint = false;
  style.strokePaint = true;
  style.stroke.color = makeGray(1.0);
  style.stroke.width = 0;
  if (ASErr err = sAIPathStyle->SetPathStyle(path, &style)) return err;
  if (ASErr err = sAIPath->SetPathGuide(path, true)) return err;
  return sAIArt->SetArtUserAttr(path, kArtLocked, kArtLocked);
}

// The path is handed out before it is styled, so *out is set even when styleGuidePath fails. The
// segment count is narrowed to int16_t; the callers here pass four or five.
ASErr newGuidePath(AIArtHandle group, const std::vector<AIPathSegment>& segs, bool closed, AIArtHandle* out) {
  AIArtHandle path = nullptr;
  if (ASErr err = sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path)) return err;
  if (ASErr err = sAIPath->SetPathSegmentCount(path, int16_t(segs.size()))) return err;
  if (ASErr err = sAIPath->SetPathSegments(path, 0, int16_t(segs.size()), segs.data())) return err;
  if (ASErr err = sAIPath->SetPathClosed(path, closed)) return err;
  if (out) *out = path;
  return styleGuidePath(path);
}

// Both handles lie on the anchor point, so the line between two such corners is straight.
AIPathSegment corner(double h, double v) { return {{h, v}, {h, v}, {h, v}, true}; }

struct Mark {
  AIRealPoint p[5];
};

// The five points of a direction mark from the first cell's centre c to the last's f.
Mark directionMark(AIRealPoint c, AIRealPoint f, int16_t style) {
  // e lies seven eighths of the way from c to f, so the open path ends in a short tail back from
  // the last cell towards the first. With c (0, 0) and f (80, -160) it is (70, -140).
  const AIRealPoint e{(c.h + 7 * f.h) / 8, (c.v + 7 * f.v) / 8};
  // Columns first goes down the first column, over to the top of the last one and down to f;
  // otherwise the line follows the first row and then the last. Either way points 1 and 2 are the
  // two corners off the c-f diagonal, which drawLevels uses for the skewer mark.
  if (pack_style::columnsFirst(style)) return {{c, {c.h, f.v}, {f.h, c.v}, f, e}};
  return {{c, {f.h, c.v}, {c.h, f.v}, f, e}};
}

using pack_style::mirrored;

// Rectangles of a first row and a first column from one rectangle.
ASErr rowAndColumn(AIArtHandle group, AIArtHandle first, int count, int rows, double px, double py, int16_t style) {
  // Both loops start at 1 because `first` already fills the corner cell. Mirroring turns only the
  // columns to the left; rows run down in either case.
  for (int i = 1; i < count; ++i)
    if (ASErr err = cloneOutlineRect(group, first, mirrored(style) ? -i * px : i * px, 0)) return err;
  for (int j = 1; j < rows; ++j)
    if (ASErr err = cloneOutlineRect(group, first, 0, j * py)) return err;
  return kNoErr;
}

ASErr drawLevels(AIArtHandle group, const _Params_Lay_& lay, const AIDoubleRect& b) {
  const double L = b.left, T = b.top, R = b.right;
  // The span has no gap after its last cell, so one gap is added before dividing. Three cells 50
  // wide with gaps of 10 span 170, and (170 + 10) / 3 gives a pitch of 60. drawOutline has already
  // refused counts below 1.
  const double px = (lay.hrzSpan + lay.hrzGap) / lay.hrzCount, py = (lay.vrtSpan + lay.vrtGap) / lay.vrtCount;
  AIArtHandle first = nullptr;
  if (ASErr err = newOutlineRect(group, lay.hrzUSize, lay.vrtUSize, L, T, &first)) return err;
  if (ASErr err = rowAndColumn(group, first, lay.hrzCount, lay.vrtCount, px, py, lay.packStyle)) return err;
  const AIRealPoint c{L + lay.hrzUSize / 2, T - lay.vrtUSize / 2};
  const double w = lay.hrzSpan - lay.hrzUSize;
  // The last centre lies a span less one cell from the first. With L 100, cells 50 wide and a span
  // of 170, c.h is 125 and f.h is 245, or 5 when mirrored.
  const AIRealPoint f{mirrored(lay.packStyle) ? c.h - w : c.h + w, c.v - (lay.vrtSpan - lay.vrtUSize)};
  Mark m = directionMark(c, f, lay.packStyle);
  if (ASErr err = newOutlineDirection(group, m.p)) return err;
  // With two levels the skewer mark is left to the outer level below, so only one is drawn.
  if (!lay.multiLayout_f) return lay.skewers_f ? newOutlineSkewerMark(group, m.p[1], m.p[2]) : kNoErr;

  const double qx = (lay.hrzSpan2 + lay.hrzGap2) / lay.hrzCount2, qy = (lay.vrtSpan2 + lay.vrtGap2) / lay.vrtCount2;
  // A mirrored block extends leftwards from the selection's right edge: with R 150 and a span of
  // 170 its left side is at -20.
  const double x1 = mirrored(lay.packStyle) ? R - lay.hrzSpan : L;
  AIArtHandle block = nullptr;
  if (ASErr err = newOutlineRect(group, lay.hrzSpan, lay.vrtSpan, x1, T, &block)) return err;
  if (ASErr err = rowAndColumn(group, block, lay.hrzCount2, lay.vrtCount2, qx, qy, lay.packStyle2)) return err;
  const AIRealPoint c2{mirrored(lay.packStyle) ? R - lay.hrzSpan / 2 : L + lay.hrzSpan / 2, T - lay.vrtSpan / 2};
  const double w2 = lay.hrzSpan2 - lay.hrzSpan;
  const AIRealPoint f2{mirrored(lay.packStyle2) ? c2.h - w2 : c2.h + w2, c2.v - (lay.vrtSpan2 - lay.vrtSpan)};
  Mark m2 = directionMark(c2, f2, lay.packStyle2);
  if (ASErr err = newOutlineDirection(group, m2.p)) return err;
  return lay.skewers_f ? newOutlineSkewerMark(group, m2.p[1], m2.p[2]) : kNoErr;
}

}  // namespace

ASErr outlineGuides(std::vector<AIArtHandle>& guides) {
  guides.clear();
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  if (ASErr err = sAITag->GetArtWithTag(kOutlineGuideTag, &list, &count)) return err;
  for (int32_t i = 0; i < count; ++i) {
    short type = kUnknownArt;
    if (sAIArt->GetArtType((*list)[i], &type) == kNoErr && type == kGroupArt) guides.push_back((*list)[i]);
  }
  // The list itself is host memory and is released here; the art handles have been copied out by
  // then.
  if (list) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
  return kNoErr;
}

ASErr disposeOutlineWithTag() {
  std::vector<AIArtHandle> guides;
  if (ASErr err = outlineGuides(guides)) return err;
  return guides.empty() ? kTagNotFoundErr : sAIArt->DisposeArt(guides.front());
}

ASErr setTagParams_Guide(AIArtHandle group, const _Params_Lay_* lay) {
  if (!lay) return kNoErr;
  const char* marker = kOutlineGuideMarker;
  if (ASErr err = sAITag->SetTag(group, kOutlineGuideTag, kTagString, marker)) return err;
  ASErr err = kNoErr;
  // The three helpers share err: after the first failure the remaining calls do nothing, and that
  // error is returned.
  auto real = [&](const char* k, double v) { if (!err) err = setTagAIReal(group, k, v); };
  auto shrt = [&](const char* k, int16_t v) { if (!err) err = setTagShort(group, k, v); };
  auto flag = [&](const char* k, uint8_t v) { if (!err) err = setTagBool(group, k, v != 0); };
  real("A", lay->hrzUSize), real("B", lay->vrtUSize), real("C", lay->hrzSpan), real("D", lay->vrtSpan);
  real("E", lay->hrzGap), real("F", lay->vrtGap);
  shrt("G", lay->hrzCount), shrt("H", lay->vrtCount), shrt("I", lay->packStyle);
  flag("J", lay->drawOutline_f), flag("K", lay->fixedSpan_f), flag("L", lay->multiLayout_f);
  // Keys M to T are written only for two levels; L tells the reader whether to expect them.
  if (lay->multiLayout_f) {
    real("M", lay->hrzSpan2), real("N", lay->vrtSpan2), real("O", lay->hrzGap2), real("P", lay->vrtGap2);
    shrt("Q", lay->hrzCount2), shrt("R", lay->vrtCount2), shrt("S", lay->packStyle2);
    flag("T", lay->fixedSpan_f2);
  }
  flag("U", lay->skewers_f);
  return err;
}

ASErr getTagParams_Guide(AIArtHandle group, _Params_Lay_* lay) {
  if (!lay) return kNoErr;
  const char* marker = nullptr;
  if (ASErr err = sAITag->GetTag(group, kOutlineGuideTag, kTagString, &marker)) return err;
  ASErr err = kNoErr;
  // A missing key or a failed HasTag ends the reading with kTagNotFoundErr. Fields read earlier
  // have been written by then, so *lay is complete only when 0 is returned.
  auto has = [&](const char* k) {
    AIBoolean h = false;
    if (!err && (sAITag->HasTag(group, k, &h) || !h)) err = kTagNotFoundErr;
    return !err;
  };
  auto real = [&](const char* k, double* v) { if (has(k)) err = getTagAIReal(group, k, v); };
  auto shrt = [&](const char* k, int16_t* v) { if (has(k)) err = getTagShort(group, k, v); };
  auto flag = [&](const char* k, uint8_t* v) { if (has(k)) err = getTagBool(group, k, v); };
  real("A", &lay->hrzUSize), real("B", &lay->vrtUSize), real("C", &lay->hrzSpan), real("D", &lay->vrtSpan);
  real("E", &lay->hrzGap), real("F", &lay->vrtGap);
  shrt("G", &lay->hrzCount), shrt("H", &lay->vrtCount), shrt("I", &lay->packStyle);
  flag("J", &lay->drawOutline_f), flag("K", &lay->fixedSpan_f), flag("L", &lay->multiLayout_f);
  // multiLayout_f counts only if L was read without error. For a single level the second-level
  // fields keep what the caller put in them.
  if (!err && lay->multiLayout_f) {
    real("M", &lay->hrzSpan2), real("N", &lay->vrtSpan2), real("O", &lay->hrzGap2), real("P", &lay->vrtGap2);
    shrt("Q", &lay->hrzCount2), shrt("R", &lay->vrtCount2), shrt("S", &lay->packStyle2);
    flag("T", &lay->fixedSpan_f2);
  }
  flag("U", &lay->skewers_f);
  return err;
}

ASErr newOutlineRect(AIArtHandle group, double width, double height, double left, double top, AIArtHandle* rect) {
  return newGuidePath(group,
                      {corner(left, top), corner(left, top - height), corner(left + width, top - height),
                       corner(left + width, top)},
                      true, rect);
}

// A positive dy moves the copy down, hence the subtraction from v. The handles move along with the
// anchor points; left behind, they would bend the sides.
ASErr cloneOutlineRect(AIArtHandle group, AIArtHandle rect, double dx, double dy) {
  AIArtHandle copy = nullptr;
  if (ASErr err = sAIArt->DuplicateArt(rect, kPlaceInsideOnTop, group, &copy)) return err;
  int16_t n = 0;
  if (ASErr err = sAIPath->GetPathSegmentCount(copy, &n)) return err;
  std::vector<AIPathSegment> segs(size_t(std::max<int16_t>(n, 0)));
  if (ASErr err = sAIPath->GetPathSegments(copy, 0, n, segs.data())) return err;
  for (AIPathSegment& s : segs)
    for (AIRealPoint* p : {&s.p, &s.in, &s.out}) p->h += dx, p->v -= dy;
  return sAIPath->SetPathSegments(copy, 0, n, segs.data());
}

ASErr newOutlineDirection(AIArtHandle group, const AIRealPoint points[5]) {
  std::vector<AIPathSegment> segs;
  for (int i = 0; i < 5; ++i) segs.push_back(corner(points[i].h, points[i].v));
  return newGuidePath(group, segs, false, nullptr);
}

ASErr newOutlineSkewerMark(AIArtHandle group, AIRealPoint a, AIRealPoint b) {
  // The circle sits midway between a and b, with a sixteenth of their distance as radius. Points
  // (0, -128) and (96, 0) are 160 apart, giving centre (48, -64) and radius 10.
  const AIRealPoint c{(a.h + b.h) / 2, (a.v + b.v) / 2};
  // A cubic curve comes close to a quarter circle when its handles are about 0.5523 of the radius
  // long.
  const double r = std::hypot(b.h - a.h, b.v - a.v) / 16, k = kCircleHandle * r;
  // Top, right, bottom, left: clockwise, each point smooth.
  const std::vector<AIPathSegment> segs = {
      {{c.h, c.v + r}, {c.h - k, c.v + r}, {c.h + k, c.v + r}, false},
      {{c.h + r, c.v}, {c.h + r, c.v + k}, {c.h + r, c.v - k}, false},
      {{c.h, c.v - r}, {c.h + k, c.v - r}, {c.h - k, c.v - r}, false},
      {{c.h - r, c.v}, {c.h - r, c.v - k}, {c.h - r, c.v + k}, false},
  };
  return newGuidePath(group, segs, true, nullptr);
}

ASErr drawOutline(const _Params_Lay_& lay) {
  // The old guide goes before anything is checked, so a refused arrangement or an empty selection
  // does not bring it back.
  const ASErr removed = disposeOutlineWithTag();
  if (!lay.drawOutline_f) return removed == kTagNotFoundErr ? kNoErr : removed;
  // drawLevels divides by these counts. The second-level ones must be at least 1 even when only
  // one level is drawn.
  if (lay.hrzCount < 1 || lay.vrtCount < 1 || lay.hrzCount2 < 1 || lay.vrtCount2 < 1) return kBadArrangementErr;
  AIDoubleRect bounds;
  const ASErr b = getSelectedArtBounds2(&bounds, false);
  if (b == kNothingSelectedErr) return b;
  if (b) return kNoErr;
  AILayerHandle layer = nullptr;
  if (ASErr err = sAILayer->GetCurrentLayer(&layer)) return err;
  AIArtHandle layerGroup = nullptr, group = nullptr;
  if (ASErr err = sAILayer->GetFirstArtOfLayer(layer, &layerGroup)) return err;
  if (ASErr err = sAIArt->NewArt(kGroupArt, kPlaceInsideOnBottom, layerGroup, &group)) return err;
  // Tagging before drawing means that a group whose drawing fails part-way can still be found by
  // its tag.
  if (ASErr err = setTagParams_Guide(group, &lay)) return err;
  return drawLevels(group, lay, bounds);
}

}  // namespace quox
