// The module operations of JAN-13, JAN-8, UPC-A and UPC-E.
#include "symbologies/ean_upc/ean_upc_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/option_codes.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/ean_upc/family_art.h"
#include "symbologies/ean_upc/family_fonts.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {

namespace {

using R = _Params_EANUPC_;

// Every stored field, in the order the tag writer writes them.
constexpr FieldRow kFields[] = {
    QUOX_FIELD(R, "A", Flag, text_f),           QUOX_FIELD(R, "B", Short, heightKind),
    QUOX_FIELD(R, "C", Real, height),         QUOX_FIELD(R, "D", Real, scale),
    QUOX_FIELD(R, "E", Real, widthAdjust),    QUOX_FIELD(R, "F", Short, addonKind),
    QUOX_FIELD(R, "G", Real, dataBarHeight),  QUOX_FIELD(R, "H", Real, guardBarHeight),
    QUOX_FIELD(R, "i", Real, addonBarHeight), QUOX_FIELD(R, "J", Real, leftMargin),
    QUOX_FIELD(R, "K", Real, rightMargin),    QUOX_FIELD(R, "L", Real, topMargin),
    QUOX_FIELD(R, "M", Real, bottomMargin),   QUOX_FIELD(R, "N", Real, centerMargin),
    QUOX_FIELD(R, "O", Short, bearerBarStyle),  QUOX_FIELD(R, "P", Real, bearerBarWidth),
    QUOX_FIELD(R, "Q", Flag, frameOpaque_f),    QUOX_FIELD(R, "Q0", Real, frameOpacity),
    QUOX_FIELD(R, "R", Short, font.fontIndex),  QUOX_FIELD(R, "S", PStr, font.fontFace),
    QUOX_FIELD(R, "S0", Long, font.fontFormat), QUOX_FIELD(R, "T", Real, font.fontSize),
    QUOX_FIELD(R, "U", Short, textAlign),       QUOX_FIELD(R, "V", Real, baseLinePos),
    QUOX_FIELD(R, "W", Flag, adText_f),         QUOX_FIELD(R, "X", Flag, quietZoneMark_f),
    QUOX_FIELD(R, "y", Real, adBaseLinePos),  QUOX_FIELD(R, "Z", Real, tracking),
    QUOX_FIELD(R, "a", Real, tHScale),        QUOX_FIELD(R, "b", DataPStr, data),
    QUOX_FIELD(R, "c", DataPStr, addonData),    QUOX_FIELD(R, "d", Flag, outlineText_f),
    QUOX_FIELD(R, "e", Short, symbolStyle),     QUOX_FIELD(R, "f", Flag, roundCap_f),
    QUOX_FIELD(R, "A2", Flag, symbolReverse_f), QUOX_FIELD(R, "A3", Flag, barOverprint_f),
    QUOX_FIELD(R, "A4", Flag, textOverprint_f),
};

// A key without a row would resolve to the row of "A" and so touch text_f. A new key has to be
// added to kFields before it is asked for here.
const FieldRow& field(const char* key) {
  const FieldRow* f = findField(kFields, key);
  return f ? *f : kFields[0];  // every key asked for is in the table
}

// The preset block's order: as the tags but "Q0" before "Q".
constexpr const char* kBlockOrder[] = {"A", "B", "C", "D", "E", "F", "G", "H", "i", "J", "K", "L", "M",
                                       "N", "O", "P", "Q0", "Q", "R", "S", "S0", "T", "U", "V", "W", "X",
                                       "y", "Z", "a", "b", "c", "d", "e", "f", "A2", "A3", "A4"};
// Holds pointers to the rows of kFields, resolved at compile time. The block reader and writer
// loop over it and dereference each entry without a null test.
constexpr auto kBlockFields = fieldsInOrder(kFields, kBlockOrder);
// Only one direction is checked: a row added to kFields but not to kBlockOrder still compiles, and
// would then be stored in tags but not in preset blocks.
static_assert(std::find(kBlockFields.begin(), kBlockFields.end(), nullptr) == kBlockFields.end(),
              "every key of the block order is a stored field");

// The "Default Setting" block's fixed values per kind (millimetres); kKeep keeps what was read.
constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();
// The members are filled by position in kDefaultResets, so their order here must match the columns
// there.
struct DefaultReset {
  double dataBarHeight, guardBarHeight, addonBarHeight, leftMargin, rightMargin, bottomMargin, centerMargin,
      baseLinePos, adBaseLinePos;
};
// Indexed by int(info.kind), so the rows must stay in the order of the EanUpcKind values.
const DefaultReset kDefaultResets[4] = {
    {22.85, 24.5, 21.9, kKeep, kKeep, 3.41, 2.31, 3.08, -22.23},   // JAN-13
    {kKeep, 19.88, 17.28, kKeep, kKeep, kKeep, kKeep, kKeep, -17.61},  // JAN-8
    {22.85, 24.5, 21.9, 2.97, 2.97, 3.08, 2.97, 3.08, -22.23},      // UPC-A
    {22.85, 24.5, 21.9, 2.97, 2.31, 3.08, 2.31, 3.08, -22.23},      // UPC-E
};

// NaN compares unequal even to itself, so kKeep has to be recognised with isnan and not with ==.
void resetIfGiven(double& field, double value) {
  if (!std::isnan(value)) field = value;
}

// Overwrites what was just read from the block, so it has to run after the reading. For JAN-8 only
// the guard bars (19.88), the add-on bars (17.28) and adBaseLinePos (-17.61) change among the
// measures; the other six are kKeep.
void applyDefaultReset(const EanUpcKindInfo& info, R* r) {
  const DefaultReset& d = kDefaultResets[int(info.kind)];
  resetIfGiven(r->dataBarHeight, d.dataBarHeight);
  resetIfGiven(r->guardBarHeight, d.guardBarHeight);
  resetIfGiven(r->addonBarHeight, d.addonBarHeight);
  resetIfGiven(r->leftMargin, d.leftMargin);
  resetIfGiven(r->rightMargin, d.rightMargin);
  resetIfGiven(r->bottomMargin, d.bottomMargin);
  resetIfGiven(r->centerMargin, d.centerMargin);
  resetIfGiven(r->baseLinePos, d.baseLinePos);
  resetIfGiven(r->adBaseLinePos, d.adBaseLinePos);
  // The default font is set first because sizeFor275mm works out the size from the font record.
  setFamilyDefaultFont(r->font, 0);
  r->font.fontSize = sizeFor275mm(r->font);
}

const SymbologyKind& rowOf(const EanUpcKindInfo& info) { return symbologyOf(info.panelKind); }

// Reads one field under its name in the tag format found.
ASErr readKey(AIArtHandle art, const TagKeyFormat& fmt, const char* key, R* r) {
  return readTagField(art, fmt, field(key), r);
}

// Reads the keys "A" to "Q0". A failing key without a fallback ends the reading at once and leaves
// the record partly filled, so a caller must not use the record after an error.
ASErr readHeightsAndMargins(AIArtHandle art, const TagKeyFormat& fmt, R* r) {
  for (const char* key : {"A", "B", "C", "D", "E", "F", "G", "H"})
    if (ASErr err = readKey(art, fmt, key, r)) return err;
  // "G" and "H" have been read by now, which the fallback relies on. Any error on "i", not just a
  // missing tag, leads to the older key.
  if (readKey(art, fmt, "i", r) != kNoErr) {
    // The older key measured the add-on bars from the data bars' height.
    double older = 0;
    if (ASErr err = getTagAIReal(art, tagName(fmt, "I").c_str(), &older)) return err;
    // With guard bars of 24.5 and data bars of 22.85 the difference is 1.65, so an older value of
    // 20.25 becomes 21.9.
    r->addonBarHeight = older + (r->guardBarHeight - r->dataBarHeight);
  }
  for (const char* key : {"J", "K", "L", "M", "N"})
    if (ASErr err = readKey(art, fmt, key, r)) return err;
  // The same key "O" holds a style number in the current format and a yes/no value in older ones,
  // so the format decides which reader is used.
  if (fmt.current) {
    if (ASErr err = readKey(art, fmt, "O", r)) return err;
  } else {
    uint8_t box = 0;  // older barcodes had a box or nothing
    if (ASErr err = getTagBool(art, tagName(fmt, "O").c_str(), &box)) return err;
    r->bearerBarStyle = box ? bearer_style::kBox : bearer_style::kNone;
  }
  for (const char* key : {"P", "Q"})
    if (ASErr err = readKey(art, fmt, key, r)) return err;
  // A barcode without a readable "Q0" is still accepted and gets opacity 0.
  if (readKey(art, fmt, "Q0", r) != kNoErr) r->frameOpacity = 0;
  return kNoErr;
}

// Real values whose storage type differs between formats: the current one holds a real under the
// bare key, older ones a 16.16 fixed value under the format's own tag name.
ASErr readRealOrFixed(AIArtHandle art, const TagKeyFormat& fmt, const char* key, double* value) {
  return fmt.current ? getTagAIReal(art, key, value) : readTagFixedAsReal(art, fmt, key, value);
}

// Needs guardBarHeight and dataBarHeight already in the record, because the fallback for "y" uses
// them. It therefore runs after readHeightsAndMargins.
ASErr readFontAndTexts(AIArtHandle art, const TagKeyFormat& fmt, R* r) {
  for (const char* key : {"R", "S"})
    if (ASErr err = readKey(art, fmt, key, r)) return err;
  if (readKey(art, fmt, "S0", r) != kNoErr) r->font.fontFormat = -1;
  if (ASErr err = readRealOrFixed(art, fmt, "T", &r->font.fontSize)) return err;
  for (const char* key : {"U", "V", "W", "X"})
    if (ASErr err = readKey(art, fmt, key, r)) return err;
  if (readKey(art, fmt, "y", r) != kNoErr) {
    double older = 0;
    if (ASErr err = getTagAIReal(art, tagName(fmt, "Y").c_str(), &older)) return err;
    // The sign is the reverse of the add-on bar conversion: with a difference of 24.5 - 22.85 =
    // 1.65, an older -20.58 becomes -22.23.
    r->adBaseLinePos = older - (r->guardBarHeight - r->dataBarHeight);
  }
  if (ASErr err = readRealOrFixed(art, fmt, "Z", &r->tracking)) return err;
  if (ASErr err = readRealOrFixed(art, fmt, "a", &r->tHScale)) return err;
  // Keys added later: a missing one takes its default.
  if (readKey(art, fmt, "d", r) != kNoErr) r->outlineText_f = 0;
  // 2 is also the symbolStyle that setFactoryValuesEanUpc gives a new record; the two and the
  // default in readOptionalBlockKeys should change together.
  if (readKey(art, fmt, "e", r) != kNoErr) r->symbolStyle = 2;
  if (readKey(art, fmt, "f", r) != kNoErr) r->roundCap_f = 0;
  if (readKey(art, fmt, "A2", r) != kNoErr) r->symbolReverse_f = 0;
  if (readKey(art, fmt, "A3", r) != kNoErr) r->barOverprint_f = 0;
  if (readKey(art, fmt, "A4", r) != kNoErr) r->textOverprint_f = 0;
  return kNoErr;
}

// The preset block's counterpart of the defaults in the tag readers. The general loop has already
// read these keys but ignores the result; they are read again here to learn which are absent,
// since otherwise the record would keep its previous values for them.
void readOptionalBlockKeys(const char* block, R* r, ai_int16 index) {
  // For index -2 the opacity becomes 0 even when the block holds a value.
  if (!readBlockField(block, field("Q0"), r) || index == -2) r->frameOpacity = 0;
  if (!readBlockField(block, field("S0"), r)) r->font.fontFormat = -1;
  if (!readBlockField(block, field("d"), r)) r->outlineText_f = 0;
  if (!readBlockField(block, field("e"), r)) r->symbolStyle = 2;
  if (!readBlockField(block, field("f"), r)) r->roundCap_f = 0;
  if (!readBlockField(block, field("A2"), r)) r->symbolReverse_f = 0;
  if (!readBlockField(block, field("A3"), r)) r->barOverprint_f = 0;
  if (!readBlockField(block, field("A4"), r)) r->textOverprint_f = 0;
}

}  // namespace

