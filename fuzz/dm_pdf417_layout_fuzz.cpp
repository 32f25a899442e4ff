// Fuzzes the Data Matrix and PDF417 make-up and layout from records whose fields come from
// tags or presets: any shape, size, scheme, quiet zone, text position, rows and columns.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/dm_layout.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/dm_pdf417_work.h"
#include "symbologies/matrix2d/dm_tables.h"
#include "symbologies/matrix2d/pdf417_kind.h"
#include "symbologies/matrix2d/pdf417_layout.h"

namespace {

struct Block {
  QuoxGlobals globals;
  std::vector<char> rawDM = std::vector<char>(quox::kRawDataBytes_DataMatrix);
  std::vector<char> cwDM = std::vector<char>(quox::kCodewordSlots_DataMatrix * 4 + 4);
  std::vector<char> rawPDF = std::vector<char>(quox::kRawDataBytes_PDF417);
  std::vector<char> cwPDF = std::vector<char>(quox::kCodewordSlots_PDF417 * 8 + 4);
  std::vector<char> longText = std::vector<char>(65537);
  Block() {
    registerDocumentSuites();
    g = &globals;
    g->rawData_DataMatrix = rawDM.data();
    g->codewords_DataMatrix = cwDM.data();
    g->rawData_PDF417 = rawPDF.data();
    g->codewords_PDF417 = cwPDF.data();
    g->longOCRText = longText.data();
  }
};

int16_t s16(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }

// Lays out into a PI sized as generation sizes it (or, when `shrink`, a smaller one).
template <class R, class C>
void layout(R* r, const C& code, int64_t paths, bool shrink,
            ASErr (*form)(R*, const C&, quox::PI*, const AIRealMatrix*)) {
  quox::PI pi;
  pi.pathCount = shrink ? paths / 2 : paths;
  pi.textCount = r->text_f ? 1 : 0;
  if (quox::setupBarcodePathInfo(&pi) == kNoErr && quox::setupTextsInfo(&pi) == kNoErr) {
    AIRealMatrix m;
    form(r, code, &pi, &m);
  }
  quox::releaseBarcodePathInfo(&pi);
  quox::releaseTextInfo(&pi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Block* block = new Block;
  (void)block;
  constexpr size_t kHead = 16;
  if (size < kHead || size > 4000) return 0;
  const bool shrink = data[15] & 1;

  auto dm = std::make_unique<quox::_Params_DataMatrix_>();
  dm->GS1DataMatrix_f = data[0] & 1;
  dm->GS1TextLines_f = (data[0] >> 1) & 1;
  dm->text_f = (data[0] >> 2) & 1;
  dm->symbolShape = int16_t(data[1] % 3);
  dm->squareSymbolSize = int16_t(int8_t(data[2]));
  dm->rectSymbolSize = int16_t(int8_t(data[3]));
  dm->encodingScheme = int16_t(int8_t(data[4]) % 8);
  dm->moduleShape = int16_t(int8_t(data[5]));
  dm->quietModuleWidth = s16(data + 6);
  dm->textAlign = int16_t(int8_t(data[8]));
  const size_t n = size - kHead;
  std::memcpy(dm->data, data + kHead, std::min(n, sizeof dm->data - 1));
  if (const quox::DataMatrixCode code = quox::makeupCode_DataMatrix(dm.get())) {
    const quox::ECC200Attr& a = quox::ECC200_SymbolAttr[size_t(code.encoded.appliedSymbolSize)];
    layout(dm.get(), code, int64_t(a.symbolRows) * a.symbolCols + 1, shrink, quox::formDataMatrix);
  }

  auto pdf = std::make_unique<quox::_Params_PDF417_>();
  pdf->compactPDF417_f = data[0] & 8;
  pdf->text_f = (data[0] >> 4) & 1;
  pdf->symbolRowCount = int16_t(int8_t(data[9]));
  pdf->symbolColumnCount = int16_t(int8_t(data[10]));
  pdf->errorLevel = int16_t(int8_t(data[11]) % 10);
  pdf->encodingScheme = int16_t(int8_t(data[12]) % 4);
  pdf->hQZModuleCount = s16(data + 13);
  pdf->textAlign = int16_t(int8_t(data[8]));
  std::memcpy(pdf->data, data + kHead, std::min(n, sizeof pdf->data - 1));
  if (const quox::PDF417Code code = quox::makeupCode_PDF417(pdf.get())) {
    const int64_t bars = (4 * int64_t(code.encoded.appliedColumnCount) + 17) * code.encoded.appliedRowCount;
    layout(pdf.get(), code, bars + 1, shrink, quox::formPDF417);
  }
  return 0;
}
