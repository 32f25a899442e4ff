// Layout of JAN-13, JAN-8, UPC-A and UPC-E into a PI.
#include "symbologies/ean_upc/ean_upc_layout.h"

#include <string>

#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/layout_common.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {

namespace {

// The frame of one symbol in points: bearers, the left guard's edge and the vertical rules.
struct Frame {
  int style = 2;     // bearer style in effect
  double bh = 0;     // bearer line width
  double bw = 0;     // horizontal bearer allowance (box only)
  double x0 = 0;     // left edge of the left guard
  double W = 0;      // symbol width
  double S = 0;      // add-on start
  double A = 0;      // add-on width
  size_t nAddon = 0;
  double barTop = 0, dataBottom = 0, guardBottom = 0, addonTop = 0, addonBottom = 0;
  double yMain = 0, yAdd = 0;
};

Frame frameOf(const EanUpcKindInfo& info, const _Params_EANUPC_& r, size_t nAddon) {
  Frame f;
  const bool drawn = r.bearerBarStyle == bearer_style::kBox || r.bearerBarStyle == bearer_style::kTopBottom;
  f.style = drawn && r.bearerBarWidth > 0 ? r.bearerBarStyle : bearer_style::kNone;
  f.bh = f.style == bearer_style::kNone ? 0 : pt(r.bearerBarWidth);
  f.bw = f.style == bearer_style::kBox ? f.bh : 0;
  f.x0 = pt(r.leftMargin) + f.bw / 2;
  f.W = pt(info.symbolWidth);
  f.nAddon = nAddon;
  f.A = pt(addonWidth(nAddon));
  f.S = f.x0 + f.W + pt(r.centerMargin);
  const double t0 = -(f.bh / 2 + pt(r.topMargin));
  const double e = r.bottomMargin == 0 ? f.bh / 2 : 0;
  f.barTop = r.topMargin == 0 ? 0 : t0;
  f.dataBottom = t0 - pt(r.dataBarHeight) - e;
  f.guardBottom = t0 - pt(r.guardBarHeight) - (r.guardBarHeight == r.dataBarHeight ? e : 0);
  f.addonBottom = t0 - pt(r.guardBarHeight) - e;
  f.addonTop = t0 - pt(r.guardBarHeight - r.addonBarHeight) +
               (r.addonBarHeight == r.dataBarHeight && r.topMargin == 0 ? f.bh / 2 : 0);
  f.yMain = t0 - pt(r.dataBarHeight) - pt(r.baseLinePos);
  f.yAdd = t0 - pt(r.guardBarHeight) - pt(r.adBaseLinePos);
  return f;
}

// Background, bearer paths and the finished bars; the index of the first bar.
int64_t placePaths(const _Params_EANUPC_& r, const Frame& f, const std::vector<BarSpan>& bars, bool withTexts,
                   const LayoutFinish& finish, PI* pi) {
  const double P = pt(r.leftMargin + r.rightMargin) + f.bw + f.W + (f.nAddon ? pt(r.centerMargin) + f.A : 0);
  const double H = pt(r.topMargin + r.dataBarHeight + r.bottomMargin) + f.bh;
  setRectPath(pi->paths[0], P, H);
  if (withTexts) pi->paths[0].grouping = 1;
  int64_t n = 1;
  if (f.style == bearer_style::kBox) setRectPath(pi->paths[n++], P, H, f.bh);
  if (f.style == bearer_style::kTopBottom) {
    setLinePath(pi->paths[n++], {0, 0}, {P, 0}, f.bh);
    setLinePath(pi->paths[n++], {0, -H}, {P, -H}, f.bh);
  }
  const int64_t firstBar = n;
  for (const BarSpan& b : bars) {
    const double bottom = b.role == BarRole::Data ? f.dataBottom : b.role == BarRole::Guard ? f.guardBottom : f.addonBottom;
    const double top = b.role == BarRole::Addon ? f.addonTop : f.barTop;
    finish.bar(pi->paths[n++], f.x0 + pt(b.left), f.x0 + pt(b.right), top, bottom);
  }
  return firstBar;
}

std::string_view digitAt(std::string_view code, size_t i) { return i < code.size() ? code.substr(i, 1) : std::string_view(); }

// Add-on digits centred over their cells, then the ">" mark beside the add-on (style 0).
void addonTextsAndMark(const _Params_EANUPC_& r, const Frame& f, std::string_view addonDigits, const TextLook& look,
                       TextWriter& tw) {
  if (f.nAddon == 0) return;
  if (r.adText_f) {
    const double first = f.S + (f.A - pt(kDigitCell) * double(f.nAddon - 1)) / 2;
    for (size_t i = 0; i < f.nAddon; ++i)
      tw.add(look, first + pt(kDigitCell) * double(i), f.yAdd, kJustifyCenter, digitAt(addonDigits, i), i == 0 ? 1 : 2);
  }
  if (r.quietZoneMark_f) tw.add(look, f.S + f.A + pt(1.65), f.yAdd, kJustifyRight, ">", 2, 0.75);
}

void ean13Style0(const _Params_EANUPC_& r, const Frame& f, std::string_view code, const TextLook& look, TextWriter& tw) {
  tw.add(look, f.x0 - pt(textModule[0]), f.yMain, kJustifyLeft, digitAt(code, 0), 1);
  for (size_t k = 1; k <= 6; ++k) tw.add(look, f.x0 + pt(kDigitCell * double(k)), f.yMain, kJustifyCenter, digitAt(code, k));
  for (size_t j = 1; j <= 6; ++j)
    tw.add(look, f.x0 + pt(17.49 + kDigitCell * double(j - 1)), f.yMain, kJustifyCenter, digitAt(code, 6 + j));
  if (f.nAddon == 0 && r.quietZoneMark_f) tw.add(look, f.x0 + f.W + pt(kDigitCell), f.yMain, kJustifyRight, ">", 2, 0.75);
  addonTextsAndMark(r, f, code.substr(13), look, tw);
}

void ean8Style0(const _Params_EANUPC_& r, const Frame& f, std::string_view code, const TextLook& look, TextWriter& tw) {
  bool first = true;
  if (r.quietZoneMark_f) {
    tw.add(look, f.x0 - pt(kDigitCell), f.yMain, kJustifyLeft, "<", 1, 0.75);
    first = false;
  }
  for (size_t k = 1; k <= 4; ++k) {
    tw.add(look, f.x0 + pt(kDigitCell * double(k)), f.yMain, kJustifyCenter, digitAt(code, k - 1), first ? 1 : 2);
    first = false;
  }
  for (size_t j = 1; j <= 4; ++j)
    tw.add(look, f.x0 + pt(12.87 + kDigitCell * double(j - 1)), f.yMain, kJustifyCenter, digitAt(code, 3 + j));
  if (f.nAddon == 0 && r.quietZoneMark_f) tw.add(look, f.x0 + f.W + pt(kDigitCell), f.yMain, kJustifyRight, ">", 2, 0.75);
  addonTextsAndMark(r, f, code.substr(8), look, tw);
}

// UPC-A: the normal form when the typed texts hold digits only, else the typed form whose
// characters (spaces, hyphens) keep their places between the small outer digits.
void upcaStyle0(const _Params_EANUPC_& r, const Frame& f, std::string_view code, std::string_view typed,
                std::string_view typedAddon, const TextLook& look, TextWriter& tw) {
  tw.add(look, f.x0 - pt(2.97), f.yMain, kJustifyLeft, digitAt(code, 0), 1, 0.75);
  if (typed.size() + typedAddon.size() == code.size()) {
    for (size_t k = 2; k <= 6; ++k)
      tw.add(look, f.x0 + pt(kDigitCell * double(k)), f.yMain, kJustifyCenter, digitAt(code, k - 1));
    for (size_t j = 1; j <= 5; ++j)
      tw.add(look, f.x0 + pt(17.49 + kDigitCell * double(j - 1)), f.yMain, kJustifyCenter, digitAt(code, 5 + j));
  } else if (typed.size() > 2) {
    const std::string_view inner = typed.substr(1, typed.size() - 2);
    size_t i = 0, placed = 0, digits = 0;
    while (i < inner.size() && !isDigitByte(inner[i])) ++i;
    for (; i < inner.size() && digits < 10; ++i, ++placed) {
      if (isDigitByte(inner[i])) ++digits;
      tw.add(look, f.x0 + pt(textModule_UA[2] - 2.97 + kDigitCell * double(placed)), f.yMain, kJustifyCenter,
             inner.substr(i, 1));
    }
  }
  tw.add(look, f.x0 + f.W + pt(2.97), f.yMain, kJustifyRight, digitAt(code, 11), 2, 0.75);
  addonTextsAndMark(r, f, code.substr(12), look, tw);
}

void upceStyle0(const _Params_EANUPC_& r, const Frame& f, std::string_view code, const TextLook& look, TextWriter& tw) {
  tw.add(look, f.x0 - pt(2.97), f.yMain, kJustifyLeft, digitAt(code, 0), 1, 0.75);
  for (size_t k = 1; k <= 6; ++k)
    tw.add(look, f.x0 + pt(textModule_UE[0] * double(k)), f.yMain, kJustifyCenter, digitAt(code, k));
  tw.add(look, f.x0 + f.W + pt(textModule_UE[0]), f.yMain, kJustifyRight, digitAt(code, 7), 2, 0.75);
  addonTextsAndMark(r, f, code.substr(8), look, tw);
}

// Styles 1 to 4: one text for the data and one for the add-on.
void typedTexts(const EanUpcKindInfo& info, const _Params_EANUPC_& r, const Frame& f, const EanUpcLayoutInput& in,
                const TextLook& look, TextWriter& tw) {
  // UPC-E shows its number system "0" in front of the typed data.
  std::string data = info.kind == EanUpcKind::UPCE ? "0" : "";
  data.append(in.typedData);
  const bool addonText = f.nAddon > 0 && r.adText_f;
  switch (r.textAlign) {
    case ean_text_style::kLeft:
      tw.add(look, f.x0, f.yMain, kJustifyLeft, data, 0);
      if (addonText) tw.add(look, f.S, f.yAdd, kJustifyLeft, in.typedAddon, 0);
      break;
    case ean_text_style::kCentred:
      tw.add(look, f.x0 + f.W / 2, f.yMain, kJustifyCenter, data, 0);
      if (addonText) tw.add(look, f.S + f.A / 2, f.yAdd, kJustifyCenter, in.typedAddon, 0);
      break;
    case ean_text_style::kRight:
      tw.add(look, f.x0 + f.W, f.yMain, kJustifyRight, data, 0);
      if (addonText) tw.add(look, f.S + f.A, f.yAdd, kJustifyRight, in.typedAddon, 0);
      break;
    case ean_text_style::kOneLine:
      if (r.adText_f) data.append(in.typedAddon);
      tw.add(look, f.x0, f.yMain, kJustifyLeft, data, 0);
      break;
    default: break;
  }
}

void placeTexts(const EanUpcKindInfo& info, const _Params_EANUPC_& r, const Frame& f, const EanUpcLayoutInput& in,
                TextWriter& tw) {
  TextLook look;
  look.fontIndex = fontListIndexFromTheFace(r.font);
  look.fontSize = r.font.fontSize;
  look.tracking = r.tracking;
  look.hScale = r.tHScale;
  const std::string_view code = in.composedCode;
  if (r.textAlign != ean_text_style::kUnderBars) return typedTexts(info, r, f, in, look, tw);
  switch (info.kind) {
    case EanUpcKind::JAN13: return ean13Style0(r, f, code, look, tw);
    case EanUpcKind::JAN8: return ean8Style0(r, f, code, look, tw);
    case EanUpcKind::UPCA: return upcaStyle0(r, f, code, in.typedData, in.typedAddon, look, tw);
    case EanUpcKind::UPCE: return upceStyle0(r, f, code, look, tw);
  }
}

// With the preference off the bearer strokes are kept inside the background: it grows by the
// bearer widths and everything else moves half a bearer right and down (the bars and texts as
// they are finished).
void applyBearerOrigin(const Frame& f, PI* pi, int64_t firstBar) {
  PathInfo& bg = pi->paths[0];
  bg.segments[1].p.h += f.bw;
  bg.segments[2].p.h += f.bw;
  bg.segments[2].p.v -= f.bh;
  bg.segments[3].p.v -= f.bh;
  for (int64_t i = 1; i < firstBar; ++i)
    for (int64_t k = 0; k < pi->paths[i].segCount; ++k) {
      pi->paths[i].segments[k].p.h += f.bw / 2;
      pi->paths[i].segments[k].p.v -= f.bh / 2;
    }
}

}  // namespace

