// Data Matrix layout into a PI.
#include "symbologies/matrix2d/dm_layout.h"

#include <algorithm>
#include <cstring>

#include "foundation/pstring.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"
#include "symbologies/matrix2d/dm_pdf417_layout.h"
#include "symbologies/matrix2d/dm_tables.h"
#include "symbologies/matrix2d/qr_codewords.h"

namespace quox {

namespace {

// One dark module with its top-left corner at (x0, y0).
void setModulePath(PathInfo& p, double x0, double y0, bool fixedModule, const DMGeometry& geo) {
  const double n = geo.moduleSize, w = geo.widthAdjust;
  const AIRealPoint centre{x0 + n / 2, y0 - n / 2};
  // The stroke runs down the module's middle and covers the same area as the square shape. With n
  // = 10 and w = -2 at the origin it goes from y = -1 to -9 at x = 5, 8 wide, so it fills x from 1
  // to 9.
  const AIRealPoint top{x0 + n / 2, y0 + w / 2}, bottom{x0 + n / 2, y0 - n - w / 2};
  switch (ModuleShape(geo.moduleShape)) {
    case ModuleShape::Line: setLinePath_2D(p, top, bottom, n + w, 0); break;
    case ModuleShape::DataDots:
      // Fixed modules stay solid in this shape; only the others become dots.
      if (fixedModule)
        setLinePath_2D(p, top, bottom, n + w, 0);
      else
        setLinePath_2D(p, centre, centre, n + w, 1);
      break;
    // Both ends are the centre: a line of no length with round caps paints a dot as wide as its
    // stroke.
    case ModuleShape::AllDots: setLinePath_2D(p, centre, centre, n + w, 1); break;
    default: setRectPath_2D(p, x0 - w / 2, y0 + w / 2, x0 + n + w / 2, y0 - n - w / 2); break;
  }
}

void addText(_Params_DataMatrix_& record, PI* pi, const TextFrame2D& frame, const AIRealMatrix& m) {
  const std::string text = humanReadableText_DataMatrix(record);
  const TextFont2D font = textFont_2D(record.font);
  const TextPlace2D place = textPlace_2D(record.textAlign, frame, font.metrics, record.hrzOffset, record.vrtOffset);
  TextStyle2D style{0, record.tracking, record.tHScale};
  // Only GS1 text broken into lines needs a leading: a 5 point font at ratio 1.2 gives 6 points.
  // Other text keeps 0.
  if (record.GS1DataMatrix_f && record.GS1TextLines_f) style.leading = record.font.fontSize * record.textLeadingRatio;
  fillTextRecord_2D(pi, text, font.fontIndex, font.metrics, place, style, m);
}

}  // namespace

ASErr layoutModules_DataMatrix(const DMSymbol& symbol, const DMGeometry& geo, int16_t backgroundGrouping, PI* pi) {
  const int rows = symbol.modules.height(), cols = symbol.modules.width();
  // Dark modules are counted first, so a PI with too little room is refused before any path is
  // written.
  int64_t dark = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) dark += symbol.modules.get(x, y) ? 1 : 0;
  if (!pi->paths || pi->pathCount < 1 + dark) return kBadParameterErr;
  const double n = geo.moduleSize, q = geo.quietModules;
  // Rows go down the page, so y is negative: 10 x 10 modules of 1 point with a quiet width of 2
  // give a background from (0, 0) to (14, -14).
  setRectPath_2D(pi->paths[0], 0, 0, (cols + 2 * q) * n, -(rows + 2 * q) * n);
  pi->paths[0].grouping = backgroundGrouping;
  int64_t k = 1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      if (symbol.modules.get(x, y)) setModulePath(pi->paths[k++], (x + q) * n, -(y + q) * n, symbol.fixed.get(x, y), geo);
  // Lowers the count from the room provided to the paths filled, so unused entries are not taken
  // for modules.
  pi->pathCount = k;
  pi->lastFullPath = 1;
  return kNoErr;
}

std::string humanReadableText_DataMatrix(_Params_DataMatrix_& record) {
  std::string text;
  std::string_view data;
  // A field without a terminator gives empty text rather than a read past its end.
  if (!fieldText_2D(record.data, sizeof record.data, data)) data = {};
  if (record.GS1DataMatrix_f && record.GS1TextLines_f)
    text = qr::insertCR_beforeAI(std::string(data), char(record.gs1Separator));
  else if (record.GS1DataMatrix_f)
    text = data;
  else if (ctrlDescriptorToCode_DataMatrix(record.data, nullptr, text) != kNoErr)
    text.clear();
  setCStr(record.humanReadableText, text);
  // Returned from the field and not from the local string, so the drawn text has the same cut as
  // the stored one.
  return record.humanReadableText;
}

ASErr formDataMatrix(_Params_DataMatrix_* record, const DataMatrixCode& code, PI* pi, const AIRealMatrix* matrix) {
  if (!record || !code) return kNoErr;
  const DMEncodeResult& e = code.encoded;
  DMSymbol symbol;
  // The symbol is built before pi is touched; codewords that do not fit leave it as it was.
  if (ASErr err = makeSymbol_DataMatrix(e.codewords, e.lastEncodingMode, e.appliedSymbolSize, symbol)) return err;
  const bool text = record->text_f && pi->texts && pi->textCount > 0;
  DMGeometry geo{record->moduleSize, record->quietModuleWidth, widthAdjustPoints_2D(record->widthAdjust),
                 record->moduleShape};
  if (ASErr err = layoutModules_DataMatrix(symbol, geo, text ? 1 : 0, pi)) return err;
  const AIRealMatrix m = matrix ? *matrix : AIRealMatrix{};
  transformPaths_2D(pi, m);
  if (text) {
    // The frame is in points and includes the quiet zone: 24 modules of 1.5 points with a quiet
    // width of 2 give 36 + 2 * 3 = 42.
    const double qn = record->quietModuleWidth * record->moduleSize;
    const TextFrame2D frame{(symbol.modules.width()) * record->moduleSize + 2 * qn,
                            (symbol.modules.height()) * record->moduleSize + 2 * qn, qn, qn};
    addText(*record, pi, frame, m);
  } else {
    // Clears the count so that text entries nobody filled are not used.
    pi->textCount = 0;
  }
  return kNoErr;
}

}  // namespace quox
