// The plug-in's start and the template's opening for `quox merge`.
#include "cli/merge_host.h"

#include <iostream>

#include "cli/quox_plugin.h"
#include "host/app/host.h"
#include "host/app/preferences.h"
#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"

namespace quox::cli {

// Loads the plug-in into the host, opens the template in it, and then answers questions about the
// open document and its page. The later functions read the current document, the suites or the
// page's controls through global state, so they belong after a successful startMergeHost. A failed
// start comes back as text and an empty string means success; fail prints such a text and passes
// the exit code through.
std::string startMergeHost(host::Host& host, const std::string& templatePath) {
  if (const std::string& unread = host.preferences().loadNotice(); !unread.empty())
    std::cerr << "quox merge: notice: " << unread << "\n";
  if (ASErr err = host.load(pluginEntry())) return "the plug-in failed to start (status " + host::statusText(err) + ")";
  std::string message;
  // message is declared outside the event so that the text openDocument leaves can still be read
  // after it; the document itself is reached later through host::currentDocument().
  const ASErr opened = host.runEvent([&] {
    host::Document* d = nullptr;
    return host::openDocument(templatePath, &d, &message);
  });
  // Memory that ran out is the system's message, with the template named in it.
  if (opened == kOutOfMemoryErr)
    return host::withMemoryText(opened, message.empty() ? templatePath + " could not be read" : message);
  if (opened) return "cannot open " + templatePath + (message.empty() ? "" : ": " + message);
  return "";
}

int32_t artboardCount() {
  int32_t n = 1;
  sAIArtboard->GetCount(&n);
  return n;
}

int fail(const std::string& why, int code) {
  std::cerr << "quox merge: " << why << "\n";
  return code;
}

std::string noObjectNamed(const std::string& name) {
  if (const host::Document* d = host::currentDocument())
    if (const auto it = d->leftOutObjects.find(name); it != d->leftOutObjects.end())
      return name + " is left out as the template is read (" + it->second + ")";
  return "no object of the template is named " + name;
}

bool assignedWithin(AIArtHandle art, const char* key) {
  AIBoolean has = false;
  // The object's own tag is tested before its children, and the search stops at the first hit at
  // any depth.
  if (sAITag->HasTag(art, key, &has) == kNoErr && has) return true;
  AIArtHandle child = nullptr;
  for (sAIArt->GetArtFirstChild(art, &child); child; sAIArt->GetArtSibling(child, &child))
    if (assignedWithin(child, key)) return true;
  return false;
}

std::string encodingShownOnPage() {
  auto* info = dynamic_cast<ui::Control*>(ui::drive::find("fileFormatInfo"));
  const std::string line = info ? info->stringValue() : std::string();
  // Shift_JIS is looked for first, so it wins if the line holds both names.
  if (line.find("Shift_JIS") != std::string::npos) return "shift_jis";
  return line.find("UTF-8") != std::string::npos ? "utf-8" : "";
}

}  // namespace quox::cli
