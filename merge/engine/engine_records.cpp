// Factory defaults of the arrangement record and the reset of the data-merge state.
#include "merge/engine/engine_records.h"

#include <cstdio>

namespace quox {

void setFactoryDefaults_Lay(_Params_Lay_& record) {
  record = _Params_Lay_{};
  std::snprintf(record.presetFileName, sizeof record.presetFileName, "%s", kRecordMatrixPresetFile);
}

void resetMergeState_Lay(MergeGlobals& g) {
  g.dupTemplateForNullField_f = 0;
  g.mergeBCParams = nullptr;
  g.separatorKind = kSeparatorAuto;
  g.dataFilePath.clear();
  g.stopRecNum_f = 0;
  g.stopRecNum = 1;
  g.dataEnd_f = 0;
  g.dataFilePos = 0;
  g.startRecNum = 1;
}

}  // namespace quox
