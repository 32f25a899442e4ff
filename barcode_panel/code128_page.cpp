// The Code 128 and GS1-128 page: controller and view.
#include "barcode_panel/code128_page.h"

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_messages.h"
#include "host/sdk/AIUser.h"
#include "shell/ui_utils.h"
#include "symbologies/linear/code128.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;
using R = quox::_Params_CODE128_;

// Connects the Code 128 and GS1-128 page to one settings record. Edits go from the view's
// dataAction to set_dataParams, which stores them and checks the record; the way back runs through
// get_dataParams and sendData. The flag fixed at construction decides which controls are visible,
// which code set is stored and whether corrected text returns to the field. A refresh forces the
// record to match that flag before showing it, and the payment switch then chooses between the two
// tips and enables the leading controls.
constexpr const char* kFeeProxyTips =
    "「標準料金代理収納」オプション時には数字以外の記号は目視用の区切りとし、符号化はされません。データ末尾の専用チェックデジットは自動付加または確認（必要なら訂正）されます。";
constexpr const char* kAITips =
    "データの途中に可変長扱いのアプリケーション識別子 AI を含む場合には AI 部を ( ) で囲むか、AI とデータ領域との間にスペースを入れてください。それらのキャラクタは符号化されません。";

}  // namespace

// ---- controller -----------------------------------------------------------------

CODE128Ctrlr::CODE128Ctrlr(ai_int16 kind, void** slot, uint8_t gs1) : gs1_f(gs1) {
  // The GS1-128 kind's own set-up makes its record a GS1 one.
  openPage(kind, slot, code128Params, std::make_unique<BarcodeQUOX5_CODE128ViewController>());
}

int CODE128Ctrlr::get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars,
                                 uint8_t* gs1, short* codeSet) {
  dataOut(data);
  exceptOut(exceptChars);
  *gs1 = code128Params->gs1_f;
  *codeSet = code128Params->codeSet;
  // The make-up may correct the record's GS1 data; what is shown stays as stored.
  return quox::page::keepCode(quox::makeupCode_CODE128(code128Params, CheckTextOut(cdText)));
}

// The data span works both ways: it is read here as typed text and, for valid GS1 data,
// overwritten with the record's text. A return of 1 leaves it as typed, so the user can go on
// editing what was rejected.
int CODE128Ctrlr::set_dataParams(std::span<char> data, std::span<char> cdText, const char* exceptChars, uint8_t gs1,
                                 short codeSet) {
  dataIn(quox::cStrView(data));
  exceptIn(exceptChars);
  code128Params->gs1_f = gs1;
  // GS1 data takes the automatic code set whatever the caller passes. This must be stored before
  // the make-up runs, because the make-up works from the record.
  code128Params->codeSet = gs1 ? quox::code_set::kAuto : codeSet;
  if (quox::page::keepCode(quox::makeupCode_CODE128(code128Params, CheckTextOut(cdText)))) return 1;
  if (code128Params->gs1_f) dataOut(data);
  return 0;
}

// The question comes before the record is touched, so a refusal needs no undoing here; the caller
// puts the check box back.
int CODE128Ctrlr::set_feeProxy_f(uint8_t on) {
  if (!sAIUser->YesNoAlert(message(on ? PageMessage::FeeProxyOnQuestion : PageMessage::FeeProxyOffQuestion)))
    return 0;
  // The switch has to be in the record before the preset is loaded, since the defaults applied
  // depend on it.
  code128Params->feeProxy_f = on ? 1 : 0;
  loadBarcodePreset(-2, code128Params);  // the reader keeps the switch and applies its variant's defaults
  SendUIItemsIfSelectedThenUpdateObject();
  return 1;
}

ASErr CODE128Ctrlr::set_minModWidth(double* value) {
  return setLength(value, 0, quox::kMaxLengthMM, &code128Params->minModWidth);
}

ASErr CODE128Ctrlr::set_textLeadingRatio(double* percent) {
  *percent = quox::clampValue(*percent, 2, 10000);
  // The page works in percent and the record in a ratio: 120 is stored as 1.2, and an entry of 1
  // is first raised to 2 and stored as 0.02. The limited percentage also goes back to the caller.
  code128Params->textLeadingRatio = *percent / 100;
  return kNoErr;
}

QUOX4PanelCtrlr* makeCODE128Ctrlr(ai_int16 kind, void** slot) {
  // The flag comes from the panel kind, not from the record, so a record with the other setting
  // cannot change which page opens.
  return pageOrNothing(new CODE128Ctrlr(kind, slot, kind == quox::panelKindOf(quox::BarcodeKind::GS1_128) ? 1 : 0));
}

// ---- view -----------------------------------------------------------------------