// Fills the record without reading any stored settings. addonKind is not set here:
// makeupCodeEanUpc derives it from the data, and the width and the path count depend on it.
void setFactoryValuesEanUpc(const EanUpcKindInfo& info, R* r) {
  const EanUpcFactoryValues& f = info.factory;
  setPStr(r->data, f.data);
  setPStr(r->addonData, "");
  r->symbolStyle = 2;
  r->dataBarHeight = f.dataBarHeight;
  r->guardBarHeight = f.guardBarHeight;
  r->addonBarHeight = f.addonBarHeight;
  r->leftMargin = f.leftMargin;
  r->rightMargin = f.rightMargin;
  r->topMargin = f.topMargin;
  r->bottomMargin = f.bottomMargin;
  r->centerMargin = f.centerMargin;
  r->bearerBarStyle = 2;
  r->bearerBarWidth = 0;
  r->barOverprint_f = r->textOverprint_f = 0;
  r->roundCap_f = r->outlineText_f = r->symbolReverse_f = 0;
  r->text_f = 1;
  r->textAlign = 0;
  r->baseLinePos = 3.08;
  r->adText_f = 1;
  r->quietZoneMark_f = 0;
  r->adBaseLinePos = f.adBaseLinePos;
  r->tracking = 0;
  r->tHScale = 100;
  initBCColor(r->head.colors);
  r->frameOpaque_f = 0;
  setFamilyDefaultFont(r->font, 3.08);
  r->heightKind = frame_height::kWithBearers;
  // Computed from the three measures set above, so it must stay below them. The bearer bar width,
  // set to 0 above, does not enter the sum.
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
  r->scale = 1.0;
  r->widthAdjust = 0;
  r->frameOpacity = 0;
  r->art = nullptr;
  setCStr(r->head.presetFileName, rowOf(info).presetFileName);
}

