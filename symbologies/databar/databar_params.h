// The GS1 DataBar parameter record `_Params_RSS_`, the code a make-up hands to the layout, and the drivers of the three DataBar kinds.
#pragma once

#include <cstdint>

#include <string>

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "foundation/symbology_table.h"
#include "symbologies/databar/composite_data.h"

namespace quox {

// Shared by GS1 DataBar type 1, Limited and Expanded. Lengths in millimetres,
// text sizes and offsets in points; strings bounded to their fields.
struct _Params_RSS_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  int16_t version = -1;     // variant; -1: none chosen yet
  int16_t lastVersion = 0;  // the variant last set on the page; never stored
  int16_t symbPerRow = 0;   // Expanded Stacked: segments per row (even)
  unsigned char data[256] = {};
  uint8_t text_f = 1;
  uint8_t checkDigitInData_f = 0;
  unsigned char _2D_data[256] = {};
  char exceptChars[32] = {};
  char exceptCharsExp[32] = {};
  uint8_t _2D_text_f = 1;
  uint8_t outlineText_f = 0;
  uint8_t symbolReverse_f = 0;
  uint8_t concatText_f = 0;
  double scale = 1.0;
  int16_t heightKind = 0;
  double height = 0;
  double thinBarWidth = 0.254;
  double dataBarHeight = 0;
  double dataBarHeight_Trunc = 0;
  double dataBarHeight_Stack = 0;
  double _2D_dataBarHeight = 0.508;
  double _2D_separatorBarHeight = 0;
  double separatorBarHeight = 0;
  double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
  double widthAdjust = 0;  // micrometres
  _OCRFontInfo_ font;
  int16_t textAlign = 4;
  double tracking = 0, tHScale = 100;
  double hrzOffset = 0, vrtOffset = 0;
  _OCRFontInfo_ font2;
  int16_t textAlign2 = 4;
  double tracking2 = 0, tHScale2 = 100;
  double hrzOffset2 = 0, vrtOffset2 = 0;
  AIArtHandle art = nullptr;  // the barcode being regenerated; never stored
};

// The three kinds sharing the record.
enum class RSSKind { Type1, Limited, Expanded };
// The kind table's kind of each DataBar variant.
constexpr BarcodeKind barcodeKindOf(RSSKind k) {
  return k == RSSKind::Type1 ? BarcodeKind::DataBar
         : k == RSSKind::Limited ? BarcodeKind::DataBarLimited : BarcodeKind::DataBarExpanded;
}

// What a DataBar make-up hands to its layout: the composed code (the component's typed
// data as its add-on), the composite component of a composite variant (CC-A or CC-B,
// its size and padded bits; no rows without one) and the Expanded data bits.
struct DataBarCode : ComposedCode {
  CCCheckOutput component;
  std::string expBits;         // Expanded: '0'/'1'
  int16_t expSymbolChars = 0;  // Expanded: symbol characters, the check character included
  bool appID01 = false;        // Expanded: the data begin with AI (01)
};

// Variant rules of each kind.
bool rssHasComposite(RSSKind kind, int16_t version);
bool rssIsCCA(RSSKind kind, int16_t version);
// The linear type `checkCCAData` takes for a composite variant (4..10), 0 without one.
int rssCompositeLinearType(RSSKind kind, int16_t version);

// The factory values of a kind (fonts: OCR-B named, 5.6 points).
void setFactoryDefaults_RSS(RSSKind kind, _Params_RSS_* record);
// The factory sample data of a kind (the linear and composite data).
void setFactorySampleData_RSS(RSSKind kind, _Params_RSS_* record);

// Default set-up: the "Last Setting" block of the kind's preset file, else the factory
// values and a new preset file (whose status is returned).
ASErr setupDefaultParms_RSS14(_Params_RSS_* record);
ASErr setupDefaultParms_RSSLim(_Params_RSS_* record);
ASErr setupDefaultParms_RSSExp(_Params_RSS_* record);

