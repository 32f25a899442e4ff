// Every linear kind made, read back and regenerated from its page, and read by
// zxing-cpp and zbar where they know the kind.
#include <set>

#include "tests/barcode_panel/linear_fixture.h"

namespace quox::panel_testing {
namespace {

// What each reader returns for a symbol; null where the reader does not know the kind.
struct Reads {
  const char* zxing;
  const char* zbar;
};

struct KindCase {
  ai_int16 kind;
  const char* first;   // typed first
  const char* second;  // typed for the regeneration
  Reads firstRead, secondRead;
};

// zxing gives Codabar without its start and stop letters, zbar with them; GS1-128
// comes back as its element strings without brackets, with computed check digits.
const KindCase kKinds[] = {
    {6, "12345", "6789", {"12345", "A12345A"}, {"6789", "A6789A"}},
    {7, "CODE39", "ABC-123", {"CODE39", "CODE39"}, {"ABC-123", "ABC-123"}},
    {8, "Code 128", "0123456789", {"Code 128", "Code 128"}, {"0123456789", "0123456789"}},
    {9, "(01)04912345123459", "(00)04912345123456789", {"0104912345123459", "0104912345123459"},
     {"00049123451234567897", "00049123451234567897"}},
    {11, "CODE93", "TEST-93", {"CODE93", "CODE93"}, {"TEST-93", "TEST-93"}},
    // zxing-cpp 1.4 stops on an assertion (Result::operator==, lineCount) when it
    // merges its rows of ITF symbols with bearer bars: zbar alone reads them.
    {12, "1234567890123", "14912345678901", {nullptr, "12345678901231"}, {nullptr, "14912345678901"}},
    {13, "123456", "12345678", {"123456", "123456"}, {"12345678", "12345678"}},
    // No reader knows these: their bars are checked against the standards' tables in
    // the symbology's own tests; here the composed code is what gets drawn.
    {10, "123-45", "0123456789", {}, {}},
    {14, "12345", "6789", {}, {}},
    {15, "12345", "6789", {}, {}},
    {16, "12345", "6789", {}, {}},
    {17, "12345", "6789", {}, {}},
    {18, "15400233-16-4-205", "350110622-1A308", {}, {}},
    {19, "12345", "123456789", {}, {}},
};

class LinearKinds : public LinearPageTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // zxing is asked only where it has a text to give (see the ITF row).
  std::vector<test::Decoded> readMade(bool zxing) const {
    auto made = barcodes();
    if (made.size() != 1) return {};
    return zxing ? test::readArtSymbols(made[0]) : test::readWithZbar(test::renderArt(made[0]));
  }
  void expectRead(const Reads& r) const {
    if (!r.zxing && !r.zbar) return;
    const auto found = readMade(r.zxing != nullptr);
    if (r.zxing) EXPECT_TRUE(readerRead(found, "zxing", r.zxing)) << describe(found);
    if (r.zbar) EXPECT_TRUE(readerRead(found, "zbar", r.zbar)) << describe(found);
  }
};

TEST_P(LinearKinds, CreateReadBackAndRegenerateFromThePage) {
  const KindCase& k = GetParam();
  openPage(k.kind);
  ASSERT_NE(linear(), nullptr);
  type("data", k.first);
  ASSERT_TRUE(enabled("create")) << value("checkDigit");
  const std::string composed = pstr(g->composedCodeStr);
  EXPECT_NE(value(find("width") ? "width" : "heightWidth"), "?");  // the postal pages show one size text
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(title("create"), "再生");
  expectRead(k.firstRead);
  AIArtHandle made = barcodes()[0];

  // Read back: the page takes the selected barcode's data again.
  select({});
  EXPECT_EQ(title("create"), "作成");
  click("live_f");
  type("data", k.second);
  click("live_f");
  ASSERT_EQ(barcodes().size(), 1u);
  select({made});
  EXPECT_EQ(value("data"), k.first);
  EXPECT_EQ(title("create"), "再生");

  EXPECT_EQ(pstr(g->composedCodeStr), composed);

  // Regenerated in place from the page.
  type("data", k.second);
  ASSERT_EQ(barcodes().size(), 1u);
  EXPECT_NE(pstr(g->composedCodeStr), composed);
  expectRead(k.secondRead);
  EXPECT_TRUE(host_->alerts().empty() || host_->alerts().back().kind != ui::AlertKind::Error);
}

INSTANTIATE_TEST_SUITE_P(Pages, LinearKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace
}  // namespace quox::panel_testing
