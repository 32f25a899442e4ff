// Art tags and preset blocks of QR Code and Micro QR Code.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/bc_colors.h"
#include "foundation/field_table.h"
#include "foundation/preset_block.h"
#include "foundation/sjis_convert.h"
#include "foundation/global_fields.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {

namespace {

// The rows both kinds hold under the same keys: the mode "J" (older tags hold "E"), the quiet
// zone to the mask, the text keys but "a", the module size in points "n" (older tags hold "G",
// in millimetres) and the reverse and overprint flags. The font face, index and size keep the
// record's when missing from a tag, and a missing index gives the default font: read by hand.
template <typename R>
constexpr std::array<FieldRow, 20> sharedFields() {
  // Rows marked kNoTagRead are fetched one at a time by the helpers below, because each needs its
  // own fallback: "J" falls back to "E", "n" to "G", and "c" to the default font. The number after
  // kOptional is the value a missing key takes, so a tag without "M" gives mask -2, the automatic
  // choice.
  return {{
      QUOX_FIELD(R, "J", Short, mode, kNoTagRead),
      QUOX_FIELD(R, "I", Short, quietModuleWidth),
      QUOX_FIELD(R, "K", Short, textBreakHandle),
      QUOX_FIELD(R, "L", Real, widthAdjust, kOptional, 0),
      QUOX_FIELD(R, "M", Short, maskPattern, kOptional, -2),
      QUOX_FIELD(R, "b", Flag, outlineText_f, kOptional, 0),
      QUOX_FIELD(R, "c", Short, font.fontIndex, kNoTagRead),
      QUOX_FIELD(R, "d", PStr, font.fontFace, kNoTagRead),
      QUOX_FIELD(R, "d0", Long, font.fontFormat, kOptional, -1),
      QUOX_FIELD(R, "e", Real, font.fontSize, kNoTagRead),
      QUOX_FIELD(R, "f", Short, textAlign, kOptional, 9),
      QUOX_FIELD(R, "g", Real, tracking, kOptional, 0),
      QUOX_FIELD(R, "h", Real, tHScale, kOptional, 100),
      QUOX_FIELD(R, "i", Real, hrzOffset, kOptional, 0),
      QUOX_FIELD(R, "j", Real, vrtOffset, kOptional, 0),
      QUOX_FIELD(R, "n", Real, moduleSize, kNoTagRead),
      QUOX_FIELD(R, "A2", Flag, symbolReverse_f, kOptional, 0),
      QUOX_FIELD(R, "A3", Flag, barOverprint_f, kOptional, 0),
      QUOX_FIELD(R, "A4", Flag, textOverprint_f, kOptional, 0),
      QUOX_FIELD(R, "a", Flag, text_f, kOptional, 1),
  }};
}

// The kind's own rows first: a key found there wins over the shared row of that key.
template <typename R, size_t N>
constexpr auto kindFields(const std::array<FieldRow, N>& own) {
  // The order of the arguments matters. The QR rows carry their own "a" (kTagOptional) while the
  // shared rows carry one marked kOptional; swapping the two would let the shared rule win for QR.
  // The joined array keeps both, so QR has 19 + 20 = 39 rows and Micro QR 6 + 20 = 26.
  return joinRows(own, sharedFields<R>());
}

using QR = _Params_QR_;
// A QR Code preset block lacking "a" or "S" keeps the record's; tags lacking them take the defaults.
constexpr auto kQRFields = kindFields<QR>(std::array<FieldRow, 19>{{
    QUOX_FIELD(QR, "A", Short, type),
    QUOX_FIELD(QR, "B", Short, errorLevel),
    QUOX_FIELD(QR, "C", Short, versionModel1),
    QUOX_FIELD(QR, "D", Short, versionModel2),
    QUOX_FIELD(QR, "F", Short, linkCount),
    QUOX_FIELD(QR, "N", Short, formatType, kOptional, 0),
    QUOX_FIELD(QR, "O", Short, reservedO, kOptional, 0),
    QUOX_FIELD(QR, "H", DataCStr, data),
    QUOX_FIELD(QR, "P", DataCStr, formatData),
    QUOX_FIELD(QR, "S", Short, linkMaxColumn, kTagOptional, 16),
    QUOX_FIELD(QR, "T", Flag, frameOpaque_f),
    QUOX_FIELD(QR, "T0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(QR, "U", Short, GS1QR_f, kOptional, 0),
    QUOX_FIELD(QR, "V", DataCStr, exceptChars, kOptional, 0),
    QUOX_FIELD(QR, "o", Flag, GS1TextLines_f, kNoTagRead),
    QUOX_FIELD(QR, "p", Real, textLeadingRatio, kOptional, 1.2),
    QUOX_FIELD(QR, "q", Short, moduleShape, kOptional, 0),
    QUOX_FIELD(QR, "r", Flag, logoAreaGuide_f, kOptional, 0),
    QUOX_FIELD(QR, "a", Flag, text_f, kTagOptional, 1),
}});
constexpr FieldTable kQRTable{kQRFields};

using MQR = _Params_MicroQR_;
// Keys do not mean the same in both kinds. "N" is the opaque-frame flag here but the format type
// in QR, "C" is the only version field here but the Model 1 version there, and the module shape is
// under "k" instead of "q". A key list therefore cannot be copied from one kind to the other
// without checking its table.
constexpr auto kMicroQRFields = kindFields<MQR>(std::array<FieldRow, 6>{{
    QUOX_FIELD(MQR, "B", Short, errorLevel),
    QUOX_FIELD(MQR, "C", Short, version),
    QUOX_FIELD(MQR, "H", DataCStr, data),
    QUOX_FIELD(MQR, "N", Flag, frameOpaque_f),
    QUOX_FIELD(MQR, "N0", Real, frameOpacity, kOptional, 0),
    QUOX_FIELD(MQR, "k", Short, moduleShape, kOptional, 0),
}});
constexpr FieldTable kMicroQRTable{kMicroQRFields};

// Used for writing tags and for writing and reading preset blocks of both kinds. Reading tags goes
// through readTextTags instead, since the font keys need fallbacks there.
constexpr char kTextKeys[] = "a b c d d0 e f g h i j";

// Decides which data key a record uses: "H" with the converted data when true, "P" with formatData
// when false. Writers and readers must both ask here, or a record would be stored under one key
// and looked up under the other.
bool isFreeFormat(int16_t formatType) { return formatType == kQRFormatFree || formatType == kQRFormatFile; }

// A tag the table has no row for, under its name in `fmt`.
std::string tagName(const TagKeyFormat& fmt, const char* key) {
  char name[80] = {};
  tagKeyName(fmt, key, name, sizeof name);
  return name;
}

// The module size in millimetres and the old mode numbering, which older readers take.
template <typename R>
ASErr writeLegacyModeTag(AIArtHandle art, const R* r) {
  // The old number is derived from both the panel mode and the encoding mode of the last make-up,
  // so execMode should be current when the tags are written.
  return setTagShort(art, "E", qr::execModeNew2UIModeOld(r->execMode, r->mode));
}
template <typename R>
ASErr writeLegacySizeTag(AIArtHandle art, const R* r) {
  // Points are divided by the same constant that readModuleSizeTag multiplies by, so a size stored
  // under "G" comes back in points.
  return setTagAIReal(art, "G", r->moduleSize / qr::kPointsPerMM);
}
template <typename R>
void writeLegacyModeBlock(char* block, const R* r) {
  // The block setter takes the address of a value, so the computed number needs a local variable
  // to live in during the call.
  const int16_t oldMode = qr::execModeNew2UIModeOld(r->execMode, r->mode);
  setTagValue_toBlockData(block, "E", kPresetShort, &oldMode);
}
template <typename R>
void writeLegacySizeBlock(char* block, const R* r) {
  const double mm = r->moduleSize / qr::kPointsPerMM;
  setTagValue_toBlockData(block, "G", kPresetDouble, &mm);
}

// Every key is read; the first failure is the status.
ASErr readEveryTag(AIArtHandle art, const TagKeyFormat& fmt, const FieldTable& t, void* r,
                   std::initializer_list<const char*> keys) {
  // A failure does not stop the loop: if "B" fails and "C" reads well, "C" still reaches the
  // record and the status is that of "B". The lookup is dereferenced at once, so each key passed
  // must have a row in the table.
  ASErr first = kNoErr;
  for (const char* key : keys)
    if (const ASErr err = readTagField(art, fmt, *t.find(key), r); err && !first) first = err;
  return first;
}

// "J", or the old numbering under "E"; the host's error when both are missing.
ASErr readModeTag(AIArtHandle art, const TagKeyFormat& fmt, const FieldTable& t, void* r, int16_t* mode) {
  // On success the table row itself stores the value in the record, so `mode` must point to the
  // mode field of the same record `r`; it is written directly only on the "E" path.
  if (readTagField(art, fmt, *t.find("J"), r) == kNoErr) return kNoErr;
  int16_t old = 0;
  // "E" has no row in the table, so its tag name is built by hand. When this read fails too, the
  // function returns before assigning `*mode`.
  if (ASErr err = getTagShort(art, tagName(fmt, "E").c_str(), &old)) return err;
  *mode = qr::modeOld2New(old);
  return kNoErr;
}

// Module size: "n" in points, else "G" in millimetres, else the record's.
void readModuleSizeTag(AIArtHandle art, const TagKeyFormat& fmt, const FieldTable& t, void* r, double* size) {
  // No status is returned: with neither key present the size stays as it was, which the caller
  // accepts.
  if (readTagField(art, fmt, *t.find("n"), r) == kNoErr) return;
  double mm = 0;
  if (getTagAIReal(art, tagName(fmt, "G").c_str(), &mm) == kNoErr) *size = mm * qr::kPointsPerMM;
}

template <typename R>
void readTextTags(AIArtHandle art, const TagKeyFormat& fmt, const FieldTable& t, R* r) {
  // Order matters for the font. When "c" cannot be read the default font is set on the whole font
  // record, so this has to come before "d", "d0" and "e", whose stored face, format and size would
  // otherwise be overwritten. The statuses are dropped here, so a bad text tag does not make the
  // load fail.
  readTagFields(art, r, t, "a b", fmt);
  if (readTagField(art, fmt, *t.find("c"), r)) qr::setQRDefaultFont(&r->font);
  readTagField(art, fmt, *t.find("d"), r);
  readTagFields(art, r, t, "d0", fmt);
  readTagField(art, fmt, *t.find("e"), r);
  readTagFields(art, r, t, "f g h i j", fmt);
}

void readBlockMode(const char* block, const FieldTable& t, void* r, int16_t* mode) {
  // Block readers return true when the value was found, while tag readers return kNoErr (zero).
  // The same-looking test therefore has the opposite sense from readModeTag.
  if (readBlockField(block, *t.find("J"), r)) return;
  int16_t old = 0;
  if (getTagValue_fromBlockData(block, "E", kPresetShort, &old, sizeof old)) *mode = qr::modeOld2New(old);
}

void readBlockModuleSize(const char* block, const FieldTable& t, void* r, double* size) {
  // Same fallback as for tags: points under "n", then millimetres under "G", else the size already
  // in the record.
  if (readBlockField(block, *t.find("n"), r)) return;
  double mm = 0;
  if (getTagValue_fromBlockData(block, "G", kPresetDouble, &mm, sizeof mm)) *size = mm * qr::kPointsPerMM;
}

// The result of find is dereferenced unchecked, so the key must be one of the QR rows.
const FieldRow& qrField(const char* key) { return *kQRTable.find(key); }

ASErr readQRSettings(AIArtHandle art, const TagKeyFormat& fmt, QR* r) {
  // These keys are required: the first error among them ends the load, though the other keys in
  // the list are still read. "J", "N", "O" and the data key are absent because getTagParams_QR has
  // read them before calling this.
  if (ASErr err = readEveryTag(art, fmt, kQRTable, r, {"A", "B", "C", "D", "F", "I", "K"})) return err;
  if (ASErr err = readTagFields(art, r, kQRTable, "L M S T T0 U V", fmt)) return err;
  readTextTags(art, fmt, kQRTable, r);
  readModuleSizeTag(art, fmt, kQRTable, r, &r->moduleSize);
  // Without an "o" tag the GS1 text lines follow the GS1 flag, so "U" must already have been read,
  // as it is two steps above. Only kFirstPosition (1) turns them on; a flag of 2 gives 0.
  if (readTagField(art, fmt, qrField("o"), r)) r->GS1TextLines_f = qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0;
  readTagFields(art, r, kQRTable, "p q r A2 A3 A4", fmt);
  return getTagBCColorParams(art, &r->head);
}

// The data tag: "H" for free editing and file data, "P" for the mobile formats.
ASErr readQRData(AIArtHandle art, const TagKeyFormat& fmt, QR* r, uint8_t* missing) {
  *missing = 0;
  if (!isFreeFormat(r->formatType)) {
    // A "P" that cannot be read is not returned as an error. Both strings are emptied, and the
    // caller learns of a missing tag through `missing`.
    if (readTagField(art, fmt, qrField("P"), r, missing)) {
      r->formatData[0] = 0;
      r->data[0] = 0;
    }
    return kNoErr;
  }
  if (ASErr err = readTagField(art, fmt, qrField("H"), r, missing)) return err;
  // The tag holds converted data, and the mode tells how to turn it back into UTF-8, so the mode
  // must have been read first.
  qr::dataToUTF8(r->data, r->dataUTF8, sizeof r->dataUTF8, r->mode);
  r->formatData[0] = 0;
  return kNoErr;
}

// Shift_JIS text of the mobile formats as UTF-8, for preset files.
std::string formatDataUTF8(const QR& r) {
  // The text can grow in conversion: a half-width katakana takes one byte in Shift_JIS and three
  // in UTF-8. The work is done in place in a buffer as large as the typed-data field, kept on the
  // heap because of its size, with the last byte held back for the terminator.
  std::vector<char> buffer(kQRDataUTF8FieldSize, 0);
  setCStrWhole(std::span(buffer.data(), buffer.size() - 1), cStrView(r.formatData));
  ShiftJIS_To_UTF8(buffer.data(), buffer.size() - 1, false, foundationGlobals().textEncoding);
  return std::string(buffer.data());
}

}  // namespace

ASErr setTagParams_QR(AIArtHandle art, const _Params_QR_* r) {
  if (!r) return kNoErr;
  // Each step returns on the first failure, and tags written before it stay on the art. A null
  // record counts as nothing to do, not as an error.
  if (ASErr err = setKindTag(art, *symbologyByCode(kQRSymbologyCode))) return err;
  if (ASErr err = writeTagFields(art, r, kQRTable, "A B C D")) return err;
  if (ASErr err = writeLegacyModeTag(art, r)) return err;
  if (ASErr err = writeTagFields(art, r, kQRTable, "J F")) return err;
  if (ASErr err = writeLegacySizeTag(art, r)) return err;
  if (ASErr err = writeTagFields(art, r, kQRTable, "I K L M N O")) return err;
  // Only one data key is written, chosen by the format type; readQRData makes the same choice when
  // the tags are read.
  if (ASErr err = writeTagField(art, qrField(isFreeFormat(r->formatType) ? "H" : "P"), r)) return err;
  if (ASErr err = writeTagFields(art, r, kQRTable, "S T T0 U V")) return err;
  if (ASErr err = writeTagFields(art, r, kQRTable, kTextKeys)) return err;
  if (ASErr err = writeTagFields(art, r, kQRTable, "n o p q r A2 A3 A4")) return err;
  return setTagBCColorParams(art, &r->head);
}

ASErr getTagParams_QR(AIArtHandle art, _Params_QR_* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, *symbologyByCode(kQRSymbologyCode), &fmt)) return err;
  // The format type comes first because it selects the data key, and the mode comes next because
  // the conversion to UTF-8 depends on it. Both must precede readQRData.
  readTagFields(art, r, kQRTable, "N O", fmt);
  if (ASErr err = readModeTag(art, fmt, kQRTable, r, &r->mode)) return err;
  uint8_t missing = 0;
  if (ASErr err = readQRData(art, fmt, r, &missing)) return err;
  // The settings are read even when the data tag was missing, so the record is still filled as far
  // as possible.
  ASErr err = dataOnly ? kNoErr : readQRSettings(art, fmt, r);
  // A missing data tag takes precedence over an error from the settings.
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_QR(char* block, const _Params_QR_* r) {
  setHeader_toBlockData(block, r->head.presetName);
  writeBlockFields(block, r, kQRTable, "A B C D");
  writeLegacyModeBlock(block, r);
  writeBlockFields(block, r, kQRTable, "J F");
  writeLegacySizeBlock(block, r);
  // "N" goes in with this group, and the data key that follows it depends on the same format type.
  writeBlockFields(block, r, kQRTable, "I K L M N O");
  // Preset files hold the data as typed (UTF-8), art tags as converted.
  if (isFreeFormat(r->formatType))
    setTagValue_toBlockData(block, "H", kPresetCString, std::string(cStrView(r->dataUTF8)).c_str());
  else
    setTagValue_toBlockData(block, "P", kPresetCString, formatDataUTF8(*r).c_str());
  writeBlockFields(block, r, kQRTable, "S T0 T U V");
  writeBlockFields(block, r, kQRTable, kTextKeys);
  writeBlockFields(block, r, kQRTable, "n o p q r A2 A3 A4");
  setPresetBlockDataBCColor(block, &r->head);
}

