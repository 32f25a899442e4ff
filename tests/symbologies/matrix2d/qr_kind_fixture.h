// A host document, a global block with the long text buffer, a temporary settings
// folder and the QR family's table rows, for the QR Code and Micro QR kind tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/bc_colors.h"
#include "foundation/global_fields.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/qr_params.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {

// Every field a QR Code record keeps in its tags and presets.
inline void expectSameQR(const _Params_QR_& a, const _Params_QR_& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.errorLevel, b.errorLevel);
  EXPECT_EQ(a.versionModel1, b.versionModel1);
  EXPECT_EQ(a.versionModel2, b.versionModel2);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.linkCount, b.linkCount);
  EXPECT_NEAR(a.moduleSize, b.moduleSize, 1e-6);
  EXPECT_EQ(a.moduleShape, b.moduleShape);
  EXPECT_EQ(a.logoAreaGuide_f, b.logoAreaGuide_f);
  EXPECT_EQ(a.GS1QR_f, b.GS1QR_f);
  EXPECT_STREQ(a.exceptChars, b.exceptChars);
  EXPECT_EQ(a.formatType, b.formatType);
  EXPECT_EQ(a.reservedO, b.reservedO);
  EXPECT_STREQ(a.data, b.data);
  EXPECT_NEAR(a.widthAdjust, b.widthAdjust, 1e-6);
  EXPECT_EQ(a.quietModuleWidth, b.quietModuleWidth);
  EXPECT_EQ(a.linkMaxColumn, b.linkMaxColumn);
  EXPECT_EQ(a.textBreakHandle, b.textBreakHandle);
  EXPECT_EQ(a.maskPattern, b.maskPattern);
  EXPECT_EQ(a.symbolReverse_f, b.symbolReverse_f);
  EXPECT_EQ(a.text_f, b.text_f);
  EXPECT_EQ(a.outlineText_f, b.outlineText_f);
  EXPECT_EQ(a.font.fontIndex, b.font.fontIndex);
  EXPECT_EQ(0, std::memcmp(a.font.fontFace, b.font.fontFace, a.font.fontFace[0] + 1));
  EXPECT_EQ(a.font.fontFormat, b.font.fontFormat);
  EXPECT_NEAR(a.font.fontSize, b.font.fontSize, 1e-6);
  EXPECT_EQ(a.textAlign, b.textAlign);
  EXPECT_NEAR(a.hrzOffset, b.hrzOffset, 1e-6);
  EXPECT_NEAR(a.vrtOffset, b.vrtOffset, 1e-6);
  EXPECT_EQ(a.GS1TextLines_f, b.GS1TextLines_f);
  EXPECT_NEAR(a.textLeadingRatio, b.textLeadingRatio, 1e-6);
  EXPECT_NEAR(a.tracking, b.tracking, 1e-6);
  EXPECT_NEAR(a.tHScale, b.tHScale, 1e-6);
  EXPECT_EQ(a.frameOpaque_f, b.frameOpaque_f);
  EXPECT_NEAR(a.frameOpacity, b.frameOpacity, 1e-6);
  EXPECT_EQ(a.barOverprint_f, b.barOverprint_f);
  EXPECT_EQ(a.textOverprint_f, b.textOverprint_f);
  EXPECT_EQ(a.head.sameColor_f, b.head.sameColor_f);
}

// Every stored field of the QR record.
inline void unusualQR(_Params_QR_& r) {
  initBCColor(r.head.colors);
  r.type = 0;
  r.errorLevel = 3;
  r.versionModel1 = 5;
  r.versionModel2 = 12;
  r.mode = 3;
  r.linkCount = 4;
  r.moduleSize = 2.5;
  r.moduleShape = 2;
  r.logoAreaGuide_f = 1;
  r.GS1QR_f = 1;
  std::strcpy(r.exceptChars, " -");
  r.reservedO = 7;
  std::strcpy(r.data, "ABC 123");
  r.widthAdjust = -25.5;
  r.quietModuleWidth = 6;
  r.linkMaxColumn = 17;
  r.textBreakHandle = 1;
  r.maskPattern = 5;
  r.symbolReverse_f = 1;
  r.text_f = 0;
  r.outlineText_f = 1;
  r.font.fontIndex = 3;
  r.font.fontFace[0] = 4;
  std::memcpy(r.font.fontFace + 1, "OCRB", 4);
  r.font.fontFormat = 1;
  r.font.fontSize = 7.25;
  r.textAlign = 4;
  r.hrzOffset = -1.5;
  r.vrtOffset = 2.25;
  r.GS1TextLines_f = 1;
  r.textLeadingRatio = 1.5;
  r.tracking = 50;
  r.tHScale = 90;
  r.frameOpaque_f = 1;
  r.frameOpacity = 0.5;
  r.barOverprint_f = 1;
  r.textOverprint_f = 1;
}

class QRKindTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_qr_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    globals_ = std::make_unique<QuoxGlobals>();
    g = globals_.get();  // the foundation's fields live in the block once it exists
    foundationGlobals() = FoundationGlobals{};
    foundationGlobals().userSettingsPath = dir_.string() + "/";
    g->longOCRText = longText_.data();
    ASSERT_EQ(registerQRSymbologies(), kNoErr);
    qr = std::make_unique<_Params_QR_>();
    mqr = std::make_unique<_Params_MicroQR_>();
    qr->text_f = 0;
    mqr->text_f = 0;
    // The pages publish their records here; the art builder tags from them.
    g->paramsSlots[kQRPanelKind] = qr.get();
    g->paramsSlots[kMicroQRPanelKind] = mqr.get();
  }
  void TearDown() override {
    resetQRDataArea();
    g = nullptr;
    std::filesystem::remove_all(dir_);
    DocTest::TearDown();
  }

  // Typed data into the record as the page hands it over.
  static void type(_Params_QR_& r, const std::string& text) {
    std::strncpy(r.data, text.c_str(), sizeof r.data - 1);
    std::strncpy(r.dataUTF8, text.c_str(), sizeof r.dataUTF8 - 1);
  }
  static void type(_Params_MicroQR_& r, const std::string& text) {
    std::strncpy(r.data, text.c_str(), sizeof r.data - 1);
    std::strncpy(r.dataUTF8, text.c_str(), sizeof r.dataUTF8 - 1);
  }
  std::string composed() const {
    return std::string(reinterpret_cast<const char*>(g->composedCodeStr + 1), g->composedCodeStr[0]);
  }
  // The ready mark the table's make-up of a record gives the page to publish: "?" or empty.
  static std::string readyMark(_Params_QR_& r) {
    return symbologyByPanelKind(kQRPanelKind)->ops.makeupCode(&r).code.composed;
  }
  static std::string readyMark(_Params_MicroQR_& r) {
    return symbologyByPanelKind(kMicroQRPanelKind)->ops.makeupCode(&r).code.composed;
  }
  AIRealMatrix at(double x, double y) const {
    AIRealMatrix m;
    m.tx = x;
    m.ty = y;
    return m;
  }

  std::filesystem::path dir_;
  std::unique_ptr<QuoxGlobals> globals_;
  std::vector<char> longText_ = std::vector<char>(65537, 0);
  std::unique_ptr<_Params_QR_> qr;
  std::unique_ptr<_Params_MicroQR_> mqr;
};

}  // namespace quox::test
