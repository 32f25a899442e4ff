// register2DPages: the page makers of QR Code, Micro QR Code, Data Matrix and PDF417.
#include "barcode_panel/pages_2d.h"

#include "barcode_panel/datamatrix_page.h"
#include "barcode_panel/panel_registry.h"
#include "barcode_panel/pdf417_page.h"
#include "barcode_panel/qr_page.h"

void register2DPages() {
  registerBarcodePage(quox::BarcodeKind::QR, makeQRCtrlr);
  registerBarcodePage(quox::BarcodeKind::MicroQR, makeMicroQRCtrlr);
  registerBarcodePage(quox::BarcodeKind::DataMatrix, makeDataMatrixCtrlr);
  registerBarcodePage(quox::BarcodeKind::PDF417, makePDF417Ctrlr);
}