// The stored preset wins. Only when it can't be read is the record filled with factory values and
// a new preset file made from it, and the result of making that file is what the caller gets.
ASErr setupDefaultParmsEanUpc(const EanUpcKindInfo& info, R* r) {
  if (!r) return kBadParameterErr;
  if (readPresetData(r, -1) == kNoErr) return kNoErr;
  setFactoryValuesEanUpc(info, r);
  return newPresetFile(r);
}

// data and addon must each point to 256 bytes: a length byte and up to 255 characters. On a failed
// check data stays as typed, code is empty and cdText shows "?".
bool checkEanUpcData(const EanUpcKindInfo& info, unsigned char* data, const unsigned char* addon, char* cdText,
                     ComposedCode* code) {
  if (code) *code = {};
  setCdText(cdText, '?');
  if (!data) return false;
  // The check works on a copy, so the caller's buffer changes only once the data has proved valid.
  std::string text(pStrView(std::span(data, 256)));
  CheckedCode out;
  const bool valid = checkEanUpcCode(info, text, pStrView(std::span(addon, 256)), out);
  // Published before the result is tested, so a rejected code gets its report too.
  publishDataReport(out.report);
  if (!valid) return false;
  setPStr(std::span(data, 256), text);
  setCdText(cdText, out.cdText[0]);
  if (code)
    *code = fittedCode(std::move(out.typedDataStr), std::move(out.typedAddonStr), std::move(out.composedCodeStr));
  return true;
}

