// Control-character descriptors of Code 39 full ASCII and Code 93.
#include "symbologies/linear/linear_common.h"

#include "foundation/check_digits.h"

namespace quox {
namespace {

const char* const kNames[33] = {"<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",
                                "<HT>",  "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>",
                                "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>",
                                "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",  "<DEL>"};

std::string_view alternativeName(int k) {
  switch (k) {
    case 9: return "<TAB>";
    case 28: return "<IS4>";
    case 29: return "<IS3>";
    case 30: return "<IS2>";
    case 31: return "<IS1>";
    default: return {};
  }
}

// The byte of a four- or five-character descriptor at text[i], or -1.
int descriptorAt(std::string_view text, size_t i, size_t& len) {
  len = 0;
  if (i + 3 < text.size() && text[i + 3] == '>')
    len = 4;
  else if (i + 4 < text.size() && text[i + 4] == '>')
    len = 5;
  if (len == 0) return -1;
  std::string_view name = text.substr(i, len);
  for (int k = 0; k < 33; ++k)
    if (name == kNames[k] || name == alternativeName(k)) return k == 32 ? 127 : k;
  return -1;
}

}  // namespace

bool lengthAllowed(DataReport& report, std::string_view data, size_t maxBytes) {
  if (data.empty()) {
    report.refuse("no data");
    return false;
  }
  if (data.size() <= maxBytes) return true;
  const size_t chars = characterCount(data);
  report.refuse("too long: the data field holds " + std::to_string(maxBytes) + " bytes, the data has " +
                (chars == data.size() ? std::to_string(chars) + " characters"
                                      : std::to_string(data.size()) + " bytes (" + std::to_string(chars) + " characters)"));
  return false;
}

bool calcCheckChar(std::string_view text, CDArithmetic method, unsigned char& out) {
  return checkCharOf(text, out, [method](const unsigned char* t, unsigned char* o) {
    switch (method) {
      case CDArithmetic::Luhn: return calcCD_Mod10(t, 2, true, o);
      case CDArithmetic::Mod10W2: return calcCD_Mod10(t, 2, false, o);
      case CDArithmetic::Mod10W3: return calcCD_Mod10(t, 3, false, o);
      case CDArithmetic::Mod11W2: return calcCD_Mod11W2(t, true, o);
      case CDArithmetic::Mod11W1: return calcCD_Mod11W1(t, true, o);
      case CDArithmetic::Mod11WW: return calcCD_Mod11WW(t, true, o);
      case CDArithmetic::DR7: return calcCD_DRorDSR(t, 7, false, o);
      case CDArithmetic::DSR7: return calcCD_DRorDSR(t, 7, true, o);
      case CDArithmetic::DR9: return calcCD_DRorDSR(t, 9, false, o);
      case CDArithmetic::DSR9: return calcCD_DRorDSR(t, 9, true, o);
    }
    return false;
  });
}

std::string convertCtrlDescriptors_Code39(std::string_view text, bool keepLineBreaks) {
  std::string out;
  copyWithDescriptors(text, out, descriptorAt, keepLineBreaks);
  return out;
}

}  // namespace quox
