// The global block QuoxGlobals: the one record of state the whole plug-in
// shares, reached through `g`; the shell allocates it at start-up and frees it at
// shut-down (shell/quox_globals.h).
//
// Six fields that the foundation reads and writes (`textEncoding`,
// `presetFileEncoding`, `userSettingsPath`, `importExportFolder`,
// `installValid_f`, `colorNotFoundName`) sit together in `foundationFields`,
// reached from any layer through quox::foundationGlobals().
#pragma once

#include <cstdint>

#include "foundation/global_fields.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIHandles.h"

using quox::kBarcodeKindCount;
namespace quox::merge_mode {
// `currentKHMode`: the data-merge mode whose page is in use, in the order of the merge menu.
constexpr int16_t kNone = -1;
constexpr int16_t kSerial = 0;     // serial numbers and copies
constexpr int16_t kRecords = 1;    // records in turn
constexpr int16_t kScattered = 2;  // each object names its record
constexpr int16_t kFree = 3;       // one chosen record and field
}  // namespace quox::merge_mode
constexpr int kKumihanModeCount = 4;   // data-merge modes 0..3
constexpr int kQRDataSlotCount = 16;
constexpr int kCCPowerRows = 69;       // 2^0 .. 2^68
constexpr int kCCPowerDigits = 7;      // base-928 digits per row
constexpr int kCCBitStrBytes = 2048;
constexpr int kQRDataPathBytes = 1026;

struct QRDataSlot {
  void* block = nullptr;  // a host block, freed by resetQRDataArea
  int64_t value = 0;
};

struct QuoxGlobals {
  // Installation and menus.
  uint8_t installOverride_f = 0;  // Shift and Option held when the block was made
  AIMenuItemHandle bcMenuItem = nullptr;
  AIMenuItemHandle khMenuItem = nullptr;
  AIMenuItemHandle editSelectedItem = nullptr;
  AIMenuItemHandle menuOrderItem = nullptr;
  AIMenuItemHandle kindItems[kBarcodeKindCount] = {};  // by menu position, not by kind
  AIMenuItemHandle bcPrefsItem = nullptr, khPrefsItem = nullptr;
  AIMenuItemHandle bcHelpItem = nullptr, khHelpItem = nullptr;
  AIMenuItemHandle bcSupportItem = nullptr, khSupportItem = nullptr;
  AIMenuItemHandle bcTermsItem = nullptr, khTermsItem = nullptr;
  int16_t menuOrder[kBarcodeKindCount] = {};  // menu position of each panel kind
  uint8_t menuOrderFixed_f = 0;
  int16_t currentBCKind = -1;
  int16_t currentSymbologyCode = 0;
  AIMenuItemHandle khModeItems[kKumihanModeCount] = {};
  int16_t currentKHMode = quox::merge_mode::kNone;
  AIMenuItemHandle textAdjustItem = nullptr;

  // Parameter records and live barcodes.
  void* currentBCParams = nullptr;
  void* currentKHParams = nullptr;
  void* textAdjustParams = nullptr;
  void* paramsSlots[kBarcodeKindCount] = {};  // indexed by panel kind
  void* helpParams[2] = {};
  AIArtHandle liveBCArt = nullptr;
  uint8_t textEdited_f = 0;

  // Validation strings: length-prefixed, at most 255 bytes.
  unsigned char typedDataStr[256] = {};
  unsigned char typedAddonStr[256] = {};
  unsigned char composedCodeStr[256] = {};  // length 0: no valid data is ready
  unsigned char ccDataStr[256] = {};

