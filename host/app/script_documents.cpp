// Script events that act on documents: new, open, save, export, render,
// select, close.
#include "host/app/script.h"
#include "host/io/document_file.h"
#include "host/io/safe_write.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIUser.h"

#include <cstdlib>

namespace quox::host {

namespace {

constexpr char kWritingProgressText[] = "書き出し中...";

std::string failed(const char* what, ASErr err, const std::string& message) {
  const std::string told = withMemoryText(err, message);
  return std::string(what) + " failed (status " + statusText(err) + ")" + (told.empty() ? "" : ": " + told);
}

std::string joinedArgs(const ScriptRunner::Args& a) {
  std::string out;
  for (size_t i = 0; i < a.size(); ++i) out += (i ? " " : "") + a[i];
  return out;
}

// Selects the art named so (every match), "all" or "none".
std::string selectArt(Document& doc, const std::string& name) {
  deselectAll(doc);
  if (name == "none") return "";
  int selected = 0;
  for (ArtObject* a : matchingArt(doc, {MatchSpec{}})) {
    if (a->type == kGroupArt && a->parent == nullptr) continue;
    if (name == "all" ? a->parent && a->parent->parent == nullptr : a->name == name) {
      setUserAttributes(a, kArtSelected, kArtSelected);
      ++selected;
    }
  }
  if (selected) return "";
  return name == "all" ? "the document has no art" : "no art named '" + name + "' in the document";
}

// An input is never an output: over an open document's own file, a write would put
// another drawing, or this one in another form, in place of what was opened. Empty
// when no open document but `self` (when given) has the file.
std::string writesOverOpenDocument(const std::string& path, const Document* self) {
  for (const auto& open : documents())
    if (open.get() != self && !open->filePath.empty() && isSameFile(path, open->filePath))
      return "the output " + path + " is the open document " + open->filePath + ": choose another file";
  return "";
}

}  // namespace

void addDocumentEvents(ScriptRunner& runner, Host& host) {
  runner.addEvent("new", "[WIDTH HEIGHT]   a new document (points; A4 by default)", [&host](const ScriptRunner::Args& a) {
    double w = a.size() > 1 ? std::atof(a[0].c_str()) : 595.28, h = a.size() > 1 ? std::atof(a[1].c_str()) : 841.89;
    if (!(w > 0 && h > 0)) return std::string("bad document size");
    host.runEvent([&] {
      newDocument("名称未設定", kDocCMYKColor, w, h);
      return kNoErr;
    });
    return std::string();
  });
  runner.addEvent("open", "FILE   open a document", [&host](const ScriptRunner::Args& a) -> std::string {
    if (a.empty()) return "missing arguments";
    std::string path = joinedArgs(a), message;
    // The event's own status too: memory that ran out outside the reader ends the event
    // without the reader's status.
    ASErr err = kNoErr;
    const ASErr event = host.runEvent([&] {
      Document* doc = nullptr;
      err = openDocument(path, &doc, &message);
      return err;
    });
    if (!err) err = event;
    if (err == kOutOfMemoryErr && message.empty()) message = path + " could not be read";
    return err ? failed("opening", err, message) : "";
  });
  runner.addEvent("save", "[FILE]   save the document (to its own file, or to FILE)", [&host](const ScriptRunner::Args& a) -> std::string {
    Document* d = currentDocument();
    if (!d) return "no document is open";
    std::string path = a.empty() ? d->filePath : joinedArgs(a), message;
    if (path.empty()) return "the document has no file yet: give one";
    // Its own file is where a save goes; another open document's is not.
    const bool ownFile = !d->filePath.empty() && (path == d->filePath || isSameFile(path, d->filePath));
    if (std::string why = ownFile ? "" : writesOverOpenDocument(path, d); !why.empty()) return why;
    ASErr err = kNoErr;
    host.runEvent([&] { return err = saveDocument(*d, path, &message); });
    return err ? failed("saving", err, message) : "";
  });
  auto exportEvent = [&host](const ScriptRunner::Args& a) -> std::string {
    Document* d = currentDocument();
    if (!d) return "no document is open";
    if (a.empty()) return "missing arguments";
    double dpi = a.size() > 1 ? std::atof(a[1].c_str()) : 300;
    if (!(dpi > 0 && dpi <= 2400)) return "bad resolution '" + a[1] + "'";
    if (std::string why = writesOverOpenDocument(a[0], nullptr); !why.empty()) return why;
    std::string message;
    // A document of many pages shows the writing in the progress bar.
    ASErr err = exportDocument(*d, a[0], dpi, &message, WriteMode::Replace, [](size_t done, size_t total) {
      if (total < 2) return;
      if (done == 1) sAIUser->SetProgressText(kWritingProgressText);
      sAIUser->UpdateProgress(ai_int32(done), ai_int32(total));
    });
    if (sAIUser->CloseProgress) sAIUser->CloseProgress();
    return err ? failed("exporting", err, message) : "";
  };
  runner.addEvent("export", "FILE [DPI]   write the document as svg, pdf or png", exportEvent);
  runner.addEvent("render", "FILE [DPI]   draw the document to png or pdf", exportEvent);
  runner.addEvent("select", "NAME|all|none   select art by name (as a click would)", [&host](const ScriptRunner::Args& a) -> std::string {
    Document* d = currentDocument();
    if (!d) return "no document is open";
    if (a.empty()) return "missing arguments";
    std::string why;
    host.runEvent([&] {
      why = selectArt(*d, joinedArgs(a));
      return kNoErr;
    });
    return why;
  });
}

}  // namespace quox::host
