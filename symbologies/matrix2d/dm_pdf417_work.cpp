// Work buffers of the Data Matrix and PDF417 encoders in the global block.
#include "symbologies/matrix2d/dm_pdf417_work.h"

#include <algorithm>
#include <cstring>

#include "foundation/pstring.h"
#include "foundation/quox_globals.h"

namespace quox {

namespace {

constexpr size_t kLongOCRTextBytes = 65537;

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
  return g && storeBytes(g->rawData_DataMatrix, kRawDataBytes_DataMatrix, raw, g->rawDataLen_DataMatrix);
}

bool storeRawData_PDF417(const std::string& raw) {
  return g && storeBytes(g->rawData_PDF417, kRawDataBytes_PDF417, raw, g->rawDataLen_PDF417);
}

bool storeCodewords_DataMatrix(const std::vector<uint8_t>& codewords, DMScheme lastMode) {
  if (!g) return false;
  g->lastEncodingMode_DataMatrix = int16_t(lastMode);
  return storeSlots<int32_t>(g->codewords_DataMatrix, kCodewordSlots_DataMatrix, codewords, g->cwNum_DataMatrix);
}

bool storeCodewords_PDF417(const std::vector<int>& codewords) {
  return g && storeSlots<int64_t>(g->codewords_PDF417, kCodewordSlots_PDF417, codewords, g->cwNum_PDF417);
}

bool loadCodewords_DataMatrix(std::vector<uint8_t>& codewords, DMScheme& lastMode) {
  codewords.clear();
  lastMode = DMScheme::ASCII;
  if (!g) return false;
  lastMode = DMScheme(g->lastEncodingMode_DataMatrix);
  return loadSlots<int32_t>(g->codewords_DataMatrix, kCodewordSlots_DataMatrix, g->cwNum_DataMatrix, codewords);
}

bool loadCodewords_PDF417(std::vector<int>& codewords) {
  codewords.clear();
  return g && loadSlots<int64_t>(g->codewords_PDF417, kCodewordSlots_PDF417, g->cwNum_PDF417, codewords);
}

bool setLongOCRText(const std::string& text) {
  if (!g || !g->longOCRText) return false;
  setCStr(std::span(g->longOCRText, kLongOCRTextBytes), text);
  return true;
}

}  // namespace quox
