// Japan Post customer barcode and POSTNET: record operations over the data stages
// of japan_post.* and postnet.*, with one text placed freely and one mapping.
#include "symbologies/linear/postal_module.h"

#include <array>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_host.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/postnet.h"

namespace quox {
namespace {

constexpr int16_t kPOSTCode = 15, kPostNetCode = 24;
constexpr double kPOSTFontHeight = 3.6, kPostNetFontHeight = 3.175;

// Both records under the same keys; the rows C to F are the kind's four bar fields.
template <class R>
constexpr std::array<FieldRow, 27> postalFields(FieldRow c, FieldRow d, FieldRow e, FieldRow f) {
  return {{QUOX_FIELD(R, "A", Real, scale),
           QUOX_FIELD(R, "B", Real, widthAdjust),
           c,
           d,
           e,
           f,
           QUOX_FIELD(R, "G", Real, leftMargin),
           QUOX_FIELD(R, "H", Real, rightMargin),
           QUOX_FIELD(R, "I", Real, topMargin),
           QUOX_FIELD(R, "J", Real, bottomMargin),
           QUOX_FIELD(R, "K", Flag, frameOpaque_f),
           QUOX_FIELD(R, "K0", Real, frameOpacity, kOptional, 0),
           QUOX_FIELD(R, "L", DataPStr, data),
           QUOX_FIELD(R, "M", Flag, text_f, kOptional, 0),
           QUOX_FIELD(R, "N", Flag, outlineText_f, kOptional, 0),
           QUOX_FIELD(R, "O", Short, font.fontIndex),
           QUOX_FIELD(R, "P", PStr, font.fontFace),
           QUOX_FIELD(R, "P0", Long, font.fontFormat, kOptional, -1),
           QUOX_FIELD(R, "Q", Real, font.fontSize),
           QUOX_FIELD(R, "R", Short, textAlign),
           QUOX_FIELD(R, "S", Real, textHrzPos),
           QUOX_FIELD(R, "T", Real, textVrtPos),
           QUOX_FIELD(R, "U", Real, tracking),
           QUOX_FIELD(R, "V", Real, tHScale),
           QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
           QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
           QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0)}};
}

using POST = _Params_POST_;
using PostNet = _Params_PostNet_;
constexpr auto kPOSTFields =
    postalFields<POST>(QUOX_FIELD(POST, "C", Real, barWidth), QUOX_FIELD(POST, "D", Real, barPitch),
                       QUOX_FIELD(POST, "E", Real, longBarHeight), QUOX_FIELD(POST, "F", Real, timingBarHeight));
constexpr auto kPostNetFields = postalFields<PostNet>(
    QUOX_FIELD(PostNet, "C", Real, barWidth), QUOX_FIELD(PostNet, "D", Real, SBWidthRatio),
    QUOX_FIELD(PostNet, "E", Real, fullBarHeight), QUOX_FIELD(PostNet, "F", Real, halfBarHeight));

constexpr FieldTable kPOSTTable{kPOSTFields};
constexpr FieldTable kPostNetTable{kPostNetFields};

constexpr const char* kTagOrder = "A B C D E F G H I J K K0 L M N O P P0 Q R S T U V A2 A3 A4";
constexpr const char* kBlockOrder = "A B C D E F G H I J K0 K L M N O P P0 Q R S T U V A2 A3 A4";

const SymbologyKind& postKind() { return symbologyOf(BarcodeKind::JapanPost); }
const SymbologyKind& postNetKind() { return symbologyOf(BarcodeKind::PostNet); }

// Face emptied and the default font at the kind's height, the text at the
// frame's corner, left-justified, unscaled.
template <class R>
void resetPostalText(R* r, double fontHeight) {
  linearDefaultFont(&r->font, fontHeight);
  r->textAlign = 0;
  r->textHrzPos = r->textVrtPos = 0;
  r->tracking = 0;
  r->tHScale = 100;
}

template <class R>
void setPostalFactory(R* r, const SymbologyKind& kind, const char* data, double fontHeight) {
  resetLinearRecord(r, data, fontHeight, kind.presetFileName, kind.oldPresetFileName);
}

// The frame (path 0), the one text of the record's data, then the mapping: scale
// and placement, the width adjustment on every bar, no caps.
template <class R>
void finishPostal(PI* pi, const R& r, double frameWidth, double frameHeight, const AIRealMatrix& matrix) {
  const bool text = pi->texts && pi->textCount > 0;
  setLinearRect(pi->paths[0], frameWidth, frameHeight, 0);
  pi->paths[0].grouping = text ? 1 : 0;
  pi->lastFullPath = 1;
  if (text) {
    static constexpr int16_t kJustification[] = {0, 2, 1};  // left, centred, right
    const int16_t just = r.textAlign >= 0 && r.textAlign <= 2 ? kJustification[r.textAlign] : 0;
    setLinearText(pi->texts[0], r.textHrzPos, r.textVrtPos, pStrView(r.data), just, r.font, 0);
    pi->textCount = 1;
  }
  LinearFrame f;  // no bearer bars: the bars start at path 1
  LinearFrameParams p;
  p.scale = r.scale;
  p.widthAdjust = r.widthAdjust;
  p.tracking = r.tracking;
  p.tHScale = r.tHScale;
  finishLinearFrame(pi, f, p, matrix, false);
}

// Tags of a postal record: the data; the bar and frame keys; the text keys, or the
// factory text when older art has none; the flags and the colours.
template <class R>
ASErr readPostalTags(AIArtHandle art, R* r, const SymbologyKind& kind, const FieldTable& t, bool dataOnly,
                     double fontHeight) {
  if (!r) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind, &fmt)) return err;
  uint8_t dataMissing = 0;
  ASErr err = readTagFields(art, r, t, "L", fmt, &dataMissing);
  if (!err && !dataOnly) {
    err = readTagFields(art, r, t, "A B C D E F G H I J K K0 M N", fmt, nullptr);
    int16_t fontIndex = 0;
    if (!err && getTagShort(art, TagName(fmt, "O").name, &fontIndex) != kNoErr)
      resetPostalText(r, fontHeight);
    else if (!err)
      err = readTagFields(art, r, t, "O P P0 Q R S T U V", fmt, nullptr);
    if (!err) err = readTagFields(art, r, t, "A2 A3 A4", fmt, nullptr);
    if (!err) err = getTagBCColorParams(art, &r->head);
  }
  return dataMissing ? kDataTagMissingErr : err;
}

