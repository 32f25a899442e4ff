// Art tags and preset blocks of QR Code and Micro QR Code.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/sjis_convert.h"
#include "foundation/global_fields.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {

using qr::TagIO;

namespace {

bool isFreeFormat(int16_t formatType) { return formatType == kQRFormatFree || formatType == kQRFormatFile; }

// Reads a key that must be there: the host's error otherwise.
ASErr required(ASErr* err, ASErr status) {
  if (!*err && status) *err = status;
  return *err;
}

// "J", or the old numbering under "E"; the host's error when both are missing.
ASErr readMode(const TagIO& io, int16_t* mode) {
  if (io.getShort("J", mode) == kNoErr) return kNoErr;
  int16_t old = 0;
  if (ASErr err = io.getShort("E", &old)) return err;
  *mode = qr::modeOld2New(old);
  return kNoErr;
}

// Module size: "n" in points, else "G" in millimetres.
double moduleSizeOf(const TagIO& io, double current) {
  double v = current;
  if (io.getReal("n", &v) == kNoErr) return v;
  if (io.getReal("G", &v) == kNoErr) return v * qr::kPointsPerMM;
  return current;
}

// The text keys both kinds write in the same order: "a", "b", the font, "f" to "j".
template <typename R>
void putTextTags(TagIO& io, const R* r) {
  io.putBool("a", r->text_f);
  io.putBool("b", r->outlineText_f);
  qr::putFontTags(io, r->font);
  io.putShort("f", r->textAlign);
  io.putReal("g", r->tracking);
  io.putReal("h", r->tHScale);
  io.putReal("i", r->hrzOffset);
  io.putReal("j", r->vrtOffset);
}

template <typename R>
void readTextTags(const TagIO& io, R* r) {
  r->text_f = qr::boolOr(io, "a", 1);
  r->outlineText_f = qr::boolOr(io, "b", 0);
  qr::getFontTags(io, &r->font);
  r->textAlign = qr::shortOr(io, "f", 9);
  r->tracking = qr::realOr(io, "g", 0);
  r->tHScale = qr::realOr(io, "h", 100);
  r->hrzOffset = qr::realOr(io, "i", 0);
  r->vrtOffset = qr::realOr(io, "j", 0);
}

// Reverse and overprint flags "A2", "A3", "A4", the last keys before the colours.
template <typename R>
void putReverseTags(TagIO& io, const R* r) {
  io.putBool("A2", r->symbolReverse_f);
  io.putBool("A3", r->barOverprint_f);
  io.putBool("A4", r->textOverprint_f);
}

template <typename R>
void readReverseTags(const TagIO& io, R* r) {
  r->symbolReverse_f = qr::boolOr(io, "A2", 0);
  r->barOverprint_f = qr::boolOr(io, "A3", 0);
  r->textOverprint_f = qr::boolOr(io, "A4", 0);
}

template <typename R>
void putTextBlock(char* block, const R* r) {
  setTagValue_toBlockData(block, "a", kPresetFlag, &r->text_f);
  setTagValue_toBlockData(block, "b", kPresetFlag, &r->outlineText_f);
  qr::putFontBlock(block, r->font);
  setTagValue_toBlockData(block, "f", kPresetShort, &r->textAlign);
  setTagValue_toBlockData(block, "g", kPresetDouble, &r->tracking);
  setTagValue_toBlockData(block, "h", kPresetDouble, &r->tHScale);
  setTagValue_toBlockData(block, "i", kPresetDouble, &r->hrzOffset);
  setTagValue_toBlockData(block, "j", kPresetDouble, &r->vrtOffset);
}

template <typename R>
void putReverseBlock(char* block, const R* r) {
  setTagValue_toBlockData(block, "A2", kPresetFlag, &r->symbolReverse_f);
  setTagValue_toBlockData(block, "A3", kPresetFlag, &r->barOverprint_f);
  setTagValue_toBlockData(block, "A4", kPresetFlag, &r->textOverprint_f);
  setPresetBlockDataBCColor(block, &r->head);
}

ASErr readQRSettings(const TagIO& io, _Params_QR_* r) {
  ASErr err = kNoErr;
  required(&err, io.getShort("A", &r->type));
  required(&err, io.getShort("B", &r->errorLevel));
  required(&err, io.getShort("C", &r->versionModel1));
  required(&err, io.getShort("D", &r->versionModel2));
  required(&err, io.getShort("F", &r->linkCount));
  required(&err, io.getShort("I", &r->quietModuleWidth));
  if (required(&err, io.getShort("K", &r->textBreakHandle))) return err;
  r->widthAdjust = qr::realOr(io, "L", 0);
  r->maskPattern = qr::shortOr(io, "M", -2);
  r->linkMaxColumn = qr::shortOr(io, "S", 16);
  if (ASErr e = io.getBool("T", &r->frameOpaque_f)) return e;
  r->frameOpacity = qr::realOr(io, "T0", 0);
  r->GS1QR_f = qr::shortOr(io, "U", 0);
  if (io.getChar("V", r->exceptChars, sizeof r->exceptChars)) r->exceptChars[0] = 0;
  readTextTags(io, r);
  r->moduleSize = moduleSizeOf(io, r->moduleSize);
  r->GS1TextLines_f = qr::boolOr(io, "o", qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0);
  r->textLeadingRatio = qr::realOr(io, "p", 1.2);
  r->moduleShape = qr::shortOr(io, "q", 0);
  r->logoAreaGuide_f = qr::boolOr(io, "r", 0);
  readReverseTags(io, r);
  return getTagBCColorParams(io.art, &r->head);
}

// The data tag: "H" for free editing and file data, "P" for the mobile formats.
ASErr readQRData(const TagIO& io, _Params_QR_* r, uint8_t* missing) {
  *missing = 0;
  if (!isFreeFormat(r->formatType)) {
    if (io.getCharChecked("P", r->formatData, sizeof r->formatData, missing)) {
      r->formatData[0] = 0;
      r->data[0] = 0;
    }
    return kNoErr;
  }
  if (ASErr err = io.getCharChecked("H", r->data, sizeof r->data, missing)) return err;
  qr::dataToUTF8(r->data, r->dataUTF8, sizeof r->dataUTF8, r->mode);
  r->formatData[0] = 0;
  return kNoErr;
}

// Shift_JIS text of the mobile formats as UTF-8, for preset files.
std::string formatDataUTF8(const _Params_QR_& r) {
  std::vector<char> buffer(kQRDataUTF8FieldSize, 0);
  setCStrWhole(std::span(buffer.data(), buffer.size() - 1), cStrView(r.formatData));
  ShiftJIS_To_UTF8(buffer.data(), buffer.size() - 1, false, foundationGlobals().textEncoding);
  return std::string(buffer.data());
}

}  // namespace

