// The document, document list, layer, artboard, view and undo suites.
#include <algorithm>
#include <map>

#include "host/io/document_file.h"
#include "host/io/render.h"
#include "host/model/suite_support.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"

using namespace quox::host;

namespace quox::host {
namespace {
// Implements the tables of functions for documents, the document list, layers, artboards, views
// and undo, and keeps the state for printing and for failed folder writes. Most entries fetch the
// current document through REQUIRE_DOC, check the index, handle or value given, and then read a
// field or pass the work to a Document method. Saving and exporting go to the file and render
// code, with showPagesWritten reporting progress for the two write calls. Printing numbers each
// job and sends it either to a shared print file or to a file of its own in the print folder.
std::string gPrintFolder = "/tmp";
int gPrintCount = 0;
// While this is set, PrintDocument adds each document to it and writes no separate files. It is a
// bare pointer that this code does not delete, so whoever sets it must keep it alive until
// setPrintFile replaces it.
PdfJobFile* gPrintFile = nullptr;
// Why writes into a folder failed, by the path asked for.
std::map<std::string, std::string> gFolderWriteFailures;
}  // namespace
std::string folderWriteFailure(const std::string& path) {
  // The key is the exact path string given to WriteDocumentInFolder; another spelling of the same
  // file finds nothing. An empty result means that no failure is on record.
  auto it = gFolderWriteFailures.find(path);
  return it == gFolderWriteFailures.end() ? std::string() : it->second;
}
void setPrintFile(PdfJobFile* file) { gPrintFile = file; }
void setPrintFolder(const std::string& folder) { gPrintFolder = folder; }
int printedCount() { return gPrintCount; }
std::string printFolder() { return gPrintFolder; }
void countPrint() { ++gPrintCount; }
}  // namespace quox::host