// A block without the font's key gives the factory text.
template <class R>
void readPostalBlock(const char* block, R* r, const FieldTable& t, ai_int16 index, double fontHeight) {
  int16_t fontIndex = 0;
  const bool hasFont = getTagValue_fromBlockData(block, "O", kPresetShort, &fontIndex, sizeof fontIndex);
  readLinearBlock(block, r, t, kBlockOrder, index, fontHeight);
  if (!hasFont) resetPostalText(r, fontHeight);
}

template <class R>
ASErr writePostalTags(AIArtHandle art, const R* r, const SymbologyKind& kind, const FieldTable& t) {
  return r ? writeLinearTags(art, r, &r->head, kind, t, kTagOrder) : kNoErr;
}

// A postal kind's generation: its own path count and one text at most.
template <class R, ASErr (*Form)(const R*, const ComposedCode&, PI*, const AIRealMatrix&),
          int64_t (*Paths)(std::string_view composed)>
ASErr genPostalWith(void* record, const ComposedCode& code, const AIRealMatrix& m, int mergeFlag,
                    ArtBuildState& state) {
  const R& r = *static_cast<const R*>(record);
  return genLinearBarcodeWith({makeLinearRequest(r), &r, Paths(code.composed), r.text_f ? 1 : 0, &formThunk<R, Form>},
                              code, m, mergeFlag, state);
}

int64_t postPaths(std::string_view) { return kPOSTPathCount; }
int64_t postNetPaths(std::string_view composed) { return 5 * static_cast<int64_t>(composed.size()) + 3; }

}  // namespace

// Japan Post customer barcode.

POSTBarMetrics postBarMetrics(const _Params_POST_& r) {
  POSTBarMetrics m;
  m.barWidth = mmToPt(r.barWidth);
  m.barPitch = mmToPt(r.barPitch);
  m.longBarHeight = mmToPt(r.longBarHeight);
  m.timingBarHeight = mmToPt(r.timingBarHeight);
  m.vrtOffset = (m.longBarHeight - m.timingBarHeight) / 2;
  return m;
}

