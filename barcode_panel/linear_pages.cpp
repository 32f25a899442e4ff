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
  registerBarcodePage(6, makeNW7Ctrlr);
  registerBarcodePage(7, makeCODE39Ctrlr);
  registerBarcodePage(8, makeCODE128Ctrlr);
  registerBarcodePage(9, makeCODE128Ctrlr);
  registerBarcodePage(10, makeCODE11Ctrlr);
  registerBarcodePage(11, makeCODE93Ctrlr);
  registerBarcodePage(12, makeITFCtrlr);
  registerBarcodePage(13, makeTwoOf5Ctrlr);
  registerBarcodePage(14, makeCodeTOFCtrlr);
  registerBarcodePage(15, makeMtrxTOFCtrlr);
  registerBarcodePage(16, makeNecTOFCtrlr);
  registerBarcodePage(17, makeMSIPlssyCtrlr);
  registerBarcodePage(18, makePOSTCtrlr);
  registerBarcodePage(19, makePostNetCtrlr);
}
