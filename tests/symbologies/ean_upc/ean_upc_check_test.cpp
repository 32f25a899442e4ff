// Data checks, code make-up, check-digit test and full width of JAN-13, JAN-8, UPC-A and UPC-E.
#include <gtest/gtest.h>

#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {
namespace {

struct CheckCase {
  EanUpcKind kind;
  std::string data;
  std::string addon;
  bool valid;
  std::string cdText;
  std::string typedData;  // data as changed by the check
  std::string composed;
};

const CheckCase kCheckCases[] = {
    // Published check digits (GS1 examples and the family's sample data).
    {EanUpcKind::JAN13, "490123456789", "", true, "4", "4901234567894", "4901234567894"},
    {EanUpcKind::JAN13, "491234567890", "", true, "4", "4912345678904", "4912345678904"},
    {EanUpcKind::JAN13, "4912345678905", "", true, "4", "4912345678904", "4912345678904"},
    {EanUpcKind::JAN13, "4912-345-67890", "", true, "4", "4912-345-678904", "4912345678904"},
    {EanUpcKind::JAN8, "4912349", "", true, "4", "49123494", "49123494"},
    {EanUpcKind::JAN8, "9638507", "", true, "4", "96385074", "96385074"},
    {EanUpcKind::UPCA, "01234567890", "", true, "5", "012345678905", "012345678905"},
    {EanUpcKind::UPCA, "03600029145", "", true, "2", "036000291452", "036000291452"},
    {EanUpcKind::UPCE, "078349", "", true, "1", "0783491", "00783491"},
    {EanUpcKind::UPCE, "0783495", "", true, "1", "0783491", "00783491"},
    {EanUpcKind::UPCE, "123456", "", true, "5", "1234565", "01234565"},
    {EanUpcKind::UPCE, "425261", "", true, "4", "4252614", "04252614"},
    // Add-ons: 2 and 5 digits accepted, non-digits skipped but kept in the typed add-on.
    {EanUpcKind::JAN13, "491234567890", "12", true, "4", "4912345678904", "491234567890412"},
    {EanUpcKind::JAN13, "491234567890", "52495", true, "4", "4912345678904", "491234567890452495"},
    {EanUpcKind::JAN13, "491234567890", "1-2", true, "4", "4912345678904", "491234567890412"},
    {EanUpcKind::UPCE, "078349", "12345", true, "1", "0783491", "0078349112345"},
    // Refused: wrong digit counts, empty data, bad add-on lengths, letters only.
    {EanUpcKind::JAN13, "49123456789", "", false, "?", "", ""},
    {EanUpcKind::JAN13, "49123456789012", "", false, "?", "", ""},
    {EanUpcKind::JAN13, "", "", false, "?", "", ""},
    {EanUpcKind::JAN13, "ABCDEFGHIJKL", "", false, "?", "", ""},
    {EanUpcKind::JAN13, "491234567890", "1", false, "?", "", ""},
    {EanUpcKind::JAN13, "491234567890", "123", false, "?", "", ""},
    {EanUpcKind::JAN13, "491234567890", "1234", false, "?", "", ""},
    {EanUpcKind::JAN13, "491234567890", "123456", false, "?", "", ""},
    {EanUpcKind::JAN8, "491234", "", false, "?", "", ""},
    {EanUpcKind::JAN8, "491234945", "", false, "?", "", ""},
    {EanUpcKind::UPCA, "0123456789", "", false, "?", "", ""},
    {EanUpcKind::UPCA, "0123456789012", "", false, "?", "", ""},
    {EanUpcKind::UPCE, "07834", "", false, "?", "", ""},
    {EanUpcKind::UPCE, "07834912", "", false, "?", "", ""},
};

TEST(EanUpcDataCheck, ComputesCorrectsAndRefusesAsTheKindRequires) {
  for (const auto& c : kCheckCases) {
    SCOPED_TRACE(std::string(kindName(kindInfo(c.kind))) + " data '" + c.data + "' add-on '" + c.addon + "'");
    std::string data = c.data;
    CheckedCode out;
    EXPECT_EQ(checkEanUpcCode(kindInfo(c.kind), data, c.addon, out), c.valid);
    EXPECT_EQ(out.cdText, c.cdText);
    EXPECT_EQ(out.composedCodeStr, c.composed);
    if (c.valid) {
      EXPECT_EQ(out.typedDataStr, c.typedData);
      EXPECT_EQ(data, c.typedData);
      EXPECT_EQ(out.typedAddonStr, c.addon);
    } else {
      EXPECT_TRUE(out.typedDataStr.empty());
      EXPECT_TRUE(out.typedAddonStr.empty());
    }
  }
}

TEST(EanUpcDataCheck, RefusesDataWhoseCheckDigitWouldNotFitTheField) {
  // Twelve digits padded with hyphens to the 255 bytes of the record field: appending the check
  // digit would write a 256th byte, so the data is refused instead.
  std::string full = "491234567890" + std::string(kPStrMax - 12, '-');
  CheckedCode out;
  std::string data = full;
  EXPECT_FALSE(checkEanUpcCode(kJAN13Info, data, "", out));
  EXPECT_EQ(out.cdText, "?");
  EXPECT_TRUE(out.composedCodeStr.empty());
  // One byte shorter it still fits, and the check digit becomes the 255th byte.
  data = full.substr(0, kPStrMax - 1);
  EXPECT_TRUE(checkEanUpcCode(kJAN13Info, data, "", out));
  EXPECT_EQ(data.size(), kPStrMax);
  // With thirteen digits the check digit replaces one in place, so 255 bytes are fine.
  data = "4912345678905" + std::string(kPStrMax - 13, '-');
  EXPECT_TRUE(checkEanUpcCode(kJAN13Info, data, "", out));
  EXPECT_EQ(out.composedCodeStr, "4912345678904");
}

TEST(EanUpcDataCheck, SkipsNonAsciiBytesAndNeverReadsPastTheText) {
  std::string data = "\xE3\x80\x80" "4912345678904\xFF\x80";
  CheckedCode out;
  EXPECT_TRUE(checkEanUpcCode(kJAN13Info, data, "\xC2\xA5" "12", out));
  EXPECT_EQ(out.composedCodeStr, "491234567890412");
  std::string tooLong(300, '1');
  EXPECT_FALSE(checkEanUpcCode(kJAN13Info, tooLong, "", out));
  // A length-prefixed field may hold a zero byte; it is skipped like any other non-digit.
  std::string nul = std::string("4912345\0" "67890", 13);
  EXPECT_TRUE(checkEanUpcCode(kJAN13Info, nul, "", out));
  EXPECT_EQ(out.composedCodeStr, "4912345678904");
}

TEST(EanUpcMakeup, WritesBackACorrectedCheckDigitButNotAnAppendedOne) {
  EanUpcData rec{"491234567890", "", kAddonInvalid};
  CheckedCode out;
  EXPECT_TRUE(makeupEanUpcCode(kJAN13Info, rec, out));
  EXPECT_EQ(rec.data, "491234567890");
  EXPECT_EQ(rec.addonKind, kAddonNone);
  EXPECT_EQ(out.typedDataStr, "4912345678904");

  rec = {"4912345678905", "", kAddonInvalid};
  EXPECT_TRUE(makeupEanUpcCode(kJAN13Info, rec, out));
  EXPECT_EQ(rec.data, "4912345678904");
  EXPECT_EQ(out.cdText, "4");

  rec = {"0783495", "", kAddonInvalid};
  EXPECT_TRUE(makeupEanUpcCode(kUPCEInfo, rec, out));
  EXPECT_EQ(rec.data, "0783491");
}

TEST(EanUpcMakeup, SetsAddonKindFromTheComposedLength) {
  struct Row {
    EanUpcKind kind;
    const char* data;
    const char* addon;
    short addonKind;
    size_t composedLength;
  };
  const Row rows[] = {
      {EanUpcKind::JAN13, "491234567890", "", kAddonNone, 13},
      {EanUpcKind::JAN13, "491234567890", "12", kAddon2, 15},
      {EanUpcKind::JAN13, "491234567890", "12345", kAddon5, 18},
      {EanUpcKind::JAN8, "4912349", "12", kAddon2, 10},
      {EanUpcKind::UPCA, "01234567890", "12345", kAddon5, 17},
      {EanUpcKind::UPCE, "078349", "12", kAddon2, 10},
      {EanUpcKind::UPCE, "078349", "123", kAddonInvalid, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(kindName(kindInfo(r.kind))) + " " + r.data + " + " + r.addon);
    EanUpcData rec{r.data, r.addon, kAddon5};
    CheckedCode out;
    EXPECT_EQ(makeupEanUpcCode(kindInfo(r.kind), rec, out), r.addonKind != kAddonInvalid);
    EXPECT_EQ(rec.addonKind, r.addonKind);
    EXPECT_EQ(out.composedCodeStr.size(), r.composedLength);
  }
}

TEST(EanUpcCheckDigitTest, TellsWhetherTheDataStillNeedsItsCheckDigit) {
  auto pstr = [](const std::string& s) {
    std::vector<unsigned char> p(s.size() + 1);
    p[0] = static_cast<unsigned char>(s.size());
    std::copy(s.begin(), s.end(), p.begin() + 1);
    return p;
  };
  EXPECT_FALSE(includeCheckDigit_JAN13(pstr("491234567890").data()));
  EXPECT_FALSE(includeCheckDigit_JAN13(pstr("4912-345-67890").data()));
  EXPECT_TRUE(includeCheckDigit_JAN13(pstr("4912345678904").data()));
  EXPECT_TRUE(includeCheckDigit_JAN13(pstr("49").data()));
  EXPECT_TRUE(includeCheckDigit_JAN13(pstr("").data()));
  EXPECT_TRUE(includeCheckDigit_JAN13(nullptr));
  EXPECT_FALSE(includeCheckDigit_JAN8(pstr("4912349").data()));
  EXPECT_FALSE(includeCheckDigit_UPCA(pstr("01234567890").data()));
  EXPECT_FALSE(includeCheckDigit_UPCE(pstr("078349").data()));
  EXPECT_TRUE(includeCheckDigit_UPCE(pstr("0783491").data()));
}

TEST(UpcEExpansion, MatchesTheZeroSuppressionRules) {
  // Published pairs: UPC-E 0 123456 5 is UPC-A 0 12345 00006 5, UPC-E 0 425261 4 is 0 42100 00526 4.
  EXPECT_EQ(expandUPCE("123456"), "1234500006");
  EXPECT_EQ(expandUPCE("425261"), "4210000526");
  EXPECT_EQ(expandUPCE("078349"), "0783400009");
  EXPECT_EQ(expandUPCE("123453"), "1230000045");
  EXPECT_EQ(expandUPCE("123454"), "1234000005");
  EXPECT_EQ(expandUPCE("123450"), "1200000345");
  EXPECT_EQ(expandUPCE("123452"), "1220000345");
}

TEST(EanUpcFullWidth, AddsQuietZonesBearersAndAddOn) {
  struct Row {
    EanUpcKind kind;
    EanUpcWidthParams p;
    double width;
  };
  const Row rows[] = {
      {EanUpcKind::JAN13, {0, 3.63, 2.31, 2, 0, 2.31, kAddonNone}, 37.29},
      {EanUpcKind::JAN13, {0, 3.63, 2.31, 2, 0, 2.31, kAddon5}, 55.11},
      {EanUpcKind::JAN13, {0, 3.63, 2.31, 2, 0, 2.31, kAddon2}, 46.20},
      {EanUpcKind::JAN13, {2, 3.63, 2.31, 2, 0, 2.31, kAddonNone}, 31.35},
      {EanUpcKind::JAN13, {0, 3.63, 2.31, 0, 1.0, 2.31, kAddonNone}, 39.29},
      {EanUpcKind::JAN13, {1, 3.63, 2.31, 0, 1.0, 2.31, kAddonNone}, 37.29},
      {EanUpcKind::JAN13, {0, 3.63, 2.31, 1, 1.0, 2.31, kAddonNone}, 37.29},
      {EanUpcKind::JAN8, {0, 2.31, 2.31, 2, 0, 2.31, kAddonNone}, 26.73},
      {EanUpcKind::UPCA, {0, 2.97, 2.97, 2, 0, 2.97, kAddonNone}, 37.29},
      {EanUpcKind::UPCE, {0, 2.97, 2.31, 2, 0, 2.31, kAddon2}, 31.02},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(kindName(kindInfo(r.kind)));
    EXPECT_NEAR(fullWidthEanUpc(kindInfo(r.kind), r.p), r.width, 1e-9);
  }
}

}  // namespace
}  // namespace quox::ean_upc
