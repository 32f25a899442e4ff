// The 2D pages (QR Code, Micro QR Code, Data Matrix, PDF417) driven as a person
// uses them: typing, menus, switches and their questions, value entry, the read-file
// button, refused data, and the barcodes they make, read back and regenerate.
#include <filesystem>
#include <fstream>

#include "barcode_panel/datamatrix_page.h"
#include "barcode_panel/page_messages.h"
#include "barcode_panel/pdf417_page.h"
#include "barcode_panel/qr_page.h"
#include "foundation/pstring.h"
#include "host/io/document_file.h"
#include "host/sdk/AIUser.h"
#include "tests/barcode_panel/panel_fixture.h"
#include "tests/support/art_render.h"

namespace quox::panel_testing {
namespace {

// Drives the QR, Micro QR, Data Matrix and PDF417 pages through the fixture's type, click, choose
// and select helpers. A test opens a page, acts on its controls, and then compares what the
// controls show with the page's parameter record, or with the text decoded from the barcode art.
// Rules the four kinds share run once per KindRow, and the later tests cover what is particular to
// one kind. Actions on the page go through host events, while a few tests write the record
// directly to reach values the menus don't offer. An answer or file path must be queued in
// responder_ before the action that asks for it.
constexpr ai_int16 kQR = 23, kMicroQR = 24, kDataMatrix = 25, kPDF417 = 26;

// Adds typed access to the open page's controller and record, and helpers that read the made art
// back. The accessors look the page up on each call, so they follow whichever page is open at that
// moment.
class Page2DTest : public PanelTest {
 protected:
  template <class C>
  C* ctrlr() const {
    // Gives null when the open page is of another kind. The record accessors below dereference the
    // result unchecked, so openPage with the matching kind has to come first.
    return dynamic_cast<C*>(page());
  }
  _Params_QR_* qr() const { return ctrlr<QRCtrlr>()->qrParams; }
  _Params_MicroQR_* microQR() const { return ctrlr<MicroQRCtrlr>()->microQRParams; }
  _Params_DataMatrix_* dm() const { return ctrlr<DataMatrixCtrlr>()->dmParams; }
  _Params_PDF417_* pdf() const { return ctrlr<PDF417Ctrlr>()->pdfParams; }
  // The cast is unchecked: the id must exist on the open page and belong to a pop-up button.
  ui::PopUpButton* menu(const std::string& id) const { return static_cast<ui::PopUpButton*>(find(id)); }
  long selected(const std::string& id) const { return menu(id)->indexOfSelectedItem(); }
  bool hidden(const std::string& id) const { return find(id)->isHidden(); }
  // Sends a menu's action with an item chosen, as the menu itself does (its items
  // may be disabled for the driver, not for the page's own code).
  void pick(const std::string& id, long item) {
    event([&] {
      menu(id)->selectItemAtIndex(item);
      menu(id)->sendAction();
      return kNoErr;
    });
  }
  void insertFrom(const std::string& id, long item) { pick(id, item); }
  // An empty string stands for no alert, so a search in it simply finds nothing instead of calling
  // back() on an empty list.
  std::string lastAlert() const { return host_->alerts().empty() ? "" : host_->alerts().back().text; }
  std::string writeFile(const std::string& name, const std::string& bytes) const {
    const auto path = root_ / name;
    // Binary mode keeps CR LF as written, and streaming a std::string writes embedded zero bytes
    // too. The temporary stream closes at the end of this statement, so the file is complete
    // before its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::vector<test::Decoded> readMade() const {
    auto made = barcodes();
    // Only a document with exactly one barcode is read. With none or several the list is empty, so
    // zxingRead fails instead of matching the wrong symbol.
    return made.size() == 1 ? test::readArtSymbols(made[0]) : std::vector<test::Decoded>{};
  }
  static std::string texts(const std::vector<test::Decoded>& found) {
    std::string s;
    for (const auto& d : found) s += d.reader + ":" + d.format + ":" + d.text + " ";
    return s;
  }
  // Accepts only zxing's result with exactly this text; what another reader found shows up in
  // texts() but doesn't count here.
  static bool zxingRead(const std::vector<test::Decoded>& found, const std::string& text) {
    for (const auto& d : found)
      if (d.reader == "zxing" && d.text == text) return true;
    return false;
  }
};

// ---- the rules the four pages share ------------------------------------------------

struct KindRow {
  ai_int16 kind;
  const char* first;
  const char* second;
  // Also the suffix of the instantiated test's name, so it must be unique among the rows and hold
  // only letters, digits or underscores.
  const char* format;  // zxing's name of the kind
  // Id of the field for the module's size. The PDF417 row overrides it with moduleWidth, and the
  // other rows leave it out.
  const char* moduleSize = "moduleSize";
};

class Page2DKinds : public Page2DTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(Page2DKinds, CreateReadBackInANewHostLifeRegenerateAndLiveOff) {
  const KindRow& k = GetParam();
  openPage(k.kind);
  ASSERT_NE(page(), nullptr);
  type(k.moduleSize, "2 pt");
  type("data", k.first);
  ASSERT_TRUE(enabled("create")) << value("capacityInfo");
  EXPECT_NE(value("heightWidth"), "?");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  const auto first = readMade();
  EXPECT_TRUE(zxingRead(first, k.first)) << texts(first);

