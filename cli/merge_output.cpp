// Writing a merge run's document to -o.
#include "cli/merge_output.h"

#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/io/render.h"

namespace quox::cli {

ASErr writeMergeOutput(host::Document& d, const std::string& out, double dpi, std::string& message) {
  // The document writers go through the safe writer themselves (a temporary file
  // beside the output, synced and renamed, links kept).
  const bool svg = out.size() > 4 && out.compare(out.size() - 4, 4, ".svg") == 0;
  return svg ? host::writeDocumentFile(d, out, &message) : host::exportDocument(d, out, dpi, &message);
}

std::string writeFailureLine(const std::string& out, ASErr err, const std::string& message) {
  return message.empty() ? "writing " + out + " failed (status " + host::statusText(err) + ")" : message;
}

}  // namespace quox::cli
