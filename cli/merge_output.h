// The document a `quox merge` run leaves, written to -o: SVG as the host's own
// document, PDF or PNG exported, whole or not at all.
#pragma once

#include <string>

#include "host/model/document.h"
#include "host/sdk/AITypes.h"

namespace quox::cli {

ASErr writeMergeOutput(host::Document& d, const std::string& out, double dpi, std::string& message);

// Why writing `out` failed, for the user: the writer's message (the file and the
// system's reason), else the status.
std::string writeFailureLine(const std::string& out, ASErr err, const std::string& message);

}  // namespace quox::cli
