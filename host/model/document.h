// A document of the headless host: layers of art, artboards, view, colours and undo.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host/model/art.h"
#include "host/sdk/AIDocument.h"

namespace quox::host {

struct Layer {
  std::string title;
  bool visible = true;
  bool editable = true;
  ArtObject* group = nullptr;  // the layer's own group
};

struct Artboard {
  AIRealRect rect;
  std::string name;
  friend bool operator==(const Artboard&, const Artboard&) = default;
};

struct CustomColorRecord {
  std::string name;
  AICustomColor def;
};

struct PatternRecord {
  std::string name;
  AIColor representative;  // what the pattern is painted as
};

struct GradientRecord {
  std::string name;
  std::vector<AIGradientStop> stops;
};

struct SwatchRecord {
  std::string name;
  AIColor color;
};

struct DocumentViewRecord {
  AIRealRect bounds{0, 792, 612, 0};
  double zoom = 1;
  long redrawCount = 0;
  bool guidesShown = true;  // guides drawn in the view (the host's View menu setting)
};

enum class FileFormat { None, Svg };

// One undoable change: how to revert it and how to make it again.
struct JournalEntry {
  std::function<void()> undo;
  std::function<void()> redo;
};

struct Command {
  std::string undoText;
  std::string redoText;
  std::vector<JournalEntry> entries;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // --- properties
  std::string title;
  std::string filePath;  // empty until opened from or saved to a file
  // Elements of the file the reader left out, by the name an editor gave them (label or
  // id): what they are. Asked for by name, they are told as left out, not as missing.
  std::map<std::string, std::string> leftOutObjects;
  FileFormat format = FileFormat::None;
  bool modified = false;
  int16_t colorModel = kDocCMYKColor;
  int16_t rulerUnits = kMillimetersUnits;
  AIRealRect bleed{0, 0, 0, 0};  // left, top, right, bottom offsets
  AIRealRect canvas{-8191, 8191, 8191, -8191};
  bool alignToPixelGrid = false;
  AIPathStyle currentStyle;
  DocumentViewRecord view;
  AIRealRect pageTiling{0, 792, 612, 0};
  // Images its file shows that the reader could not take (named in the reader's message).
  size_t imagesLeftOut = 0;

  // --- layers, top first
  std::vector<std::unique_ptr<Layer>> layers;
  Layer* currentLayer = nullptr;
  Layer* addLayer(const std::string& title, size_t position);  // position 0 = top
  ASErr deleteLayer(Layer* layer);
  Layer* layerOf(ArtObject* art) const;

  // --- artboards
  std::vector<Artboard> artboards;
  int activeArtboard = 0;
  ASErr addArtboard(const Artboard& ab, int32_t* index);
  ASErr updateArtboard(int32_t index, const Artboard& ab);
  ASErr deleteArtboard(int32_t index);

  // --- colours
  std::vector<std::unique_ptr<CustomColorRecord>> customColors;
  std::vector<std::unique_ptr<PatternRecord>> patterns;
  std::vector<std::unique_ptr<GradientRecord>> gradients;
  std::vector<std::unique_ptr<SwatchRecord>> swatches;
  CustomColorRecord* findCustomColor(std::string_view name) const;
  CustomColorRecord* addCustomColor(const std::string& name, const AICustomColor& def);
  PatternRecord* findPattern(std::string_view name) const;
  GradientRecord* findGradient(std::string_view name) const;
  SwatchRecord* findSwatch(std::string_view name) const;
  SwatchRecord* addSwatch(const std::string& name, const AIColor& color);
  bool ownsColor(const void* record) const;

  // --- art
  // Creates art of a type, placed by paint order relative to prep.
  ASErr newArt(int16_t type, int16_t paintOrder, ArtObject* prep, ArtObject** out);
  // Creates a detached art object (files and duplicates attach it themselves); a path
  // gets the given style, or the current one.
  ArtObject* createArt(int16_t type, const PathStyleRef* style = nullptr);
  ASErr place(ArtObject* art, int16_t paintOrder, ArtObject* prep);  // insert or move
  ASErr dispose(ArtObject* art);
  ASErr duplicate(ArtObject* art, int16_t paintOrder, ArtObject* prep, ArtObject** out);
  // A deep copy outside the tree (opacity masks, file readers); not valid until placed.
  ArtObject* cloneDetached(const ArtObject* src) { return copyTree(src); }
  bool isValid(const ArtObject* art) const;
  ArtObject* layerGroupOf(ArtObject* art) const;
  // Where default-placed art goes: the current layer's group.
  ArtObject* insertionGroup() const;
  size_t liveArtCount() const;

  // --- tags
  // Whether art of the document, live or not (undo may bring it back), may carry a tag
  // of that name. The first question about a name looks at every art object the
  // document made; from then on the document watches for the name being given, so
  // that asking again costs nothing while it is not.
  bool mayHaveTag(std::string_view name);
  // Wherever art is given a tag: set, copied from another document, read from a file,
  // brought back by undo or redo. One comparison per watched name (as a rule one or
  // none), as tags are set by the thousand in a merge run.
  void noteTagName(std::string_view name) {
    for (WatchedTag& w : watchedTags_)
      if (!w.mayHave && w.name == name) w.mayHave = true;
  }

  // --- attributes and selection
  // Sets the art's kArtSelected, kArtLocked and kArtHidden; recorded for undo.
  void setAttributes(ArtObject* art, int32_t attrs);
  // The art whose own kArtSelected is set, less art taken out of the tree (it comes back
  // with undo). Kept with every change, so that selection questions need not walk the
  // document: art_ops answers them from here.
  const std::unordered_set<ArtObject*>& artMarkedSelected() const { return markedSelected_; }

