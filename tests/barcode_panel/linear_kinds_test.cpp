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
};

class LinearKinds : public LinearPageTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  std::vector<test::Decoded> readMade() const {
    auto made = madeBarcodes();
    return made.size() == 1 ? test::readArtSymbols(made[0]) : std::vector<test::Decoded>{};
  }
  void expectRead(const Reads& r) const {
    const auto found = readMade();
    if (r.zxing) EXPECT_TRUE(readerRead(found, "zxing", r.zxing)) << describe(found);
    if (r.zbar) EXPECT_TRUE(readerRead(found, "zbar", r.zbar)) << describe(found);
  }
};

TEST_P(LinearKinds, CreateReadBackAndRegenerateFromThePage) {
  const KindCase& k = GetParam();
  openPage(k.kind);
  ASSERT_NE(linear(), nullptr);
  type("data", k.first);
  ASSERT_TRUE(isEnabled("create")) << value("checkDigit");
  EXPECT_NE(value("width"), "?");
  click("create");
  ASSERT_EQ(madeBarcodes().size(), 1u);
  EXPECT_EQ(page()->selected_f, 1);
  EXPECT_EQ(title("create"), "再生");
  expectRead(k.firstRead);
  AIArtHandle made = madeBarcodes()[0];

  // Read back: the page takes the selected barcode's data again.
  select({});
  EXPECT_EQ(title("create"), "作成");
  click("live_f");
  type("data", k.second);
  click("live_f");
  ASSERT_EQ(madeBarcodes().size(), 1u);
  select({made});
  EXPECT_EQ(value("data"), k.first);
  EXPECT_EQ(title("create"), "再生");

  // Regenerated in place from the page.
  type("data", k.second);
  ASSERT_EQ(madeBarcodes().size(), 1u);
  expectRead(k.secondRead);
  EXPECT_TRUE(host_->alerts().empty() || host_->alerts().back().kind != ui::AlertKind::Error);
}

INSTANTIATE_TEST_SUITE_P(Pages, LinearKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace
}  // namespace quox::panel_testing