namespace {

void readQRBlockData(const char* block, QR* r) {
  if (isFreeFormat(r->formatType)) {
    // The row for "H" stores into `data`, but a preset holds the text as typed, so it is copied to
    // dataUTF8 as well. A block without "H" leaves both fields as they were; one without "P"
    // empties formatData.
    if (readBlockField(block, qrField("H"), r)) setCStrWhole(r->dataUTF8, cStrView(r->data));
  } else if (!readBlockField(block, qrField("P"), r)) {
    r->formatData[0] = 0;
  }
}

void resetQRBlockDefaults(QR* r) {
  r->frameOpacity = 0;
  r->textAlign = 9, r->tracking = 0, r->tHScale = 100, r->hrzOffset = 0, r->vrtOffset = 0;
  r->text_f = 1;
  qr::setQRDefaultFont(&r->font);
  r->moduleSize = 1.0;
}

}  // namespace

void getPresetBlockData_QR(const char* block, _Params_QR_* r, ai_int16 index) {
  // Index -2 asks for a preset with factory values: the block is still read, and selected fields
  // are then overwritten. Each override must therefore follow the read of its key.
  const bool reset = index == -2;
  readBlockFields(block, r, kQRTable, "A B C D");
  readBlockMode(block, kQRTable, r, &r->mode);
  // -2 is data_mode::kUTF8, the UTF-8 bytes as typed in mixed segments.
  if (reset) r->mode = -2;
  readBlockFields(block, r, kQRTable, "F I K L M N O");
  // Needs the format type, read just above under "N", to choose between "H" and "P".
  readQRBlockData(block, r);
  // "U" is left out of this list on purpose of the reset path: there the record's own GS1 flag is
  // kept and picks the sample data, and only the other path reads "U" further down.
  readBlockFields(block, r, kQRTable, "S T T0 V");
  if (reset) r->exceptChars[0] = 0;
  readBlockFields(block, r, kQRTable, kTextKeys);
  if (reset)
    resetQRBlockDefaults(r);
  else
    readBlockModuleSize(block, kQRTable, r, &r->moduleSize);
  // With "o" missing, a plain load gives 0, and a reset gives 1 only when the record's GS1 flag is
  // 1.
  if (!readBlockField(block, qrField("o"), r))
    r->GS1TextLines_f = reset && qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0;
  readBlockFields(block, r, kQRTable, "p q");
  if (reset) r->moduleShape = 1;
  readBlockFields(block, r, kQRTable, "r");
  if (reset) {
    r->logoAreaGuide_f = 0;
    const char* sample = qrSampleData(qr::gs1_qr::isOn(r->GS1QR_f));
    // The same sample goes into both the converted and the typed field, so whatever the block held
    // under "H" is replaced.
    setCStrWhole(r->data, sample);
    setCStrWhole(r->dataUTF8, sample);
    // Set again here so that on a reset an "o" found in the block does not outlive the GS1 flag.
    r->GS1TextLines_f = qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0;
  } else {
    readBlockFields(block, r, kQRTable, "U");
  }
  readBlockFields(block, r, kQRTable, "A2 A3 A4");
  getPresetBlockDataBCColor(block, &r->head, false);
}