// Checks the record's data, updates addonKind and returns the code to draw. It runs before the
// width, the counts or the drawing are asked for, as those read addonKind from the record.
ComposedCode makeupCodeEanUpc(const EanUpcKindInfo& info, R* r, char* cdText) {
  setCdText(cdText, '?');
  if (!r) return {};
  // Only the strings' bytes are read, and only the data's are written back: the
  // rest of each field is left as it is.
  unsigned char data[256], addon[256];
  // Copies the length byte and the characters it counts. The rest of both local buffers stays
  // uninitialised, so nothing may read beyond the length.
  std::memcpy(data, r->data, size_t(r->data[0]) + 1);
  std::memcpy(addon, r->addonData, size_t(r->addonData[0]) + 1);
  ComposedCode code;
  if (!checkEanUpcData(info, data, addon, cdText, &code)) {
    // Marks the record so that an addonKind from earlier, valid data is not used for data that no
    // longer makes a code.
    r->addonKind = kAddonInvalid;
    return {};
  }
  // The kind follows from how much longer the composed code is than the main code alone. A length
  // that matches no kind leaves the record's addonKind as it was.
  const short kind = addonKindFromComposed(code.composed.size(), info.mainLength);
  if (kind != kAddonInvalid) r->addonKind = kind;
  // A typed check digit is corrected in the record; an appended one is only shown.
  if (data[0] == r->data[0]) std::memcpy(r->data, data, size_t(data[0]) + 1);
  return code;
}