ASErr formEanUpc(const EanUpcKindInfo& info, const _Params_EANUPC_& r, const EanUpcLayoutInput& in, PI* pi,
                 const AIRealMatrix& matrix) {
  if (!pi || !pi->paths) return kBadParameterErr;
  // Kept from one layout to the next (a data merge lays out thousands): no allocation per barcode.
  thread_local std::vector<BarSpan> tBars;
  std::vector<BarSpan>& bars = tBars;
  barsEanUpc(info, in.composedCode, r.centerMargin, bars);
  const size_t nAddon = in.composedCode.size() > info.mainLength ? in.composedCode.size() - info.mainLength : 0;
  const Frame f = frameOf(info, r, bars.empty() ? 0 : nAddon);
  const int64_t needed = 1 + bearer_style::pathCount(f.style) + int64_t(bars.size());
  if (bars.empty() || needed > pi->pathCount) return kBadParameterErr;  // not a code of this kind
  pi->pathCount = needed;
  LayoutFinish finish(finishOptionsOf(r), matrix);
  const bool bearerOrigin = !in.oldOriginWithBearerbar && f.style != bearer_style::kNone;
  if (bearerOrigin) finish.shiftFirst(f.bw / 2, f.bh / 2);
  TextWriter tw(pi, finish);
  const bool withTexts = r.text_f && tw.enabled();
  const int64_t firstBar = placePaths(r, f, bars, withTexts, finish, pi);
  pi->lastFullPath = firstBar;
  if (withTexts) {
    placeTexts(info, r, f, in, tw);
    // A style outside 0..4 places nothing and leaves the reserved count as it was.
    if (r.textAlign >= ean_text_style::kUnderBars && r.textAlign < ean_text_style::kCount) tw.finish();
  }
  if (bearerOrigin) applyBearerOrigin(f, pi, firstBar);
  finish.frame(pi, firstBar);
  return kNoErr;
}

}  // namespace quox::ean_upc

namespace {

ASErr formKind(quox::ean_upc::EanUpcKind kind, const quox::_Params_EANUPC_* record, const quox::ComposedCode& code,
               quox::PI* pi, const AIRealMatrix* matrix, bool oldOriginWithBearerbar) {
  using namespace quox::ean_upc;
  if (!record || !matrix) return kBadParameterErr;
  const EanUpcLayoutInput in{code.composed, code.typed, code.addon, oldOriginWithBearerbar};
  return formEanUpc(kindInfo(kind), *record, in, pi, *matrix);
}

}  // namespace

ASErr formJAN13(const quox::_Params_EANUPC_* r, const quox::ComposedCode& code, quox::PI* pi, const AIRealMatrix* m,
                bool oldOriginWithBearerbar) {
  return formKind(quox::ean_upc::EanUpcKind::JAN13, r, code, pi, m, oldOriginWithBearerbar);
}
