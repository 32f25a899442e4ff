// Create, read back and regenerate through the page of the test kind.
#include "barcode_panel/live_barcode.h"
#include "shell/error_report.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

class LiveBarcodes : public PanelTest {};

TEST_F(LiveBarcodes, CreateMakesATaggedBarcodeAndTheButtonRegeneratesAfterwards) {
  openPage();
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(title("create"), "作成");
  type("data1", "4711");
  click("create");
  auto made = barcodes();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dataTag(made[0]), "4711");
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(title("create"), "再生");
  int16_t code = -1;
  EXPECT_EQ(getSelectedBarcodeKind(&code), kNoErr);
  EXPECT_EQ(code, 15);
}

TEST_F(LiveBarcodes, TypingOnALivePageRegeneratesTheSelectedBarcodeInPlace) {
  openPage();
  type("data1", "123");
  click("create");
  type("data1", "98765");
  auto made = barcodes();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dataTag(made[0]), "98765");
  EXPECT_EQ(title("create"), "再生");
}

TEST_F(LiveBarcodes, WithLiveOffNoControlRegeneratesAndTheNextSelectionIsReadBack) {
  openPage();
  type("data1", "123");
  click("create");
  click("live_f");
  EXPECT_EQ(page()->live_f, 0);
  g->textEdited_f = 1;  // as a page that marks its typing would
  type("data1", "555");
  EXPECT_EQ(dataTag(barcodes()[0]), "123");
  EXPECT_EQ(g->textEdited_f, 0);
  // The selection change that follows is the user's: it is not skipped.
  select({});
  EXPECT_EQ(page()->selected_f, 0);
  EXPECT_EQ(title("create"), "作成");
  click("live_f");
  select({barcodes()[0]});
  EXPECT_EQ(pstr(rec()->data), "123");
}

TEST_F(LiveBarcodes, SelectingABarcodeReadsItsSettingsBackIntoThePage) {
  openPage();
  type("data1", "2468");
  click("create");
  AIArtHandle first = barcodes()[0];
  select({});
  EXPECT_EQ(title("create"), "作成");
  click("live_f");  // live off: the next typing stays on the page
  type("data1", "1111");
  click("create");
  ASSERT_EQ(barcodes().size(), 2u);
  click("live_f");
  select({first});
  EXPECT_EQ(pstr(rec()->data), "2468");
  EXPECT_EQ(value("data1"), "2468");
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(title("create"), "再生");
}

// A command that changes the document and the selection together: the page shows the
// newly selected barcode's settings; a change alone still shows the page's record again.
TEST_F(LiveBarcodes, ADocumentChangeShowsTheRecordAgainAndASelectionWithItReadsTheBarcode) {
  openPage();
  type("data1", "2468");
  click("create");
  AIArtHandle first = barcodes()[0];
  select({});
  click("live_f");
  type("data1", "1111");
  click("create");
  ASSERT_EQ(barcodes().size(), 2u);
  click("live_f");
  select({first});
  ASSERT_EQ(value("data1"), "2468");
  AIArtHandle second = barcodes()[1] == first ? barcodes()[0] : barcodes()[1];
  auto addPath = [] {
    ArtObject* path = nullptr;
    return host::currentDocument()->newArt(kPathArt, kPlaceAboveAll, nullptr, &path);
  };
  event([&] {
    if (ASErr err = addPath()) return err;
    host::deselectAll(*host::currentDocument());
    host::setUserAttributes(second, kArtSelected, kArtSelected);
    return kNoErr;
  });
  EXPECT_EQ(pstr(rec()->data), "1111");
  EXPECT_EQ(value("data1"), "1111");
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(title("create"), "再生");

  setPstr(rec()->data, "777");  // the record moved on without the page being told
  event(addPath);
  EXPECT_EQ(value("data1"), "777");
  EXPECT_EQ(dataTag(second), "1111");
}

TEST_F(LiveBarcodes, TwoBarcodesSelectedCountAsNoneAndCreateMakesANewOne) {
  openPage();
  type("data1", "11");
  click("create");
  select({});
  type("data1", "22");
  click("create");
  select(barcodes());
  EXPECT_EQ(page()->selected_f, 0);
  EXPECT_EQ(title("create"), "作成");
  int16_t code = 0;
  getSelectedBarcodeKind(&code);
  EXPECT_EQ(code, -1);
  click("create");
  EXPECT_EQ(barcodes().size(), 3u);
}

TEST_F(LiveBarcodes, InvalidDataDisablesCreateAndNeverRegenerates) {
  openPage();
  type("data1", "77");
  click("create");
  type("data1", "7a");
  EXPECT_FALSE(static_cast<ui::Control*>(find("create"))->isEnabled());
  EXPECT_EQ(value("checkDigit"), "?");
  EXPECT_EQ(dataTag(barcodes()[0]), "77");
}

TEST_F(LiveBarcodes, NothingDrawnIsNotASuccess) {
  openPage();
  g->composedCodeStr[0] = 0;
  EXPECT_EQ(event([] { return updateBC(kTestKind, nullptr, nullptr); }), kBarcodeDataNotReadyErr);
  testMakeup(rec());
  EXPECT_EQ(event([] { return updateBC(40, nullptr, nullptr); }), kBadParameterErr);
  EXPECT_TRUE(barcodes().empty());
}

TEST_F(LiveBarcodes, AFailingTagReaderLeavesTheRecordAsItWas) {
  openPage();
  type("data1", "31");
  click("create");
  AIArtHandle made = barcodes()[0];
  sAITag->DeleteTag(made, "b");
  setTagAIReal(made, "D", 3.0);
  select({});
  double pct = 150;
  page()->set_scale(&pct);
  select({made});
  EXPECT_EQ(rec()->scale, 1.5);
  EXPECT_EQ(pstr(rec()->data), "31");
  EXPECT_EQ(page()->selected_f, 0);
  EXPECT_EQ(title("create"), "作成");
}

TEST_F(LiveBarcodes, AFailedRegenerationIsReportedAndTheButtonFollowsTheSelection) {
  openPage();
  type("data1", "42");
  click("create");
  // The current layer locked: the regeneration fails, the old barcode stays selected.
  AILayerHandle layer = nullptr;
  sAILayer->GetCurrentLayer(&layer);
  sAILayer->SetLayerEditable(layer, false);
  type("data1", "43");
  ASSERT_FALSE(host_->alerts().empty());
  EXPECT_EQ(host_->alerts().back().kind, ui::AlertKind::Error);
  EXPECT_EQ(host_->alerts().back().text, zlm::error_text(MakeFourCC("NESS")));
  ASSERT_EQ(barcodes().size(), 1u);
  EXPECT_EQ(dataTag(barcodes()[0]), "42");
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(title("create"), "再生");
}

TEST_F(LiveBarcodes, AnotherKindsBarcodeIsLeftAloneAndCreateMakesANewOne) {
  openPage();
  type("data1", "5");
  click("create");
  AIArtHandle made = barcodes()[0];
  // Make it look like a barcode of another kind.
  sAITag->DeleteTag(made, symbologyByPanelKind(kTestKind)->kindTag);
  setKindTag(made, *symbologyByPanelKind(6));
  select({made});
  EXPECT_EQ(page()->selected_f, 0);
  click("create");
  EXPECT_EQ(barcodes().size(), 2u);
}

}  // namespace
}  // namespace quox::panel_testing
