// The book code's tags and preset blocks, with the keys and numbering of older versions.
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/global_fields.h"
#include "foundation/preset_block.h"
#include "foundation/sjis_convert.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/family_fonts.h"
#include "symbologies/ean_upc/layout_common.h"

namespace quox::ean_upc {

namespace {

using B = _Params_BOOK_;

// Stores a book record under short keys, as tags on the art and as a preset block, and reads it
// back. This table covers the fields kept as they are; the alignment, position and Shift_JIS keys
// are converted by hand. Both writers walk one key order, while the readers follow an order of
// their own, because positions need the margins and many fallbacks need a field read earlier. Keys
// absent from older data get a default that depends on what such data could express.
constexpr FieldRow kFields[] = {
    QUOX_FIELD(B, "A", Flag, isbnPut_f),        QUOX_FIELD(B, "B", Flag, jan2Put_f),
    QUOX_FIELD(B, "C", Real, scale),          QUOX_FIELD(B, "F", Real, widthAdjust),
    QUOX_FIELD(B, "G", Real, dataBarHeight),  QUOX_FIELD(B, "H", Real, leftMargin),
    QUOX_FIELD(B, "I", Real, rightMargin),    QUOX_FIELD(B, "J", Real, topMargin),
    QUOX_FIELD(B, "K", Real, bottomMargin),   QUOX_FIELD(B, "L", Real, centerMargin),
    QUOX_FIELD(B, "M", Flag, frameOpaque_f),    QUOX_FIELD(B, "M0", Real, frameOpacity),
    QUOX_FIELD(B, "N", Real, isbnFont.fontSize), QUOX_FIELD(B, "P", Flag, isbnTwoLines_f),
    QUOX_FIELD(B, "Q", Real, isbnTextLeading), QUOX_FIELD(B, "T", Real, isbnTracking),
    QUOX_FIELD(B, "U", Real, isbnTHScale),    QUOX_FIELD(B, "V", Short, font.fontIndex),
    QUOX_FIELD(B, "W", PStr, font.fontFace), QUOX_FIELD(B, "W0", Long, font.fontFormat),
    QUOX_FIELD(B, "X", Real, font.fontSize),  QUOX_FIELD(B, "Z", Real, baseLinePos),
    QUOX_FIELD(B, "a", Real, tracking),       QUOX_FIELD(B, "b", Real, tHScale),
    QUOX_FIELD(B, "c", DataPStr, ISBNCode),     QUOX_FIELD(B, "m", DataPStr, CPCode),
    QUOX_FIELD(B, "e", PStr, JANPrfx1),      QUOX_FIELD(B, "f", PStr, JANPrfx2),
    QUOX_FIELD(B, "g", Short, isbnType),        QUOX_FIELD(B, "h", Flag, cpPut_f),
    QUOX_FIELD(B, "i", Flag, jan1Put_f),        QUOX_FIELD(B, "j", Flag, outlineText_f),
    QUOX_FIELD(B, "k", Short, isbnFont.fontIndex), QUOX_FIELD(B, "l", PStr, isbnFont.fontFace),
    QUOX_FIELD(B, "l0", Long, isbnFont.fontFormat), QUOX_FIELD(B, "n", Flag, dPricePut_f),
    QUOX_FIELD(B, "o", Short, dPriceFont.fontIndex), QUOX_FIELD(B, "p", PStr, dPriceFont.fontFace),
    QUOX_FIELD(B, "p0", Long, dPriceFont.fontFormat), QUOX_FIELD(B, "q", Real, dPriceFont.fontSize),
    QUOX_FIELD(B, "r", Real, dPriceHrzPos),   QUOX_FIELD(B, "s", Real, dPriceVrtPos),
    QUOX_FIELD(B, "t", Real, dPriceTracking), QUOX_FIELD(B, "u", Real, dPriceTHScale),
    QUOX_FIELD(B, "v", CStr, dPricePart1),   QUOX_FIELD(B, "w", CStr, dPricePart3),
    QUOX_FIELD(B, "x", Flag, dPriceDigitComma_f), QUOX_FIELD(B, "y", Short, dPriceTextAlign),
    QUOX_FIELD(B, "z", Short, isbnTextAlign),   QUOX_FIELD(B, "a0", Short, textAlign),
    QUOX_FIELD(B, "a1", Short, dPriceDisplayStyle), QUOX_FIELD(B, "a2", CStr, dPricePartT1),
    QUOX_FIELD(B, "a3", CStr, dPricePartT3), QUOX_FIELD(B, "a4", CStr, dPricePartT5),
    QUOX_FIELD(B, "a5", Real, dPriceTTax),    QUOX_FIELD(B, "a6", Short, dPriceTRoundStyle),
    QUOX_FIELD(B, "a7", CStr, dPricePartT6), QUOX_FIELD(B, "a8", Real, dPriceTextLeading),
    QUOX_FIELD(B, "a9", Flag, roundCap_f),      QUOX_FIELD(B, "b0", Short, symbolStyle),
    QUOX_FIELD(B, "A2", Flag, symbolReverse_f), QUOX_FIELD(B, "A3", Flag, barOverprint_f),
    QUOX_FIELD(B, "A4", Flag, textOverprint_f),
};

// Callers dereference the result unchecked, so a key passed here must have a row in `kFields`. A
// key added to `kTagOrder` needs such a row or its own branch in both writers.
const FieldRow* field(const char* key) { return findField(kFields, key); }

// Writer order; "O", "R", "S", "Y" and "d" are converted values, "#" the colour keys of a block.
constexpr const char* kTagOrder[] = {"A", "B", "C", "F", "G", "H", "I", "J", "K", "L", "M", "M0", "N", "O", "P",
                                     "Q", "R", "S", "T", "U", "V", "W", "W0", "X", "Y", "Z", "a", "b", "c", "m",
                                     "d", "e", "f", "g", "h", "i", "j", "k", "l", "l0", "n", "o", "p", "p0", "q",
                                     "r", "s", "t", "u", "v", "w", "x", "y", "z", "a0", "a1", "a2", "a3", "a4",
                                     "a5", "a6", "a7", "a8", "a9", "#", "b0", "A2", "A3", "A4"};

const SymbologyKind& bookRow() { return symbologyOf(BarcodeKind::Book); }

// Values outside the table fall back to entry 0 here and to entry 1 for the digit texts. The
// unconverted alignment is stored as well, under "z" and "a0", and wins on reading.
int16_t isbnAlignToOld(int16_t align) { return isbnAlign_QUOX5ToQ4[align >= 0 && align <= 2 ? align : 0]; }
int16_t textAlignToOld(int16_t align) { return janbAlign_QUOX5ToQ4[align >= 0 && align <= 4 ? align : 1]; }
// An unknown older number becomes entry 1 for the ISBN line but entry 0 for the digit texts, so
// the two fallbacks are not interchangeable.
int16_t isbnAlignFromOld(int16_t v) { return isbnAlign_Q4ToQUOX5[v >= 0 && v <= 4 ? v : 1]; }
int16_t textAlignFromOld(int16_t v) { return janbAlign_Q4ToQUOX5[v >= 0 && v <= 4 ? v : 0]; }

// The converted values the writers store for older readers.
struct OldValues {
  int16_t O, Y;
  double R, S;
};
// "R" and "S" count from the frame's corner, while the record counts from the symbol's, so the
// margins are added in. A left margin of 5 mm (14.17 points) and a position of 117.21 give R =
// 131.39; the readers take the margin off again.
OldValues oldValuesOf(const B& r) {
  return {isbnAlignToOld(r.isbnTextAlign), textAlignToOld(r.textAlign), pt(r.leftMargin) + r.isbnHrzPos,
          r.isbnVrtPos - pt(r.topMargin)};
}

// The classification-and-price text in Shift_JIS where every character has a code there.
std::string cpCodeShiftJIS(const B& r) {
  char text[256];
  setCStr(text, pStrView(r.CPCode));
  // The UTF-8 text is copied in again after a refused conversion, so the stored value does not
  // depend on what the attempt left in the buffer.
  if (!UTF8_To_ShiftJIS_IfCanMap(text, true, foundationGlobals().textEncoding))
    setCStr(text, pStrView(r.CPCode));
  return text;
}

// Older texts wrote the yen sign as a backslash or a capital Y.
void yenSignsInCPCode(B* r) {
  // Called just for texts read from the older key "d"; "m" already holds the proper sign. A
  // replaced character grows from one byte to the two of C2 A5, which is why the buffer size is
  // passed along.
  char text[kBookCodeFieldSize];
  setCStr(text, pStrView(r->CPCode));
  OneChar_to_UTF8YENSIGN(text, sizeof text, '\\');
  OneChar_to_UTF8YENSIGN(text, sizeof text, 'Y');
  setPStr(r->CPCode, text);
}

// Fills in what older data lack. With `everything` there was no display price at all, so its look
// comes from the factory values and the style includes tax. Otherwise just the tax part is
// missing: the texts, font and position already read stay, and the plain style keeps the tax
// pieces unused. The amounts in `dPricePart2` and `dPricePartT2` are not touched in either case.
void factoryDisplayPrice(B* r, bool everything) {
  // A scratch record supplies the factory values, so they need no second list here.
  B f;
  setFactoryValuesBOOK(&f);
  if (everything) {
    std::memcpy(r->dPricePart1, f.dPricePart1, sizeof f.dPricePart1);
    std::memcpy(r->dPricePart3, f.dPricePart3, sizeof f.dPricePart3);
    r->dPriceFont = f.dPriceFont;
    r->dPriceTextAlign = f.dPriceTextAlign;
    r->dPriceTextLeading = f.dPriceTextLeading;
    r->dPriceHrzPos = f.dPriceHrzPos;
    r->dPriceVrtPos = f.dPriceVrtPos;
    r->dPriceTracking = f.dPriceTracking;
    r->dPriceTHScale = f.dPriceTHScale;
    r->dPriceDigitComma_f = 1;
    r->dPriceDisplayStyle = quox::price_display::kWithTax;
  } else {
    r->dPriceDisplayStyle = quox::price_display::kPlain;
  }
  r->dPriceTRoundStyle = 0;
  std::memcpy(r->dPricePartT1, f.dPricePartT1, sizeof f.dPricePartT1);
  std::memcpy(r->dPricePartT3, f.dPricePartT3, sizeof f.dPricePartT3);
  std::memcpy(r->dPricePartT5, f.dPricePartT5, sizeof f.dPricePartT5);
  std::memcpy(r->dPricePartT6, f.dPricePartT6, sizeof f.dPricePartT6);
  r->dPriceTTax = f.dPriceTTax;
}

// --- preset blocks ----------------------------------------------------------------------------

bool readBlock(const char* block, const char* key, B* r) { return readBlockField(block, *field(key), r); }

// Tells three ages of block apart by two keys: without "n" there is no display price, with "n" but
// no "a1" there is one without tax, and with both the tax fields follow.
void readBlockDisplayPrice(const char* block, B* r) {
  if (!readBlock(block, "n", r)) {
    // A block from before the display price.
    r->dPricePut_f = 0;
    factoryDisplayPrice(r, true);
    return;
  }
  for (const char* k : {"o", "p", "q", "r", "s", "t", "u", "v", "w", "x"}) readBlock(block, k, r);
  if (!readBlock(block, "p0", r)) r->dPriceFont.fontFormat = -1;
  if (!readBlock(block, "y", r)) r->dPriceTextAlign = 0;
  if (!readBlock(block, "a1", r)) {
    factoryDisplayPrice(r, false);
    return;
  }
  for (const char* k : {"a2", "a3", "a4", "a5", "a6", "a7"}) readBlock(block, k, r);
  // Applies to blocks that know the tax styles but not yet the leading; the value is a percentage
  // of the font size.
  if (!readBlock(block, "a8", r)) r->dPriceTextLeading = 175;
}

// Puts fonts, alignments, margins and text positions back to fixed values over whatever the block
// held. The positions are points from the symbol's top left corner, so the display price starts
// 117.21 to the right and 90.71 down.
void resetBlockDefaults(B* r) {
  setFamilyDefaultFont(r->font, 0);
  // The size is worked out from the font just set, so the face has to be chosen first, with 0 as a
  // passing size. The ISBN font is copied after that to get the same size.
  r->font.fontSize = sizeFor275mm(r->font);
  r->isbnFont = r->font;
  setFamilyJapaneseFont(r->dPriceFont, 0);
  r->dPriceFont.fontSize = sizeFor275mm(r->dPriceFont);
  r->textAlign = r->isbnTextAlign = 0;
  r->leftMargin = 5.0;
  r->rightMargin = 5.0;
  r->topMargin = 5.0;
  r->bottomMargin = 8.63;
  r->baseLinePos = 3.63;
  r->isbnHrzPos = 117.21259842519687;
  r->isbnVrtPos = -fontAscentPt(r->isbnFont);
  r->dPriceDigitComma_f = r->dPricePut_f = 1;
  r->dPriceHrzPos = 117.21259842519687;
  r->dPriceVrtPos = -90.70866141732284;
}

// --- tags -------------------------------------------------------------------------------------

struct TagReader {
  // Binds the art, its key format and the record, so that the reading steps below name just the
  // key.
  AIArtHandle art;
  TagKeyFormat fmt;
  B* r;
  ASErr read(const char* key) { return readTagField(art, fmt, *field(key), r); }
  ASErr readAll(std::initializer_list<const char*> keys) {
    // Stops at the first failure; the fields read before it keep their new values.
    for (const char* k : keys)
      if (ASErr err = read(k)) return err;
    return kNoErr;
  }
  // A real, or in the older format a 16.16 fixed value.
  ASErr real(const char* key, double* value) {
    return fmt.current ? getTagAIReal(art, key, value) : readTagFixedAsReal(art, fmt, key, value);
  }
  // Leaves the record alone, for values that have to be converted or may replace one read earlier.
  ASErr shortValue(const char* key, int16_t* value) { return getTagShort(art, tagName(fmt, key).c_str(), value); }
};

// The classification-and-price text: "m", else the older Shift_JIS "d". False when neither is there.
bool readCPCode(TagReader& t) {
  // A failed read and a missing tag count the same here: both lead on to the older key, and then
  // to false.
  uint8_t missing = 0;
  if (readTagField(t.art, t.fmt, *field("m"), t.r, &missing) == kNoErr && !missing) return true;
  char text[256] = {};
  if (getTagCharWithCheck(t.art, tagName(t.fmt, "d").c_str(), text, sizeof text, &missing) != kNoErr || missing)
    return false;
  // Converted in place before the yen signs are looked at, because that step works on UTF-8. The
  // 256-byte buffer leaves room for the text to grow.
  ShiftJIS_To_UTF8(text, sizeof text, true, foundationGlobals().textEncoding);
  setPStr(t.r->CPCode, text);
  yenSignsInCPCode(t.r);
  return true;
}

// The margins are settled first because the ISBN position is worked out from them. Apart from the
// frame opacity, a tag that cannot be read here ends the reading with its error.
ASErr readMarginsAndIsbnLine(TagReader& t) {
  B* r = t.r;
  if (ASErr err = t.readAll({"A", "B", "C", "F", "G"})) return err;
  if (t.fmt.current) {
    if (ASErr err = t.readAll({"H", "I", "J", "K"})) return err;
  } else {
    // The older format gets fixed margins instead of reading them; the position sums below rely on
    // these values.
    r->leftMargin = r->rightMargin = r->topMargin = 5.0;
    r->bottomMargin = 8.63;
  }
  if (ASErr err = t.readAll({"L", "M"})) return err;
  if (t.read("M0") != kNoErr) r->frameOpacity = 0;
  if (ASErr err = t.real("N", &r->isbnFont.fontSize)) return err;
  int16_t v = 0;
  if (ASErr err = t.shortValue("O", &v)) return err;
  // Numbers above 4 become 1 before the look-up. This is a first value, which "z" replaces later
  // where that tag exists.
  r->isbnTextAlign = isbnAlignFromOld(v > 4 ? 1 : v);
  if (ASErr err = t.read("P")) return err;
  double q = 0, rx = 0, sy = 0;
  if (ASErr err = t.real("Q", &q)) return err;
  if (ASErr err = t.real("R", &rx)) return err;
  if (ASErr err = t.real("S", &sy)) return err;
  if (t.fmt.current) {
    r->isbnTextLeading = q;
    r->isbnHrzPos = rx - pt(r->leftMargin);
    r->isbnVrtPos = sy + pt(r->topMargin);
  } else {
    // Older barcodes stored the leading in points and the ISBN line from another origin.
    const double leading = r->isbnFont.fontSize != 0 ? 100 * q / r->isbnFont.fontSize : 0;
    // 21 points on a 12-point font give 175 %. Results outside 2 to 10000 become 200, and so does
    // the 0 that stands in for a font size of zero, where no division is possible.
    r->isbnTextLeading = leading > 10000 || leading < 2 ? 200 : leading;
    // With the fixed 5 mm margins (14.17 points) the horizontal shift comes to about 0.47 points,
    // and the vertical terms cancel, leaving `sy`.
    r->isbnHrzPos = rx + 14.640944881889764 - pt(r->leftMargin);
    r->isbnVrtPos = sy - 14.173228346456694 + pt(r->topMargin);
  }
  if (ASErr err = t.real("T", &r->isbnTracking)) return err;
  return t.real("U", &r->isbnTHScale);
}

ASErr readDigitTexts(TagReader& t) {
  B* r = t.r;
  if (ASErr err = t.readAll({"V", "W"})) return err;
  // A missing font format is not an error: -1 marks it as unknown, as for the other two fonts.
  if (t.read("W0") != kNoErr) r->font.fontFormat = -1;
  if (ASErr err = t.real("X", &r->font.fontSize)) return err;
  int16_t v = 0;
  if (ASErr err = t.shortValue("Y", &v)) return err;
  // As with "O", this is the converted older number, and "a0" replaces it later where present.
  // Numbers above 4 become 0.
  r->textAlign = textAlignFromOld(v > 4 ? 0 : v);
  if (ASErr err = t.read("Z")) return err;
  if (ASErr err = t.real("a", &r->tracking)) return err;
  if (ASErr err = t.real("b", &r->tHScale)) return err;
  return t.readAll({"e", "f"});
}

// The order matters: the fallback for "h" copies the ISBN line's flag read earlier, and the one
// for "i" needs the ISBN type settled by "g". No failure here stops the reading.
void readFlagsAndIsbnFont(TagReader& t) {
  B* r = t.r;
  const bool tosho = std::strcmp(t.fmt.kindTag, bookRow().legacyKindTag) == 0;
  // Without a stored type, the kind tag on the art decides: the legacy tag stands for 13 digits,
  // another one for 10.
  if (t.read("g") != kNoErr) r->isbnType = tosho ? quox::isbn_type::kThirteenDigits : quox::isbn_type::kTenDigits;
  if (r->isbnType == quox::isbn_type::kUnchosen) r->isbnType = quox::isbn_type::kThirteenDigits;
  if (t.read("h") != kNoErr) r->cpPut_f = r->isbnPut_f;
  // A 13-digit code gets its ISBN symbol. A 10-digit one gets it exactly when the price symbol is
  // on, so the fallback does not leave the price symbol alone.
  if (t.read("i") != kNoErr) r->jan1Put_f = r->isbnType == quox::isbn_type::kThirteenDigits ? 1 : r->jan2Put_f;
  if (t.read("j") != kNoErr) r->outlineText_f = 0;
  if (t.fmt.current) {
    t.read("k");
    t.read("l");
    if (t.read("l0") != kNoErr) r->isbnFont.fontFormat = -1;
  } else {
    // Older barcodes have one font for digits and ISBN line, so index and face are copied from the
    // digit font. The size is not, as "N" has already supplied it.
    r->isbnFont.fontIndex = r->font.fontIndex;
    std::memcpy(r->isbnFont.fontFace, r->font.fontFace, sizeof r->font.fontFace);
  }
}

// Follows the same three ages as readBlockDisplayPrice, but here a failure among the keys that
// belong to an age is returned as an error.
ASErr readDisplayPriceTags(TagReader& t) {
  B* r = t.r;
  if (t.read("n") != kNoErr) {
    r->dPricePut_f = 0;
    factoryDisplayPrice(r, true);
    return kNoErr;
  }
  if (ASErr err = t.readAll({"o", "p"})) return err;
  if (t.read("p0") != kNoErr) r->dPriceFont.fontFormat = -1;
  if (ASErr err = t.readAll({"q", "r", "s", "t", "u", "v", "w", "x"})) return err;
  if (t.read("y") != kNoErr) r->dPriceTextAlign = 0;
  if (t.read("a1") != kNoErr) {
    factoryDisplayPrice(r, false);
    return kNoErr;
  }
  if (ASErr err = t.readAll({"a2", "a3", "a4", "a5", "a6", "a7"})) return err;
  if (t.read("a8") != kNoErr) r->dPriceTextLeading = 175;
  return kNoErr;
}

}  // namespace

}  // namespace quox::ean_upc

