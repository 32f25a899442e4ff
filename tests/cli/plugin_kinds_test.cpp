// The plug-in's start-up, as every quox command reaches it, fills each of the 27
// rows of the kind table with what the kind's features need; and `quox merge`
// regenerates a template barcode of every kind with a record's data, read back by
// zxing-cpp or zbar where they know the kind and through the kind's tags always.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "barcode_panel/live_barcode.h"
#include "cli/quox_plugin.h"
#include "foundation/art_tags.h"
#include "foundation/composed_code.h"
#include "foundation/preset_block.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"
#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/sdk/AITag.h"
#include "host/ui/driver.h"
#include "merge/engine/merge_barcode.h"
#include "shell/plugin.h"
#include "shell/prefs_record.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/linear/linear_frame.h"
#include "symbologies/matrix2d/qr_params.h"
#include "tests/cli/run_quox.h"
#include "tests/support/art_render.h"
#include "tests/support/empty_kind_table.h"
#include "tests/support/global_art.h"

namespace {

using quox::SymbologyKind;

enum class KindReaders { None, Any, ZbarOnly };

struct KindCase {
  int panelKind;
  const char* templ;   // the template barcode's data, as a field would hold it
  const char* record;  // the record's field
  const char* read;    // what a reader gives (a part of it), or null
  KindReaders readers;
  const char* zxingId = nullptr;  // the symbology identifier zxing-cpp reports, where it tells kinds apart
};

// zxing-cpp 1.4 stops on an assertion with bearer-barred ITF, so only zbar reads it;
// no reader here knows Code 11, the other 2 of 5 kinds, MSI, the postal kinds or
// DataBar Limited.
const KindCase kKindCases[quox::kBarcodeKindCount] = {
    {0, "491234567890", "490123456789", "4901234567894", KindReaders::Any},
    {1, "4901234", "4912349", "49123494", KindReaders::Any},
    {2, "01234567890", "03600029145", "36000291452", KindReaders::Any},
    {3, "0123456", "0783491", "0783491", KindReaders::Any},
    {4, "ISBN978-4-12-345678&\\1000", "ISBN978-4-77777-123&\\2000", "9784777771233", KindReaders::Any},
    {5, "4910123450123", "491234567890&12345", "491234567890", KindReaders::Any},
    {6, "12345", "40156", "40156", KindReaders::Any},
    {7, "TEMPLATE", "QUOX-39", "QUOX-39", KindReaders::Any},
    {8, "Template", "Quox 128", "Quox 128", KindReaders::Any, "]C0"},
    {9, "(01)04901234567894", "(01)04912345123459(10)AB", "0104912345123459", KindReaders::Any, "]C1"},
    {10, "98-70", "123-45", nullptr, KindReaders::None},
    {11, "TEMPLATE", "QUOX-93", "QUOX-93", KindReaders::Any},
    {12, "1490123456789", "1491234567890", "14912345678901", KindReaders::ZbarOnly},
    {13, "98765430", "12345670", "12345670", KindReaders::Any},
    {14, "98765", "12345", nullptr, KindReaders::None},
    {15, "98765", "12345", nullptr, KindReaders::None},
    {16, "98765", "12345", nullptr, KindReaders::None},
    {17, "98765", "12345", nullptr, KindReaders::None},
    {18, "2630023", "1060032", nullptr, KindReaders::None},
    {19, "98765", "55555", nullptr, KindReaders::None},
    {20, "(01)0491234512345", "(01)0490123456789", "0490123456789", KindReaders::Any},
    {21, "(01)0491234512345", "(01)0490123456789", nullptr, KindReaders::None},
    {22, "(01)04912345123459(10)TPL", "(01)04901234567894(10)AB12", "AB12", KindReaders::Any},
    {23, "template", "QUOX6 QR", "QUOX6 QR", KindReaders::Any},
    {24, "98765", "12345", "12345", KindReaders::Any},
    {25, "template", "QUOX6 Data Matrix", "QUOX6 Data Matrix", KindReaders::Any},
    {26, "template", "QUOX6 PDF417", "QUOX6 PDF417", KindReaders::Any},
};

// A record of the kind in aligned memory, with its factory set-up.
struct Record {
  std::vector<std::max_align_t> memory;
  void* get() { return memory.data(); }
  explicit Record(const SymbologyKind& row)
      : memory(row.ops.recordSize / sizeof(std::max_align_t) + 1) {
    row.merge.initRecord(get());
    EXPECT_EQ(row.ops.setupDefaultParms(get()), kNoErr);
  }
};

// The preset block a record writes: every stored setting and the data.
std::string blockOf(const SymbologyKind& row, const void* record) {
  std::vector<char> block(quox::kPresetBlockDataSize, 0);
  row.ops.setPresetBlockData(block.data(), record);
  return block.data();
}

// The data a barcode's tags hold: a factory record filled from them alone, as a
// preset block.
std::string storedData(const SymbologyKind& row, AIArtHandle art) {
  Record r(row);
  EXPECT_EQ(row.ops.getTagParams(art, r.get(), true), kNoErr);
  return blockOf(row, r.get());
}

// A new barcode of the kind with field text put in the way the merge puts it, at
// (x, y), tagged from its record as the panel tags new barcodes.
AIArtHandle makeBarcode(const SymbologyKind& row, const std::string& text, double x, double y) {
  Record r(row);
  EXPECT_TRUE(quox::enterMergeData(row.symbologyCode, r.get(), text));
  const quox::MadeCode code = row.ops.makeupCode(r.get());
  EXPECT_TRUE(code) << text;
  AIRealMatrix m;
  m.tx = x;
  m.ty = y;
  g->replaceBCArt = nullptr;
  g->paramsSlots[row.panelKind] = r.get();
  EXPECT_EQ(quox::test::genBarcodeOnGlobalArt(row, row.symbologyCode, r.get(), code, m, 0).err, kNoErr) << text;
  g->paramsSlots[row.panelKind] = nullptr;
  return g->replaceBCArt;
}

class PluginKinds : public quox::testing_support::EmptyKindTable {
 protected:
  PluginKinds() : EmptyKindTable("quox_kinds_") {}
  void TearDown() override {
    quox::host::closeAllDocuments();
    EmptyKindTable::TearDown();
  }

