// The periodical-code page controller: whole-code and part edits, the magazine-code
// line, automatic text positions and inline limits.
#include "barcode_panel/magz_ctrlr.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/magz_view.h"
#include "barcode_panel/page_fields.h"
#include "foundation/check_digits.h"
#include "foundation/data_report.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/magazine.h"
#include "symbologies/ean_upc/magazine_frame.h"

namespace {

using quox::clampValue;
using quox::kMaxLengthMM;
namespace margin_height = quox::margin_height;
using quox::page::cToP;
using quox::page::pToC;

constexpr ai_int16 kMagzKind = quox::panelKindOf(quox::BarcodeKind::Magazine);
// Fonts are measured in points and the record keeps millimetres: 72 pt is 25.4 mm, so 12 pt
// becomes about 4.23 mm.
constexpr double kMMPerPt = 25.4 / 72;

// The parts in their order, with their widths.
constexpr size_t kPartCount = 7;
// Returns a pointer to the whole 8-byte array, so its size stays part of the type. The index is
// not checked and must be below kPartCount, and the order here must match kPartWidths.
char (*partAt(quox::PartCode_MAGZ& p, size_t i))[8] {
  char(*const parts[kPartCount])[8] = {&p._flag, &p._reserve1, &p._zasshiCode, &p._issue,
                                       &p._year, &p._reserve2, &p._price};
  return parts[i];
}
// The first five widths add up to the 12 data digits (3+1+5+2+1) and the last two to the 5 add-on
// digits (1+4); set_partialData relies on that split.
constexpr size_t kPartWidths[kPartCount] = {3, 1, 5, 2, 1, 1, 4};

// The font's list index refreshed from its face, when the face is in the list.
void refreshFontIndex(quox::_OCRFontInfo_& font) { font.fontIndex = quox::fontListIndexFromTheFace(font); }

// Turns the ascent from points into millimetres, ready for the vertical positions; the descent is
// measured but not used.
double ascentMM(const quox::_OCRFontInfo_& font) {
  double ascent = 0, descent = 0;
  quox::calcFontAscentAndDecentSize(&font, &ascent, &descent);
  return ascent * kMMPerPt;
}

}  // namespace

// The order matters: setupRecord must succeed before `params` is cast and its fields are bound. If
// it reports a failure, the constructor stops with no fields bound and no page attached.
MAGZCtrlr::MAGZCtrlr(void** slot) {
  if (setupRecord(kMagzKind, slot)) return;
  magzParams = static_cast<quox::_Params_MAGZ_*>(params);
  bindFields(*magzParams);
  attachPage(std::make_unique<BarcodeQUOX5_MAGZViewController>());
}

QUOX4PanelCtrlr* makeMAGZCtrlr(ai_int16, void** slot) { return pageOrNothing(new MAGZCtrlr(slot)); }

// ---- sizes ----------------------------------------------------------------------

void MAGZCtrlr::getSymbolWidthInfo(char* text) {
  // With no composed code there is no width to show, so -1 is passed in its place and the width is
  // not calculated.
  if (g->composedCodeStr[0] == 0) return quox::page::symbolWidthText(-1, text);
  quox::page::symbolWidthText(calcFullWidth_MAGZ(magzParams) * magzParams->scale, text);
}

void MAGZCtrlr::getSymbolWidth(double* widthAt100, double* shownWidth) {
  *widthAt100 = calcFullWidth_MAGZ(magzParams);
  *shownWidth = *widthAt100 * magzParams->scale;
}

// Not a plain getter: it also refreshes the stored height from its parts. With margins of 1 and 2
// and bars of 20 the height becomes 23, and at a scale of 0.8 the result is 18.4. Any other height
// kind keeps the stored height.
double MAGZCtrlr::getSymbolHeight() {
  auto& r = *magzParams;
  if (r.heightKind == margin_height::kWithMargins) r.height = r.topMargin + r.dataBarHeight + r.bottomMargin;
  else if (r.heightKind == margin_height::kDataBarsOnly) r.height = r.dataBarHeight;
  return r.height * r.scale;
}

