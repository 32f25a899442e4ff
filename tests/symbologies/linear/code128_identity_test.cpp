// Code 128 and GS1-128 output held to what it was: the data stage's every result and bar
// widths, and the kind's make-up of a record (the code it returns, the check text, the
// record's data and the texts it publishes), for the other Code 128 tests' data and a
// seeded random set in every code set choice, each set as one fingerprint of the output as
// it stood when the encoder was made faster; a deliberate change of what the data check
// accepts takes new fingerprints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/pstring.h"
#include "foundation/quox_globals.h"
#include "symbologies/linear/code128.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/linear_module.h"
#include "tests/support/fingerprint.h"
#include "tests/symbologies/linear/linear_fixture.h"

namespace quox {
namespace {

using test::Fingerprint;
using test::SeededInputs;

class Code128Identity : public test::LinearDocTest {
 protected:
  void add(Fingerprint& f, const std::string& data) {
    for (int gs1 = 0; gs1 < 2; ++gs1)
      for (short set = 0; set <= 4; ++set)
        for (int fee = 0; fee < 1 + gs1; ++fee) {
          Code128Options o;
          o.gs1_f = gs1;
          o.codeSet = set;
          o.feeProxy_f = fee;
          o.exceptChars = set == 3 ? "-" : "";
          CheckResult r;
          std::string out;
          f.add(int64_t(makeupCode128Data(data, o, r, out)));
          for (const std::string* s : {&r.typedDataStr, &r.typedAddonStr, &r.composedCodeStr, &r.cdText, &out})
            f.add(*s);
          for (int w : code128Widths(r.composedCodeStr)) f.add(int64_t(w));

          _Params_CODE128_ rec;
          rec.gs1_f = uint8_t(gs1);
          setFactoryParms_CODE128(&rec);
          rec.codeSet = set;
          rec.feeProxy_f = uint8_t(fee);
          setCStr(rec.exceptChars, o.exceptChars);
          setPStr(rec.data, data);
          char cd[kCDTextSize] = {};
          // The page keeps the texts of every check; the layout is given a code only when ready.
          const ComposedCode made = test::onPage(makeupCode_CODE128(&rec, cd));
          const ComposedCode code = made ? made : ComposedCode{};
          for (std::string_view s : {std::string_view(code.typed), std::string_view(code.addon),
                                     std::string_view(code.composed), std::string_view(cd), pStrView(rec.data),
                                     pStrView(g->typedDataStr), pStrView(g->typedAddonStr),
                                     pStrView(g->composedCodeStr)})
            f.add(s);
        }
  }
};

TEST_F(Code128Identity, ListedDataKeepTheirCodesAndBars) {
  const char* const listed[] = {
      "", "(01)04901234567894(17)060721(30)05(10)XYZ", "(12)AB", "0104912345678904", "12", "12-34-56", "123",
      "12345", "123456ABC", "1234<FNC 1>5678", "123abc", "12AB", "<;comment>AB<TAB>", "<CODE B>Hi<SHIFT><CR>x",
      "<CODE B>a<SHIFT>", "<CODE B>a\xc3\xa9", "<CODE C>123", "<CODE C>12<CODE C>34", "<CODE C><FNC 1>0104",
      "<FNC 4>A", "A12", "A<CODE B>B", "AB.CD", "AB<SOH>", "ABC", "ABC123456", "ABC123456abc", "ABC\x01",
      "CODE128", "Hello, World 2024!", "Hello, World! 0123456789", "\x01", "a12345b", "a1234b", "a123b", "a1b2",
      "ab\xc3\xa9", "abc", "abc\x01", "abc\x01\x02", "123456ABCD123456ABCD",
      "(91)912345-0123456789012345678901250821-0-999999-3"};
  Fingerprint f;
  for (const char* d : listed) add(f, d);
  EXPECT_EQ(f.value(), 13926992941470524117ull);
}

TEST_F(Code128Identity, SeededRandomDataKeepTheirCodesAndBars) {
  static const char* const kPieces[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ -.", "abcdefghijklmnopqrstuvwxyz{}~",
                                        "\x01\x02\x09\x1f"};
  static const char* const kDescriptors[] = {"<FNC 1>", "<CODE A>", "<CODE B>", "<CODE C>", "<SHIFT>", "<FNC 3>", "(10)",
                                             "(01)", "(21)"};
  SeededInputs in(128);
  Fingerprint f;
  for (int i = 0; i < 300; ++i) {
    std::string d;
    for (int runs = 1 + in.below(4); runs > 0; --runs)
      d += in.below(5) == 0 ? kDescriptors[in.below(9)] : in.text(kPieces[in.below(4)], 1, 14);
    add(f, d);
  }
  EXPECT_EQ(f.value(), 17525844905039220948ull);
}

}  // namespace
}  // namespace quox
