// PDF417 record make-up.
#include "symbologies/matrix2d/pdf417_params.h"

namespace quox {

ASErr makeupCode_PDF417(_Params_PDF417_& record, PDF417EncodeResult& result, std::string* raw) {
  result = PDF417EncodeResult{};
  result.appliedRowCount = record.appliedRowCount;
  result.appliedColumnCount = record.appliedColumnCount;
  result.appliedErrorLevel = record.appliedErrorLevel;
  const PDF417EncodeOptions o{record.symbolRowCount, record.symbolColumnCount, record.errorLevel,
                              record.encodingScheme};
  ASErr err = makeupCode_PDF417(record.data, record.exceptChars, o, result, raw);
  record.appliedRowCount = result.appliedRowCount;
  record.appliedColumnCount = result.appliedColumnCount;
  record.appliedErrorLevel = result.appliedErrorLevel;
  return err;
}

}  // namespace quox
