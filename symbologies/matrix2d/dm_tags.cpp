// Data Matrix art tags and preset blocks, with the older tag keys and the millimetre module size.
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/dm_pdf417_fields.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"

namespace quox {

namespace {

using R = _Params_DataMatrix_;
const Field2D kFields[] = {
    QUOX_FIELD_2D(R, "A", Flag, GS1DataMatrix_f),   QUOX_FIELD_2D(R, "B", Short, symbolShape),
    QUOX_FIELD_2D(R, "C", Short, squareSymbolSize), QUOX_FIELD_2D(R, "D", Short, rectSymbolSize),
    QUOX_FIELD_2D(R, "E", Short, encodingScheme),   QUOX_FIELD_2D(R, "F", CStr, data),
    QUOX_FIELD_2D(R, "G", Flag, text_f),            QUOX_FIELD_2D(R, "H", CStr, exceptChars),
    QUOX_FIELD_2D(R, "I", Flag, outlineText_f),     QUOX_FIELD_2D(R, "J", Flag, frameOpaque_f),
    QUOX_FIELD_2D(R, "J0", Real, frameOpacity),     QUOX_FIELD_2D(R, "K", Flag, symbolReverse_f),
    QUOX_FIELD_2D(R, "L", RealMM, moduleSize),      QUOX_FIELD_2D(R, "M", Short, quietModuleWidth),
    QUOX_FIELD_2D(R, "N", Real, widthAdjust),       QUOX_FIELD_2D(R, "P", Short, font.fontIndex),
    QUOX_FIELD_2D(R, "Q", PStr, font.fontFace),     QUOX_FIELD_2D(R, "Q0", Long, font.fontFormat),
    QUOX_FIELD_2D(R, "R", Real, font.fontSize),     QUOX_FIELD_2D(R, "S", Short, textAlign),
    QUOX_FIELD_2D(R, "T", Real, tracking),          QUOX_FIELD_2D(R, "U", Real, tHScale),
    QUOX_FIELD_2D(R, "V", Real, hrzOffset),         QUOX_FIELD_2D(R, "W", Real, vrtOffset),
    QUOX_FIELD_2D(R, "a", Real, moduleSize),        QUOX_FIELD_2D(R, "b", Flag, GS1TextLines_f),
    QUOX_FIELD_2D(R, "c", Real, textLeadingRatio),  QUOX_FIELD_2D(R, "d", Short, moduleShape),
    QUOX_FIELD_2D(R, "A3", Flag, barOverprint_f),   QUOX_FIELD_2D(R, "A4", Flag, textOverprint_f),
};
const FieldTable2D kTable{kFields, sizeof kFields / sizeof kFields[0]};

constexpr char kTagOrder[] = "A B C D E F G H I J J0 K L M N P Q Q0 R S T U V W a b c d A3 A4";
constexpr char kBlockOrder[] = "A B C D E F G H I J0 J K L M N P Q Q0 R S T U V W a b c d A3 A4";
constexpr double kDefaultLeading = 1.2;

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::DataMatrix); }

void setData(R* record, const char* text) {
  std::strncpy(record->data, text, sizeof record->data - 1);
  record->data[sizeof record->data - 1] = 0;
}

