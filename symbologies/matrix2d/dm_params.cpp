// Data Matrix record make-up.
#include "symbologies/matrix2d/dm_params.h"

namespace quox {

DMEncodeOptions encodeOptionsOf(const _Params_DataMatrix_& record) {
  DMEncodeOptions o;
  o.GS1DataMatrix_f = record.GS1DataMatrix_f != 0;
  o.symbolShape = record.symbolShape;
  o.squareSymbolSize = record.squareSymbolSize;
  o.rectSymbolSize = record.rectSymbolSize;
  o.encodingScheme = record.encodingScheme;
  return o;
}

ASErr makeupCode_DataMatrix(_Params_DataMatrix_& record, DMEncodeResult& result, std::string* raw) {
  result = DMEncodeResult{};
  result.appliedSymbolSize = record.appliedSymbolSize;
  int32_t separator = 0;
  ASErr err = makeupCode_DataMatrix(record.data, sizeof record.data, record.exceptChars, encodeOptionsOf(record),
                                    result, &separator, raw);
  record.gs1Separator = separator;
  record.appliedSymbolSize = result.appliedSymbolSize;
  return err;
}

}  // namespace quox