// Micro QR Code.

ASErr setTagParams_MicroQR(AIArtHandle art, const _Params_MicroQR_* r) {
  if (!r) return kNoErr;
  if (ASErr err = setKindTag(art, *symbologyByCode(kMicroQRSymbologyCode))) return err;
  if (ASErr err = writeTagFields(art, r, kMicroQRTable, "B C")) return err;
  if (ASErr err = writeLegacyModeTag(art, r)) return err;
  if (ASErr err = writeTagFields(art, r, kMicroQRTable, "J")) return err;
  if (ASErr err = writeLegacySizeTag(art, r)) return err;
  // Micro QR has no format types, so the data always go under "H", and "N" beside it is the
  // opaque-frame flag.
  if (ASErr err = writeTagFields(art, r, kMicroQRTable, "I K L M H N N0")) return err;
  if (ASErr err = writeTagFields(art, r, kMicroQRTable, kTextKeys)) return err;
  if (ASErr err = writeTagFields(art, r, kMicroQRTable, "n k A2 A3 A4")) return err;
  return setTagBCColorParams(art, &r->head);
}

namespace {

ASErr readMicroQRSettings(AIArtHandle art, const TagKeyFormat& fmt, MQR* r) {
  // The mode and the data were read by getTagParams_MicroQR beforehand, so only the remaining
  // required keys are listed.
  if (ASErr err = readEveryTag(art, fmt, kMicroQRTable, r, {"B", "C", "I", "K"})) return err;
  if (ASErr err = readTagFields(art, r, kMicroQRTable, "L M N N0", fmt)) return err;
  readTextTags(art, fmt, kMicroQRTable, r);
  readModuleSizeTag(art, fmt, kMicroQRTable, r, &r->moduleSize);
  // These statuses are dropped, unlike the two groups above, so a failure here does not end the
  // load.
  readTagFields(art, r, kMicroQRTable, "k A2 A3 A4", fmt);
  return getTagBCColorParams(art, &r->head);
}

}  // namespace

