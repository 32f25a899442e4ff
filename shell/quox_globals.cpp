// The global block: allocation, first values and release.
#include "shell/quox_globals.h"

#include <new>

#include "foundation/global_fields.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIRuntime.h"
#include "shell/menus.h"
#include "shell/ui_utils.h"



namespace {

ASErr allocateBuffer(size_t size, const char* name, char** field) {
  void* block = nullptr;
  ASErr err = sSPBlocks->AllocateBlock(size, name, &block);
  if (!err) *field = static_cast<char*>(block);
  return err;
}

void freeBuffer(char** field) {
  if (*field) sSPBlocks->FreeBlock(*field);
  *field = nullptr;
}

void readHostVersion() {
  if (!sAIRuntime) return;
  sAIRuntime->GetAppMajorVersion(g->hostMajorVersion);
  sAIRuntime->GetAppMinorVersion(g->hostMinorVersion);
  sAIRuntime->GetAppRevisionVersion(g->hostRevision);
}

}  // namespace

ASErr initGlobals() {
  g = nullptr;
  void* block = nullptr;
  if (ASErr err = sSPBlocks->AllocateBlock(sizeof(QuoxGlobals), "QuoxGlobals", &block)) return err;
  g = new (block) QuoxGlobals();  // every field starts at zero or its stated value
  readHostVersion();
  quox::FoundationGlobals& fg = quox::foundationGlobals();
  fg.installValid_f = true;
  g->installOverride_f = cZLMUIUtils::isShiftKeyPressed() && cZLMUIUtils::isOptionKeyPressed() ? 1 : 0;
  fg.textEncoding = 256;
  fg.presetFileEncoding = 1;
  g->firstUseDone_f = 0;
  g->rulerUnits = 3;
  if (ASErr err = allocateBuffer(262145, "TextBuffer", &g->textBuffer)) return err;
  if (ASErr err = allocateBuffer(262145, "TextBuffer2", &g->textBuffer2)) return err;
  if (ASErr err = allocateBuffer(132096, "TextBuffer3", &g->textBuffer3)) return err;
  // The fourth buffer has carried the third one's block name since it was added.
  if (ASErr err = allocateBuffer(262146, "TextBuffer3", &g->textBuffer4)) return err;
  return kNoErr;
}

ASErr releaseGlobals() {
  if (!g) return kNoErr;
  if (g->firstUseDone_f) storePrefsBarcodeMenuOrder();
  for (char** field : {&g->textBuffer4, &g->textBuffer3, &g->textBuffer2, &g->textBuffer, &g->codewords_PDF417,
                       &g->rawData_PDF417, &g->codewords_DataMatrix, &g->rawData_DataMatrix, &g->rawData_QR,
                       &g->bitStr_RSSExp, &g->longOCRText})
    freeBuffer(field);
  resetQRDataArea();
  QuoxGlobals* block = g;
  block->~QuoxGlobals();
  if (ASErr err = sSPBlocks->FreeBlock(block)) return err;
  g = nullptr;
  return kNoErr;
}

