// GS1 DataBar layouts: rows of bars, the composite component, background, human-readable texts, scale and placement.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "symbologies/databar/composite_symbol.h"
#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "symbologies/databar/databar_limited.h"
#include "symbologies/databar/databar_params.h"

namespace quox {

namespace {

constexpr double kPtPerMM = 72.0 / 25.4;

// Path records being filled; without records only the count advances.
struct Canvas {
  PI* pi = nullptr;
  int64_t next = 1;  // path 0 is the background
  bool drawing() const { return pi && pi->paths; }
  void bar(double x, double top, double height, double width) {
    if (drawing() && next < pi->pathCount) {
      PathInfo& p = pi->paths[next];
      p.segments[0].p = {x, top};
      p.segments[1].p = {x, top - height};
      p.segCount = 2;
      p.closed = 0;
      p.strokeWidth = width;
      p.capCode = 0;
      p.grouping = 2;
    }
    ++next;
  }
};

// One row of bar-first widths from x0: every bar a stroked centre line. The end x.
double drawRow(Canvas& c, const std::vector<int>& widths, double x0, double top, double height, double X) {
  double x = x0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const double w = widths[i] * X;
    if (i % 2 == 0 && widths[i] > 0) c.bar(x + w / 2, top, height, w);
    x += w;
  }
  return x;
}

// What a kind's layout hands to the shared drawing: its rows with their heights.
struct LinearPlan {
  RSSKind kind = RSSKind::Type1;
  int16_t version = 0;
  std::vector<RSSWidthRow> rows;
  std::vector<double> heights;  // points, per row
  int symbolModules = 0;        // full symbol width, a wider component included
  bool composite = false;
  int ccOffset = 0;             // modules from the left edge to the component
  int linearOffset = 0;         // modules from the left edge to the linear symbol
  const DataBarCode* code = nullptr;  // the texts, the component and the Expanded bits
};

// Where the drawing ended, for the background and the texts.
struct Drawn {
  double l = 0, t = 0, X = 0;
  double linearEnd = 0;   // end of the widest linear row
  double linearLeft = 0;  // left edge of the first linear data row
  double lastRowEnd = 0, lastRowTop = 0;
  double compEnd = 0;     // end of the component's closing bar
  double compHeight = 0;  // the component alone
  double compSepHeight = 0;
  double bottom = 0;      // y under the symbol
  double W = 0, F = 0;    // frame width and height with the quiet zones
  int dataRows = 0;
};

void setPoints(PathInfo& p, const std::vector<AIRealPoint>& pts) {
  const size_t n = std::min(pts.size(), size_t(kFirstPathSlots));
  for (size_t i = 0; i < n; ++i) p.segments[i].p = pts[i];
  p.segCount = int64_t(n);
}

ASErr drawSymbol(const _Params_RSS_* r, const LinearPlan& plan, Canvas& c, Drawn& d) {
  d.X = r->thinBarWidth * kPtPerMM;
  d.l = r->leftMargin * kPtPerMM;
  d.t = r->topMargin * kPtPerMM;
  double y = -d.t;
  if (plan.composite) {
    AIRealPoint point{d.l + plan.ccOffset * d.X, y};
    const double rowHeight = r->_2D_dataBarHeight * kPtPerMM;
    if (ASErr err = formCCA(plan.code->component, point, c.pi, c.next, d.X, rowHeight)) return err;
    d.compEnd = point.h - d.X;  // the closing bar; its light module belongs to the quiet zone
    d.compHeight = plan.code->component.size.rows * rowHeight;
    y = -d.t - d.compHeight;
  }
  d.linearLeft = d.l + plan.linearOffset * d.X;
  for (size_t i = 0; i < plan.rows.size(); ++i) {
    const RSSWidthRow& row = plan.rows[i];
    const double end = drawRow(c, row.widths, d.l, y, plan.heights[i], d.X);
    if (row.kind == RSSRowKind::CompositeSeparator) d.compSepHeight = plan.heights[i];
    if (row.kind == RSSRowKind::Data) {
      d.linearEnd = std::max(d.linearEnd, end);
      d.lastRowEnd = end;
      d.lastRowTop = -y;
      ++d.dataRows;
    }
    y -= plan.heights[i];
  }
  d.bottom = y;
  d.W = d.l + plan.symbolModules * d.X + r->rightMargin * kPtPerMM;
  d.W = std::max(d.W, d.linearEnd + r->rightMargin * kPtPerMM);
  d.F = -y + r->bottomMargin * kPtPerMM;
  return kNoErr;
}

bool anyQuietZone(const _Params_RSS_* r) {
  return r->leftMargin != 0 || r->rightMargin != 0 || r->topMargin != 0 || r->bottomMargin != 0;
}

// The background: a rectangle, or without quiet zones an outline around the parts.
std::vector<AIRealPoint> backgroundOutline(const _Params_RSS_* r, const LinearPlan& p, const Drawn& d) {
  const double W = d.W, F = d.F, X = d.X;
  const std::vector<AIRealPoint> rect{{0, 0}, {W, 0}, {W, -F}, {0, -F}};
  const bool stacked = p.kind == RSSKind::Expanded && d.dataRows > 1;
  if (anyQuietZone(r)) return rect;
  const double E = d.compEnd, K = d.compHeight, C = d.compHeight + d.compSepHeight;
  switch (p.kind) {
    case RSSKind::Type1:
      if (!p.composite) return rect;
      if (!rss14IsStacked(p.version) && !rss14IsStackedOmni(p.version))
        return {{0, 0}, {W, 0}, {W, -F}, {d.linearLeft, -F}, {d.linearLeft, -K}, {0, -K}};
      return {{0, 0}, {W, 0}, {W, -C}, {d.linearEnd, -C}, {d.linearEnd, -F}, {0, -F}};
    case RSSKind::Limited:
      if (!p.composite) return rect;
      if (rssIsCCA(p.kind, p.version)) return {{0, 0}, {E, 0}, {E, -C}, {W, -C}, {W, -F}, {0, -F}};
      return {{0, 0}, {E, 0}, {E, -C}, {W, -C}, {W, -F}, {d.linearLeft, -F}, {d.linearLeft, -K}, {0, -K}};
    case RSSKind::Expanded: {
      const double xL = d.lastRowEnd, Y = d.lastRowTop;
      const bool shortLast = stacked && xL > 49 * X && std::round(xL) < std::round(W);
      if (!p.composite) {
        if (!shortLast) return rect;
        return {{0, 0}, {W, 0}, {W, -Y}, {xL, -Y}, {xL, -F}, {0, -F}};
      }
      std::vector<AIRealPoint> o{{X, 0}, {E, 0}};
      auto add = [&o](std::initializer_list<AIRealPoint> pts) {
        for (const AIRealPoint& q : pts) o.push_back(q);
      };
      if (W - E > X) add({{E, -C}, {W, -C}});
      if (shortLast && xL < W - X) add({{W, -Y}, {xL, -Y}, {xL, -F}});
      else add({{W, -F}});
      add({{0, -F}, {0, -C}, {X, -C}});
      return o;
    }
  }
  return rect;
}

struct TextStyle {
  const _OCRFontInfo_* font;
  int16_t align;
  double tracking, hScale, hrz, vrt;
};

void placeText(TextInfo& ti, const TextStyle& s, const Drawn& dr, double textWidth, double rightEdge,
               double symbolHeight, double bottomMargin) {
  // The stored position is that of the font list of the machine that stored it (a
  // preset, a template from elsewhere): the face names the font, found on a copy so
  // that the record keeps what it was given.
  _OCRFontInfo_ font = *s.font;
  setupAIFontListIndexFromTheFace(&font);
  double a = 0, d = 0;
  calcFontAscentAndDecentSize(&font, &a, &d);  // 0 and 0 when the host cannot measure the font
  const double l = dr.l, w = textWidth, V = rightEdge, F = dr.F, t = dr.t, S = symbolHeight;
  const int align = (s.align >= 0 && s.align < quox::text_position::kCount) ? s.align : quox::text_position::kBelowCentre;
  const double below = -(F + font.fontSize), middle = -(t + S / 2) - (a - d) / 2;
  const double xs[12] = {l, l + w / 2, l + w, l, l + w / 2, l + w, 0, 0, 0, V, V, V};
  const double ys[12] = {d, d, d, below, below, below, -(t + a), middle, -(F - bottomMargin) + d,
                         -(t + a), middle, -(F - bottomMargin) + d};
  const int16_t just[12] = {0, 2, 1, 0, 2, 1, 1, 1, 1, 0, 0, 0};  // 0 left, 1 right, 2 centred
  ti.position = {xs[align] + s.hrz, ys[align] + s.vrt};
  ti.justification = just[align];
  ti.fontIndex = font.fontIndex;
  ti.fontSize = font.fontSize;
  ti.tracking = s.tracking;
  ti.hScale = s.hScale;
  ti.grouping = 2;
}

// The linear text and, for a composite, its text: joined or as a second text.
int64_t makeTexts(const _Params_RSS_* r, const LinearPlan& p, PI* pi, const Drawn& d, double textWidth) {
  if (!r->text_f || !pi || !pi->texts || pi->textCount < 1 || !p.code) return 0;
  const double symbolHeight = -d.bottom - d.t;
  const double bm = r->bottomMargin * kPtPerMM;
  const double V = d.l + textWidth + r->rightMargin * kPtPerMM;
  const bool ccText = p.composite && r->_2D_text_f;
  TextInfo& t0 = pi->texts[0];
  unsigned char typed[kPStrSize], ccTyped[kPStrSize];
  setPStr(typed, p.code->typed);
  setPStr(ccTyped, p.code->addon);
  pStrCpy2(typed, t0.text);
  if (ccText && r->concatText_f) pStrCat2(t0.text, ccTyped);  // cut at 255 bytes
  placeText(t0, {&r->font, r->textAlign, r->tracking, r->tHScale, r->hrzOffset, r->vrtOffset}, d, textWidth, V,
            symbolHeight, bm);
  if (!ccText || r->concatText_f || pi->textCount < 2) return 1;
  TextInfo& t1 = pi->texts[1];
  pStrCpy2(ccTyped, t1.text);
  placeText(t1, {&r->font2, r->textAlign2, r->tracking2, r->tHScale2, r->hrzOffset2, r->vrtOffset2}, d, textWidth,
            V, symbolHeight, bm);
  return 2;
}

AIRealPoint mapPoint(const AIRealMatrix& m, double s, AIRealPoint p) {
  const double x = p.h * s, y = p.v * s;
  return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

// Uniform scale, then the placement matrix; strokes scaled, bars widened by the adjustment.
void mapAll(const _Params_RSS_* r, PI* pi, const AIRealMatrix& m, int64_t texts) {
  const double s = r->scale;
  const double adjust = r->widthAdjust * 0.001 * kPtPerMM;
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    PathInfo& p = pi->paths[i];
    for (int64_t k = 0; k < p.segCount; ++k) p.segments[k].p = mapPoint(m, s, p.segments[k].p);
    if (p.strokeWidth > 0 || i > 0) {
      double w = p.strokeWidth * s + (i > 0 ? adjust : 0);
      p.strokeWidth = w > 0 ? w : 0;
    }
  }
  for (int64_t i = 0; pi->texts && i < texts; ++i) {
    TextInfo& t = pi->texts[i];
    t.position = mapPoint(m, s, t.position);
    t.matrix = AIRealMatrix{m.a * s, m.b * s, m.c * s, m.d * s, 0, 0};
  }
}

ASErr layout(const _Params_RSS_* r, const LinearPlan& plan, PI* pi, const AIRealMatrix* matrix, double textWidth) {
  if (!pi) return kBadParameterErr;
  Canvas c{pi, 1};
  Drawn d;
  if (ASErr err = drawSymbol(r, plan, c, d)) return err;
  if (!c.drawing()) {
    pi->pathCount = c.next;  // counting only
    return kNoErr;
  }
  const int64_t texts = makeTexts(r, plan, pi, d, textWidth > 0 ? textWidth : d.linearEnd - d.l);
  PathInfo& bg = pi->paths[0];
  setPoints(bg, backgroundOutline(r, plan, d));
  bg.closed = 1;
  bg.strokeWidth = 0;
  bg.grouping = texts > 0 ? 1 : 2;
  pi->pathCount = std::min(c.next, pi->pathCount);
  pi->lastFullPath = 1;
  pi->textCount = pi->texts ? texts : 0;
  mapAll(r, pi, matrix ? *matrix : AIRealMatrix{}, texts);
  return kNoErr;
}

int16_t validOr(int16_t version, bool valid) { return valid ? version : 0; }

void setComposite(LinearPlan& p) {
  p.composite = rssHasComposite(p.kind, p.version);
  p.ccOffset = p.composite ? ccOffsetModules(rssCompositeLinearType(p.kind, p.version)) : 0;
}

int componentWide(const LinearPlan& p, int linearModules) {
  if (!p.composite) return linearModules;
  const int type = rssCompositeLinearType(p.kind, p.version);
  return compositeSymbolModules(linearModules, type, rssIsCCA(p.kind, p.version), availableColumnsCC(type));
}

}  // namespace