  // --- undo
  // Records a change of the current command. Every model mutation goes through here.
  void record(std::function<void()> undo, std::function<void()> redo);
  // Sets a field and records the change.
  template <class T>
  void change(T& field, T value) {
    T old = field;
    field = value;
    T* p = &field;
    record([p, old] { *p = old; }, [p, value] { *p = value; });
  }
  // A change of art: art placed by the current command needs no record of its own, as
  // undoing its placement takes it away whatever it holds, and redoing it brings it
  // back as it is now, at the end of the command.
  void record(const ArtObject* subject, std::function<void()> undo, std::function<void()> redo);
  template <class T>
  void change(const ArtObject* subject, T& field, T value) {
    if (isFresh(subject)) {
      field = std::move(value);
      modified = true;
      return;
    }
    change(field, std::move(value));
  }
  // Art first placed in the tree by the current command (recording on).
  bool isFresh(const ArtObject* art) const { return art && art->freshIn == command_; }
  // Makes later changes of the art and its containers recorded again (text threads
  // and other records that keep the art by address).
  void keepRecorded(const ArtObject* art);
  void setUndoText(std::string undo, std::string redo);
  const Command& currentCommand() const { return current_; }
  // Reverts the current command's changes; a second call finds nothing to revert.
  // The art the command made is freed: nothing can bring it back, and a run that
  // makes and reverts a file after file would otherwise keep every file's art.
  void undoCurrentChanges();
  // Ends the current command (the host calls it when a callback returns).
  void commitCommand();
  bool undo();  // last completed command (or the current one when it has changes)
  bool redo();
  const std::deque<Command>& undoStack() const { return done_; }
  bool recording = true;  // off while the model reverts or replays

 private:
  void link(ArtObject* art, ArtObject* parent, ArtObject* belowOf);  // insert above belowOf (null: bottom)
  void unlink(ArtObject* art);
  void setAlive(ArtObject* art, bool alive);
  void applyAttributes(ArtObject* art, int32_t attrs);  // unrecorded
  ArtObject* copyTree(const ArtObject* src);
  void markFresh(ArtObject* art, bool owned);
  bool isOwned(const ArtObject* art) const { return art && art->ownedIn == command_; }
  void forgetFresh();
  // Frees the art the reverted current command made (see undoCurrentChanges).
  void releaseUndoneArt();
  friend struct ArtTreeAccess;

  std::vector<std::unique_ptr<ArtObject>> arts_;
  std::unordered_set<ArtObject*> markedSelected_;
  struct WatchedTag {
    std::string name;
    bool mayHave = false;
  };
  std::vector<WatchedTag> watchedTags_;
  std::vector<std::unique_ptr<Layer>> graveyardLayers_;     // deleted layers, kept for undo
  std::vector<std::unique_ptr<SwatchRecord>> graveyardSwatches_;  // every art ever made; freed with the document
  uint64_t nextSerial_ = 1;
  // Numbers the commands for ArtObject::freshIn and ownedIn: art placed by the current
  // command, and of it the art whose presence follows only from a new container's
  // placement (made inside new art, or copied with it), whose own placement and
  // disposal need no record either.
  uint32_t command_ = 1;
  uint64_t firstSerial_ = 1;  // serial of the first art made by the current command
  Command current_;
  std::deque<Command> done_;
  std::deque<Command> undone_;
};

// Low-level access for the document file reader, which builds trees without recording.
struct ArtTreeAccess {
  static void appendBottom(Document& d, ArtObject* art, ArtObject* parent) {
    d.link(art, parent, nullptr);
    art->alive = true;
  }
  static void appendTop(Document& d, ArtObject* art, ArtObject* parent) {
    d.link(art, parent, parent->firstChild);
    art->alive = true;
  }
  static void setAttributes(Document& d, ArtObject* art, int32_t attrs) { d.applyAttributes(art, attrs); }
};

// --- the document list
// Called when documents open, close, become current or are saved; the host application
// turns these into notifications.
enum class DocumentEvent { Opened, Closed, Activated, Saved, Changed };
using DocumentObserver = std::function<void(DocumentEvent, Document*)>;
void setDocumentObserver(DocumentObserver observer);
void notifyDocumentEvent(DocumentEvent event, Document* doc);

// The most artboards a document holds: hosts before major version 22 hold 100,
// later ones kMaxArtboardCount. The host application sets it from its version.
int32_t artboardLimit();
void setArtboardLimitForHostVersion(int majorVersion);

// A new document with one layer "レイヤー 1" and one artboard of the given size (points)
// with its top-left corner at (0, height).
Document* newDocument(const std::string& title, int16_t colorModel = kDocCMYKColor, double width = 595.28,
                      double height = 841.89);
// Takes ownership of a document built elsewhere (the file reader) and makes it current.
Document* adoptDocument(std::unique_ptr<Document> doc);
ASErr closeDocument(Document* doc);
void closeAllDocuments();
// Takes every document off the list without freeing it, for a process about to exit:
// the system takes a large document's memory back at once, where freeing it object by
// object is a tenth of a big run. Nothing may use the documents afterwards.
void leaveAllDocumentsToExit();
Document* currentDocument();
void setCurrentDocument(Document* doc);
const std::vector<std::unique_ptr<Document>>& documents();
bool isOpenDocument(const Document* doc);

// Every live art of a registered document; lets a handle be checked without reading it.
bool isKnownArt(const ArtObject* art);

}  // namespace quox::host
