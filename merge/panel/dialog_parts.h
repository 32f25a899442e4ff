// What the batch, batch-print and adding-artboards dialogs share: the figures of
// the coming run as their labels show them, the controls they are built from, and
// the modal run of a dialog window.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/UIWidgets.h"
#include "merge/engine/batch_info.h"

namespace quox::dialog {

// "串刺し" with skewers, else "レコード順".
std::string impositionText(const _BatchData_& data);
// "%hd x %hd", or with two levels "%hd x %hd を %hd x %hd" (cells, then blocks).
std::string hvNumsText(const _BatchData_& data);
// Heading page breaks: "串刺し面付け時は無効" for a record-layout run with skewers
// (whose stacked pages cannot break), else "あり" or "なし".
std::string forcePageBreakText(const _BatchData_& data, const char* assignTagKey);
std::string longText(int64_t value);

// The labels every run dialog has; shows the record range, the arrangement and the
// heading rule (the page count differs between the dialogs).
struct RunFigureLabels {
  ui::Label *imposition = nullptr, *startRecNum = nullptr, *endRecNum = nullptr, *hvNums = nullptr,
            *pageTotalNum = nullptr, *forcePageBreakInfo = nullptr;
  void build(ui::View* content);
  void show(const _BatchData_& data, const char* assignTagKey) const;
};

ui::Label* addLabel(ui::View* parent, const char* id, ui::Rect frame, const char* text = "");
ui::Button* addButton(ui::View* parent, ui::ButtonKind kind, const char* id, const char* title, ui::Rect frame);

// Titles the window, runs it modally until OK or Cancel stops it, closes it and
// returns the code: 0 OK, 1 Cancel. A run nobody answers counts as Cancel, so an
// unattended dialog never starts a run.
int runDialogWindow(ui::Window& window, const char* title);

}  // namespace quox::dialog
