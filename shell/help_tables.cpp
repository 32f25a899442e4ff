// The help pages' tables and their bounds-checked lookups.
#include "shell/help_tables.h"

#include <array>

#include "foundation/symbology_table.h"

namespace {

// The barcode help: the index page, each kind's page in panel-kind order, then these.
constexpr const char* kBCGeneralPages[] = {
    "barcode_features",   "barcode_compatibility",   "barcode_common",            "barcode_use",
    "barcode_notation",   "barcode_checkdigit",      "barcode_digitalQR",         "barcode_caution",
    "barcode_references", "barcode_presetmenu",      "barcode_presetfiles",       "barcode_faq",
    "barcode_support",    "quox6_license_agreement", "quox6_system_requirements", "barcode_preferences",
    "quox6_update_history", "barcode_batchview",
};
// The page count is 46 and there are 18 general pages, so this holds with 27 kinds. Adding a kind
// or a general page needs a new kBCHelpPageCount, or the build stops here.
static_assert(1 + kBarcodeKindCount + std::size(kBCGeneralPages) == kBCHelpPageCount);

// The order must match kBCGeneralPages name for name, since each value is used as an offset into
// that list.
enum BCGeneralPage : int16_t {
  kFeatures, kCompatibility, kCommon, kUse, kNotation, kCheckDigit, kDigitalQR, kCaution, kReferences,
  kPresetMenu, kPresetFiles, kFAQ, kSupport, kLicence, kRequirements, kPreferences, kUpdateHistory, kBatchView,
};
// General pages follow the index page and the kinds: kFeatures is 1 + 27 + 0 = 28 and kBatchView
// is 1 + 27 + 17 = 45.
constexpr int16_t pageOf(BCGeneralPage p) { return static_cast<int16_t>(1 + kBarcodeKindCount + p); }

// The barcode tables, filled from the kind table: a kind's page sits at its contents position.
struct BCTables {
  const char* names[kBCHelpPageCount] = {};
  // The 4 extra places hold three general pages and the end mark.
  int16_t contents[1 + kBarcodeKindCount + 4] = {};
  int16_t batchView[kBCHelpPageCount + 1] = {};

  // Contents must be filled before the batch order, which reads it.
  BCTables() {
    names[0] = "barcode_index";
    for (int k = 0; k < kBarcodeKindCount; ++k) {
      const quox::SymbologyKind* row = quox::symbologyByPanelKind(k);
      names[1 + k] = row->helpPage;
      // Names follow panel-kind order, contents follow the row's helpIndex. These must be distinct
      // and run from 1 to the kind count: a position left unset would keep 0 and show the index
      // page, and a larger one would collide with the general pages.
      contents[row->helpIndex] = static_cast<int16_t>(1 + k);
    }
    for (int p = 0; p < static_cast<int>(std::size(kBCGeneralPages)); ++p)
      names[1 + kBarcodeKindCount + p] = kBCGeneralPages[p];
    // The general entries start at position 28, so the batch view is 28, the licence 29, the
    // requirements 30, and the end mark 31.
    int n = 1 + kBarcodeKindCount;
    for (BCGeneralPage p : {kBatchView, kLicence, kRequirements}) contents[n++] = pageOf(p);
    contents[n] = -1;
    n = 0;
    batchView[n++] = 0;
    for (BCGeneralPage p : {kLicence, kRequirements, kUpdateHistory, kFeatures, kCompatibility, kCommon, kUse})
      batchView[n++] = pageOf(p);
    // Kinds are joined in contents order, not in panel-kind order.
    for (int k = 0; k < kBarcodeKindCount; ++k) batchView[n++] = contents[1 + k];
    for (BCGeneralPage p : {kNotation, kCheckDigit, kDigitalQR, kCaution, kReferences, kPresetMenu, kPresetFiles,
                            kPreferences, kFAQ, kSupport})
      batchView[n++] = pageOf(p);
    // 1 + 7 + 27 + 10 = 45 pages come before the mark: every page except the batch-view page
    // itself.
    batchView[n] = -1;
  }
};

// Built on the first call and kept for the life of the program, so the pointers handed out by
// helpTablesOf stay valid.
const BCTables& bcTables() {
  static const BCTables tables;
  return tables;
}

}  // namespace

