// The art builder: groups, paths, their paint and tags, from one PI.
#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/data_report.h"
#include "foundation/text_art.h"
#include "host/sdk/AIDocument.h"

namespace quox {

namespace {

AssignedTagsCopier gAssignedTagsCopier = nullptr;

// Maker limits: the points each maker reads.
constexpr int64_t kFullPathPoints = 16;
constexpr int64_t kGridModulePoints = 8;
constexpr int64_t kDuplicateBarPoints = 2;
constexpr int64_t kDuplicateModulePoints = 4;

bool isGridKind(int16_t code) { return code == 16 || code == 17 || code == 28; }

bool isWhite(const AIColor& c) {
  switch (c.kind) {
    case kThreeColor: return c.c.rgb.red == 1 && c.c.rgb.green == 1 && c.c.rgb.blue == 1;
    case kFourColor: return c.c.f.cyan == 0 && c.c.f.magenta == 0 && c.c.f.yellow == 0 && c.c.f.black == 0;
    case kGrayColor: return c.c.g.gray == 0;
    default: return false;
  }
}

// The paint of one barcode, fixed before any art is made.
struct Paint {
  AIColor slots[kBCColorSlotCount];
  int16_t model = kDocUnknownColor;
  double opacity = 1.0;
  const Params_MakeupBC* request = nullptr;

  const AIColor& pathColor() const { return slots[0]; }
  const AIColor& textColor(int16_t index) const {
    return slots[request->sameColor_f || index < 0 || index >= kBCColorSlotCount ? 0 : index];
  }
};

// Where path records live in the pool, so that no record is read past its end.
struct PoolBounds {
  int64_t poolSlots;
  int64_t readable(int64_t index, int64_t limit) const {
    const int64_t start = index == 0 ? 0 : kFirstPathSlots + kPathSlots * (index - 1);
    return std::min(limit, poolSlots - start);
  }
};

// The path's points from the record; `had` is how many the path holds (a copy holds
// those of its source), and the count is set only when it differs. Returns the
// number of points set in *count.
ASErr setPoints(AIArtHandle path, const PathInfo& r, int64_t* count, int64_t had) {
  // The makers read at most kFullPathPoints: a bar's points go on the stack, and only
  // the slots used are made (a bar has two of the sixteen).
  union Slots {
    Slots() {}
    AIPathSegment at[kFullPathPoints];
  } segs;
  const int64_t n = *count = std::clamp<int64_t>(*count, 0, kFullPathPoints);
  for (int64_t i = 0; i < n; ++i) {
    const AIRealPoint p = r.segments[i].p;
    new (&segs.at[i]) AIPathSegment{p, p, p, true};  // corner points without handles
  }
  if (n != had)
    if (ASErr err = sAIPath->SetPathSegmentCount(path, static_cast<int16_t>(n))) return err;
  return n ? sAIPath->SetPathSegments(path, 0, static_cast<int16_t>(n), segs.at) : kNoErr;
}

// One path record through a maker: the art made (or null) and the sub-group opened,
// with what the next copy of the art inherits from it.
struct Made {
  AIArtHandle art = nullptr;
  AIArtHandle subGroup = nullptr;
  bool copy = false;    // a duplicate of the art made before, with its tags
  int64_t points = 0;   // the points the art holds
  std::optional<double> strokeWidth;  // its stroke width, when this build set it
};

// The art made last: its marker, points and stroke width, which a copy of it holds.
struct Previous {
  AIArtHandle art = nullptr;
  bool markedEmpty = false;
  int64_t points = 0;
  std::optional<double> strokeWidth;
};

struct FullPathMaker {
  const Paint& paint;
  bool grid;  // the two-dimensional rules

