// PDF417 data preparation: descriptor lists, conversions and make-up.
#include "symbologies/matrix2d/pdf417_data.h"

namespace quox {

const std::array<const char*, 33> CtrlCodeDescriptor_PDF417 = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",  "<DEL>"};

namespace {

ASErr resolve(const char* data, const char* exceptChars, bool latin1, std::string& raw) {
  raw.clear();
  std::string_view text;
  if (!fieldText_2D(data, kDataSize_PDF417, text)) return kEncodeErr_2D;
  DescriptorResolveOptions o;
  o.latin1 = latin1;
  o.exceptChars = exceptCharsView_2D(exceptChars);
  return resolveDescriptors_2D(text, o, raw);
}

}  // namespace

bool getCtrlDescriptor_PDF417(int16_t index, std::string& text) {
  text.clear();
  if (index < 0 || index >= int16_t(CtrlCodeDescriptor_PDF417.size())) return false;
  text = CtrlCodeDescriptor_PDF417[size_t(index)];
  return true;
}

bool getLatin1GRChar_PDF417(int16_t index, std::string& text) {
  text = latin1GRLabel_2D(index);
  return !text.empty();
}

ASErr ctrlDescriptorToCode_PDF417(const char* data, const char* exceptChars, std::string& raw) {
  return resolve(data, exceptChars, false, raw);
}

ASErr ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(const char* data, const char* exceptChars, std::string& raw) {
  return resolve(data, exceptChars, true, raw);
}

bool ctrlCodeToDescriptor_PDF417(char* text, int16_t handling, size_t textSize) {
  return ctrlCodeToDescriptor_2D(text, textSize, handling);
}

bool checkNonPrintCharIn_PDF417(const char* text) { return checkNonPrintCharIn_2D(text); }

ASErr makeupCode_PDF417(const char* data, const char* exceptChars, const PDF417EncodeOptions& options,
                        PDF417EncodeResult& result, std::string* rawOut) {
  std::string local;
  std::string& raw = rawOut ? *rawOut : local;
  result.fillRatio = 0;
  if (ASErr err = ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(data, exceptChars, raw)) return err;
  return checkPDF417SymbolSize_and_Data(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), options, result);
}

}  // namespace quox
