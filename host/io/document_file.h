// The host's document files: SVG with the host's own namespace, and plain SVG from
// other editors.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/io/render.h"
#include "host/io/safe_write.h"
#include "host/model/document.h"

namespace quox::host {

// The system's message for memory that ran out (status kOutOfMemoryErr).
inline constexpr char kNoMemoryText[] = "十分なメモリがないので実行できません。";
// A failure told to the user: the system's message for memory first when memory ran out
// (once, though the message may hold it already).
inline std::string withMemoryText(ASErr err, const std::string& message) {
  if (err != kOutOfMemoryErr || message.rfind(kNoMemoryText, 0) == 0) return message;
  return message.empty() ? std::string(kNoMemoryText) : std::string(kNoMemoryText) + " " + message;
}

// Reads a document; on failure the status and a message for the user, nothing opened.
// Memory that runs out while reading is kOutOfMemoryErr, the message naming the file.
ASErr readDocumentFile(const std::string& path, std::unique_ptr<Document>* out, std::string* message);
ASErr readDocumentFromMemory(const std::string& svg, const std::string& baseDir, std::unique_ptr<Document>* out,
                             std::string* message);
// The same from a file's bytes, parsed where they lie (the bytes are changed): a large
// document is read without copies of its text.
ASErr readDocumentInPlace(std::vector<unsigned char>& bytes, const std::string& baseDir,
                          std::unique_ptr<Document>* out, std::string* message);
// Writes a document as SVG. Write failures are kCantWriteFileErr, or kFileExistsErr when
// `mode` asks for a new file and the name is taken.
ASErr writeDocumentFile(const Document& doc, const std::string& path, std::string* message,
                        WriteMode mode = WriteMode::Replace);
std::string writeDocumentToString(const Document& doc);
// Writes the SVG text straight into an open file; false when a write failed.
bool writeDocumentSvg(const Document& doc, std::FILE* file);

// Opens a file as a new current document (notifications fire).
ASErr openDocument(const std::string& path, Document** out, std::string* message);
// Saves to the document's own file, or to a new one that becomes its file.
ASErr saveDocument(Document& doc, const std::string& path, std::string* message, WriteMode mode = WriteMode::Replace);
// The document as the bytes of an svg, pdf or png file (format: the extension, lower case).
ASErr encodeDocument(const Document& doc, const std::string& format, double dpi, std::string& bytes,
                     std::string* message, const PageProgress& pageDone = {});
// The lower-case extension of a path ("" when none).
std::string fileFormatOf(const std::string& path);
// Writes bytes as a file, whole or not at all.
ASErr writeFileBytes(const std::string& path, const std::string& bytes, std::string* message,
                     WriteMode mode = WriteMode::Replace);
// Writes a file whole or not at all from what produce writes into it (false: failed).
ASErr writeFileWith(const std::string& path, const std::function<bool(std::FILE*)>& produce, std::string* message,
                    WriteMode mode = WriteMode::Replace);
// Why the document suite's last write of `path` into a folder failed ("cannot write PATH:
// reason"; "" when it did not): a batch goes on past a file it cannot write and names
// the files and the reasons at its end.
std::string folderWriteFailure(const std::string& path);
// Writes svg, pdf or png by the file's extension; the document keeps its own file.
// pageDone is told of every page a PDF has drawn.
ASErr exportDocument(const Document& doc, const std::string& path, double dpi, std::string* message,
                     WriteMode mode = WriteMode::Replace, const PageProgress& pageDone = {});

}  // namespace quox::host
