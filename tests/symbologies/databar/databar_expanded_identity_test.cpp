// GS1 DataBar Expanded output held to what it was: every field of the data check and every
// row of every variant, for the data of the other DataBar tests, a seeded random set of GS1
// data and seeded random bit strings, each set as one fingerprint of the output as it stood
// when the encoder was made faster; a deliberate change of what the data check accepts
// takes new fingerprints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "tests/support/fingerprint.h"

namespace quox {
namespace {

using test::Fingerprint;
using test::SeededInputs;

const char* const kListed[] = {
    "(01)", "(01)00012345678905", "(01)00012345678905(10)123", "(01)00012345678905(10)ABC123(21)x-y_z",
    "(01)049012345", "(01)0490123456789", "(01)0490123456789(10)A1", "(01)04901234567890", "(01)04901234567894",
    "(01)04901234567894(10)A1", "(01)04901234567894(10)AB", "(01)04901234567894(10)AB12",
    "(01)04901234567894(10)ABCDEFGHIJKL", "(01)04901234567894(10)ABCDEFGHIJKLMNOPQRSTUVWXYZ012",
    "(01)04901234567894(17)070401(10)A123456", "(01)04901234567894(3103)001750",
    "(01)04901234567894(3103)001750(11)070401", "(01)04901234567894(3103)001750(11)070401(10)ABCDEF",
    "(01)04901234567894(3103)001750(11)070401(10)ABC123(21)xyz", "(01)049012345678945", "(01)1490123456786",
    "(01)1490123456789", "(01)14901234567891", "(01)2490123456789", "(01)9490123456789",
    "(01)98898765432106(11)071301", "(01)98898765432106(3102)001750", "(01)98898765432106(3102)001750(11)070401",
    "(01)98898765432106(3102)101750(11)070401", "(01)98898765432106(3103)001750",
    "(01)98898765432106(3103)032768", "(01)98898765432106(3202)001750", "(01)98898765432106(3203)001750(17)070401",
    "(01)98898765432106(3203)012345", "(01)98898765432106(3205)001750(17)241231", "(01)98898765432106(3922)1234",
    "(01)98898765432106(3932)978123", "(01)98898765432106(3932)9781234", "(02)04901234567890", "(10)",
    "(10)12345(21)abc%&(240)Z", "(10)A", "(10)A#1", "(10)A#B", "(10)A1", "(10)AB", "(10)AB-C", "(10)ABC",
    "(10)ABC123(21)xyz-99", "(10)ABCDEFGHIJKLMNOPQRST", "(10)ABCDEFGHIJKLMNOPQRSTUVWXYZAB", "(10)LOT42(21)S1",
    "(10)XYZ", "(10)\xC3\xA9", "(11)000100(10)1", "(11)990102(21)XYZ", "(17)070401", "(17)070401(10)A1",
    "(17)070401(10)A123", "(17)070401(10)A123456", "(17)070401(10)ABCDEFGHIJKLMNOPQRST", "(17)991231",
    "(17)991232(10)A", "(21)", "(21)0123456789ABCDEFGHIJKLMNOP", "(21)0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "(21)12345678901234567890123456789012345678901234567890", "(21)98765", "(21)A#B", "(21)ABC", "(21)\xC3\xA9",
    "(21)abc-./%", "(21)abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz",
    "(240)1234567", "(8005)123456(10)1", "(90)0B", "(90)1234B", "(90)12BCZ41", "(90)12BCZ41(91)1",
    "(90)1A12(21)ABC", "(90)1A12(8004)123", "<FNC 1>0104901234567894<FNC 1>10ABC", "<FNC 1>10A<FNC 1>21b-c",
};

// GS1 data of one to four element strings, the compressed methods' openings included.
std::string randomGS1(SeededInputs& in) {
  static const char kDigits[] = "0123456789";
  static const char kAlnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./";
  static const char kIso[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!\"%&'()*+,-./:;<=>?_ ";
  std::string s;
  if (in.below(2) == 0) {
    s = "(01)" + std::string(in.below(3) == 0 ? "9" : "0") + in.text(kDigits, 13, 13);
    const char* weights[] = {"(3103)", "(3202)", "(3203)", "(3922)", "(3932)", "(3102)", "(3205)", "(3101)"};
    if (in.below(2) == 0) {
      const std::string ai = weights[in.below(8)];
      s += ai + (ai[2] == '9' ? (ai[3] == '3' ? "978" : "") + in.text(kDigits, 1, 8) : in.text(kDigits, 6, 6));
      if (in.below(2) == 0) s += std::string(in.below(2) ? "(11)" : "(17)") + in.text("0123", 2, 2) + "0" +
                                 in.text("123456789", 1, 1) + "1" + in.text("0123456789", 1, 1);
    }
  }
  for (int k = in.below(4); k > 0; --k) {
    switch (in.below(5)) {
      case 0: s += "(10)" + in.text(kAlnum, 1, 20); break;
      case 1: s += "(21)" + in.text(kIso, 1, 20); break;
      case 2: s += "(17)" + in.text(kDigits, 6, 6); break;
      case 3: s += "(90)" + in.text(kIso, 1, 30); break;
      default: s += "(3103)" + in.text(kDigits, 6, 6); break;
    }
  }
  return s.empty() ? "(10)" + in.text(kDigits, 1, 12) : s;
}

void addRows(Fingerprint& f, const std::vector<RSSWidthRow>& rows) {
  f.add(int64_t(rows.size()));
  for (const RSSWidthRow& r : rows) {
    f.add(int64_t(r.kind));
    for (int w : r.widths) f.add(int64_t(w));
    f.add(int64_t(-1));
  }
}

void addSymbols(Fingerprint& f, const std::string& bits, int n, bool stacked, bool composite) {
  const int16_t version = int16_t(stacked ? (composite ? 4 : 1) : (composite ? 3 : 0));
  for (int perRow = stacked ? 2 : 4; perRow <= (stacked ? 22 : 4); perRow += 2) {
    std::vector<RSSWidthRow> rows;
    f.add(int64_t(buildRSSExpRows(bits, n, version, int16_t(perRow), rows)));
    addRows(f, rows);
    if (composite) {  // the CC-B variants draw the same rows
      std::vector<RSSWidthRow> ccb;
      buildRSSExpRows(bits, n, int16_t(version + 3), int16_t(perRow), ccb);
      f.add(int64_t(ccb.size() == rows.size()));
    }
  }
}

void addChecked(Fingerprint& f, const std::string& typed) {
  for (int variant = 0; variant < 4; ++variant) {
    const bool stacked = variant & 1, composite = variant & 2;
    for (uint8_t flagIn : {uint8_t(0), uint8_t(1)}) {
      std::string data = typed;
      uint8_t flag = flagIn;
      RSSExpCheckOutput out;
      const bool ok = checkRSSExpData(data, flag, stacked, composite, variant == 3 ? "-" : "", out);
      f.add(int64_t(ok));
      f.add(data);
      f.add(int64_t(flag));
      f.add(out.typedDataStr);
      f.add(out.composedCodeStr);
      f.add(out.cdText);
      f.add(out.bitStr);
      f.add(int64_t(out.allSymbolCharsNum));
      f.add(int64_t(out.appID01));
      if (ok) addSymbols(f, out.bitStr, out.allSymbolCharsNum, stacked, composite);
    }
  }
}

TEST(RSSExpIdentity, ListedDataKeepTheirChecksAndRows) {
  Fingerprint f;
  for (const char* d : kListed) addChecked(f, d);
  EXPECT_EQ(f.value(), 518815211383298349ull);
}

TEST(RSSExpIdentity, SeededRandomDataKeepTheirChecksAndRows) {
  SeededInputs in(2026);
  Fingerprint f;
  int accepted = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string d = randomGS1(in);
    std::string probe = d;
    uint8_t flag = 0;
    RSSExpCheckOutput out;
    accepted += checkRSSExpData(probe, flag, false, false, "", out);
    addChecked(f, d);
  }
  EXPECT_GT(accepted, 200);  // the set exercises the encoder, not only its refusals
  EXPECT_EQ(f.value(), 5313300090375963370ull);
}

TEST(RSSExpIdentity, SeededRandomBitStringsKeepTheirRows) {
  SeededInputs in(24724);
  Fingerprint f;
  for (int i = 0; i < 400; ++i) {
    const int n = 4 + in.below(19);
    const std::string bits = in.text("01", 12 * (n - 1), 12 * (n - 1));
    addSymbols(f, bits, n, in.below(2) == 1, in.below(2) == 1);
  }
  // Too few bits, too many characters and a bad segment count are refused as before.
  std::vector<RSSWidthRow> rows;
  f.add(int64_t(buildRSSExpRows(std::string(30, '1'), 4, 0, 4, rows)));
  f.add(int64_t(buildRSSExpRows(std::string(12 * 22, '0'), 23, 0, 4, rows)));
  f.add(int64_t(buildRSSExpRows(std::string(36, '0'), 4, 1, 3, rows)));
  f.add(int64_t(buildRSSExpRows(std::string(35, '0') + "x", 4, 0, 4, rows)));
  EXPECT_EQ(f.value(), 3353199617878110871ull);
}

// What the data check says beyond its verdict: the changes it made and the rule refused
// data break, for the listed data and the seeded random set.
TEST(RSSExpIdentity, ListedAndSeededRandomDataKeepTheirReports) {
  SeededInputs in(2026);
  Fingerprint f;
  int said = 0;
  auto addReports = [&](const std::string& typed) {
    for (int variant = 0; variant < 4; ++variant) {
      std::string data = typed;
      uint8_t flag = uint8_t(variant >> 1);
      RSSExpCheckOutput out;
      f.add(int64_t(checkRSSExpData(data, flag, variant & 1, false, variant == 3 ? "-" : "", out)));
      for (const std::string& c : out.report.changes) f.add(c);
      f.add(out.report.refusal);
      said += !out.report.changes.empty() || !out.report.refusal.empty();
    }
  };
  for (const char* d : kListed) addReports(d);
  for (int i = 0; i < 400; ++i) addReports(randomGS1(in));
  EXPECT_GT(said, 400);
  EXPECT_EQ(f.value(), 1203014109187856477ull);
}

}  // namespace
}  // namespace quox
