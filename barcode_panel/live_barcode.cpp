// Live barcodes: create, regenerate and read back.
#include "barcode_panel/live_barcode.h"

#include <cstring>
#include <vector>

#include "barcode_panel/page_messages.h"
#include "foundation/art_tags.h"
#include "foundation/host_glue.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "foundation/quox_globals.h"

using quox::page::message;
using quox::page::PageMessage;

namespace quox {


namespace {

// The selected groups as a host list, freed when it goes.
struct SelectedGroups {
  // Stays null when the query hands back no list, which is how the destructor knows there is
  // nothing to dispose of.
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  ASErr status = kNoErr;
  SelectedGroups() { status = getSelectedGroup(&list, &count); }
  ~SelectedGroups() {
    // The test is on the list and not on the status, so a list that came back along with an error
    // is released too.
    if (list) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
  }
  AIArtHandle at(int32_t i) const { return (*list)[i]; }
};

// The walk over the selected groups: the first barcode group with a known code
// and its code; `stoppedEarly` when a second one follows or the first is not of
// the wanted code (wanted -1: any code, only a second one stops).
struct WalkResult {
  // Set to the first barcode found even when its code is not the wanted one, so callers must test
  // `stoppedEarly` as well before using it.
  AIArtHandle group = nullptr;
  int16_t code = -1;
  bool stoppedEarly = false;
};

// A tag that is missing or cannot be read counts as "not a barcode group", not as an error; the
// value must match kMarkerParent exactly.
bool readMarkerParent(AIArtHandle art) {
  char value[32] = {};
  return getTagChar(art, kBarcodeMarkerTag, value, sizeof value) == kNoErr && std::strcmp(value, kMarkerParent) == 0;
}

// Art without the marker, or whose code cannot be read, is passed over and does not count as a
// second barcode. With a plain group and two barcodes of the wanted code selected, the first
// barcode is kept and the second sets `stoppedEarly`, so the callers treat the selection as having
// no single barcode.
WalkResult walkSelected(const SelectedGroups& groups, int16_t wanted) {
  WalkResult r;
  for (int32_t i = 0; i < groups.count; ++i) {
    AIArtHandle art = groups.at(i);
    if (!readMarkerParent(art)) continue;
    int16_t code = -1;
    if (getBarcodeKind(art, &code) || code == -1) continue;
    if (r.group) {
      r.stoppedEarly = true;
      return r;
    }
    r.group = art;
    r.code = code;
    if (wanted != -1 && code != wanted) {
      r.stoppedEarly = true;
      return r;
    }
  }
  return r;
}

// Switches the document's pixel-grid alignment off for one generation and back on.
class PixelGridPause {
 public:
  // The notice appears only when there is no location object. `wasOn_` becomes true only if the
  // switch-off succeeded, so the destructor never turns on a setting this object did not turn off.
  explicit PixelGridPause(bool hasLocation) {
    AIBoolean on = false;
    if (sAIDocument->GetAlignToPixelGrid && sAIDocument->GetAlignToPixelGrid(&on) == kNoErr && on) {
      if (!hasLocation) sAIUser->MessageAlert(message(PageMessage::PixelGridNotice));
      wasOn_ = sAIDocument->SetAlignToPixelGrid(false) == kNoErr;
    }
  }
  ~PixelGridPause() {
    if (wasOn_) sAIDocument->SetAlignToPixelGrid(true);
  }

