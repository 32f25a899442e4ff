// Fuzzes the Data Matrix and PDF417 data preparation: descriptor resolution, Latin-1 and GS1
// conversion, display conversion into a small buffer, and the make-up into both encoders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "symbologies/matrix2d/dm_data.h"
#include "symbologies/matrix2d/pdf417_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 20000) return 0;
  const uint8_t flags = data[0];
  // Up to 31 except characters after the flag byte, then the typed data.
  const size_t exceptLen = std::min<size_t>(data[1] % 4 == 0 ? data[1] / 8 : 0, size - 2);
  std::string except(reinterpret_cast<const char*>(data + 2), exceptLen);
  except.resize(strnlen(except.c_str(), except.size()));
  const std::string typed(reinterpret_cast<const char*>(data + 2 + exceptLen), size - 2 - exceptLen);

  std::vector<char> dmField(quox::kDataSize_DataMatrix, 0);
  std::memcpy(dmField.data(), typed.data(), std::min(typed.size(), dmField.size()));
  quox::DMEncodeOptions dm;
  dm.GS1DataMatrix_f = flags & 1;
  dm.symbolShape = (flags >> 1) & 1;
  dm.encodingScheme = int16_t((flags >> 2) % 8) - 2;
  quox::DMEncodeResult dmResult;
  int32_t separator = -1;
  const bool terminated = strnlen(dmField.data(), dmField.size()) < dmField.size();
  quox::makeupCode_DataMatrix(dmField.data(), dmField.size(), except.c_str(), dm, dmResult, &separator);
  // A check digit inserted into the data never takes the field's terminator.
  if (terminated && strnlen(dmField.data(), dmField.size()) == dmField.size()) abort();

  std::vector<char> pdfField(quox::kDataSize_PDF417, 0);
  std::memcpy(pdfField.data(), typed.data(), std::min(typed.size(), pdfField.size() - 1));
  quox::PDF417EncodeResult pdfResult;
  quox::makeupCode_PDF417(pdfField.data(), except.c_str(), {}, pdfResult);
  std::string raw;
  quox::ctrlDescriptorToCode_DataMatrix(pdfField.data(), nullptr, raw);
  quox::ctrlDescriptorToCode_PDF417(pdfField.data(), except.c_str(), raw);

  // The display conversion never writes past the buffer it is given.
  const size_t small = 1 + flags % 64;
  std::vector<char> shown(small + 16, 'Z');
  std::memcpy(shown.data(), typed.data(), std::min(typed.size(), small));
  shown[small - 1] = 0;
  quox::ctrlCodeToDescriptor_PDF417(shown.data(), int16_t(flags % 4), small);
  for (size_t i = small; i < shown.size(); ++i)
    if (shown[i] != 'Z') abort();
  quox::checkNonPrintCharIn_DataMatrix(shown.data());
  return 0;
}
