// The plug-in's menus: the barcode and data-merge submenus, the order of the
// barcode kind items, command dispatch and check marks.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "foundation/quox_globals.h"

#include <string>

// Titles of the barcode kind items, by panel kind.
extern const char* const BarcodeMenuItemStr[kBarcodeKindCount];
// Titles of the data-merge modes 0..3.
extern const char* const KumihanMenuItemStr[kKumihanModeCount];
// [0] shown while the order is fixed, [1] while it follows use.
extern const char* const BarcodeMenuOrderOptItemStr[2];
// Panel kind -> symbology code (the code art tags carry); codes 4, 7 and 8 are not assigned.
extern const int16_t barcodeKindTable[kBarcodeKindCount];
// Symbology code -> panel kind; -1 for an unassigned or unknown code.
int16_t panelKindOfSymbologyCode(int16_t code);
// Help contents positions: panel kind -> kind + 1; modes 0..3 -> 1..4, text-width adjustment 5.
extern const int BarcodeHelpIndex[kBarcodeKindCount];
extern const int KumihanHelpIndex[kKumihanModeCount + 1];

inline constexpr const char* kMenuPrefsPrefix = "BarcodeQUOX6_GenPrefs_ZLM";
inline constexpr const char* kMenuOrderKey = "MenuOrder2";
inline constexpr const char* kMenuOrderFixedKey = "MenuOrderFixed2";
inline constexpr const char* kPluginMenuGroup = "ZolmaSoftwareDev_Plugins_Gr_Name";
inline constexpr const char* kNoDocumentMessage =
    "「バーコードQUOX6」または「組版QUOX6」を使うには Illustraotor の新規または既存のドキュメントを開いてください。\n";

// Builds the menu group and both submenus; reads the stored order.
ASErr addMenu(SPPluginRef plugin);
// Reads "MenuOrder2" text into order; false (order untouched) unless it is a
// permutation of the 27 positions.
bool parseMenuOrder(const std::string& text, int16_t order[kBarcodeKindCount]);
// "00,01,...,26" of an order.
std::string formatMenuOrder(const int16_t order[kBarcodeKindCount]);
// The panel kind whose item is at menu position p, or -1.
int16_t kindAtMenuPosition(int16_t position);
ASErr reorderBarcodeMenuItems(int16_t kind);
ASErr resetBarcodeMenuOrder();
void storePrefsBarcodeMenuOrder();
