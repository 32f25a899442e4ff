// Data Matrix record make-up.
#include "symbologies/matrix2d/dm_params.h"

#include <cstring>

#include "foundation/data_report.h"
#include "foundation/gs1_ai.h"
#include "symbologies/matrix2d/dm_tables.h"

namespace quox {

// Turns a record into codewords and a symbol size, and words the refusal when that fails.
// makeupCode_DataMatrix passes the record's fields and these options to the encoder, writes the
// separator and size back, checks GS1 elements and publishes a report. On failure refusalOf runs
// the size check again with looser options to choose its message. The record is both input and
// output: its data can change during make-up, so whatever is needed as typed must be copied first.
DMEncodeOptions encodeOptionsOf(const _Params_DataMatrix_& record) {
  DMEncodeOptions o;
  o.GS1DataMatrix_f = record.GS1DataMatrix_f != 0;
  o.symbolShape = record.symbolShape;
  o.squareSymbolSize = record.squareSymbolSize;
  o.rectSymbolSize = record.rectSymbolSize;
  o.encodingScheme = record.encodingScheme;
  return o;
}

namespace {

std::string sizeName(int row) {
  // The row is used as an index unchecked; the caller tests its range first.
  const ECC200Attr& a = ECC200_SymbolAttr[size_t(row)];
  return std::to_string(a.symbolRows) + "x" + std::to_string(a.symbolCols);
}

// The rule refused data breaks, once the make-up has refused it.
std::string refusalOf(const _Params_DataMatrix_& record, const std::string& raw) {
  const std::string_view typed(record.data, strnlen(record.data, sizeof record.data));
  if (typed.empty()) return "no data";
  // Tested before the empty conversion, so that the message can name the characters.
  if (const std::string bad = beyondLatin1_2D(typed); !bad.empty())
    return "character not allowed: " + shownCharacters(bad) + " (Data Matrix takes Latin-1 characters)";
  if (raw.empty())
    return record.GS1DataMatrix_f ? "not GS1 data: application identifiers are written in brackets, e.g. "
                                    "(01)04912345123459(10)ABC"
                                  : "too long: the data passes what one make-up holds";
  const DMEncodeOptions o = encodeOptionsOf(record);
  const auto* d = reinterpret_cast<const uint8_t*>(raw.data());
  DMEncodeOptions anySize = o;
  // Frees the size but keeps shape and scheme. If the data now fit, the chosen size was too small,
  // and r holds the number of codewords needed.
  anySize.squareSymbolSize = anySize.rectSymbolSize = kAutomatic_DataMatrix;
  DMEncodeResult r;
  const bool fitsSomeSize = checkDataMatrixSymbolSize_and_Data(d, raw.size(), anySize, r) == kNoErr;
  // The second trial frees the scheme as well; if only that makes the data fit, the scheme is
  // named as the cause.
  if (!fitsSomeSize && o.encodingScheme != kAutomatic_DataMatrix) {
    DMEncodeOptions anyScheme = anySize;
    anyScheme.encodingScheme = kAutomatic_DataMatrix;
    DMEncodeResult a;
    if (checkDataMatrixSymbolSize_and_Data(d, raw.size(), anyScheme, a) == kNoErr)
      return "the chosen encodation cannot take this data (a character it has no value for)";
  }
  const int16_t chosen = o.symbolShape == dm_shape::kSquare ? o.squareSymbolSize : o.rectSymbolSize;
  // Rectangular rows follow the 24 square ones in the table, so rectangular size 2 is row 26. With
  // an automatic size the last row of the shape stands for its largest: 23 for squares, 29 for
  // rectangles.
  const int row = chosen != kAutomatic_DataMatrix && chosen >= 0
                      ? (o.symbolShape == dm_shape::kSquare ? chosen : kSquareSizeCount_DataMatrix + chosen)
                      : (o.symbolShape == dm_shape::kSquare ? kSquareSizeCount_DataMatrix - 1 : kSymbolSizeCount_DataMatrix - 1);
  if (row < 0 || row >= kSymbolSizeCount_DataMatrix) return "the chosen symbol size is not one Data Matrix has";
  // r has a meaningful codeword count only if the looser trial succeeded.
  const std::string needs = fitsSomeSize ? ", it needs " + std::to_string(r.codewords.size()) : std::string();
  return "too long for Data Matrix: the " +
         std::string(chosen != kAutomatic_DataMatrix         ? "chosen size "
                     : o.symbolShape == dm_shape::kSquare ? "largest square size "
                                                          : "largest rectangular size ") +
         sizeName(row) + " holds " + std::to_string(capacityOf_DataMatrix(row)) + " data codewords" + needs +
         "; the data has " + std::to_string(characterCount(typed)) + " characters";
}

}  // namespace

ASErr makeupCode_DataMatrix(_Params_DataMatrix_& record, DMEncodeResult& result, std::string* raw) {
  result = DMEncodeResult{};
  // Starts from the record's present size, so the write-back below keeps it when the call sets
  // none.
  result.appliedSymbolSize = record.appliedSymbolSize;
  int32_t separator = 0;
  std::string local;
  // refusalOf needs the converted bytes even when the caller does not ask for them, hence the
  // local string.
  std::string& converted = raw ? *raw : local;
  // GS1 data as typed, before its first check digit is put right in the record.
  const std::string typed = record.GS1DataMatrix_f ? std::string(record.data, strnlen(record.data, sizeof record.data))
                                                   : std::string();
  ASErr err = makeupCode_DataMatrix(record.data, sizeof record.data, record.exceptChars, encodeOptionsOf(record),
                                    result, &separator, &converted);
  // Separator and size are written back on failure too, and before the refusal is worded from the
  // record.
  record.gs1Separator = separator;
  record.appliedSymbolSize = result.appliedSymbolSize;
  DataReport report;
  // Said and refused as every GS1 kind does: the first check digit put right, a date
  // that is no date, a wrong check digit in a later element.
  if (err == kNoErr && separator != 0 &&
      !reportGS1Elements(typed, std::string_view(record.data, strnlen(record.data, sizeof record.data)),
                         static_cast<unsigned char>(separator), report))
    err = kEncodeErr_2D;
  if (err != kNoErr) report.refuse(refusalOf(record, converted));
  // Published on success as well, because the element check can have remarks on data it accepts.
  publishDataReport(report);
  return err;
}

}  // namespace quox