  // Closes the document and destroys the host, so art handles taken earlier are dead from here on.
  // The decoded results in first are plain values and survive.
  freshHostLife("made.svg");
  openPage(k.kind);
  // Without a selection the next typing changes only the page. With the barcode still selected and
  // live on, it would regenerate the art and spoil the read-back below.
  select({});
  type("data", k.second);  // the page's own data before the barcode is read back
  ASSERT_EQ(barcodes().size(), 1u);
  select(barcodes());
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(value("data"), k.first);
  // With a barcode selected, the button that created it offers to regenerate it instead.
  EXPECT_EQ(title("create"), "再生");
  const std::string size = value("heightWidth");
  EXPECT_NE(size, "?");

  // A changed setting regenerates the selected barcode in place.
  type("data", k.second);
  ASSERT_EQ(barcodes().size(), 1u);
  const auto second = readMade();
  EXPECT_TRUE(zxingRead(second, k.second)) << texts(second);

  // With live off nothing regenerates, and the next selection change is the user's.
  click("live_f");
  type("data", k.first);
  EXPECT_EQ(g->textEdited_f, 0);
  EXPECT_TRUE(zxingRead(readMade(), k.second));
  // Turning live on again regenerates at once with the text typed meanwhile; no further edit is
  // needed.
  click("live_f");
  EXPECT_TRUE(zxingRead(readMade(), k.first));
}

// After typing with live on, selecting another barcode of the kind reads that one back.
TEST_P(Page2DKinds, TypingThenSelectingAnotherBarcodeReadsItBack) {
  const KindRow& k = GetParam();
  openPage(k.kind);
  type("data", k.first);
  click("create");
  AIArtHandle a = barcodes()[0];
  select({});
  type("data", k.second);
  click("create");
  ASSERT_EQ(barcodes().size(), 2u);
  // Picks whichever barcode isn't a, so the test doesn't depend on where the new one lands in the
  // stacking order.
  AIArtHandle b = barcodes()[0] == a ? barcodes()[1] : barcodes()[0];
  type("data", std::string(k.second) + "9");  // regenerates b: that selection change is skipped
  select({a});
  EXPECT_EQ(value("data"), k.first);
  (void)b;
}

// Control characters pasted into the data come back as descriptors, line breaks by
// the page's handling; the pull-down inserts a descriptor where the caret is.
TEST_P(Page2DKinds, PastedControlCharactersBecomeDescriptors) {
  const KindRow& k = GetParam();
  openPage(k.kind);
  type("data", "A\tB\r\nC");
  EXPECT_EQ(value("data"), "A<HT>B<CR><LF>C");
  event([&] {
    auto* view = static_cast<ui::TextView*>(find("data"));
    // A range of length 0 at position 1 is a caret just after the A, so the descriptor is inserted
    // there and replaces nothing.
    view->setSelectedRange({1, 0});
    return kNoErr;
  });
  // Item 0 is the menu's resting entry, so control code n is item 1 + n: 0x1D is 29, hence item
  // 30. The menu goes back to item 0 after inserting.
  insertFrom("impCtrlCode", 1 + 0x1D);  // <GS>
  EXPECT_EQ(value("data"), "A<GS><HT>B<CR><LF>C");
  EXPECT_EQ(selected("impCtrlCode"), 0);
}

// Data longer than the page takes is refused with a message; the data stays.
TEST_P(Page2DKinds, TooLongDataIsRefusedAndTheDataStays) {
  const KindRow& k = GetParam();
  openPage(k.kind);
  type("data", k.first);
  // The longest data each kind's page takes. The digits typed below are one byte each, so limit +
  // 1 of them is the smallest excess.
  const size_t limit = k.kind == kDataMatrix ? 16382 : k.kind == kPDF417 ? 8190 : 65534;
  host_->clearAlerts();
  type("data", std::string(limit + 1, '1'));
  EXPECT_NE(lastAlert().find("データが長過ぎます"), std::string::npos);
  EXPECT_TRUE(value("data") == k.first);
  // Descriptors that make the data too long are refused as well.
  host_->clearAlerts();
  // Half the limit in tabs fits as typed, but each tab grows into the four characters <HT>. For
  // PDF417, 4095 tabs become 16380 characters against a limit of 8190, so the length has to be
  // judged after the conversion.
  type("data", std::string(limit / 2, '\t'));
  EXPECT_NE(lastAlert().find("データが長過ぎます"), std::string::npos);
  EXPECT_TRUE(value("data") == k.first);
}

// Changing the alignment puts both offsets back to 0.
TEST_P(Page2DKinds, AlignmentResetsTheOffsets) {
  openPage(GetParam().kind);
  type("hrzOffset", "3 pt");
  type("vrtOffset", "-2 pt");
  // Shows that the typed offset really reached the record; otherwise the zeros expected below
  // would prove nothing.
  EXPECT_NE(ctrlr<Page2DCtrlr>()->fields().hrzOffset[0], 0.0);
  choose("textAlign", "上左");
  EXPECT_EQ(*ctrlr<Page2DCtrlr>()->fields().hrzOffset, 0.0);
  EXPECT_EQ(*ctrlr<Page2DCtrlr>()->fields().vrtOffset, 0.0);
}

// The first row's QR text and the others go through the same tests, so a new kind needs two
// different texts that its page can encode, and the id of its module size field if that isn't
// moduleSize.
INSTANTIATE_TEST_SUITE_P(Pages, Page2DKinds,
                         ::testing::Values(KindRow{kQR, "QUOX QR 1", "QUOX QR 2", "QRCode"},
                                           KindRow{kMicroQR, "12345", "67890", "MicroQRCode"},
                                           KindRow{kDataMatrix, "QUOX DM 1", "QUOX DM 2", "DataMatrix"},
                                           KindRow{kPDF417, "QUOX PDF 1", "QUOX PDF 2", "PDF417", "moduleWidth"}),
                         [](const auto& info) { return std::string(info.param.format); });

// Quiet zones are rounded, and clamped before they are narrowed: 70000 never wraps.
TEST_F(Page2DTest, QuietZonesRoundAndClampBeforeNarrowing) {
  // In sixteen bits 70000 would turn into 4464, which lies inside the range and would pass
  // unnoticed; clamping first gives 10000. A half rounds up, 2.5 to 3, and the lower bound is 2
  // for Micro QR but 0 for the other two kinds.
  struct Row {
    ai_int16 kind;
    const char* typed;
    double shown;
  } rows[] = {{kQR, "-3", 0},      {kQR, "10000.4", 10000}, {kQR, "70000", 10000}, {kMicroQR, "1", 2},
              {kDataMatrix, "2.5", 3}, {kDataMatrix, "-4", 0}, {kDataMatrix, "70000", 10000}};
  ai_int16 open = -1;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.kind) + " " + r.typed);
    // Opens a page only when the kind changes, so rows of one kind must stay together to share a
    // page. Each row then types over the value the previous one left.
    if (r.kind != open) openPage(open = r.kind);
    type("quietModuleWidth", r.typed);
    EXPECT_DOUBLE_EQ(static_cast<ui::Control*>(find("quietModuleWidth"))->doubleValue(), r.shown);
    EXPECT_EQ(*ctrlr<Page2DCtrlr>()->fields().quietModuleWidth, r.shown);
  }
}

