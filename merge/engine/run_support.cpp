// Selection list, progress display and data file of a run.
#include "merge/engine/run_support.h"

#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/template_art.h"

namespace quox {

// Prepares a run from the global block g: which assignment key applies, where in the data file to
// begin, and which selected objects are templates. collectTemplates fills an ArtList, whose
// destructor returns the memory to the host.
ArtList::~ArtList() {
  if (handle) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(handle));
}

const char* tagKeyInForce() { return g && g->assignTagKey[0] ? g->assignTagKey : kAssignTagKey_L; }

ASErr openAtStart(DataFileReader& file, int64_t startRec) {
  if (file.open(g->dataFilePath) != kNoErr) return kDataOpenErr;
  file.skipBOM(g->dataFileHasBOM_f != 0);
  if (startRec <= 1) return kNoErr;
  int64_t pos = 0;
  const ASErr err = getFilePosOfStartRecNumber(file, startRec, pos);
  if (err == kDataEndErr) g->dataEnd_f = 1;
  return err;
}

ASErr collectTemplates(ArtList& sel, std::vector<ArtInfo>& info, bool skewers) {
  if (ASErr err = getSelectedObjectsAfterNormalize(&sel.handle, &sel.count)) return err;
  if (sel.count == 0) return kNothingSelectedErr;
  // The records are sized before the call, since setupObjectInfo_Lay gets only a bare pointer and
  // sel.count.
  info.assign(size_t(sel.count), ArtInfo{});
  return setupObjectInfo_Lay(sel.items(), sel.count, info.data(), skewers, tagKeyInForce());
}

}  // namespace quox
