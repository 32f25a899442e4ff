// The plug-in's menus: the barcode and data-merge submenus, the order of the
// barcode kind items, command dispatch and check marks.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"

#include <string>

// One column of the kind table read by panel kind, under the name the menus and
// pages use for it; the values live only in the table.
template <class T, T (*Column)(int panelKind)>
struct PanelKindColumn {
  T operator[](int panelKind) const { return Column(panelKind); }
};

// Titles of the barcode kind items, by panel kind.
inline constexpr PanelKindColumn<const char*, quox::menuTitleOfPanelKind> BarcodeMenuItemStr{};
// Titles of the data-merge modes 0..3.
extern const char* const KumihanMenuItemStr[kKumihanModeCount];
// [0] shown while the order is fixed, [1] while it follows use.
extern const char* const BarcodeMenuOrderOptItemStr[2];
// Panel kind -> symbology code (the code art tags carry); codes 4, 7 and 8 are not assigned.
inline constexpr PanelKindColumn<int16_t, quox::symbologyCodeOfPanelKind> barcodeKindTable{};
// Symbology code -> panel kind; -1 for an unassigned or unknown code.
using quox::panelKindOfSymbologyCode;
// Help contents positions: panel kind -> kind + 1; modes 0..3 -> 1..4, text-width adjustment 5.
inline constexpr PanelKindColumn<int, quox::helpIndexOfPanelKind> BarcodeHelpIndex{};
extern const int KumihanHelpIndex[kKumihanModeCount + 1];

inline constexpr const char* kMenuPrefsPrefix = "BarcodeQUOX6_GenPrefs_ZLM";
inline constexpr const char* kMenuOrderKey = "MenuOrder2";
inline constexpr const char* kMenuOrderFixedKey = "MenuOrderFixed2";
inline constexpr const char* kPluginMenuGroup = "ZolmaSoftwareDev_Plugins_Gr_Name";

// Builds the menu group and both submenus; reads the stored order.
ASErr addMenu(SPPluginRef plugin);
// Reads "MenuOrder2" text into order; false (order untouched) unless it is a
// permutation of the 27 positions, or of the first n positions for the first n
// kinds (an order stored before the later kinds were added: they follow in order).
bool parseMenuOrder(const std::string& text, int16_t order[kBarcodeKindCount]);
// "00,01,...,26" of an order.
std::string formatMenuOrder(const int16_t order[kBarcodeKindCount]);
// The panel kind whose item is at menu position p, or -1.
int16_t kindAtMenuPosition(int16_t position);
ASErr reorderBarcodeMenuItems(int16_t kind);
ASErr resetBarcodeMenuOrder();
void storePrefsBarcodeMenuOrder();
