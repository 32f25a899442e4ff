// The start every `quox merge` form shares, and its failure message: the plug-in loaded into the headless host
// and the template opened as the current document.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AIArt.h"

namespace quox::host {
class Host;
}

namespace quox::cli {

// Loads the plug-in and opens the template; "" when both went well, else the line
// that tells the user which of them failed and why.
std::string startMergeHost(host::Host& host, const std::string& templatePath);

// Tells the user why a merge stopped ("quox merge: why") and gives back the exit code.
int fail(const std::string& why, int code = 1);

// Why the open template has no object of the name: the reader left it out (and what it
// is), or no object has it.
std::string noObjectNamed(const std::string& name);

// The current document's number of artboards (1 when it cannot be read).
int32_t artboardCount();

// Whether the object, or an object inside it, carries the assignment key: a page
// assigns an object named by the command to what can take the field within it (the
// barcode group inside an editor's import wrapper), as every `--assign*` form finds.
bool assignedWithin(AIArtHandle art, const char* key);

// The encoding of the data file that the open data-merge page's file-information line
// names: "utf-8", "shift_jis", or "" when the page shows no data file.
std::string encodingShownOnPage();

}  // namespace quox::cli