// Checks rounding apart from clamping: opacity 49.5 becomes 50, while 150 stops at 100. The font
// size is tried at both ends, 0.1 and 1296, and the field must show the value after clamping, not
// the one typed.
TEST_F(Page2DTest, CommonSettersClampAsTheyShow) {
  openPage(kDataMatrix);
  click("optionDisclosure");
  struct Row {
    const char* id;
    const char* typed;
    double shown;
  } rows[] = {{"widthAdjust", "200000", 176388.85}, {"frameOpacity", "49.5", 50}, {"frameOpacity", "150", 100},
              {"fontSize", "0", 0.1},                {"fontSize", "2000", 1296},   {"tHScale", "1", 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.id) + " " + r.typed);
    type(r.id, r.typed);
    EXPECT_DOUBLE_EQ(static_cast<ui::Control*>(find(r.id))->doubleValue(), r.shown);
  }
}

// ---- QR Code ----------------------------------------------------------------------

TEST_F(Page2DTest, QRMaskReturnsToAutomaticOnEveryDataEdit) {
  openPage(kQR);
  type("data", "MASK");
  choose("maskPattern", "3");
  EXPECT_EQ(qr()->maskPattern, 3);
  type("data", "MASKS");
  // Automatic is stored as -2 and shown as item 0, whereas a chosen mask is stored under its own
  // number. A mask picked by hand therefore lasts only until the data changes.
  EXPECT_EQ(qr()->maskPattern, -2);
  EXPECT_EQ(selected("maskPattern"), 0);
}

