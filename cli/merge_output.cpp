// Writing a merge run's document to -o.
#include "cli/merge_output.h"

#include <cstdio>

#include "host/io/document_file.h"
#include "host/io/render.h"
#include "host/sdk/AIDocument.h"
#include "merge/engine/batch_run.h"

namespace quox::cli {

ASErr writeMergeOutput(host::Document& d, const std::string& out, double dpi, std::string& message) {
  const std::string temp = tempFileBeside(out);
  if (temp.empty()) return kCantWriteFileErr;
  const bool svg = out.size() > 4 && out.compare(out.size() - 4, 4, ".svg") == 0;
  ASErr w = svg ? host::writeDocumentFile(d, temp, &message) : host::exportDocument(d, temp, dpi, &message);
  if (!w && std::rename(temp.c_str(), out.c_str()) != 0) w = kCantWriteFileErr;
  if (w) std::remove(temp.c_str());
  return w;
}

}  // namespace quox::cli
