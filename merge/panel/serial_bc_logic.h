// What the serial mode reads from and writes to its objects, apart from its
// controller: the start data and step of one object, the selection as the page
// shows it, the serial assignment written or removed, and the data-file state of
// the global block kept aside for the length of a serial run.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Set while start data is read from a barcode whose data already holds a check
// digit the user typed; keeps the value of the last object read.
extern bool gIncludeCD_f;

// Object kinds of getParamsFromTags.
enum : int16_t { kSerialNone = 0, kSerialBarcode = 1, kSerialText = 2, kSerialImage = 3 };

// The start data and step of one object, and its kind. With fieldIndex < 0 the
// object's serial assignment goes into tagOut (when given); with fieldIndex >= 0 the
// assignment is renumbered for field fieldIndex + 1 of the serial data file.
// 'LiNF' for an image without linked file; a host error as it came.
ASErr getParamsFromTags(AIArtHandle art, std::string& startOut, std::string& stepOut, long fieldIndex,
                        int16_t* kindOut, std::string* tagOut);

// Every ASCII digit becomes "0": the step that leaves a code as it is.
bool changeData(std::string& text);

// The serial page's view of the selection.
struct SerialSelection {
  std::string start, step, assign;
  bool valid = false;
  LayoutSpec parsedTag;  // role and text-fit mode of the assignment shown
};
constexpr char kSeveralSelected[] = "＜複数選択されています。＞";
ASErr readSerialSelection(SerialSelection& out);

// Writes the serial assignment (role 0 with a step, roles 2 and 3 page numbers) on
// the selected objects, or removes it (role < 0, or no step). The undo entry is named
// after the mode.
void writeSerialAssignment(const char* step, int16_t role, bool adjust);
constexpr char kSerialModeName[] = "連番／複製オブジェクト配列";

// The data-file state of the global block a serial run replaces.
struct storeRestoreLayoutGlobals {
  void* mergeBCParams = nullptr;
  int64_t startRecNum = 0;
  char dataFilePath[1025] = {};
  uint8_t dataEnd_f = 0;
  int64_t dataFilePos = 0;
  int16_t separatorKind = 0;
  void store(const QuoxGlobals& g);
  void restore(QuoxGlobals& g) const;
};

// Writes the serial data file for the selected objects: recordCount records, the
// tags renumbered by field. '!nNo' with nothing assignable selected.
ASErr writeSerialDataFileForSelection(const std::string& path, int64_t recordCount);

}  // namespace quox
