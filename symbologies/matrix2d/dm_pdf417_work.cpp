// Work buffers of the Data Matrix and PDF417 encoders in the global block.
#include "symbologies/matrix2d/dm_pdf417_work.h"

#include <algorithm>
#include <cstring>

#include "foundation/quox_globals.h"

namespace quox {

int64_t gRawDataLen_DataMatrix = 0;
int64_t gCWNum_DataMatrix = 0;
DMScheme gLastEncodingMode = DMScheme::ASCII;
int64_t gRawDataLen_PDF417 = 0;
int64_t gCWNum_PDF417 = 0;

namespace {

constexpr size_t kLongOCRTextBytes = 65537;

// A cut that does not split a UTF-8 character.
size_t wholeCharacters(const std::string& text, size_t room) {
  size_t n = std::min(text.size(), room);
  if (n < text.size())
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

bool storeBytes(char* buffer, size_t size, const std::string& raw, int64_t& length) {
  length = 0;
  if (!buffer) return false;
  const size_t n = std::min(raw.size(), size - 1);
  std::memcpy(buffer, raw.data(), n);
  buffer[n] = 0;
  length = int64_t(n);
  return n == raw.size();
}

// Codewords as fixed-width slots of a byte buffer (the buffer need not be aligned).
template <class Slot, class V>
bool storeSlots(char* buffer, size_t slots, const std::vector<V>& values, int64_t& count) {
  count = 0;
  if (!buffer) return false;
  const size_t n = std::min(values.size(), slots);
  for (size_t i = 0; i < n; ++i) {
    const Slot v = Slot(values[i]);
    std::memcpy(buffer + i * sizeof v, &v, sizeof v);
  }
  count = int64_t(n);
  return n == values.size();
}

template <class Slot, class V>
bool loadSlots(const char* buffer, size_t slots, int64_t count, std::vector<V>& values) {
  values.clear();
  if (!buffer) return false;
  const size_t n = size_t(std::clamp<int64_t>(count, 0, int64_t(slots)));
  for (size_t i = 0; i < n; ++i) {
    Slot v = 0;
    std::memcpy(&v, buffer + i * sizeof v, sizeof v);
    values.push_back(V(v));
  }
  return true;
}

}  // namespace

void setComposedCode_2D(bool ready) {
  if (!g) return;
  g->composedCodeStr[0] = ready ? 1 : 0;
  g->composedCodeStr[1] = ready ? '?' : 0;
}


bool storeRawData_DataMatrix(const std::string& raw) {
  return storeBytes(g ? g->rawData_DataMatrix : nullptr, kRawDataBytes_DataMatrix, raw, gRawDataLen_DataMatrix);
}

bool storeRawData_PDF417(const std::string& raw) {
  return storeBytes(g ? g->rawData_PDF417 : nullptr, kRawDataBytes_PDF417, raw, gRawDataLen_PDF417);
}

bool storeCodewords_DataMatrix(const std::vector<uint8_t>& codewords, DMScheme lastMode) {
  gLastEncodingMode = lastMode;
  return storeSlots<int32_t>(g ? g->codewords_DataMatrix : nullptr, kCodewordSlots_DataMatrix, codewords,
                             gCWNum_DataMatrix);
}

bool storeCodewords_PDF417(const std::vector<int>& codewords) {
  return storeSlots<int64_t>(g ? g->codewords_PDF417 : nullptr, kCodewordSlots_PDF417, codewords, gCWNum_PDF417);
}

bool loadCodewords_DataMatrix(std::vector<uint8_t>& codewords, DMScheme& lastMode) {
  lastMode = gLastEncodingMode;
  return loadSlots<int32_t>(g ? g->codewords_DataMatrix : nullptr, kCodewordSlots_DataMatrix, gCWNum_DataMatrix,
                            codewords);
}

bool loadCodewords_PDF417(std::vector<int>& codewords) {
  return loadSlots<int64_t>(g ? g->codewords_PDF417 : nullptr, kCodewordSlots_PDF417, gCWNum_PDF417, codewords);
}

bool setLongOCRText(const std::string& text) {
  if (!g || !g->longOCRText) return false;
  const size_t n = wholeCharacters(text, kLongOCRTextBytes - 1);
  std::memcpy(g->longOCRText, text.data(), n);
  g->longOCRText[n] = 0;
  return true;
}

}  // namespace quox