void getPOSTBar(PathInfo* path, AIRealPoint* point, PostBar kind, const POSTBarMetrics& m) {
  const double top = point->v, semiLong = m.longBarHeight - m.vrtOffset;
  double from = top, length = m.longBarHeight;
  switch (kind) {
    case PostBar::Long: break;
    case PostBar::Upper: length = semiLong; break;
    case PostBar::Lower: from = top - m.vrtOffset, length = semiLong; break;
    case PostBar::Timing: from = top - m.vrtOffset, length = m.timingBarHeight; break;
  }
  if (path) setLinearLine(*path, point->h, from, point->h, from - length, m.barWidth);
  point->h += m.barPitch;
}

void setFactoryParms_POST(_Params_POST_* r) { setPostalFactory(r, postKind(), "1234567", kPOSTFontHeight); }

ASErr setupDefaultParms_POST(SPPluginRef, _Params_POST_* r) {
  return setupLinearDefaults(r, [](void* p) { setFactoryParms_POST(static_cast<_Params_POST_*>(p)); });
}

ComposedCode makeupCode_POST(_Params_POST_* r, char* cdText) {
  CheckResult result;
  const bool ok = checkPOSTData(pStrView(r->data), result);
  return finishLinearCheck(ok, std::move(result), cdText);
}

PostalSize calcFullSize_POST(const _Params_POST_* r) {
  return {r->leftMargin + r->rightMargin + r->barWidth + 66 * r->barPitch,
          r->topMargin + r->longBarHeight + r->bottomMargin};
}

ASErr formPOST(const _Params_POST_* r, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix) {
  const POSTBarMetrics m = postBarMetrics(*r);
  AIRealPoint point{mmToPt(r->leftMargin) + m.barWidth / 2, -mmToPt(r->topMargin)};
  double lastX = point.h;
  int64_t k = 1;
  for (PostBar bar : japanPostBars(code.composed)) {
    if (k >= pi->pathCount) break;
    lastX = point.h;
    getPOSTBar(&pi->paths[k++], &point, bar, m);
  }
  const PostalSize size = calcFullSize_POST(r);
  finishPostal(pi, *r, lastX + m.barWidth / 2 + mmToPt(r->rightMargin), mmToPt(size.height), matrix);
  return kNoErr;
}

ASErr genBarcode_POST(_Params_POST_* r, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                      const ArtWorkArea& area) {
  return genLinearBarcode(r, code, kPOSTCode, genPostalWith<_Params_POST_, formPOST, postPaths>, *matrix, mergeFlag,
                          area);
}

ASErr genBarcodeWith_POST(_Params_POST_* r, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                          ArtBuildState& state) {
  return genPostalWith<_Params_POST_, formPOST, postPaths>(r, code, matrix, mergeFlag, state);
}

ASErr generateBarcode_POST(_Params_POST_* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return generateLinearBarcode(r, frameArt, shown, area, kPOSTCode, &recheckThunk<_Params_POST_, makeupCode_POST>,
                               genPostalWith<_Params_POST_, formPOST, postPaths>);
}

ASErr setTagParams_POST(AIArtHandle art, const _Params_POST_* r) { return writePostalTags(art, r, postKind(), kPOSTTable); }

ASErr getTagParams_POST(AIArtHandle art, _Params_POST_* r, bool dataOnly) {
  return readPostalTags(art, r, postKind(), kPOSTTable, dataOnly, kPOSTFontHeight);
}

void setPresetBlockData_POST(char* block, const void* record) {
  const auto* r = static_cast<const _Params_POST_*>(record);
  writeLinearBlock(block, r, &r->head, kPOSTTable, kBlockOrder);
}

void getPresetBlockData_POST(const char* block, void* record, ai_int16 index) {
  auto* r = static_cast<_Params_POST_*>(record);
  readPostalBlock(block, r, kPOSTTable, index, kPOSTFontHeight);
  if (index == -2) setPStr(r->data, "1234567");
}

