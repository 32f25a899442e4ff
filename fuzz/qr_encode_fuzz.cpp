// Feeds arbitrary bytes through QR Code and Micro QR data preparation and
// encoding; the first two bytes pick the options. Inputs are kept short and most
// runs fix the mask, so that the fuzzer spends its time on the encoder's branches
// rather than on scoring eight masks of a version-40 symbol.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "symbologies/matrix2d/microqr_encode.h"
#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_matrix.h"

using namespace quox::qr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 2 || size > 600) return 0;
  const uint8_t a = bytes[0], b = bytes[1];
  const std::string data(reinterpret_cast<const char*>(bytes + 2), size - 2);

  QRMakeupOptions o;
  o.mode = short(a % 9) - 2;
  o.GS1QR_f = (a & 0x10) ? 1 : 0;
  o.textBreakHandle = short(b % 4);
  o.exceptChars = (b & 0x40) ? " -" : "";
  o.check.type = (a & 0x20) ? kModel1 : kModel2;
  o.check.errorLevel = short(b >> 4 & 3);
  o.check.linkCount = (b & 0x08) ? short(b % 18) - 1 : -1;  // includes 0 and 17
  o.check.versionModel1 = o.check.versionModel2 = (a & 0x40) ? short(b % 42) - 2 : -2;
  QRMakeupResult r;
  if (makeupQRMessage(data, o, r)) {
    QRSymbolOptions so{o.check.type, o.check.errorLevel, r.check.appliedMode, o.GS1QR_f, short((a & 0x80) || size > 64 ? b % 9 : -2)};
    std::vector<QRSymbol> syms;
    if (formQR(r.message.data(), r.message.size(), r.check, so, syms) != kNoErr) __builtin_trap();  // a passing check must encode
  }
  std::string reverse = data;
  ctrlCodeToDescriptor(reverse, short(b % 4), (a & 1) != 0);

  MicroQRMakeupResult m;
  quox::microqr::MicroQROptions mo{short(b % 3), short((a & 0x40) ? b % 5 - 1 : -2), 0, short(a % 5 - 1)};
  if (makeupMicroQRMessage(data, short(a % 9) - 2, short(b % 4), mo, m)) {
    QRSymbol sym;
    mo.execMode = m.execMode;
    if (quox::microqr::formMicroQRSymbol(m.message.data(), m.message.size(), mo, m.check.appliedVersion, sym) != kNoErr)
      __builtin_trap();
  }
  return 0;
}
