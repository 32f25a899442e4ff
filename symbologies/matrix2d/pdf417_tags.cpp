// PDF417 art tags and preset blocks, with the older tag keys.
#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_pdf417_fields.h"
#include "symbologies/matrix2d/pdf417_kind.h"

namespace quox {

namespace {

using R = _Params_PDF417_;
const Field2D kFields[] = {
    QUOX_FIELD_2D(R, "A", Short, symbolRowCount),    QUOX_FIELD_2D(R, "B", Short, symbolColumnCount),
    QUOX_FIELD_2D(R, "C", Short, errorLevel),        QUOX_FIELD_2D(R, "D", Short, encodingScheme),
    QUOX_FIELD_2D(R, "E", CStr, data),               QUOX_FIELD_2D(R, "F", CStr, exceptChars),
    QUOX_FIELD_2D(R, "G", Flag, text_f),             QUOX_FIELD_2D(R, "H", Flag, outlineText_f),
    QUOX_FIELD_2D(R, "I", Flag, frameOpaque_f),      QUOX_FIELD_2D(R, "I0", Real, frameOpacity),
    QUOX_FIELD_2D(R, "J", Flag, symbolReverse_f),    QUOX_FIELD_2D(R, "K", Real, moduleWidth),
    QUOX_FIELD_2D(R, "L", Real, moduleHeight),       QUOX_FIELD_2D(R, "M", Short, hQZModuleCount),
    QUOX_FIELD_2D(R, "N", Short, vQZModuleCount),    QUOX_FIELD_2D(R, "O", Real, widthAdjust),
    QUOX_FIELD_2D(R, "P", Short, font.fontIndex),    QUOX_FIELD_2D(R, "Q", PStr, font.fontFace),
    QUOX_FIELD_2D(R, "R", Long, font.fontFormat),    QUOX_FIELD_2D(R, "S", Real, font.fontSize),
    QUOX_FIELD_2D(R, "T", Short, textAlign),         QUOX_FIELD_2D(R, "U", Real, tracking),
    QUOX_FIELD_2D(R, "V", Real, tHScale),            QUOX_FIELD_2D(R, "W", Real, hrzOffset),
    QUOX_FIELD_2D(R, "X", Real, vrtOffset),          QUOX_FIELD_2D(R, "Y", Flag, compactPDF417_f),
    QUOX_FIELD_2D(R, "A3", Flag, barOverprint_f),    QUOX_FIELD_2D(R, "A4", Flag, textOverprint_f),
};
const FieldTable2D kTable{kFields, sizeof kFields / sizeof kFields[0]};

constexpr char kTagOrder[] = "A B C D E F G H I I0 J K L M N O P Q R S T U V W X Y A3 A4";
constexpr char kBlockOrder[] = "A B C D E F G H I0 I J K L M N O P Q R S T U V W X Y A3 A4";

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::PDF417); }

ASErr readTagsAfterData(AIArtHandle art, R* record, const TagKeyFormat& fmt) {
  if (ASErr err = readTagKeys_2D(art, record, kTable, "A B C D F G H I", fmt)) return err;
  readTagOr_2D<double>(art, record, kTable, fmt, "I0", 0);
  if (ASErr err = readTagKeys_2D(art, record, kTable, "J K L M N O P Q R S T U V W X Y", fmt)) return err;
  readTagOr_2D<uint8_t>(art, record, kTable, fmt, "A3", 0);
  readTagOr_2D<uint8_t>(art, record, kTable, fmt, "A4", 0);
  return getTagBCColorParams(art, &record->head);
}

}  // namespace

ASErr setTagParams_PDF417(AIArtHandle art, const _Params_PDF417_* record) {
  if (!record) return kNoErr;
  if (ASErr err = setKindTag(art, kind())) return err;
  if (ASErr err = writeTagKeys_2D(art, record, kTable, kTagOrder)) return err;
  return setTagBCColorParams(art, &record->head);
}

ASErr getTagParams_PDF417(AIArtHandle art, _Params_PDF417_* record, bool dataOnly) {
  if (!record) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind(), &fmt)) return err;
  char name[80];
  tagKeyName(fmt, "E", name, sizeof name);
  uint8_t missing = 0;
  ASErr err = getTagCharWithCheck(art, name, record->data, sizeof record->data, &missing);
  if (!err && !dataOnly) err = readTagsAfterData(art, record, fmt);
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_PDF417(char* block, const _Params_PDF417_* record) {
  if (!record) return;
  setHeader_toBlockData(block, record->head.presetName);
  writeBlockKeys_2D(block, record, kTable, kBlockOrder);
  setPresetBlockDataBCColor(block, &record->head);
}

void getPresetBlockData_PDF417(const char* block, _Params_PDF417_* record, int16_t blockIndex) {
  if (!record) return;
  const bool reset = blockIndex == -2;
  readBlockKeys_2D(block, record, kTable, "A B C D E F G H I J K L M N O P Q R S T U V W X Y");
  if (reset || !readBlockKey_2D(block, record, kTable, "I0")) record->frameOpacity = 0;
  readBlockOr_2D<uint8_t>(block, record, kTable, "A3", 0);
  readBlockOr_2D<uint8_t>(block, record, kTable, "A4", 0);
  getPresetBlockDataBCColor(block, &record->head, reset);
}

}  // namespace quox