// Only the fields copied here can affect the result; scale and widthAdjust are not passed on. A
// null record has width 0.
double calcFullWidthEanUpc(const EanUpcKindInfo& info, const R* r) {
  if (!r) return 0;
  EanUpcWidthParams p;
  p.heightKind = r->heightKind;
  p.leftMargin = r->leftMargin;
  p.rightMargin = r->rightMargin;
  p.bearerBarStyle = r->bearerBarStyle;
  p.bearerBarWidth = r->bearerBarWidth;
  p.centerMargin = r->centerMargin;
  p.addonKind = r->addonKind;
  return fullWidthEanUpc(info, p);
}

int64_t pathCountEanUpc(const EanUpcKindInfo& info, const R& r) {
  // The table is indexed by the kind minus one, so the range test has to come first. The 0 also
  // serves genEanUpcWith as its sign to draw nothing.
  if (r.addonKind < kAddonNone || r.addonKind > kAddon5) return 0;
  return info.pathCounts[r.addonKind - 1] + bearer_style::pathCount(r.bearerBarStyle);
}

// Counts one text for each character shown. UPC-E with 7 typed characters, a 2-digit add-on and
// quiet zone marks needs 8 + 2 + 1 = 11.
int64_t textCountEanUpc(const EanUpcKindInfo& info, const R& r, const ComposedCode& code) {
  int64_t main = int64_t(code.typed.size());
  if (info.kind == EanUpcKind::UPCE && main < 8) main = 8;  // "0", six digits and the check digit
  const int64_t marks = r.quietZoneMark_f ? (info.kind == EanUpcKind::JAN8 ? 2 : 1) : 0;
  return main + int64_t(code.addon.size()) + marks;
}

// The code drawn at a matrix on an explicit art-build state.
ASErr genEanUpcWith(const EanUpcKindInfo& info, const R* r, const ComposedCode& code, const AIRealMatrix* matrix,
                    int mergeFlag, ArtBuildState& state) {
  // Filled by position, so this order must match the members of RequestFlags.
  RequestFlags flags{r->art, r->frameOpaque_f, r->frameOpacity, r->text_f, r->outlineText_f, r->symbolReverse_f,
                     r->barOverprint_f, r->textOverprint_f};
  Params_MakeupBC request = makeRequest(r->head, flags);
  PIGuard guard;
  // Each count must be in place before its set-up call below: pathCount for setupBarcodePathInfo,
  // textCount for setupTextsInfo.
  guard.pi.pathCount = pathCountEanUpc(info, *r);
  // The caller gets success here although no art was made.
  if (guard.pi.pathCount == 0) return kNoErr;  // no valid data: nothing is drawn
  guard.pi.textCount = textCountEanUpc(info, *r, code);
  if (ASErr err = setupBarcodePathInfo(&guard.pi)) return err;
  if (r->text_f)
    if (ASErr err = setupTextsInfo(&guard.pi)) return err;
  const EanUpcLayoutInput in{code.composed, code.typed, code.addon, state.oldOriginWithBearerbar};
  // The layout fills the path info, and transAIObjectsWith then turns it into art. Swapping the
  // two would leave nothing to convert.
  if (ASErr err = formEanUpc(info, *r, in, &guard.pi, *matrix)) return err;
  return transAIObjectsWith(&request, &guard.pi, mergeFlag, &state);
}

// Draws a code the caller has already made. The record must be the one makeupCodeEanUpc was run
// on, since its addonKind sets how many paths are reserved.
ASErr genBarcodeEanUpc(const EanUpcKindInfo& info, R* r, const ComposedCode& code, const AIRealMatrix* matrix,
                       int mergeFlag, const ArtWorkArea& area) {
  if (!r || !matrix) return kBadParameterErr;
  return buildInArea(area, rowOf(info).symbologyCode, mergeFlag, [&](ArtBuildState& state) {
    return genEanUpcWith(info, r, code, matrix, mergeFlag, state);
  });
}

// Makes the code afresh from the record; shown only tells whether there is something to generate.
// If not, the call ends with kNoErr and draws nothing.
ASErr generateBarcodeEanUpc(const EanUpcKindInfo& info, R* r, AIArtHandle frameArt, const MadeCode& shown,
                            const ArtWorkArea& area) {
  if (!r || !shown.ready) return kNoErr;
  AIRealMatrix matrix;
  // Found before the code is made up, so a placement error leaves the record unchanged;
  // makeupCodeEanUpc may correct its check digit and addonKind.
  if (ASErr err = placementFor(frameArt, rowOf(info).symbologyCode, &matrix)) return err;
  char cdText[2];
  const ComposedCode code = makeupCodeEanUpc(info, r, cdText);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return -1;
  }
  return buildInArea(area, rowOf(info).symbologyCode, 0, [&](ArtBuildState& state) {
    return genEanUpcWith(info, r, code, &matrix, 0, state);
  });
}

