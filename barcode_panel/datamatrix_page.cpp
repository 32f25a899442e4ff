// The Data Matrix page: controller and view.
#include "barcode_panel/datamatrix_page.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "barcode_panel/page_messages.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "host/sdk/AIUser.h"
#include "shell/ui_utils.h"
#include "symbologies/matrix2d/dm_data.h"
#include "symbologies/matrix2d/dm_tables.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;
using namespace quox::page2d;
using R = quox::_Params_DataMatrix_;

// Tells the user to put application identifiers in ( ), which are not encoded themselves. The
// label is enabled only while GS1 is on.
constexpr const char* kGS1Tips =
    "アプリケーション識別子 AI は ( ) で囲んでください。それらのキャラクタは符号化されません。";

// Sizes or schemes no menu item shows are taken as automatic.
void menuValuesOf(R& r) {
  // Automatic and 0 to hi are kept, anything else becomes automatic. This also catches the
  // separator: item 1 less 2 is -1, which is no size. The record itself is changed, both when the
  // page reads it and when it stores.
  auto automaticUnless = [](int16_t& v, int hi) {
    if (v != quox::kAutomatic_DataMatrix && (v < 0 || v > hi)) v = quox::kAutomatic_DataMatrix;
  };
  if (r.symbolShape != quox::dm_shape::kRectangle) r.symbolShape = quox::dm_shape::kSquare;
  automaticUnless(r.squareSymbolSize, quox::kSquareSizeCount_DataMatrix - 1);
  automaticUnless(r.rectSymbolSize, quox::kRectSizeCount_DataMatrix - 1);
  automaticUnless(r.encodingScheme, static_cast<int>(quox::DMScheme::Base256));
  if (r.moduleShape < 0 || r.moduleShape > int16_t(quox::ModuleShape::AllDots))
    r.moduleShape = int16_t(quox::ModuleShape::Line);
}

// The size menu of a shape: item 0 automatic, item 1 a separator, item s + 2 size s.
void fillSizeMenu(ui::PopUpButton* p, int from, int count) {
  // Size s of the menu is row from + s of the symbol table. The square sizes come first there, so
  // the rectangular menu starts at the number of square sizes.
  p->removeAllItems();
  p->addItem("自動");
  p->addSeparatorItem();
  for (int i = from; i < from + count; ++i) {
    const quox::ECC200Attr& a = quox::ECC200_SymbolAttr[size_t(i)];
    p->addItem(std::to_string(a.symbolRows) + " x " + std::to_string(a.symbolCols));
  }
  p->selectItemAtIndex(0);
}

}  // namespace

// ---- controller -------------------------------------------------------------------

DataMatrixCtrlr::DataMatrixCtrlr(ai_int16 kind, void** slot) {
  // The view is passed as a unique_ptr, so its ownership goes to openPage.
  openPage(kind, slot, dmParams, std::make_unique<BarcodeQUOX5_DataMatrixViewController>());
}

// Builds the symbol from the record and reports on it. The ready mark is published on every path,
// before either return. The result says whether the code could be made; the text is "?" also when
// a code exists but its applied size is outside the table, which must not be indexed then.
bool DataMatrixCtrlr::check(std::span<char> capacityInfo) {
  const quox::DataMatrixCode code = quox::makeupCode_DataMatrix(dmParams);
  quox::page2d::publishReadyMark(code.ready);
  const int applied = code.encoded.appliedSymbolSize;
  if (!code || applied < 0 || applied >= quox::kSymbolSizeCount_DataMatrix) {
    quox::setCStr(capacityInfo, "?");
    return bool(code);
  }
  // The ratio to three decimals, halves away from zero, shown in percent.
  const double rounded = std::round(double(code.encoded.fillRatio) * 1000) / 1000;
  const quox::ECC200Attr& a = quox::ECC200_SymbolAttr[size_t(applied)];
  // A fill ratio of 0.8766 is rounded to 0.877 and shown as 87.7 %. The text is cut to the
  // caller's buffer if it is longer.
  std::snprintf(capacityInfo.data(), capacityInfo.size(), " %.1f %% （サイズ: %d x %d）", rounded * 100, a.symbolRows, a.symbolCols);
  return true;
}

int DataMatrixCtrlr::get_dataParams(UIItemVal_DataMatrix* v) {
  R& r = *dmParams;
  // The record is brought to menu values first, so that adding 2 below gives an item that exists:
  // automatic is item 0, size 3 is item 5.
  menuValuesOf(r);
  v->GS1DataMatrix_f = r.GS1DataMatrix_f;
  v->GS1TextLines_f = r.GS1TextLines_f;
  v->symbolShape = r.symbolShape;
  // Only the size of the current shape is filled in; the other member keeps its earlier value and
  // must not be used.
  if (r.symbolShape == quox::dm_shape::kRectangle) v->rectSymbolSize = static_cast<short>(r.rectSymbolSize + 2);
  else v->squareSymbolSize = static_cast<short>(r.squareSymbolSize + 2);
  v->encodingScheme = static_cast<short>(r.encodingScheme + 2);
  quox::setCStr(v->exceptChars, quox::cStrView(r.exceptChars));
  const bool valid = check(v->capacityInfo);
  quox::setCStr(v->data, quox::cStrView(r.data));
  return valid ? 0 : 1;
}