// The keys after the data; the first required key that fails ends the reading.
ASErr readTagsAfterData(AIArtHandle art, R* record, const TagKeyFormat& fmt) {
  if (ASErr err = readTagKeys_2D(art, record, kTable, "A B C D E G H I J", fmt)) return err;
  readTagOr_2D<double>(art, record, kTable, fmt, "J0", 0);
  if (ASErr err = readTagKeys_2D(art, record, kTable, "K", fmt)) {
    record->symbolReverse_f = 0;
    return err;
  }
  if (ASErr err = readTagKeys_2D(art, record, kTable, "M N P Q", fmt)) return err;
  readTagOr_2D<int64_t>(art, record, kTable, fmt, "Q0", -1);
  if (ASErr err = readTagKeys_2D(art, record, kTable, "R S T U V W", fmt)) return err;
  // Older tags hold the module size in millimetres only.
  if (readTagKeys_2D(art, record, kTable, "a", fmt) != kNoErr) readTagKeys_2D(art, record, kTable, "L", fmt);
  readTagOr_2D<uint8_t>(art, record, kTable, fmt, "b", record->GS1DataMatrix_f);
  readTagOr_2D<double>(art, record, kTable, fmt, "c", kDefaultLeading);
  readTagOr_2D<int16_t>(art, record, kTable, fmt, "d", 0);
  readTagOr_2D<uint8_t>(art, record, kTable, fmt, "A3", 0);
  readTagOr_2D<uint8_t>(art, record, kTable, fmt, "A4", 0);
  return getTagBCColorParams(art, &record->head);
}

}  // namespace

ASErr setTagParams_DataMatrix(AIArtHandle art, const _Params_DataMatrix_* record) {
  if (!record) return kNoErr;
  if (ASErr err = setKindTag(art, kind())) return err;
  if (ASErr err = writeTagKeys_2D(art, record, kTable, kTagOrder)) return err;
  return setTagBCColorParams(art, &record->head);
}

ASErr getTagParams_DataMatrix(AIArtHandle art, _Params_DataMatrix_* record, bool dataOnly) {
  if (!record) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind(), &fmt)) return err;
  char name[80];
  tagKeyName(fmt, "F", name, sizeof name);
  uint8_t missing = 0;
  ASErr err = getTagCharWithCheck(art, name, record->data, sizeof record->data, &missing);
  if (!err && !dataOnly) err = readTagsAfterData(art, record, fmt);
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_DataMatrix(char* block, const _Params_DataMatrix_* record) {
  if (!record) return;
  setHeader_toBlockData(block, record->head.presetName);
  writeBlockKeys_2D(block, record, kTable, kBlockOrder);
  setPresetBlockDataBCColor(block, &record->head);
}

void getPresetBlockData_DataMatrix(const char* block, _Params_DataMatrix_* record, int16_t blockIndex) {
  if (!record) return;
  const bool reset = blockIndex == -2;
  readBlockKeys_2D(block, record, kTable, "B C D E F");
  if (reset)
    setData(record, record->GS1DataMatrix_f ? kGS1SampleData_DataMatrix : kSampleData_DataMatrix);
  else
    readBlockKeys_2D(block, record, kTable, "A");
  readBlockKeys_2D(block, record, kTable, "G H I J");
  if (reset) record->exceptChars[0] = 0;
  readBlockOr_2D<double>(block, record, kTable, "J0", 0);
  if (reset) record->frameOpacity = 0;
  readBlockOr_2D<uint8_t>(block, record, kTable, "K", 0);
  readBlockKeys_2D(block, record, kTable, "M N P Q");
  readBlockOr_2D<int64_t>(block, record, kTable, "Q0", -1);
  readBlockKeys_2D(block, record, kTable, "R S");
  if (reset) record->textAlign = 9;
  readBlockKeys_2D(block, record, kTable, "T U V W");
  if (reset) {
    defaultFont_2D(&record->font);
    record->moduleSize = 1.0;
  } else if (!readBlockKey_2D(block, record, kTable, "a")) {
    readBlockKey_2D(block, record, kTable, "L");
  }
  readBlockOr_2D<uint8_t>(block, record, kTable, "b", reset ? record->GS1DataMatrix_f : 0);
  readBlockOr_2D<double>(block, record, kTable, "c", kDefaultLeading);
  if (reset)
    record->moduleShape = 1;
  else
    readBlockOr_2D<int16_t>(block, record, kTable, "d", 0);
  readBlockOr_2D<uint8_t>(block, record, kTable, "A3", 0);
  readBlockOr_2D<uint8_t>(block, record, kTable, "A4", 0);
  getPresetBlockDataBCColor(block, &record->head, false);
}

}  // namespace quox