TEST_F(Page2DTest, QRModel1AsksAndLimitsTheVersions) {
  openPage(kQR);
  type("data", "MODEL");
  choose("version", "20");
  responder_.push(ui::Answer::No);
  choose("type", "モデル1");
  EXPECT_EQ(selected("type"), 1);
  EXPECT_EQ(qr()->type, 1);
  // Versions are stored one lower than their number, so 20 is kept as 19. Declining the question
  // must leave both the model and this version as they were.
  EXPECT_EQ(qr()->versionModel2, 19);
  responder_.push(ui::Answer::Yes);
  choose("type", "モデル1");
  EXPECT_EQ(qr()->type, 0);
  // Version v sits at menu item v + 1, since other entries come first. Model 1 ends at version 14,
  // so item 15 stays enabled and item 16 doesn't.
  EXPECT_FALSE(menu("version")->isItemEnabled(16));  // version 15
  EXPECT_TRUE(menu("version")->isItemEnabled(15));   // version 14
  // The version 20 Model 1 lacks goes back to automatic, in the menu and the record.
  EXPECT_EQ(selected("version"), 0);
  EXPECT_EQ(qr()->versionModel1, -2);
  EXPECT_TRUE(enabled("create"));
}

TEST_F(Page2DTest, QRGS1SwitchAsksAndLoadsItsSample) {
  openPage(kQR);
  type("data", "PLAIN");
  responder_.push(ui::Answer::No);
  click("GS1QR_f");
  EXPECT_EQ(state("GS1QR_f"), 0);
  EXPECT_EQ(qr()->GS1QR_f, 0);
  EXPECT_FALSE(enabled("exceptChars"));
  responder_.push(ui::Answer::Yes);
  click("GS1QR_f");
  EXPECT_EQ(state("GS1QR_f"), 1);
  EXPECT_EQ(qr()->GS1QR_f, 1);
  // Accepting replaces the typed data with the GS1 sample, so PLAIN is gone; declining above
  // changed neither the switch nor the record.
  EXPECT_EQ(value("data"), qrSampleData(true));
  EXPECT_FALSE(enabled("impCtrlCode"));
  EXPECT_TRUE(enabled("exceptChars"));
  EXPECT_TRUE(enabled("GS1TextLines_f"));
  EXPECT_TRUE(enabled("create")) << value("capacityInfo");
}

TEST_F(Page2DTest, QRLogoGuideOnlyAtLevelHWithItsWarning) {
  openPage(kQR);
  type("data", "LOGO");
  choose("errorLevel", "M (15%)");
  EXPECT_FALSE(enabled("logoAreaGuide_f"));
  choose("errorLevel", "H (30%)");
  EXPECT_TRUE(enabled("logoAreaGuide_f"));
  EXPECT_EQ(state("logoAreaGuide_f"), 0);
  click("logoAreaGuide_f");
  EXPECT_EQ(qr()->logoAreaGuide_f, 1);
  EXPECT_EQ(lastAlert(), quox::page::message(quox::page::PageMessage::QRLogoGuideWarning));
  choose("errorLevel", "Q (25%)");
  // Leaving level H clears the flag in the record as well as disabling the box, so the guide can't
  // stay on unseen at a lower level.
  EXPECT_EQ(qr()->logoAreaGuide_f, 0);
  EXPECT_FALSE(enabled("logoAreaGuide_f"));
}

TEST_F(Page2DTest, QRCapacityTextAndAutomaticModeTitle) {
  openPage(kQR);
  choose("mode", "UTF-8 または Shift_JIS");
  type("data", "漢字");
  // Two kanji take two bytes each in Shift_JIS, which makes 4; in UTF-8 they would take 6. The
  // match must be at position 0, where the used count stands.
  EXPECT_EQ(value("capacityInfo").find(" 4 / "), 0u) << value("capacityInfo");
  EXPECT_NE(value("capacityInfo").find("単独"), std::string::npos);
  EXPECT_EQ(menu("mode")->itemTitleAtIndex(2), "UTF-8 または Shift_JIS  (Shift_JIS)");
  // Shift_JIS has the root sign but not the accented e, so one character is enough to move the
  // whole text to UTF-8, and the item's title must follow.
  type("data", "√é");
  EXPECT_EQ(menu("mode")->itemTitleAtIndex(2), "UTF-8 または Shift_JIS  (UTF-8)");
  choose("mode", "数字");
  type("data", "ABC");
  EXPECT_EQ(value("capacityInfo"), "?");
  EXPECT_FALSE(enabled("create"));
}

