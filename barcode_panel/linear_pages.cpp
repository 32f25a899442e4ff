// registerLinearPages: the page makers of the linear kinds into the barcode panel.
#include "barcode_panel/code11_page.h"
#include "barcode_panel/code128_page.h"
#include "barcode_panel/code39_page.h"
#include "barcode_panel/code93_page.h"
#include "barcode_panel/itf_page.h"
#include "barcode_panel/nw7_page.h"
#include "barcode_panel/linear_pages.h"
#include "barcode_panel/panel_registry.h"
#include "barcode_panel/postal_page.h"
#include "barcode_panel/tof_page.h"

void registerLinearPages() {
  registerBarcodePage(quox::BarcodeKind::NW7, makeNW7Ctrlr);
  registerBarcodePage(quox::BarcodeKind::Code39, makeCODE39Ctrlr);
  registerBarcodePage(quox::BarcodeKind::Code128, makeCODE128Ctrlr);
  registerBarcodePage(quox::BarcodeKind::GS1_128, makeCODE128Ctrlr);
  registerBarcodePage(quox::BarcodeKind::Code11, makeCODE11Ctrlr);
  registerBarcodePage(quox::BarcodeKind::Code93, makeCODE93Ctrlr);
  registerBarcodePage(quox::BarcodeKind::ITF, makeITFCtrlr);
  registerBarcodePage(quox::BarcodeKind::Interleaved2of5, makeTwoOf5Ctrlr);
  registerBarcodePage(quox::BarcodeKind::Industrial2of5, makeCodeTOFCtrlr);
  registerBarcodePage(quox::BarcodeKind::Matrix2of5, makeMtrxTOFCtrlr);
  registerBarcodePage(quox::BarcodeKind::NEC2of5, makeNecTOFCtrlr);
  registerBarcodePage(quox::BarcodeKind::MSIPlessey, makeMSIPlssyCtrlr);
  registerBarcodePage(quox::BarcodeKind::JapanPost, makePOSTCtrlr);
  registerBarcodePage(quox::BarcodeKind::PostNet, makePostNetCtrlr);
}
