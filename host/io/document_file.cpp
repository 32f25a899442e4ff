// Opening, saving and exporting documents.
#include "host/io/document_file.h"

#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "host/io/images.h"
#include "host/io/render.h"
#include "host/io/safe_write.h"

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

// A name taken (a new file only was asked for) is told apart from other failures.
ASErr writeStatus(int error) { return error == EEXIST ? kFileExistsErr : kCantWriteFileErr; }

}  // namespace

ASErr writeFileWith(const std::string& path, const std::function<bool(std::FILE*)>& produce, std::string* message,
                    WriteMode mode) {
  // The producer writes through stdio into the safe writer's temporary file, so a
  // streamed document is written whole or not at all like every other file.
  SafeFile out(path, mode);
  if (!out.open(message)) return writeStatus(out.error());
  cookie_io_functions_t io{};
  io.write = [](void* file, const char* data, size_t size) -> ssize_t {
    return static_cast<SafeFile*>(file)->write(data, size) ? ssize_t(size) : -1;
  };
  std::FILE* f = ::fopencookie(&out, "w", io);
  if (!f) {
    *message = "cannot write " + path;
    return kCantWriteFileErr;
  }
  const bool produced = produce(f);
  const bool closed = std::fclose(f) == 0;
  if ((!produced || !closed) && out.error() == 0) {
    out.discard();
    *message = "cannot write " + path;
    return kCantWriteFileErr;
  }
  return out.commit(message) ? kNoErr : writeStatus(out.error());
}

ASErr writeFileBytes(const std::string& path, const std::string& text, std::string* message, WriteMode mode) {
  int error = 0;
  return writeFileSafely(path, text, message, mode, &error) ? kNoErr : writeStatus(error);
}

namespace {

ASErr readDocumentBytes(const std::string& path, std::unique_ptr<Document>* out, std::string* message) {
  std::vector<unsigned char> bytes;
  std::string why;
  if (!readFileBytes(path, bytes, size_t(512) << 20, &why)) {
    *message = "the file cannot be opened: " + why;
    return kCantOpenFileErr;
  }
  return readDocumentInPlace(bytes, folderOf(path), out, message);
}

}  // namespace

ASErr readDocumentFile(const std::string& path, std::unique_ptr<Document>* out, std::string* message) {
  out->reset();
  // A file too large for the memory the process may use is refused with the file named,
  // like any other file that cannot be read; what was read of it is freed on the way out.
  ASErr err = kNoErr;
  try {
    err = readDocumentBytes(path, out, message);
  } catch (const std::bad_alloc&) {
    out->reset();
    err = kOutOfMemoryErr;
  }
  if (err == kOutOfMemoryErr)
    *message = std::string(kNoMemoryText) + " " + path + " could not be read in the memory the process may use";
  if (err) return err;
  (*out)->filePath = path;
  (*out)->format = FileFormat::Svg;
  if ((*out)->title.empty()) {
    size_t slash = path.find_last_of('/');
    (*out)->title = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return kNoErr;
}

ASErr writeDocumentFile(const Document& doc, const std::string& path, std::string* message, WriteMode mode) {
  message->clear();
  return writeFileWith(path, [&](std::FILE* f) { return writeDocumentSvg(doc, f); }, message, mode);
}

ASErr openDocument(const std::string& path, Document** out, std::string* message) {
  *out = nullptr;
  std::unique_ptr<Document> doc;
  if (ASErr err = readDocumentFile(path, &doc, message)) return err;
  *out = adoptDocument(std::move(doc));
  return kNoErr;
}

ASErr saveDocument(Document& doc, const std::string& path, std::string* message, WriteMode mode) {
  if (ASErr err = writeDocumentFile(doc, path, message, mode)) return err;
  doc.filePath = path;
  doc.format = FileFormat::Svg;
  doc.modified = false;
  notifyDocumentEvent(DocumentEvent::Saved, &doc);
  return kNoErr;
}

std::string fileFormatOf(const std::string& path) { return extensionOf(path); }

ASErr encodeDocument(const Document& doc, const std::string& format, double dpi, std::string& bytes,
                     std::string* message, const PageProgress& pageDone) {
  message->clear();
  RenderOptions opt;
  opt.dpi = dpi;
  opt.pageDone = pageDone;
  if (format == "svg") {
    bytes = writeDocumentToString(doc);
    return kNoErr;
  }
  if (format == "pdf") return encodePdf(doc, opt, bytes, message);
  if (format == "png") return encodePng(doc, opt, bytes, message);
  *message = "unknown file kind \"" + format + "\": use .svg, .pdf or .png";
  return kBadParameterErr;
}

ASErr exportDocument(const Document& doc, const std::string& path, double dpi, std::string* message, WriteMode mode,
                     const PageProgress& pageDone) {
  if (extensionOf(path) == "svg") return writeDocumentFile(doc, path, message, mode);
  std::string bytes;
  if (ASErr err = encodeDocument(doc, extensionOf(path), dpi, bytes, message, pageDone)) return err;
  const std::string notes = *message;
  if (ASErr err = writeFileBytes(path, bytes, message, mode)) return err;
  *message = notes;
  return kNoErr;
}

}  // namespace quox::host