// Five linked symbols in automatic columns lie three wide and two high.
TEST_F(Page2DTest, QRSizeOfLinkedSymbolsAndUnknownValues) {
  openPage(kQR);
  // Writes the applied values straight into the record, bypassing the data check that normally
  // sets them, so that the size calculation is tested alone.
  _Params_QR_& r = *qr();
  r.moduleSize = 1;
  r.quietModuleWidth = 0;
  r.appliedVersion = 1;
  r.appliedLinkCount = 5;
  r.linkMaxColumn = kQRLinkColumnAuto;
  char text[128];
  ctrlr<QRCtrlr>()->getSymbolSizeInfo(text, sizeof text);
  std::string w, h;
  sAIUser->IUAIRealToStringUnits(63, 4, w);
  // A version 1 symbol is 21 modules wide. At module size 1 with no quiet zone, three columns give
  // 63 and two rows give 42. The expected text uses the host's own unit conversion, so it holds in
  // whatever unit the host shows.
  sAIUser->IUAIRealToStringUnits(42, 4, h);
  EXPECT_EQ(std::string(text), w + " x " + h);
  for (int16_t version : {-1, 0}) {
    r.appliedVersion = version;
    ctrlr<QRCtrlr>()->getSymbolSizeInfo(text, sizeof text);
    EXPECT_STREQ(text, "?");
  }
  r.appliedVersion = 1;
  r.appliedLinkCount = 0;
  ctrlr<QRCtrlr>()->getSymbolSizeInfo(text, sizeof text);
  EXPECT_STREQ(text, "?");
}

// Stored values that no menu item shows are taken as automatic, never read past a table.
TEST_F(Page2DTest, QRStoredValuesNoMenuShowsBecomeAutomatic) {
  openPage(kQR);
  qr()->linkMaxColumn = 40;
  qr()->versionModel2 = 99;
  qr()->linkCount = 0;
  qr()->mode = 1;
  // Sending the record to the controls also repairs it: the column count of 40 must come back as
  // the automatic value in the record, not just in the menu.
  event([&] { return page()->sendParamsToUI(); });
  EXPECT_EQ(qr()->linkMaxColumn, kQRLinkColumnAuto);
  EXPECT_EQ(selected("linkMaxColumn"), 16);
  EXPECT_EQ(selected("version"), 0);
  EXPECT_EQ(selected("linkCount"), 0);
  EXPECT_EQ(selected("mode"), 0);
  EXPECT_NE(value("heightWidth"), "?");
}

TEST_F(Page2DTest, QRTextBreakHandlingAloneRegeneratesNothing) {
  openPage(kQR);
  type("data", "BREAK");
  click("create");
  // Comparing the whole document as text catches any change to the art, not only one that alters
  // the decoded data.
  const std::string before = host::writeDocumentToString(*host::currentDocument());
  choose("textBreakHandle", "LF");
  EXPECT_EQ(qr()->textBreakHandle, 1);
  EXPECT_EQ(host::writeDocumentToString(*host::currentDocument()), before);
  type("data", "A\nB");
  EXPECT_EQ(value("data"), "A<LF>B");
}

// The hidden format menu's path: only free editing and reading a file can be chosen.
TEST_F(Page2DTest, QRFormatTypeRefusesMobileFormatsAndReadsFiles) {
  // set_formatType takes its argument by pointer and writes back through it: the refused 5 comes
  // back as 0. The variable therefore has to be set again before each call.
  openPage(kQR);
  QRCtrlr* c = ctrlr<QRCtrlr>();
  short type = 5;
  event([&] { return c->set_formatType(&type) ? kNoErr : kCanceledErr; });
  EXPECT_EQ(type, 0);
  EXPECT_EQ(qr()->formatType, 0);
  responder_.pushPath(writeFile("format.txt", "FORMAT FILE"));
  type = kQRFormatFile;
  host_->clearAlerts();
  event([&] { return c->set_formatType(&type) ? kNoErr : kCanceledErr; });
  EXPECT_EQ(qr()->formatType, kQRFormatFile);
  EXPECT_EQ(std::string(qr()->dataUTF8), "FORMAT FILE");
  EXPECT_EQ(value("data"), "FORMAT FILE");
  type = kQRFormatFree;  // back from a file: no question
  event([&] { return c->set_formatType(&type) ? kNoErr : kCanceledErr; });
  EXPECT_EQ(qr()->formatType, kQRFormatFree);
  EXPECT_TRUE(host_->alerts().empty());
}

// ---- the read-file button ---------------------------------------------------------

struct FileRow {
  const char* name;
  // A std::string rather than a C string, because one row holds a zero byte in the middle.
  std::string bytes;
  const char* shown;  // null: refused
};