void BarcodeQUOX5_CODE128ViewController::loadView() {
  LinearPageView::loadView();
  R* r = ctrlr()->code128Params;
  feeProxy_f = addCheck("feeProxy_f", "標準料金代理収納用");
  feeProxy_f->setAction([this](ui::Control*) { feeProxyAction(); });
  codeSetLabel = addLabel("codeSetLabel", "コードセット");
  nextY_ += 20;
  codeSet = root_->add<ui::RadioMatrix>();
  codeSet->setIdentifier("codeSet");
  // The row number is stored as the code set and used again to select the row, so the order of
  // these items must agree with the code set values. Row 4, the manual one, is also tested by
  // number elsewhere in this view.
  codeSet->addItems({"自動", "自動 (A)", "自動 (B)", "自動 (C)", "手動"});
  codeSet->selectCellAtRow(0);
  codeSet->setAction([this](ui::Control* sender) { dataAction(sender); });
  impTips = addLabel("impTips", kAITips);
  nextY_ += 20;
  addExceptChars();
  impFuncCode = addPullDown("impFuncCode", "ファンクションコード挿入", FuncCodeDescriptor_ZLMUIUtils, 8,
                            [this](int i) { Utils::insertFuncCodeIndex(i, data); });
  addCtrlCodeMenu();
  addNumber(minModWidth, minModWidthStepper, "minModWidth", [this](double* v) { ctrlr()->set_minModWidth(v); },
            &r->minModWidth, Shown::Scaled, true, 0.01);
  textLeadingLabel = addLabel("textLeadingLabel", "行送り(%)");
  // The leading is shown in percent of the font size; it leaves the width alone.
  bindNumber(textLeadingRatio, textLeadingRatioStepper, "textLeadingRatio",
             [this](double* v) { ctrlr()->set_textLeadingRatio(v); }, false);
}

void BarcodeQUOX5_CODE128ViewController::awakeFromNib() {
  LinearPageView::awakeFromNib();
  Utils::validateStepper(textLeadingRatioStepper, -kUnboundedStep, kUnboundedStep, 1);
  // The controls must exist before they can be hidden. The controller's GS1 flag is const, so this
  // choice holds for the life of the page.
  switchDataUIItems();
}

void BarcodeQUOX5_CODE128ViewController::switchDataUIItems() {
  const bool gs1 = ctrlr()->gs1_f != 0;
  codeSetLabel->setHidden(gs1);
  codeSet->setHidden(gs1);
  impTips->setHidden(!gs1);
  impFuncCode->setHidden(gs1);
  // Function codes can be inserted by hand only in the manual code set. Changing the code set or
  // refreshing the page updates this state again.
  impFuncCode->setEnabled(!gs1 && codeSet->selectedRow() == 4);
  impCtrlCode->setHidden(gs1);
  feeProxy_f->setHidden(!gs1);
  for (ui::Control* c : std::initializer_list<ui::Control*>{textLeadingLabel, textLeadingRatio, textLeadingRatioStepper})
    c->setHidden(!gs1);
}

void BarcodeQUOX5_CODE128ViewController::switchDataUIItems2() {
  const bool fee = ctrlr()->code128Params->feeProxy_f != 0;
  impTips->setStringValue(fee ? kFeeProxyTips : kAITips);
  Utils::setEnabledLabel(textLeadingLabel, fee);
  textLeadingRatio->setEnabled(fee);
  textLeadingRatioStepper->setEnabled(fee);
}

void BarcodeQUOX5_CODE128ViewController::sendParameters() {
  R* r = ctrlr()->code128Params;
  // The record follows the page's kind, whatever a preset or a tag brought in.
  if (ctrlr()->gs1_f) {
    r->gs1_f = 1;
    r->codeSet = quox::code_set::kAuto;
  } else {
    r->feeProxy_f = 0;
  }
  // The base class runs after the corrections above, so it works from a record that already fits
  // the page's kind.
  LinearPageView::sendParameters();
  feeProxy_f->setState(r->feeProxy_f ? 1 : 0);
  switchDataUIItems2();
  // The stored ratio is turned back into percent, the reverse of set_textLeadingRatio: 1.2 is
  // shown as 120.
  Utils::storeNoUintsValue(r->textLeadingRatio * 100, textLeadingRatio, textLeadingRatioStepper);
  if (!ctrlr()->gs1_f) impFuncCode->setEnabled(r->codeSet == quox::code_set::kManual);
}

void BarcodeQUOX5_CODE128ViewController::sendData() {
  PageData d;
  uint8_t gs1 = 0;
  short mode = 0;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, d.except, &gs1, &mode);
  showTexts(d, invalid);
  if (!ctrlr()->gs1_f) codeSet->selectCellAtRow(mode);
}

void BarcodeQUOX5_CODE128ViewController::dataAction(ui::Control* sender) {
  PageData d;
  beginDataAction(sender, d, 248);
  const uint8_t gs1 = ctrlr()->gs1_f;
  short mode = 0;
  if (!gs1) {
    mode = static_cast<short>(codeSet->selectedRow());
    // The menu follows a click on the code set at once, whether or not the data then proves valid.
    if (sender == codeSet) impFuncCode->setEnabled(mode == 4);
  }
  const int invalid = ctrlr()->set_dataParams(d.data, d.check, d.except, gs1, mode);
  dataDone(d, invalid);
}

void BarcodeQUOX5_CODE128ViewController::feeProxyAction() {
  // The new state is read before the focus is dropped, so nothing that ending an edit does to the
  // page can alter the choice being handled.
  const bool on = isOn(feeProxy_f);
  killFocus();
  if (!ctrlr()->set_feeProxy_f(on ? 1 : 0)) {
    feeProxy_f->setState(on ? 0 : 1);  // declined: as before the click
    return;
  }
  // The controller has refreshed the page and, with live on, regenerated already.
  switchDataUIItems2();
}
