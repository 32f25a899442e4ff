// The adding-artboards run: the records laid out page after page, one page per
// artboard, new artboards placed beside and below the template artboard (or above
// or to its left when the canvas has no more room there), each named after the
// template artboard; limited to one page, the one-page run on the template artboard.
#pragma once

#include "merge/engine/batch_info.h"
#include "merge/engine/engine_records.h"

namespace quox {

// `data` filled by getBatchInfo_Lay just before. 0 when the positions are used up or
// the stop record was reached with data left; '!eOF' at the end of the data
// (dataEnd_f set); 'Cncl' at the canvas question; 'STOP' after a cancel (the run
// undone once); 'oVMa' when the host refuses an artboard; '!sKw' when skewer pages
// cannot all be placed (nothing changed); '!oPn', -1 or a host status.
ASErr generateObject_addingArtboard(const _Params_Lay_* params, _BatchData_* data, bool onePage);

// Artboards the run aims at: 1 for one page or a document that already has more
// than one; else the page maximum, raised to the page count when the dialog asked
// for it; never above the host's maximum.
int64_t targetArtboardCount(const _Params_Lay_& params, const _BatchData_& data, bool onePage);

}  // namespace quox
