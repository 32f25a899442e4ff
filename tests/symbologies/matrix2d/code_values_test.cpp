// The make-up of every 2D kind returns its code as a value its caller owns: a later check
// changes what the global block publishes for the page, never a code already made, and the
// layout draws the code it is given. Read back by zxing-cpp from the rendered art.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/dm_pdf417_registry.h"
#include "symbologies/matrix2d/dm_pdf417_work.h"
#include "symbologies/matrix2d/pdf417_kind.h"
#include "symbologies/matrix2d/pdf417_layout.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/matrix2d/qr_kind_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

// The QR family's block and records, with the Data Matrix and PDF417 work buffers and
// records beside them.
class CodeValues2D : public test::QRKindTest {
 protected:
  void SetUp() override {
    QRKindTest::SetUp();
    g->rawData_DataMatrix = rawDM_.data();
    g->codewords_DataMatrix = cwDM_.data();
    g->rawData_PDF417 = rawPDF_.data();
    g->codewords_PDF417 = cwPDF_.data();
    ASSERT_EQ(registerDataMatrixPDF417Symbologies(), kNoErr);
    factoryDefaults_DataMatrix(dm.get());
    factoryDefaults_PDF417(pdf.get());
    dm->text_f = pdf->text_f = 0;
    g->paramsSlots[kPanelKind_DataMatrix] = dm.get();
    g->paramsSlots[kPanelKind_PDF417] = pdf.get();
  }

  // What zxing reads in the group made last, of the given format.
  static std::vector<std::string> readLastMade(const char* format) {
    test::ArtRenderOptions opt;
    opt.dpi = 600;
    std::vector<std::string> texts;
    for (const test::Decoded& d : test::readArtSymbols(g->liveBCArt, opt))
      if (d.reader == "zxing" && d.format == format) texts.push_back(d.text);
    return texts;
  }

  // One kind's steps over its record and code types.
  template <class R, class Code>
  struct Steps {
    std::function<void(R&, const char*)> type;
    Code (*makeup)(R*);
    ASErr (*genWith)(R*, const Code&, const AIRealMatrix*, int, ArtBuildState&);
    ASErr (*gen)(R*, const AIRealMatrix*, int, const ArtWorkArea&);
    int16_t symbologyCode;
    const char* format;
  };

  // The record checked twice with different data: the page's generation draws the later
  // check, the first code drawn afterwards is still the first symbol, and a second code
  // of the first data is the same value as the first.
  template <class R, class Code>
  void expectCodesKeptApart(R* r, const Steps<R, Code>& k, const char* first, const char* second) {
    k.type(*r, first);
    const Code firstCode = k.makeup(r);
    ASSERT_TRUE(firstCode);
    k.type(*r, second);
    const Code secondCode = k.makeup(r);
    ASSERT_TRUE(secondCode);

    AIRealMatrix m = at(60, 700);
    g->replaceBCArt = nullptr;
    ASSERT_EQ(k.gen(r, &m, 0, test::globalArtArea()), kNoErr);
    EXPECT_EQ(readLastMade(k.format), std::vector<std::string>{second});

    m = at(60, 400);
    g->replaceBCArt = nullptr;
    const ASErr err = quox::test::buildOnGlobalArt(k.symbologyCode, 0, [&](ArtBuildState& state) {
      return k.genWith(r, firstCode, &m, 0, state);
    });
    ASSERT_EQ(err, kNoErr);
    EXPECT_EQ(readLastMade(k.format), std::vector<std::string>{first});
    g->replaceBCArt = nullptr;
  }

  std::unique_ptr<_Params_DataMatrix_> dm = std::make_unique<_Params_DataMatrix_>();
  std::unique_ptr<_Params_PDF417_> pdf = std::make_unique<_Params_PDF417_>();

 private:
  std::vector<char> rawDM_ = std::vector<char>(kRawDataBytes_DataMatrix, 0);
  std::vector<char> cwDM_ = std::vector<char>(kCodewordSlots_DataMatrix * 4 + 4, 0);
  std::vector<char> rawPDF_ = std::vector<char>(kRawDataBytes_PDF417, 0);
  std::vector<char> cwPDF_ = std::vector<char>(kCodewordSlots_PDF417 * 8 + 4, 0);
};

template <class R>
void typeInto(R& r, const char* text) {
  std::strncpy(r.data, text, sizeof r.data - 1);
  if constexpr (requires { r.dataUTF8; }) std::strncpy(r.dataUTF8, text, sizeof r.dataUTF8 - 1);
}