ASErr formCCA(const CCCheckOutput& cc, AIRealPoint& point, PI* pi, int64_t& pathIndex, double moduleWidth,
              double rowHeight) {
  if (cc.size.rows <= 0) return kBadParameterErr;
  CCAPowerTable powers;
  ccaPowersFromGlobals(powers);
  std::vector<RSSWidthRow> rows;
  if (!formCCARows(cc, powers, 0, rows)) return kBadParameterErr;
  Canvas c{pi, pathIndex};
  double y = point.v, end = point.h;
  for (size_t i = 0; i < rows.size(); ++i) {
    end = drawRow(c, rows[i].widths, point.h, y, rowHeight, moduleWidth);
    if (i + 1 < rows.size()) y -= rowHeight;
  }
  point = {end, y};
  pathIndex = c.next;
  return kNoErr;
}

ASErr formRSS14(const _Params_RSS_* r, const DataBarCode& code, PI* pi, const AIRealMatrix* matrix) {
  LinearPlan p;
  p.code = &code;
  p.kind = RSSKind::Type1;
  p.version = validOr(r->version, rss14ModuleCount(r->version) > 0);
  setComposite(p);
  p.linearOffset = p.composite && !rss14IsStacked(p.version) && !rss14IsStackedOmni(p.version) ? 5 : 0;
  if (!buildRSS14Rows(code.composed, p.version, p.rows)) return kBadParameterErr;
  const double mm = kPtPerMM;
  const bool stacked = rss14IsStacked(p.version), trunc = p.version == 1 || p.version == 6 || p.version == 11;
  int dataRow = 0;
  for (const RSSWidthRow& row : p.rows) {
    double h = r->separatorBarHeight;
    if (row.kind == RSSRowKind::Data) {
      h = stacked ? r->dataBarHeight_Stack * (dataRow == 0 ? 1.0 : 1.4) : trunc ? r->dataBarHeight_Trunc
                                                                                 : r->dataBarHeight;
      ++dataRow;
    }
    p.heights.push_back(h * mm);
  }
  p.symbolModules = componentWide(p, rss14ModuleCount(p.version));
  return layout(r, p, pi, matrix, 0);
}

