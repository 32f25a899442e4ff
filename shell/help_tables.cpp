// The help pages' tables and their bounds-checked lookups.
#include "shell/help_tables.h"

const char* const BCHelpTextFileName[kBCHelpPageCount] = {
    "barcode_index",           "barcode_JAN13_EAN13",       "barcode_JAN8_EAN8",     "barcode_UPCA",
    "barcode_UPCE",            "barcode_BOOK",              "barcode_MAGAZINE",      "barcode_NW7",
    "barcode_CODE39",          "barcode_CODE128",           "barcode_EAN128",        "barcode_CODE11",
    "barcode_CODE93",          "barcode_ITF",               "barcode_Interleaved2of5", "barcode_Code2of5",
    "barcode_Matrix2of5",      "barcode_NEC2of5",           "barcode_MSIPlessey",    "barcode_POST",
    "barcode_PostNet",         "barcode_GS1DataBar1",       "barcode_GS1DataBar2",   "barcode_GS1DataBar3",
    "barcode_QR",              "barcode_MicroQR",           "barcode_DataMatrix",    "barcode_PDF417",
    "barcode_features",        "barcode_compatibility",     "barcode_common",        "barcode_use",
    "barcode_notation",        "barcode_checkdigit",        "barcode_digitalQR",     "barcode_caution",
    "barcode_references",      "barcode_presetmenu",        "barcode_presetfiles",   "barcode_faq",
    "barcode_support",         "quox6_license_agreement",   "quox6_system_requirements", "barcode_preferences",
    "quox6_update_history",    "barcode_batchview",
};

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

// Position 0 is the index page, k + 1 the page of panel kind k; then the batch
// view, the licence terms and the system requirements.
const int16_t BCContentsIndex[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 45, 41, 42, -1};
// The index, the four modes, the text-width adjustment, the batch view, the licence terms, the requirements.
const int16_t KHContentsIndex[] = {0, 1, 7, 13, 17, 21, 51, 35, 36, -1};

const int16_t BCBatchViewIndex[] = {0,  41, 42, 44, 28, 29, 30, 31, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 32, 33, 34,
                                    35, 36, 37, 38, 43, 39, 40, -1};
const int16_t KHBatchViewIndex[] = {0,  35, 36, 44, 23, 24, 25, 1,  2,  3,  4,  45, 5,  6,  7,  8,  9,  10,
                                    46, 11, 12, 13, 14, 15, 16, 47, 48, 17, 18, 19, 20, 49, 50, 21, 22, 26,
                                    27, 29, 38, 30, 39, 28, 37, 41, 42, 43, 31, 32, 40, 33, 34, -1};

const int BatchViewIndex[kHelpIndexCount] = {28, 6};
const char* const BatchViewFileName[kHelpIndexCount] = {"barcode_batchview", "kumihan_batchview"};
const char* const QUOX5HelpPrefsPrefixName[kHelpIndexCount] = {"__ZoLM_QUOX5BCHelp_v5_PrefsPrefix__",
                                                               "__ZoLM_QUOX5KHHelp_v5_PrefsPrefix__"};
const char* const panelTitlePrefix[kHelpIndexCount] = {"バーコードQUOX6: ", "組版QUOX6: "};

HelpTables helpTablesOf(ai_int16 helpIndex) {
  if (helpIndex == 1) return {KHContentsIndex, KHBatchViewIndex, KHHelpTextFileName, kKHHelpPageCount};
  return {BCContentsIndex, BCBatchViewIndex, BCHelpTextFileName, kBCHelpPageCount};
}

int16_t helpPageOfPosition(const HelpTables& tables, int position) {
  if (position < 0) return 0;
  // Walk to the position without passing the table's end mark.
  for (int i = 0; tables.contentsIndex[i] >= 0; ++i)
    if (i == position) return tables.contentsIndex[i];
  return -1;
}

const char* helpPageName(const HelpTables& tables, int page) {
  if (page < 0 || page >= tables.pageCount) return nullptr;
  return tables.helpTextFileName[page];
}