// Changes only the rule. The stored height follows at the next getSymbolHeight, or the bar height
// at the next set_height.
void MAGZCtrlr::set_heightKind(short kind) { magzParams->heightKind = kind; }

// The reverse of getSymbolHeight: the height is given and the bars take what the margins leave, so
// 23 with margins of 1 and 2 gives bars of 20. For other height kinds the bar height is not
// touched.
ASErr MAGZCtrlr::set_height(double* value) {
  auto& r = *magzParams;
  r.height = clampLength(value, 0, kMaxLengthMM, r.scale);
  if (r.heightKind == margin_height::kWithMargins) r.dataBarHeight = r.height - r.topMargin - r.bottomMargin;
  else if (r.heightKind == margin_height::kDataBarsOnly) r.dataBarHeight = r.height;
  return kNoErr;
}

double MAGZCtrlr::calcFontSize() { return quox::page::standardFontSize(magzParams->font, magzParams->scale); }
double MAGZCtrlr::calcZasshiFontSize() {
  return quox::page::standardFontSize(magzParams->zasshiCodeFont, magzParams->scale);
}

// ---- data -----------------------------------------------------------------------

void MAGZCtrlr::splitParts() {
  // The record holds Pascal strings while the splitter takes C strings, hence the two copies. Call
  // this after each change of `data` or `addonData`, or `partCodes` still describes the old
  // digits.
  auto& r = *magzParams;
  char data[256], addOn[256];
  pToC(r.data, sizeof r.data, data, sizeof data);
  pToC(r.addonData, sizeof r.addonData, addOn, sizeof addOn);
  quox::ean_upc::setupPartCodeItems(data, addOn, r.zasshiCodeSuffixText, r.partCodes);
}

int MAGZCtrlr::get_dataParams(char* data, char* addOn, char* checkDigit, quox::PartCode_MAGZ* parts, char* prefix,
                              char* separator1, char* separator2, char* suffix) {
  // The caller's `data` and `addOn` must hold 256 bytes each, and the other texts the field sizes
  // used below. The parts are split afresh before they are copied out, and the code is composed
  // again, so even this read renews the kept check result.
  auto& r = *magzParams;
  pToC(r.data, sizeof r.data, data, 256);
  pToC(r.addonData, sizeof r.addonData, addOn, 256);
  splitParts();
  *parts = r.partCodes;
  quox::copyCStrCut(r.zasshiCodePrefixText, prefix, quox::kZasshiTextFieldSize);
  quox::copyCStrCut(r.zasshiCodeSeparator1, separator1, quox::kZasshiSeparatorFieldSize);
  quox::copyCStrCut(r.zasshiCodeSeparator2, separator2, quox::kZasshiSeparatorFieldSize);
  quox::copyCStrCut(r.zasshiCodeSuffixText, suffix, quox::kZasshiTextFieldSize);
  return quox::page::keepCode(makeupCode_MAGZ(&r, checkDigit));
}

