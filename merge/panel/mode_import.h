// Data-file steps the scattered-record and free-import controllers share: opening
// a new file or a history entry with the mode's record loader and showing the
// result in the page, and sending the history's file names to the page.
#pragma once

#include <functional>
#include <vector>

#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/record_list.h"

namespace quox {

constexpr char kOpenDataFileTitle[] = "UTF-8 または Shift_JIS コードのテキストファイルを開いてください。［組版QUOX6］";

// Reads the first record of the data file now set into rows; its status.
using ModeRecordLoader = std::function<ASErr(std::vector<_DataField_>& rows)>;

// index -1: the file chooser; else history entry `index` (relocated with retry_f).
// The rows go to the page, the path (or its folder without fullPath_f) into
// pathOut (1024 bytes). false when a newly chosen file did not load.
bool importModeDataFile(KumihanCtrlr& ctrlr, ai_int16 index, char* pathOut, bool fullPath_f, bool retry_f,
                        const ModeRecordLoader& load);

// The history's file names to the page; an empty history sends nothing.
void sendHistoryToPage(KumihanCtrlr& ctrlr, bool updateRecord);

}  // namespace quox
