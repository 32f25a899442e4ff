// PDF417 layout into a PI.
#include "symbologies/matrix2d/pdf417_layout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "symbologies/matrix2d/dm_pdf417_host.h"
#include "symbologies/matrix2d/dm_pdf417_layout.h"
#include "symbologies/matrix2d/pdf417_symbol.h"

namespace quox {

namespace {

// Bars and spaces alternate; a row (a negated width after the first) starts with a bar.
bool isBar(const std::vector<int>& elements, size_t i, bool previousBar) {
  return i == 0 || elements[i] < 0 ? true : !previousBar;
}

int64_t barCount(const std::vector<int>& elements) {
  int64_t bars = 0;
  bool bar = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    bar = isBar(elements, i, bar);
    bars += bar ? 1 : 0;
  }
  return bars;
}

void addText(_Params_PDF417_& record, PI* pi, const PDF417Geometry& geo, const AIRealMatrix& m) {
  std::string text;
  if (ctrlDescriptorToCode_PDF417(record.data, nullptr, text) != kNoErr) text.clear();
  size_t n = std::min(text.size(), sizeof record.dataText - 1);
  std::memcpy(record.dataText, text.data(), n);
  record.dataText[n] = 0;
  const TextFrame2D frame{geo.moduleWidth * geo.rowModules + 2 * geo.hQuiet, geo.rowHeight * geo.rows + 2 * geo.vQuiet,
                          geo.hQuiet, geo.vQuiet};
  const TextFont2D font = textFont_2D(record.font);
  const TextPlace2D place = textPlace_2D(record.textAlign, frame, font.metrics, record.hrzOffset, record.vrtOffset);
  fillTextRecord_2D(pi, text, font.fontIndex, font.metrics, place, TextStyle2D{0, record.tracking, record.tHScale}, m);
}

}  // namespace

PDF417Geometry geometryOf_PDF417(const _Params_PDF417_& record) {
  return geometryOf_PDF417(record, record.appliedRowCount, record.appliedColumnCount);
}

PDF417Geometry geometryOf_PDF417(const _Params_PDF417_& record, int rows, int columns) {
  PDF417Geometry geo;
  geo.moduleWidth = record.moduleWidth;
  geo.rowHeight = record.moduleHeight >= 0 ? record.moduleHeight : 3 * record.moduleWidth;
  geo.hQuiet = record.hQZModuleCount * record.moduleWidth;
  geo.vQuiet = record.vQZModuleCount * record.moduleWidth;
  geo.rowModules = rowModules_PDF417(columns, record.compactPDF417_f != 0);
  geo.rows = rows;
  return geo;
}

ASErr layoutRows_PDF417(const std::vector<int>& elements, const PDF417Geometry& geo, int16_t backgroundGrouping,
                        PI* pi) {
  if (!pi->paths || pi->pathCount < 1 + barCount(elements)) return kBadParameterErr;
  const double x0 = geo.hQuiet, X = geo.moduleWidth, h = geo.rowHeight;
  setRectPath_2D(pi->paths[0], 0, 0, X * geo.rowModules + 2 * x0, -(h * geo.rows + 2 * geo.vQuiet));
  pi->paths[0].grouping = backgroundGrouping;
  double x = x0, top = -geo.vQuiet;
  bool bar = false;
  int64_t k = 1;
  for (size_t i = 0; i < elements.size(); ++i) {
    int m = elements[i];
    if (m < 0) {  // the first bar of the next row
      m = -m;
      top -= h;
      x = x0;
    }
    bar = isBar(elements, i, bar);
    if (bar) setLinePath_2D(pi->paths[k++], {x + m * X / 2, top}, {x + m * X / 2, top - h}, m * X, 0);
    x += m * X;
  }
  pi->pathCount = k;
  pi->lastFullPath = 1;
  return kNoErr;
}

ASErr formPDF417(_Params_PDF417_* record, const PDF417Code& code, PI* pi, const AIRealMatrix* matrix) {
  if (!record || !code) return kNoErr;
  const PDF417EncodeResult& e = code.encoded;
  std::vector<std::vector<int>> rows;
  const PDF417SymbolOptions options{record->compactPDF417_f != 0, e.appliedRowCount, e.appliedColumnCount,
                                    e.appliedErrorLevel};
  if (ASErr err = makeRows_PDF417(e.codewords, options, rows)) return err;
  const bool text = record->text_f && pi->texts && pi->textCount > 0;
  const PDF417Geometry geo = geometryOf_PDF417(*record, e.appliedRowCount, e.appliedColumnCount);
  if (ASErr err = layoutRows_PDF417(elementBuffer_PDF417(rows), geo, text ? 1 : 0, pi)) return err;
  const AIRealMatrix m = matrix ? *matrix : AIRealMatrix{};
  transformPaths_2D(pi, m);
  const double adjust = widthAdjustPoints_2D(record->widthAdjust);
  for (int64_t i = 1; i < pi->pathCount; ++i)
    pi->paths[i].strokeWidth = std::max(0.0, pi->paths[i].strokeWidth + adjust);
  if (text)
    addText(*record, pi, geo, m);
  else
    pi->textCount = 0;
  return kNoErr;
}

}  // namespace quox