TEST_F(CodeValues2D, EachKindDrawsTheCodeItIsGivenAfterALaterCheckChangedTheBlock) {
  const char* kFirst = "FIRST 111";
  const char* kSecond = "SECOND SYMBOL WITH MORE DATA 2222222222222222222222";
  qr->moduleSize = 2;
  mqr->moduleSize = 3;
  dm->moduleSize = 2;
  pdf->moduleWidth = 1.5;
  const auto kind = [&](const char* name, auto* r, const auto& steps, const char* first, const char* second) {
    SCOPED_TRACE(name);
    expectCodesKeptApart(r, steps, first, second);
  };
  using QRSteps = Steps<_Params_QR_, QRCode>;
  using MicroSteps = Steps<_Params_MicroQR_, QRCode>;
  using DMSteps = Steps<_Params_DataMatrix_, DataMatrixCode>;
  using PDFSteps = Steps<_Params_PDF417_, PDF417Code>;
  kind("QR Code", qr.get(),
       QRSteps{typeInto<_Params_QR_>, makeupCode_QR, genBarcodeWith_QR, genBarcode_QR, kQRSymbologyCode, "QRCode"},
       kFirst, kSecond);
  kind("Micro QR Code", mqr.get(),
       MicroSteps{typeInto<_Params_MicroQR_>, makeupCode_MicroQR, genBarcodeWith_MicroQR, genBarcode_MicroQR,
                  kMicroQRSymbologyCode, "MicroQRCode"},
       "12345", "MICRO QR 42");
  kind("Data Matrix", dm.get(),
       DMSteps{typeInto<_Params_DataMatrix_>, makeupCode_DataMatrix, genBarcodeWith_DataMatrix, genBarcode_DataMatrix,
               kSymbologyCode_DataMatrix, "DataMatrix"},
       kFirst, kSecond);
  kind("PDF417", pdf.get(),
       PDFSteps{typeInto<_Params_PDF417_>, makeupCode_PDF417, genBarcodeWith_PDF417, genBarcode_PDF417,
                kSymbologyCode_PDF417, "PDF417"},
       kFirst, kSecond);
}

// Codes made one after the other for two records: each holds its own encoder output, and
// what a page shows (capacity and use, fill ratio) travels with the code.
TEST_F(CodeValues2D, TwoRecordsCheckedOneAfterTheOtherKeepTheirOwnCodes) {
  typeInto(*qr, "ONE");
  auto other = std::make_unique<_Params_QR_>();
  other->text_f = 0;
  typeInto(*other, "A SECOND QR CODE WITH LONGER DATA 0123456789 0123456789 0123456789");
  const QRCode a = makeupCode_QR(qr.get());
  const QRCode b = makeupCode_QR(other.get());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(std::string(a.message.begin(), a.message.end()), "ONE");
  EXPECT_EQ(a.appliedVersion, 1);
  EXPECT_GT(b.appliedVersion, a.appliedVersion);
  EXPECT_GT(a.capacity, a.used);
  EXPECT_EQ(b.used, long(b.message.size()));
  const QRCode again = makeupCode_QR(other.get());
  EXPECT_EQ(again.message, b.message);
  EXPECT_EQ(again.parts, b.parts);

  std::strcpy(dm->data, "123456");
  auto dm2 = std::make_unique<_Params_DataMatrix_>(*dm);
  std::strcpy(dm2->data, "A LONGER DATA MATRIX 0123456789");
  const DataMatrixCode c = makeupCode_DataMatrix(dm.get());
  const DataMatrixCode d = makeupCode_DataMatrix(dm2.get());
  ASSERT_TRUE(c && d);
  EXPECT_EQ(c.encoded.appliedSymbolSize, 0);  // 10 x 10
  EXPECT_GT(d.encoded.appliedSymbolSize, 0);
  EXPECT_EQ(c.raw, "123456");
  EXPECT_GT(c.encoded.fillRatio, 0);
  EXPECT_EQ(makeupCode_DataMatrix(dm2.get()).encoded.codewords, d.encoded.codewords);

  // Refused data: a code that is not ready, and nothing published as ready.
  std::memset(dm2->data, 'A', 5000);
  dm2->data[5000] = 0;
  EXPECT_FALSE(makeupCode_DataMatrix(dm2.get()));
  EXPECT_EQ(symbologyByPanelKind(kPanelKind_DataMatrix)->ops.makeupCode(dm2.get()).code.composed, "");
  std::memset(pdf->data, '~', 3000);
  pdf->data[3000] = 0;
  const PDF417Code refused = makeupCode_PDF417(pdf.get());
  EXPECT_FALSE(refused);
  EXPECT_EQ(symbologyByPanelKind(kPanelKind_PDF417)->ops.makeupCode(pdf.get()).code.composed, "");
  PI pi;
  EXPECT_EQ(formPDF417(pdf.get(), refused, &pi, nullptr), kNoErr);  // nothing to draw
  EXPECT_EQ(pi.pathCount, 0);
}

}  // namespace
}  // namespace quox
