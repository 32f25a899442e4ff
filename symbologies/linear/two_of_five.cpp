// The 2 of 5 family: shared data-check steps, digit tables and widths.
#include "symbologies/linear/two_of_five.h"

namespace quox {
namespace {

// Standard 2 of 5 table (weights 1, 2, 4, 7, parity): bit 0x10 = first element wide.
constexpr unsigned char k2of5[10] = {0x06, 0x11, 0x09, 0x18, 0x05, 0x14, 0x0C, 0x03, 0x12, 0x0A};
// NEC 2 of 5 (weights 7, 4, 2, 1, 0).
constexpr unsigned char kNec[10] = {0x18, 0x03, 0x05, 0x06, 0x09, 0x0A, 0x0C, 0x11, 0x12, 0x14};

bool oneDigitMethod(std::string_view code, short CDMethod, std::string& checkDigits) {
  if (CDMethod < 0 || CDMethod > 9) return false;
  unsigned char c = 0;
  if (!calcCheckChar(code, static_cast<CDArithmetic>(CDMethod), c)) return false;
  checkDigits.assign(1, static_cast<char>(c));
  return true;
}

void addElements(std::vector<int>& w, unsigned char pattern, int narrow, int wide) {
  for (int bit = 4; bit >= 0; --bit) w.push_back((pattern >> bit) & 1 ? wide : narrow);
}

bool standardCheck(std::string& data, short CDOption, short CDMethod, CheckResult& result) {
  return tof::checkData(data, CDOption, CDMethod, 1, &oneDigitMethod, false, result);
}

}  // namespace

namespace tof {

bool checkData(std::string& data, short CDOption, short CDMethod, size_t checkDigits, CheckMethod method,
               bool padInterleaved, CheckResult& result) {
  result.clearStrings();
  const bool withCD = CDOption != cd_option::kNone;
  result.cdText = withCD ? std::string(checkDigits, '?') : "";
  DataReport& report = result.report;
  if (!lengthAllowed(report, data, 251)) return false;
  if (CDOption == cd_option::kReplace && data.size() < 2) {
    report.refuse("too short: with its check digit typed, the data needs at least 2 characters");
    return false;
  }
  std::string code;
  for (unsigned char c : data)
    if (isDigitByte(c)) code += static_cast<char>(c);
  if (CDOption == cd_option::kReplace) code.resize(code.size() >= checkDigits ? code.size() - checkDigits : 0);
  if (code.empty()) {
    report.refuse("no digit to encode besides the check digits (the bars take digits only)");
    return false;
  }
  noteLeftOut(report, data, [](unsigned char c) { return isDigitByte(c); }, "digits only");
  // Interleaved pairs its digits: a leading zero makes code and check digit even.
  if (padInterleaved && (code.size() + (withCD ? 1 : 0)) % 2 == 1) {
    code.insert(0, 1, '0');
    data.insert(0, 1, '0');
  }
  if (!withCD) {
    result.typedDataStr = data;
    result.composedCodeStr = code;
    return true;
  }
  std::string cd;
  if (!method(code, CDMethod, cd)) {
    // Every method the kind has gives "0" a check digit: one that fails there is unknown.
    std::string probe;
    report.clear();
    report.refuse(!method("0", CDMethod, probe)
                      ? "check digit method " + std::to_string(CDMethod) + " is not one this kind has"
                      : "the check digit method gives this data a check value of 10, which no digit can show");
    return false;
  }
  if (CDOption == cd_option::kReplace) {
    size_t k = cd.size();
    for (size_t i = data.size(); i-- > 0 && k > 0;)
      if (isDigitByte(data[i])) data[i] = cd[--k];
  } else {
    data += cd;
  }
  result.cdText = cd;
  result.typedDataStr = data;
  result.composedCodeStr = code + cd;
  return true;
}

}  // namespace tof

bool check2of5Data(std::string& data, short CDOption, short CDMethod, CheckResult& result) {
  return tof::checkData(data, CDOption, CDMethod, 1, &oneDigitMethod, true, result);
}
bool checkCodeTOFData(std::string& data, short CDOption, short CDMethod, CheckResult& result) {
  return standardCheck(data, CDOption, CDMethod, result);
}
bool checkMtrxTOFData(std::string& data, short CDOption, short CDMethod, CheckResult& result) {
  return standardCheck(data, CDOption, CDMethod, result);
}
bool checkNecTOFData(std::string& data, short CDOption, short CDMethod, CheckResult& result) {
  return standardCheck(data, CDOption, CDMethod, result);
}

std::vector<int> interleaved2of5Widths(std::string_view digits, int narrow, int wide) {
  std::vector<int> w = {narrow, narrow, narrow, narrow};
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    unsigned char bars = k2of5[digits[i] - '0'], spaces = k2of5[digits[i + 1] - '0'];
    for (int bit = 4; bit >= 0; --bit) {
      w.push_back((bars >> bit) & 1 ? wide : narrow);
      w.push_back((spaces >> bit) & 1 ? wide : narrow);
    }
  }
  w.insert(w.end(), {wide, narrow, narrow});
  return w;
}

std::vector<int> industrial2of5Widths(std::string_view digits, int narrow, int wide, int gap) {
  std::vector<int> w = {wide, gap, wide, gap, narrow, gap};
  for (unsigned char d : digits)
    for (int bit = 4; bit >= 0; --bit) w.insert(w.end(), {(k2of5[d - '0'] >> bit) & 1 ? wide : narrow, gap});
  w.insert(w.end(), {wide, gap, narrow, gap, wide});
  return w;
}

std::vector<int> matrix2of5Widths(std::string_view digits, int narrow, int wide, int gap) {
  std::vector<int> w = {wide, narrow, narrow, narrow, narrow, gap};
  for (unsigned char d : digits) {
    addElements(w, k2of5[d - '0'], narrow, wide);
    w.push_back(gap);
  }
  w.insert(w.end(), {wide, narrow, narrow, narrow, narrow});
  return w;
}

std::vector<int> nec2of5Widths(std::string_view digits, int narrow, int wide, int gap) {
  std::vector<int> w = {wide, narrow, wide, gap};
  for (unsigned char d : digits) {
    addElements(w, kNec[d - '0'], narrow, wide);
    w.push_back(gap);
  }
  w.insert(w.end(), {narrow, wide, wide});
  return w;
}

}  // namespace quox
