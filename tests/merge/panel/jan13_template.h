// A JAN-13 barcode drawn into the current document from data and add-on, tagged
// as the barcode page tags new barcodes.
#pragma once

#include <cstring>
#include <string>

#include "foundation/art_builder.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "tests/support/global_art.h"

namespace quox::test {

inline ASErr drawJan13(const std::string& data, const std::string& addon, AIArtHandle& made) {
  _Params_EANUPC_ r;
  ean_upc::setFactoryValuesEanUpc(ean_upc::kJAN13Info, &r);
  r.data[0] = uint8_t(data.size());
  std::memcpy(r.data + 1, data.data(), data.size());
  r.addonData[0] = uint8_t(addon.size());
  std::memcpy(r.addonData + 1, addon.data(), addon.size());
  const MadeCode code = symbologyByCode(0)->ops.makeupCode(&r);
  AIRealMatrix m;
  m.tx = 20, m.ty = 700;
  void* saved = g->paramsSlots[0];
  g->replaceBCArt = nullptr;
  g->paramsSlots[0] = &r;  // new barcodes are tagged from the kind's panel record
  const ASErr err = quox::test::genBarcodeOnGlobalArt(*symbologyByCode(0), 0, &r, code, m, 0).err;
  g->paramsSlots[0] = saved;
  made = g->replaceBCArt;
  return err;
}

}  // namespace quox::test