namespace {

// The macro expands to several statements and declares err_ and d, so it belongs at the top of a
// function body, once per scope, and not under an unbraced if.
#define REQUIRE_DOC(d)                \
  ASErr err_ = kNoErr;                \
  Document* d = requireDocument(err_); \
  if (!d) return err_

// ---------------------------------------------------------------- document

ASErr GetDocument(AIDocumentHandle* document) {
  REQUIRE_DOC(d);
  *document = d;
  return kNoErr;
}

ASErr GetDocumentFileSpecification(ai::FilePath& file) {
  REQUIRE_DOC(d);
  file = ai::FilePath(d->filePath);
  return kNoErr;
}

ASErr GetDocumentFileFormat(ai::UnicodeString& name, ai::UnicodeString& ext) {
  REQUIRE_DOC(d);
  // Both strings are cleared for a document without a format, so the caller is not left with what
  // they held before. Any other format is reported as the native one.
  if (d->format == FileFormat::None) {
    name.clear();
    ext.clear();
  } else {
    name = ai::UnicodeString(kNativeFormatName);
    ext = ai::UnicodeString(kNativeFormatExtension);
  }
  return kNoErr;
}

ASErr GetDocumentModified(AIBoolean* modified) {
  REQUIRE_DOC(d);
  *modified = d->modified;
  return kNoErr;
}

ASErr SetDocumentModified(AIBoolean modified) {
  REQUIRE_DOC(d);
  // The flag is assigned directly, while settings such as the ruler units go through
  // Document::change.
  d->modified = modified;
  return kNoErr;
}

ASErr GetDocumentColorModel(int16_t* model) {
  REQUIRE_DOC(d);
  *model = d->colorModel;
  return kNoErr;
}

ASErr GetDocumentRulerUnits(int16_t* units) {
  REQUIRE_DOC(d);
  *units = d->rulerUnits;
  return kNoErr;
}

ASErr SetDocumentRulerUnits(int16_t units) {
  REQUIRE_DOC(d);
  // The range test relies on the unit constants running without gaps from kInchesUnits to kQUnits.
  if (units < kInchesUnits || units > kQUnits) return kBadParameterErr;
  d->change(d->rulerUnits, units);
  return kNoErr;
}

ASErr GetDocumentBleeds(AIRealRect* bleeds) {
  REQUIRE_DOC(d);
  *bleeds = d->bleed;
  return kNoErr;
}

ASErr GetDocumentMaxArtboardBounds(AIRealRect* bounds) {
  REQUIRE_DOC(d);
  *bounds = d->canvas;
  return kNoErr;
}

ASErr RedrawDocument() {
  REQUIRE_DOC(d);
  // A redraw draws nothing here; it only raises the view's counter.
  ++d->view.redrawCount;
  return kNoErr;
}

ASErr SaveDocument() {
  REQUIRE_DOC(d);
  // A document that was never given a path has nowhere to be saved, and SaveDocument does not ask
  // for one.
  if (d->filePath.empty()) return kCantWriteFileErr;
  std::string message;
  return saveDocument(*d, d->filePath, &message);
}

// The progress bar open at a write shows the pages written; its owner's next update
// takes it back.
void showPagesWritten(size_t done, size_t total) {
  // Both the suite pointer and its entry may be null, in which case the write goes on without
  // progress.
  if (sAIUser && sAIUser->UpdateProgress) sAIUser->UpdateProgress(ai_int32(done), ai_int32(total));
}

ASErr WriteDocument(const ai::FilePath& file, const char*, AIBoolean) {
  REQUIRE_DOC(d);
  std::string message;
  // The format name and the flag in the signature are unnamed and have no effect. The message is
  // dropped, so the caller learns only the error code.
  return exportDocument(*d, file.utf8(), 300, &message, WriteMode::Replace, showPagesWritten);
}

ASErr WriteDocumentInFolder(const ai::FilePath& file, AIBoolean replace) {
  REQUIRE_DOC(d);
  std::string message;
  const std::string path = file.utf8();
  // The flag picks between replacing a file of that name and writing only where none exists.
  const ASErr err = exportDocument(*d, path, 300, &message, replace ? WriteMode::ReplaceName : WriteMode::NewOnly,
                                   showPagesWritten);
  // The text is kept because the suite call can return only a code; folderWriteFailure hands it
  // out later. A later success on the same path erases it, so an old reason does not outlive the
  // problem.
  if (err) gFolderWriteFailures[path] = message;
  else gFolderWriteFailures.erase(path);
  return err;
}

}  // namespace

namespace quox::host {

std::string printFileName(const std::string& title, int number) {
  // The suffix is built first because its length decides how much of the title fits.
  const std::string suffix = "-print-" + std::to_string(number) + ".pdf";
  // The title is a template's, not the user's: it names the file, never where it goes.
  // Separators and control characters become '-', and dots and spaces at either end go
  // (".." is no name), as in the names a batch takes from its data.
  std::string name;
  for (const char c : title) {
    // Where plain char is signed, the bytes of a UTF-8 character above 0x7F are negative and would
    // pass as control characters below 0x20. The cast keeps them as they are.
    const auto u = static_cast<unsigned char>(c);
    name.push_back(u < 0x20 || u == 0x7F || c == '/' || c == '\\' ? '-' : c);
  }
  const size_t first = name.find_first_not_of(". ");
  // For the title "../a/b" and number 3, the loop gives "..-a-b", this step leaves "-a-b", and the
  // result is "-a-b-print-3.pdf". A title of dots and spaces alone becomes empty here and is named
  // "document" below.
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(". ") - first + 1);
  if (name.empty()) name = "document";
  // A file name holds 255 bytes: a long title is cut at a character's start.
  size_t room = 255 - suffix.size();
  // With number 12 the suffix takes 13 bytes and leaves room for 242. In a title of 100 three-byte
  // characters, byte 242 is the last byte of a character, so room steps back to 240 and 80 whole
  // characters remain.
  if (name.size() > room) {
    while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80) --room;
    name.resize(room);
  }
  return name + suffix;
}

// A std::string can hold a zero byte, but a C file call would end the path there, so such a name
// is refused along with separators, "." and "..". The limit is 255 bytes, not characters.
bool isNameInFolder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.size() <= 255;
}

}  // namespace quox::host

