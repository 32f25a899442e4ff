// A document, a global block with the Data Matrix and PDF417 work buffers, a temporary
// settings folder, the two kinds registered and one record of each in the panel slots.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/composed_code.h"
#include "foundation/global_fields.h"
#include "foundation/module_grid.h"
#include "foundation/preset_file.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/dm_pdf417_registry.h"
#include "symbologies/matrix2d/dm_pdf417_work.h"
#include "symbologies/matrix2d/pdf417_kind.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/global_art.h"

namespace quox::test {

class Kind2DTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals_ = std::make_unique<QuoxGlobals>();
    g = globals_.get();
    rawDM_.assign(kRawDataBytes_DataMatrix, 0);
    cwDM_.assign(kCodewordSlots_DataMatrix * 4 + 4, 0);
    rawPDF_.assign(kRawDataBytes_PDF417, 0);
    cwPDF_.assign(kCodewordSlots_PDF417 * 8 + 4, 0);
    longText_.assign(65537, 0);
    g->rawData_DataMatrix = rawDM_.data();
    g->codewords_DataMatrix = cwDM_.data();
    g->rawData_PDF417 = rawPDF_.data();
    g->codewords_PDF417 = cwPDF_.data();
    g->longOCRText = longText_.data();
    ASSERT_EQ(registerDataMatrixPDF417Symbologies(), kNoErr);
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_2d_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    foundationGlobals().userSettingsPath = dir_.string() + "/";
    setPresetAlertProc([](const char*) {});
    dm = std::make_unique<_Params_DataMatrix_>();
    pdf = std::make_unique<_Params_PDF417_>();
    factoryDefaults_DataMatrix(dm.get());
    factoryDefaults_PDF417(pdf.get());
    g->paramsSlots[kPanelKind_DataMatrix] = dm.get();
    g->paramsSlots[kPanelKind_PDF417] = pdf.get();
  }
  void TearDown() override {
    setPresetAlertProc(nullptr);
    std::filesystem::remove_all(dir_);
    g = nullptr;
    DocTest::TearDown();
  }

  // A placement that keeps the art on the page.
  static AIRealMatrix at(double x, double y) {
    AIRealMatrix m;
    m.tx = x;
    m.ty = y;
    return m;
  }
  // Make-up (its ready mark published as the page publishes it) then generation; the new
  // group, or null.
  AIArtHandle makeDM(const AIRealMatrix& m = at(100, 700)) {
    if (!makeupCode_DataMatrix(dm.get(), nullptr)) return nullptr;
    publishComposedCode("", "", "?");
    EXPECT_EQ(genBarcode_DataMatrix(dm.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
    return g->liveBCArt;
  }
  AIArtHandle makePDF(const AIRealMatrix& m = at(100, 700)) {
    if (!makeupCode_PDF417(pdf.get(), nullptr)) return nullptr;
    publishComposedCode("", "", "?");
    EXPECT_EQ(genBarcode_PDF417(pdf.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
    return g->liveBCArt;
  }
  std::string composed() const {
    return std::string(reinterpret_cast<const char*>(g->composedCodeStr + 1), g->composedCodeStr[0]);
  }

  std::unique_ptr<_Params_DataMatrix_> dm;
  std::unique_ptr<_Params_PDF417_> pdf;
  std::filesystem::path dir_;

 private:
  std::unique_ptr<QuoxGlobals> globals_;
  std::vector<char> rawDM_, cwDM_, rawPDF_, cwPDF_, longText_;
};

}  // namespace quox::test
