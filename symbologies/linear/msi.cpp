// MSI Plessey: check-digit methods and widths.
#include "symbologies/linear/msi.h"

#include "symbologies/linear/two_of_five.h"

namespace quox {
namespace {

size_t checkDigitCount(short method) { return method == 1 || method == 3 ? 2 : 1; }

bool msiMethod(std::string_view code, short method, std::string& cd) {
  if (method < 0 || method > 3) return false;
  unsigned char first = 0;
  CDArithmetic firstKind = method >= 2 ? CDArithmetic::Mod11W2 : CDArithmetic::Luhn;
  if (!calcCheckChar(code, firstKind, first)) return false;
  cd.assign(1, static_cast<char>(first));
  if (checkDigitCount(method) == 1) return true;
  unsigned char second = 0;
  if (!calcCheckChar(std::string(code) + static_cast<char>(first), CDArithmetic::Luhn, second)) return false;
  cd += static_cast<char>(second);
  return true;
}

}  // namespace

bool checkMSIPlssyData(std::string& data, short CDOption, short CDMethod, CheckResult& result) {
  return tof::checkData(data, CDOption, CDMethod, checkDigitCount(CDMethod), &msiMethod, false, result);
}

std::vector<int> msiWidths(std::string_view digits, int narrow, int wide) {
  std::vector<int> w = {wide, narrow};
  for (unsigned char d : digits)
    for (int bit = 3; bit >= 0; --bit) {
      bool one = ((d - '0') >> bit) & 1;
      w.push_back(one ? wide : narrow);
      w.push_back(one ? narrow : wide);
    }
  w.insert(w.end(), {narrow, wide, narrow});
  return w;
}

}  // namespace quox
