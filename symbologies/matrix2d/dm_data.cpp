// Data Matrix data preparation: conversions, GS1 brackets and make-up.
#include "symbologies/matrix2d/dm_data.h"

#include <cstring>

#include "foundation/gs1_ai.h"
#include "foundation/gs1_ai.h"

namespace quox {
namespace {

// Drop list: the except characters and, in GS1 mode, the bracket pair (31 + 2 bytes).
struct DropList {
  char text[kExceptCharsSize_2D + 3] = {};
};

// The AI bracket: the first character isAISeparatorPre accepts, appended with its partner to
// the drop list; 0 when the data has none.
unsigned char findBracket(std::string_view data, DropList& drop) {
  for (char c : data)
    if (isAISeparatorPre(uint8_t(c), drop.text, sizeof drop.text)) return uint8_t(c);
  return 0;
}

// GS1: check digits fixed in `data`, then FNC1 first and after every variable-length field.
ASErr gs1Intermediate(char* data, size_t dataSize, DropList& drop, unsigned char& bracket, std::string& out) {
  std::string_view text;
  fieldText_2D(data, dataSize, text);
  bracket = findBracket(text, drop);
  if (bracket == 0) return kEncodeErr_2D;
  // The byte 232 stands for FNC1 in the converted data; typed, it can only be part of a
  // character Latin-1 cannot hold, and must not reach the encoder as FNC1.
  if (text.find(char(kFNC1_DataMatrix)) != std::string_view::npos) return kEncodeErr_2D;
  checkDigitSSCC18(data, dataSize, bracket, drop.text);
  checkDigitGTIN14(data, dataSize, bracket, drop.text);
  if (!fieldText_2D(data, dataSize, text)) return kEncodeErr_2D;
  std::string marked;
  if (!insertFNC1_forEAN128(text, marked, kFNC1_DataMatrix, bracket, kDataSize_DataMatrix - 2))
    return kEncodeErr_2D;
  out.assign(1, char(kFNC1_DataMatrix));
  out += marked;
  return kNoErr;
}

}  // namespace

bool getLatin1GRChar_DataMatrix(int16_t index, std::string& text) {
  text = latin1GRLabel_2D(index);
  return index >= 0 && index <= 96;
}

ASErr ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(bool gs1, char* data, size_t dataSize,
                                                      const char* exceptChars, std::string& raw,
                                                      int32_t* separatorOut) {
  raw.clear();
  if (separatorOut) *separatorOut = 0;
  std::string_view text;
  if (!fieldText_2D(data, dataSize, text)) return kEncodeErr_2D;
  DropList drop;
  const std::string_view except = exceptCharsView_2D(exceptChars);
  except.copy(drop.text, except.size());
  unsigned char bracket = 0;
  std::string intermediate;
  if (gs1) {
    if (ASErr err = gs1Intermediate(data, dataSize, drop, bracket, intermediate)) return err;
    text = intermediate;
  }
  DescriptorResolveOptions o;
  o.latin1 = true;
  o.gs1 = gs1;
  o.exceptChars = drop.text;
  o.maxLength = kDataSize_DataMatrix - 1;
  if (ASErr err = resolveDescriptors_2D(text, o, raw)) return err;
  if (separatorOut) *separatorOut = bracket;
  return kNoErr;
}

ASErr ctrlDescriptorToCode_DataMatrix(const char* text, const char* exceptChars, std::string& raw) {
  raw.clear();
  std::string_view t;
  if (!fieldText_2D(text, kDataSize_DataMatrix, t)) return kEncodeErr_2D;
  DescriptorResolveOptions o;
  o.exceptChars = exceptCharsView_2D(exceptChars);
  o.maxLength = kDataSize_DataMatrix - 1;
  return resolveDescriptors_2D(t, o, raw);
}

bool ctrlCodeToDescriptor_DataMatrix(char* text, int16_t lineBreakForm, size_t textSize) {
  return ctrlCodeToDescriptor_2D(text, textSize, lineBreakForm);
}

bool checkNonPrintCharIn_DataMatrix(const char* text) { return checkNonPrintCharIn_2D(text); }

ASErr makeupCode_DataMatrix(char* data, size_t dataSize, const char* exceptChars, const DMEncodeOptions& options,
                            DMEncodeResult& result, int32_t* separatorOut, std::string* rawOut) {
  std::string local;
  std::string& raw = rawOut ? *rawOut : local;
  result.fillRatio = 0;
  if (ASErr err = ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(options.GS1DataMatrix_f, data, dataSize,
                                                                   exceptChars, raw, separatorOut))
    return err;
  return checkDataMatrixSymbolSize_and_Data(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), options,
                                            result);
}

}  // namespace quox