int DataMatrixCtrlr::set_dataParams(UIItemVal_DataMatrix* v, uint8_t* converted) {
  R& r = *dmParams;
  // The conversion works on a local copy. On a refusal the record, the caller's text and
  // *converted are all untouched, so the caller has to set *converted beforehand.
  std::string data(v->data);
  bool rewrote = false;
  if (!descriptorsWithin(data, kMaxDataDataMatrix, quox::checkNonPrintCharIn_DataMatrix,
                         [](char* t, int16_t form, size_t size) { return quox::ctrlCodeToDescriptor_DataMatrix(t, form, size); },
                         &rewrote))
    return kDataRefused2D;
  quox::setCStr(r.data, data);
  r.symbolShape = v->symbolShape == quox::dm_shape::kRectangle ? quox::dm_shape::kRectangle : quox::dm_shape::kSquare;
  // The other shape keeps its stored size, so it is still there when the user switches back.
  if (r.symbolShape == quox::dm_shape::kRectangle) r.rectSymbolSize = static_cast<int16_t>(v->rectSymbolSize - 2);
  else r.squareSymbolSize = static_cast<int16_t>(v->squareSymbolSize - 2);
  r.encodingScheme = static_cast<int16_t>(v->encodingScheme - 2);
  r.GS1DataMatrix_f = v->GS1DataMatrix_f ? 1 : 0;
  quox::setCStr(r.exceptChars, quox::cStrView(v->exceptChars));
  // Must come before check: a separator or an empty selection gives a negative number other than
  // automatic, and the symbol is to be built from cleaned values.
  menuValuesOf(r);
  *converted = rewrote ? 1 : 0;
  if (rewrote) quox::setCStr(v->data, data);
  // 0 means a symbol was made, 1 that the data was stored but gives none. A refusal has its own
  // code above.
  return check(v->capacityInfo) ? 0 : 1;
}

void DataMatrixCtrlr::getSymbolSizeInfo(char* text, size_t size) {
  const R& r = *dmParams;
  const int applied = r.appliedSymbolSize;
  // Without a valid applied size there is no table row to measure, and -1 for both sides is passed
  // on instead.
  if (applied < 0 || applied >= quox::kSymbolSizeCount_DataMatrix) {
    sizeText(-1, -1, text, size);
    return;
  }
  const quox::ECC200Attr& a = quox::ECC200_SymbolAttr[size_t(applied)];
  // The quiet zone counts on both sides: 20 columns, a quiet zone of 2 and modules of 0.5 give (20
  // + 4) * 0.5 = 12. Width comes before height.
  sizeText((a.symbolCols + 2.0 * r.quietModuleWidth) * r.moduleSize,
           (a.symbolRows + 2.0 * r.quietModuleWidth) * r.moduleSize, text, size);
}

int DataMatrixCtrlr::set_GS1DataMatrix_f(uint8_t on) {
  // A "no" returns 0 with the record unchanged, and the view then turns its check box back.
  if (!sAIUser->YesNoAlert(
          message(on ? PageMessage::GS1DataMatrixOnQuestion : PageMessage::GS1DataMatrixOffQuestion)))
    return 0;
  dmParams->GS1DataMatrix_f = on ? 1 : 0;
  loadBarcodePreset(-2, dmParams);  // keeps the switch, brings its sample data
  SendUIItemsIfSelectedThenUpdateObject();
  return 1;
}

QUOX4PanelCtrlr* makeDataMatrixCtrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new DataMatrixCtrlr(kind, slot));
}

// ---- view -------------------------------------------------------------------------

UIItemVal_DataMatrix BarcodeQUOX5_DataMatrixViewController::values;

