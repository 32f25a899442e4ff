// PDF417 compaction (text, byte, numeric), error level, rows and columns, Reed-Solomon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/dm_pdf417_data.h"

namespace quox {


constexpr int kMaxRows_PDF417 = 90;
constexpr int kMaxColumns_PDF417 = 30;
constexpr int kMaxCodewords_PDF417 = 928;

// `errorLevel`: a level 0..8 (ISO/IEC 15438 table 6), or any negative value for the
// level the data's size calls for.
constexpr int16_t kAutomaticLevel_PDF417 = -1;
constexpr int16_t kMaxErrorLevel_PDF417 = 8;

// `encodingScheme` values.
constexpr int16_t kAutomaticScheme_PDF417 = -2;
constexpr int16_t kTextScheme_PDF417 = 0;
constexpr int16_t kByteScheme_PDF417 = 1;
constexpr int16_t kNumericScheme_PDF417 = 2;

// Text compaction sub-modes carried across text segments (`gCurrTextSubMode`).
enum class PDF417TextSubMode { Alpha = 0, Lower = 1, Mixed = 2 };

// A big decimal number for numeric compaction: up to 8 limbs of base 1000000, most
// significant first.
class BigDigitsCalc {
 public:
  static constexpr int kMaxLimbs = 8;
  static constexpr int64_t kLimbBase = 1000000;

  BigDigitsCalc() = default;
  // Divides the number in the first `count` limbs by `divisor`, keeps the quotient in its own
  // limbs and returns the remainder.
  int64_t div(const int64_t* limbs, int count, int64_t divisor);
  bool isZero(int count) const;
  const int64_t* quotient() const { return quotient_; }

 private:
  int limbIndex_ = 0;
  int64_t dividend_ = 0;
  int64_t carry_ = 0;
  int64_t quotient_[kMaxLimbs] = {};
};

// Values of a byte in the Alpha, Lower, Mixed and Punctuation tables of ISO/IEC 15438; -1 none.
int _getTextCapital(uint8_t c);
int _getTextSmall(uint8_t c);
int _getTextMixture(uint8_t c);
int _getTextMark(uint8_t c);
bool isTextCompactable_PDF417(uint8_t c);

// Each appends the codewords of one segment; none writes a latch.
void _compactByTextMode(const uint8_t* data, size_t length, std::vector<int>& codewords,
                        PDF417TextSubMode& subMode);
void _compactByByteMode(const uint8_t* data, size_t length, std::vector<int>& codewords);
void _compactByNumberMode(const uint8_t* data, size_t length, std::vector<int>& codewords);

// Error-correction codewords of levels 0 to 8.
int errorCodewordCount_PDF417(int level);

// The fields of `_Params_PDF417_` that the size check reads.
struct PDF417EncodeOptions {
  int16_t symbolRowCount = -1;     // 3..90, negative automatic
  int16_t symbolColumnCount = 3;   // 1..30, negative automatic
  int16_t errorLevel = -1;         // 0..8, negative automatic
  int16_t encodingScheme = kAutomaticScheme_PDF417;
};

struct PDF417EncodeResult {
  // Length descriptor, data, pads, then the error-correction codewords.
  std::vector<int> codewords;
  // In/out: written on success, and set to 90 rows or 30 columns when the other, fixed
  // dimension needs more; otherwise kept.
  int16_t appliedRowCount = -1;
  int16_t appliedColumnCount = -1;
  int16_t appliedErrorLevel = -1;
  float fillRatio = 0;
};

// Entry 0 (left for the length descriptor) followed by the compacted data.
ASErr compactData_PDF417(const uint8_t* data, size_t length, int16_t encodingScheme,
                         std::vector<int>& codewords);

// The whole check: compaction, error level, rows and columns, padding and error correction.
ASErr checkPDF417SymbolSize_and_Data(const uint8_t* data, size_t length,
                                     const PDF417EncodeOptions& options, PDF417EncodeResult& result);

}  // namespace quox