namespace {

// Why the fields would rewrite typed periodical-code data (a zero for each other
// character, zeros padded or digits cut to 12 and 5); empty when they take it as typed:
// 12 digits, or 13 with the check digit, and an add-on of 5 digits.
std::string rewriteOf(std::string_view data, std::string_view addOn) {
  // Wrong characters are reported before a wrong length, so "12A" is refused for the A and its
  // length is not mentioned.
  const auto fault = [](std::string_view text, std::string_view what, size_t width, bool check) -> std::string {
    std::string other;  // every byte of a character of several is no digit: whole characters
    for (char c : text)
      if (!quox::isDigitByte(static_cast<unsigned char>(c))) other += c;
    if (!other.empty())
      return "character not allowed" + std::string(what) + ": " + quox::shownCharacters(other) +
             " (the periodical code takes digits only)";
    // Data passes with 12 or 13 digits, the add-on with exactly 5. An empty add-on therefore gives
    // a wrong-length reason with 0 digits.
    if (text.size() == width || (check && text.size() == width + 1)) return {};
    return "wrong length: the periodical code" + std::string(what.empty() ? "" : "'s add-on") + " takes " +
           std::to_string(width) + " digits" + (check ? ", or " + std::to_string(width + 1) + " with the check digit" : "") +
           "; " + std::string(what.empty() ? "the data" : "it") + " has " + std::to_string(text.size()) + " digits";
  };
  // One reason is returned at most: an add-on fault shows up only once the data itself is in
  // order.
  std::string why = fault(data, "", 12, true);
  return why.empty() ? fault(addOn, " in the add-on", 5, false) : why;
}

}  // namespace

int MAGZCtrlr::set_dataParams(char* data, char* addOn, char* checkDigit, quox::PartCode_MAGZ* parts) {
  auto& r = *magzParams;
  // Must be worked out first, since the typed texts are overwritten a few steps below. `data`
  // needs room for 13 bytes and `addOn` for 6, terminators included. A thirteenth digit draws no
  // reason but is still dropped by the cut to 12.
  const std::string rewrite = rewriteOf(data, addOn);
  char digits[13], addonDigits[6];
  quox::page::leftDigits(data, 12, digits);
  quox::page::leftDigits(addOn, 5, addonDigits);
  std::memcpy(data, digits, sizeof digits);
  std::memcpy(addOn, addonDigits, sizeof addonDigits);
  cToP(digits, r.data, sizeof r.data);
  cToP(addonDigits, r.addonData, sizeof r.addonData);
  splitParts();
  const int invalid = quox::page::keepCode(makeupCode_MAGZ(&r, checkDigit));
  *parts = r.partCodes;
  if (!rewrite.empty()) {
    // Read only after the code has been composed, then published again with just `rewritten`
    // changed, so the rest of the latest report is kept.
    quox::DataReport report = quox::lastDataReport();
    report.rewritten = rewrite;
    quox::publishDataReport(report);
  }
  return invalid;
}

// Here the parts are the input; `data` and `addOn` are outputs of 256 bytes each, and what they
// hold on entry is not read. Each part is brought to its fixed width, the parts are joined into
// the two texts, and the code is composed from the record.
int MAGZCtrlr::set_partialData(char* data, char* addOn, char* checkDigit, quox::PartCode_MAGZ* parts) {
  auto& r = *magzParams;
  std::string joined[2];
  for (size_t i = 0; i < kPartCount; ++i) {
    // At most 7 bytes of each part, terminated or not.
    char typed[8] = {};
    std::memcpy(typed, *partAt(*parts, i), strnlen(*partAt(*parts, i), 7));
    if (i == kPartCount - 1) {
      // A price of 10001 or more cannot be printed: it becomes 0000.
      for (char& ch : typed)
        if (ch && (ch < '0' || ch > '9')) ch = '0';
      // Other characters are already zeros and there are at most seven digits, so the conversion
      // cannot overflow. A price of 12345 is replaced whole before the step to four digits, so no
      // piece of it is taken for a different price.
      if (std::strtol(typed, nullptr, 10) >= 10001) std::strcpy(typed, "0000");
    }
    char normal[8] = {};
    quox::page::rightDigits(typed, kPartWidths[i], normal);
    std::memcpy(*partAt(r.partCodes, i), normal, sizeof normal);
    // Parts 491, 0, 12345, 06 and 1 join into the data 491012345061; parts 0 and 0500 join into
    // the add-on 00500.
    joined[i < 5 ? 0 : 1] += normal;
  }
  // Characters after the twelfth data digit and the fifth add-on digit stay.
  char old[256];
  // `old` serves both texts in turn. The length tests keep the offsets 12 and 5 from pointing past
  // the terminator of a shorter text.
  pToC(r.data, sizeof r.data, old, sizeof old);
  if (std::strlen(old) > 12) joined[0] += old + 12;
  pToC(r.addonData, sizeof r.addonData, old, sizeof old);
  if (std::strlen(old) > 5) joined[1] += old + 5;
  cToP(joined[0].c_str(), r.data, sizeof r.data);
  cToP(joined[1].c_str(), r.addonData, sizeof r.addonData);
  const int invalid = quox::page::keepCode(makeupCode_MAGZ(&r, checkDigit));
  // Read back from the record, so the page shows the joined digits together with any kept
  // characters.
  pToC(r.data, sizeof r.data, data, 256);
  pToC(r.addonData, sizeof r.addonData, addOn, 256);
  *parts = r.partCodes;
  return invalid;
}

