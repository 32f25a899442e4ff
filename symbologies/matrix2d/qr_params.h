// Parameter records of QR Code (with GS1 QR and structured append) and Micro QR
// Code, the code a check hands to the layout, and the kinds' operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "foundation/barcode_records.h"
#include "symbologies/matrix2d/qr_tables.h"

namespace quox {

constexpr size_t kQRDataFieldSize = 65537;        // converted data and its terminator
constexpr size_t kQRDataUTF8FieldSize = 131073;   // typed data and its terminator
constexpr size_t kQRFormatDataFieldSize = 132101;
constexpr size_t kQRExceptCharsSize = 32;

constexpr int16_t kQRSymbologyCode = 16;
constexpr int16_t kQRPanelKind = panelKindOf(BarcodeKind::QR);
constexpr int16_t kMicroQRSymbologyCode = 17;
constexpr int16_t kMicroQRPanelKind = panelKindOf(BarcodeKind::MicroQR);

// formatType: free editing, and data read from a file; the others are the
// mobile-phone formats, kept but not encoded.
constexpr int16_t kQRFormatFree = 0;
constexpr int16_t kQRFormatFile = 17;

// The automatic column count of the grid of linked symbols.
constexpr int16_t kQRLinkColumnAuto = 17;

// Status codes of the two-dimensional kinds.
constexpr ASErr kQROpenErr = MakeFourCC("!oPn");
constexpr ASErr kQRReadErr = MakeFourCC("fRed");
constexpr ASErr kQRCancelErr = MakeFourCC("ccFg");

// What a QR Code or Micro QR Code check hands to its layout: the converted message and
// its parts (one per linked symbol), the data mode, version and link count chosen, the
// human-readable text, and the capacity and use the page shows. Generation draws from
// it alone, so a code made earlier draws the same after the record was checked again.
struct QRCode {
  std::vector<uint8_t> message;
  std::vector<std::vector<uint8_t>> parts;
  int16_t appliedMode = 0;      // qr::kExec... of the message
  int16_t appliedVersion = -1;  // 1-based; -1 nothing chosen
  int16_t appliedLinkCount = 1;
  std::string text;             // the text drawn under the symbol, UTF-8
  long capacity = -1;
  long used = 0;
  bool ready = false;  // the data encode
  explicit operator bool() const { return ready; }
};

struct _Params_QR_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  int16_t type = 1;             // 0 Model 1, 1 Model 2
  int16_t errorLevel = 1;       // 0 L, 1 M, 2 Q, 3 H
  int16_t versionModel1 = -2;   // 0-based; -2 automatic
  int16_t versionModel2 = -2;
  int16_t appliedVersion = -1;  // 1-based; -1 nothing chosen yet
  int16_t mode = -2;            // panel data mode -2..6
  int16_t execMode = 0;         // encoding mode of the last make-up
  int16_t linkCount = -1;       // 1..16, -1 automatic
  int16_t appliedLinkCount = 1;
  double moduleSize = 1.0;      // points
  int16_t moduleShape = 1;      // 0 square, 1 line, 2 data dots, 3 all dots
  uint8_t logoAreaGuide_f = 0;
  int16_t GS1QR_f = 0;
  char exceptChars[kQRExceptCharsSize] = {};
  int16_t formatType = kQRFormatFree;
  int16_t reservedO = 0;
  char data[kQRDataFieldSize] = {};  // converted for encoding
  char formatData[kQRFormatDataFieldSize] = {};
  double widthAdjust = 0;            // micrometres
  int16_t quietModuleWidth = 4;
  int16_t linkMaxColumn = 16;        // 1..16, 17 automatic
  int16_t textBreakHandle = 2;       // 0 CR, 1 LF, 2 CR LF, other as typed
  int16_t maskPattern = -2;
  uint8_t symbolReverse_f = 0;
  uint8_t text_f = 1;
  uint8_t outlineText_f = 0;
  _OCRFontInfo_ font;
  int16_t textAlign = 9;
  double hrzOffset = 0, vrtOffset = 0;  // points
  uint8_t GS1TextLines_f = 0;
  double textLeadingRatio = 1.2;
  double tracking = 0;
  double tHScale = 100;
  AIArtHandle art = nullptr;
  int gs1Separator = 0;
  char dataUTF8[kQRDataUTF8FieldSize] = {};  // as typed
};

