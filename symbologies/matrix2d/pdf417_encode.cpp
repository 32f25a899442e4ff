// PDF417 compaction (text, byte, numeric), error level, rows and columns, Reed-Solomon.
#include "symbologies/matrix2d/pdf417_encode.h"

#include <algorithm>
#include <string_view>

#include "foundation/reed_solomon.h"
#include "symbologies/common/ulonglong.h"

namespace quox {
namespace {

constexpr int kLatchText = 900, kLatchByte = 901, kLatchNumeric = 902, kShiftByte = 913,
              kLatchByte6 = 924, kPad = 900;
// Sub-mode values of ISO/IEC 15438 table 3 that switch sub-modes.
constexpr int kToLowerOrAlphaShift = 27, kToMixedOrAlphaLatch = 28, kPunctShift = 29;
constexpr size_t kNumericGroup = 44;

// Text compaction tables of ISO/IEC 15438 table 3, value = position; '\0' marks a position
// that holds a latch or shift.
constexpr std::string_view PDF417_Text_Capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
constexpr std::string_view PDF417_Text_Small = "abcdefghijklmnopqrstuvwxyz ";
constexpr std::string_view PDF417_Text_Mixture{"0123456789&\r\t,:#-.$/+%*=^\0 ", 27};
constexpr std::string_view PDF417_Text_Mark = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// Each byte's first position in each table (-1 where absent), looked up rather than
// searched: compaction asks several tables about every byte.
struct TextPositions {
  int8_t at[4][256];
};
constexpr TextPositions kTextPositions = [] {
  TextPositions t{};
  const std::string_view tables[4] = {PDF417_Text_Capital, PDF417_Text_Small, PDF417_Text_Mixture,
                                      PDF417_Text_Mark};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 256; ++c) t.at[k][c] = -1;
    for (size_t i = tables[k].size(); i-- > 0;)
      if (tables[k][i] != '\0') t.at[k][uint8_t(tables[k][i])] = int8_t(i);
  }
  return t;
}();

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

int _getTextCapital(uint8_t c) { return kTextPositions.at[0][c]; }
int _getTextSmall(uint8_t c) { return kTextPositions.at[1][c]; }
int _getTextMixture(uint8_t c) { return kTextPositions.at[2][c]; }
int _getTextMark(uint8_t c) { return kTextPositions.at[3][c]; }

bool isTextCompactable_PDF417(uint8_t c) {
  return _getTextCapital(c) >= 0 || _getTextSmall(c) >= 0 || _getTextMixture(c) >= 0 ||
         _getTextMark(c) >= 0;
}

// ---- BigDigitsCalc -----------------------------------------------------------------------

int64_t BigDigitsCalc::div(const int64_t* limbs, int count, int64_t divisor) {
  carry_ = 0;
  count = std::clamp(count, 0, kMaxLimbs);
  if (divisor <= 0) return 0;
  for (limbIndex_ = 0; limbIndex_ < count; ++limbIndex_) {
    dividend_ = carry_ + limbs[limbIndex_];
    quotient_[limbIndex_] = dividend_ / divisor;
    carry_ = (dividend_ % divisor) * kLimbBase;
  }
  return carry_ / kLimbBase;
}

bool BigDigitsCalc::isZero(int count) const {
  count = std::min(count, kMaxLimbs);
  for (int i = 0; i < count; ++i)
    if (quotient_[i] != 0) return false;
  return true;
}

// ---- compaction --------------------------------------------------------------------------

void _compactByTextMode(const uint8_t* data, size_t length, std::vector<int>& codewords,
                        PDF417TextSubMode& subMode) {
  using M = PDF417TextSubMode;
  std::vector<int> values;
  values.reserve(2 * length + 1);
  for (size_t i = 0; i < length; ++i) {
    uint8_t c = data[i];
    bool inMixed = _getTextMixture(c) >= 0, inLower = _getTextSmall(c) >= 0;
    if (_getTextCapital(c) >= 0) {
      if (subMode == M::Mixed && !inMixed) {
        values.push_back(kToMixedOrAlphaLatch);
        subMode = M::Alpha;
      } else if (subMode == M::Lower && !inLower) {
        values.push_back(kToLowerOrAlphaShift);  // shift for one capital
      }
      values.push_back(_getTextCapital(c));
    } else if (inLower) {
      if (subMode == M::Alpha || (subMode == M::Mixed && !inMixed)) {
        values.push_back(kToLowerOrAlphaShift);
        subMode = M::Lower;
      }
      values.push_back(_getTextSmall(c));
    } else if (inMixed) {
      if (subMode != M::Mixed) {
        values.push_back(kToMixedOrAlphaLatch);
        subMode = M::Mixed;
      }
      values.push_back(_getTextMixture(c));
    } else if (_getTextMark(c) >= 0) {
      values.push_back(kPunctShift);
      values.push_back(_getTextMark(c));
    }
  }
  if (values.size() % 2 != 0) values.push_back(kPunctShift);
  for (size_t i = 0; i + 1 < values.size(); i += 2) codewords.push_back(30 * values[i] + values[i + 1]);
}

