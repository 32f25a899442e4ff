// Drawing documents and art with cairo: PNG and PDF files, and pixels in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/io/safe_write.h"
#include "host/model/document.h"

namespace quox::host {

// Told after each page a writer has drawn: pages done, pages in all.
using PageProgress = std::function<void(size_t done, size_t total)>;

struct RenderOptions {
  double dpi = 72;
  PageProgress pageDone;
  // Only this art (and what it holds); null: the whole document.
  ArtObject* art = nullptr;
  // The area drawn in document coordinates; empty: the first artboard for a document,
  // the art's visible bounds plus `margin` for an art.
  AIRealRect area{1, 0, 0, 1};
  double margin = 0;
};

struct RenderedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // premultiplied ARGB, rows top to bottom, white background
};

ASErr renderToImage(const Document& doc, const RenderOptions& opt, RenderedImage& out, std::string* message);
// The PNG file's bytes; the image carries its resolution (pHYs).
ASErr encodePng(const Document& doc, const RenderOptions& opt, std::string& bytes, std::string* message);
ASErr renderToPng(const Document& doc, const std::string& path, const RenderOptions& opt, std::string* message);
// Each artboard as a PNG of its own, handed to `take` in order with its index (a status
// from it stops the run); `opt.pageDone` is told of each page taken. The notes of all
// the pages in `message`.
using PngPage = std::function<ASErr(size_t page, const std::string& bytes, std::string* message)>;
ASErr encodePngPages(const Document& doc, const RenderOptions& opt, const PngPage& take, std::string* message);
// How many times a drawing has walked a document to index its art by page: once for a
// drawing of any number of pages.
size_t pageIndexesMade();
// One page per artboard (a single page of the area or art when one is given).
ASErr encodePdf(const Document& doc, const RenderOptions& opt, std::string& bytes, std::string* message);
ASErr renderToPdf(const Document& doc, const std::string& path, const RenderOptions& opt, std::string* message);

// A PDF that print jobs are appended to, one page per artboard of each document,
// until it is closed.
class PdfJobFile {
 public:
  PdfJobFile() = default;
  PdfJobFile(const PdfJobFile&) = delete;
  PdfJobFile& operator=(const PdfJobFile&) = delete;
  ~PdfJobFile();
  ASErr open(const std::string& path, std::string* message);
  ASErr add(const Document& doc, std::string* message);
  ASErr close(std::string* message);
  // Drops the jobs: the file named at open stays as it was (or is never made).
  void discard();
  bool isOpen() const { return surface_ != nullptr; }
  int pages() const { return pages_; }

 private:
  void* surface_ = nullptr;  // the cairo PDF surface
  std::unique_ptr<SafeFile> file_;  // where the surface's bytes go, committed on close
  std::string path_;
  int pages_ = 0;
};

// While a job file is set, the document suite's print call appends to it instead of
// writing a PDF per job into the print folder (null: the print folder again).
void setPrintFile(PdfJobFile* file);

// The name of the print folder's Nth PDF for a document title: TITLE-print-N.pdf, the
// title made a plain name (no separators, no control characters, no dots or spaces at
// either end; "document" when nothing is left), at most 255 bytes.
std::string printFileName(const std::string& title, int number);
// Whether a name stays in the folder it is joined to: no separator, not "." or "..".
bool isNameInFolder(const std::string& name);

}  // namespace quox::host