ASErr setTagParams_QR(AIArtHandle art, const _Params_QR_* r) {
  if (!r) return kNoErr;
  if (ASErr err = setKindTag(art, *symbologyByCode(kQRSymbologyCode))) return err;
  TagIO io{art, TagKeyFormat{}};
  io.putShort("A", r->type);
  io.putShort("B", r->errorLevel);
  io.putShort("C", r->versionModel1);
  io.putShort("D", r->versionModel2);
  io.putShort("E", qr::execModeNew2UIModeOld(r->execMode, r->mode));
  io.putShort("J", r->mode);
  io.putShort("F", r->linkCount);
  io.putReal("G", r->moduleSize / qr::kPointsPerMM);
  io.putShort("I", r->quietModuleWidth);
  io.putShort("K", r->textBreakHandle);
  io.putReal("L", r->widthAdjust);
  io.putShort("M", r->maskPattern);
  io.putShort("N", r->formatType);
  io.putShort("O", r->reservedO);
  if (isFreeFormat(r->formatType))
    io.putChar("H", std::string(cStrView(r->data)).c_str(), true);
  else
    io.putChar("P", std::string(cStrView(r->formatData)).c_str(), true);
  io.putShort("S", r->linkMaxColumn);
  io.putBool("T", r->frameOpaque_f);
  io.putReal("T0", r->frameOpacity);
  io.putShort("U", r->GS1QR_f);
  io.putChar("V", std::string(cStrView(r->exceptChars)).c_str(), true);
  putTextTags(io, r);
  io.putReal("n", r->moduleSize);
  io.putBool("o", r->GS1TextLines_f);
  io.putReal("p", r->textLeadingRatio);
  io.putShort("q", r->moduleShape);
  io.putBool("r", r->logoAreaGuide_f);
  putReverseTags(io, r);
  if (io.err) return io.err;
  return setTagBCColorParams(art, &r->head);
}

