// `quox merge` through the record-layout page: the runs of the record layout as a
// person makes them (the mode's menu command, the arrangement typed into the page,
// the data file given to the file chooser, a run button, the dialogs filled from
// the options), the assignments written with the page's assign button
// (--assign), the selection's assignments as the page shows them
// (--show-assignments) and one record as the record list shows it (--record N).
#pragma once

#include <iosfwd>
#include <string>

#include "cli/merge_modes.h"

namespace CLI {
class App;
}
namespace quox::host {
class Host;
}
namespace ui {
class QueuedResponder;
}

namespace quox::cli {

struct LayoutPanelArgs {
  std::string assign;  // FIELD, heading:FIELD, heading-data:FIELD, page, page-mirror
  bool keepEmpty = false;
  std::string fit;  // MIN~MAX,START,SCALE[,shrink]
  bool showAssignments = false;
  long long record = 0;
};

void addLayoutPanelOptions(CLI::App* cmd, LayoutPanelArgs& p);

// One of --assign, --show-assignments, --record is asked for.
bool isLayoutPanelForm(const LayoutPanelArgs& p);
// "" when the options go together, else the usage message.
std::string checkLayoutPanelForm(const MergeArgs& a, const LayoutPanelArgs& p);
// The record-layout runs (one record, one page, artboards, batch, print) go through the page.
bool runsThroughLayoutPanel(const MergeArgs& a);

// --assign, --show-assignments or --record on the open template; listings go to `out`.
void runLayoutPanelForm(host::Host& host, ui::QueuedResponder& responder, const MergeArgs& a,
                        const LayoutPanelArgs& p, MergeOutcome& out, std::ostream& listing);
// A record-layout run through the page on the open template.
void runLayoutThroughPanel(host::Host& host, ui::QueuedResponder& responder, const MergeArgs& a, MergeOutcome& out);

}  // namespace quox::cli
