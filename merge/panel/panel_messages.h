// The data-merge pages' alerts, questions, notices and tips, one table with a stable id
// for each, by which the pages raise them and tests recognise them. The texts are the
// system's own. What the merge engine says itself stays with the engine.
#pragma once

#include <cstdint>

namespace quox {

enum class PanelMessage : uint16_t {
  SelectTemplate,
  DoneAdding,
  Done,
  NoDataFile,
  NoDataForName,
  SeveralArtboards,
  SeveralDocuments,
  LastRecord,
  ChooseField,
  CheckRecordNumbers,
  LayoutSkewerQuestion,
  LayoutArtboardNameTips,
  LayoutFileNameTips,
  RemoveAssignQuestion,
  SerialSkewerQuestion,
  SerialArtboardNameTips,
  SerialFileNameTips,
  UserCheckDigit,
  RemoveHistoryEntryQuestion,
  ClearHistoryQuestion,
  TextAdjustNotAssigned,
  DoubleSidedPrint,
  Count,  // not a message: the number of them
};

// The text of a message; "" for an id outside the table.
const char* panelMessage(PanelMessage id);

}  // namespace quox
