// Every linear kind a reader knows, drawn into a document through the art builder,
// rendered and read back by zxing-cpp and zbar: the decoded text is what the kind
// encodes.
#include <gtest/gtest.h>

#include <functional>

#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/tof_module.h"
#include "tests/support/global_art.h"
#include "tests/symbologies/linear/linear_fixture.h"

namespace quox {
namespace {

struct ReadCase {
  const char* name;
  // Sets up, makes up and generates one barcode; returns its status.
  std::function<ASErr(test::LinearDocTest&)> make;
  const char* zxing;  // expected texts; null: that reader is not asked
  const char* zbar;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LinearReadBack : public test::LinearDocTest, public ::testing::WithParamInterface<ReadCase> {
 public:
  void TestBody() override {}
};

// Factory record of a kind with data and a tweak, made up and generated.
template <class R>
std::function<ASErr(test::LinearDocTest&)> kindCase(int panelKind, void (*factory)(R*), ComposedCode (*makeup)(R*, char*),
                                                    ASErr (*generate)(R*, AIArtHandle, const MadeCode&, const ArtWorkArea&), const char* data,
                                                    std::function<void(R&)> tweak = {}) {
  return [=](test::LinearDocTest&) {
    static R r;
    r = R{};
    factory(&r);
    setPStr(r.data, data);
    r.text_f = 1;  // the human-readable text must not keep a reader from the bars
    if (tweak) tweak(r);
    g->paramsSlots[panelKind] = &r;
    char cd[kCDTextSize];
    if (!test::onPage(makeup(&r, cd))) return kInvalidDataErr;
    return generate(&r, nullptr, test::shownCode(), test::globalArtArea());
  };
}

TEST_P(LinearReadBack, ReadersGetTheEncodedData) {
  const ReadCase& c = GetParam();
  ASSERT_EQ(c.make(*this), kNoErr);
  ASSERT_NE(g->liveBCArt, nullptr);
  // zxing is asked only where it has a text to give (see the ITF rows).
  const std::vector<test::Decoded> found =
      c.zxing ? readBack() : test::readWithZbar(test::renderArt(g->liveBCArt, {400, 12}));
  if (c.zxing) {
    const std::vector<std::string> z = test::textsOf(found, "zxing");
    ASSERT_FALSE(z.empty()) << "zxing read nothing";
    EXPECT_EQ(z[0], c.zxing);
  }
  if (c.zbar) {
    const std::vector<std::string> b = test::textsOf(found, "zbar");
    ASSERT_FALSE(b.empty()) << "zbar read nothing";
    EXPECT_EQ(b[0], c.zbar);
  }
}

const ReadCase kCases[] = {
    {"CodabarAB", kindCase<_Params_NW7_>(6, setFactoryParms_NW7, makeupCode_NW7, generateBarcode_NW7, "0123456789"),
     "0123456789", "A0123456789A"},  // zxing leaves out the start and stop characters
    {"CodabarMod16", kindCase<_Params_NW7_>(6, setFactoryParms_NW7, makeupCode_NW7, generateBarcode_NW7, "1234",
                                             [](_Params_NW7_& r) {
                                               r.endChar = 2;
                                               r.CDOption = 2;
                                               r.CDMethod = 6;
                                             }),
     "12345", "A12345B"},
    {"Code39", kindCase<_Params_CODE39_>(7, setFactoryParms_CODE39, makeupCode_CODE39, generateBarcode_CODE39,
                                          "0123-CODE39"),
     "0123-CODE39", "0123-CODE39"},
    {"Code39Mod43", kindCase<_Params_CODE39_>(7, setFactoryParms_CODE39, makeupCode_CODE39, generateBarcode_CODE39,
                                               "0123-CODE39", [](_Params_CODE39_& r) { r.CDOption = 2; }),
     "0123-CODE39V", "0123-CODE39V"},
    {"Code39FullAscii", kindCase<_Params_CODE39_>(7, setFactoryParms_CODE39, makeupCode_CODE39, generateBarcode_CODE39,
                                                   "Code 39 <TAB>x!", [](_Params_CODE39_& r) { r.extendedCode_f = 1; }),
     nullptr, "C+O+D+E 39 $I+X/A"},  // zbar reads the full-ASCII pairs as they are
    {"Code93", kindCase<_Params_CODE93_>(11, setFactoryParms_CODE93, makeupCode_CODE93, generateBarcode_CODE93,
                                          "0123-CODE93"),
     "0123-CODE93", "0123-CODE93"},
    {"Code93LowerCase", kindCase<_Params_CODE93_>(11, setFactoryParms_CODE93, makeupCode_CODE93, generateBarcode_CODE93,
                                                   "abc <CR>"),
     "abc \r", "abc \r"},
    // zxing-cpp 1.4 stops on an assertion (Result::operator==, lineCount) when it
    // merges its rows of these ITF symbols: zbar alone reads them.
    {"ITF14", kindCase<_Params_ITF_>(12, setFactoryParms_ITF, makeupCode_ITF, generateBarcode_ITF, "1490123456789"),
     nullptr, "14901234567891"},
    {"ITF14HalfScale", kindCase<_Params_ITF_>(12, setFactoryParms_ITF, makeupCode_ITF, generateBarcode_ITF,
                                               "14901234567890", [](_Params_ITF_& r) {
                                                 r.scale = 0.5;
                                                 r.bearerBarStyle = 1;
                                               }),
     nullptr, "14901234567891"},
    {"ITF16", kindCase<_Params_ITF_>(12, setFactoryParms_ITF, makeupCode_ITF, generateBarcode_ITF, "123456789012345",
                                      [](_Params_ITF_& r) {
                                        r.gs1_f = 0;
                                        r.bearerBarStyle = 1;
                                      }),
     nullptr, "1234567890123452"},
    {"ITF6", kindCase<_Params_ITF_>(12, setFactoryParms_ITF, makeupCode_ITF, generateBarcode_ITF, "12345",
                                     [](_Params_ITF_& r) {
                                       r.gs1_f = 0;
                                       r.bearerBarStyle = 1;
                                     }),
     nullptr, "123457"},
    {"Interleaved2of5", kindCase<_Params_TOF_>(13, [](_Params_TOF_* r) { setFactoryParms_TOF(TOFKind::Interleaved, r); },
                                                makeupCode_2of5, generateBarcode_2of5, "1490123456789"),
     nullptr, "01490123456789"},
    {"Interleaved2of5Check", kindCase<_Params_TOF_>(13, [](_Params_TOF_* r) { setFactoryParms_TOF(TOFKind::Interleaved, r); },
                                                     makeupCode_2of5, generateBarcode_2of5, "1234",
                                                     [](_Params_TOF_& r) { r.CDOption = 2; }),
     nullptr, "012348"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LinearReadBack, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace quox
