// UPC-E (number system 0): kind table row, expansion, bars and the check-digit test.
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {

std::string expandUPCE(std::string_view d) {
  if (d.size() < 6) return {};
  const std::string s(d.substr(0, 6));
  // GS1 General Specifications, zero-suppressed UPC-E: the last digit tells where the zeros go.
  switch (s[5]) {
    case '0': case '1': case '2': return s.substr(0, 2) + s[5] + "0000" + s.substr(2, 3);
    case '3': return s.substr(0, 3) + "00000" + s.substr(3, 2);
    case '4': return s.substr(0, 4) + "00000" + s[4];
    default: return s.substr(0, 5) + "0000" + s[5];
  }
}

std::string suppressZeros(std::string_view e) {
  if (e.size() != 10) return {};
  const std::string_view maker = e.substr(0, 5), item = e.substr(5);
  auto zeros = [](std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; };
  if (zeros(maker.substr(3)) && maker[2] <= '2' && zeros(item.substr(0, 2)))
    return std::string(maker.substr(0, 2)) + std::string(item.substr(2)) + maker[2];
  if (zeros(maker.substr(3)) && zeros(item.substr(0, 3))) return std::string(maker.substr(0, 3)) + std::string(item.substr(3)) + "3";
  if (maker[4] == '0' && zeros(item.substr(0, 4))) return std::string(maker.substr(0, 4)) + item[4] + "4";
  if (zeros(item.substr(0, 4)) && item[4] >= '5') return std::string(maker) + item[4];
  return {};
}

static std::string upceCheckSource(std::string_view digits) { return expandUPCE(digits); }
static std::string upceMain(std::string_view digits, char cd) {
  std::string main = "0";
  main.append(digits);
  main.push_back(cd);
  return main;
}

// ISO/IEC 15420 table 4, number system 0.
const uint8_t UPCE_ParityPattern[10] = {0x07, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};
const std::array<double, 6> rightGuardBar_UE = {0.33, 0.66, 0.99, 1.32, 1.65, 1.98};
const std::array<double, 2> textModule_UE = {2.31, 0.99};

// The parity of the six digits comes from the check digit; there is no centre guard.
static void appendUPCEBars(std::vector<BarSpan>& bars, std::string_view d) {
  appendLeftGuard(bars, 0.0);
  const uint8_t parity = UPCE_ParityPattern[d[7] - '0'];
  for (int k = 1; k <= 6; ++k) {
    const bool setA = parity & (1 << (6 - k));
    const int digit = d[size_t(k)] - '0';
    appendDigitBackward(bars, setA ? leftOddBar[digit] : leftEvenBar[digit], 0.99 + kDigitCell * k, BarRole::Data);
  }
  const double g = 14.85;
  for (size_t i = 0; i < rightGuardBar_UE.size(); i += 2)
    bars.push_back({g + rightGuardBar_UE[i], g + rightGuardBar_UE[i + 1], BarRole::Guard});
}

const EanUpcKindInfo kUPCEInfo = {
    EanUpcKind::UPCE, BarcodeKind::UPCE, 6, 8, 51, 16.83, {18, 25, 34},
    {"078349", 22.85, 24.5, 21.9, 2.97, 2.31, 0.0, 3.08, 2.31, -22.23},
    &upceCheckSource, &upceMain, &appendUPCEBars,
};

}  // namespace quox::ean_upc

bool includeCheckDigit_UPCE(const unsigned char* data) {
  return quox::ean_upc::includesCheckDigit(quox::ean_upc::kUPCEInfo, quox::ean_upc::pStringView(data));
}
