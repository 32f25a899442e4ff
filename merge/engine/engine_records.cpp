// Factory defaults of the arrangement record and the reset of the data-merge state.
#include "merge/engine/engine_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quox {

void setFactoryDefaults_Lay(_Params_Lay_& record) {
  record = _Params_Lay_{};
  std::snprintf(record.presetFileName, sizeof record.presetFileName, "%s", kRecordMatrixPresetFile);
}

void resetMergeState_Lay(QuoxGlobals& g) {
  g.dupTemplateForNullField_f = 0;
  g.mergeBCParams = nullptr;
  g.separatorKind = kSeparatorAuto;
  g.dataFilePath[0] = 0;
  g.stopRecNum_f = 0;
  g.stopRecNum = 1;
  g.dataEnd_f = 0;
  g.dataFilePos = 0;
  g.startRecNum = 1;
}

void setDataFilePath(QuoxGlobals& g, const std::string& path) {
  size_t n = std::min(path.size(), sizeof g.dataFilePath - 2);
  while (n > 0 && n < path.size() && (static_cast<unsigned char>(path[n]) & 0xC0) == 0x80) --n;
  std::memcpy(g.dataFilePath, path.data(), n);
  g.dataFilePath[n] = 0;
}

}  // namespace quox