ASErr formRSSLim(const _Params_RSS_* r, const DataBarCode& code, PI* pi, const AIRealMatrix* matrix) {
  LinearPlan p;
  p.code = &code;
  p.kind = RSSKind::Limited;
  p.version = validOr(r->version, rssLimModuleCount(r->version) > 0);
  setComposite(p);
  p.linearOffset = p.version == 4 ? 10 : 0;
  if (!buildRSSLimRows(code.composed, p.version, p.rows)) return kBadParameterErr;
  for (const RSSWidthRow& row : p.rows)
    p.heights.push_back((row.kind == RSSRowKind::Data ? r->dataBarHeight : r->_2D_separatorBarHeight) * kPtPerMM);
  p.symbolModules = componentWide(p, rssLimModuleCount(p.version));
  return layout(r, p, pi, matrix, 0);
}

ASErr formRSSExp(const _Params_RSS_* r, const DataBarCode& code, PI* pi, const AIRealMatrix* matrix) {
  LinearPlan p;
  p.code = &code;
  p.kind = RSSKind::Expanded;
  p.version = validOr(r->version, r->version >= 0 && r->version <= 7 && r->version != 2 && r->version != 5);
  setComposite(p);
  if (code.expBits.empty()) return kBadParameterErr;
  if (!buildRSSExpRows(code.expBits, code.expSymbolChars, p.version, r->symbPerRow, p.rows)) return kBadParameterErr;
  for (const RSSWidthRow& row : p.rows)
    p.heights.push_back((row.kind == RSSRowKind::Data ? r->dataBarHeight : r->separatorBarHeight) * kPtPerMM);
  p.symbolModules = componentWide(p, rssExpSymbolModules(code.expSymbolChars, p.version, r->symbPerRow));
  // The texts centre on the widest row, the component included.
  return layout(r, p, pi, matrix, p.symbolModules * r->thinBarWidth * kPtPerMM);
}

}  // namespace quox