TEST_F(Page2DTest, ReadFileTakesUTF8ShiftJISAndZeroBytes) {
  // The second byte of ソ in Shift_JIS is 0x5C, the ASCII backslash, so it must not be taken for a
  // character of its own. The zero row gives its length of 3 explicitly, or the literal would end
  // at the NUL. In the broken row 0x81 is a lead byte without a valid second byte, and the bytes
  // aren't UTF-8 either. The large row is over the QR page's limit of 65534.
  const FileRow rows[] = {
      {"plain.txt", "ABC\r\n123", "ABC<CR><LF>123"},
      {"bom.txt", "\xEF\xBB\xBF漢字", "漢字"},
      {"sjis.txt", "\x8A\xBF\x8E\x9A\x83\x5C", "漢字ソ"},
      {"zero.txt", std::string("A\0B", 3), "A<NUL>B"},
      {"broken.txt", "\x81\x20\xFF", nullptr},
      {"large.txt", std::string(65536, 'A'), nullptr},
  };
  openPage(kQR);
  type("data", "BEFORE");
  for (const FileRow& r : rows) {
    SCOPED_TRACE(r.name);
    host_->clearAlerts();
    responder_.pushPath(writeFile(r.name, r.bytes));
    click("readFileBtn");
    if (r.shown) {
      EXPECT_EQ(value("data"), r.shown);
      EXPECT_EQ(std::string(qr()->dataUTF8), r.shown);
      EXPECT_TRUE(enabled("create"));
    } else {
      EXPECT_FALSE(host_->alerts().empty());
      EXPECT_EQ(value("data"), "BEFORE");
      type("data", "BEFORE");
    }
    type("data", "BEFORE");
  }
  // A cancelled chooser does nothing and says nothing.
  host_->clearAlerts();
  click("readFileBtn");
  EXPECT_TRUE(host_->alerts().empty());
  EXPECT_EQ(value("data"), "BEFORE");
}

TEST_F(Page2DTest, ReadFileRegeneratesOnlyWhenLive) {
  openPage(kMicroQR);
  type("data", "12345");
  click("create");
  click("live_f");
  responder_.pushPath(writeFile("m.txt", "67890"));
  click("readFileBtn");
  // The file's text reaches the record even with live off; only the art waits, until live is
  // switched on again.
  EXPECT_EQ(std::string(microQR()->dataUTF8), "67890");
  EXPECT_TRUE(zxingRead(readMade(), "12345"));
  click("live_f");
  EXPECT_TRUE(zxingRead(readMade(), "67890"));
}

// With live off no switch, file or data edit touches the selected barcode.
TEST_F(Page2DTest, SwitchesAndFilesRegenerateNothingWithLiveOff) {
  struct Row {
    ai_int16 kind;
    const char* gs1;
  } rows[] = {{kQR, "GS1QR_f"}, {kDataMatrix, "GS1DataMatrix_f"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gs1);
    openPage(r.kind);
    type("data", "LIVE");
    click("create");
    click("live_f");
    // Taken after live is switched off, so any difference at the end comes from the GS1 switch or
    // the file.
    const std::string before = host::writeDocumentToString(*host::currentDocument());
    click(r.gs1);  // the question is answered yes
    EXPECT_EQ(state(r.gs1), 1);
    if (r.kind == kQR) {
      responder_.pushPath(writeFile("live.txt", "FILE"));
      click("readFileBtn");
      EXPECT_EQ(value("data"), "FILE");
    }
    EXPECT_EQ(host::writeDocumentToString(*host::currentDocument()), before);
    EXPECT_EQ(g->textEdited_f, 0);
    // Clears the selection so that the next kind's page doesn't start with this barcode selected.
    select({});
  }
}

// ---- Micro QR ---------------------------------------------------------------------

TEST_F(Page2DTest, MicroQRErrorLevelFollowsTheVersion) {
  openPage(kMicroQR);
  type("data", "1");
  EXPECT_EQ(microQR()->appliedVersion, 1);
  EXPECT_FALSE(enabled("errorLevel"));  // M1 detects errors only
  // Data that needs M3 with level Q: M3 has no Q, so the level becomes M in menu and record.
  pick("errorLevel", 2);
  type("data", "ABCDEFGHIJ");
  EXPECT_TRUE(enabled("errorLevel"));
  // Level Q exists only in version M4. The page may therefore keep a smaller version and lower the
  // level to M, or move to M4 and keep Q on offer; both outcomes are accepted, and each has its
  // own checks.
  const int v = microQR()->appliedVersion;
  if (v == 2 || v == 3) {
    EXPECT_EQ(selected("errorLevel"), 1);
    EXPECT_EQ(microQR()->errorLevel, 1);
    EXPECT_FALSE(menu("errorLevel")->isItemEnabled(2));
  } else {
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(menu("errorLevel")->isItemEnabled(2));
  }
  EXPECT_TRUE(enabled("create")) << value("capacityInfo");
  EXPECT_NE(value("capacityInfo").find("M"), std::string::npos);
}

// ---- Data Matrix ------------------------------------------------------------------

