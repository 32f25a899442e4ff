// Layout of QR Code and Micro QR Code symbols into the geometry records.
#include "symbologies/matrix2d/qr_layout.h"

#include <cstring>
#include <string>

#include "symbologies/matrix2d/microqr_encode.h"
#include "symbologies/matrix2d/qr_common.h"

namespace quox {

using qr::QRSymbol;

// Encodes a made-up code into module grids and lays them out as paths and a text record. The
// caller encodes first, sizes the PI with qrPathCount, then calls formQR, which works in local
// coordinates with the origin at the top left and y negative downwards, and maps the result
// through the placement matrix at the end. Path 0 is the background and the modules follow it.
// Micro QR takes the same route with a single symbol and no guide.
ASErr encodeQRSymbols(const _Params_QR_& r, const QRCode& code, std::vector<QRSymbol>* symbols) {
  symbols->clear();
  qr::QRCheckResult check;
  check.appliedVersion = code.appliedVersion;
  check.appliedLinkCount = code.appliedLinkCount;
  check.appliedMode = code.appliedMode;
  check.parts = code.parts;
  // Without this test an empty list would pass through qr::formQR as a success with no symbols.
  if (check.parts.empty()) return qr::kErrEncode;
  const qr::QRSymbolOptions opt{r.type, r.errorLevel, code.appliedMode, r.GS1QR_f, r.maskPattern};
  return qr::formQR(code.message.data(), code.message.size(), check, opt, *symbols);
}

int64_t qrPathCount(const std::vector<QRSymbol>& symbols) {
  // Starts at 1 for the shared background: two symbols with 200 and 210 dark modules need 411
  // paths.
  int64_t count = 1;
  for (const QRSymbol& s : symbols) count += qr::darkModuleCount(s);
  return count;
}

namespace {

void placeText(TextInfo& text, const _OCRFontInfo_& font, const qr::TextAnchor& anchor, double hrz, double vrt,
               const AIRealMatrix& matrix, double tracking, double hScale, double leading) {
  // The user's offsets are added before the mapping, so they turn and scale with the placement.
  const AIRealPoint local{anchor.position.h + hrz, anchor.position.v + vrt};
  qr::setLongTextRecord(text, font, qr::mapPoint(matrix, local), anchor.justification, matrix, tracking, hScale,
                        leading);
}

void logoGuide(const _Params_QR_& r, const QRSymbol& first, double cell, const AIRealMatrix& matrix,
               QRLogoGuide* guide) {
  guide->present = false;
  // The guide is given at error level H only; otherwise present stays false and the corners are
  // not set.
  if (!r.logoAreaGuide_f || r.errorLevel != qr::error_level::kH) return;
  const int total = qr::qrTotalCodewords(r.type, first.version, r.errorLevel);
  const double s = qr::logoGuideModules(first.grid.width(), total) * r.moduleSize;
  // Centres the square in the first symbol's cell: with a cell of 33 and a side of 9, d is 12 and
  // the corners run from 12 to 21 across and from -12 to -21 down.
  const double d = (cell - s) / 2;
  const AIRealPoint local[4] = {{d, -d}, {d + s, -d}, {d + s, -d - s}, {d, -d - s}};
  for (int i = 0; i < 4; ++i) guide->corners[i] = qr::mapPoint(matrix, local[i]);
  guide->present = true;
}

}  // namespace

void formQR(const _Params_QR_& r, const std::vector<QRSymbol>& symbols, const QRTextMetrics& metrics,
            const AIRealMatrix& matrix, PI* pi, QRLogoGuide* guide) {
  // Cleared before the early return, so the caller does not draw a guide from unset corners.
  guide->present = false;
  if (symbols.empty() || pi->pathCount < 1) return;
  const qr::ModuleStyle style{r.moduleSize, r.quietModuleWidth, qr::widthAdjustPoints(r.widthAdjust), r.moduleShape};
  const int n = symbols.front().grid.width();
  // A cell is the symbol with its quiet zone on both sides: 21 modules with a quiet width of 4 and
  // a module size of 2 give 58.
  const double cell = (n + 2.0 * r.quietModuleWidth) * r.moduleSize;
  const int parts = int(symbols.size());
  const int cols = qr::linkColumns(r.linkMaxColumn, parts);
  const int colsUsed = parts < cols ? parts : cols;
  // Rounds up, so five symbols in two columns take three rows; cols must be at least 1.
  const int rowsUsed = (parts + cols - 1) / cols;
  const double W = colsUsed * cell, H = rowsUsed * cell;
  const bool text = r.text_f && pi->texts && pi->textCount > 0;

  // The background has to be path 0, as the modules are written from index 1 on.
  qr::setRectPath(pi->paths[0], 0, 0, W, -H);
  pi->paths[0].grouping = text ? 1 : 0;
  int64_t next = 1;
  // Symbols fill the grid row by row: with two columns, the fifth (i = 4) goes to column 0, row 2,
  // two cells down. layoutModules moves next past the paths it wrote.
  for (int i = 0; i < parts; ++i)
    qr::layoutModules(symbols[size_t(i)], (i % cols) * cell, -(i / cols) * cell, style, pi, &next);
  pi->pathCount = next;
  pi->lastFullPath = 1;
  logoGuide(r, symbols.front(), cell, matrix, guide);
  // Only paths are mapped here; the guide corners and the text position pass through the matrix on
  // their own, so mapping them again would displace them.
  qr::mapPaths(pi, pi->pathCount, matrix);
  if (!text) return;
  const qr::TextAnchor anchor = qr::textAnchor(r.textAlign, W, H, r.quietModuleWidth * r.moduleSize, metrics.ascent,
                                               metrics.descent, r.font.fontSize);
  placeText(pi->texts[0], r.font, anchor, r.hrzOffset, r.vrtOffset, matrix, r.tracking, r.tHScale,
            qrTextLeading(r));
}

std::string qrText(const _Params_QR_& r, const std::vector<uint8_t>& message) {
  const bool sjis = qr::messageIsShiftJIS(r.execMode, r.mode);
  // The view carries the message length, so a zero byte does not cut the text short here.
  if (!qr::gs1_qr::isOn(r.GS1QR_f))
    return qr::longText(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()), sjis);
  // GS1 text comes from the record, so the make-up must have stored its converted data and
  // separator there first.
  const std::string data(cStrView(r.data));
  if (!r.GS1TextLines_f) return qr::longText(data, sjis);
  return qr::longText(qr::insertCR_beforeAI(data, char(r.gs1Separator)), sjis);
}