  // Text and encoder work buffers.
  uint8_t dupTemplateForNullField_f = 0;
  char* textBuffer = nullptr;   // 262145 bytes
  char* textBuffer2 = nullptr;  // 262145 bytes
  char* textBuffer3 = nullptr;  // 132096 bytes
  char* textBuffer4 = nullptr;  // 262146 bytes
  void* storeArray = nullptr;   // made and freed by the text-width adjustment
  char* bitStr_RSSExp = nullptr;
  uint64_t ccPowerTable[kCCPowerRows][kCCPowerDigits] = {};
  char* longOCRText = nullptr;
  char* rawData_QR = nullptr;
  QRDataSlot qrDataArea[kQRDataSlotCount] = {};
  int16_t qrDataAreaCount = 0;
  char* rawData_DataMatrix = nullptr;
  char* codewords_DataMatrix = nullptr;
  char* rawData_PDF417 = nullptr;
  char* codewords_PDF417 = nullptr;
  // Lengths and modes kept beside those buffers. The 2D encoders hand their codes on
  // as values (the layouts take the code itself) and leave these as they are.
  int64_t rawDataLen_DataMatrix = 0;
  int64_t cwNum_DataMatrix = 0;
  int16_t lastEncodingMode_DataMatrix = 0;  // the encodation scheme the codewords end in
  int64_t rawDataLen_PDF417 = 0;
  int64_t cwNum_PDF417 = 0;
  int64_t rawDataLen_QR = 0;
  int16_t appliedMode_QR = 0;
  char dataPathName_QR[kQRDataPathBytes] = {};  // the last data file the QR page read

  // The composite component and GS1 DataBar Expanded state the last make-up published.
  uint8_t CCA_f = 0;            // the current variant carries CC-A
  int16_t rowNum_CC = 0;        // rows of the component; 0 until a check succeeds
  int16_t columnNum_CC = 0;     // data columns of the component
  char bitStr_CC[kCCBitStrBytes] = {};  // padded composite bits, '0'/'1', zero-terminated
  int16_t maxCapaBits_CCA = 0;  // bit capacity of the chosen CC-A size
  int16_t maxCapaCWs_CCB = 0;   // data codewords of the chosen CC-B size
  int16_t allSymbolCharsNum = 0;  // Expanded: symbol characters of the last check
  uint8_t appID_01_f = 0;       // Expanded: the last data began with AI (01)

  // Data-merge run state.
  void* mergeBCParams = nullptr;
  AIArtHandle replaceBCArt = nullptr;  // the group the next generation replaces; then the new one
  uint8_t dataEnd_f = 0;
  int64_t dataFilePos = 0;
  int64_t startRecNum = 0;
  uint8_t stopRecNum_f = 0;
  int64_t stopRecNum = 0;
  char dataFilePath[1025] = {};
  int16_t separatorKind = 0;  // 0 automatic, 1 TAB, 2 comma, 3 one field a line
  int16_t separator = 0;      // in effect for the current file: 1 TAB, 2 comma
  char assignTagKey[32] = {};
  uint8_t adjustText_f = 0;
  uint8_t ignoreTextAdjust_f = 0;
  uint8_t imageWarningShown_f = 0;
  int32_t dataFileEncoding = 0;
  uint8_t dataFileHasBOM_f = 0;
  ai::FilePath fileDialogFolder;
  // Per-mode settings that a mode's page copies into the run-wide fields.
  uint8_t adjustTextS_f = 0;  // serial
  uint8_t adjustTextL_f = 0;  // record layout
  uint8_t adjustTextP_f = 0;  // scattered records
  int64_t pageRecNum = 0;
  int16_t separatorKindP = 0;
  uint8_t adjustTextO_f = 0;  // free import
  int64_t oneByOneRecNum = 0;
  int16_t separatorKindO = 0;
  int64_t rowCount = 0;
  int64_t oneByOneFieldIndex = 0;

  // Units and state.
  int16_t rulerUnits = 3;
  uint8_t firstUseDone_f = 0;
  int32_t hostMajorVersion = 0, hostMinorVersion = 0, hostRevision = 0;
  uint8_t mergeBusy_f = 0;

  // Text encodings, settings folders, installation state and the colour not found.
  quox::FoundationGlobals foundationFields;
};

extern QuoxGlobals* g;

// The QR data area: cleared at first use; its blocks freed at release.
void initQRData();
void resetQRDataArea();