TEST_F(Page2DTest, DataMatrixShapeSwapsTheSizeMenus) {
  openPage(kDataMatrix);
  type("data", "SHAPE");
  choose("squareSymbolSize", "20 x 20");
  // The stored size counts from 0 through the square sizes 10, 12, 14, 16, 18 and 20, so 20 x 20
  // is 5.
  EXPECT_EQ(dm()->squareSymbolSize, 5);
  EXPECT_FALSE(hidden("squareSymbolSize"));
  EXPECT_TRUE(hidden("rectSymbolSize"));
  choose("symbolShape", "長方形");
  EXPECT_TRUE(hidden("squareSymbolSize"));
  EXPECT_FALSE(hidden("rectSymbolSize"));
  EXPECT_EQ(dm()->symbolShape, 1);
  EXPECT_EQ(dm()->squareSymbolSize, 5);  // the other shape's size stays stored
  EXPECT_NE(value("capacityInfo").find("（サイズ: 8 x"), std::string::npos) << value("capacityInfo");
}

TEST_F(Page2DTest, DataMatrixGS1SwitchAndLatin1Insertion) {
  openPage(kDataMatrix);
  type("data", "");
  insertFrom("impLatin1GRChar", 1);
  insertFrom("impLatin1GRChar", 2);
  // The insertion menu starts at 0xA0: item 1 is the no-break space, shown as a descriptor because
  // it can't be seen, and item 2 is the character 0xA1 itself.
  EXPECT_EQ(value("data"), "<NBSP>¡");
  responder_.push(ui::Answer::No);
  click("GS1DataMatrix_f");
  EXPECT_EQ(state("GS1DataMatrix_f"), 0);
  EXPECT_EQ(value("data"), "<NBSP>¡");
  responder_.push(ui::Answer::Yes);
  click("GS1DataMatrix_f");
  EXPECT_EQ(dm()->GS1DataMatrix_f, 1);
  EXPECT_EQ(value("data"), kGS1SampleData_DataMatrix);
  EXPECT_FALSE(enabled("impCtrlCode"));
  EXPECT_FALSE(enabled("impLatin1GRChar"));
  EXPECT_TRUE(enabled("impTips"));
  EXPECT_TRUE(enabled("create")) << value("capacityInfo");
}

TEST_F(Page2DTest, DataMatrixSizePastTheTableIsAutomatic) {
  openPage(kDataMatrix);
  dm()->squareSymbolSize = 40;
  // The chosen and the applied size are both put out of range. The size text goes by the applied
  // one and must answer with a question mark; sending the record to the controls then makes the
  // choice automatic and yields a known size again.
  dm()->appliedSymbolSize = 31;
  char text[128];
  ctrlr<DataMatrixCtrlr>()->getSymbolSizeInfo(text, sizeof text);
  EXPECT_STREQ(text, "?");
  event([&] { return page()->sendParamsToUI(); });
  EXPECT_EQ(dm()->squareSymbolSize, kAutomatic_DataMatrix);
  EXPECT_EQ(selected("squareSymbolSize"), 0);
  EXPECT_NE(value("heightWidth"), "?");
}

// ---- PDF417 -----------------------------------------------------------------------

TEST_F(Page2DTest, PDF417CountsClampAndTurnTheirBoxesOff) {
  // Rows run from 3 to 90, columns from 1 to 30 and error levels from 0 to 8, and typing a count
  // turns its automatic box off. A negative error level is clamped to 0, unlike a negative column
  // count, which switches back to automatic.
  openPage(kPDF417);
  type("data", "COUNTS");
  struct Row {
    const char* id;
    const char* box;
    const char* typed;
    const char* shown;
  } rows[] = {{"symbolRowCount", "symbolRowMin_f", "100", "90"},
              {"symbolRowCount", "symbolRowMin_f", "2", "3"},
              {"symbolRowCount", "symbolRowMin_f", "70000", "90"},
              {"symbolColumnCount", "symbolColumnMin_f", "0", "1"},
              {"symbolColumnCount", "symbolColumnMin_f", "31", "30"},
              {"errorLevel", "errorLevelAuto_f", "9", "8"},
              {"errorLevel", "errorLevelAuto_f", "-5", "0"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.id) + " " + r.typed);
    type(r.id, r.typed);
    EXPECT_EQ(value(r.id), r.shown);
    EXPECT_EQ(state(r.box), 0);
  }
}