  ASErr make(const PathInfo& r, int64_t readable, AIArtHandle* current, bool first, Made* made) const {
    const int64_t limit = grid ? kGridModulePoints : kFullPathPoints;
    if (grid && r.segCount > limit) return kNoErr;
    const int64_t count = std::clamp<int64_t>(r.segCount, 0, std::min(limit, readable));
    if (r.grouping == 1) {
      if (ASErr err = sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, *current, &made->subGroup)) return err;
      *current = made->subGroup;
    }
    AIArtHandle path = nullptr;
    if (ASErr err = sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, *current, &path)) return err;
    made->art = path;
    made->points = count;
    if (ASErr err = setPoints(path, r, &made->points, 0)) return err;
    if (r.strokeWidth > 0) made->strokeWidth = r.strokeWidth;
    if (ASErr err = sAIPath->SetPathClosed(path, r.closed != 0)) return err;
    return paintPath(path, r, first);
  }

  ASErr paintPath(AIArtHandle path, const PathInfo& r, bool first) const {
    AIPathStyle style;
    AIPathStyleMap map;
    if (ASErr err = sAIPathStyle->GetCurrentPathStyle(&style, &map, nullptr, nullptr)) return err;
    const Params_MakeupBC& rq = *paint.request;
    const AIColor& colour = paint.pathColor();
    const AIColor white = whiteFor(colour);
    const AIColor& ink = rq.symbolReverse_f ? white : colour;
    if (first) {
      if (paint.opacity == 0) {
        style.fillPaint = false;
      } else {
        style.fillPaint = true;
        if (ASErr err = sAIBlendStyle->SetOpacity(path, paint.opacity)) return err;
        style.fill.color = rq.symbolReverse_f ? colour : white;
        style.fill.overprint = overprintFor(rq.barOverprint_f, paint.model, style.fill.color);
      }
    }
    if (r.strokeWidth > 0) {
      if (!(grid && first)) style.fillPaint = false;
      style.strokePaint = true;
      style.stroke.color = ink;
      style.stroke.overprint = overprintFor(rq.barOverprint_f, paint.model, ink);
      style.stroke.width = r.strokeWidth;
      style.stroke.dash = AIDashStyle{};
      style.stroke.cap = static_cast<AILineCap>(r.capCode);
      style.stroke.join = AILineJoin::kAIMiterJoin;
      style.stroke.miterLimit = 4.0;
    } else {
      style.strokePaint = false;
      if (grid && !first) {
        style.fillPaint = true;
        style.fill.color = ink;
        style.fill.overprint = overprintFor(rq.barOverprint_f, paint.model, ink);
      }
    }
    style.evenodd = false;
    return sAIPathStyle->SetPathStyle(path, &style);
  }
};

// A copy of the previous art directly above it, with new points; a bar takes its
// record's stroke width, a module (with round caps on) its record's cap.
ASErr duplicateWithPoints(const PathInfo& r, int64_t count, const Previous& previous, Made* made) {
  AIArtHandle dup = nullptr;
  if (ASErr err = sAIArt->DuplicateArt(previous.art, kPlaceAbove, previous.art, &dup)) return err;
  made->art = dup;
  made->copy = true;
  made->points = count;
  made->strokeWidth = previous.strokeWidth;
  return setPoints(dup, r, &made->points, previous.points);
}

ASErr duplicateBarModule(const PathInfo& r, int64_t readable, const Previous& previous, Made* made) {
  if (r.segCount > kDuplicateBarPoints || r.segCount > readable || !previous.art) return kNoErr;
  if (ASErr err = duplicateWithPoints(r, std::max<int64_t>(r.segCount, 0), previous, made)) return err;
  // Bars of one width follow each other: the copy has the width already (compared
  // bit for bit, so that only the very same width is left as it is).
  if (made->strokeWidth && std::bit_cast<uint64_t>(*made->strokeWidth) == std::bit_cast<uint64_t>(r.strokeWidth))
    return kNoErr;
  AIPathStyle style;
  if (ASErr err = sAIPathStyle->GetPathStyle(made->art, &style, nullptr)) return err;
  style.stroke.width = r.strokeWidth;
  if (ASErr err = sAIPathStyle->SetPathStyle(made->art, &style)) return err;
  made->strokeWidth = r.strokeWidth;
  return kNoErr;
}

