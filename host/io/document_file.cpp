// Opening, saving and exporting documents.
#include "host/io/document_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/io/images.h"
#include "host/io/render.h"

namespace quox::host {

namespace {
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string extensionOf(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = path.substr(dot + 1);
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace

ASErr writeFileWith(const std::string& path, const std::function<bool(std::FILE*)>& produce, std::string* message) {
  // Written under a unique name beside the target, synced, then renamed over it, so a
  // failed write never leaves half a file and the old file stays.
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string tmp = folderOf(path) + "/." + name.substr(0, 100) + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    *message = "cannot write " + path;
    return kCantWriteFileErr;
  }
  // The temporary file is private; the file gets the permissions a new file would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::FILE* f = ::fdopen(fd, "wb");
  bool ok = f != nullptr;
  if (ok) {
    ok = produce(f) && std::fflush(f) == 0 && ::fsync(fd) == 0;
    ok = std::fclose(f) == 0 && ok;
  } else {
    ::close(fd);
  }
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    *message = "cannot write " + path;
    return kCantWriteFileErr;
  }
  return kNoErr;
}

ASErr writeFileBytes(const std::string& path, const std::string& text, std::string* message) {
  return writeFileWith(
      path, [&](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); }, message);
}

ASErr readDocumentFile(const std::string& path, std::unique_ptr<Document>* out, std::string* message) {
  std::vector<unsigned char> bytes;
  out->reset();
  if (!readFileBytes(path, bytes, size_t(512) << 20)) {
    *message = "the file does not exist or cannot be opened: " + path;
    return kCantOpenFileErr;
  }
  ASErr err = readDocumentFromMemory(std::string(bytes.begin(), bytes.end()), folderOf(path), out, message);
  if (err) return err;
  (*out)->filePath = path;
  (*out)->format = FileFormat::Svg;
  if ((*out)->title.empty()) {
    size_t slash = path.find_last_of('/');
    (*out)->title = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return kNoErr;
}

ASErr writeDocumentFile(const Document& doc, const std::string& path, std::string* message) {
  message->clear();
  return writeFileWith(path, [&](std::FILE* f) { return writeDocumentSvg(doc, f); }, message);
}

ASErr openDocument(const std::string& path, Document** out, std::string* message) {
  *out = nullptr;
  std::unique_ptr<Document> doc;
  if (ASErr err = readDocumentFile(path, &doc, message)) return err;
  *out = adoptDocument(std::move(doc));
  return kNoErr;
}

ASErr saveDocument(Document& doc, const std::string& path, std::string* message) {
  if (ASErr err = writeDocumentFile(doc, path, message)) return err;
  doc.filePath = path;
  doc.format = FileFormat::Svg;
  doc.modified = false;
  notifyDocumentEvent(DocumentEvent::Saved, &doc);
  return kNoErr;
}

std::string fileFormatOf(const std::string& path) { return extensionOf(path); }

ASErr encodeDocument(const Document& doc, const std::string& format, double dpi, std::string& bytes,
                     std::string* message) {
  message->clear();
  RenderOptions opt;
  opt.dpi = dpi;
  if (format == "svg") {
    bytes = writeDocumentToString(doc);
    return kNoErr;
  }
  if (format == "pdf") return encodePdf(doc, opt, bytes, message);
  if (format == "png") return encodePng(doc, opt, bytes, message);
  *message = "unknown file kind \"" + format + "\": use .svg, .pdf or .png";
  return kBadParameterErr;
}

ASErr exportDocument(const Document& doc, const std::string& path, double dpi, std::string* message) {
  if (extensionOf(path) == "svg") return writeDocumentFile(doc, path, message);
  std::string bytes;
  if (ASErr err = encodeDocument(doc, extensionOf(path), dpi, bytes, message)) return err;
  const std::string notes = *message;
  if (ASErr err = writeFileBytes(path, bytes, message)) return err;
  *message = notes;
  return kNoErr;
}

}  // namespace quox::host