TEST_F(Page2DTest, PDF417AutomaticRowsKeepTheShownCount) {
  openPage(kPDF417);
  type("data", "AUTOMATIC ROWS");
  type("symbolRowCount", "12");
  EXPECT_EQ(pdf()->symbolRowCount, 12);
  click("symbolRowMin_f");
  // A negative row count means automatic, and its magnitude keeps the last count, so 12 becomes
  // -12. The field shows the count actually applied, which may be another number.
  EXPECT_EQ(pdf()->symbolRowCount, -12);
  EXPECT_EQ(value("symbolRowCount"), std::to_string(pdf()->appliedRowCount));
  // A typed negative count means automatic: the box turns on and the data is checked again.
  click("symbolRowMin_f");
  EXPECT_EQ(state("symbolRowMin_f"), 0);
  type("symbolColumnCount", "-4");
  EXPECT_EQ(state("symbolColumnMin_f"), 1);
  EXPECT_EQ(pdf()->symbolColumnCount, -1);
  EXPECT_EQ(value("symbolColumnCount"), std::to_string(pdf()->appliedColumnCount));
  EXPECT_TRUE(enabled("create"));
}

TEST_F(Page2DTest, PDF417CountSettersForceAndAutomatic) {
  openPage(kPDF417);
  PDF417Ctrlr* c = ctrlr<PDF417Ctrlr>();
  type("data", "FORCE");
  long rows = pdf()->appliedRowCount;
  // The setters return -1 both when there is nothing to do and when the value means automatic.
  // Forcing the same row count makes it a fixed choice, and the result is 0.
  EXPECT_EQ(c->set_symbolRowCount(&rows, 0), -1);  // the count in use, unforced: nothing
  EXPECT_EQ(c->set_symbolRowCount(&rows, 1), 0);
  long automatic = -12;
  EXPECT_EQ(c->set_symbolColumnCount(&automatic, 1), -1);
  EXPECT_EQ(pdf()->symbolColumnCount, -1);
  // The magnitude of the automatic value lands in the applied count, 12 here, while the record
  // keeps a plain -1.
  EXPECT_EQ(pdf()->appliedColumnCount, 12);
  long level = -1;
  EXPECT_EQ(c->set_errorLevel(&level, 1), -1);
  EXPECT_EQ(pdf()->errorLevel, -1);
}

TEST_F(Page2DTest, PDF417HeightFollowsTheWidthAndQuietZonesStartAtTwo) {
  openPage(kPDF417);
  type("data", "HEIGHT");
  click("syncWithWidth_f");
  // The first click flips a state the test doesn't know; if that left the box off, a second click
  // turns it on, so the height follows the width either way.
  if (state("syncWithWidth_f") == 0) click("syncWithWidth_f");
  type("moduleWidth", "1 pt");
  std::string three;
  // A negative stored height marks one that follows the width at three times its size. Typing
  // exactly that product keeps the link, while 5 pt breaks it and is stored as a positive value.
  sAIUser->IUAIRealToStringUnits(3 * pdf()->moduleWidth, 4, three);
  EXPECT_EQ(value("moduleHeight"), three);
  EXPECT_LT(pdf()->moduleHeight, 0);
  type("moduleHeight", three);  // three widths again: the height keeps following
  EXPECT_LT(pdf()->moduleHeight, 0);
  type("moduleHeight", "5 pt");
  EXPECT_NEAR(pdf()->moduleHeight, 5, 0.001);
  EXPECT_EQ(state("syncWithWidth_f"), 0);
  type("hQZModuleCount", "1");
  EXPECT_EQ(value("hQZModuleCount"), "2");
  type("vQZModuleCount", "70000");
  EXPECT_EQ(pdf()->vQZModuleCount, 10000);
}

TEST_F(Page2DTest, PDF417CompactAsksAndNarrowsTheSymbol) {
  openPage(kPDF417);
  type("data", "COMPACT");
  const std::string full = value("heightWidth");
  responder_.push(ui::Answer::No);
  click("compactPDF417_f");
  EXPECT_EQ(state("compactPDF417_f"), 0);
  EXPECT_EQ(pdf()->compactPDF417_f, 0);
  responder_.push(ui::Answer::Yes);
  click("compactPDF417_f");
  EXPECT_EQ(pdf()->compactPDF417_f, 1);
  EXPECT_NE(value("heightWidth"), full);  // the size text follows the switch
  std::string narrower;
  const double x = pdf()->moduleWidth;
  // A compact symbol has 17 modules per data column plus 35 fixed ones: 17 for the start pattern,
  // 17 for the left row indicator and 1 for the stop bar. One column with quiet zones of 2 gives
  // 17 + 35 + 4 = 56 modules, which the module width turns into a length.
  sAIUser->IUAIRealToStringUnits((17.0 * pdf()->appliedColumnCount + 35 + 2.0 * pdf()->hQZModuleCount) * x, 4,
                                 narrower);
  // Searching backwards from position 0 tests for a prefix, so only the width is compared and the
  // height is left open.
  EXPECT_EQ(value("heightWidth").rfind(narrower + " x ", 0), 0u) << value("heightWidth");
  host_->clearAlerts();
  click("compactPDF417_f");  // turning it off asks nothing
  EXPECT_TRUE(host_->alerts().empty());
}

}  // namespace
}  // namespace quox::panel_testing