// Writes the kind tag, the fields in table order and then the colours. The first error stops the
// writing, and tags already written stay on the art.
ASErr setTagParamsEanUpc(const EanUpcKindInfo& info, AIArtHandle art, const R* r) {
  if (!r) return kNoErr;
  if (ASErr err = setKindTag(art, rowOf(info))) return err;
  for (const FieldRow& f : kFields)
    if (ASErr err = writeTagField(art, f, r)) return err;
  return setTagBCColorParams(art, &r->head);
}

ASErr getTagParamsEanUpc(const EanUpcKindInfo& info, AIArtHandle art, R* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, rowOf(info), &fmt)) return err;
  uint8_t dataMissing = 0, addonMissing = 0;
  // The two data strings come first because they are all that dataOnly asks for. The add-on is not
  // tried if reading the data fails.
  ASErr err = readTagField(art, fmt, field("b"), r, &dataMissing);
  if (!err) err = readTagField(art, fmt, field("c"), r, &addonMissing);
  if (!err && !dataOnly) {
    // Heights go before fonts and texts: the older "Y" position is converted with the bar heights
    // read here.
    err = readHeightsAndMargins(art, fmt, r);
    if (!err) err = readFontAndTexts(art, fmt, r);
    if (!err) err = getTagBCColorParams(art, &r->head);
  }
  // A missing data tag takes precedence over any other error, so callers can tell this case apart.
  return dataMissing || addonMissing ? kDataTagMissingErr : err;
}

// No size is passed along, so the caller must supply a block large enough for the header, the
// fields and the colours.
void setPresetBlockDataEanUpc(char* block, const R* r) {
  if (!block || !r) return;
  setHeader_toBlockData(block, r->head.presetName);
  for (const FieldRow* f : kBlockFields) writeBlockField(block, *f, r);
  setPresetBlockDataBCColor(block, &r->head);
}

void getPresetBlockDataEanUpc(const EanUpcKindInfo& info, const char* block, R* r, ai_int16 index) {
  if (!block || !r) return;
  // A key absent from the block leaves the record's field as it was, so the record should hold
  // sensible values before the call.
  for (const FieldRow* f : kBlockFields) readBlockField(block, *f, r);
  double older = 0;
  // The older key is looked up only when the newer one is absent. The bar heights must already
  // have been read, as the loop above ensures.
  if (!getTagValue_fromBlockData(block, "i", kPresetDouble, &older, sizeof older) &&
      getTagValue_fromBlockData(block, "I", kPresetDouble, &older, sizeof older))
    r->addonBarHeight = older + (r->guardBarHeight - r->dataBarHeight);
  if (!getTagValue_fromBlockData(block, "y", kPresetDouble, &older, sizeof older) &&
      getTagValue_fromBlockData(block, "Y", kPresetDouble, &older, sizeof older))
    r->adBaseLinePos = older - (r->guardBarHeight - r->dataBarHeight);
  readOptionalBlockKeys(block, r, index);
  // Runs after the conversions and defaults so that its fixed values have the last word. The
  // colours are read afterwards and still come from the block.
  if (index == -2) applyDefaultReset(info, r);
  getPresetBlockDataBCColor(block, &r->head, false);
}

}  // namespace quox::ean_upc