// POSTNET.

void setFactoryParms_PostNet(_Params_PostNet_* r) { setPostalFactory(r, postNetKind(), "12345", kPostNetFontHeight); }

ASErr setupDefaultParms_PostNet(SPPluginRef, _Params_PostNet_* r) {
  return setupLinearDefaults(r, [](void* p) { setFactoryParms_PostNet(static_cast<_Params_PostNet_*>(p)); });
}

ComposedCode makeupCode_PostNet(_Params_PostNet_* r, char* cdText) {
  std::string text(pStrView(r->data));
  CheckResult result;
  const bool ok = checkPostNetData(text, result);
  return finishLinearCheck(ok, std::move(result), cdText);
}

namespace {

PostalSize postNetSize(const _Params_PostNet_* r, std::string_view composed) {
  const double n = static_cast<double>(composed.size());
  return {r->leftMargin + r->rightMargin + (5 * n + 2) * r->barWidth + (5 * n + 1) * r->barWidth * r->SBWidthRatio,
          r->topMargin + r->fullBarHeight + r->bottomMargin};
}

}  // namespace

PostalSize calcFullSize_PostNet(const _Params_PostNet_* r, const ComposedCode& code) {
  return postNetSize(r, code.composed);
}

int64_t pathCount_PostNet(const ComposedCode& code) { return postNetPaths(code.composed); }

ASErr formPostNet(const _Params_PostNet_* r, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix) {
  const double b = mmToPt(r->barWidth), pitch = b + b * r->SBWidthRatio;
  const double top = -mmToPt(r->topMargin), full = mmToPt(r->fullBarHeight), half = mmToPt(r->halfBarHeight);
  double x = mmToPt(r->leftMargin) + b / 2, lastX = x;
  int64_t k = 1;
  for (bool fullBar : postNetBars(code.composed)) {
    if (k >= pi->pathCount) break;
    // Every bar ends on the same bottom line; a half bar starts lower.
    const double from = fullBar ? top : top - (full - half);
    setLinearLine(pi->paths[k++], x, from, x, top - full, b);
    lastX = x;
    x += pitch;
  }
  finishPostal(pi, *r, lastX + b / 2 + mmToPt(r->rightMargin), mmToPt(postNetSize(r, code.composed).height), matrix);
  return kNoErr;
}

ASErr genBarcode_PostNet(_Params_PostNet_* r, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                         const ArtWorkArea& area) {
  return genLinearBarcode(r, code, kPostNetCode, genPostalWith<_Params_PostNet_, formPostNet, postNetPaths>, *matrix,
                          mergeFlag, area);
}

ASErr genBarcodeWith_PostNet(_Params_PostNet_* r, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                             ArtBuildState& state) {
  return genPostalWith<_Params_PostNet_, formPostNet, postNetPaths>(r, code, matrix, mergeFlag, state);
}

ASErr generateBarcode_PostNet(_Params_PostNet_* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  return generateLinearBarcode(r, frameArt, shown, area, kPostNetCode, &recheckThunk<_Params_PostNet_, makeupCode_PostNet>,
                               genPostalWith<_Params_PostNet_, formPostNet, postNetPaths>);
}

ASErr setTagParams_PostNet(AIArtHandle art, const _Params_PostNet_* r) {
  return writePostalTags(art, r, postNetKind(), kPostNetTable);
}

ASErr getTagParams_PostNet(AIArtHandle art, _Params_PostNet_* r, bool dataOnly) {
  return readPostalTags(art, r, postNetKind(), kPostNetTable, dataOnly, kPostNetFontHeight);
}

void setPresetBlockData_PostNet(char* block, const void* record) {
  const auto* r = static_cast<const _Params_PostNet_*>(record);
  writeLinearBlock(block, r, &r->head, kPostNetTable, kBlockOrder);
}

void getPresetBlockData_PostNet(const char* block, void* record, ai_int16 index) {
  auto* r = static_cast<_Params_PostNet_*>(record);
  readPostalBlock(block, r, kPostNetTable, index, kPostNetFontHeight);
  if (index == -2) resetPostalText(r, kPostNetFontHeight);  // the factory text, whatever the block holds
}

}  // namespace quox