 private:
  bool wasOn_ = false;
};

// Merge flag 1 wins whatever the code is. Otherwise the panel kind is range-checked before it
// indexes the slots, and an unknown code gives null.
const void* pageTagRecord(int16_t symbologyCode, int mergeFlag) {
  if (!g) return nullptr;
  if (mergeFlag == 1) return g->mergeBCParams;
  const int16_t panelKind = panelKindOfSymbologyCode(symbologyCode);
  return panelKind < 0 || panelKind >= kBarcodeKindCount ? nullptr : g->paramsSlots[panelKind];
}

}  // namespace

ArtWorkArea pageArtArea() {
  return {&g->replaceBCArt,  &g->liveBCArt,  &g->currentSymbologyCode,
          g->longOCRText,    g->textBuffer4, pageTagRecord,
          oldOriginWithBearerbarPreference(), clearPublishedCode};
}

MadeCode pageShownCode() { return madeFromComposed(publishedComposedCode(), {}); }

// The data check comes before anything is changed, so '!dat' leaves the art to replace and the
// pixel grid alone. `replaceBCArt` must be set before the generator runs, because the generator
// gets its address through pageArtArea. The pause lasts until the function returns, which restores
// the grid on the error paths too.
ASErr updateBC(int16_t kind, AIArtHandle group, AIArtHandle location) {
  if (!g->currentBCParams || g->composedCodeStr[0] == 0) return kBarcodeDataNotReadyErr;
  g->replaceBCArt = group;
  PixelGridPause pause(location != nullptr);
  const SymbologyKind* row = symbologyByPanelKind(kind);
  if (!row || !row->ops.generateBarcode) return kBadParameterErr;
  const ASErr err = row->ops.generateBarcode(g->currentBCParams, location, pageShownCode(), pageArtArea());
  if (!err) setUndoText_zlm(BarcodeMenuItemStr[kind], true, true);
  return err;
}

ASErr updateLiveBarcode(int16_t kind, uint8_t regenerate, uint8_t* selected) {
  SelectedGroups groups;
  if (groups.status) {
    g->textEdited_f = 0;
    return groups.status;
  }
  const WalkResult walk = walkSelected(groups, symbologyCodeOfPanelKind(kind));
  const bool found = walk.group && !walk.stoppedEarly;
  if (found && regenerate) {
    AIArtHandle location = nullptr;
    // A failed search is not an error here: the barcode is made again with a null location.
    if (searchBCLocObject(walk.group, &location)) location = nullptr;
    if (ASErr err = updateBC(kind, walk.group, location)) return err;
  }
  *selected = found ? 1 : 0;  // what is selected, regenerated or not
  if (!found) g->textEdited_f = 0;
  return kNoErr;
}

ASErr updateLiveBCDlgItems(int16_t kind, uint8_t live, uint8_t* selected) {
  SelectedGroups groups;
  // With a failed query or an empty selection `*selected` is not written, so the caller's starting
  // value stands.
  if (groups.status || groups.count == 0) {
    g->liveBCArt = nullptr;
    return groups.status;
  }
  const WalkResult walk = walkSelected(groups, symbologyCodeOfPanelKind(kind));
  if (!walk.group || walk.stoppedEarly) {
    *selected = 0;
    g->liveBCArt = nullptr;
    return kNoErr;
  }
  g->liveBCArt = walk.group;
  if (!live) {
    *selected = 1;
    return kNoErr;
  }
  const SymbologyKind* row = symbologyByPanelKind(kind);
  void* record = kind >= 0 && kind < kBarcodeKindCount ? g->paramsSlots[kind] : nullptr;
  if (!row || !row->ops.getTagParams || !record) return kNoErr;
  // A reader that stops part-way must not leave half a barcode's settings behind.
  std::vector<unsigned char> before(static_cast<const unsigned char*>(record),
                                    static_cast<const unsigned char*>(record) + row->ops.recordSize);
  // A reader's failure is not returned as an error; the caller learns of it only because
  // `*selected` is not set to 1. The restore covers `recordSize` bytes, so that size must span
  // whatever the reader can write.
  if (row->ops.getTagParams(walk.group, record, false) == kNoErr) *selected = 1;
  else std::memcpy(record, before.data(), before.size());
  return kNoErr;
}

ASErr getSelectedBarcodeKind(int16_t* code) {
  *code = -1;
  SelectedGroups groups;
  if (groups.status) return groups.status;
  // With -1 no code is refused, so only a second barcode stops the walk and makes the result -1.
  const WalkResult walk = walkSelected(groups, -1);
  *code = walk.group && !walk.stoppedEarly ? walk.code : -1;
  return kNoErr;
}

}  // namespace quox
