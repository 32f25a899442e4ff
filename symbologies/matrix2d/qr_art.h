// Geometry of QR Code and Micro QR Code art: module shapes, the grid of linked
// symbols, the logo-area guide and the position of the human-readable text.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/barcode_records.h"
#include "symbologies/matrix2d/qr_matrix.h"

namespace quox::qr {

// How the modules of a symbol are drawn (lengths in points).
struct ModuleStyle {
  double moduleSize = 1.0;
  int quietModules = 4;
  double growth = 0;  // widthAdjust in points; negative shrinks
  int16_t shape = 1;  // a ModuleShape value
};

// Micrometres to points.
double widthAdjustPoints(double micrometres);

// Dark modules of a symbol: one path each.
int64_t darkModuleCount(const QRSymbol& symbol);

// Paths of one symbol's dark modules, row by row from the top, each row from the
// left; (x0, y0) is the top-left corner of the symbol's cell (quiet zone included).
// Writes from pi->paths[*next] on and advances *next; nothing past pi->pathCount.
void layoutModules(const QRSymbol& symbol, double x0, double y0, const ModuleStyle& style, PI* pi, int64_t* next);

// A closed filled rectangle with stroke width 0.
void setRectPath(PathInfo& path, double left, double top, double right, double bottom);

// Columns of the grid of linked symbols: linkMaxColumn (held within 1..16), or for
// 17 the automatic table (1 symbol: 1, 2-4: 2, 5-9: 3, 10-16: 4).
int linkColumns(int16_t linkMaxColumn, int parts);

// Base line and justification (0 left, 1 right, 2 centre) of the text at one of the
// 12 positions around a block W wide and H high whose quiet zone is Q; other
// positions give the origin, left-justified.
struct TextAnchor {
  AIRealPoint position;
  int16_t justification = 0;
};
TextAnchor textAnchor(int16_t textAlign, double W, double H, double Q, double ascent, double descent,
                      double fontSize);

// Side of the logo-area guide in modules: min(N - 18, floor(sqrt(total x 8 x 0.15))).
int logoGuideModules(int symbolSide, int totalCodewords);

AIRealPoint mapPoint(const AIRealMatrix& m, AIRealPoint p);
// Maps the points of paths [0, count) through m.
void mapPaths(PI* pi, int64_t count, const AIRealMatrix& m);

}  // namespace quox::qr
