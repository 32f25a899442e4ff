// A small barcode kind for the panel's tests: digits drawn as one bar each in a
// frame, tagged with its data and scale, with a page of a data field, a check
// text and the base controls. It stands in the row of panel kind 18 while a test
// runs, independent of the real kinds.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "barcode_panel/barcode_ctrlr.h"
#include "barcode_panel/barcode_view.h"
#include "barcode_panel/limit_tables.h"
#include "barcode_panel/panel_registry.h"
#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/placement.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"
#include "shell/ui_utils.h"

namespace quox::panel_testing {

constexpr BarcodeKind kTestBarcodeKind = BarcodeKind::JapanPost;  // the row it borrows (symbology code 15)
constexpr ai_int16 kTestKind = panelKindOf(kTestBarcodeKind);

struct TestKindRecord {
  BarcodeRecordPrefix p;
  double scale = 1.0;
  unsigned char data[256] = {};
};

inline std::string pstr(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s) + 1, s[0]); }
inline void setPstr(unsigned char* to, const std::string& s) {
  const size_t n = s.size() < 255 ? s.size() : 255;
  to[0] = static_cast<unsigned char>(n);
  std::memcpy(to + 1, s.data(), n);
}

// Valid: 1 to 20 digits; the composed code is the data.
inline bool testMakeup(void* record) {
  const std::string d = pstr(static_cast<TestKindRecord*>(record)->data);
  bool ok = !d.empty() && d.size() <= 20 && d.find_first_not_of("0123456789") == std::string::npos;
  setPstr(g->composedCodeStr, ok ? d : "");
  setPstr(g->typedDataStr, d);
  return ok;
}

// The table's make-up: the same check, as a value.
inline MadeCode testMadeCode(void* record) {
  const std::string d = pstr(static_cast<TestKindRecord*>(record)->data);
  const bool ok = testMakeup(record);
  return madeFromComposed(ComposedCode{d, "", ok ? d : ""}, "");
}

inline void writeBlock(char* block, const void* record) {
  const auto* r = static_cast<const TestKindRecord*>(record);
  setHeader_toBlockData(block, r->p.head.presetName);
  setTagValue_toBlockData(block, "b", kPresetPString, r->data);
  setTagValue_toBlockData(block, "D", kPresetDouble, &r->scale);
}

inline void readBlock(const char* block, void* record, ai_int16) {
  auto* r = static_cast<TestKindRecord*>(record);
  getTagValue_fromBlockData(block, "b", kPresetPString, r->data, sizeof r->data);
  getTagValue_fromBlockData(block, "D", kPresetDouble, &r->scale, sizeof r->scale);
}

inline ASErr testDefaults(void* record) {
  auto* r = static_cast<TestKindRecord*>(record);
  initBCColor(r->p.head.colors);
  r->p.head.sameColor_f = 1;
  r->scale = 1.0;
  setPstr(r->data, "12345");
  if (readPresetData(record, -1)) newPresetFile(record);
  return kNoErr;
}

inline ASErr testSetTags(AIArtHandle art, const void* record) {
  const auto* r = static_cast<const TestKindRecord*>(record);
  if (ASErr err = setKindTag(art, *symbologyByPanelKind(kTestKind))) return err;
  if (ASErr err = setTagUChar(art, "b", r->data)) return err;
  return setTagAIReal(art, "D", r->scale);
}

inline ASErr testGetTags(AIArtHandle art, void* record, bool) {
  auto* r = static_cast<TestKindRecord*>(record);
  getTagAIReal(art, "D", &r->scale);  // read first: a failing data tag must not leave this changed
  uint8_t missing = 0;
  if (ASErr err = getTagUCharWithCheck(art, "b", r->data, &missing)) return err;
  return missing ? kDataTagMissingErr : kNoErr;
}