  // Starts the product's plug-in in a headless host, opens a document with
  // `open` (the plug-in's first use then makes its work areas) and runs f.
  void withPlugin(const std::function<void()>& open, const std::function<void()>& f) {
    ui::QueuedResponder responder;
    ui::setResponder(&responder);
    {
      quox::host::Host h;
      ASSERT_EQ(h.load(quox::cli::pluginEntry()), kNoErr);
      for (const auto* step : {&open, &f}) {
        h.runEvent([&] {
          (*step)();
          return kNoErr;
        });
        h.deliverNotifications();
      }
      h.shutdown();
    }
    ui::setResponder(nullptr);
  }

  // A document holding one template barcode of every kind, each assigned the field
  // of its case (field k + 1 for panel kind k), saved as the host's document.
  std::string writeTemplate() {
    const std::string path = (dir_ / "template.svg").string();
    quox::host::Document* d = nullptr;
    withPlugin([&] { d = quox::host::newDocument("template", kDocCMYKColor, 600, 1200); }, [&] {
      for (const KindCase& c : kKindCases) {
        const SymbologyKind& row = *quox::symbologyByPanelKind(c.panelKind);
        SCOPED_TRACE(row.cliName);
        AIArtHandle made =
            makeBarcode(row, c.templ, 20 + 200 * (c.panelKind % 3), 1150 - 125 * (c.panelKind / 3));
        ASSERT_NE(made, nullptr);
        const std::string field = std::to_string(c.panelKind + 1);
        sAITag->SetTag(made, "ZLM_kvrpd_Assign_L", kTagString, field.c_str());
      }
      std::string message;
      EXPECT_EQ(quox::host::writeDocumentFile(*d, path, &message), kNoErr) << message;
    });
    quox::host::closeAllDocuments();
    return path;
  }

