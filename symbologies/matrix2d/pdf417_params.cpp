// PDF417 record make-up.
#include "symbologies/matrix2d/pdf417_params.h"

#include <algorithm>
#include <cstring>

#include "foundation/data_report.h"
#include "symbologies/matrix2d/dm_pdf417_data.h"

namespace quox {
namespace {

// The rule refused data breaks, once the make-up has refused it.
std::string refusalOf(const _Params_PDF417_& record, const PDF417EncodeOptions& o, const std::string& raw) {
  const std::string_view typed(record.data, strnlen(record.data, sizeof record.data));
  if (typed.empty()) return "no data";
  if (const std::string bad = beyondLatin1_2D(typed); !bad.empty())
    return "character not allowed: " + shownCharacters(bad) + " (PDF417 takes Latin-1 characters)";
  if (raw.empty()) return "too long: the data passes what one make-up holds";
  std::vector<int> cw;
  if (compactData_PDF417(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), o.encodingScheme, cw) != kNoErr)
    return "the chosen compaction cannot take this data";
  const int n = int(cw.size());
  const std::string has = "; the data has " + std::to_string(characterCount(typed)) + " characters";
  if (o.errorLevel > kMaxErrorLevel_PDF417) return "error correction level " + std::to_string(o.errorLevel) + " is not one PDF417 has";
  if (o.errorLevel < 0 && n > 863)
    return "too long for PDF417: automatic error correction takes up to 863 data codewords, the data needs " +
           std::to_string(n) + has;
  const int level = o.errorLevel >= 0 ? o.errorLevel : n <= 40 ? 2 : n <= 160 ? 3 : n <= 320 ? 4 : 5;
  const int k = errorCodewordCount_PDF417(level);
  const int rows = o.symbolRowCount >= 3 ? std::min<int>(o.symbolRowCount, kMaxRows_PDF417) : kMaxRows_PDF417;
  const int cols = o.symbolColumnCount >= 1 ? std::min<int>(o.symbolColumnCount, kMaxColumns_PDF417) : kMaxColumns_PDF417;
  const int room = std::min(rows * cols, kMaxCodewords_PDF417);
  return "too long for PDF417: " + std::to_string(rows) + " rows of " + std::to_string(cols) +
         (cols == 1 ? " column hold " : " columns hold ") +
         std::to_string(room) + " codewords, the data needs " + std::to_string(n + k) + " (" + std::to_string(n) +
         " data and " + std::to_string(k) + " error correction at level " + std::to_string(level) + ")" + has;
}

}  // namespace

ASErr makeupCode_PDF417(_Params_PDF417_& record, PDF417EncodeResult& result, std::string* raw) {
  result = PDF417EncodeResult{};
  result.appliedRowCount = record.appliedRowCount;
  result.appliedColumnCount = record.appliedColumnCount;
  result.appliedErrorLevel = record.appliedErrorLevel;
  const PDF417EncodeOptions o{record.symbolRowCount, record.symbolColumnCount, record.errorLevel,
                              record.encodingScheme};
  std::string local;
  std::string& converted = raw ? *raw : local;
  ASErr err = makeupCode_PDF417(record.data, record.exceptChars, o, result, &converted);
  DataReport report;
  if (err != kNoErr) report.refuse(refusalOf(record, o, converted));
  publishDataReport(report);
  record.appliedRowCount = result.appliedRowCount;
  record.appliedColumnCount = result.appliedColumnCount;
  record.appliedErrorLevel = result.appliedErrorLevel;
  return err;
}

}  // namespace quox