using namespace quox::ean_upc;

ASErr setTagParams_BOOK(AIArtHandle art, const quox::_Params_BOOK_* r) {
  if (!r) return kNoErr;
  if (ASErr err = quox::setKindTag(art, bookRow())) return err;
  const OldValues old = oldValuesOf(*r);
  // The first failed write ends the loop, and the tags written before it stay on the art. The
  // classification-and-price text goes out twice, as UTF-8 under "m" and for older readers under
  // "d".
  for (const char* key : kTagOrder) {
    ASErr err = kNoErr;
    if (!std::strcmp(key, "O")) err = quox::setTagShort(art, key, old.O);
    else if (!std::strcmp(key, "Y")) err = quox::setTagShort(art, key, old.Y);
    else if (!std::strcmp(key, "R")) err = quox::setTagAIReal(art, key, old.R);
    else if (!std::strcmp(key, "S")) err = quox::setTagAIReal(art, key, old.S);
    else if (!std::strcmp(key, "d")) err = quox::setTagCharWithCheck(art, key, cpCodeShiftJIS(*r).c_str());
    else if (!std::strcmp(key, "#")) continue;
    else err = writeTagField(art, *field(key), r);
    if (err) return err;
  }
  // The colours have a call of their own for tags, which is why the loop skips "#".
  return quox::setTagBCColorParams(art, &r->head);
}

