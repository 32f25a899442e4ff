// PDF417 art tags and preset blocks, with the older tag keys.
#include "foundation/bc_colors.h"
#include "foundation/field_table.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/pdf417_kind.h"

namespace quox {

namespace {

using R = _Params_PDF417_;
constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Short, symbolRowCount),
    QUOX_FIELD(R, "B", Short, symbolColumnCount),
    QUOX_FIELD(R, "C", Short, errorLevel),
    QUOX_FIELD(R, "D", Short, encodingScheme),
    QUOX_FIELD(R, "E", DataCStr, data),
    QUOX_FIELD(R, "F", DataCStr, exceptChars),
    QUOX_FIELD(R, "G", Flag, text_f),
    QUOX_FIELD(R, "H", Flag, outlineText_f),
    QUOX_FIELD(R, "I", Flag, frameOpaque_f),
    QUOX_FIELD(R, "I0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(R, "J", Flag, symbolReverse_f),
    QUOX_FIELD(R, "K", Real, moduleWidth),
    QUOX_FIELD(R, "L", Real, moduleHeight),
    QUOX_FIELD(R, "M", Short, hQZModuleCount),
    QUOX_FIELD(R, "N", Short, vQZModuleCount),
    QUOX_FIELD(R, "O", Real, widthAdjust),
    QUOX_FIELD(R, "P", Short, font.fontIndex),
    QUOX_FIELD(R, "Q", PStr, font.fontFace),
    QUOX_FIELD(R, "R", Long, font.fontFormat),
    QUOX_FIELD(R, "S", Real, font.fontSize),
    QUOX_FIELD(R, "T", Short, textAlign),
    QUOX_FIELD(R, "U", Real, tracking),
    QUOX_FIELD(R, "V", Real, tHScale),
    QUOX_FIELD(R, "W", Real, hrzOffset),
    QUOX_FIELD(R, "X", Real, vrtOffset),
    QUOX_FIELD(R, "Y", Flag, compactPDF417_f),
    QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
};
constexpr FieldTable kTable{kFields};

constexpr char kTagOrder[] = "A B C D E F G H I I0 J K L M N O P Q R S T U V W X Y A3 A4";
constexpr char kBlockOrder[] = "A B C D E F G H I0 I J K L M N O P Q R S T U V W X Y A3 A4";

const SymbologyKind& kind() { return symbologyOf(BarcodeKind::PDF417); }

// The keys after the data; the first required key that fails ends the reading.
ASErr readTagsAfterData(AIArtHandle art, R* record, const TagKeyFormat& fmt) {
  constexpr char kKeys[] = "A B C D F G H I I0 J K L M N O P Q R S T U V W X Y A3 A4";
  if (ASErr err = readTagFields(art, record, kTable, kKeys, fmt)) return err;
  return getTagBCColorParams(art, &record->head);
}

}  // namespace

ASErr setTagParams_PDF417(AIArtHandle art, const _Params_PDF417_* record) {
  if (!record) return kNoErr;
  if (ASErr err = setKindTag(art, kind())) return err;
  if (ASErr err = writeTagFields(art, record, kTable, kTagOrder)) return err;
  return setTagBCColorParams(art, &record->head);
}

ASErr getTagParams_PDF417(AIArtHandle art, _Params_PDF417_* record, bool dataOnly) {
  if (!record) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind(), &fmt)) return err;
  uint8_t missing = 0;
  ASErr err = readTagField(art, fmt, *kTable.find("E"), record, &missing);
  if (!err && !dataOnly) err = readTagsAfterData(art, record, fmt);
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_PDF417(char* block, const _Params_PDF417_* record) {
  if (!record) return;
  setHeader_toBlockData(block, record->head.presetName);
  writeBlockFields(block, record, kTable, kBlockOrder);
  setPresetBlockDataBCColor(block, &record->head);
}

void getPresetBlockData_PDF417(const char* block, _Params_PDF417_* record, int16_t blockIndex) {
  if (!record) return;
  const bool reset = blockIndex == -2;
  readBlockFields(block, record, kTable, "A B C D E F G H I J K L M N O P Q R S T U V W X Y I0 A3 A4");
  if (reset) record->frameOpacity = 0;
  getPresetBlockDataBCColor(block, &record->head, reset);
}

}  // namespace quox