ASErr duplicateShapeModule_withCapSytle(const PathInfo& r, int64_t readable, const Previous& previous, bool roundCap,
                                        Made* made) {
  if (r.segCount > kDuplicateModulePoints || r.segCount > readable || !previous.art) return kNoErr;
  if (ASErr err = duplicateWithPoints(r, std::max<int64_t>(r.segCount, 0), previous, made)) return err;
  if (!roundCap) return kNoErr;
  AIPathStyle style;
  if (ASErr err = sAIPathStyle->GetPathStyle(made->art, &style, nullptr)) return err;
  style.stroke.cap = static_cast<AILineCap>(r.capCode);
  return sAIPathStyle->SetPathStyle(made->art, &style);
}

Paint paintOf(const Params_MakeupBC* request) {
  Paint p;
  p.request = request;
  for (int i = 0; i < kBCColorSlotCount; ++i) p.slots[i] = slotPaintColor(request->colors[i]);
  if (request->sameColor_f)
    for (int i = 1; i < kBCColorSlotCount; ++i) p.slots[i] = p.slots[0];
  p.model = documentColorModel();
  p.opacity = request->frameOpaque_f ? request->frameOpacity : 1.0;
  return p;
}

// The new, empty barcode group: above the replaced one, or on top of the layer.
// 'NESS' when the layer is hidden or locked.
ASErr checkLayerEditable(AILayerHandle layer) {
  AIBoolean visible = false, editable = false;
  if (ASErr err = sAILayer->GetLayerVisible(layer, &visible)) return err;
  if (ASErr err = sAILayer->GetLayerEditable(layer, &editable)) return err;
  return visible && editable ? kNoErr : kLayerNotEditableErr;
}

ASErr newBarcodeGroup(const Params_MakeupBC* request, int mergeFlag, const ArtBuildState& state,
                      AIArtHandle* group) {
  AILayerHandle layer = nullptr;
  if (state.replaceBCArt && mergeFlag == 0) {
    // The replaced barcode's layer is asked first: on a locked layer the old group
    // could not be removed, and the new one would stand beside it.
    if (ASErr err = sAIArt->GetLayerOfArt(state.replaceBCArt, &layer)) return err;
    if (ASErr err = checkLayerEditable(layer)) return err;
    return sAIArt->NewArt(kGroupArt, kPlaceAbove, state.replaceBCArt, group);
  }
  if (mergeFlag == 1 && request->art) {
    if (ASErr err = sAIArt->GetLayerOfArt(request->art, &layer)) return err;
  } else {
    if (ASErr err = sAILayer->GetCurrentLayer(&layer)) return err;
    if (ASErr err = checkLayerEditable(layer)) return err;
  }
  AIArtHandle layerGroup = nullptr;
  if (ASErr err = sAILayer->GetFirstArtOfLayer(layer, &layerGroup)) return err;
  return sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, layerGroup, group);
}

// Tags what a maker made: the location object, or the empty marker; a maker that
// made nothing tags the art before it once more. A copy of art marked empty carries
// that marker already (a bar copied from the bar before): it is not written again.
ASErr tagMade(const Made& made, bool location, Previous* previous) {
  if (made.subGroup)
    if (ASErr err = setMarkerTag(made.subGroup, kMarkerEmpty)) return err;
  if (made.art) {
    const bool marked = made.copy && previous->markedEmpty && !location;
    *previous = {made.art, !location, made.points, made.strokeWidth};
    return marked ? kNoErr : setMarkerTag(made.art, location ? kMarkerLoc : kMarkerEmpty);
  }
  if (!previous->art) return kNoErr;
  previous->markedEmpty = true;
  return setMarkerTag(previous->art, kMarkerEmpty);
}

struct BuiltPaths {
  AIArtHandle location = nullptr;
  AIArtHandle current = nullptr;  // the group the texts start in
};

