// Code 128 and GS1-128 (ISO/IEC 15417, GS1 General Specifications 5.4): control
// and function descriptors, the automatic code-set modes with their post-pass, the
// data check with the modulo 103 check character, and the module widths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// Internal bytes of the composed sequence beside ASCII 0..127.
namespace c128 {
constexpr unsigned char kCodeA = 247;  // START A as the first byte
constexpr unsigned char kCodeB = 248;
constexpr unsigned char kCodeC = 249;
constexpr unsigned char kShift = 250;
constexpr unsigned char kFNC1 = 251;
constexpr unsigned char kFNC2 = 252;
constexpr unsigned char kFNC3 = 253;
constexpr unsigned char kFNC4 = 254;
}  // namespace c128

// Values of the stored short `codeSet`.
namespace code_set {
constexpr short kAuto = 0;
constexpr short kPreferA = 1;
constexpr short kPreferB = 2;
constexpr short kAutoDigitsFirst = 3;
constexpr short kManual = 4;
}  // namespace code_set

// The record fields the data side reads.
struct Code128Options {
  std::string exceptChars;  // shown in the text, not encoded
  bool gs1_f = false;
  short codeSet = code_set::kAuto;
  bool feeProxy_f = false;  // convenience-store payment data (with gs1_f only)
};

// "<NUL>".."<US>", "<DEL>", "<CODE A>".."<FNC 4>" (and "<TAB>", "<IS4>".."<IS1>")
// to their bytes, "<;...>" comments dropped, CR and LF kept (Code 128 encodes them). With
// gs1 a descriptor is dropped instead, and so are CR and LF. False only for a text of more
// than 249 bytes.
bool ctrlDescriptorToCode_Code128(std::string_view text, std::string& out, bool gs1);

// A composed sequence (first byte CODE A/B/C) -> symbol values with the check
// value; limitFlag enables the 249-byte limit and the check character.
// result.cdText is the check value printed "%3ld", or "??" when invalid.
bool checkCODE128Data(std::string_view composed, std::string_view exceptChars, bool limitFlag,
                      CheckResult& result);

// The whole data side of one Code 128/GS1-128 barcode: descriptors, GS1
// preparation, composition, post-pass and data check. `dataOut` receives the data
// with corrected GS1 check digits (unchanged for plain Code 128).
ASErr makeupCode128Data(std::string_view data, const Code128Options& opt, CheckResult& result,
                        std::string& dataOut);

// Data stored by the older tag format (raw bytes 161..205, start set apart) ->
// the descriptor form.
std::string convV3DataToV4Data(std::string_view data, short startSet);

// Module widths, bar first, of the symbol values of a composed code (start,
// data, check) followed by the stop pattern.
std::vector<int> code128Widths(std::string_view values);

}  // namespace quox
