// Writing a merge run's document to -o.
#include "cli/merge_output.h"

#include <iostream>

#include "cli/quox_cli.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/io/render.h"
#include "merge/engine/batch_names.h"

namespace quox::cli {

// Fewer than two pages, zero included, give back `out` unchanged, so the list is never empty.
// Otherwise one naming record is reused: each turn sets its outputPath from a page number counted
// from 1, and that path is copied out before the next turn. Page 1 therefore lands at index 0.
std::vector<std::string> pngPagePaths(const std::string& out, size_t pages) {
  if (pages < 2) return {out};
  _BatchData_ names;
  names.outputBasePath = out;
  names.whichSaveName = kNameFromTemplate;
  names.wayToNum = kNumberBefore;
  names.startNum = 1;
  names.pageTotalNum = int64_t(pages);
  names.maxPageCount = 1;
  std::vector<std::string> paths;
  for (size_t k = 1; k <= pages; ++k) {
    insertNumberToFileNameInSamePath(names, int64_t(k), nullptr);
    paths.push_back(names.outputPath);
  }
  return paths;
}

ASErr writeMergeOutput(host::Document& d, const std::string& out, double dpi, std::string& message,
                       const host::PageProgress& pageDone, std::vector<std::string>* written, host::WriteMode mode,
                       host::DrawReport* report) {
  // The document writers go through the safe writer themselves (a temporary file
  // beside the output, synced and renamed, links kept).
  const std::string format = host::fileFormatOf(out);
  // Only a PNG of two or more artboards takes the page-by-page way below; everything else is a
  // single file at `out`.
  if (format != "png" || d.artboards.size() < 2) {
    // The SVG writer gets neither `pageDone` nor `report`, so for SVG both stay untouched.
    const ASErr err = format == "svg" ? host::writeDocumentFile(d, out, &message, mode)
                                      : host::exportDocument(d, out, dpi, &message, mode, pageDone, report);
    if (!err && written) written->push_back(out);
    return err;
  }
  const std::vector<std::string> paths = pngPagePaths(out, d.artboards.size());
  host::RenderOptions opt;
  opt.dpi = dpi;
  opt.pageDone = pageDone;
  opt.report = report;
  return host::encodePngPages(
      d, opt,
      [&](size_t k, const std::string& bytes, std::string* why) {
        // `k` indexes `paths` directly, so it counts from 0. A path joins `written` only after its
        // bytes are stored, so a failed page is not listed.
        if (ASErr err = host::writeFileBytes(paths[k], bytes, why, mode)) return err;
        if (written) written->push_back(paths[k]);
        return ASErr(kNoErr);
      },
      &message);
}

int reportImagesLeftOut(const std::string& out, const host::DrawReport& report, const std::string& message) {
  // With nothing left out, `message` is not printed even when it holds text.
  if (report.imagesLeftOut == 0) return 0;
  if (!message.empty()) std::cerr << "quox merge: " << message << "\n";
  std::cerr << "quox merge: " << report.imagesLeftOut << " image" << (report.imagesLeftOut > 1 ? "s" : "")
            << " left out of " << out << "\n";
  return 1;
}

std::string writeFailureLine(const std::string& out, ASErr err, const std::string& message) {
  // An empty message leaves only the status to tell the user.
  if (message.empty()) return "writing " + out + " failed (status " + host::statusText(err) + ")";
  return withOverwriteHint(message);
}

}  // namespace quox::cli