ASErr buildPaths(const Params_MakeupBC* request, const PI* pi, const Paint& paint, int16_t code, AIArtHandle group,
                 BuiltPaths* built) {
  const bool grid = isGridKind(code);
  const FullPathMaker full{paint, grid};
  const PoolBounds pool{kPathSlots * pi->pathCount + (kFirstPathSlots - kPathSlots)};
  AIArtHandle current = group;
  Previous previous;
  int64_t moduleCount = 0;
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    const PathInfo& r = pi->paths[i];
    if (r.grouping < 2) {
      current = group;
      moduleCount = 0;
    }
    Made made;
    ASErr err = kNoErr;
    if (grid) {
      err = moduleCount < 2 ? full.make(r, pool.readable(i, kGridModulePoints), &current, i == 0, &made)
                            : duplicateShapeModule_withCapSytle(r, pool.readable(i, kDuplicateModulePoints), previous,
                                                                request->roundCap_f != 0, &made);
      ++moduleCount;
    } else {
      err = i <= pi->lastFullPath ? full.make(r, pool.readable(i, kFullPathPoints), &current, i == 0, &made)
                                  : duplicateBarModule(r, pool.readable(i, kDuplicateBarPoints), previous, &made);
    }
    if (!err) err = tagMade(made, i == 0, &previous);
    if (err) return err;
    if (i == 0) built->location = made.art;
  }
  built->current = current;
  return kNoErr;
}

ASErr selectLocation(AIArtHandle location, int mergeFlag) {
  if (!location) return kNoErr;
  if (mergeFlag == 0)
    if (ASErr err = sAIMatchingArt->DeselectAll()) return err;
  return sAIArt->SetArtUserAttr(location, kArtSelected, kArtSelected);
}

ASErr fillGroup(const Params_MakeupBC* request, PI* pi, int mergeFlag, const ArtBuildState& state, const Paint& paint,
                AIArtHandle group, std::vector<AIArtHandle>* texts, AIArtHandle* location) {
  if (ASErr err = setBarcodeSpecTagFromRecord(group, state.currentSymbologyCode, state.tagRecord)) return err;
  const AIArtHandle assignedFrom = state.replaceBCArt && mergeFlag == 0 ? state.replaceBCArt : request->art;
  if (gAssignedTagsCopier && assignedFrom)
    if (ASErr err = gAssignedTagsCopier(assignedFrom, group)) return err;
  BuiltPaths built;
  if (ASErr err = buildPaths(request, pi, paint, state.currentSymbologyCode, group, &built)) return err;
  *location = built.location;
  if (!request->text_f) return kNoErr;
  TextPaint textPaint;
  for (int i = 0; i < kBCColorSlotCount; ++i) textPaint.slots[i] = paint.textColor(int16_t(i));
  textPaint.model = paint.model;
  textPaint.reverse = request->symbolReverse_f != 0;
  textPaint.overprint = request->textOverprint_f != 0;
  const char* longText = pi->longText.empty() ? state.longOCRText : pi->longText.c_str();
  return buildTexts(pi, textPaint, TextSources{longText, state.textBuffer}, group, built.current, texts);
}

// Whether art is a barcode this run may replace: live art on a layer of the
// current document. A handle left from another document, or from one closed
// since, is not.
bool replaceableNow(AIArtHandle art) {
  if (!art || !sAIArt->ValidArt(art, true)) return false;
  AILayerHandle layer = nullptr;
  int32_t count = 0;
  if (sAIArt->GetLayerOfArt(art, &layer) || sAILayer->CountLayers(&count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    AILayerHandle current = nullptr;
    if (sAILayer->GetNthLayer(i, &current) == kNoErr && current == layer) return true;
  }
  return false;
}

}  // namespace

void setAssignedTagsCopier(AssignedTagsCopier copier) { gAssignedTagsCopier = copier; }

AIColor slotPaintColor(const _BARCODE_COLOR_& slot) {
  if (!slot.colorSW) return makeGray(slot.grayScale);
  _AIColor_zlm_ stored = slot.color;
  attachAIColorHandleByName(stored);
  return stored.color;
}

