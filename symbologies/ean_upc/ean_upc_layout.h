// Layout of JAN-13, JAN-8, UPC-A and UPC-E into a PI: background and bearer bars, bars at data,
// guard and add-on heights, human-readable text styles 0 to 4, quiet-zone marks, the bearer
// origin rule, scale and placement.
#pragma once

#include "foundation/composed_code.h"

#include "foundation/barcode_records.h"
#include "symbologies/ean_upc/ean_upc_common.h"
#include "symbologies/ean_upc/ean_upc_records.h"

namespace quox::ean_upc {

// What the layout reads besides the record: the code's texts and the preference "old origin
// with bearer bars" (the art state's, which its owner fills from the preferences record).
struct EanUpcLayoutInput {
  std::string_view composedCode;
  std::string_view typedData;
  std::string_view typedAddon;
  bool oldOriginWithBearerbar = false;
};

// The layout of a kind into a PI that was sized for it; always 0. The path count is lowered when
// a bearer style has width 0; the text count becomes the number of texts made.
ASErr formEanUpc(const EanUpcKindInfo& info, const _Params_EANUPC_& rec, const EanUpcLayoutInput& in, PI* pi,
                 const AIRealMatrix& matrix);

}  // namespace quox::ean_upc

// JAN-13's layout of a composed code, with or without the older bearer origin.
ASErr formJAN13(const quox::_Params_EANUPC_* record, const quox::ComposedCode& code, quox::PI* pi,
                const AIRealMatrix* matrix, bool oldOriginWithBearerbar = false);
