// The table of the 27 barcode kinds, in panel-kind order.
#include "foundation/symbology_table.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/preset_store.h"

namespace quox {

namespace {

// Of the rows below, only PDF417 carries kQ5; it is also the one whose QUOX4 file name is empty.
constexpr const char* kQ4 = "QUOX4";
constexpr const char* kQ5 = "QUOX5";

// The size controls of the kinds' pages.
constexpr const char* kBarSizes[] = {"height", "dataBarHeight", nullptr};
// Leaves out "height", so isSizeControl answers false for that id on the BOOK row while the other
// rows with a bar height accept it. The closing nullptr in each of these lists is what stops the
// scan there; a list without it would be read past its end.
constexpr const char* kBookSizes[] = {"dataBarHeight", nullptr};
// Shared by CODE128, GS1-128 and CODE93, so an id added here becomes a size control of all three
// kinds.
constexpr const char* kMinModuleSizes[] = {"height", "dataBarHeight", "minModWidth", nullptr};
// The postal kinds share no id with kBarSizes: their bars have several heights, each under its own
// id.
constexpr const char* kJapanPostSizes[] = {"barWidth", "barPitch", "longBarHeight", "timingBarHeight", nullptr};
constexpr const char* kPostNetSizes[] = {"barWidth", "fullBarHeight", "halfBarHeight", nullptr};
// Used by QR, MicroQR and DataMatrix, whose modules are square and need one size; PDF417 takes
// width and height separately.
constexpr const char* kModuleSizes[] = {"moduleSize", nullptr};
constexpr const char* kPDF417Sizes[] = {"moduleWidth", "moduleHeight", nullptr};

// clang-format off
constexpr std::array<SymbologyKind, kBarcodeKindCount> kRows = {{
  {0, 0, "JAN13", "jan13", "ean13", "JAN13 (EAN13), アドオン", "Params_JAN13", "Params_JAN13",
   "QUOX5_PST_JAN13_EAN13.txt", "QUOX4_PST_JAN13_EAN13.txt", "ZLM_kvrpd_JAN13__", nullptr, kQ4, 1, "barcode_JAN13_EAN13", kBarSizes, {}},
  {1, 1, "JAN8", "jan8", "ean8", "JAN8 (EAN8), アドオン", "Params_JAN8", "Params_JAN8",
   "QUOX5_PST_JAN8_EAN8.txt", "QUOX4_PST_JAN8_EAN8.txt", "ZLM_kvrpd_JAN8__", nullptr, kQ4, 2, "barcode_JAN8_EAN8", kBarSizes, {}},
  {2, 2, "UPCA", "upca", nullptr, "UPC A, アドオン", "Params_UPCA", "Params_UPCA",
   "QUOX5_PST_UPCA.txt", "QUOX4_PST_UPCA.txt", "ZLM_kvrpd_UPCA__", nullptr, kQ4, 3, "barcode_UPCA", kBarSizes, {}},
  {3, 3, "UPCE", "upce", nullptr, "UPC E, アドオン", "Params_UPCE", "Params_UPCE",
   "QUOX5_PST_UPCE.txt", "QUOX4_PST_UPCE.txt", "ZLM_kvrpd_UPCE__", nullptr, kQ4, 4, "barcode_UPCE", kBarSizes, {}},
  {4, 5, "BOOK", "book", nullptr, "書籍JAN, 日本図書コード", "Params_BOOK", "Params_BOOK",
   "QUOX5_PST_Book_ISBN.txt", "QUOX4_PST_Book_ISBN.txt", "ZLM_kvrpd_JTOS__", "ZLM_kvrpd_TOSHO__", kQ4, 5, "barcode_BOOK", kBookSizes, {}},
  {5, 6, "MAGZ", "magazine", nullptr, "定期刊行物コード（雑誌）", "Params_MAGZ", "Params_MAGZ",
   "QUOX5_PST_Magazine_J.txt", "QUOX4_PST_Magazine_J.txt", "ZLM_kvrpd_MAGZ__", nullptr, kQ4, 6, "barcode_MAGAZINE", kBarSizes, {}},
  {6, 9, "NW7", "codabar", "nw7", "コーダバー (NW-7)", "Params_NW7", "Params_NW7",
   "QUOX5_PST_NW7.txt", "QUOX4_PST_NW7.txt", "ZLM_kvrpd_NW7__", nullptr, kQ4, 7, "barcode_NW7", kBarSizes, {}},
  {7, 10, "CODE39", "code39", nullptr, "CODE39 標準, フルASCII", "Params_CODE39", "Params_CODE39",
   "QUOX5_PST_CODE39.txt", "QUOX4_PST_CODE39.txt", "ZLM_kvrpd_CODE39__", nullptr, kQ4, 8, "barcode_CODE39", kBarSizes, {}},
  {8, 11, "CODE128", "code128", nullptr, "CODE128", "Params_CODE128", "Params_CODE128",
   "QUOX5_PST_CODE128.txt", "QUOX4_PST_CODE128_EAN128.txt", "ZLM_kvrpd_CODE128_2__", "ZLM_kvrpd_CODE128__", kQ4, 9, "barcode_CODE128", kMinModuleSizes, {}},
  {9, 12, "CODE128", "gs1-128", nullptr, "GS1-128 (EAN128), 標準料金代理収納用 GS1-128", "Params_CODE128",
   "Params_EAN128", "QUOX5_PST_EAN128.txt", "QUOX4_PST_CODE128_EAN128.txt", "ZLM_kvrpd_CODE128_2__",
   "ZLM_kvrpd_CODE128__", kQ4, 10, "barcode_EAN128", kMinModuleSizes, {}},
  {10, 22, "CODE11", "code11", nullptr, "CODE11", "Params_CODE11", "Params_CODE11",
   "QUOX5_PST_CODE11.txt", "QUOX4_PST_CODE11.txt", "ZLM_kvrpd_CODE11__", nullptr, kQ4, 11, "barcode_CODE11", kBarSizes, {}},
  {11, 23, "CODE93", "code93", nullptr, "CODE93", "Params_CODE93", "Params_CODE93",
   "QUOX5_PST_CODE93.txt", "QUOX4_PST_CODE93.txt", "ZLM_kvrpd_CODE93__", nullptr, kQ4, 12, "barcode_CODE93", kMinModuleSizes, {}},
  {12, 13, "ITF", "itf", nullptr, "ITF, GS1 ITF-14", "Params_ITF", "Params_ITF",
   "QUOX5_PST_ITF_J.txt", "QUOX4_PST_ITF_J.txt", "ZLM_kvrpd_ITF__", nullptr, kQ4, 13, "barcode_ITF", kBarSizes, {}},
  {13, 14, "2of5", "i2of5", nullptr, "Interleaved 2 of 5", "Params_TOF", "Params_2of5",
   "QUOX5_PST_Interleaved2of5.txt", "QUOX4_PST_Interleaved2of5.txt", "ZLM_kvrpd_2of5__", nullptr, kQ4, 14, "barcode_Interleaved2of5", kBarSizes, {}},
  {14, 18, "CodeTOF", "industrial2of5", nullptr, "Code 2 of 5 (Industrial 2 of 5)", "Params_TOF",
   "Params_CodeTOF", "QUOX5_PST_Code2of5.txt", "QUOX4_PST_Code2of5.txt", "ZLM_kvrpd_CodeTOF__", nullptr, kQ4, 15, "barcode_Code2of5", kBarSizes, {}},
  {15, 19, "MtrxTOF", "matrix2of5", nullptr, "Matrix 2 of 5", "Params_TOF", "Params_MtrxTOF",
   "QUOX5_PST_Matrix2of5.txt", "QUOX4_PST_Matrix2of5.txt", "ZLM_kvrpd_MtrxTOF__", nullptr, kQ4, 16, "barcode_Matrix2of5", kBarSizes, {}},
  {16, 20, "NecTOF", "nec2of5", nullptr, "NEC 2 of 5 (COOP 2 of 5)", "Params_TOF", "Params_NecTOF",
   "QUOX5_PST_NEC2of5.txt", "QUOX4_PST_NEC2of5.txt", "ZLM_kvrpd_NecTOF__", nullptr, kQ4, 17, "barcode_NEC2of5", kBarSizes, {}},
  {17, 21, "MSIPlssy", "msi", nullptr, "MSI (Plessey)", "Params_TOF", "Params_MSIPlssy",
   "QUOX5_PST_MSIPlessey.txt", "QUOX4_PST_MSIPlessey.txt", "ZLM_kvrpd_MSIPlssy__", nullptr, kQ4, 18, "barcode_MSIPlessey", kBarSizes, {}},
  {18, 15, "POST", "japanpost", nullptr, "郵便カスタマ", "Params_POST", "Params_POST",
   "QUOX5_PST_Post_J.txt", "QUOX4_PST_Post_J.txt", "ZLM_kvrpd_POST__", nullptr, kQ4, 19, "barcode_POST", kJapanPostSizes, {}},
  {19, 24, "PostNet", "postnet", nullptr, "PostNet", "Params_PostNet", "Params_PostNet",
   "QUOX5_PST_PostNet.txt", "QUOX4_PST_PostNet.txt", "ZLM_kvrpd_PostNet__", nullptr, kQ4, 20, "barcode_PostNet", kPostNetSizes, {}},
  {20, 25, "RSS14", "databar", nullptr, "GS1 データバー タイプ１, CC-A/B", "Params_RSS", "Params_RSS14",
   "QUOX5_PST_GS1DBType1.txt", "QUOX4_PST_RSS14.txt", "ZLM_kvrpd_RSS14_2__", "ZLM_kvrpd_RSS14__", kQ4, 21, "barcode_GS1DataBar1", kBarSizes, {}},
  {21, 26, "RSSLim", "databar-limited", nullptr, "GS1 データバー タイプ２, CC-A/B", "Params_RSS", "Params_RSSLim",
   "QUOX5_PST_GS1DBType2.txt", "QUOX4_PST_RSSLimited.txt", "ZLM_kvrpd_RSSLim_2__", "ZLM_kvrpd_RSSLim__", kQ4, 22, "barcode_GS1DataBar2", kBarSizes, {}},
  {22, 27, "RSSExp", "databar-expanded", nullptr, "GS1 データバー タイプ３, CC-A/B", "Params_RSS", "Params_RSSExp",
   "QUOX5_PST_GS1DBType3.txt", "QUOX4_PST_RSSExpanded.txt", "ZLM_kvrpd_RSSExp_2__", "ZLM_kvrpd_RSSExp__", kQ4, 23, "barcode_GS1DataBar3", kBarSizes, {}},
  {23, 16, "QR", "qr", nullptr, "QRコード, GS1QRコード", "Params_QR", "Params_QR",
   "QUOX5_PST_QR.txt", "QUOX4_PST_QR.txt", "ZLM_kvrpd_QR_2__", "ZLM_kvrpd_QR__", kQ4, 24, "barcode_QR", kModuleSizes, {}},
  {24, 17, "MicroQR", "microqr", nullptr, "マイクロQRコード", "Params_MicroQR", "Params_MicroQR",
   "QUOX5_PST_MicroQR.txt", "QUOX4_PST_MicroQR.txt", "ZLM_kvrpd_MicroQR__", nullptr, kQ4, 25, "barcode_MicroQR", kModuleSizes, {}},
  {25, 28, "DataMatrix", "datamatrix", nullptr, "Data Matrix (ECC 200), GS1 Data Matrix", "Params_DataMatrix",
   "Params_DataMatrix", "QUOX5_PST_DataMatrix.txt", "QUOX4_PST_DataMatrix.txt", "ZLM_kvrpd_DataMatrix_2__",
   "ZLM_kvrpd_DataMatrix__", kQ4, 26, "barcode_DataMatrix", kModuleSizes, {}},
  {26, 29, "PDF417", "pdf417", nullptr, "PDF417, コンパクトPDF417", "Params_PDF417", "Params_PDF417",
   "QUOX5_PST_PDF417.txt", "", "ZLM_kvrpd_PDF417__", nullptr, kQ5, 27, "barcode_PDF417", kPDF417Sizes, {}},
}};
// clang-format on

// The rows as filled at start-up: the fixed facts, then operations, pages and merge entries.
constinit std::array<SymbologyKind, kBarcodeKindCount> gKinds = kRows;

// Guards the setters below, which index gKinds directly: a BarcodeKind can be cast from any
// integer, so the enum type alone doesn't keep the index within 0..26.
bool inRange(BarcodeKind kind) { return panelKindOf(kind) >= 0 && panelKindOf(kind) < kBarcodeKindCount; }

// The preset file names: the kinds' own in panel-kind order, then the data merge's,
// the text adjustment's and the preferences' files, and the empty end mark.
constexpr const char* presetFileNameAt(size_t i) {
  // The order is part of the contract: an entry's place here plus 27 is its index in
  // gPresetFileName, so "QUOX5_PST_SerialMtrx.txt" is 27, "QUOX6_PST_Prefs.txt" is 30 and the end
  // mark is 31.
  constexpr const char* kOthers[] = {"QUOX5_PST_SerialMtrx.txt", "QUOX5_PST_RecordMtrx.txt",
                                     "QUOX5_PST_TextAdjust.txt", "QUOX6_PST_Prefs.txt", ""};
  // Ties the two lists to the declared size: 27 kinds and 5 others make 32 entries, which is
  // kPresetFileCount (31) plus the end mark. Adding a kind or a file without raising the matching
  // constant stops the build.
  static_assert(kBarcodeKindCount + std::size(kOthers) == kPresetFileCount + 1);
  // Reads kRows and not gKinds because the names are worked out at compile time, when the
  // modifiable table can't be read.
  return i < kBarcodeKindCount ? kRows[i].presetFileName : kOthers[i - kBarcodeKindCount];
}

// Declared without a body; the specialization below exists to turn an index sequence into the pack
// I, which the array initializer then expands.
template <class Indexes>
struct PresetFileNames;
template <size_t... I>
struct PresetFileNames<std::index_sequence<I...>> {
  // One element per index, 0 to 31, each a call of presetFileNameAt evaluated by the compiler. The
  // array therefore needs no start-up code and can be read from another file's static
  // initializers.
  static constexpr const char* const names[] = {presetFileNameAt(I)...};
};

// Each row sits at its own panel kind.
constexpr bool rowsInKindOrder() {
  for (int k = 0; k < kBarcodeKindCount; ++k)
    if (kRows[k].panelKind != k) return false;
  return true;
}
// symbologyByPanelKind and symbologyOf use the panel kind as the array index without looking at
// the row's own number, so two swapped rows would hand out the wrong symbology. This check turns
// that slip into a build error.
static_assert(rowsInKindOrder());

}  // namespace

// A reference to the whole array, not a pointer to its first name, so the size stays in the type
// and no copy is made.
const char* const (&gPresetFileName)[kPresetFileCount + 1] =
    PresetFileNames<std::make_index_sequence<kPresetFileCount + 1>>::names;

// The pointer leads into gKinds itself, so operations, page makers and merge entries set later are
// seen through a pointer taken earlier. Null for a kind outside 0..26, such as the -1 that stands
// for no current kind.
const SymbologyKind* symbologyByPanelKind(int panelKind) {
  return panelKind >= 0 && panelKind < kBarcodeKindCount ? &gKinds[panelKind] : nullptr;
}

// Codes don't follow the row order and have gaps, hence the search: code 9 is found at panel kind
// 6 (NW7), while 4, 7 and 8 belong to no row and give null.
const SymbologyKind* symbologyByCode(int symbologyCode) {
  for (const SymbologyKind& k : gKinds)
    if (k.symbologyCode == symbologyCode) return &k;
  return nullptr;
}

// The match is exact and case-sensitive, on the name or the alias: "jan13" and "ean13" give the
// same row, "JAN13" gives null. Many rows have no alias, so that pointer is tested before strcmp
// reads it.
const SymbologyKind* symbologyByCliName(const char* name) {
  if (!name) return nullptr;
  for (const SymbologyKind& k : gKinds)
    if (std::strcmp(k.cliName, name) == 0 || (k.cliAlias && std::strcmp(k.cliAlias, name) == 0)) return &k;
  return nullptr;
}

// Panel kind 8 gives code 11; a kind out of range gives -1, which no row uses as its code.
int16_t symbologyCodeOfPanelKind(int panelKind) {
  const SymbologyKind* k = symbologyByPanelKind(panelKind);
  return k ? k->symbologyCode : -1;
}

// The inverse of symbologyCodeOfPanelKind: code 11 gives panel kind 8, and a code without a row,
// such as 4, gives -1.
int16_t panelKindOfSymbologyCode(int symbologyCode) {
  const SymbologyKind* k = symbologyByCode(symbologyCode);
  return k ? k->panelKind : -1;
}

// An unknown kind gives an empty string, not null, so the result can be used as text without a
// test.
const char* menuTitleOfPanelKind(int panelKind) {
  const SymbologyKind* k = symbologyByPanelKind(panelKind);
  return k ? k->menuTitle : "";
}

int helpIndexOfPanelKind(int panelKind) {
  const SymbologyKind* k = symbologyByPanelKind(panelKind);
  return k ? k->helpIndex : -1;
}

// Returns a reference and so has no way to report a bad kind: the caller must pass one within
// 0..26, as the index isn't checked here.
const SymbologyKind& symbologyOf(BarcodeKind kind) { return gKinds[panelKindOf(kind)]; }

bool isSizeControl(const SymbologyKind& kind, const std::string& id) {
  // Two ends are tested: c is null for a row without a list, and *c is null at the list's end
  // mark. "minModWidth" is thus true for CODE128 and false for JAN13.
  for (const char* const* c = kind.sizeControls; c && *c; ++c)
    if (id == *c) return true;
  return false;
}

// The row is updated before the preset functions are registered, so when registration fails its
// status is returned but the operations stay in place.
ASErr setSymbologyOps(BarcodeKind kind, const SymbologyOps& ops) {
  if (!inRange(kind)) return kBadParameterErr;
  SymbologyKind& k = gKinds[panelKindOf(kind)];
  k.ops = ops;
  // A preset block needs both directions; with one function missing, nothing is registered and the
  // result is still kNoErr. CODE128 and GS1-128 have separate preset file names, so each registers
  // a pair of its own.
  if (ops.setPresetBlockData && ops.getPresetBlockData)
    return registerPresetBlockPair(k.presetFileName, ops.setPresetBlockData, ops.getPresetBlockData);
  return kNoErr;
}

// Replaces any maker set before; passing null removes this kind's page.
ASErr setBarcodePageMaker(BarcodeKind kind, BarcodeCtrlrMaker maker) {
  if (!inRange(kind)) return kBadParameterErr;
  gKinds[panelKindOf(kind)].pageMaker = maker;
  return kNoErr;
}

// Clears the page makers alone: operations and merge entries stay, so code that works without a
// page still finds them.
void clearBarcodePageMakers() {
  for (SymbologyKind& k : gKinds) k.pageMaker = nullptr;
}

// Copies the entry over the previous one as a whole, so fields left unset in the new entry don't
// keep their old values.
ASErr setMergeEntry(BarcodeKind kind, const MergeEntry& entry) {
  if (!inRange(kind)) return kBadParameterErr;
  gKinds[panelKindOf(kind)].merge = entry;
  return kNoErr;
}

namespace {
// The list is a local static, made at the first call, so a family may register from a static
// initializer in any file without depending on the order in which files are initialized.
std::vector<FamilyFirstUse>& familyFirstUses() {
  static std::vector<FamilyFirstUse> inits;
  return inits;
}
}  // namespace

// Null is ignored, and duplicates are recognised by comparing the functions themselves.
// Registering only stores the function; it runs at the next runFamilyFirstUses.
void addFamilyFirstUse(FamilyFirstUse init) {
  std::vector<FamilyFirstUse>& inits = familyFirstUses();
  // A family registered again (tests, a second start-up) adds nothing new.
  if (init && std::find(inits.begin(), inits.end(), init) == inits.end()) inits.push_back(init);
}

// Runs the functions in the order they were added, and runs them all again on every call, since
// nothing is marked as done. A function run here must not register a new one: growing the vector
// during this loop can invalidate its iterators.
void runFamilyFirstUses() {
  for (FamilyFirstUse init : familyFirstUses()) init();
}

}  // namespace quox
