// CC-A/CC-B composite components: base-928 and byte compaction, error correction and size choice (ISO/IEC 24723).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quox {

// Powers of two 2^0..2^68 as seven base-928 digits, most significant first.
using CCAPowerTable = std::array<std::array<uint64_t, 7>, 69>;

// Fills the table once at first use, so that CC-A compaction is a sum of rows.
void initCCA(CCAPowerTable& powersOfTwo928);
// Fills the global block's table: the family's first-use set-up, which its
// registration adds to the kind table's (addFamilyFirstUse).
void initCCA();
// The global block's table (filled by the first use's initCCA()), or the same table
// computed here when the block has none yet.
void ccaPowersFromGlobals(CCAPowerTable& powersOfTwo928);

// CC-A base-928 compaction (ISO/IEC 24723 5.4.2): groups of 69 bits (fewer for the
// last) give floor(n / 10) + 1 codewords each. Reads the first `bitCount` bits of
// `bits` ('0'/'1'); writes at most `capacity` codewords. The result is the count,
// or 0 when the bits are too few or do not fit.
int encode928(const std::string& bits, int bitCount, const CCAPowerTable& powersOfTwo928, int* codewords,
              int capacity);

// CC-B byte compaction: `count` codewords, 920 then 924 (a multiple of 6 bytes) or
// 901, five codewords per 6 bytes, one per remaining byte, 900 as padding. 0 when the
// bits are not 1 to 255 whole bytes or `count` has no room for them.
int encode256to900(const std::string& bits, int* codewords, int count);

// Appends `ecCount` Reed-Solomon codewords over GF(929) (ISO/IEC 15438 Annex A)
// after the first `dataCount` codewords.
void generateErrorCorrectionCodewords(std::vector<int>& codewords, int dataCount, int ecCount);

// Linear symbol a composite sits on, as numbered by the composite check: 4 to 7 the
// type 1 variants, 8 Limited, 9 Expanded, 10 Expanded Stacked.
int availableColumnsCC(int linearType);

// The size of a component for `bits` data bits: CC-A rows whose capacity holds them,
// or CC-B rows whose byte-compaction codewords do. False when none does.
struct CCSize {
  int columns = 0;
  int rows = 0;
  int capacityBits = 0;      // CC-A: the bit capacity of the size; CC-B: bits the codewords carry
  int dataCodewords = 0;     // CC-B: data codewords of the size (920 and the byte latch included)
};
bool chooseCCSize(bool cca, int columns, int bits, CCSize& size);

// The largest data bit count of a column count (2 to 4): MaxCapacityBits_CCA / _CCB.
int maxCapacityBitsCC(bool cca, int columns);

}  // namespace quox