void _compactByByteMode(const uint8_t* data, size_t length, std::vector<int>& codewords) {
  size_t i = 0;
  for (; i + 6 <= length; i += 6) {
    int group[5];
    sixBytesToBase900(data + i, group);
    codewords.insert(codewords.end(), group, group + 5);
  }
  for (; i < length; ++i) codewords.push_back(data[i]);
}

namespace {

// One group of up to 44 digits: "1" followed by the digits, in base 900.
void compactNumericGroup(const uint8_t* digits, size_t g, std::vector<int>& codewords) {
  // The decimal string "1" + digits cut into limbs of 6, the first taking (g + 1) mod 6.
  int64_t limbs[BigDigitsCalc::kMaxLimbs] = {};
  size_t total = g + 1;
  size_t first = total % 6 == 0 ? 6 : total % 6;
  int count = int((total - first) / 6 + 1);
  size_t pos = 0;  // position in the decimal string
  for (int l = 0; l < count; ++l) {
    size_t width = l == 0 ? first : 6;
    int64_t v = 0;
    for (size_t k = 0; k < width; ++k, ++pos) v = v * 10 + (pos == 0 ? 1 : digits[pos - 1] - '0');
    limbs[l] = v;
  }
  std::vector<int> reversed;
  BigDigitsCalc calc;
  do {
    reversed.push_back(int(calc.div(limbs, count, 900)));
    std::copy(calc.quotient(), calc.quotient() + count, limbs);
  } while (!calc.isZero(count));
  codewords.insert(codewords.end(), reversed.rbegin(), reversed.rend());
}

}  // namespace

void _compactByNumberMode(const uint8_t* data, size_t length, std::vector<int>& codewords) {
  for (size_t i = 0; i < length; i += kNumericGroup)
    compactNumericGroup(data + i, std::min(kNumericGroup, length - i), codewords);
}

// ---- automatic compaction -------------------------------------------------------------------

namespace {

class AutoCompactor {
 public:
  AutoCompactor(const uint8_t* data, size_t length, std::vector<int>& out) : d_(data), n_(length), out_(out) {}
  void run();

 private:
  size_t digitRun(size_t p) const {
    size_t q = p;
    while (q < n_ && isDigit(d_[q])) ++q;
    return q - p;
  }
  bool numericWorthy(size_t p, size_t d) const { return d >= 13 || (p + d == n_ && d >= 8); }
  size_t textRun(size_t p) const;
  size_t byteRun(size_t p) const;
  bool full() const { return out_.size() > size_t(kMaxCodewords_PDF417); }

  const uint8_t* d_;
  size_t n_;
  std::vector<int>& out_;
  int mode_ = kLatchText;  // a symbol starts in text compaction
  PDF417TextSubMode subMode_ = PDF417TextSubMode::Alpha;
};

size_t AutoCompactor::textRun(size_t p) const {
  size_t q = p;
  while (q < n_ && isTextCompactable_PDF417(d_[q])) {
    if (isDigit(d_[q])) {
      size_t d = digitRun(q);
      if (numericWorthy(q, d)) break;
      q += d;
    } else {
      ++q;
    }
  }
  return q - p;
}

size_t AutoCompactor::byteRun(size_t p) const {
  size_t texts = 0, digits = 0;
  for (size_t q = p; q < n_; ++q) {
    uint8_t c = d_[q];
    if (isDigit(c)) {
      ++digits;
      texts = 0;
      size_t start = q + 1 - digits;
      if (digits == 13 || (q + 1 == n_ && digits >= 6)) return std::max<size_t>(start - p, 1);
    } else if (isTextCompactable_PDF417(c)) {
      ++texts;
      digits = 0;
      if (texts == 5) return std::max<size_t>(q - 4 - p, 1);
    } else {
      texts = digits = 0;
    }
  }
  return n_ - p;
}

void AutoCompactor::run() {
  size_t p = 0;
  while (p < n_ && !full()) {
    size_t d = digitRun(p);
    if (numericWorthy(p, d)) {
      if (mode_ != kLatchNumeric) out_.push_back(kLatchNumeric);
      _compactByNumberMode(d_ + p, d, out_);
      mode_ = kLatchNumeric;
      p += d;
      continue;
    }
    size_t t = textRun(p);
    if (t > 4 || (p == 0 && t > 0) || (t > 0 && p + t == n_)) {
      if (mode_ != kLatchText) {
        out_.push_back(kLatchText);
        subMode_ = PDF417TextSubMode::Alpha;
      }
      _compactByTextMode(d_ + p, t, out_, subMode_);
      mode_ = kLatchText;
      p += t;
      continue;
    }
    size_t b = byteRun(p);
    if (b == 1 && mode_ == kLatchText) {
      out_.push_back(kShiftByte);
      out_.push_back(d_[p++]);
      continue;
    }
    int latch = b % 6 == 0 ? kLatchByte6 : kLatchByte;
    if (mode_ != latch) out_.push_back(latch);
    _compactByByteMode(d_ + p, b, out_);
    mode_ = latch;
    p += b;
  }
}

}  // namespace

