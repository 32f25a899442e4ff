// The EAN/UPC page controllers: the record's setters with the family's limit
// tables, symbol height and width, and the data exchange through the module.
#include "barcode_panel/eanupc_ctrlr.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "barcode_panel/eanupc_view.h"
#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_fields.h"
#include "host/sdk/AIUser.h"
#include "foundation/option_codes.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/ean_upc_frame.h"

namespace {

using quox::page::cToP;
using quox::page::pToC;

// Limit-table indices of the family.
enum Limit {
  kHeight = 0, kScale, kWidthAdjust, kDataBar, kGuardBar, kAddonBar, kCenter, kLeft, kRight, kTop, kBottom,
  kBearerWidth, kFontSize, kBaseLine, kAdBaseLine, kTracking, kTHScale
};

const EanUpcPageKind kJAN13Page{quox::BarcodeKind::JAN13, quox::minV_JAN13, quox::maxV_JAN13, makeupCode_JAN13, calcFullWidth_JAN13,
                                "右余白部に '>' を付加", nullptr, {{3.63, 2.31}, {3.63, 3.63}}};
const EanUpcPageKind kJAN8Page{quox::BarcodeKind::JAN8, quox::minV_JAN8, quox::maxV_JAN8, makeupCode_JAN8, calcFullWidth_JAN8,
                               "左右余白部に各 '<' と '>' を付加", nullptr, {{2.31, 2.31}, {2.31, 2.31}}};
const EanUpcPageKind kUPCAPage{quox::BarcodeKind::UPCA, quox::minV_UPCA, quox::maxV_UPCA, makeupCode_UPCA, calcFullWidth_UPCA,
                               "右余白部に '>' を付加（アドオン時）", "符号化除外文字: 数字以外",
                               {{2.97, 2.97}, {2.97, 2.97}}};
const EanUpcPageKind kUPCEPage{quox::BarcodeKind::UPCE, quox::minV_UPCE, quox::maxV_UPCE, makeupCode_UPCE, calcFullWidth_UPCE,
                               "右余白部に '>' を付加（アドオン時）", nullptr, {{2.97, 2.31}, {2.97, 2.97}}};

// The bearer bars counted into the height: none with style 2.
float bearerOf(const quox::_Params_EANUPC_& r) {
  return r.bearerBarStyle == quox::bearer_style::kNone ? 0.0f : static_cast<float>(r.bearerBarWidth);
}

}  // namespace

EANUPCCtrlr::EANUPCCtrlr(const EanUpcPageKind& kind, void** slot) : kind_(kind) {
  if (setupRecord(quox::panelKindOf(kind.panelKind), slot)) return;  // the maker reports it
  eanupcParams = static_cast<quox::_Params_EANUPC_*>(params);
  bindPlainFields(*eanupcParams);
  minV = kind.minV;
  maxV = kind.maxV;
  attachPage(std::make_unique<BarcodeQUOX5_EANUPCViewController>());
}

JAN13Ctrlr::JAN13Ctrlr(void** slot) : EANUPCCtrlr(kJAN13Page, slot) {}
JAN8Ctrlr::JAN8Ctrlr(void** slot) : EANUPCCtrlr(kJAN8Page, slot) {}
UPCACtrlr::UPCACtrlr(void** slot) : EANUPCCtrlr(kUPCAPage, slot) {}
UPCECtrlr::UPCECtrlr(void** slot) : EANUPCCtrlr(kUPCEPage, slot) {}

QUOX4PanelCtrlr* makeJAN13Ctrlr(ai_int16, void** slot) { return pageOrNothing(new JAN13Ctrlr(slot)); }
QUOX4PanelCtrlr* makeJAN8Ctrlr(ai_int16, void** slot) { return pageOrNothing(new JAN8Ctrlr(slot)); }
QUOX4PanelCtrlr* makeUPCACtrlr(ai_int16, void** slot) { return pageOrNothing(new UPCACtrlr(slot)); }
QUOX4PanelCtrlr* makeUPCECtrlr(ai_int16, void** slot) { return pageOrNothing(new UPCECtrlr(slot)); }

// ---- height -----------------------------------------------------------------

double EANUPCCtrlr::getSymbolHeight() {
  auto& r = *eanupcParams;
  const double b = bearerOf(r);
  switch (r.heightKind) {
    case quox::frame_height::kWithBearers: r.height = r.topMargin + r.dataBarHeight + r.bottomMargin + 2 * b; break;
    case quox::frame_height::kWithMargins: r.height = r.topMargin + r.dataBarHeight + r.bottomMargin; break;
    case quox::frame_height::kDataBarsOnly: r.height = r.dataBarHeight; break;
    default: break;
  }
  return r.height * r.scale;
}

ASErr EANUPCCtrlr::set_height(double* value) {
  auto& r = *eanupcParams;
  r.height = clampLength(value, limitMin(kHeight, 0), limitMax(kHeight, quox::kMaxLengthMM), r.scale);
  const double b = bearerOf(r);
  double bars = 0;
  switch (r.heightKind) {
    case quox::frame_height::kWithBearers: bars = r.height - r.topMargin - r.bottomMargin - 2 * b; break;
    case quox::frame_height::kWithMargins: bars = r.height - r.topMargin - r.bottomMargin; break;
    case quox::frame_height::kDataBarsOnly: bars = r.height; break;
    default: return kNoErr;
  }
  // The guard and add-on bars and the base lines below the bars follow the data bars.
  const double d = static_cast<float>(r.dataBarHeight - bars);
  r.dataBarHeight = bars;
  r.guardBarHeight -= d;
  r.addonBarHeight -= d;
  if (r.baseLinePos < 0) r.baseLinePos += d;
  if (r.adBaseLinePos < 0) r.adBaseLinePos += d;
  return kNoErr;
}