double qrTextLeading(const _Params_QR_& r) {
  return qr::gs1_qr::isOn(r.GS1QR_f) && r.GS1TextLines_f ? r.font.fontSize * r.textLeadingRatio : 0;
}

ASErr encodeMicroQRSymbol(const _Params_MicroQR_& r, const QRCode& code, QRSymbol* symbol) {
  const std::vector<std::vector<uint8_t>>& parts = code.parts;
  // One part makes the one symbol; an empty list is an error, which also protects the parts[0]
  // access below.
  if (parts.empty()) return qr::kErrEncode;
  microqr::MicroQROptions opt;
  opt.errorLevel = r.errorLevel;
  opt.version = r.version;
  opt.execMode = code.appliedMode;
  opt.maskPattern = r.maskPattern;
  return microqr::formMicroQRSymbol(parts[0].data(), parts[0].size(), opt, code.appliedVersion, *symbol);
}

void formMicroQR(const _Params_MicroQR_& r, const QRSymbol& symbol, const QRTextMetrics& metrics,
                 const AIRealMatrix& matrix, PI* pi) {
  if (pi->pathCount < 1) return;
  const qr::ModuleStyle style{r.moduleSize, r.quietModuleWidth, qr::widthAdjustPoints(r.widthAdjust), r.moduleShape};
  // The symbol is square, so W serves as both width and height.
  const double W = (symbol.grid.width() + 2.0 * r.quietModuleWidth) * r.moduleSize;
  const bool text = r.text_f && pi->texts && pi->textCount > 0;
  qr::setRectPath(pi->paths[0], 0, 0, W, -W);
  pi->paths[0].grouping = text ? 1 : 0;
  int64_t next = 1;
  qr::layoutModules(symbol, 0, 0, style, pi, &next);
  pi->pathCount = next;
  pi->lastFullPath = 1;
  qr::mapPaths(pi, pi->pathCount, matrix);
  if (!text) return;
  const qr::TextAnchor anchor = qr::textAnchor(r.textAlign, W, W, r.quietModuleWidth * r.moduleSize, metrics.ascent,
                                               metrics.descent, r.font.fontSize);
  placeText(pi->texts[0], r.font, anchor, r.hrzOffset, r.vrtOffset, matrix, r.tracking, r.tHScale, 0);
}

}  // namespace quox