ASErr MAGZCtrlr::set_zasshiCodeText(const char* prefix, const char* separator1, const char* separator2,
                                    const char* suffix) {
  // A null text is stored as an empty one, and a text too long for its field is cut. Nothing is
  // composed here.
  auto& r = *magzParams;
  quox::copyCStrCut(prefix ? prefix : "", r.zasshiCodePrefixText, sizeof r.zasshiCodePrefixText);
  quox::copyCStrCut(separator1 ? separator1 : "", r.zasshiCodeSeparator1, sizeof r.zasshiCodeSeparator1);
  quox::copyCStrCut(separator2 ? separator2 : "", r.zasshiCodeSeparator2, sizeof r.zasshiCodeSeparator2);
  quox::copyCStrCut(suffix ? suffix : "", r.zasshiCodeSuffixText, sizeof r.zasshiCodeSuffixText);
  return kNoErr;
}

// ---- automatic positions ----------------------------------------------------------

AIRealPoint MAGZCtrlr::calcTextPos(AIRealPoint* pos) {
  auto& r = *magzParams;
  // The index is refreshed before the font is measured. The position worked out below replaces
  // whatever the record held.
  refreshFontIndex(r.font);
  double w = 0;
  quox::getMonospacedFontWidth(&r.font, &w);
  double t = 0;
  if (r.tracking != 0) {
    // Tracking counts in thousandths of the font size: 50 at 10 pt adds 0.5 pt to each character.
    // It is kept apart in `t` because one tracking is taken off again at the end.
    t = r.tracking * r.font.fontSize / 1000;
    w += t;
  }
  // The horizontal scale is a percentage and applies to the character and its tracking alike, so
  // both must change together.
  if (r.tHScale != 100) {
    w *= r.tHScale / 100;
    t *= r.tHScale / 100;
  }
  const double k = r.textTwoLines_f ? 13 : 19;
  // `k` character widths each include a tracking, and the last one is removed. For two lines, a
  // width of 6 pt and no tracking, 13 × 6 = 78 pt is about 27.52 mm, which puts the text at about
  // 31.15 mm.
  r.textHrzPos = 3.63 + k * w * kMMPerPt - t * kMMPerPt;
  r.textVrtPos = -ascentMM(r.font);
  *pos = AIRealPoint{r.textHrzPos, r.textVrtPos};
  return *pos;
}

AIRealPoint MAGZCtrlr::calcZasshiCodePos(AIRealPoint* pos) {
  auto& r = *magzParams;
  refreshFontIndex(r.zasshiCodeFont);
  // The line starts at the outer edge of the left margin: a margin of 4 gives -4. The vertical
  // position is the font's ascent, negated.
  r.zasshiCodeHrzPos = -r.leftMargin;
  r.zasshiCodeVrtPos = -ascentMM(r.zasshiCodeFont);
  // The automatic position also resets the alignment, replacing one chosen through
  // set_zasshiCodeTextAlign.
  r.zasshiCodeTextAlign = 2;
  *pos = AIRealPoint{r.zasshiCodeHrzPos, r.zasshiCodeVrtPos};
  return *pos;
}

