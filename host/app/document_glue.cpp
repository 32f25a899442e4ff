// The host application over the document model: the document suites offered
// to plug-ins, document events and changes turned into notifications, and
// the host commands that act on documents.
#include "host/app/host_state.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/sdk/AICharacterEncoding.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/DocumentSuites.h"

namespace quox::host {

void setPrintFolder(const std::string& folder);  // the document suite prints there

namespace {

// The document half's suites at the versions this host offers.
struct SuiteRow {
  const char* name;
  ai_int32 version;
};
constexpr SuiteRow kDocumentSuites[] = {
    {"AI Art Suite", 1021},           {"AI Path Suite", 1013},          {"AI Path Style Suite", 1014},
    {"AI Blend Style Suite", 1005},   {"AI Mask Suite", 1005},          {"AI Transform Art Suite", 1003},
    {"AI Matching Art Suite", 1007},  {"AI MdMemory Suite", 1003},      {"AI Tag Suite", 1004},
    {"AI Document Suite", 1021},      {"AI Document List Suite", 1011}, {"AI Layer Suite", 1013},
    {"AI Artboard Suite", 1006},      {"AI Document View Suite", 1016}, {"AI Undo Suite", 1012},
    {"AI Custom Color Suite", 1008},  {"AI Pattern Suite", 1010},       {"AI Gradient Suite", 1009},
    {"AI Swatch List Suite", 1007},   {"AI Color Book Suite", 1008},    {"AI Color Conversion Suite", 1010},
    {"SP Blocks Suite", 2},
};

void onDocumentEvent(DocumentEvent event, Document* doc) {
  Host* h = Host::current();
  if (!h) return;
  switch (event) {
    case DocumentEvent::Opened: h->postNotification(kAIDocumentOpenedNotifier, doc); break;
    case DocumentEvent::Closed: h->documentClosed(doc); break;
    case DocumentEvent::Activated:
    case DocumentEvent::Changed: h->postNotification(kAIDocumentChangedNotifier, doc); break;
    case DocumentEvent::Saved: break;
  }
  // Outside any event (a test or the CLI opening a file) the notices go at once.
  h->deliverNotifications();
}

ASErr undoCommand() {
  Document* d = currentDocument();
  if (!d) return kNoDocumentErr;
  d->undo();
  return kNoErr;
}

ASErr redoCommand() {
  Document* d = currentDocument();
  if (!d) return kNoDocumentErr;
  d->redo();
  return kNoErr;
}

ASErr saveCommand() {
  Document* d = currentDocument();
  if (!d) return kNoDocumentErr;
  return sAIDocument ? sAIDocument->SaveDocument() : kCantHappenErr;
}

ASErr closeCommand() {
  Document* d = currentDocument();
  return d ? closeDocument(d) : kNoDocumentErr;
}

}  // namespace

void connectDocuments(Host& host) {
  registerDocumentSuites();
  for (const SuiteRow& row : kDocumentSuites) host.offerSuite(row.name, row.version, findDocumentSuite(row.name));
  host.offerSuite("AI Character Encoding Suite", 1005, sAICharacterEncoding);
  setPrintFolder(host.options().printFolder);
  setDocumentObserver(onDocumentEvent);
  host.rulerUnits = [] {
    Document* d = currentDocument();
    return d ? static_cast<int>(d->rulerUnits) : static_cast<int>(kPointsUnits);
  };
  host.registerCommand("undo", undoCommand);
  host.registerCommand("redo", redoCommand);
  host.registerCommand("save", saveCommand);
  host.registerCommand("close", closeCommand);
}

void disconnectDocuments() {
  setDocumentObserver(nullptr);
  closeAllDocuments();  // the application quits: nothing of it stays for the next host
}

const void* findOtherSuite(const std::string& name) { return findDocumentSuite(name); }

void commitDocumentCommand() {
  if (Document* d = currentDocument()) d->commitCommand();
}

DocumentSnapshot snapshotDocument() {
  DocumentSnapshot s;
  Document* d = currentDocument();
  if (!d) return s;
  s.document = d;
  for (ArtObject* a : selectedArt(*d)) s.selection.push_back(a);
  s.rulerUnits = d->rulerUnits;
  s.colorModel = d->colorModel;
  return s;
}

void finishDocumentEvent(Host& host, const DocumentSnapshot& before) {
  Document* d = currentDocument();
  if (d) d->commitCommand();  // one user event is one undoable step
  DocumentSnapshot after = snapshotDocument();
  if (!after.document) return;
  if (before.document != after.document || before.selection != after.selection)
    host.postNotification(kAIArtSelectionChangedNotifier, after.document);
  if (before.document == after.document) {
    if (before.rulerUnits != after.rulerUnits)
      host.postNotification(kAIDocumentRulerUnitChangedNotifier, after.document);
    if (before.colorModel != after.colorModel)
      host.postNotification(kAIDocumentColorModelChangedNotifier, after.document);
  }
}

}  // namespace quox::host