ASErr getTagParams_MicroQR(AIArtHandle art, _Params_MicroQR_* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, *symbologyByCode(kMicroQRSymbologyCode), &fmt)) return err;
  // Must come before the data: dataToUTF8 below uses the mode to decide how the stored bytes are
  // converted back.
  if (ASErr err = readModeTag(art, fmt, kMicroQRTable, r, &r->mode)) return err;
  uint8_t missing = 0;
  if (ASErr err = readTagField(art, fmt, *kMicroQRTable.find("H"), r, &missing)) return err;
  qr::dataToUTF8(r->data, r->dataUTF8, sizeof r->dataUTF8, r->mode);
  const ASErr err = dataOnly ? kNoErr : readMicroQRSettings(art, fmt, r);
  // As for QR, the missing data tag is reported ahead of any settings error, and `dataOnly` skips
  // the settings altogether.
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_MicroQR(char* block, const _Params_MicroQR_* r) {
  setHeader_toBlockData(block, r->head.presetName);
  writeBlockFields(block, r, kMicroQRTable, "B C");
  writeLegacyModeBlock(block, r);
  writeBlockFields(block, r, kMicroQRTable, "J");
  writeLegacySizeBlock(block, r);
  writeBlockFields(block, r, kMicroQRTable, "I K L M");
  // Preset files hold the data as typed (UTF-8), art tags as converted.
  setTagValue_toBlockData(block, "H", kPresetCString, std::string(cStrView(r->dataUTF8)).c_str());
  // The data string above is written by hand and not through its row, because the "H" row names
  // the converted field `data` while a preset needs dataUTF8.
  writeBlockFields(block, r, kMicroQRTable, "N0 N");
  writeBlockFields(block, r, kMicroQRTable, kTextKeys);
  writeBlockFields(block, r, kMicroQRTable, "n k A2 A3 A4");
  setPresetBlockDataBCColor(block, &r->head);
}