ASErr getTagParams_BOOK(AIArtHandle art, quox::_Params_BOOK_* r, bool dataOnly) {
  if (!r) return kNoErr;
  TagReader t{art, {}, r};
  if (ASErr err = quox::readTagKeyFormat(art, bookRow(), &t.fmt)) return err;
  uint8_t isbnMissing = 0;
  ASErr err = readTagField(art, t.fmt, *field("c"), r, &isbnMissing);
  if (!err && !isbnMissing && !t.fmt.current) {
    const std::string_view isbn = pStrView(r->ISBNCode);
    // "ISBN4-77777-123" becomes "4-77777-123". The rest is copied into a string first because the
    // view points into the very field being overwritten.
    if (isbn.substr(0, 4) == "ISBN") setPStr(r->ISBNCode, std::string(isbn.substr(4)));
  }
  // Tried even when the ISBN could not be read, so the result can report either text as missing.
  const bool cpMissing = !readCPCode(t);
  if (!err && !dataOnly) {
    err = readMarginsAndIsbnLine(t);
    if (!err) err = readDigitTexts(t);
    if (!err) {
      readFlagsAndIsbnFont(t);
      err = readDisplayPriceTags(t);
    }
    if (!err) {
      int16_t v = 0;
      // The unconverted alignments have to come after the steps that read "O" and "Y", whose older
      // numbering they replace. Without these tags the converted values stand.
      if (t.shortValue("z", &v) == kNoErr) r->isbnTextAlign = v;
      if (t.shortValue("a0", &v) == kNoErr) r->textAlign = v;
      if (t.read("a9") != kNoErr) r->roundCap_f = 0;
      if (t.read("b0") != kNoErr) r->symbolStyle = quox::book_style::kByTextAlign;
      if (t.read("A2") != kNoErr) r->symbolReverse_f = 0;
      if (t.read("A3") != kNoErr) r->barOverprint_f = 0;
      if (t.read("A4") != kNoErr) r->textOverprint_f = 0;
      err = quox::getTagBCColorParams(art, &r->head);
    }
  }
  // A missing data text outranks any other result. Unless `dataOnly` is set or another error came
  // first, the look has still been read into the record.
  return isbnMissing || cpMissing ? quox::kDataTagMissingErr : err;
}

