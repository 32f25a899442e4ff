// The run a data-merge page's button asks for, as the engine's request: what the
// page shows (its data file, the encoding found for it, the separator chosen, the
// record and stop record, the arrangement) and what its confirmations settled (the
// run record). The command's options fill the same request (cli/merge_modes).
#pragma once

#include "merge/engine/merge_request.h"

class KumihanCtrlr;

namespace quox {

MergeRequest requestFromPage(const KumihanCtrlr& page, MergeMode mode, MergeForm form);

}  // namespace quox