void BarcodeQUOX5_DataMatrixViewController::loadView() {
  Page2DView::loadView();
  auto toData = [this](ui::Control* sender) { dataAction(sender); };
  GS1DataMatrix_f = addCheck("GS1DataMatrix_f", "GS1 DataMatrix");
  // This box does not use dataAction directly, because the user is asked first and may decline.
  GS1DataMatrix_f->setAction([this](ui::Control*) { GS1Action(); });
  symbolShape = root_->add<ui::RadioMatrix>();
  symbolShape->setIdentifier("symbolShape");
  // The row number is used as the shape value, so square must stay row 0 and rectangle row 1.
  symbolShape->addItems({"正方形", "長方形"});
  symbolShape->selectCellAtRow(0);
  symbolShape->setAction(toData);
  squareSymbolSize = addPopUp("squareSymbolSize", {});
  fillSizeMenu(squareSymbolSize, 0, quox::kSquareSizeCount_DataMatrix);
  squareSymbolSize->setAction(toData);
  rectSymbolSize = addPopUp("rectSymbolSize", {});
  fillSizeMenu(rectSymbolSize, quox::kSquareSizeCount_DataMatrix, quox::kRectSizeCount_DataMatrix);
  rectSymbolSize->setAction(toData);
  encodingScheme = addPopUp("encodingScheme", {"自動"});
  encodingScheme->addSeparatorItem();
  // The order follows the scheme numbers, shifted by 2 for the automatic item and the separator:
  // ASCII is scheme 0 at item 2, C40 scheme 1 at item 3.
  encodingScheme->addItems({"ASCII", "C40", "Text", "X12", "EDIFACT", "Base 256"});
  encodingScheme->setAction(toData);
  impTips = addLabel("impTips", kGS1Tips);
  nextY_ += 20;
  addExceptChars();
  addLatin1Menu();
  addGS1TextLines();
  addModuleSize();
  addQuietZone();
  addModuleShape();
}

void BarcodeQUOX5_DataMatrixViewController::switchSymbolUIItemsByShape(long shape) {
  squareSymbolSize->setHidden(shape == 1);
  rectSymbolSize->setHidden(shape != 1);
}

// Reads the GS1 box, so the box must be up to date before the call. Control codes and Latin-1
// characters can be inserted only while GS1 is off.
void BarcodeQUOX5_DataMatrixViewController::switchDataUIItems() {
  const bool gs1 = isOn(GS1DataMatrix_f);
  impTips->setEnabled(gs1);
  impCtrlCode->setEnabled(!gs1);
  impLatin1GRChar->setEnabled(!gs1);
  switchGS1UIItems(gs1);
}

void BarcodeQUOX5_DataMatrixViewController::sendData() {
  const int invalid = ctrlr()->get_dataParams(&values);
  showData(values.data);
  symbolShape->selectCellAtRow(values.symbolShape);
  switchSymbolUIItemsByShape(values.symbolShape);
  // Only the menu of the current shape is set, since get_dataParams filled in only that size.
  if (values.symbolShape == quox::dm_shape::kRectangle) rectSymbolSize->selectItemAtIndex(values.rectSymbolSize);
  else squareSymbolSize->selectItemAtIndex(values.squareSymbolSize);
  encodingScheme->selectItemAtIndex(values.encodingScheme);
  GS1DataMatrix_f->setState(values.GS1DataMatrix_f ? 1 : 0);
  GS1TextLines_f->setState(values.GS1TextLines_f ? 1 : 0);
  showExceptChars(values.exceptChars, true);
  showResult(values.capacityInfo, invalid == 0);
}

// sendData sets the GS1 box that switchDataUIItems reads, so it has to run first. The default font
// is settled before the common values are shown.
void BarcodeQUOX5_DataMatrixViewController::sendParameters() {
  Page2DView::sendParameters();
  quox::setDefaultFont(page2D()->fields().font, 0, false);
  sendData();
  showCommonValues();
  switchDataUIItems();
}

void BarcodeQUOX5_DataMatrixViewController::dataAction(ui::Control* sender) {
  endEditingUnlessText(sender);
  // If the data cannot be read the action ends here, before anything is passed to the controller.
  if (!readData(values.data)) return dataLiveUpdate(false);
  // Any row but 1, no selection included, counts as square.
  const long shape = symbolShape->selectedRow() == 1 ? 1 : 0;
  if (sender == symbolShape) switchSymbolUIItemsByShape(shape);
  values.symbolShape = static_cast<short>(shape);
  if (shape == 1) values.rectSymbolSize = static_cast<short>(rectSymbolSize->indexOfSelectedItem());
  else values.squareSymbolSize = static_cast<short>(squareSymbolSize->indexOfSelectedItem());
  values.encodingScheme = static_cast<short>(encodingScheme->indexOfSelectedItem());
  values.GS1DataMatrix_f = isOn(GS1DataMatrix_f) ? 1 : 0;
  readExceptChars(values.exceptChars);
  uint8_t converted = 0;
  const int result = ctrlr()->set_dataParams(&values, &converted);
  // A refused edit stops before the page is filled from values, which the controller did not
  // accept.
  if (refusedEdit(result)) return;
  showExceptChars(values.exceptChars, true);
  finishEdit(converted, values.data, values.capacityInfo, result);
}

// The box has already changed when this runs. If the user declines it is set back and nothing else
// happens. Otherwise the menus are switched and dataAction passes the page's values to the
// controller, as after any other edit.
void BarcodeQUOX5_DataMatrixViewController::GS1Action() {
  killFocus();
  const bool on = isOn(GS1DataMatrix_f);
  if (!ctrlr()->set_GS1DataMatrix_f(on ? 1 : 0)) {
    GS1DataMatrix_f->setState(on ? 0 : 1);
    return;
  }
  switchDataUIItems();
  dataAction(GS1DataMatrix_f);
}