// The tables below refer to these names by index, so inserting or moving one shifts them; a name
// added at the end leaves the present numbers alone.
const char* const KHHelpTextFileName[kKHHelpPageCount] = {
    "kumihan_index",          "kumihan_Serial",          "kumihan_Serial_basic1",    "kumihan_Serial_pageNum",
    "kumihan_Serial_image",   "kumihan_Serial_adjust",   "kumihan_Serial_basic2",    "kumihan_Matrix",
    "kumihan_Matrix_basic",   "kumihan_Matrix_pageNum",  "kumihan_Matrix_image",     "kumihan_Matrix_adjust",
    "kumihan_Matrix_composite", "kumihan_Random",        "kumihan_Random_basic",     "kumihan_Random_pageNum",
    "kumihan_Random_image",   "kumihan_Optional",        "kumihan_Optional_basic",   "kumihan_Optional_pageNum",
    "kumihan_Optional_image", "kumihan_Adjust",          "kumihan_Adjust_basic",     "kumihan_features",
    "kumihan_compatibility",  "kumihan_common",          "kumihan_database",         "kumihan_notation",
    "kumihan_filenumbering",  "kumihan_image",           "kumihan_multi_arranges",   "kumihan_presetmenu",
    "kumihan_presetfiles",    "kumihan_faq",             "kumihan_support",          "quox6_license_agreement",
    "quox6_system_requirements", "kumihan_batch_savename", "kumihan_opaquemask",     "kumihan_skewers",
    "kumihan_preferences",    "kumihan_batch_abname",    "kumihan_ai2pdf",           "kumihan_combine_outputfiles",
    "quox6_update_history",   "kumihan_Serial_barcode",  "kumihan_Matrix_barcode",   "kumihan_Random_barcode",
    "kumihan_Random_adjust",  "kumihan_Optional_barcode", "kumihan_Optional_adjust", "kumihan_batchview",
};

// The index, the four modes, the text-width adjustment, the batch view, the licence terms, the requirements.
const int16_t KHContentsIndex[] = {0, 1, 7, 13, 17, 21, 51, 35, 36, -1};

// Lists pages 0 to 50 once each and leaves out 51, the batch-view page. Pages 45 to 50 stand late
// in the name table but are placed here with their own mode, as 45 is between 4 and 5.
const int16_t KHBatchViewIndex[] = {0,  35, 36, 44, 23, 24, 25, 1,  2,  3,  4,  45, 5,  6,  7,  8,  9,  10,
                                    46, 11, 12, 13, 14, 15, 16, 47, 48, 17, 18, 19, 20, 49, 50, 21, 22, 26,
                                    27, 29, 38, 30, 39, 28, 37, 41, 42, 43, 31, 32, 40, 33, 34, -1};

// These are positions, not pages: barcode position 28 leads to page 45, and position 6 of the
// other help to page 51. They must be changed whenever the contents tables shift.
const int BatchViewIndex[kHelpIndexCount] = {28, 6};
const char* const BatchViewFileName[kHelpIndexCount] = {"barcode_batchview", "kumihan_batchview"};
const char* const QUOX5HelpPrefsPrefixName[kHelpIndexCount] = {"__ZoLM_QUOX5BCHelp_v5_PrefsPrefix__",
                                                               "__ZoLM_QUOX5KHHelp_v5_PrefsPrefix__"};
// HelpCtrlr::startupPanel adds the word for help to complete the title.
const char* const panelTitlePrefix[kHelpIndexCount] = {"バーコードQUOX6: ", "組版QUOX6: "};

// The result holds only pointers to static tables, so it can be copied and kept freely.
HelpTables helpTablesOf(ai_int16 helpIndex) {
  if (helpIndex == 1) return {KHContentsIndex, KHBatchViewIndex, KHHelpTextFileName, kKHHelpPageCount};
  const BCTables& bc = bcTables();
  return {bc.contents, bc.batchView, bc.names, kBCHelpPageCount};
}

// For help index 1, position 3 gives page 13, while position 9 meets the end mark and gives -1, as
// does anything larger.
int16_t helpPageOfPosition(const HelpTables& tables, int position) {
  if (position < 0) return 0;
  // Walk to the position without passing the table's end mark.
  for (int i = 0; tables.contentsIndex[i] >= 0; ++i)
    if (i == position) return tables.contentsIndex[i];
  return -1;
}

// The upper bound is the page count of the same help, so page 50 has a name in the data-merge help
// but gives null in the barcode help.
const char* helpPageName(const HelpTables& tables, int page) {
  if (page < 0 || page >= tables.pageCount) return nullptr;
  return tables.helpTextFileName[page];
}
