// The document a `quox merge` run leaves, written to -o: SVG as the host's own
// document, PDF or PNG exported, through a temporary file beside it that is then
// renamed, so that a failure keeps what was there.
#pragma once

#include <string>

#include "host/model/document.h"
#include "host/sdk/AITypes.h"

namespace quox::cli {

ASErr writeMergeOutput(host::Document& d, const std::string& out, double dpi, std::string& message);

}  // namespace quox::cli