inline AIRealPoint place(const AIRealMatrix& m, double x, double y) {
  return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

// A frame of 10 points per digit, a bar per digit as tall as the digit is large.
inline ASErr testGenerate(void* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
  if (!shown.ready) return kNoErr;
  auto* r = static_cast<TestKindRecord*>(record);
  AIRealMatrix m;
  if (!frameArt || getLocateAngleOfBarcodeFrame(frameArt, &m, 15)) getOutputLocation(nullptr, &m);
  if (!testMakeup(record)) return -1;
  const std::string code = pstr(g->composedCodeStr);
  const double s = r->scale, w = 10.0 * (static_cast<double>(code.size()) + 2) * s, h = 40 * s;
  PI pi;
  pi.pathCount = 1 + static_cast<int64_t>(code.size());
  if (ASErr err = setupBarcodePathInfo(&pi)) return err;
  const double frame[4][2] = {{0, 0}, {w, 0}, {w, -h}, {0, -h}};
  for (int i = 0; i < 4; ++i) pi.paths[0].segments[i].p = place(m, frame[i][0], frame[i][1]);
  pi.paths[0].segCount = 4;
  pi.paths[0].closed = 1;
  for (size_t i = 0; i < code.size(); ++i) {
    PathInfo& bar = pi.paths[i + 1];
    const double x = 10 * s * (static_cast<double>(i) + 1.5);
    bar.segments[0].p = place(m, x, -4 * s);
    bar.segments[1].p = place(m, x, -(4 + 3 * (code[i] - '0' + 1)) * s);
    bar.segCount = 2;
    bar.strokeWidth = 2 * s;
  }
  pi.lastFullPath = pi.pathCount - 1;
  Params_MakeupBC request;
  request.sameColor_f = r->p.head.sameColor_f;
  copyBCColor(r->p.head.colors, request.colors);
  ArtBuildState state;
  state.currentSymbologyCode = 15;
  state.replaceBCArt = *area.replaceBCArt;
  state.tagRecord = record;
  const ASErr err = transAIObjectsWith(&request, &pi, 0, &state);
  releaseBarcodePathInfo(&pi);
  if (!err) {
    *area.replaceBCArt = state.replaceBCArt;
    *area.liveBCArt = state.liveBCArt;
  }
  return err;
}

inline void registerTestKind() {
  SymbologyOps ops;
  ops.recordSize = sizeof(TestKindRecord);
  ops.setupDefaultParms = testDefaults;
  ops.makeupCode = testMadeCode;
  ops.generateBarcode = testGenerate;
  ops.setTagParams = testSetTags;
  ops.getTagParams = testGetTags;
  ops.setPresetBlockData = writeBlock;
  ops.getPresetBlockData = readBlock;
  setSymbologyOps(kTestBarcodeKind, ops);
}

// The page: the data field, its check text, and the base controls.
class TestKindView : public BarcodeQUOX5_BarcodeViewController {
 public:
  ui::TextField* data1 = nullptr;
  ui::Label* checkDigit = nullptr;

  const char* addonFieldId() const override { return nullptr; }
  void sendData() override {
    auto* r = record();
    data1->setStringValue(pstr(r->data));
    const bool ok = testMakeup(r);
    checkDigit->setStringValue(ok ? "OK" : "?");
    enableCreation(ok);
  }
  void sendParameters() override {
    BarcodeQUOX5_BarcodeViewController::sendParameters();
    sendData();
    QUOX5_ZLMUIUtils::storeNoUintsValue(record()->scale * 100, scale, scaleStepper);
  }

 protected:
  TestKindRecord* record() const { return static_cast<TestKindRecord*>(fBarcode->params); }
  bool hasControl(const std::string& id) const override { return id != "height" && id != "heightKind"; }
  void loadView() override {
    BarcodeQUOX5_BarcodeViewController::loadView();
    data1 = addField("data1");
    checkDigit = addLabel("checkDigit", "?");
    data1->setAction([this](ui::Control*) {
      setPstr(record()->data, data1->stringValue());
      const bool ok = testMakeup(record());
      checkDigit->setStringValue(ok ? "OK" : "?");
      enableCreation(ok);
      if (ok) liveUpdate();
      else g->textEdited_f = 0;
    });
  }
};

class TestKindCtrlr : public BarcodeCtrlr {
 public:
  TestKindCtrlr(ai_int16 kind, void** slot) {
    setupRecord(kind, slot);
    attachPage(std::make_unique<TestKindView>());
  }
  TestKindRecord* rec() const { return static_cast<TestKindRecord*>(params); }
  ASErr set_scale(double* percent) override {
    *percent = clampValue(*percent, 10, 20000);
    rec()->scale = *percent / 100;
    return kNoErr;
  }
  static QUOX4PanelCtrlr* make(ai_int16 kind, void** slot) { return new TestKindCtrlr(kind, slot); }
};

}  // namespace quox::panel_testing