ASErr compactData_PDF417(const uint8_t* data, size_t length, int16_t encodingScheme,
                         std::vector<int>& codewords) {
  codewords.assign(1, 0);
  if (data == nullptr || length == 0) return kEncodeErr_2D;
  const uint8_t* end = data + length;
  switch (encodingScheme) {
    case kAutomaticScheme_PDF417:
      AutoCompactor(data, length, codewords).run();
      break;
    case kTextScheme_PDF417: {
      if (!std::all_of(data, end, isTextCompactable_PDF417)) return kEncodeErr_2D;
      PDF417TextSubMode sub = PDF417TextSubMode::Alpha;
      _compactByTextMode(data, length, codewords, sub);
      break;
    }
    case kByteScheme_PDF417:
      codewords.push_back(length % 6 == 0 ? kLatchByte6 : kLatchByte);
      _compactByByteMode(data, length, codewords);
      break;
    case kNumericScheme_PDF417:
      if (!std::all_of(data, end, isDigit)) return kEncodeErr_2D;
      codewords.push_back(kLatchNumeric);
      _compactByNumberMode(data, length, codewords);
      break;
    default:
      return kEncodeErr_2D;
  }
  return codewords.size() > size_t(kMaxCodewords_PDF417) ? kEncodeErr_2D : kNoErr;
}

// ---- level, size, error correction ---------------------------------------------------------

int errorCodewordCount_PDF417(int level) { return (level >= 0 && level <= kMaxErrorLevel_PDF417) ? 2 << level : 0; }

namespace {

bool chooseLevel(int n, int16_t errorLevel, int& level) {
  if (errorLevel > kMaxErrorLevel_PDF417) return false;
  if (errorLevel >= 0) {
    level = errorLevel;
    return true;
  }
  if (n <= 40) level = 2;
  else if (n <= 160) level = 3;
  else if (n <= 320) level = 4;
  else if (n <= 863) level = 5;
  else return false;
  return true;
}

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// Rows and data columns for `total` codewords; a fixed dimension outside the symbology's
// range (3 to 90 rows, 1 to 30 columns) cannot make a readable symbol and fails.
bool chooseRowsColumns(int total, const PDF417EncodeOptions& o, PDF417EncodeResult& result, int& r, int& c) {
  r = o.symbolRowCount;
  c = o.symbolColumnCount;
  bool rowsAuto = r < 0, colsAuto = c < 0;
  if ((!rowsAuto && (r < 3 || r > kMaxRows_PDF417)) || (!colsAuto && (c < 1 || c > kMaxColumns_PDF417)))
    return false;
  if (rowsAuto && !colsAuto) {
    r = ceilDiv(total, c);
    if (r > kMaxRows_PDF417) {
      result.appliedRowCount = kMaxRows_PDF417;
      return false;
    }
    r = std::max(r, 3);
  } else if (colsAuto && !rowsAuto) {
    c = ceilDiv(total, r);
    if (c > kMaxColumns_PDF417) {
      result.appliedColumnCount = kMaxColumns_PDF417;
      return false;
    }
    c = std::max(c, 1);
  } else if (rowsAuto && colsAuto) {
    c = 1;
    r = ceilDiv(total, c);
    while (r > kMaxRows_PDF417 && c < kMaxColumns_PDF417) r = ceilDiv(total, ++c);
    r = std::max(r, 3);
  } else if (r * c < total) {
    return false;
  }
  return r <= kMaxRows_PDF417 && r * c <= kMaxCodewords_PDF417 && r * c >= total;
}

}  // namespace

ASErr checkPDF417SymbolSize_and_Data(const uint8_t* data, size_t length,
                                     const PDF417EncodeOptions& options, PDF417EncodeResult& result) {
  result.fillRatio = 0;
  std::vector<int> cw;
  ASErr err = compactData_PDF417(data, length, options.encodingScheme, cw);
  if (err != kNoErr) return err;
  int n = int(cw.size()), level = 0, r = 0, c = 0;
  if (!chooseLevel(n, options.errorLevel, level)) return kEncodeErr_2D;
  int k = errorCodewordCount_PDF417(level);
  if (!chooseRowsColumns(n + k, options, result, r, c)) return kEncodeErr_2D;

  int capacity = r * c - k;
  cw[0] = capacity;  // the length descriptor counts itself, the data and the pads
  cw.resize(size_t(capacity), kPad);
  std::vector<int> ecc = rsEncode929(cw, k);
  cw.insert(cw.end(), ecc.begin(), ecc.end());

  result.codewords = std::move(cw);
  result.appliedRowCount = int16_t(r);
  result.appliedColumnCount = int16_t(c);
  result.appliedErrorLevel = int16_t(level);
  result.fillRatio = capacity > 1 ? float(n - 1) / float(capacity - 1) : 1.0f;
  return kNoErr;
}

}  // namespace quox