void getPresetBlockData_MicroQR(const char* block, _Params_MicroQR_* r, ai_int16 index) {
  const bool reset = index == -2;
  readBlockFields(block, r, kMicroQRTable, "B C");
  readBlockMode(block, kMicroQRTable, r, &r->mode);
  if (reset) r->mode = -2;
  readBlockFields(block, r, kMicroQRTable, "I K L M");
  // The typed text read from the block lands in `data` first and is copied to dataUTF8. A reset
  // keeps this text, as no sample data are put in for Micro QR.
  if (readBlockField(block, *kMicroQRTable.find("H"), r)) setCStrWhole(r->dataUTF8, cStrView(r->data));
  readBlockFields(block, r, kMicroQRTable, "N N0");
  readBlockFields(block, r, kMicroQRTable, kTextKeys);
  // The overrides come after the text keys have been read, otherwise the block's values would
  // replace them. The module size and shape of the block are read only when this is not a reset.
  if (reset) {
    r->frameOpacity = 0;
    r->textAlign = 9;
    r->text_f = 1;
    qr::setQRDefaultFont(&r->font);
    r->moduleSize = 1.0;
    r->moduleShape = 1;
  } else {
    readBlockModuleSize(block, kMicroQRTable, r, &r->moduleSize);
    readBlockFields(block, r, kMicroQRTable, "k");
  }
  readBlockFields(block, r, kMicroQRTable, "A2 A3 A4");
  getPresetBlockDataBCColor(block, &r->head, false);
}

}  // namespace quox
