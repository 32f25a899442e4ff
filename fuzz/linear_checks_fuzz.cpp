// Feeds arbitrary bytes to the data checks of the linear kinds; the first byte
// picks the options. Run by hand, briefly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "symbologies/linear/codabar.h"
#include "symbologies/linear/code11.h"
#include "symbologies/linear/code128.h"
#include "symbologies/linear/code39.h"
#include "symbologies/linear/code93.h"
#include "symbologies/linear/itf.h"
#include "symbologies/linear/japan_post.h"
#include "symbologies/linear/msi.h"
#include "symbologies/linear/postnet.h"
#include "symbologies/linear/two_of_five.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0 || size > 300) return 0;
  const uint8_t sel = bytes[0];
  const std::string data(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const short opt = sel % 3, method = (sel >> 2) % 12;
  quox::CheckResult r;
  std::string out, d;
  quox::Code128Options c128{"-", (sel & 1) != 0, static_cast<short>((sel >> 1) % 5), (sel & 0x40) != 0};
  quox::makeupCode128Data(data, c128, r, out);
  quox::makeupCode39Data(data, {(sel & 1) != 0, opt, static_cast<short>(method % 2), "#", (sel & 2) != 0}, r);
  quox::makeupCode93Data(data, "#", r);
  quox::makeupCodabarData(data, {opt, method, "x", static_cast<short>(sel % 9), static_cast<short>((sel >> 4) % 9)}, r);
  short type = 0;
  d = data, quox::checkITFData(d, (sel & 1) != 0, r, type);
  d = data, quox::check2of5Data(d, opt, method, r);
  d = data, quox::checkNecTOFData(d, opt, method, r);
  d = data, quox::checkMSIPlssyData(d, opt, method % 5, r);
  d = data, quox::checkCODE11Data(d, opt, method % 3, r);
  d = data, quox::checkPostNetData(d, r);
  quox::checkPOSTData(data, r);
  quox::code128Widths(r.composedCodeStr);
  return 0;
}
