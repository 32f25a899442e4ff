// Document files (SVG).
#include "host/io/document_file.h"

namespace quox::host {

ASErr readDocumentFile(const std::string&, std::unique_ptr<Document>*, std::string* message) {
  *message = "not yet";
  return kNotImplementedErr;
}
ASErr readDocumentFromMemory(const std::string&, const std::string&, std::unique_ptr<Document>*, std::string* message) {
  *message = "not yet";
  return kNotImplementedErr;
}
ASErr writeDocumentFile(const Document&, const std::string&, std::string* message) {
  *message = "not yet";
  return kNotImplementedErr;
}
std::string writeDocumentToString(const Document&) { return {}; }
ASErr openDocument(const std::string&, Document** out, std::string* message) {
  *out = nullptr;
  *message = "not yet";
  return kNotImplementedErr;
}
ASErr saveDocument(Document&, const std::string&, std::string* message) {
  *message = "not yet";
  return kNotImplementedErr;
}
ASErr exportDocument(const Document&, const std::string&, double, std::string* message) {
  *message = "not yet";
  return kNotImplementedErr;
}

}  // namespace quox::host
