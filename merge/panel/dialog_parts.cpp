// The figures and controls the run dialogs share, and their modal run.
#include "merge/panel/dialog_parts.h"

#include <cstdio>
#include <cstring>

#include "merge/engine/assign_tags.h"

namespace quox::dialog {

// Supplies the run dialogs with their common texts, labels, buttons and modal loop. The text
// functions turn a batch record into wording, RunFigureLabels puts that wording on its labels, and
// runDialogWindow reduces the modal code to OK or Cancel. build must come before show, which
// writes through the label pointers.
std::string impositionText(const _BatchData_& data) { return data.skewers_f ? "串刺し" : "レコード順"; }

std::string hvNumsText(const _BatchData_& data) {
  char text[96];
  // Cells 2 by 5 in blocks 3 by 1 give "2 x 5 を 3 x 1". Four 16-bit numbers and the separators
  // stay well inside the 96 bytes.
  if (data.multiLayout_f)
    std::snprintf(text, sizeof text, "%hd x %hd を %hd x %hd", data.hrzCount, data.vrtCount, data.hrzCount2,
                  data.vrtCount2);
  else
    std::snprintf(text, sizeof text, "%hd x %hd", data.hrzCount, data.vrtCount);
  return text;
}

std::string forcePageBreakText(const _BatchData_& data, const char* assignTagKey) {
  // This case comes before the flag, so a stored page break is not announced where it has no
  // effect. The null test must precede strcmp.
  if (data.skewers_f && assignTagKey && std::strcmp(assignTagKey, kAssignTagKey_L) == 0) return "串刺し面付け時は無効";
  return data.forcePageBreak_f ? "あり" : "なし";
}

std::string longText(int64_t value) { return std::to_string(value); }

void RunFigureLabels::build(ui::View* content) {
  imposition = addLabel(content, "imposition", {160, 16, 200, 18});
  startRecNum = addLabel(content, "startRecNum", {160, 38, 90, 18});
  endRecNum = addLabel(content, "endRecNum", {270, 38, 90, 18});
  hvNums = addLabel(content, "hvNums", {160, 60, 200, 18});
  pageTotalNum = addLabel(content, "pageTotalNum", {160, 82, 200, 18});
  forcePageBreakInfo = addLabel(content, "forcePageBreakInfo", {160, 104, 200, 18});
}

// pageTotalNum is left for the dialog to fill in.
void RunFigureLabels::show(const _BatchData_& data, const char* assignTagKey) const {
  imposition->setStringValue(impositionText(data));
  startRecNum->setStringValue(longText(data.startRecNum));
  endRecNum->setStringValue(longText(data.endRecNum));
  hvNums->setStringValue(hvNumsText(data));
  forcePageBreakInfo->setStringValue(forcePageBreakText(data, assignTagKey));
}

ui::Label* addLabel(ui::View* parent, const char* id, ui::Rect frame, const char* text) {
  auto* label = parent->add<ui::Label>(text);
  label->setIdentifier(id);
  label->setFrame(frame);
  return label;
}

ui::Button* addButton(ui::View* parent, ui::ButtonKind kind, const char* id, const char* title, ui::Rect frame) {
  auto* button = parent->add<ui::Button>(kind, title);
  button->setIdentifier(id);
  button->setFrame(frame);
  return button;
}

int runDialogWindow(ui::Window& window, const char* title) {
  window.setTitle(title ? title : "");
  const int code = window.runModal();
  window.close();
  // A code other than OK is returned as Cancel.
  return code == ui::kModalResponseOK ? ui::kModalResponseOK : ui::kModalResponseCancel;
}

}  // namespace quox::dialog