struct _Params_MicroQR_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  int16_t errorLevel = 0;
  int16_t version = -2;         // 0..3 for M1..M4, -2 automatic
  int16_t appliedVersion = -1;  // 1..4
  int16_t mode = -2;
  int16_t execMode = 0;
  double moduleSize = 1.0;
  int16_t moduleShape = 1;
  char data[kQRDataFieldSize] = {};
  double widthAdjust = 0;
  int16_t quietModuleWidth = 2;
  int16_t textBreakHandle = 2;
  int16_t maskPattern = -2;
  uint8_t symbolReverse_f = 0;
  uint8_t text_f = 1;
  uint8_t outlineText_f = 0;
  _OCRFontInfo_ font;
  int16_t textAlign = 9;
  double hrzOffset = 0, vrtOffset = 0;
  double tracking = 0;
  double tHScale = 100;
  AIArtHandle art = nullptr;
  char dataUTF8[kQRDataUTF8FieldSize] = {};
};

// QR Code.
ASErr setupDefaultParms_QR(_Params_QR_* record);
// Converts and checks the data (the version and link count written back to the record)
// and returns the code for the layout; not ready when the data do not fit. What the page
// shows of it (the ready mark) the page publishes.
QRCode makeupCode_QR(_Params_QR_* record);
bool makeupCode_QR(_Params_QR_* record, long* capacity, long* used);
// Lays the code out at the matrix and builds it on an explicit art state; 0 and nothing
// drawn while the code has no version.
ASErr genBarcodeWith_QR(_Params_QR_* record, const QRCode& code, const AIRealMatrix* matrix, int replace,
                        ArtBuildState& state);
// The code of the record's typed data (dataUTF8) made up and drawn in the caller's art
// work area; nothing drawn when the data make no code.
ASErr genBarcode_QR(_Params_QR_* record, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area);
ASErr generateBarcode_QR(_Params_QR_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);
ASErr setTagParams_QR(AIArtHandle art, const _Params_QR_* record);
ASErr getTagParams_QR(AIArtHandle art, _Params_QR_* record, bool dataOnly);
void setPresetBlockData_QR(char* block, const _Params_QR_* record);
void getPresetBlockData_QR(const char* block, _Params_QR_* record, ai_int16 index);
// The factory sample data of the kind (GS1 or plain).
const char* qrSampleData(bool gs1);

// Micro QR Code.
ASErr setupDefaultParms_MicroQR(_Params_MicroQR_* record);
QRCode makeupCode_MicroQR(_Params_MicroQR_* record);
bool makeupCode_MicroQR(_Params_MicroQR_* record, long* capacity, long* used);
ASErr genBarcodeWith_MicroQR(_Params_MicroQR_* record, const QRCode& code, const AIRealMatrix* matrix, int replace,
                             ArtBuildState& state);
ASErr genBarcode_MicroQR(_Params_MicroQR_* record, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area);
ASErr generateBarcode_MicroQR(_Params_MicroQR_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area);
ASErr setTagParams_MicroQR(AIArtHandle art, const _Params_MicroQR_* record);
ASErr getTagParams_MicroQR(AIArtHandle art, _Params_MicroQR_* record, bool dataOnly);
void setPresetBlockData_MicroQR(char* block, const _Params_MicroQR_* record);
void getPresetBlockData_MicroQR(const char* block, _Params_MicroQR_* record, ai_int16 index);

// Fills the QR Code and Micro QR Code rows of the symbology table.
ASErr registerQRSymbologies();

}  // namespace quox
