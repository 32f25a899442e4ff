// Data-file steps the record-browsing modes share: opening a new file or a history
// entry with the mode's record loader and showing the result in the page, the data
// file's path as the page shows it, and the history's file names as page rows.
#pragma once

#include <functional>
#include <string>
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

// The data file's full path, or its folder without fullPath_f, into pathOut (1024 bytes).
void writeDataFilePath(char* pathOut, bool fullPath_f);

// The history's file names as the page's rows, each cut at a whole character.
std::vector<_FilePaths_> historyRows(const std::vector<std::string>& history);
// The history's file names to the page; an empty history sends nothing.
void sendHistoryToPage(KumihanCtrlr& ctrlr, bool updateRecord);

}  // namespace quox
