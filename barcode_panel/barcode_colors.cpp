// The colour slots of a barcode record head: picking a colour (from the current
// fill or the colour picker), one colour for all slots, grey levels, overprints.
#include <cstdio>
#include <cstring>

#include "barcode_panel/barcode_colors.h"
#include "barcode_panel/barcode_ctrlr.h"
#include "barcode_panel/page_messages.h"
#include "foundation/bc_colors.h"
#include "foundation/host_glue.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

// Every page shows the host's picker unless a test or front end installs another.
ColorPickerProc gColorPicker = quox::DisplayColorPicker_zlm;


AIColor blackGrey() {
  AIColor c;
  c.kind = kGrayColor;
  c.c.g.gray = 1.0;
  return c;
}

// The fill of the current path style as a barcode colour.
AIColor colourOfCurrentFill() {
  AIPathStyle style;
  AIPathStyleMap map;
  if (quox::GetCurrentPathStyle_zlm(&style, &map, nullptr) || !style.fillPaint) return blackGrey();
  AIColor c = style.fill.color;
  const bool processOk = (c.kind == kFourColor && c.c.f.cyan >= 0 && c.c.f.magenta >= 0 && c.c.f.yellow >= 0 &&
                          c.c.f.black >= 0) ||
                         (c.kind == kThreeColor && c.c.rgb.red >= 0 && c.c.rgb.green >= 0 && c.c.rgb.blue >= 0);
  if (c.kind == kGrayColor || c.kind == kCustomColor || c.kind == kPattern || c.kind == kGradient || processOk)
    return c;
  c.kind = kGrayColor;  // anything else keeps its components as read, as grey
  return c;
}

AIColorTag kindOfDocumentModel() {
  switch (quox::documentColorModel()) {
    case kDocGrayColor: return kGrayColor;
    case kDocRGBColor: return kThreeColor;
    default: return kFourColor;
  }
}

// The name of a named colour, or false when its object is gone or has none.
bool nameOfNamedColour(const AIColor& c, char* name, size_t size) {
  ai::UnicodeString text;
  ASErr err = kBadParameterErr;
  if (c.kind == kCustomColor && c.c.c.color) err = sAICustomColor->GetCustomColorName(c.c.c.color, text);
  else if (c.kind == kPattern && c.c.p.pattern) err = sAIPattern->GetPatternName(c.c.p.pattern, text);
  else if (c.kind == kGradient && c.c.b.gradient) err = sAIGradient->GetGradientName(c.c.b.gradient, text);
  if (err) return false;
  std::snprintf(name, size, "%.255s", text.as_UTF8().c_str());
  return true;
}

void copyWholeSlot(quox::_BARCODE_COMMON_DATA_* head, int slot) {
  for (int i = 0; i < quox::kBCColorSlotCount; ++i)
    if (i != slot) head->colors[i] = head->colors[slot];
}

}  // namespace

void setBarcodeColorPicker(ColorPickerProc picker) { gColorPicker = picker ? picker : quox::DisplayColorPicker_zlm; }

bool BarcodeCtrlr::pickupColor(quox::_AIColor_zlm_* colour, uint8_t optionKey) {
  AIColor picked;
  bool conversionFailed = false;
  if (optionKey) {
    picked = colourOfCurrentFill();
  } else {
    picked = colour->color;
    if (picked.kind == kCustomColor && quox::convertAICustommColor2AIColor(picked)) picked = blackGrey();
    const AIColorTag model = kindOfDocumentModel();
    if (picked.kind != model && (picked.kind == kGrayColor || picked.kind == kFourColor || picked.kind == kThreeColor)) {
      AIColor converted;
      converted.kind = model;
      if (quox::convertAIColor(picked, &converted)) conversionFailed = true;
      else picked = converted;
    }
    if (!gColorPicker(&picked)) return false;  // cancelled
  }
  char name[256] = {};
  const bool named = picked.kind == kCustomColor || picked.kind == kPattern || picked.kind == kGradient;
  if (named ? !nameOfNamedColour(picked, name, sizeof name) : conversionFailed) picked = blackGrey();
  colour->color = picked;
  std::memcpy(colour->name, name, sizeof colour->name);
  return true;
}

bool BarcodeCtrlr::set_color(quox::_AIColor_zlm_* colour, int slot, uint8_t optionKey) {
  if (!commonParams || slot < 0 || slot >= quox::kBCColorSlotCount) return false;
  *colour = commonParams->colors[slot].color;
  const bool taken = pickupColor(colour, optionKey);
  if (taken) commonParams->colors[slot].color = *colour;
  if (commonParams->sameColor_f) copyWholeSlot(commonParams, slot);
  return taken;
}

ASErr BarcodeCtrlr::set_colorSW(short choice, int slot) {
  if (!commonParams || slot < 0 || slot >= quox::kBCColorSlotCount) return kNoErr;
  commonParams->colors[slot].colorSW = choice == 1 ? 1 : 0;
  if (commonParams->sameColor_f) copyWholeSlot(commonParams, slot);
  return kNoErr;
}

bool BarcodeCtrlr::set_sameColor_f(uint8_t on, int slot) {
  if (!commonParams) return false;
  if (on && !sAIUser->YesNoAlert(message(PageMessage::SameColorQuestion))) return false;
  commonParams->sameColor_f = on ? 1 : 0;
  // Turning the switch off leaves every slot as the chosen one's copy too.
  if (slot >= 0 && slot < quox::kBCColorSlotCount) copyWholeSlot(commonParams, slot);
  return true;
}

ASErr BarcodeCtrlr::set_grayScale(double* percent, int slot) {
  if (*percent < 0 || *percent > 100) *percent = 100;
  if (commonParams && slot >= 0 && slot < quox::kBCColorSlotCount) {
    commonParams->colors[slot].grayScale = *percent / 100.0;
  }
  return kNoErr;
}

void BarcodeCtrlr::set_barOverprint_f(uint8_t on) {
  if (record()) record()->barOverprint_f = on ? 1 : 0;
}

void BarcodeCtrlr::set_textOverprint_f(uint8_t on) {
  if (record()) record()->textOverprint_f = on ? 1 : 0;
}
