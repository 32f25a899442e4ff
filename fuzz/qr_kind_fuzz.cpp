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
  Globals() {
    registerDocumentSuites();
    g = &block;
  }
};

void layOut(const quox::_Params_QR_& r, const quox::QRCode& code) {
  std::vector<quox::qr::QRSymbol> symbols;
  if (quox::encodeQRSymbols(r, code, &symbols)) return;
  quox::PI pi;
  pi.pathCount = quox::qrPathCount(symbols);
  pi.textCount = 1;
  if (!quox::setupBarcodePathInfo(&pi) && !quox::setupTextsInfo(&pi)) {
    quox::QRLogoGuide guide;
    quox::formQR(r, symbols, {3, 1}, AIRealMatrix{}, &pi, &guide);
    pi.setLongText(pi.texts[0], code.text);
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
  if (const quox::QRCode code = quox::makeupCode_QR(qr.get())) layOut(*qr, code);
  auto micro = std::make_unique<quox::_Params_MicroQR_>();
  quox::getPresetBlockData_MicroQR(block.c_str(), micro.get(), index);
  if (const quox::QRCode code = quox::makeupCode_MicroQR(micro.get())) {
    quox::qr::QRSymbol symbol;
    if (!quox::encodeMicroQRSymbol(*micro, code, &symbol)) {
      quox::PI pi;
      pi.pathCount = 1 + quox::qr::darkModuleCount(symbol);
      if (!quox::setupBarcodePathInfo(&pi)) quox::formMicroQR(*micro, symbol, {3, 1}, AIRealMatrix{}, &pi);
      quox::releaseBarcodePathInfo(&pi);
    }
  }
  return 0;
}