// ---- limited values ---------------------------------------------------------------

ASErr MAGZCtrlr::set_topMargin(double* v) { return setLength(v, -kMaxLengthMM, magzParams->topMargin); }
// Both vertical margins may be negative, unlike the symbol height, whose lower limit is 0.
ASErr MAGZCtrlr::set_bottomMargin(double* v) { return setLength(v, -kMaxLengthMM, magzParams->bottomMargin); }

ASErr MAGZCtrlr::set_zasshiCodeFontSize(double* s) {
  magzParams->zasshiCodeFont.fontSize = quox::page::clampFontSize(s, magzParams->scale);
  return kNoErr;
}
// The caller gets the clamped percentage back while the record keeps a ratio: 150 is stored as
// 1.5, and 1 is raised to 2 and stored as 0.02.
ASErr MAGZCtrlr::set_textLeadingRatio(double* percent) {
  *percent = clampValue(*percent, 2, 10000);
  magzParams->textLeadingRatio = *percent / 100;
  return kNoErr;
}
ASErr MAGZCtrlr::set_zasshiCodeTracking(double* v) {
  return quox::page::clampInto(v, -1000, 10000, magzParams->zasshiCodeTracking);
}
ASErr MAGZCtrlr::set_zasshiCodeTHScale(double* v) { return quox::page::clampInto(v, 2, 10000, magzParams->zasshiCodeTHScale); }

// ---- positions --------------------------------------------------------------------

ASErr MAGZCtrlr::setPosition(double& storedMM, const ai::UnicodeString& text, unsigned precision,
                             ai::UnicodeString& shown) {
  // Positions are stored in millimetres at 100 % but edited in points at the current scale. A
  // stored 10 mm at a scale of 0.8 is offered as 8 mm, about 22.68 pt. If the text cannot be
  // evaluated, the stored value stays.
  const double s = magzParams->scale;
  double points = 0;
  if (ASErr err = quox::page::evaluatePosition(text, precision, shown, storedMM * s / kMMPerPt, &points)) return err;
  // The way back divides by the scale, so 22.68 pt at 0.8 is stored as about 10 mm again; a scale
  // of 0 skips the division.
  storedMM = (s != 0 ? points / s : points) * kMMPerPt;
  return kNoErr;
}

// The four position setters differ only in the record field they pass by reference, which
// setPosition updates in place.
ASErr MAGZCtrlr::set_textHrzPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(magzParams->textHrzPos, t, p, shown);
}
ASErr MAGZCtrlr::set_textVrtPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(magzParams->textVrtPos, t, p, shown);
}
ASErr MAGZCtrlr::set_zasshiCodeHrzPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(magzParams->zasshiCodeHrzPos, t, p, shown);
}
ASErr MAGZCtrlr::set_zasshiCodeVrtPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(magzParams->zasshiCodeVrtPos, t, p, shown);
}

// ---- fonts and plain stores -------------------------------------------------------

short MAGZCtrlr::set_zasshiCodeFont(short i) { return quox::page::storeFontIndex(magzParams->zasshiCodeFont, i); }
void MAGZCtrlr::set_zasshiCodeFontFace(const unsigned char* f) {
  quox::page::storeFontFace(magzParams->zasshiCodeFont, f);
}
void MAGZCtrlr::set_zasshiCodeFontFormat(long f) { magzParams->zasshiCodeFont.fontFormat = f; }
void MAGZCtrlr::set_zasshiCodeTextAlign(short i) { magzParams->zasshiCodeTextAlign = i; }
// Stores the flag only. calcTextPos reads it to choose between 13 and 19 character widths, so the
// automatic position follows only when that is called again.
void MAGZCtrlr::set_textTwoLines_f(uint8_t on) { magzParams->textTwoLines_f = on; }
void MAGZCtrlr::set_zasshiCodeText_f(uint8_t on) { magzParams->zasshiCodeText_f = on; }
