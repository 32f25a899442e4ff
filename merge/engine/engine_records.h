// Records shared by the whole data-merge engine: the arrangement record, the parsed
// assignment of a template object, the per-entry object records of a run, the
// data-merge fields of the global block and the engine's status codes.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AITypes.h"
#include "foundation/host_glue.h"  // kNothingSelectedErr
#include "foundation/quox_globals.h"

namespace quox {

// `packStyle` and `packStyle2` of an arrangement: the order cells are filled in.
// `modeSW` of the serial page: how the serial numbers fill the cells (the stored value
// before the page first sets it is -1, taken as kSequence).
namespace serial_arrangement {
constexpr int16_t kSequence = 0;  // 連番配列: each cell the next number
constexpr int16_t kCopies = 1;    // 複製配列: each number copied across a page
}  // namespace serial_arrangement

namespace pack_style {
constexpr int16_t kRows = 0;              // rows, left to right
constexpr int16_t kColumns = 1;           // columns, top to bottom
constexpr int16_t kRowsMirrored = 2;      // rows, growing to the left of the template
constexpr int16_t kColumnsMirrored = 3;   // columns, growing to the left of the template
constexpr bool columnsFirst(int16_t style) { return style == kColumns || style == kColumnsMirrored; }
constexpr bool mirrored(int16_t style) { return style == kRowsMirrored || style == kColumnsMirrored; }
}  // namespace pack_style

// `adjustMode` of an assignment's text fit.
namespace text_fit {
constexpr int16_t kNone = -1;
constexpr int16_t kTracking = 0;
constexpr int16_t kTrackingThenScale = 1;  // tracking, then horizontal scaling
}  // namespace text_fit

// Status codes of the data-merge engine.
constexpr ASErr kDataEndErr = MakeFourCC("!eOF");   // end of the data: a success for runs
constexpr ASErr kDataOpenErr = MakeFourCC("!oPn");  // the data file cannot be opened
constexpr ASErr kStopErr = MakeFourCC("STOP");      // stopped without message
constexpr ASErr kNoRecordLeftErr = MakeFourCC("!bZr");
// An arrangement with a cell or block count below 1 cannot be divided into cells.
constexpr ASErr kBadArrangementErr = MakeFourCC("!aRg");
constexpr ASErr kReadErr = -1;  // read or seek error of the data file

constexpr char kRecordMatrixPresetFile[] = "QUOX5_PST_RecordMtrx.txt";

// Field numbers of assignment tags, name references and records run from 1 to this.
constexpr int kMaxFieldNum = 32767;
// Bytes a record reader keeps of one field.
constexpr size_t kMaxFieldBytes = 132095;

// The arrangement of the record-layout and serial modes. Lengths in points. The
// first three fields are the common preset head every stored parameter record has.
struct _Params_Lay_ {
  char presetFileName[256] = {};
  char oldPresetFileName[256] = {};
  char presetName[256] = {};
  double hrzUSize = 0;  // one cell
  double vrtUSize = 0;
  double hrzSpan = 0;  // first-level arrangement, first cell's left edge to last cell's right edge
  double vrtSpan = 0;
  double hrzGap = 0;  // between neighbouring cells, may be negative
  double vrtGap = 0;
  int16_t hrzCount = 1;  // 1..32767
  int16_t vrtCount = 1;
  int16_t packStyle = pack_style::kRows;  // fill order, a pack_style value
  uint8_t drawOutline_f = 0;
  uint8_t fixedSpan_f = 0;
  double hrzSpan2 = 0;  // second level: blocks of first-level arrangements
  double vrtSpan2 = 0;
  double hrzGap2 = 0;
  double vrtGap2 = 0;
  int16_t hrzCount2 = 1;
  int16_t vrtCount2 = 1;
  int16_t packStyle2 = pack_style::kRows;
  uint8_t fixedSpan_f2 = 0;
  uint8_t multiLayout_f = 0;
  uint8_t skewers_f = 0;
  uint8_t resetStartRecNum_f = 0;
  uint8_t remainAssign_f = 1;
  int16_t maxPageCount = 1;
  int16_t modeSW = -1;     // serial mode only: a serial_arrangement value
  int64_t totalCount = 0;  // serial mode only
};

// Factory defaults of the record layout, with the preset file's name in the head.
void setFactoryDefaults_Lay(_Params_Lay_& record);

// Bits of LayoutSpec::artState.
enum : uint32_t { kArtSelected = 1, kArtLocked = 2, kArtHidden = 4 };

// Role codes of an assignment.
enum : int16_t {
  kRoleNone = -1,
  kRoleData = 0,
  kRoleHeading = 1,      // "<HD>": once per page, a changed value starts a new page
  kRolePageNum = 2,      // "<N1>"
  kRolePageNumMirror = 3,  // "<N2>": mirrored on even pages
  kRoleHeadingData = 4,  // "<ST>": once per page, no page break
};

// Object kinds of a template.
enum : int16_t {
  kObjNone = -1,
  kObjText = 0,
  kObjBarcode = 2,
  kObjImage = 3,        // placed or raster art receiving a file name
  kObjLinkedMarker = 4,  // text holding "=IMAGE"
  kObjEmbeddedMarker = 5,  // text holding "==IMAGE"
};

// Art types of ArtInfo: host types and pseudo types distinct from all of them.
enum : int16_t {
  kNoArtType = 0,
  kGroupArt = 1,
  kPathArt = 2,
  kCompoundPathArt = 3,
  kPlacedArt = 7,
  kRasterArt = 9,
  kPluginArt = 10,
  kTextFrameArt = 12,
};
constexpr int32_t barcodeArtType = 62433;
constexpr int32_t guidePathType = 62436;
constexpr int32_t layerGroupType = 64493;

// Text-fit and barcode settings of one object: handed by reference to the text
// replacement and the fitter.
struct LayOpt {
  int16_t barcodeKind = 0;
  int16_t locOffset = -999;  // list entries from a barcode group to its location object
  int16_t adjustMode = text_fit::kNone;  // a text_fit value
  int16_t trackingMin = 0;
  int16_t trackingMax = 0;
  int16_t trackingStart = 0;
  double hScalingStart = 1.0;  // factor, 1.0 = 100 %
  uint8_t hScalingSmaller_f = 0;
};

// The parsed assignment of one template object.
struct LayoutSpec {
  uint32_t artState = 0;
  int32_t recNum = -1;     // scattered records only
  int16_t fieldNum = -1;   // 1-based; 0 page numbers; -1 none
  int16_t role = kRoleNone;
  int16_t objKind = kObjNone;
  uint8_t dupTemplateForNullField = 0;  // '*': an empty field still makes the object
  int16_t textType = -1;  // 0 point, 1 area, 2 path text; -1 not a text
  LayOpt opt;
  double imageScaleH = 1.0;
  double imageScaleV = 1.0;
};

// One entry of a run's selection list.
struct ArtInfo {
  int32_t artType = kNoArtType;  // host art type or a pseudo type (fits the pseudo values)
  LayoutSpec layoutSpec;
};

// Separator settings: a mode's choice, and the kind in effect for a file.
enum : int16_t { kSeparatorAuto = 0, kSeparatorTab = 1, kSeparatorComma = 2, kSeparatorLine = 3 };

// The data-merge state after the arrangement record was set up or loaded.
void resetMergeState_Lay(QuoxGlobals& g);
// Stores a data-file path into the global block, cut at 1023 bytes on a whole
// UTF-8 character.
void setDataFilePath(QuoxGlobals& g, const std::string& path);

}  // namespace quox
