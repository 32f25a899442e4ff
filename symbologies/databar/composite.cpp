// CC-A/CC-B codewords: base-928 compaction, byte compaction, GF(929) error correction and sizes.
#include "symbologies/databar/composite.h"

#include <algorithm>

#include "foundation/reed_solomon.h"
#include "foundation/quox_globals.h"
#include "symbologies/common/ulonglong.h"

namespace quox {

namespace {

// ISO/IEC 24723 table 9 (CC-A): data bits by columns 2 to 4 and rows 1 to 12.
constexpr int CapacityBits_CCA[3][12] = {
    {0, 0, 0, 0, 59, 78, 88, 108, 118, 138, 0, 167},
    {0, 0, 0, 78, 98, 118, 138, 167, 0, 0, 0, 0},
    {0, 0, 78, 108, 138, 167, 197, 0, 0, 0, 0, 0}};

// ISO/IEC 24723 table 10 (CC-B, the MicroPDF417 sizes): rows and data codewords
// minus one, by column count 2 to 4.
struct CCBSize {
  int rows, codewords;
};
const std::vector<CCBSize> CapacityCWs_CCB[3] = {
    {{8, 7}, {11, 12}, {14, 18}, {17, 23}, {20, 28}, {23, 32}, {26, 36}},
    {{6, 5}, {8, 9}, {10, 13}, {12, 17}, {15, 23}, {20, 33}, {26, 45}, {32, 57}, {38, 69}, {44, 81}},
    {{4, 7}, {6, 11}, {8, 17}, {10, 23}, {12, 29}, {15, 38}, {20, 53}, {26, 71}, {32, 89}, {38, 107}, {44, 125}}};

constexpr int AvailableColumns_CC[11] = {4, 3, 2, 4, 4, 4, 2, 2, 3, 4, 4};
constexpr int MaxCapacityBits_CCA[3] = {167, 167, 197};
constexpr int MaxCapacityBits_CCB[3] = {336, 768, 1184};

bool bitsAreBinary(const std::string& bits, size_t count) {
  return bits.size() >= count && std::all_of(bits.begin(), bits.begin() + long(count), [](char c) {
           return c == '0' || c == '1';
         });
}

}  // namespace

void initCCA(CCAPowerTable& t) {
  t[0] = {0, 0, 0, 0, 0, 0, 1};
  for (size_t k = 1; k < t.size(); ++k) {
    uint64_t carry = 0;
    for (int d = 6; d >= 0; --d) {
      const uint64_t v = t[k - 1][size_t(d)] * 2 + carry;
      t[k][size_t(d)] = v % 928;
      carry = v / 928;
    }
  }
}

int encode928(const std::string& bits, int bitCount, const CCAPowerTable& p, int* codewords, int capacity) {
  if (bitCount <= 0 || !bitsAreBinary(bits, size_t(bitCount))) return 0;
  int written = 0;
  for (int start = 0; start < bitCount; start += 69) {
    const int n = std::min(69, bitCount - start);
    const int cwCount = n / 10 + 1;
    if (written + cwCount > capacity) return 0;
    uint64_t group[7] = {};
    for (int j = 0; j < n; ++j)  // j counted from the group's last bit
      if (bits[size_t(start + n - 1 - j)] == '1')
        for (int d = 7 - cwCount; d < 7; ++d) group[d] += p[size_t(j)][size_t(d)];
    for (int d = 6; d > 7 - cwCount; --d) {
      group[d - 1] += group[d] / 928;
      group[d] %= 928;
    }
    for (int d = 7 - cwCount; d < 7; ++d) codewords[written++] = static_cast<int>(group[d]);
  }
  return written;
}

int encode256to900(const std::string& bits, int* codewords, int count) {
  if (bits.empty() || bits.size() % 8 != 0 || bits.size() > 2040 || !bitsAreBinary(bits, bits.size())) return 0;
  const int bytes = int(bits.size() / 8);
  const int needed = 2 + (bytes / 6) * 5 + bytes % 6;
  if (count < needed) return 0;
  std::vector<uint8_t> b(size_t(bytes), 0);
  for (int i = 0; i < bytes; ++i)
    for (int k = 0; k < 8; ++k) b[size_t(i)] = uint8_t(b[size_t(i)] * 2 + (bits[size_t(8 * i + k)] - '0'));
  std::fill(codewords, codewords + count, 900);
  codewords[0] = 920;
  codewords[1] = bytes % 6 == 0 ? 924 : 901;
  int k = 2, i = 0;
  for (; i + 6 <= bytes; i += 6, k += 5) sixBytesToBase900(&b[size_t(i)], codewords + k);
  for (; i < bytes; ++i) codewords[k++] = b[size_t(i)];
  return count;
}

void generateErrorCorrectionCodewords(std::vector<int>& codewords, int dataCount, int ecCount) {
  dataCount = std::clamp(dataCount, 0, int(codewords.size()));
  codewords.resize(size_t(dataCount));
  if (ecCount <= 0) return;
  const std::vector<int> ec = rsEncode929(codewords, ecCount);
  codewords.insert(codewords.end(), ec.begin(), ec.end());
}

int availableColumnsCC(int linearType) {
  return (linearType >= 4 && linearType <= 10) ? AvailableColumns_CC[linearType] : 0;
}

int maxCapacityBitsCC(bool cca, int columns) {
  if (columns < 2 || columns > 4) return 0;
  return cca ? MaxCapacityBits_CCA[columns - 2] : MaxCapacityBits_CCB[columns - 2];
}

bool chooseCCSize(bool cca, int columns, int bits, CCSize& size) {
  size = CCSize{};
  if (columns < 2 || columns > 4 || bits < 0) return false;
  size.columns = columns;
  if (cca) {
    for (int r = 1; r <= 12; ++r) {
      const int cap = CapacityBits_CCA[columns - 2][r - 1];
      if (cap >= bits && cap > 0) {
        size.rows = r;
        size.capacityBits = cap;
        return true;
      }
    }
    return false;
  }
  const int bytes = (bits + 7) / 8;
  const int needed = bytes - bytes / 6;  // one codeword saved per 6 bytes
  for (const CCBSize& s : CapacityCWs_CCB[columns - 2]) {
    const int m = s.codewords - 1;  // without the byte-mode latch
    if (m < needed) continue;
    size.rows = s.rows;
    size.capacityBits = 8 * (6 * (m / 5) + m % 5);
    size.dataCodewords = s.codewords + 1;
    return true;
  }
  return false;
}

void ccaPowersFromGlobals(CCAPowerTable& t) {
  if (!g || g->ccPowerTable[0][kCCPowerDigits - 1] != 1) {
    initCCA(t);  // first use has not run (tests, tools): the same table computed here
    return;
  }
  for (size_t k = 0; k < t.size(); ++k)
    for (size_t d = 0; d < t[k].size(); ++d) t[k][d] = g->ccPowerTable[k][d];
}

// The first use fills the global block's table once; the one computation above serves it.
void initCCA() {
  if (!g) return;
  CCAPowerTable t;
  initCCA(t);
  for (size_t k = 0; k < t.size(); ++k)
    for (size_t d = 0; d < t[k].size(); ++d) g->ccPowerTable[k][d] = t[k][d];
}

}  // namespace quox
