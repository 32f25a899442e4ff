// libFuzzer target: any bytes given to the SVG reader either open as a document that
// writes and reads back equal, or fail with a message; never a crash.
#include <cstdlib>
#include <string>

#include "host/io/document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<quox::host::Document> doc;
  std::string message;
  if (quox::host::readDocumentFromMemory(text, "/nonexistent", &doc, &message) != kNoErr) {
    if (message.empty()) std::abort();  // a failure must say why
    return 0;
  }
  std::string once = quox::host::writeDocumentToString(*doc);
  std::unique_ptr<quox::host::Document> again;
  if (quox::host::readDocumentFromMemory(once, "/nonexistent", &again, &message) != kNoErr) std::abort();
  if (quox::host::writeDocumentToString(*again) != once) std::abort();
  return 0;
}
