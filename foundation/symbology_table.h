// The one table of the 27 barcode kinds: panel kind, symbology code, names, menu
// title, help page, record block and preset file names, kind tags, the kind's
// operations, its panel page and how the data merge fills its record. The panel,
// presets, tags, menus, merge and the command line all read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/made_code.h"
#include "host/sdk/AIArt.h"

class QUOX4PanelCtrlr;

// Makes the page controller of a panel kind, which publishes its record in *slot;
// null when it could not be made. The controller classes live above this layer:
// the table only keeps the maker.
using BarcodeCtrlrMaker = QUOX4PanelCtrlr* (*)(ai_int16 kind, void** slot);

namespace quox {

struct ArtBuildState;
struct ArtWorkArea;

// The barcode kinds by their panel-kind number, the menu's numbering and the index of
// every per-kind slot; the values are what the stored menu order and records hold.
enum class BarcodeKind : int16_t {
  JAN13, JAN8, UPCA, UPCE, Book, Magazine,
  NW7, Code39, Code128, GS1_128, Code11, Code93, ITF,
  Interleaved2of5, Industrial2of5, Matrix2of5, NEC2of5, MSIPlessey,
  JapanPost, PostNet,
  DataBar, DataBarLimited, DataBarExpanded,
  QR, MicroQR, DataMatrix, PDF417,
};

constexpr int kBarcodeKindCount = static_cast<int>(BarcodeKind::PDF417) + 1;  // panel kinds 0..26
constexpr int kSymbologyCodeCount = 30;  // symbology codes 0..29 (4, 7 and 8 unused)

constexpr int16_t panelKindOf(BarcodeKind kind) { return static_cast<int16_t>(kind); }

// Every kind, in panel-kind order.
inline constexpr std::array<BarcodeKind, kBarcodeKindCount> kAllBarcodeKinds = [] {
  std::array<BarcodeKind, kBarcodeKindCount> kinds{};
  for (int k = 0; k < kBarcodeKindCount; ++k) kinds[k] = static_cast<BarcodeKind>(k);
  return kinds;
}();

// The operations every kind offers on its parameter record. A kind's module fills
// its row with setSymbologyOps; a slot left null means the kind has not got it.
struct SymbologyOps {
  size_t recordSize = 0;
  // Factory defaults, or the "Last Setting" block of the kind's preset file.
  ASErr (*setupDefaultParms)(void* record) = nullptr;
  // Validates the record's data and composes the code (the record may take the size
  // or check digit the check chose); the code is ready when it can be drawn.
  MadeCode (*makeupCode)(void* record) = nullptr;
  // Whether the length-prefixed data needs no check digit appended (EAN/UPC, ITF).
  bool (*includeCheckDigit)(const unsigned char* data) = nullptr;
  // mm at 100 % of a code the kind's make-up returned.
  double (*calcFullWidth)(const void* record, const MadeCode& code) = nullptr;
  // Draws a code the kind's make-up returned at a placement matrix on an art state
  // (its mergeFlag 1: for the data merge's template); the state takes the new group.
  MadeGroup (*genBarcode)(void* record, const MadeCode& code, const AIRealMatrix& matrix, ArtBuildState& state) = nullptr;
  // Generate in place of frameArt, or as a new barcode when it is null, in the caller's
  // art work area: nothing while the code the caller shows is not ready, else the
  // record's data checked again (an error when they no longer make a code) and drawn.
  ASErr (*generateBarcode)(void* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) = nullptr;
  ASErr (*setTagParams)(AIArtHandle art, const void* record) = nullptr;
  ASErr (*getTagParams)(AIArtHandle art, void* record, bool dataOnly) = nullptr;
  void (*setPresetBlockData)(char* block, const void* record) = nullptr;
  void (*getPresetBlockData)(const char* block, void* record, ai_int16 blockIndex) = nullptr;
  // Code 128 only: whether a barcode group with the shared Code 128 kind tag is GS1-128.
  bool (*isEAN128Complete)(AIArtHandle art) = nullptr;
};

// How the data merge puts a field's text into a record of the kind.
struct MergeEntry {
  void (*initRecord)(void* block) = nullptr;                  // a fresh record in the block
  void (*setArt)(void* record, AIArtHandle art) = nullptr;    // the template barcode it replaces
  void (*enterData)(void* record, const std::string& text) = nullptr;
  // The record's data as the field text enterData takes; *userCheckDigit tells whether
  // the data already carries a check digit the user typed.
  std::string (*readData)(const void* record, bool* userCheckDigit) = nullptr;
  bool wholeText = false;  // the 2D kinds take the whole text, not a 255-byte string
};

struct SymbologyKind {
  int16_t panelKind;              // 0..26, the menu's numbering
  int16_t symbologyCode;          // what tags store and the art builder reads
  const char* shortName;          // operation suffix: "JAN13", "NW7", "RSS14", ...
  const char* cliName;            // quox barcode KIND
  const char* cliAlias;           // a second accepted name, or null
  const char* menuTitle;          // the barcode submenu's item title
  const char* pageBlockName;      // host block of the page's record ("Params_TOF", ...)
  const char* mergeBlockName;     // host block of the data merge's record
  const char* presetFileName;
  const char* oldPresetFileName;  // the previous version's file; "" when none
  const char* kindTag;            // kind tag written on new barcodes
  const char* legacyKindTag;      // older kind tag also read; null when none
  const char* tagFormat;          // value of the kind tag in the current format
  int helpIndex;                  // the help contents position of the kind's page
  const char* helpPage;           // the help page's file name, without extension
  // The page's controls that size a module or bar (at 0 no symbol is drawn); null-ended.
  const char* const* sizeControls;
  SymbologyOps ops;
  BarcodeCtrlrMaker pageMaker = nullptr;  // null while the kind has no panel page
  MergeEntry merge{};                     // empty while the merge cannot fill the kind
};

// Row of a panel kind; null outside 0..26.
const SymbologyKind* symbologyByPanelKind(int panelKind);
// Row of a symbology code; null for 4, 7, 8 and codes outside 0..29.
const SymbologyKind* symbologyByCode(int symbologyCode);
// Row of a command-line name or alias (exact, lower case); null when unknown.
const SymbologyKind* symbologyByCliName(const char* name);
// The panel kind to symbology code map; -1 outside 0..26.
int16_t symbologyCodeOfPanelKind(int panelKind);
// Its inverse; -1 for codes without a kind.
int16_t panelKindOfSymbologyCode(int symbologyCode);

// The menu title of a panel kind; "" outside 0..26.
const char* menuTitleOfPanelKind(int panelKind);
// The help contents position of a panel kind's page; -1 outside 0..26.
int helpIndexOfPanelKind(int panelKind);

// The row of a kind.
const SymbologyKind& symbologyOf(BarcodeKind kind);
// Whether id is one of the kind's size controls.
bool isSizeControl(const SymbologyKind& kind, const std::string& id);

// Fills a kind's operations and registers its preset block pair with the preset
// store under the kind's file name. PARM outside 0..26.
ASErr setSymbologyOps(BarcodeKind kind, const SymbologyOps& ops);
// A kind's panel page (null takes it away). PARM outside 0..26.
ASErr setBarcodePageMaker(BarcodeKind kind, BarcodeCtrlrMaker maker);
// Every kind without a page again (tests start from an empty panel).
void clearBarcodePageMakers();
// How the data merge fills the record of a kind. PARM outside 0..26.
ASErr setMergeEntry(BarcodeKind kind, const MergeEntry& entry);

// What a family sets up once in the global block at the plug-in's first use (the
// composite encoder's powers table): its registration adds it beside its kinds' rows,
// and the shell's first use runs what was added, each once, in the order added.
using FamilyFirstUse = void (*)();
void addFamilyFirstUse(FamilyFirstUse init);
void runFamilyFirstUses();

}  // namespace quox