  // The barcode groups of the current document, by the field they are assigned.
  static std::map<int, AIArtHandle> barcodesByField() {
    AIMatchingArtSpec groups{kGroupArt, 0, 0};
    AIArtHandle** list = nullptr;
    int32_t n = 0;
    std::map<int, AIArtHandle> byField;
    if (sAIMatchingArt->GetMatchingArt(&groups, 1, &list, &n) != kNoErr) return byField;
    for (int32_t i = 0; i < n; ++i) {
      const char *marker = nullptr, *field = nullptr;
      AIArtHandle a = (*list)[i];
      if (sAITag->GetTag(a, quox::kBarcodeMarkerTag, kTagString, &marker) == kNoErr &&
          std::string(marker) == "Parent" &&
          sAITag->GetTag(a, "ZLM_kvrpd_Assign_L", kTagString, &field) == kNoErr)
        byField[std::stoi(field)] = a;
    }
    sAIMdMemory->MdMemoryDisposeHandle(list);
    return byField;
  }

  // The group is of the kind, its tags hold the record's data, and it reads as that
  // data where a reader knows the kind.
  static void expectRegenerated(const KindCase& c, const SymbologyKind& row, AIArtHandle art) {
    int16_t code = -1;
    EXPECT_EQ(quox::getBarcodeKind(art, &code), kNoErr);
    EXPECT_EQ(code, row.symbologyCode);
    // Compared with barcodes made from either text the way the template was made.
    const std::string stored = storedData(row, art);
    EXPECT_EQ(stored, storedData(row, makeBarcode(row, c.record, 20, 20)));
    EXPECT_NE(stored, storedData(row, makeBarcode(row, c.templ, 20, 20)));
    if (c.readers == KindReaders::None) return;
    const quox::test::GrayImage img = quox::test::renderArt(art);
    const auto reads = c.readers == KindReaders::ZbarOnly ? quox::test::readWithZbar(img) : quox::test::readSymbols(img);
    std::string who;
    bool found = false;
    for (const auto& d : reads) {
      who += d.reader + ":" + d.symbologyId + d.text + " ";
      found = found || d.text.find(c.read) != std::string::npos;
      if (c.zxingId && d.reader == "zxing") EXPECT_EQ(d.symbologyId, c.zxingId);
    }
    EXPECT_TRUE(found) << "read: " << who;
  }
};

TEST_F(PluginKinds, TheStartUpGivesEveryKindTheOperationsItsFeaturesNeed) {
  withPlugin([] {}, [] {
    for (int k = 0; k < quox::kBarcodeKindCount; ++k) {
      const SymbologyKind& row = *quox::symbologyByPanelKind(k);
      SCOPED_TRACE(row.cliName);
      const quox::SymbologyOps& ops = row.ops;
      EXPECT_GT(ops.recordSize, 0u);
      // generate, from the page and from the merge
      EXPECT_NE(ops.setupDefaultParms, nullptr);
      EXPECT_NE(ops.makeupCode, nullptr);
      EXPECT_NE(ops.genBarcode, nullptr);
      EXPECT_NE(ops.generateBarcode, nullptr);
      // tags and presets
      EXPECT_NE(ops.setTagParams, nullptr);
      EXPECT_NE(ops.getTagParams, nullptr);
      EXPECT_NE(ops.setPresetBlockData, nullptr);
      EXPECT_NE(ops.getPresetBlockData, nullptr);
      // the data merge
      EXPECT_NE(row.merge.initRecord, nullptr);
      EXPECT_NE(row.merge.setArt, nullptr);
      EXPECT_NE(row.merge.enterData, nullptr);
      EXPECT_EQ(row.merge.wholeText, k >= 23) << "the 2D kinds take the whole field";
      // the menus and the help
      EXPECT_STRNE(row.menuTitle, "");
      EXPECT_EQ(row.helpIndex, k + 1);
      // the pages built so far: EAN/UPC, book, periodical and the linear kinds
      if (k <= 19) {
        EXPECT_NE(row.pageMaker, nullptr);
      }
    }
    EXPECT_NE(quox::symbologyByCode(11)->ops.isEAN128Complete, nullptr);
  });
}

// The page's art work area carries the "old origin with bearer bars" preference of
// the record the start-up made, on every command's path.
TEST_F(PluginKinds, TheStartUpConnectsTheLayoutsToTheOriginPreference) {
  withPlugin([] {}, [] {
    ASSERT_NE(gPlugin, nullptr);
    ASSERT_NE(gPlugin->prefsData, nullptr);
    for (uint8_t on : {1, 0}) {
      SCOPED_TRACE(int(on));
      gPlugin->prefsData->oldOriginWithBearerbar_f = on;
      EXPECT_EQ(quox::pageArtArea().oldOriginWithBearerbar, on != 0);
    }
  });
}

TEST_F(PluginKinds, KindsListsThePagesTheStartUpRegistered) {
  std::string err, out;
  ASSERT_EQ(quox::cli_testing::runQuox({"kinds"}, &err, &out), 0) << err;
  for (int k = 0; k < quox::kBarcodeKindCount; ++k) {
    const SymbologyKind& row = *quox::symbologyByPanelKind(k);
    SCOPED_TRACE(row.cliName);
    const std::string state = row.pageMaker ? "available" : "not built yet";
    EXPECT_NE(out.find(std::to_string(k) + "\t" + row.cliName), std::string::npos);
    EXPECT_NE(out.find(std::string(row.menuTitle) + "\t" + state + "\n"), std::string::npos) << out;
  }
  EXPECT_NE(quox::symbologyByPanelKind(0)->pageMaker, nullptr);
}

// Every kind's template barcode is replaced by one of the same kind holding the
// record's field: its stored settings are the template's with the record's data,
// and a reader that knows the kind reads that data from the drawn group.
// A kind's made code is a value: making up another record afterwards (the template's
// data) leaves what generating the first code draws, and reads, as the first record.
TEST_F(PluginKinds, GenerationDrawsTheCodeItIsGivenNotTheOneMadeUpLast) {
  withPlugin([&] { quox::host::newDocument("codes", kDocCMYKColor, 600, 1200); }, [&] {
    for (const KindCase& c : kKindCases) {
      const SymbologyKind& row = *quox::symbologyByPanelKind(c.panelKind);
      SCOPED_TRACE(row.cliName);
      Record first(row), later(row);
      ASSERT_TRUE(quox::enterMergeData(row.symbologyCode, first.get(), c.record));
      ASSERT_TRUE(quox::enterMergeData(row.symbologyCode, later.get(), c.templ));
      const quox::MadeCode code = row.ops.makeupCode(first.get());
      ASSERT_TRUE(code);
      ASSERT_TRUE(row.ops.makeupCode(later.get()));
      AIRealMatrix m;
      m.tx = 20;
      m.ty = 600;
      g->replaceBCArt = nullptr;
      g->paramsSlots[row.panelKind] = first.get();  // new barcodes are tagged from the kind's panel record
      const quox::MadeGroup made = quox::test::genBarcodeOnGlobalArt(row, row.symbologyCode, first.get(), code, m, 0);
      g->paramsSlots[row.panelKind] = nullptr;
      ASSERT_EQ(made.err, kNoErr);
      ASSERT_NE(made.group, nullptr);
      expectRegenerated(c, row, made.group);
    }
  });
}

// The in-place generation the page runs decides from the code it is shown, not from
// what the global block last published: a code not ready draws nothing though the
// block holds a composed code, a ready one is drawn though the block holds none.
// Data into a record as the kind's page holds them: the QR pages also keep the text as
// typed, which their generation in place encodes again.
bool enterPageData(const SymbologyKind& row, void* r, const char* data) {
  if (!quox::enterMergeData(row.symbologyCode, r, data)) return false;
  if (row.panelKind == quox::panelKindOf(quox::BarcodeKind::QR))
    std::snprintf(static_cast<quox::_Params_QR_*>(r)->dataUTF8, quox::kQRDataUTF8FieldSize, "%s", data);
  if (row.panelKind == quox::panelKindOf(quox::BarcodeKind::MicroQR))
    std::snprintf(static_cast<quox::_Params_MicroQR_*>(r)->dataUTF8, quox::kQRDataUTF8FieldSize, "%s", data);
  return true;
}

int gCodeGoneCount = 0;

TEST_F(PluginKinds, InPlaceGenerationDecidesFromTheCodeItIsShown) {
  withPlugin([&] { quox::host::newDocument("in place", kDocCMYKColor, 600, 1200); }, [&] {
    for (const KindCase& c : kKindCases) {
      const SymbologyKind& row = *quox::symbologyByPanelKind(c.panelKind);
      SCOPED_TRACE(row.cliName);
      Record r(row);
      ASSERT_TRUE(enterPageData(row, r.get(), c.record));
      const quox::MadeCode code = row.ops.makeupCode(r.get());
      ASSERT_TRUE(code);
      g->paramsSlots[row.panelKind] = r.get();
      g->replaceBCArt = g->liveBCArt = nullptr;
      quox::publishComposedCode("", "", "ready");
      EXPECT_EQ(row.ops.generateBarcode(r.get(), nullptr, quox::MadeCode{}, quox::pageArtArea()), kNoErr);
      EXPECT_EQ(g->liveBCArt, nullptr) << "nothing is drawn for a code that is not ready";
      quox::clearPublishedCode();
      EXPECT_EQ(row.ops.generateBarcode(r.get(), nullptr, code, quox::pageArtArea()), kNoErr);
      ASSERT_NE(g->liveBCArt, nullptr) << "a ready code is drawn";
      expectRegenerated(c, row, g->liveBCArt);
      // Data that no longer make a code: nothing is drawn, and the area's owner is told once;
      // the kind leaves the page's shown code to the page.
      ASSERT_TRUE(enterPageData(row, r.get(), ""));
      g->replaceBCArt = g->liveBCArt = nullptr;
      quox::publishComposedCode("", "", "ready");
      quox::ArtWorkArea area = quox::pageArtArea();
      gCodeGoneCount = 0;
      area.codeGone = [] { ++gCodeGoneCount; };
      EXPECT_NE(row.ops.generateBarcode(r.get(), nullptr, code, area), kNoErr);
      g->paramsSlots[row.panelKind] = nullptr;
      EXPECT_EQ(gCodeGoneCount, 1);
      EXPECT_EQ(g->liveBCArt, nullptr) << "nothing is drawn";
      EXPECT_EQ(quox::pageShownCode().code.composed, "ready");
    }
  });
}

TEST_F(PluginKinds, MergeRegeneratesATemplateBarcodeOfEveryKind) {
  const std::string templ = writeTemplate();
  const auto data = dir_ / "data.tsv";
  {
    std::ofstream f(data, std::ios::binary);
    for (const KindCase& c : kKindCases) f << (c.panelKind ? "\t" : "") << c.record;
    f << "\n";
  }
  const auto outPath = dir_ / "out.svg";
  std::string err;
  ASSERT_EQ(quox::cli_testing::runQuox({"merge", templ, "--data", data.string(), "--separator", "tab", "--columns",
                                        "1", "--rows", "1", "--cell-width", "600", "--cell-height", "1200", "--keep-tags", "-o",
                                        outPath.string()},
                                       &err),
            0)
      << err;

  quox::host::Document* doc = nullptr;
  std::string message;
  ASErr opened = kNoErr;
  withPlugin([&] { opened = quox::host::openDocument(outPath.string(), &doc, &message); }, [&] {
    ASSERT_EQ(opened, kNoErr) << message;
    const std::map<int, AIArtHandle> byField = barcodesByField();
    for (const KindCase& c : kKindCases) {
      const SymbologyKind& row = *quox::symbologyByPanelKind(c.panelKind);
      SCOPED_TRACE(row.cliName);
      const auto found = byField.find(c.panelKind + 1);
      ASSERT_NE(found, byField.end()) << "no regenerated barcode";
      expectRegenerated(c, row, found->second);
    }
  });
}

}  // namespace
