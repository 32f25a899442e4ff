// The per-record fill: each top-level template object is copied into its cell and
// filled by its role and kind (texts, images, image markers, barcodes, page numbers,
// headings once per page); objects in a group are filled inside the group's copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/AIArt.h"
#include "merge/engine/artboard_names.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

// What one record step hands to the fill.
struct FillContext {
  AIArtHandle* list = nullptr;  // the run's selection list
  int32_t count = 0;
  const ArtInfo* info = nullptr;
  const FieldsPointer* fields = nullptr;  // the current record
  ArtboardInfo_zlm* artboard = nullptr;
  int64_t pageNumber = -1;  // below 0: page-number objects are not laid out
  int64_t* firstPageNumber = nullptr;
  std::string dataFilePath;
  ai_int32 dataFileEncoding = 1;
  ai_int32 textEncoding = 256;
  double x = 0, y = 0;  // the cell, x right and y down
  int64_t cellIndex = 0;
  bool wholeArtboard = false;
  int64_t record = 0;  // the data record being filled (from 1; 0 when not known)
  double cellLeft = 0, cellWidth = 0;  // the template's cell across (width 0: not known)
};

// What the fills of a run could not make, counted for the user's summary: data a
// barcode's kind refused, image files that were missing or refused.
struct FillSkips {
  // Barcodes left out of their cells, each told with its record, field, kind and the
  // kind's reason (in `fieldNotes`).
  int64_t barcodesRefused = 0;
  void barcodeRefused(int64_t record, int field, int16_t code, const std::string& why);
  int64_t imagesMissing = 0;
  // Each missing image with its record, the name its field gave and why (the first
  // kMaxImageNotes of a run; the count above has them all).
  struct MissingImage {
    int64_t record = 0;
    std::string name;
    std::string reason;
  };
  static constexpr size_t kMaxImageNotes = 1000;
  std::vector<MissingImage> images;
  void imageMissing(int64_t record, const std::string& name, const std::string& dataFilePath);
  // Fields whose bytes are not text in the data file's encoding (counted: the run
  // fails unless bad data is accepted), and texts cut to what a field or a text holds
  // (a notice only); a line each naming the record and field.
  int64_t fieldsBad = 0;
  std::vector<std::string> fieldNotes;
  void fieldBad(int64_t record, int field, const std::string& dataFilePath, ai_int32 encoding);
  void fieldCut(int64_t record, int field, const std::string& why);
  // A point text filled past its cell's side by `points` (a notice only).
  void textOverflow(int64_t record, int field, double points);

 private:
  // A field filled into several objects of a record is told once.
  struct Noted {
    int64_t record = 0;
    int field = 0;
    char kind = 0;
  } lastNoted;
  bool noteOnce(int64_t record, int field, char kind);
  void note(int64_t record, const std::string& line);
};
extern FillSkips gFillSkips;

// The line telling a barcode left out of its cell: its field, kind and the reason the
// kind's data check gave ("" when it gave none).
std::string barcodeSkipLine(int field, int16_t code, const std::string& why);

// Copies (when `copy`) and fills the template at list[index]; index ends on the
// last entry consumed. 0, '!GsL', errors of barcode regeneration or the host.
ASErr repeatObjects(FillContext& c, AIArtHandle templ, bool copy, int32_t& index);

// The text of a page-number object: its first run of ASCII digits replaced by the
// number shown (zero-padded to the run's width), or the number alone. On page 1
// the run's value becomes the first page number.
std::string pageNumberText(const std::string& templateText, int64_t pageNumber, int64_t& firstPageNumber);

}  // namespace quox
