// Names of the artboards a data-merge run fills: the template artboard's name with
// a running number and the fields its "[=N]" references quote.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AITypes.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Placeholder i stands for entry i of nameFieldNums while a name is built.
inline constexpr char FieldPlaceholder[8][8] = {"{=A}", "{=B}", "{=C}", "{=D}",
                                               "{=E}", "{=F}", "{=G}", "{=H}"};

// The output-artboard state of one run.
struct ArtboardInfo_zlm {
  int positionCount = 0;
  int artboardIndex = 0;            // 0-based, in the document
  AIRealPoint artboardOffset;       // from the template artboard, y upwards
  int64_t artboardNumber = 1;       // 1-based running number, over a batch's files
  int64_t pageNumberBase = 1;
  std::string templateName;         // taken when artboardNumber is 1
  std::string namePattern;          // UTF-8, at most 1023 bytes, references as placeholders
  int64_t nameFieldNums[8] = {};    // 0 ends the list
};

// Builds the pattern of a name: the name cut to maxBytes (whole UTF-8 characters)
// with up to eight "[=N]" references replaced by their placeholders; nums lists
// their field numbers and ends at the first reference missing or not positive.
void buildNamePattern(const std::string& name, size_t maxBytes, std::string& pattern, int64_t (&nums)[8]);

// The pattern with every placeholder of a listed field replaced by its value, in one
// pass: text of a value that looks like a placeholder stays as it is.
std::string fillPlaceholders(const std::string& pattern, const int64_t (&nums)[8], const std::string (&values)[8]);

// Sets name to the name of artboard info.artboardNumber; the file stands at the
// start of the first record that artboard receives and is left there. A field
// that cannot be read leaves the template's name. Values are put in once: text in
// a field value that looks like a placeholder or a number stays as it is.
void makeArtboardName(ArtboardInfo_zlm& info, std::string& name, DataFileReader& file, const QuoxGlobals& g);

// The name the first artboard of a run starting at record startRec would get, as
// UTF-8 in out (at most outSize - 1 bytes, whole characters, terminated).
// firstArtboardName is the current name of the document's first artboard.
// 0; '!oPn' when the data file cannot be opened; '!eOF' when startRec lies past its
// end; -1 on a read error.
ASErr justLookMakeArtboardName(const QuoxGlobals& g, const std::string& firstArtboardName, int64_t startRec,
                               char* out, size_t outSize);

}  // namespace quox
