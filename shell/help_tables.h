// The help pages' tables: page names, contents positions, the order of the
// batch view, and their bounds-checked lookups, per help index (0 barcode, 1 data merge).
#pragma once

#include <cstdint>

#include "host/sdk/AIAppTypes.h"

inline constexpr int kHelpIndexCount = 2;
inline constexpr const char* kHelpFolderName = "QUOX6_Help";
inline constexpr const char* kHelpPageExtension = "html";

inline constexpr int kBCHelpPageCount = 46;
inline constexpr int kKHHelpPageCount = 52;
extern const char* const KHHelpTextFileName[kKHHelpPageCount];

// Contents position -> page index; the table ends with -1. The barcode help's tables
// are made from the kind table (each kind's page in panel-kind order): helpTablesOf(0).
extern const int16_t KHContentsIndex[];
// Page indexes in the order in which the batch view joins them; the table ends with -1.
extern const int16_t KHBatchViewIndex[];
// Help index -> contents position of the batch-view page / file name of a generated batch view.
extern const int BatchViewIndex[kHelpIndexCount];
extern const char* const BatchViewFileName[kHelpIndexCount];
// Panel identifiers and preference prefixes of the two help panels.
extern const char* const QUOX5HelpPrefsPrefixName[kHelpIndexCount];
extern const char* const panelTitlePrefix[kHelpIndexCount];

// The three tables of one help index.
struct HelpTables {
  const int16_t* contentsIndex;
  const int16_t* batchViewIndex;
  const char* const* helpTextFileName;
  int pageCount;
};
// Help index 1 gives the data-merge tables; any other the barcode tables.
HelpTables helpTablesOf(ai_int16 helpIndex);

// The page of a contents position: a negative position is the index page (0);
// a position past the table's end or whose entry is -1 gives -1 (nothing to show).
int16_t helpPageOfPosition(const HelpTables& tables, int position);
// The page file's name without extension, or null for an index outside the names.
const char* helpPageName(const HelpTables& tables, int page);
