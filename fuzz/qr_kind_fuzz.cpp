// Fuzzes QR Code and Micro QR Code records read from arbitrary preset block text:
// the block reader, then make-up, encoding and layout into a PI.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/qr_layout.h"

namespace {

struct Globals {
  QuoxGlobals block;
  std::vector<char> raw = std::vector<char>(65537), text = std::vector<char>(65537);
  Globals() {
    registerDocumentSuites();
    g = &block;
    g->rawData_QR = raw.data();
    g->longOCRText = text.data();
  }
};

void layOut(const quox::_Params_QR_& r) {
  std::vector<quox::qr::QRSymbol> symbols;
  if (quox::encodeQRSymbols(r, quox::publishedCode_QR(r), &symbols)) return;
  quox::PI pi;
  pi.pathCount = quox::qrPathCount(symbols);
  pi.textCount = 1;
  if (!quox::setupBarcodePathInfo(&pi) && !quox::setupTextsInfo(&pi)) {
    quox::QRLogoGuide guide;
    quox::formQR(r, symbols, {3, 1}, AIRealMatrix{}, &pi, &guide);
    quox::fillQRText(r, quox::publishedCode_QR(r));
  }
  quox::releaseTextInfo(&pi);
  quox::releaseBarcodePathInfo(&pi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Globals globals;
  if (size < 1 || size > 32768) return 0;
  const std::string block(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const ai_int16 index = bytes[0] & 1 ? -2 : 1;
  auto qr = std::make_unique<quox::_Params_QR_>();
  quox::getPresetBlockData_QR(block.c_str(), qr.get(), index);
  long capacity = 0, used = 0;
  if (quox::makeupCode_QR(qr.get(), &capacity, &used)) layOut(*qr);
  auto micro = std::make_unique<quox::_Params_MicroQR_>();
  quox::getPresetBlockData_MicroQR(block.c_str(), micro.get(), index);
  if (quox::makeupCode_MicroQR(micro.get(), &capacity, &used)) {
    quox::qr::QRSymbol symbol;
    if (!quox::encodeMicroQRSymbol(*micro, quox::publishedCode_MicroQR(*micro), &symbol)) {
      quox::PI pi;
      pi.pathCount = 1 + quox::qr::darkModuleCount(symbol);
      if (!quox::setupBarcodePathInfo(&pi)) quox::formMicroQR(*micro, symbol, {3, 1}, AIRealMatrix{}, &pi);
      quox::releaseBarcodePathInfo(&pi);
    }
  }
  resetQRDataArea();
  return 0;
}
