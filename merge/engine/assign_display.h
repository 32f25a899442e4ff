// Reading what the data-merge pages show of an object: a string tag, a text
// frame's text, the description of a parsed assignment, and the assignable
// objects of the selection as a plain list.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

// The one-line description of a parsed assignment, as the pages show it.
std::string assignTagInfo(const LayoutSpec& parsedTag);
// A string tag of an object, or null (the text stays valid until the tag changes).
const char* assignTagValue(AIArtHandle art, const char* key);
// A text frame's whole text as UTF-8 ("" on a host error).
std::string textFrameContents(AIArtHandle textArt);
// A group tagged as the parent of a barcode ("ZLM_kvrpd_Barcode" = "Parent").
bool isParentBarcodeGroup(AIArtHandle art);
// The selected assignable objects (getAssignObject) copied out of the host's list.
ASErr selectedAssignObjects(std::vector<AIArtHandle>& arts);

}  // namespace quox