namespace {

ASErr PrintDocument(AIDocumentHandle document, int16_t) {
  // The document printed is the one passed in, which need not be the current one.
  if (!isOpenDocument(document)) return kNoDocumentErr;
  // The number is taken before anything can fail, so a failed print uses one up and the next job
  // gets a different file name. The first print is number 1.
  countPrint();
  std::string message;
  // With a print file set, no name is made and the print folder is not touched.
  if (gPrintFile) return gPrintFile->add(*document, &message);
  const std::string name = printFileName(document->title, printedCount());
  // The last guard of the print folder: whatever made the name, it stays a name in it.
  if (!isNameInFolder(name)) return kCantWriteFileErr;
  return exportDocument(*document, printFolder() + "/" + name, 300, &message);
}

ASErr GetAlignToPixelGrid(AIBoolean* on) {
  REQUIRE_DOC(d);
  *on = d->alignToPixelGrid;
  return kNoErr;
}

ASErr SetAlignToPixelGrid(AIBoolean on) {
  REQUIRE_DOC(d);
  d->alignToPixelGrid = on;
  return kNoErr;
}

// Entries are matched by position. Several share a signature, such as GetDocumentColorModel and
// GetDocumentRulerUnits, so swapping those two would still compile and return the wrong value.
const AIDocumentSuite kDocumentSuite = {GetDocument, GetDocumentFileSpecification, GetDocumentFileFormat,
                                        GetDocumentModified, SetDocumentModified, GetDocumentColorModel,
                                        GetDocumentRulerUnits, SetDocumentRulerUnits, GetDocumentBleeds,
                                        GetDocumentMaxArtboardBounds, RedrawDocument, SaveDocument, WriteDocument,
                                        WriteDocumentInFolder, PrintDocument, GetAlignToPixelGrid, SetAlignToPixelGrid};

// ---------------------------------------------------------------- document list

ASErr CountDocs(int32_t* count) {
  *count = int32_t(documents().size());
  return kNoErr;
}

ASErr GetNthDocument(AIDocumentHandle* doc, int32_t n) {
  // The list is program-wide, so this needs no current document. A negative n is refused before
  // the cast to size_t.
  if (n < 0 || size_t(n) >= documents().size()) return kIndexOutOfRangeErr;
  *doc = documents()[size_t(n)].get();
  return kNoErr;
}

ASErr ActivateDoc(AIDocumentHandle doc, AIBoolean) {
  // The handle is checked against the open documents first, so a closed one cannot become current.
  if (!isOpenDocument(doc)) return kNoDocumentErr;
  setCurrentDocument(doc);
  return kNoErr;
}

ASErr NewDoc(const ai::UnicodeString& title, int16_t model, AIReal w, AIReal h, AIDocumentHandle* doc) {
  // The size test is written as a negation so that NaN, which fails every comparison, is refused
  // together with zero and negative sizes. The model test relies on kDocGrayColor and
  // kDocCMYKColor being the ends of the valid range.
  if (!(w > 0 && h > 0) || model < kDocGrayColor || model > kDocCMYKColor) return kBadParameterErr;
  *doc = newDocument(title.as_UTF8(), model, w, h);
  return kNoErr;
}

ASErr OpenDoc(const ai::FilePath& file, AIDocumentHandle* doc) {
  std::string message;
  // Starting from null means the caller gets a null handle if openDocument fails without setting
  // one. The caller may also pass null for doc.
  Document* d = nullptr;
  ASErr err = openDocument(file.utf8(), &d, &message);
  if (doc) *doc = d;
  return err;
}

ASErr CloseDoc(AIDocumentHandle doc) { return closeDocument(doc); }

const AIDocumentListSuite kDocumentListSuite = {CountDocs, GetNthDocument, ActivateDoc, NewDoc, OpenDoc, CloseDoc};

// ---------------------------------------------------------------- layers

bool knownLayer(Document* d, AILayerHandle l) {
  // The handle is compared by address and not read, so a deleted layer's handle can be tested. A
  // layer of another document is refused too, since only the layers of d are searched.
  return l && std::any_of(d->layers.begin(), d->layers.end(), [l](auto& x) { return x.get() == l; });
}

// This includes REQUIRE_DOC, so a function uses one or the other, not both.
#define REQUIRE_LAYER(d, l) \
  REQUIRE_DOC(d);           \
  if (!knownLayer(d, l)) return kBadParameterErr

ASErr CountLayers(int32_t* count) {
  REQUIRE_DOC(d);
  *count = int32_t(d->layers.size());
  return kNoErr;
}

ASErr GetNthLayer(int32_t n, AILayerHandle* layer) {
  REQUIRE_DOC(d);
  if (n < 0 || size_t(n) >= d->layers.size()) return kIndexOutOfRangeErr;
  *layer = d->layers[size_t(n)].get();
  return kNoErr;
}

ASErr GetCurrentLayer(AILayerHandle* layer) {
  REQUIRE_DOC(d);
  *layer = d->currentLayer;
  return kNoErr;
}

ASErr SetCurrentLayer(AILayerHandle layer) {
  REQUIRE_LAYER(d, layer);
  d->currentLayer = layer;
  return kNoErr;
}

ASErr InsertLayer(AILayerHandle ref, int16_t paintOrder, AILayerHandle* layer) {
  REQUIRE_DOC(d);
  size_t pos = 0;
  if (ref) {
    if (!knownLayer(d, ref)) return kBadParameterErr;
    // knownLayer has just found ref in the same list, so the search cannot end at end().
    auto it = std::find_if(d->layers.begin(), d->layers.end(), [ref](auto& x) { return x.get() == ref; });
    // Index 0 is the top layer, so below means one further on. With ref at index 1, kPlaceBelow
    // inserts at 2 and any other order at 1, which pushes ref down. Without ref the new layer goes
    // on top unless kPlaceBelowAll is given.
    pos = size_t(it - d->layers.begin()) + (paintOrder == kPlaceBelow ? 1 : 0);
  } else if (paintOrder == kPlaceBelowAll) {
    pos = d->layers.size();
  }
  // The number is the layer count before the insertion plus one, so a document with 3 layers gets
  // a title ending in 4. It is not checked against the titles in use.
  std::string title = "レイヤー " + std::to_string(d->layers.size() + 1);
  *layer = d->addLayer(title, pos);
  return kNoErr;
}

ASErr DeleteLayer(AILayerHandle layer) {
  REQUIRE_LAYER(d, layer);
  return d->deleteLayer(layer);
}

ASErr GetLayerTitle(AILayerHandle layer, ai::UnicodeString& title) {
  REQUIRE_LAYER(d, layer);
  title = ai::UnicodeString(layer->title);
  return kNoErr;
}

ASErr SetLayerTitle(AILayerHandle layer, const ai::UnicodeString& title) {
  REQUIRE_LAYER(d, layer);
  // Layer edits go through Document::change, not plain assignment; new setters for layer fields
  // should do the same.
  d->change(layer->title, title.as_UTF8());
  return kNoErr;
}

ASErr GetLayerVisible(AILayerHandle layer, AIBoolean* v) {
  REQUIRE_LAYER(d, layer);
  *v = layer->visible;
  return kNoErr;
}

ASErr SetLayerVisible(AILayerHandle layer, AIBoolean v) {
  REQUIRE_LAYER(d, layer);
  // The cast makes the new value the same type as the field, and any nonzero AIBoolean becomes
  // true.
  d->change(layer->visible, bool(v));
  return kNoErr;
}

ASErr GetLayerEditable(AILayerHandle layer, AIBoolean* e) {
  REQUIRE_LAYER(d, layer);
  *e = layer->editable;
  return kNoErr;
}

ASErr SetLayerEditable(AILayerHandle layer, AIBoolean e) {
  REQUIRE_LAYER(d, layer);
  d->change(layer->editable, bool(e));
  return kNoErr;
}

ASErr GetFirstArtOfLayer(AILayerHandle layer, AIArtHandle* group) {
  REQUIRE_LAYER(d, layer);
  *group = layer->group;
  return kNoErr;
}

ASErr GetLayerByTitle(AILayerHandle* layer, const ai::UnicodeString& title) {
  REQUIRE_DOC(d);
  std::string t = title.as_UTF8();
  // Titles need not be unique, and the first match from the top wins. The comparison is on exact
  // UTF-8 bytes, so case and spaces count.
  for (auto& l : d->layers)
    if (l->title == t) {
      *layer = l.get();
      return kNoErr;
    }
  *layer = nullptr;
  return kNameNotFoundErr;
}

const AILayerSuite kLayerSuite = {CountLayers, GetNthLayer, GetCurrentLayer, SetCurrentLayer, InsertLayer,
                                  DeleteLayer, GetLayerTitle, SetLayerTitle, GetLayerVisible, SetLayerVisible,
                                  GetLayerEditable, SetLayerEditable, GetFirstArtOfLayer, GetLayerByTitle};

// ---------------------------------------------------------------- artboards

ASErr ABCount(int32_t* count) {
  REQUIRE_DOC(d);
  *count = int32_t(d->artboards.size());
  return kNoErr;
}

ASErr ABGet(int32_t index, AIArtboardProperties* props) {
  REQUIRE_DOC(d);
  if (index < 0 || size_t(index) >= d->artboards.size()) return kIndexOutOfRangeErr;
  props->rect = d->artboards[size_t(index)].rect;
  props->name = ai::UnicodeString(d->artboards[size_t(index)].name);
  return kNoErr;
}

// The y axis points up, so top must be the larger number: left 0, top 100, right 200, bottom 0
// passes. A rectangle without width or height fails, and so does one with NaN in a side, since the
// comparison is then false.
bool goodRect(const AIRealRect& r) { return r.right > r.left && r.top > r.bottom; }

ASErr ABUpdate(int32_t index, const AIArtboardProperties* props) {
  REQUIRE_DOC(d);
  if (!goodRect(props->rect)) return kBadParameterErr;
  // Only the rectangle is checked here. The index goes to updateArtboard, and its result is what
  // the caller sees.
  return d->updateArtboard(index, Artboard{props->rect, props->name.as_UTF8()});
}

ASErr ABAddNew(const AIArtboardProperties* props, int32_t* index) {
  REQUIRE_DOC(d);
  if (!goodRect(props->rect)) return kBadParameterErr;
  return d->addArtboard(Artboard{props->rect, props->name.as_UTF8()}, index);
}

ASErr ABDelete(int32_t index) {
  REQUIRE_DOC(d);
  return d->deleteArtboard(index);
}

ASErr ABGetActive(int32_t* index) {
  REQUIRE_DOC(d);
  *index = d->activeArtboard;
  return kNoErr;
}

ASErr ABSetActive(int32_t index) {
  REQUIRE_DOC(d);
  // activeArtboard is used as an index into artboards, so a value outside the list must not be
  // stored.
  if (index < 0 || size_t(index) >= d->artboards.size()) return kIndexOutOfRangeErr;
  d->activeArtboard = index;
  return kNoErr;
}

// The limit is the same for all documents, so none has to be open.
ASErr ABMax(int32_t* count) {
  *count = artboardLimit();
  return kNoErr;
}

const AIArtboardSuite kArtboardSuite = {ABCount, ABGet, ABUpdate, ABAddNew, ABDelete, ABGetActive, ABSetActive, ABMax};

// ---------------------------------------------------------------- views

DocumentViewRecord* viewOf(Document* d, AIDocumentViewHandle v) { return v ? v : &d->view; }

// A null view handle stands for the current document's own view, here and in the other calls that
// go through viewOf.
ASErr GetViewBounds(AIDocumentViewHandle v, AIRealRect* bounds) {
  REQUIRE_DOC(d);
  *bounds = viewOf(d, v)->bounds;
  return kNoErr;
}

ASErr SetViewBounds(AIDocumentViewHandle v, const AIRealRect* bounds) {
  REQUIRE_DOC(d);
  if (!goodRect(*bounds)) return kBadParameterErr;
  viewOf(d, v)->bounds = *bounds;
  return kNoErr;
}

ASErr GetViewZoom(AIDocumentViewHandle v, AIReal* zoom) {
  REQUIRE_DOC(d);
  *zoom = viewOf(d, v)->zoom;
  return kNoErr;
}

ASErr SetViewZoom(AIDocumentViewHandle v, AIReal zoom) {
  REQUIRE_DOC(d);
  // The negated test also refuses a NaN zoom, which zoom <= 0 would let through.
  if (!(zoom > 0)) return kBadParameterErr;
  viewOf(d, v)->zoom = zoom;
  return kNoErr;
}

ASErr GetPageTiling(AIRealRect* paper) {
  REQUIRE_DOC(d);
  *paper = d->pageTiling;
  return kNoErr;
}

ASErr CountViews(int32_t* count) {
  // A document holds one view record as a member, so the count is fixed at 1 and GetNthView
  // accepts index 0 alone.
  REQUIRE_DOC(d);
  *count = 1;
  return kNoErr;
}

ASErr GetNthView(int32_t n, AIDocumentViewHandle* view) {
  REQUIRE_DOC(d);
  if (n != 0) return kIndexOutOfRangeErr;
  *view = &d->view;
  return kNoErr;
}

ASErr GetShowGuides(AIDocumentViewHandle v, AIBoolean* show) {
  REQUIRE_DOC(d);
  *show = viewOf(d, v)->guidesShown;
  return kNoErr;
}

ASErr SetShowGuides(AIDocumentViewHandle v, AIBoolean show) {
  REQUIRE_DOC(d);
  viewOf(d, v)->guidesShown = show != 0;
  return kNoErr;
}

const AIDocumentViewSuite kDocumentViewSuite = {GetViewBounds, SetViewBounds, GetViewZoom,   SetViewZoom,  GetPageTiling,
                                                CountViews,    GetNthView,    GetShowGuides, SetShowGuides};

// ---------------------------------------------------------------- undo

ASErr SetUndoTextUS(const ai::UnicodeString& undo, const ai::UnicodeString& redo) {
  REQUIRE_DOC(d);
  d->setUndoText(undo.as_UTF8(), redo.as_UTF8());
  return kNoErr;
}

ASErr UndoChanges() {
  REQUIRE_DOC(d);
  // This and the two calls below report only whether there is a current document; whether anything
  // was undone or redone does not reach the caller.
  d->undoCurrentChanges();
  return kNoErr;
}

ASErr Undo() {
  REQUIRE_DOC(d);
  d->undo();
  return kNoErr;
}

ASErr Redo() {
  REQUIRE_DOC(d);
  d->redo();
  return kNoErr;
}

const AIUndoSuite kUndoSuite = {SetUndoTextUS, UndoChanges, Undo, Redo};

}  // namespace

// These start null and must be assigned before use.
const AIDocumentSuite* sAIDocument = nullptr;
const AIDocumentListSuite* sAIDocumentList = nullptr;
const AILayerSuite* sAILayer = nullptr;
const AIArtboardSuite* sAIArtboard = nullptr;
const AIDocumentViewSuite* sAIDocumentView = nullptr;
const AIUndoSuite* sAIUndo = nullptr;

namespace quox::host {
// The accessors give out the addresses of static tables, so callers must not free them.
const AIDocumentSuite* documentSuite() { return &kDocumentSuite; }
const AIDocumentListSuite* documentListSuite() { return &kDocumentListSuite; }
const AILayerSuite* layerSuite() { return &kLayerSuite; }
const AIArtboardSuite* artboardSuite() { return &kArtboardSuite; }
const AIDocumentViewSuite* documentViewSuite() { return &kDocumentViewSuite; }
const AIUndoSuite* undoSuite() { return &kUndoSuite; }
}  // namespace quox::host