ASErr getTagParams_QR(AIArtHandle art, _Params_QR_* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagIO io{art, TagKeyFormat{}};
  if (ASErr err = readTagKeyFormat(art, *symbologyByCode(kQRSymbologyCode), &io.format)) return err;
  r->formatType = qr::shortOr(io, "N", 0);
  r->reservedO = qr::shortOr(io, "O", 0);
  if (ASErr err = readMode(io, &r->mode)) return err;
  uint8_t missing = 0;
  if (ASErr err = readQRData(io, r, &missing)) return err;
  ASErr err = dataOnly ? kNoErr : readQRSettings(io, r);
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_QR(char* block, const _Params_QR_* r) {
  const int16_t oldMode = qr::execModeNew2UIModeOld(r->execMode, r->mode);
  const double mm = r->moduleSize / qr::kPointsPerMM;
  setHeader_toBlockData(block, r->head.presetName);
  setTagValue_toBlockData(block, "A", kPresetShort, &r->type);
  setTagValue_toBlockData(block, "B", kPresetShort, &r->errorLevel);
  setTagValue_toBlockData(block, "C", kPresetShort, &r->versionModel1);
  setTagValue_toBlockData(block, "D", kPresetShort, &r->versionModel2);
  setTagValue_toBlockData(block, "E", kPresetShort, &oldMode);
  setTagValue_toBlockData(block, "J", kPresetShort, &r->mode);
  setTagValue_toBlockData(block, "F", kPresetShort, &r->linkCount);
  setTagValue_toBlockData(block, "G", kPresetDouble, &mm);
  setTagValue_toBlockData(block, "I", kPresetShort, &r->quietModuleWidth);
  setTagValue_toBlockData(block, "K", kPresetShort, &r->textBreakHandle);
  setTagValue_toBlockData(block, "L", kPresetDouble, &r->widthAdjust);
  setTagValue_toBlockData(block, "M", kPresetShort, &r->maskPattern);
  setTagValue_toBlockData(block, "N", kPresetShort, &r->formatType);
  setTagValue_toBlockData(block, "O", kPresetShort, &r->reservedO);
  if (isFreeFormat(r->formatType))
    setTagValue_toBlockData(block, "H", kPresetCString, std::string(cStrView(r->dataUTF8)).c_str());
  else
    setTagValue_toBlockData(block, "P", kPresetCString, formatDataUTF8(*r).c_str());
  setTagValue_toBlockData(block, "S", kPresetShort, &r->linkMaxColumn);
  setTagValue_toBlockData(block, "T0", kPresetDouble, &r->frameOpacity);
  setTagValue_toBlockData(block, "T", kPresetFlag, &r->frameOpaque_f);
  setTagValue_toBlockData(block, "U", kPresetShort, &r->GS1QR_f);
  setTagValue_toBlockData(block, "V", kPresetCString,
                          std::string(cStrView(r->exceptChars)).c_str());
  putTextBlock(block, r);
  setTagValue_toBlockData(block, "n", kPresetDouble, &r->moduleSize);
  setTagValue_toBlockData(block, "o", kPresetFlag, &r->GS1TextLines_f);
  setTagValue_toBlockData(block, "p", kPresetDouble, &r->textLeadingRatio);
  setTagValue_toBlockData(block, "q", kPresetShort, &r->moduleShape);
  setTagValue_toBlockData(block, "r", kPresetFlag, &r->logoAreaGuide_f);
  putReverseBlock(block, r);
}

namespace {

// A field read from a block, or `fallback` when the key is absent.
template <typename T>
void blockOr(const char* block, const char* key, ai_int16 code, T* field, T fallback) {
  if (!getTagValue_fromBlockData(block, key, code, field, sizeof *field)) *field = fallback;
}

template <typename T>
void blockKeep(const char* block, const char* key, ai_int16 code, T* field) {
  getTagValue_fromBlockData(block, key, code, field, sizeof *field);
}

void readBlockMode(const char* block, int16_t* mode) {
  if (getTagValue_fromBlockData(block, "J", kPresetShort, mode, sizeof *mode)) return;
  int16_t old = 0;
  if (getTagValue_fromBlockData(block, "E", kPresetShort, &old, sizeof old)) *mode = qr::modeOld2New(old);
}

void readBlockModuleSize(const char* block, double* size) {
  if (getTagValue_fromBlockData(block, "n", kPresetDouble, size, sizeof *size)) return;
  double mm = 0;
  if (getTagValue_fromBlockData(block, "G", kPresetDouble, &mm, sizeof mm)) *size = mm * qr::kPointsPerMM;
}

// "b", the font and "f" to "j", with their defaults.
template <typename R>
void readTextBlock(const char* block, R* r) {
  blockOr(block, "b", kPresetFlag, &r->outlineText_f, uint8_t(0));
  qr::getFontBlock(block, &r->font);
  blockOr(block, "f", kPresetShort, &r->textAlign, int16_t(9));
  blockOr(block, "g", kPresetDouble, &r->tracking, 0.0);
  blockOr(block, "h", kPresetDouble, &r->tHScale, 100.0);
  blockOr(block, "i", kPresetDouble, &r->hrzOffset, 0.0);
  blockOr(block, "j", kPresetDouble, &r->vrtOffset, 0.0);
}

template <typename R>
void readReverseBlock(const char* block, R* r) {
  blockOr(block, "A2", kPresetFlag, &r->symbolReverse_f, uint8_t(0));
  blockOr(block, "A3", kPresetFlag, &r->barOverprint_f, uint8_t(0));
  blockOr(block, "A4", kPresetFlag, &r->textOverprint_f, uint8_t(0));
  getPresetBlockDataBCColor(block, &r->head, false);
}

void readQRBlockData(const char* block, _Params_QR_* r) {
  if (isFreeFormat(r->formatType)) {
    if (getTagValue_fromBlockData(block, "H", kPresetCString, r->data, sizeof r->data))
      setCStrWhole(r->dataUTF8, cStrView(r->data));
  } else if (!getTagValue_fromBlockData(block, "P", kPresetCString, r->formatData, sizeof r->formatData)) {
    r->formatData[0] = 0;
  }
}

}  // namespace

void getPresetBlockData_QR(const char* block, _Params_QR_* r, ai_int16 index) {
  const bool reset = index == -2;
  blockKeep(block, "A", kPresetShort, &r->type);
  blockKeep(block, "B", kPresetShort, &r->errorLevel);
  blockKeep(block, "C", kPresetShort, &r->versionModel1);
  blockKeep(block, "D", kPresetShort, &r->versionModel2);
  readBlockMode(block, &r->mode);
  if (reset) r->mode = -2;
  blockKeep(block, "F", kPresetShort, &r->linkCount);
  blockKeep(block, "I", kPresetShort, &r->quietModuleWidth);
  blockKeep(block, "K", kPresetShort, &r->textBreakHandle);
  blockOr(block, "L", kPresetDouble, &r->widthAdjust, 0.0);
  blockOr(block, "M", kPresetShort, &r->maskPattern, int16_t(-2));
  blockOr(block, "N", kPresetShort, &r->formatType, int16_t(0));
  blockOr(block, "O", kPresetShort, &r->reservedO, int16_t(0));
  readQRBlockData(block, r);
  blockKeep(block, "S", kPresetShort, &r->linkMaxColumn);
  blockKeep(block, "T", kPresetFlag, &r->frameOpaque_f);
  blockOr(block, "T0", kPresetDouble, &r->frameOpacity, 0.0);
  if (!getTagValue_fromBlockData(block, "V", kPresetCString, r->exceptChars, sizeof r->exceptChars) || reset)
    r->exceptChars[0] = 0;
  blockKeep(block, "a", kPresetFlag, &r->text_f);
  readTextBlock(block, r);
  if (reset) {
    r->frameOpacity = 0;
    r->textAlign = 9, r->tracking = 0, r->tHScale = 100, r->hrzOffset = 0, r->vrtOffset = 0;
    r->text_f = 1;
    qr::setQRDefaultFont(&r->font);
    r->moduleSize = 1.0;
  } else {
    readBlockModuleSize(block, &r->moduleSize);
  }
  blockOr(block, "o", kPresetFlag, &r->GS1TextLines_f, uint8_t(reset && qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0));
  blockOr(block, "p", kPresetDouble, &r->textLeadingRatio, 1.2);
  blockOr(block, "q", kPresetShort, &r->moduleShape, int16_t(0));
  if (reset) r->moduleShape = 1;
  blockOr(block, "r", kPresetFlag, &r->logoAreaGuide_f, uint8_t(0));
  if (reset) {
    r->logoAreaGuide_f = 0;
    const char* sample = qrSampleData(qr::gs1_qr::isOn(r->GS1QR_f));
    setCStrWhole(r->data, sample);
    setCStrWhole(r->dataUTF8, sample);
    r->GS1TextLines_f = qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0;
  } else {
    blockOr(block, "U", kPresetShort, &r->GS1QR_f, int16_t(0));
  }
  readReverseBlock(block, r);
}

// Micro QR Code.

ASErr setTagParams_MicroQR(AIArtHandle art, const _Params_MicroQR_* r) {
  if (!r) return kNoErr;
  if (ASErr err = setKindTag(art, *symbologyByCode(kMicroQRSymbologyCode))) return err;
  TagIO io{art, TagKeyFormat{}};
  io.putShort("B", r->errorLevel);
  io.putShort("C", r->version);
  io.putShort("E", qr::execModeNew2UIModeOld(r->execMode, r->mode));
  io.putShort("J", r->mode);
  io.putReal("G", r->moduleSize / qr::kPointsPerMM);
  io.putShort("I", r->quietModuleWidth);
  io.putShort("K", r->textBreakHandle);
  io.putReal("L", r->widthAdjust);
  io.putShort("M", r->maskPattern);
  io.putChar("H", std::string(cStrView(r->data)).c_str(), true);
  io.putBool("N", r->frameOpaque_f);
  io.putReal("N0", r->frameOpacity);
  putTextTags(io, r);
  io.putReal("n", r->moduleSize);
  io.putShort("k", r->moduleShape);
  putReverseTags(io, r);
  if (io.err) return io.err;
  return setTagBCColorParams(art, &r->head);
}

namespace {

ASErr readMicroQRSettings(const TagIO& io, _Params_MicroQR_* r) {
  ASErr err = kNoErr;
  required(&err, io.getShort("B", &r->errorLevel));
  required(&err, io.getShort("C", &r->version));
  required(&err, io.getShort("I", &r->quietModuleWidth));
  if (required(&err, io.getShort("K", &r->textBreakHandle))) return err;
  r->widthAdjust = qr::realOr(io, "L", 0);
  r->maskPattern = qr::shortOr(io, "M", -2);
  if (ASErr e = io.getBool("N", &r->frameOpaque_f)) return e;
  r->frameOpacity = qr::realOr(io, "N0", 0);
  readTextTags(io, r);
  r->moduleSize = moduleSizeOf(io, r->moduleSize);
  r->moduleShape = qr::shortOr(io, "k", 0);
  readReverseTags(io, r);
  return getTagBCColorParams(io.art, &r->head);
}

}  // namespace

ASErr getTagParams_MicroQR(AIArtHandle art, _Params_MicroQR_* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagIO io{art, TagKeyFormat{}};
  if (ASErr err = readTagKeyFormat(art, *symbologyByCode(kMicroQRSymbologyCode), &io.format)) return err;
  if (ASErr err = readMode(io, &r->mode)) return err;
  uint8_t missing = 0;
  if (ASErr err = io.getCharChecked("H", r->data, sizeof r->data, &missing)) return err;
  qr::dataToUTF8(r->data, r->dataUTF8, sizeof r->dataUTF8, r->mode);
  const ASErr err = dataOnly ? kNoErr : readMicroQRSettings(io, r);
  return missing ? kDataTagMissingErr : err;
}

void setPresetBlockData_MicroQR(char* block, const _Params_MicroQR_* r) {
  const int16_t oldMode = qr::execModeNew2UIModeOld(r->execMode, r->mode);
  const double mm = r->moduleSize / qr::kPointsPerMM;
  setHeader_toBlockData(block, r->head.presetName);
  setTagValue_toBlockData(block, "B", kPresetShort, &r->errorLevel);
  setTagValue_toBlockData(block, "C", kPresetShort, &r->version);
  setTagValue_toBlockData(block, "E", kPresetShort, &oldMode);
  setTagValue_toBlockData(block, "J", kPresetShort, &r->mode);
  setTagValue_toBlockData(block, "G", kPresetDouble, &mm);
  setTagValue_toBlockData(block, "I", kPresetShort, &r->quietModuleWidth);
  setTagValue_toBlockData(block, "K", kPresetShort, &r->textBreakHandle);
  setTagValue_toBlockData(block, "L", kPresetDouble, &r->widthAdjust);
  setTagValue_toBlockData(block, "M", kPresetShort, &r->maskPattern);
  setTagValue_toBlockData(block, "H", kPresetCString, std::string(cStrView(r->dataUTF8)).c_str());
  setTagValue_toBlockData(block, "N0", kPresetDouble, &r->frameOpacity);
  setTagValue_toBlockData(block, "N", kPresetFlag, &r->frameOpaque_f);
  putTextBlock(block, r);
  setTagValue_toBlockData(block, "n", kPresetDouble, &r->moduleSize);
  setTagValue_toBlockData(block, "k", kPresetShort, &r->moduleShape);
  putReverseBlock(block, r);
}

void getPresetBlockData_MicroQR(const char* block, _Params_MicroQR_* r, ai_int16 index) {
  const bool reset = index == -2;
  blockKeep(block, "B", kPresetShort, &r->errorLevel);
  blockKeep(block, "C", kPresetShort, &r->version);
  readBlockMode(block, &r->mode);
  if (reset) r->mode = -2;
  blockKeep(block, "I", kPresetShort, &r->quietModuleWidth);
  blockKeep(block, "K", kPresetShort, &r->textBreakHandle);
  blockOr(block, "L", kPresetDouble, &r->widthAdjust, 0.0);
  blockOr(block, "M", kPresetShort, &r->maskPattern, int16_t(-2));
  if (getTagValue_fromBlockData(block, "H", kPresetCString, r->data, sizeof r->data))
    setCStrWhole(r->dataUTF8, cStrView(r->data));
  blockKeep(block, "N", kPresetFlag, &r->frameOpaque_f);
  blockOr(block, "N0", kPresetDouble, &r->frameOpacity, 0.0);
  blockOr(block, "a", kPresetFlag, &r->text_f, uint8_t(1));
  readTextBlock(block, r);
  if (reset) {
    r->frameOpacity = 0;
    r->textAlign = 9;
    r->text_f = 1;
    qr::setQRDefaultFont(&r->font);
    r->moduleSize = 1.0;
    r->moduleShape = 1;
  } else {
    readBlockModuleSize(block, &r->moduleSize);
    blockOr(block, "k", kPresetShort, &r->moduleShape, int16_t(0));
  }
  readReverseBlock(block, r);
}

}  // namespace quox