// Make-up: validates the data (and the composite data of a composite variant);
// `cdText` (2 bytes at least) takes the check digit or "?". The code returned (empty
// when not valid) is what the layout draws; a code that is not valid still carries the
// texts, the composite's encoded characters and rows the page shows.
DataBarCode makeupCode_RSS14(_Params_RSS_* record, char* cdText);
DataBarCode makeupCode_RSSLim(_Params_RSS_* record, char* cdText);
DataBarCode makeupCode_RSSExp(_Params_RSS_* record, char* cdText);

// Full width in millimetres (quiet zones left out when heightKind is 1), and the
// width to the end of the symbol in `symbolWidth` (may be null).
double calcFullWidth_RSS14(const _Params_RSS_* record, double* symbolWidth);
double calcFullWidth_RSSLim(const _Params_RSS_* record, double* symbolWidth);
double calcFullWidth_RSSExp(const _Params_RSS_* record, double* symbolWidth);

// Layout of a code into `pi` (its paths and texts allocated by the caller, or null to
// count only), mapped by the scale and `matrix`: the linear rows, the code's composite
// component and, for Expanded, its data bits.
ASErr formRSS14(const _Params_RSS_* record, const DataBarCode& code, PI* pi, const AIRealMatrix* matrix);
ASErr formRSSLim(const _Params_RSS_* record, const DataBarCode& code, PI* pi, const AIRealMatrix* matrix);
ASErr formRSSExp(const _Params_RSS_* record, const DataBarCode& code, PI* pi, const AIRealMatrix* matrix);

// Draws a composite component from `point` (top left; out: the end of its last row, x
// after the closing bar and y the top of that row); `pathIndex` is the next free path
// and advances. Without path records only the count and the end point are computed.
// PARM for a component without rows.
ASErr formCCA(const CCCheckOutput& component, AIRealPoint& point, PI* pi, int64_t& pathIndex, double moduleWidth,
              double rowHeight);

// Generation at a placement matrix; `replace` goes to the art builder as its merge flag.
ASErr genBarcode_RSS14(_Params_RSS_* record, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area);
ASErr genBarcode_RSSLim(_Params_RSS_* record, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area);
ASErr genBarcode_RSSExp(_Params_RSS_* record, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area);
// Live regeneration at the place of `location`, or at the output location.
ASErr generateBarcode_RSS14(_Params_RSS_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);
ASErr generateBarcode_RSSLim(_Params_RSS_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);
ASErr generateBarcode_RSSExp(_Params_RSS_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);

// Art tags and preset blocks.
ASErr setTagParams_RSS14(AIArtHandle art, const _Params_RSS_* record);
ASErr setTagParams_RSSLim(AIArtHandle art, const _Params_RSS_* record);
ASErr setTagParams_RSSExp(AIArtHandle art, const _Params_RSS_* record);
ASErr getTagParams_RSS14(AIArtHandle art, _Params_RSS_* record, bool dataOnly);
ASErr getTagParams_RSSLim(AIArtHandle art, _Params_RSS_* record, bool dataOnly);
ASErr getTagParams_RSSExp(AIArtHandle art, _Params_RSS_* record, bool dataOnly);
void setPresetBlockData_RSS14(char* block, const _Params_RSS_* record);
void setPresetBlockData_RSSLim(char* block, const _Params_RSS_* record);
void setPresetBlockData_RSSExp(char* block, const _Params_RSS_* record);
void getPresetBlockData_RSS14(const char* block, _Params_RSS_* record, ai_int16 index);
void getPresetBlockData_RSSLim(const char* block, _Params_RSS_* record, ai_int16 index);
void getPresetBlockData_RSSExp(const char* block, _Params_RSS_* record, ai_int16 index);

// Fills the rows of the three DataBar kinds in the symbology table.
ASErr registerDataBarSymbologies();

}  // namespace quox
