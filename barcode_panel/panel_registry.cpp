// The page makers of the barcode panel and the registration of the kinds.
#include "barcode_panel/panel_registry.h"

#include "barcode_panel/book_ctrlr.h"
#include "barcode_panel/databar_ctrlr.h"
#include "barcode_panel/eanupc_ctrlr.h"
#include "barcode_panel/linear_pages.h"
#include "barcode_panel/live_barcode.h"
#include "barcode_panel/magz_ctrlr.h"
#include "barcode_panel/pages_2d.h"
#include "foundation/symbology_table.h"
#include "symbologies/databar/databar_params.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/linear/linear_registry.h"
#include "symbologies/matrix2d/dm_pdf417_registry.h"
#include "symbologies/matrix2d/qr_params.h"

namespace {

// The factory's slot takes a function with a reference parameter while the query wants a pointer;
// this adapter joins the two and passes the status through.
ASErr selectedKind(ai_int16& code) { return quox::getSelectedBarcodeKind(&code); }

}  // namespace

void registerBarcodePage(quox::BarcodeKind kind, BarcodeCtrlrMaker maker) { quox::setBarcodePageMaker(kind, maker); }

// False both for a code the kind table does not know and for a known kind whose page maker has not
// been registered yet, so the answer depends on registration having run.
bool barcodePageAvailable(ai_int16 kind) {
  const quox::SymbologyKind* row = quox::symbologyByPanelKind(kind);
  return row && row->pageMaker != nullptr;
}

void registerBarcodePanel() {
  registerBarcodePage(quox::BarcodeKind::JAN13, makeJAN13Ctrlr);
  registerBarcodePage(quox::BarcodeKind::JAN8, makeJAN8Ctrlr);
  registerBarcodePage(quox::BarcodeKind::UPCA, makeUPCACtrlr);
  registerBarcodePage(quox::BarcodeKind::UPCE, makeUPCECtrlr);
  registerBarcodePage(quox::BarcodeKind::Book, makeBOOKCtrlr);
  registerBarcodePage(quox::BarcodeKind::Magazine, makeMAGZCtrlr);
  ctrlrFactory().getSelectedBarcodeKind = selectedKind;
}

ASErr registerBarcodeKinds() {
  ASErr first = kNoErr;
  // The braced list runs all five registrations, from left to right, before the loop looks at the
  // first status. One failure therefore does not keep the later families from registering.
  for (ASErr err : {quox::ean_upc::registerEanUpcSymbologies(), quox::registerLinearSymbologies(),
                    quox::registerDataBarSymbologies(), quox::registerQRSymbologies(),
                    quox::registerDataMatrixPDF417Symbologies()})
    if (err && !first) first = err;
  // The pages are registered whatever the statuses were; the first error is still what the caller
  // gets.
  registerLinearPages();
  registerDataBarPages();
  register2DPages();
  registerBarcodePanel();
  return first;
}
