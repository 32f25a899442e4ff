// The pointer to the global block lives in the lowest plug-in library, so every
// layer that reads the block links without the shell; the shell allocates it.
// The QR data area's two operations live here for the same reason: the shell's
// first use and shut-down call them, and so does the QR encoder.
#include "foundation/quox_globals.h"

#include "host/sdk/AIDocument.h"

QuoxGlobals* g = nullptr;

// Also releases what the slots hold: the default set-up of the QR pages calls it
// on a data area that earlier make-ups have filled.
void initQRData() {
  if (!g) return;
  resetQRDataArea();
  g->qrDataAreaCount = 0;
}

void resetQRDataArea() {
  if (!g) return;
  for (QRDataSlot& slot : g->qrDataArea) {
    if (slot.block) sSPBlocks->FreeBlock(slot.block);
    slot = QRDataSlot{};
  }
}
