// Data Matrix art tags and preset blocks, with the older tag keys and the millimetre module size.
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/field_table.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"

namespace quox {

namespace {

using R = _Params_DataMatrix_;
constexpr double kDefaultLeading = 1.2;

constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Flag, GS1DataMatrix_f),
    QUOX_FIELD(R, "B", Short, symbolShape),
    QUOX_FIELD(R, "C", Short, squareSymbolSize),
    QUOX_FIELD(R, "D", Short, rectSymbolSize),
    QUOX_FIELD(R, "E", Short, encodingScheme),
    QUOX_FIELD(R, "F", DataCStr, data),
    QUOX_FIELD(R, "G", Flag, text_f),
    QUOX_FIELD(R, "H", DataCStr, exceptChars),
    QUOX_FIELD(R, "I", Flag, outlineText_f),
    QUOX_FIELD(R, "J", Flag, frameOpaque_f),
    QUOX_FIELD(R, "J0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(R, "K", Flag, symbolReverse_f),
    QUOX_FIELD(R, "L", RealMM, moduleSize),
    QUOX_FIELD(R, "M", Short, quietModuleWidth),
    QUOX_FIELD(R, "N", Real, widthAdjust),
    QUOX_FIELD(R, "P", Short, font.fontIndex),
    QUOX_FIELD(R, "Q", PStr, font.fontFace),
    QUOX_FIELD(R, "Q0", Long, font.fontFormat, kOptional, -1),
    QUOX_FIELD(R, "R", Real, font.fontSize),
    QUOX_FIELD(R, "S", Short, textAlign),
    QUOX_FIELD(R, "T", Real, tracking),
    QUOX_FIELD(R, "U", Real, tHScale),
    QUOX_FIELD(R, "V", Real, hrzOffset),
    QUOX_FIELD(R, "W", Real, vrtOffset),
    QUOX_FIELD(R, "a", Real, moduleSize),
    QUOX_FIELD(R, "b", Flag, GS1TextLines_f),
    QUOX_FIELD(R, "c", Real, textLeadingRatio, kOptional, kDefaultLeading),
    QUOX_FIELD(R, "d", Short, moduleShape, kOptional, 0),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
constexpr FieldTable kTable{kFields};

constexpr char kTagOrder[] = "A B C D E F G H I J J0 K L M N P Q Q0 R S T U V W a b c d A3 A4";
constexpr char kBlockOrder[] = "A B C D E F G H I J0 J K L M N P Q Q0 R S T U V W a b c d A3 A4";

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::DataMatrix); }
const FieldRow& field(const char* key) { return *kTable.find(key); }

void setData(R* record, const char* text) {
  std::strncpy(record->data, text, sizeof record->data - 1);
  record->data[sizeof record->data - 1] = 0;
}

// The keys after the data; the first required key that fails ends the reading.
ASErr readTagsAfterData(AIArtHandle art, R* record, const TagKeyFormat& fmt) {
  if (ASErr err = readTagFields(art, record, kTable, "A B C D E G H I J J0", fmt)) return err;
  if (ASErr err = readTagField(art, fmt, field("K"), record)) {
    record->symbolReverse_f = 0;
    return err;
  }
  if (ASErr err = readTagFields(art, record, kTable, "M N P Q Q0 R S T U V W", fmt)) return err;
  // Older tags hold the module size in millimetres only.
  if (readTagField(art, fmt, field("a"), record) != kNoErr) readTagField(art, fmt, field("L"), record);
  if (readTagField(art, fmt, field("b"), record) != kNoErr) record->GS1TextLines_f = record->GS1DataMatrix_f;
  readTagFields(art, record, kTable, "c d A3 A4", fmt);  // each takes its default when missing
  return getTagBCColorParams(art, &record->head);
}

}  // namespace

ASErr setTagParams_DataMatrix(AIArtHandle art, const _Params_DataMatrix_* record) {
  if (!record) return kNoErr;
  if (ASErr err = setKindTag(art, kind())) return err;
  if (ASErr err = writeTagFields(art, record, kTable, kTagOrder)) return err;
  return setTagBCColorParams(art, &record->head);
}

ASErr getTagParams_DataMatrix(AIArtHandle art, _Params_DataMatrix_* record, bool dataOnly) {
  if (!record) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind(), &fmt)) return err;
  uint8_t missing = 0;
  ASErr err = readTagField(art, fmt, field("F"), record, &missing);
  if (!err && !dataOnly) err = readTagsAfterData(art, record, fmt);
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_DataMatrix(char* block, const _Params_DataMatrix_* record) {
  if (!record) return;
  setHeader_toBlockData(block, record->head.presetName);
  writeBlockFields(block, record, kTable, kBlockOrder);
  setPresetBlockDataBCColor(block, &record->head);
}

void getPresetBlockData_DataMatrix(const char* block, _Params_DataMatrix_* record, int16_t blockIndex) {
  if (!record) return;
  const bool reset = blockIndex == -2;
  readBlockFields(block, record, kTable, "B C D E F");
  if (reset)
    setData(record, record->GS1DataMatrix_f ? kGS1SampleData_DataMatrix : kSampleData_DataMatrix);
  else
    readBlockFields(block, record, kTable, "A");
  readBlockFields(block, record, kTable, "G H I J J0");
  if (reset) {
    record->exceptChars[0] = 0;
    record->frameOpacity = 0;
  }
  if (!readBlockField(block, field("K"), record)) record->symbolReverse_f = 0;
  readBlockFields(block, record, kTable, "M N P Q Q0 R S");
  if (reset) record->textAlign = 9;
  readBlockFields(block, record, kTable, "T U V W");
  if (reset) {
    defaultFont_2D(&record->font);
    record->moduleSize = 1.0;
  } else if (!readBlockField(block, field("a"), record)) {
    readBlockField(block, field("L"), record);
  }
  if (!readBlockField(block, field("b"), record)) record->GS1TextLines_f = reset ? record->GS1DataMatrix_f : 0;
  readBlockFields(block, record, kTable, "c");
  if (reset)
    record->moduleShape = 1;
  else
    readBlockFields(block, record, kTable, "d");
  readBlockFields(block, record, kTable, "A3 A4");
  getPresetBlockDataBCColor(block, &record->head, false);
}

}  // namespace quox