AIColor whiteFor(const AIColor& color) {
  if (color.kind == kThreeColor) return makeRGB(1, 1, 1);
  if (color.kind == kFourColor) return makeCMYK(0, 0, 0, 0);
  return makeGray(0);
}

bool overprintFor(bool option, int16_t colorModel, const AIColor& painted) {
  if (!option) return false;
  const bool named = painted.kind == kPattern || painted.kind == kCustomColor || painted.kind == kGradient;
  switch (colorModel) {
    case kDocRGBColor: return painted.kind == kCustomColor;
    case kDocGrayColor:
    case kDocCMYKColor: return named || !isWhite(painted);
    default: return false;
  }
}

ASErr transAIObjectsWith(const Params_MakeupBC* request, PI* pi, int mergeFlag, ArtBuildState* state) {
  // A stale handle makes a new barcode rather than failing or reaching into another document.
  if (!replaceableNow(state->replaceBCArt)) state->replaceBCArt = nullptr;
  clearDrawingChanges();
  const Paint paint = paintOf(request);
  AIArtHandle group = nullptr;
  if (ASErr err = newBarcodeGroup(request, mergeFlag, *state, &group)) return err;
  std::vector<AIArtHandle> texts;
  AIArtHandle location = nullptr;
  if (ASErr err = fillGroup(request, pi, mergeFlag, *state, paint, group, &texts, &location)) {
    // No half-made barcode stays behind to be taken for a whole one.
    sAIArt->DisposeArt(group);
    return err;
  }
  if (state->replaceBCArt && mergeFlag == 0 && sAIArt->ValidArt(state->replaceBCArt, true))
    if (ASErr err = sAIArt->DisposeArt(state->replaceBCArt)) {
      // The old barcode stays (locked art): the new one goes, so one barcode remains.
      sAIArt->DisposeArt(group);
      return err;
    }
  ASErr result = kNoErr;
  if (request->outlineText_f) outlineTexts(texts);
  const ASErr selected = selectLocation(location, mergeFlag);
  if (!result) result = selected;
  state->replaceBCArt = group;
  state->liveBCArt = group;
  return result;
}

ArtBuildState artBuildStateIn(const ArtWorkArea& area, int16_t symbologyCode, int mergeFlag) {
  ArtBuildState state;
  if (area.currentSymbologyCode) *area.currentSymbologyCode = symbologyCode;
  state.currentSymbologyCode = symbologyCode;
  state.mergeFlag = mergeFlag;
  state.replaceBCArt = area.replaceBCArt ? *area.replaceBCArt : nullptr;
  state.liveBCArt = area.liveBCArt ? *area.liveBCArt : nullptr;
  state.longOCRText = area.longOCRText;
  state.textBuffer = area.textBuffer;
  state.tagRecord = area.tagRecord ? area.tagRecord(symbologyCode, mergeFlag) : nullptr;
  state.oldOriginWithBearerbar = area.oldOriginWithBearerbar;
  return state;
}

void keepBuiltArt(const ArtWorkArea& area, const ArtBuildState& state) {
  if (area.replaceBCArt) *area.replaceBCArt = state.replaceBCArt;
  if (area.liveBCArt) *area.liveBCArt = state.liveBCArt;
}

MadeGroup genBarcodeInArea(const ArtWorkArea& area, const SymbologyKind& kind, int16_t symbologyCode, void* record,
                           const MadeCode& code, const AIRealMatrix& matrix, int mergeFlag) {
  if (!kind.ops.genBarcode) return {kBadParameterErr, nullptr};
  MadeGroup made{kBadParameterErr, nullptr};
  buildInArea(area, symbologyCode, mergeFlag, [&](ArtBuildState& state) {
    made = kind.ops.genBarcode(record, code, matrix, state);
    return made.err;
  });
  return made;
}

}  // namespace quox
