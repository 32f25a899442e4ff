// Small operations on the host shared by the barcode panel, the art builder and the
// data merge: selection bounds and normalisation, progress, undo texts and undo
// shrinking, host commands by name, path-style shortcuts.
#pragma once

#include <cstdint>

#include "host/sdk/AIArt.h"

namespace quox {

// Nothing suitable is selected.
constexpr ASErr kNothingSelectedErr = MakeFourCC("!nNo");
// The user stopped a long run.
constexpr ASErr kUserStopErr = MakeFourCC("STOP");

struct AIDoubleRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Union of the bounds of the selected art from the second entry of the host's
// selection on, groups and compound paths left out; visible adds stroke widths.
ASErr getSelectedArtBounds2(AIDoubleRect* bounds, bool visible);
// Selects every member of each selected group or compound path (not layer groups),
// then hands back the selection list (the caller frees it) and its count.
ASErr getSelectedObjectsAfterNormalize(AIArtHandle*** list, int32_t* count);
// Selects, unlocks and shows every member of a group, groups first.
ASErr setArtAttrInSelectedGroup(AIArtHandle group);
// All art whose attributes in the mask are clear; selected groups get their
// members selected. The list as first fetched is handed back.
ASErr getObjectsAfterNormalize(AIArtHandle*** list, int32_t* count, int32_t attributeMask);

// start: total := n; otherwise advances by n, updates the display at most once per
// interval seconds and returns 'STOP' when the user stopped. n 0 or a negative
// interval closes the display.
ASErr progressBar(bool start, const char* text, long n, long interval);

// The undo and redo texts; prefixed with the tool's name ("バーコードQUOX6: " for the
// barcode tool, "組版QUOX6: " for the data merge).
void setUndoText_zlm(const char* text, bool prefixed, bool barcode);
// A one-point path in the current layer, unpainted.
ASErr createDummyDotPath(AIArtHandle* out);
// Closes the document's undo history point before a data-merge run; never fails.
ASErr minimizeUndoBuffer_forKumihan();
ASErr minimizeUndoBuffer();

// Runs a host menu command by name ("save", "undo"); an unknown name does nothing.
void invokeMenuAction_zlm(const char* name);
ASErr GetPathStyle_zlm(AIArtHandle art, AIPathStyle* style);
ASErr GetCurrentPathStyle_zlm(AIPathStyle* style, AIPathStyleMap* map, void** dictionary);
// The plug-in shows no cursor of its own.
void setWaitCursor(bool on);
void setWaitCursor_zlm(bool on);
void initImportingAbortFlags();

// "12.5000" -> "12.5", "100.0000" -> "100", "0.0000" -> "0".
void zeroSuplessAfterDecimalPoint(char* text);

}  // namespace quox