// The kinds' operations under their own names.
bool checkJAN13Data(unsigned char* data, const unsigned char* addon, char* cdText, quox::ComposedCode* code) {
  return quox::ean_upc::checkEanUpcData(quox::ean_upc::kJAN13Info, data, addon, cdText, code);
}
quox::ComposedCode makeupCode_JAN13(quox::_Params_EANUPC_* r, char* cdText) {
  return quox::ean_upc::makeupCodeEanUpc(quox::ean_upc::kJAN13Info, r, cdText);
}
// Reads addonKind from the record, so makeupCode_JAN13 should have run since the data last
// changed.
double calcFullWidth_JAN13(const quox::_Params_EANUPC_* r) { return quox::ean_upc::calcFullWidthEanUpc(quox::ean_upc::kJAN13Info, r); }
ASErr genBarcode_JAN13(quox::_Params_EANUPC_* r, const quox::ComposedCode& code, const AIRealMatrix* m, int mergeFlag,
                       const quox::ArtWorkArea& area) {
  return quox::ean_upc::genBarcodeEanUpc(quox::ean_upc::kJAN13Info, r, code, m, mergeFlag, area);
}
ASErr generateBarcode_JAN13(quox::_Params_EANUPC_* r, AIArtHandle frameArt, const quox::MadeCode& shown, const quox::ArtWorkArea& area) {
  return quox::ean_upc::generateBarcodeEanUpc(quox::ean_upc::kJAN13Info, r, frameArt, shown, area);
}
ASErr setTagParams_JAN13(AIArtHandle art, const quox::_Params_EANUPC_* r) { return quox::ean_upc::setTagParamsEanUpc(quox::ean_upc::kJAN13Info, art, r); }
// With dataOnly set, only the data and add-on strings are filled; the other fields keep their
// values.
ASErr getTagParams_JAN13(AIArtHandle art, quox::_Params_EANUPC_* r, bool dataOnly) {
  return quox::ean_upc::getTagParamsEanUpc(quox::ean_upc::kJAN13Info, art, r, dataOnly);
}

// The plug-in reference only completes the signature and is not used.
ASErr setupDefaultParms_JAN8(SPPluginRef, quox::_Params_EANUPC_* r) { return quox::ean_upc::setupDefaultParmsEanUpc(quox::ean_upc::kJAN8Info, r); }
quox::ComposedCode makeupCode_JAN8(quox::_Params_EANUPC_* r, char* cdText) {
  return quox::ean_upc::makeupCodeEanUpc(quox::ean_upc::kJAN8Info, r, cdText);
}
double calcFullWidth_JAN8(const quox::_Params_EANUPC_* r) { return quox::ean_upc::calcFullWidthEanUpc(quox::ean_upc::kJAN8Info, r); }
ASErr getTagParams_JAN8(AIArtHandle art, quox::_Params_EANUPC_* r, bool dataOnly) {
  return quox::ean_upc::getTagParamsEanUpc(quox::ean_upc::kJAN8Info, art, r, dataOnly);
}
// r must point to a _Params_EANUPC_, as the cast can't check it. No kind is passed because the
// block's keys are the same for the whole family.
void setPresetBlockData_JAN8(char* block, const void* r) {
  quox::ean_upc::setPresetBlockDataEanUpc(block, static_cast<const quox::_Params_EANUPC_*>(r));
}
// Unlike writing, reading needs the kind: index -2 applies that kind's row of fixed values.
void getPresetBlockData_JAN8(const char* block, void* r, ai_int16 index) {
  quox::ean_upc::getPresetBlockDataEanUpc(quox::ean_upc::kJAN8Info, block, static_cast<quox::_Params_EANUPC_*>(r), index);
}

quox::ComposedCode makeupCode_UPCA(quox::_Params_EANUPC_* r, char* cdText) {
  return quox::ean_upc::makeupCodeEanUpc(quox::ean_upc::kUPCAInfo, r, cdText);
}
double calcFullWidth_UPCA(const quox::_Params_EANUPC_* r) { return quox::ean_upc::calcFullWidthEanUpc(quox::ean_upc::kUPCAInfo, r); }
void setPresetBlockData_UPCA(char* block, const void* r) {
  quox::ean_upc::setPresetBlockDataEanUpc(block, static_cast<const quox::_Params_EANUPC_*>(r));
}
// For index -2 the UPC-A row has no kKeep, so all nine measures are replaced, with 2.97 for both
// side margins.
void getPresetBlockData_UPCA(const char* block, void* r, ai_int16 index) {
  quox::ean_upc::getPresetBlockDataEanUpc(quox::ean_upc::kUPCAInfo, block, static_cast<quox::_Params_EANUPC_*>(r), index);
}

// May write to the record as well as return the code: addonKind, and a corrected check digit when
// one was typed.
quox::ComposedCode makeupCode_UPCE(quox::_Params_EANUPC_* r, char* cdText) {
  return quox::ean_upc::makeupCodeEanUpc(quox::ean_upc::kUPCEInfo, r, cdText);
}
double calcFullWidth_UPCE(const quox::_Params_EANUPC_* r) { return quox::ean_upc::calcFullWidthEanUpc(quox::ean_upc::kUPCEInfo, r); }
