// The document a `quox merge` run leaves, written to -o: SVG as the host's own
// document, PDF or PNG exported, whole or not at all. A PNG holds one page: a
// document of several artboards becomes one PNG per artboard, numbered before the
// name as a batch numbers its files (01_labels.png, 02_labels.png, ...).
#pragma once

#include <string>
#include <vector>

#include "host/io/render.h"
#include "host/model/document.h"
#include "host/sdk/AITypes.h"

namespace quox::cli {

// pageDone is told of every page drawn; `written` (when given) gets the files
// written, in page order. A read-only file is replaced only with ReplaceReadOnly.
// `report` (when given) is told of images a PDF or PNG left out, named in `message`.
ASErr writeMergeOutput(host::Document& d, const std::string& out, double dpi, std::string& message,
                       const host::PageProgress& pageDone = {}, std::vector<std::string>* written = nullptr,
                       host::WriteMode mode = host::WriteMode::Replace, host::DrawReport* report = nullptr);

// The files a PNG output of `pages` pages is written to.
std::vector<std::string> pngPagePaths(const std::string& out, size_t pages);

// The images the writer of `out` left out, each named (from the writer's `message`)
// and counted on standard error: 1 when any was, else 0. The file is written, but the
// run fails, as one that skipped a barcode does: the output shows less than the template.
int reportImagesLeftOut(const std::string& out, const host::DrawReport& report, const std::string& message);

// Why writing `out` failed, for the user: the writer's message (the file and the
// system's reason), else the status.
std::string writeFailureLine(const std::string& out, ASErr err, const std::string& message);

}  // namespace quox::cli