void setPresetBlockData_BOOK(char* block, const void* record) {
  const auto* r = static_cast<const quox::_Params_BOOK_*>(record);
  if (!block || !r) return;
  quox::setHeader_toBlockData(block, r->head.presetName);
  const OldValues old = oldValuesOf(*r);
  for (const char* key : kTagOrder) {
    // Converted values are passed by address from `old`, with the type that the reader asks for
    // again.
    if (!std::strcmp(key, "O")) quox::setTagValue_toBlockData(block, key, quox::kPresetShort, &old.O);
    else if (!std::strcmp(key, "Y")) quox::setTagValue_toBlockData(block, key, quox::kPresetShort, &old.Y);
    else if (!std::strcmp(key, "R")) quox::setTagValue_toBlockData(block, key, quox::kPresetDouble, &old.R);
    else if (!std::strcmp(key, "S")) quox::setTagValue_toBlockData(block, key, quox::kPresetDouble, &old.S);
    else if (!std::strcmp(key, "#")) quox::setPresetBlockDataBCColor(block, &r->head);
    else if (std::strcmp(key, "d") != 0) writeBlockField(block, *field(key), r);
  }
}

void getPresetBlockData_BOOK(const char* block, void* record, ai_int16 index) {
  auto* r = static_cast<quox::_Params_BOOK_*>(record);
  if (!block || !r) return;
  // The margins "H" and "J" must be in the record before "R" and "S" are turned back into
  // positions.
  for (const char* k : {"A", "B", "C", "F", "G", "H", "I", "J", "K", "L", "M", "N"}) readBlock(block, k, r);
  if (!readBlock(block, "M0", r) || index == -2) r->frameOpacity = 0;
  int16_t v = 0;
  if (quox::getTagValue_fromBlockData(block, "O", quox::kPresetShort, &v, sizeof v))
    r->isbnTextAlign = isbnAlignFromOld(v >= 5 ? 1 : v);
  readBlock(block, "P", r);
  readBlock(block, "Q", r);
  double d = 0;
  // Undoes oldValuesOf: R = 131.39 with a 5 mm margin returns to 117.21. Without the key the
  // position is not set here.
  if (quox::getTagValue_fromBlockData(block, "R", quox::kPresetDouble, &d, sizeof d)) r->isbnHrzPos = d - pt(r->leftMargin);
  if (quox::getTagValue_fromBlockData(block, "S", quox::kPresetDouble, &d, sizeof d)) r->isbnVrtPos = d + pt(r->topMargin);
  for (const char* k : {"T", "U", "V", "W"}) readBlock(block, k, r);
  if (!readBlock(block, "W0", r)) r->font.fontFormat = -1;
  readBlock(block, "X", r);
  if (quox::getTagValue_fromBlockData(block, "Y", quox::kPresetShort, &v, sizeof v))
    r->textAlign = textAlignFromOld(v >= 5 ? 0 : v);
  for (const char* k : {"Z", "a", "b", "c"}) readBlock(block, k, r);
  if (!readBlock(block, "m", r)) {
    // Unlike the tag, the older block text gets no Shift_JIS conversion, only the exchange of its
    // yen signs.
    char older[quox::kBookCodeFieldSize];
    if (quox::getTagValue_fromBlockData(block, "d", quox::kPresetCString, older, sizeof older)) {
      setPStr(r->CPCode, older);
      yenSignsInCPCode(r);
    }
  }
  readBlock(block, "e", r);
  readBlock(block, "f", r);
  // A block without a type, or with none chosen, counts as 13 digits; no kind tag is consulted as
  // it is for art.
  if (!readBlock(block, "g", r) || r->isbnType == quox::isbn_type::kUnchosen)
    r->isbnType = quox::isbn_type::kThirteenDigits;
  if (!readBlock(block, "h", r)) r->cpPut_f = 1;
  if (!readBlock(block, "i", r)) r->jan1Put_f = 1;
  if (!readBlock(block, "j", r)) r->outlineText_f = 0;
  // The ISBN font falls back on the digit font, so "V" and "W" have to be read by now. The format
  // is not copied but marked unknown.
  if (!readBlock(block, "k", r)) r->isbnFont.fontIndex = r->font.fontIndex;
  if (!readBlock(block, "l", r)) std::memcpy(r->isbnFont.fontFace, r->font.fontFace, sizeof r->font.fontFace);
  if (!readBlock(block, "l0", r)) r->isbnFont.fontFormat = -1;
  readBlockDisplayPrice(block, r);
  if (quox::getTagValue_fromBlockData(block, "z", quox::kPresetShort, &v, sizeof v)) r->isbnTextAlign = v;
  if (quox::getTagValue_fromBlockData(block, "a0", quox::kPresetShort, &v, sizeof v)) r->textAlign = v;
  // The place of this call decides what the reset overrides: fonts, margins, alignments and
  // positions read above are replaced, while the round caps, colours, symbol style and overprint
  // flags read below still come from the block.
  if (index == -2) resetBlockDefaults(r);
  if (!readBlock(block, "a9", r)) r->roundCap_f = 0;
  quox::getPresetBlockDataBCColor(block, &r->head, false);
  // Without the key, the drawing follows the digit-text alignment, as the long-guard style has to
  // be stored explicitly.
  if (!readBlock(block, "b0", r)) r->symbolStyle = quox::book_style::kByTextAlign;
  if (!readBlock(block, "A2", r)) r->symbolReverse_f = 0;
  if (!readBlock(block, "A3", r)) r->barOverprint_f = 0;
  if (!readBlock(block, "A4", r)) r->textOverprint_f = 0;
}
