// The font combo box of a page: filled once from the panel's font list, showing
// the record's font, and a chosen entry reaching the controller as face and format.
#include <algorithm>
#include <cstring>

#include "foundation/ocr_font.h"
#include "host/sdk/AIText.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

// The test page with a text font kept by its controller.
class FontKindView : public TestKindView {
 public:
  _OCRFontInfo_* textFont = nullptr;
  void sendParameters() override {
    TestKindView::sendParameters();
    if (textFont) selectFont(font, *textFont);
  }
};

class FontKindCtrlr : public BarcodeCtrlr {
 public:
  FontKindCtrlr(ai_int16 kind, void** slot) {
    setDefaultFont(&textFont, 0, false);
    setupRecord(kind, slot);
    auto view = std::make_unique<FontKindView>();
    view->textFont = &textFont;
    attachPage(std::move(view));
  }
  short set_font(short index) override {
    const short previous = textFont.fontIndex;
    if (index >= 0) textFont.fontIndex = index;
    return previous;
  }
  void set_fontFace(const unsigned char* face) override { std::memcpy(textFont.fontFace, face, face[0] + 1u); }
  void set_fontFormat(long format) override { textFont.fontFormat = format; }
  static QUOX4PanelCtrlr* make(ai_int16 kind, void** slot) { return new FontKindCtrlr(kind, slot); }

  _OCRFontInfo_ textFont;
};

class PageFont : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    registerBarcodePage(kTestBarcodeKind, FontKindCtrlr::make);
  }
  FontKindCtrlr* fontPage() const { return dynamic_cast<FontKindCtrlr*>(page()); }
  ui::ComboBox* fontBox() const { return dynamic_cast<ui::ComboBox*>(find("font")); }
};

TEST_F(PageFont, TheBoxListsTheHostFontsSortedAndShowsTheRecordsFont) {
  openPage();
  ASSERT_NE(fontPage(), nullptr);
  ASSERT_NE(fontBox(), nullptr);
  const std::vector<std::string> list = QUOX5_ZLMUIUtils::createFontListArray();
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  EXPECT_EQ(fontBox()->items(), list);
  EXPECT_EQ(fontPage()->pageView()->fontArray, list);
  // Nothing named: the OCR-B face the barcode text looks for, shown by its display name.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fontPage()->textFont.fontFace) + 1,
                        fontPage()->textFont.fontFace[0]),
            "OCRB");
  EXPECT_FALSE(value("font").empty());
  EXPECT_EQ(value("font"), fontPage()->textFont.fontUIName);
}

// Opening the page shows the record's font without listing every installed font; the
// list is made when the box is looked in, and is the same list.
TEST_F(PageFont, TheBoxShowsTheRecordsFontBeforeItsListIsMade) {
  openPage();
  ASSERT_NE(fontBox(), nullptr);
  EXPECT_TRUE(fontBox()->itemsPending());
  EXPECT_EQ(value("font"), fontPage()->textFont.fontUIName);
  EXPECT_EQ(fontBox()->items(), QUOX5_ZLMUIUtils::createFontListArray());
  EXPECT_GE(fontBox()->indexOfSelectedItem(), 0);
}

TEST_F(PageFont, AChosenEntryGivesTheControllerItsFaceAndFormat) {
  openPage();
  ASSERT_NE(fontBox(), nullptr);
  AIFontKey key = nullptr;
  ASSERT_EQ(sAIFont->FindFont("IPAGothic", &key), kNoErr);
  ai::UnicodeString full;
  AIFontInfo info;
  ASSERT_EQ(sAIFont->GetFullFontName(key, full), kNoErr);
  ASSERT_EQ(sAIFont->GetFontInfo(key, &info), kNoErr);
  const std::string entry = full.as_UTF8() + fontUINameSuffix(fontFormatOf(info));
  ui::Outcome out;
  event([&] {
    out = ui::drive::choose(find("font"), entry);
    return kNoErr;
  });
  ASSERT_TRUE(out.ok) << out.message;
  const _OCRFontInfo_& f = fontPage()->textFont;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.fontFace) + 1, f.fontFace[0]), "IPAGothic");
  EXPECT_EQ(f.fontFormat, fontFormatOf(info));
  EXPECT_EQ(value("font"), entry);
}

}  // namespace
}  // namespace quox::panel_testing
