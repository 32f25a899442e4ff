// The host's list of open documents, the current one, and their events.
#include <algorithm>

#include "host/model/document.h"
#include "host/model/geometry.h"

namespace quox::host {

namespace {
struct DocumentList {
  std::vector<std::unique_ptr<Document>> docs;
  Document* current = nullptr;
  DocumentObserver observer;
};
DocumentList& list() {
  static auto* l = new DocumentList;  // documents still open at exit are left to the system
  return *l;
}
}  // namespace

void setDocumentObserver(DocumentObserver observer) { list().observer = std::move(observer); }

void notifyDocumentEvent(DocumentEvent event, Document* doc) {
  if (list().observer) list().observer(event, doc);
}

Document* newDocument(const std::string& title, int16_t colorModel, double width, double height) {
  auto doc = std::make_unique<Document>();
  doc->title = title;
  doc->colorModel = colorModel;
  doc->recording = false;
  doc->addLayer("レイヤー 1", 0);
  doc->artboards.push_back({AIRealRect{0, height, width, 0}, "アートボード 1"});
  doc->view.bounds = inflate(AIRealRect{0, height, width, 0}, 20);
  doc->pageTiling = AIRealRect{0, height, width, 0};
  doc->recording = true;
  doc->modified = false;
  return adoptDocument(std::move(doc));
}

Document* adoptDocument(std::unique_ptr<Document> doc) {
  Document* raw = doc.get();
  list().docs.push_back(std::move(doc));
  list().current = raw;
  notifyDocumentEvent(DocumentEvent::Opened, raw);
  notifyDocumentEvent(DocumentEvent::Activated, raw);
  return raw;
}

ASErr closeDocument(Document* doc) {
  auto& docs = list().docs;
  auto it = std::find_if(docs.begin(), docs.end(), [doc](auto& d) { return d.get() == doc; });
  if (it == docs.end()) return kBadParameterErr;
  notifyDocumentEvent(DocumentEvent::Closed, doc);
  std::unique_ptr<Document> keep = std::move(*it);
  docs.erase(it);
  if (list().current == doc) {
    list().current = docs.empty() ? nullptr : docs.back().get();
    if (list().current) notifyDocumentEvent(DocumentEvent::Activated, list().current);
  }
  return kNoErr;
}

void closeAllDocuments() {
  while (!list().docs.empty()) closeDocument(list().docs.back().get());
}

void leaveAllDocumentsToExit() {
  for (auto& d : list().docs) static_cast<void>(d.release());
  list().docs.clear();
  list().current = nullptr;
}

Document* currentDocument() { return list().current; }

void setCurrentDocument(Document* doc) {
  if (!isOpenDocument(doc) || list().current == doc) return;
  list().current = doc;
  notifyDocumentEvent(DocumentEvent::Activated, doc);
}

const std::vector<std::unique_ptr<Document>>& documents() { return list().docs; }

bool isOpenDocument(const Document* doc) {
  // Nearly every suite call asks about art of the current document, which is open.
  if (doc && doc == list().current) return true;
  for (auto& d : list().docs)
    if (d.get() == doc) return true;
  return false;
}

}  // namespace quox::host