void EANUPCCtrlr::set_heightKind(short kind) { eanupcParams->heightKind = kind; }
void EANUPCCtrlr::set_bearerBarStyle(short style) { eanupcParams->bearerBarStyle = style; }

// ---- plain stores -------------------------------------------------------------

void EANUPCCtrlr::set_text_f(uint8_t on) { eanupcParams->text_f = on; }
void EANUPCCtrlr::set_adText_f(uint8_t on) { eanupcParams->adText_f = on; }
void EANUPCCtrlr::set_quietZoneMark_f(uint8_t on) { eanupcParams->quietZoneMark_f = on; }

ASErr EANUPCCtrlr::set_symbolStyle(short style) {
  eanupcParams->symbolStyle = style;
  return kNoErr;
}

// ---- limited values -----------------------------------------------------------

ASErr EANUPCCtrlr::setLength(double* value, int index, double& field) {
  field = clampLength(value, minV[index], maxV[index], eanupcParams->scale);
  return kNoErr;
}

ASErr EANUPCCtrlr::set_scale(double* percent) {
  *percent = quox::clampValue(*percent, minV[kScale], maxV[kScale]);
  eanupcParams->scale = *percent / 100;
  return kNoErr;
}

ASErr EANUPCCtrlr::set_widthAdjust(double* value) {
  *value = quox::clampValue(*value, minV[kWidthAdjust], maxV[kWidthAdjust]);
  eanupcParams->widthAdjust = *value;
  return kNoErr;
}

ASErr EANUPCCtrlr::set_tracking(double* value) {
  *value = quox::clampValue(*value, minV[kTracking], maxV[kTracking]);
  eanupcParams->tracking = *value;
  return kNoErr;
}

ASErr EANUPCCtrlr::set_tHScale(double* value) {
  *value = quox::clampValue(*value, minV[kTHScale], maxV[kTHScale]);
  eanupcParams->tHScale = *value;
  return kNoErr;
}

ASErr EANUPCCtrlr::set_fontSize(double* size) {
  const double s = eanupcParams->scale;
  *size = quox::clampValue(*size, minV[kFontSize] * s, maxV[kFontSize] * s);
  eanupcParams->font.fontSize = s != 0 ? *size / s : *size;
  return kNoErr;
}

ASErr EANUPCCtrlr::set_dataBarHeight(double* v) { return setLength(v, kDataBar, eanupcParams->dataBarHeight); }
ASErr EANUPCCtrlr::set_centerMargin(double* v) { return setLength(v, kCenter, eanupcParams->centerMargin); }
ASErr EANUPCCtrlr::set_leftMargin(double* v) { return setLength(v, kLeft, eanupcParams->leftMargin); }
ASErr EANUPCCtrlr::set_rightMargin(double* v) { return setLength(v, kRight, eanupcParams->rightMargin); }
ASErr EANUPCCtrlr::set_topMargin(double* v) { return setLength(v, kTop, eanupcParams->topMargin); }
ASErr EANUPCCtrlr::set_bottomMargin(double* v) { return setLength(v, kBottom, eanupcParams->bottomMargin); }
ASErr EANUPCCtrlr::set_bearerBarWidth(double* v) { return setLength(v, kBearerWidth, eanupcParams->bearerBarWidth); }
ASErr EANUPCCtrlr::set_baseLinePos(double* v) { return setLength(v, kBaseLine, eanupcParams->baseLinePos); }
ASErr EANUPCCtrlr::set_guardBarHeight(double* v) { return setLength(v, kGuardBar, eanupcParams->guardBarHeight); }
ASErr EANUPCCtrlr::set_addonBarHeight(double* v) { return setLength(v, kAddonBar, eanupcParams->addonBarHeight); }
ASErr EANUPCCtrlr::set_adBaseLinePos(double* v) { return setLength(v, kAdBaseLine, eanupcParams->adBaseLinePos); }

// ---- font ---------------------------------------------------------------------

double EANUPCCtrlr::calcFontSize() { return quox::page::standardFontSize(eanupcParams->font, eanupcParams->scale); }

// ---- width and data -------------------------------------------------------------

void EANUPCCtrlr::getSymbolWidthInfo(char* text) {
  if (g->composedCodeStr[0] == 0) return quox::page::symbolWidthText(-1, text);
  quox::page::symbolWidthText(kind_.calcFullWidth(eanupcParams) * eanupcParams->scale, text);
}

void EANUPCCtrlr::getSymbolWidth(double* widthAt100, double* shownWidth) {
  *widthAt100 = kind_.calcFullWidth(eanupcParams);
  *shownWidth = *widthAt100 * eanupcParams->scale;
}

int EANUPCCtrlr::get_dataParams(char* data, char* addOn, char* checkText) {
  pToC(eanupcParams->data, sizeof eanupcParams->data, data, 256);
  pToC(eanupcParams->addonData, sizeof eanupcParams->addonData, addOn, 256);
  return quox::page::keepCode(kind_.makeupCode(eanupcParams, checkText));
}

int EANUPCCtrlr::set_dataParams(char* data, char* addOn, char* checkText) {
  auto& r = *eanupcParams;
  cToP(data, r.data, sizeof r.data);
  cToP(addOn, r.addonData, sizeof r.addonData);
  if (quox::page::keepCode(kind_.makeupCode(&r, checkText))) return 1;
  // A corrected check digit goes back into the page's text.
  if (r.data[0] == std::strlen(data)) pToC(r.data, sizeof r.data, data, 256);
  return 0;
}
