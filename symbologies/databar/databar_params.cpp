// GS1 DataBar record: variants, factory values, default set-up, make-up into a code (published to the global block) and full widths.
#include "symbologies/databar/databar_params.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/bc_colors.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/preset_store.h"
#include "foundation/pstring.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"  // kCCBitStrBytes: the room of a component's bits
#include "symbologies/databar/composite_data.h"
#include "symbologies/databar/composite_symbol.h"
#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "symbologies/databar/databar_limited.h"

namespace quox {

namespace {

void setCdText(char* cdText, const std::string& s) {
  if (!cdText) return;
  cdText[0] = s.empty() ? '\0' : s[0];
  cdText[1] = '\0';
}

// No face named: the first OCR-B face of the host's list, else its default font, for a
// character height of 1.75 mm.
void setDefaultFontRecord(_OCRFontInfo_& font) {
  font = _OCRFontInfo_{};
  setDefaultFont(&font, 1.75, false);
}

// The composite check of a make-up: the component for the layout (its typed data and
// encoded characters also when the check fails; no rows then).
bool checkComposite(const _Params_RSS_* r, const char* exceptChars, int linearType, bool cca,
                    CCCheckOutput& component) {
  std::string copy = std::string(pStrView(r->_2D_data));
  CCCheckOutput out;
  const std::string except(cStrView(std::span(exceptChars, 32)));
  const bool ok = checkCCAData(copy, except, linearType, cca, out);
  component.cca = cca;
  component.typedAddonStr = out.typedAddonStr;
  component.ccDataStr = out.ccDataStr;
  component.report = out.report;
  if (!ok || out.bitStr.size() >= size_t(kCCBitStrBytes)) return false;
  component = std::move(out);
  component.cca = cca;
  // A CC-B component is drawn at the capacity of its bits; a CC-A one has no codeword count.
  if (!cca) component.size.capacityBits = int(component.bitStr.size());
  if (cca) component.size.dataCodewords = 0;
  return true;
}

// The shared tail of every make-up: the composite check of a composite variant, and
// the code (`code` brings what the kind's own check made). Not valid: the texts the page
// shows without a composed code.
DataBarCode finishMakeup(RSSKind kind, const _Params_RSS_* r, bool dataOk, const char* exceptChars,
                         const RSSCheckOutput& check, DataBarCode code) {
  bool ok = dataOk;
  if (rssHasComposite(kind, r->version)) {
    const bool cca = rssIsCCA(kind, r->version);
    ok = checkComposite(r, exceptChars, rssCompositeLinearType(kind, r->version), cca, code.component) && ok;
  }
  // The main data's report first, then the composite's.
  DataReport report = check.report;
  for (const std::string& c : code.component.report.changes) report.change(c);
  if (!code.component.report.refusal.empty()) report.refuse(code.component.report.refusal);
  publishDataReport(report);
  if (!ok) {
    if (kind == RSSKind::Type1) code.component.ccDataStr.clear();
    code.expSymbolChars = 0;
    static_cast<ComposedCode&>(code) = fittedCode(code.typed, code.component.typedAddonStr, "");
    return code;
  }
  static_cast<ComposedCode&>(code) =
      fittedCode(check.typedDataStr, code.component.typedAddonStr, check.composedCodeStr);
  return code;
}

DataBarCode makeupType1OrLimited(RSSKind kind, _Params_RSS_* r, char* cdText) {
  setCdText(cdText, "?");
  std::string copy = std::string(pStrView(r->data));
  RSSCheckOutput out;
  const bool ok = kind == RSSKind::Type1 ? checkRSS14Data(copy, out) : checkRSSLimData(copy, out);
  if (ok) setPStr(r->data, copy);
  setCdText(cdText, out.cdText);
  return finishMakeup(kind, r, ok, r->exceptChars, out, DataBarCode{});
}

// Symbol characters of the record's Expanded data as they stand; 0 when they fail the check.
int expSymbolCharsOf(const _Params_RSS_* r) {
  std::string copy = std::string(pStrView(r->data));
  uint8_t checkDigit = r->checkDigitInData_f;
  RSSExpCheckOutput out;
  const bool ok = checkRSSExpData(copy, checkDigit, rssExpIsStacked(r->version), rssExpHasComposite(r->version),
                                  std::string(cStrView(r->exceptCharsExp)), out);
  return ok ? out.allSymbolCharsNum : 0;
}

double fullWidth(const _Params_RSS_* r, int modules, double* symbolWidth) {
  const double symbol = r->thinBarWidth * modules;
  const double margins = r->heightKind == margin_height::kDataBarsOnly ? 0 : r->leftMargin + r->rightMargin;
  if (symbolWidth) *symbolWidth = (r->heightKind == margin_height::kDataBarsOnly ? 0 : r->leftMargin) + symbol;
  return margins + symbol;
}

// Modules of a composite variant: the component may be wider than the linear rows.
int withComponent(RSSKind kind, int16_t version, int linearModules) {
  if (!rssHasComposite(kind, version)) return linearModules;
  const int type = rssCompositeLinearType(kind, version);
  return compositeSymbolModules(linearModules, type, rssIsCCA(kind, version), availableColumnsCC(type));
}

ASErr setupDefaults(RSSKind kind, _Params_RSS_* r) {
  if (!r) return kBadParameterErr;
  const SymbologyKind* k = &symbologyOf(barcodeKindOf(kind));
  r->lastVersion = 0;
  if (kind != RSSKind::Expanded) {
    r->symbPerRow = 0;
    r->checkDigitInData_f = 0;
    r->exceptCharsExp[0] = '\0';
  } else {
    r->exceptChars[0] = '\0';
  }
  if (kind != RSSKind::Limited) r->_2D_separatorBarHeight = 0;
  if (kind == RSSKind::Limited) r->separatorBarHeight = 0;
  if (kind != RSSKind::Type1) r->dataBarHeight_Trunc = r->dataBarHeight_Stack = 0;
  std::snprintf(r->head.presetFileName, sizeof r->head.presetFileName, "%s", k->presetFileName);
  if (readPresetData(r, -1) == kNoErr) return kNoErr;
  setFactoryDefaults_RSS(kind, r);
  return newPresetFile(r);
}

}  // namespace

bool rssHasComposite(RSSKind kind, int16_t v) {
  switch (kind) {
    case RSSKind::Type1: return rss14HasComposite(v);
    case RSSKind::Limited: return rssLimHasComposite(v);
    case RSSKind::Expanded: return rssExpHasComposite(v);
  }
  return false;
}

bool rssIsCCA(RSSKind kind, int16_t v) {
  switch (kind) {
    case RSSKind::Type1: return v >= 5 && v <= 8;
    case RSSKind::Limited: return v == 2;
    case RSSKind::Expanded: return v == 3 || v == 4;
  }
  return false;
}

int rssCompositeLinearType(RSSKind kind, int16_t v) {
  if (!rssHasComposite(kind, v)) return 0;
  switch (kind) {
    case RSSKind::Type1: return v <= 8 ? v - 1 : v - 6;
    case RSSKind::Limited: return 8;
    case RSSKind::Expanded: return rssExpIsStacked(v) ? 10 : 9;
  }
  return 0;
}

void setFactorySampleData_RSS(RSSKind kind, _Params_RSS_* r) {
  const bool exp = kind == RSSKind::Expanded;
  setPStr(r->data, exp ? "(01)04901234567894(3103)001750(11)070401" : "(01)0490123456789");
  setPStr(r->_2D_data, exp ? "(90)12BCZ41" : "(17)070401(10)A123456");
}

void setFactoryDefaults_RSS(RSSKind kind, _Params_RSS_* r) {
  _BARCODE_COMMON_DATA_ head = r->head;
  *r = _Params_RSS_{};
  r->head = head;
  r->head.sameColor_f = 1;
  initBCColor(r->head.colors);
  const SymbologyKind* k = &symbologyOf(barcodeKindOf(kind));
  std::snprintf(r->head.presetFileName, sizeof r->head.presetFileName, "%s", k->presetFileName);
  setFactorySampleData_RSS(kind, r);
  const bool t1 = kind == RSSKind::Type1, lim = kind == RSSKind::Limited, exp = kind == RSSKind::Expanded;
  r->symbPerRow = exp ? 4 : 0;
  r->checkDigitInData_f = exp ? 1 : 0;
  r->dataBarHeight = t1 ? 8.382 : lim ? 2.54 : 8.636;
  r->dataBarHeight_Trunc = t1 ? 3.302 : 0;
  r->dataBarHeight_Stack = t1 ? 1.27 : 0;
  r->_2D_separatorBarHeight = lim ? 0.254 : 0;
  r->separatorBarHeight = lim ? 0 : 0.254;
  setDefaultFontRecord(r->font);
  setDefaultFontRecord(r->font2);
  r->vrtOffset2 = -(r->font.fontSize * 1.2);
  r->height = r->topMargin + r->dataBarHeight + r->bottomMargin;
}

ASErr setupDefaultParms_RSS14(_Params_RSS_* r) { return setupDefaults(RSSKind::Type1, r); }
ASErr setupDefaultParms_RSSLim(_Params_RSS_* r) { return setupDefaults(RSSKind::Limited, r); }
ASErr setupDefaultParms_RSSExp(_Params_RSS_* r) { return setupDefaults(RSSKind::Expanded, r); }

DataBarCode makeupCode_RSS14(_Params_RSS_* r, char* cdText) {
  return makeupType1OrLimited(RSSKind::Type1, r, cdText);
}
DataBarCode makeupCode_RSSLim(_Params_RSS_* r, char* cdText) {
  return makeupType1OrLimited(RSSKind::Limited, r, cdText);
}

DataBarCode makeupCode_RSSExp(_Params_RSS_* r, char* cdText) {
  setCdText(cdText, "?");
  const std::string typed = std::string(pStrView(r->data));
  std::string copy = typed;
  RSSExpCheckOutput out;
  const bool ok = checkRSSExpData(copy, r->checkDigitInData_f, rssExpIsStacked(r->version),
                                  rssExpHasComposite(r->version), std::string(cStrView(r->exceptCharsExp)), out);
  // The validated copy drops "<FNC 1>" descriptors and would no longer pass the check
  // that live regeneration repeats, so typed descriptors stay in the record.
  if (ok && typed.find("<FNC 1>") == std::string::npos) setPStr(r->data, copy);
  setCdText(cdText, out.cdText);
  // Bits beyond the largest symbol are refused.
  const bool fits = ok && out.bitStr.size() <= kRSSBitStrCapacity;
  DataBarCode code;
  code.typed = out.typedDataStr;  // shown also when the data are refused
  code.expBits = out.bitStr;
  code.expSymbolChars = ok ? out.allSymbolCharsNum : 0;
  code.appID01 = out.appID01;
  return finishMakeup(RSSKind::Expanded, r, fits, r->exceptCharsExp, out, std::move(code));
}

double calcFullWidth_RSS14(const _Params_RSS_* r, double* symbolWidth) {
  return fullWidth(r, withComponent(RSSKind::Type1, r->version, rss14ModuleCount(r->version)), symbolWidth);
}

double calcFullWidth_RSSLim(const _Params_RSS_* r, double* symbolWidth) {
  return fullWidth(r, withComponent(RSSKind::Limited, r->version, rssLimModuleCount(r->version)), symbolWidth);
}

double calcFullWidth_RSSExp(const _Params_RSS_* r, double* symbolWidth) {
  const int linear = rssExpSymbolModules(expSymbolCharsOf(r), r->version, r->symbPerRow);
  return fullWidth(r, withComponent(RSSKind::Expanded, r->version, linear), symbolWidth);
}

}  // namespace quox
