// QR Code and Micro QR Code kinds: default set-up, make-up over the global block,
// art tags and preset blocks (current and legacy keys).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIUser.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_file.h"
#include "tests/symbologies/matrix2d/qr_kind_fixture.h"

namespace quox::test {
namespace {

using QRKind = QRKindTest;

TEST_F(QRKind, DefaultSetUpCreatesThePresetFileAndReadsItsLastSettingBack) {
  ASSERT_EQ(setupDefaultParms_QR(qr.get()), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QUOX5_PST_QR.txt"));
  EXPECT_EQ(qr->type, 1);
  EXPECT_EQ(qr->moduleShape, 1);
  EXPECT_EQ(qr->quietModuleWidth, 4);
  EXPECT_STREQ(qr->dataUTF8, qrSampleData(false));
  EXPECT_NEAR(qr->font.fontSize, 5.6, 1e-9);

  qr->errorLevel = 3;
  qr->linkMaxColumn = 3;
  ASSERT_EQ(updatePresetData(qr.get(), -1), kNoErr);
  auto again = std::make_unique<_Params_QR_>();
  ASSERT_EQ(setupDefaultParms_QR(again.get()), kNoErr);
  EXPECT_EQ(again->errorLevel, 3);
  EXPECT_EQ(again->linkMaxColumn, 3);

  ASSERT_EQ(setupDefaultParms_MicroQR(mqr.get()), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QUOX5_PST_MicroQR.txt"));
  EXPECT_STREQ(mqr->data, "12345");
  EXPECT_EQ(mqr->quietModuleWidth, 2);
}

TEST_F(QRKind, MakeUpMarksTheDataReadyAndFillsTheDataArea) {
  type(*qr, "HELLO WORLD 0123456789");
  qr->linkCount = 3;
  long capacity = 0, used = 0;
  ASSERT_TRUE(makeupCode_QR(qr.get(), &capacity, &used));
  EXPECT_EQ(readyMark(*qr), "?");
  EXPECT_EQ(qr->appliedLinkCount, 3);
  const QRCode code = makeupCode_QR(qr.get());
  EXPECT_EQ(code.parts.size(), 3u);
  std::string joined;
  for (const auto& p : code.parts) joined.append(p.begin(), p.end());
  EXPECT_EQ(joined, "HELLO WORLD 0123456789");
  EXPECT_EQ(std::string(code.message.begin(), code.message.end()), joined);
  EXPECT_GT(qr->appliedVersion, 0);
}

TEST_F(QRKind, MakeUpRefusesDataThatCannotBeEncoded) {
  struct Case {
    const char* name;
    std::string data;
    short linkCount, mode, gs1;
  };
  const std::vector<Case> cases = {
      {"link count 0", "ABC", 0, -2, 0},
      {"link count 17", "ABC", 17, -2, 0},
      {"letters in numeric mode", "12A", 1, 2, 0},
      {"kanji in JIS X 0201 mode", "漢字", 1, 5, 0},
      {"GS1 without structure", "(1234567)AB", 1, -2, 1},
      {"too long for one symbol", std::string(3000, 'x'), 1, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(*qr, c.data);
    qr->linkCount = c.linkCount;
    qr->mode = c.mode;
    qr->GS1QR_f = c.gs1;
    long capacity = 0, used = 0;
    EXPECT_FALSE(makeupCode_QR(qr.get(), &capacity, &used));
    EXPECT_EQ(readyMark(*qr), "");
  }
}

TEST_F(QRKind, MicroQRMakeUpChoosesTheSmallestVersion) {
  struct Case {
    const char* data;
    short level, mode;
    bool ok;
    short version;
  };
  const Case cases[] = {{"12345", 0, -2, true, 1},     {"123456", 0, -2, true, 2}, {"AB", 0, -2, true, 2},
                        {"ab", 0, -2, true, 3},        {"", 0, -2, false, -1},     {"12A", 0, 2, false, -1},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, -2, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    type(*mqr, c.data);
    mqr->errorLevel = c.level;
    mqr->mode = c.mode;
    mqr->appliedVersion = -1;
    long capacity = 0, used = 0;
    EXPECT_EQ(makeupCode_MicroQR(mqr.get(), &capacity, &used), c.ok);
    EXPECT_EQ(readyMark(*mqr), c.ok ? "?" : "");
    EXPECT_EQ(mqr->appliedVersion, c.version);
  }
}

TEST_F(QRKind, TagsRoundTripEveryField) {
  unusualQR(*qr);
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_QR(art, qr.get()), kNoErr);
  auto back = std::make_unique<_Params_QR_>();
  ASSERT_EQ(getTagParams_QR(art, back.get(), false), kNoErr);
  expectSameQR(*qr, *back);
  int16_t code = -1;
  ASSERT_EQ(getBarcodeKind(art, &code), kNoErr);
  EXPECT_EQ(code, 16);
}

TEST_F(QRKind, TagsKeepLongDataWhole) {
  const std::string long_(5000, 'Q');
  std::strcpy(qr->data, long_.c_str());
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_QR(art, qr.get()), kNoErr);
  auto back = std::make_unique<_Params_QR_>();
  ASSERT_EQ(getTagParams_QR(art, back.get(), true), kNoErr);
  EXPECT_EQ(std::string(back->data), long_);
  EXPECT_EQ(std::string(back->dataUTF8), long_);
}

TEST_F(QRKind, OldModeNumberingIsWrittenAndReadWhenTheNewKeyIsMissing) {
  struct Case {
    short mode, execMode, oldWritten;
  };
  for (const Case c : {Case{4, 4, -1}, Case{5, 4, 2}, Case{6, 5, 3}, Case{-2, 0, -1}, Case{-1, 1, -2}}) {
    SCOPED_TRACE(c.mode);
    qr->mode = c.mode;
    qr->execMode = c.execMode;
    AIArtHandle art = group();
    ASSERT_EQ(setTagParams_QR(art, qr.get()), kNoErr);
    int16_t old = 99;
    ASSERT_EQ(getTagShort(art, "E", &old), kNoErr);
    EXPECT_EQ(old, c.oldWritten);
  }
  struct Back {
    short oldMode, mode;
  };
  for (const Back b : {Back{2, 5}, Back{3, 6}, Back{-1, -2}, Back{-2, -1}, Back{0, 2}}) {
    SCOPED_TRACE(b.oldMode);
    AIArtHandle art = group();
    ASSERT_EQ(setTagParams_QR(art, qr.get()), kNoErr);
    ASSERT_EQ(sAITag->DeleteTag(art, "J"), kNoErr);
    ASSERT_EQ(setTagShort(art, "E", b.oldMode), kNoErr);
    auto back = std::make_unique<_Params_QR_>();
    ASSERT_EQ(getTagParams_QR(art, back.get(), false), kNoErr);
    EXPECT_EQ(back->mode, b.mode);
  }
}

TEST_F(QRKind, LegacyTagsAreReadThroughTheLongKeys) {
  AIArtHandle art = group();
  ASSERT_EQ(setTagChar(art, "ZLM_kvrpd_QR__", "QUOX3"), kNoErr);
  const char* shorts[][2] = {{"A", "1"}, {"B", "2"}, {"C", "-2"}, {"D", "3"}, {"F", "1"}, {"I", "5"},
                             {"K", "0"}, {"E", "2"}, {"q", "3"}, {"f", "4"}};
  for (auto& kv : shorts)
    ASSERT_EQ(setTagChar(art, (std::string("ZLM_kvrpd_QR_") + kv[0]).c_str(), kv[1]), kNoErr);
  ASSERT_EQ(setTagChar(art, "ZLM_kvrpd_QR_H", "LEGACY"), kNoErr);
  ASSERT_EQ(setTagBool(art, "ZLM_kvrpd_QR_T", true), kNoErr);
  ASSERT_EQ(setTagAIReal(art, "T0", 0.25), kNoErr);  // two-letter keys stand as they are
  ASSERT_EQ(setTagBool(art, "A2", true), kNoErr);
  ASSERT_EQ(setTagAIReal(art, "ZLM_kvrpd_QR_G", 25.4 / 72 * 3), kNoErr);
  ASSERT_EQ(getTagParams_QR(art, qr.get(), false), kNoErr);
  EXPECT_EQ(qr->errorLevel, 2);
  EXPECT_EQ(qr->versionModel2, 3);
  EXPECT_EQ(qr->quietModuleWidth, 5);
  EXPECT_EQ(qr->mode, 5);
  EXPECT_EQ(qr->moduleShape, 3);
  EXPECT_EQ(qr->textAlign, 4);
  EXPECT_STREQ(qr->data, "LEGACY");
  EXPECT_EQ(qr->frameOpaque_f, 1);
  EXPECT_DOUBLE_EQ(qr->frameOpacity, 0.25);
  EXPECT_EQ(qr->symbolReverse_f, 1);
  EXPECT_NEAR(qr->moduleSize, 3.0, 1e-5);
}

TEST_F(QRKind, MobileFormatsKeepTheirDataUnderPAndAMissingDataTagIsReported) {
  qr->formatType = 5;
  std::strcpy(qr->formatData, "MEBKM:TITLE:x;;");
  std::strcpy(qr->data, "kept");
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_QR(art, qr.get()), kNoErr);
  const char* value = nullptr;
  EXPECT_NE(sAITag->GetTag(art, "H", kTagString, &value), kNoErr);
  auto back = std::make_unique<_Params_QR_>();
  std::strcpy(back->data, "old");
  ASSERT_EQ(getTagParams_QR(art, back.get(), false), kNoErr);
  EXPECT_STREQ(back->formatData, "MEBKM:TITLE:x;;");
  EXPECT_STREQ(back->data, "old");

  ASSERT_EQ(sAITag->DeleteTag(art, "P"), kNoErr);
  EXPECT_EQ(getTagParams_QR(art, back.get(), false), kDataTagMissingErr);
  EXPECT_EQ(back->quietModuleWidth, qr->quietModuleWidth);  // the rest is still read
}

TEST_F(QRKind, PresetBlocksRoundTripAndDefaultSettingResets) {
  unusualQR(*qr);
  std::strcpy(qr->dataUTF8, qr->data);
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_QR(block.data(), qr.get());
  auto back = std::make_unique<_Params_QR_>();
  getPresetBlockData_QR(block.data(), back.get(), 1);
  expectSameQR(*qr, *back);
  EXPECT_STREQ(back->dataUTF8, qr->dataUTF8);

  auto reset = std::make_unique<_Params_QR_>();
  reset->GS1QR_f = 1;
  getPresetBlockData_QR(block.data(), reset.get(), -2);
  EXPECT_EQ(reset->mode, -2);
  EXPECT_EQ(reset->moduleShape, 1);
  EXPECT_EQ(reset->GS1QR_f, 1);
  EXPECT_EQ(reset->GS1TextLines_f, 1);
  EXPECT_STREQ(reset->dataUTF8, qrSampleData(true));
  EXPECT_EQ(reset->textAlign, 9);
  EXPECT_DOUBLE_EQ(reset->moduleSize, 1.0);
  EXPECT_EQ(reset->text_f, 1);
  EXPECT_EQ(reset->exceptChars[0], 0);
  EXPECT_EQ(reset->errorLevel, 3);  // taken from the block

  setTagValue_toBlockData(block.data(), "X", kPresetShort, &qr->type);  // keeps the block valid
  std::string noShape(block.data());
  noShape.erase(noShape.find("q\t"), noShape.find('\r', noShape.find("q\t")) - noShape.find("q\t") + 1);
  auto square = std::make_unique<_Params_QR_>();
  getPresetBlockData_QR(noShape.c_str(), square.get(), 1);
  EXPECT_EQ(square->moduleShape, 0);
}

TEST_F(QRKind, MicroQRTagsAndPresetsRoundTrip) {
  initBCColor(mqr->head.colors);
  mqr->errorLevel = 1;
  mqr->version = 2;
  mqr->mode = 3;
  mqr->moduleSize = 1.75;
  mqr->moduleShape = 3;
  std::strcpy(mqr->data, "ABC");
  std::strcpy(mqr->dataUTF8, "ABC");
  mqr->widthAdjust = 12;
  mqr->quietModuleWidth = 3;
  mqr->maskPattern = 2;
  mqr->frameOpaque_f = 1;
  mqr->frameOpacity = 0.75;
  mqr->textAlign = 7;
  mqr->tHScale = 80;
  mqr->symbolReverse_f = 1;
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_MicroQR(art, mqr.get()), kNoErr);
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_MicroQR(block.data(), mqr.get());
  for (int source = 0; source < 2; ++source) {
    SCOPED_TRACE(source == 0 ? "tags" : "preset");
    auto b = std::make_unique<_Params_MicroQR_>();
    if (source == 0)
      ASSERT_EQ(getTagParams_MicroQR(art, b.get(), false), kNoErr);
    else
      getPresetBlockData_MicroQR(block.data(), b.get(), 1);
    EXPECT_EQ(b->errorLevel, 1);
    EXPECT_EQ(b->version, 2);
    EXPECT_EQ(b->mode, 3);
    EXPECT_NEAR(b->moduleSize, 1.75, 1e-6);
    EXPECT_EQ(b->moduleShape, 3);
    EXPECT_STREQ(b->data, "ABC");
    EXPECT_STREQ(b->dataUTF8, "ABC");
    EXPECT_NEAR(b->widthAdjust, 12, 1e-6);
    EXPECT_EQ(b->quietModuleWidth, 3);
    EXPECT_EQ(b->maskPattern, 2);
    EXPECT_EQ(b->frameOpaque_f, 1);
    EXPECT_NEAR(b->frameOpacity, 0.75, 1e-6);
    EXPECT_EQ(b->textAlign, 7);
    EXPECT_NEAR(b->tHScale, 80, 1e-6);
    EXPECT_EQ(b->symbolReverse_f, 1);
  }
  auto reset = std::make_unique<_Params_MicroQR_>();
  getPresetBlockData_MicroQR(block.data(), reset.get(), -2);
  EXPECT_EQ(reset->mode, -2);
  EXPECT_EQ(reset->moduleShape, 1);
  EXPECT_EQ(reset->textAlign, 9);
  EXPECT_EQ(reset->frameOpacity, 0);
  EXPECT_EQ(reset->version, 2);
  EXPECT_EQ(reset->quietModuleWidth, 3);

  ASSERT_EQ(sAITag->DeleteTag(art, "H"), kNoErr);
  auto missing = std::make_unique<_Params_MicroQR_>();
  EXPECT_EQ(getTagParams_MicroQR(art, missing.get(), false), kDataTagMissingErr);
  EXPECT_EQ(missing->version, 2);
}

TEST_F(QRKind, MicroQRLegacyTagsUseTheLongKeys) {
  AIArtHandle art = group();
  ASSERT_EQ(setTagChar(art, "ZLM_kvrpd_MicroQR__", "OLD"), kNoErr);
  for (auto kv : std::vector<std::pair<const char*, const char*>>{
           {"B", "0"}, {"C", "1"}, {"I", "2"}, {"K", "2"}, {"E", "-2"}, {"H", "987"}})
    ASSERT_EQ(setTagChar(art, (std::string("ZLM_kvrpd_MicroQR_") + kv.first).c_str(), kv.second), kNoErr);
  ASSERT_EQ(setTagBool(art, "ZLM_kvrpd_MicroQR_N", false), kNoErr);
  ASSERT_EQ(getTagParams_MicroQR(art, mqr.get(), false), kNoErr);
  EXPECT_EQ(mqr->mode, -1);
  EXPECT_EQ(mqr->version, 1);
  EXPECT_STREQ(mqr->data, "987");
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

// The open-file dialog answers with the path the test sets.
std::string gChosenPath;
ASErr gDialogStatus = kNoErr;
std::string gDialogTitle, gDialogFilter;

AIErr fakeFileDialog(const char* title, const AIFileDialogFilters* filters, ai::FilePath& path) {
  gDialogTitle = title;
  gDialogFilter = filters && !filters->Filters().empty() ? filters->Filters()[0].pattern : "";
  if (gDialogStatus) return gDialogStatus;
  path = ai::FilePath(gChosenPath);
  return kNoErr;
}

class QRFile : public QRKindTest {
 protected:
  void SetUp() override {
    QRKindTest::SetUp();
    saved_ = sAIUser;
    suite_.GetFileDialog = fakeFileDialog;
    sAIUser = &suite_;
    gDialogStatus = kNoErr;
  }
  void TearDown() override {
    sAIUser = saved_;
    QRKindTest::TearDown();
  }
  std::string write(const std::string& bytes) {
    const std::string p = (dir_ / "data.txt").string();
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return p;
  }
  AIUserSuite suite_{};
  const AIUserSuite* saved_ = nullptr;
};

TEST_F(QRFile, BytesOfTheChosenFileBecomeTheWorkBuffer) {
  gChosenPath = write("\xEF\xBB\xBF" "A\r\nB");
  ai_int32 encoding = 0;
  const auto detect = [](const std::string&, ai_int32* e, bool* bom) {
    *e = 1;
    *bom = true;
    return MakeFourCC("!eOF");
  };
  QRDataFile file;
  ASSERT_EQ(readFile_QR(false, &encoding, detect, &file), kNoErr);
  EXPECT_EQ(encoding, 1);
  EXPECT_EQ(file.bytes, "A\r\nB");
  EXPECT_EQ(file.path, gChosenPath);
  EXPECT_EQ(gDialogTitle, "読み込むファイルを開いてください。");
  EXPECT_EQ(gDialogFilter, "*.txt;*.tab;*.csv");

  // All types: no detection, the mark stays in the data.
  ASSERT_EQ(readFile_QR(true, &encoding, detect, &file), kNoErr);
  EXPECT_EQ(gDialogFilter, "*");
  EXPECT_EQ(file.bytes.size(), 7u);
}

TEST_F(QRFile, LongFilesAreCutAtTheBufferAndFailuresGiveTheirStatus) {
  gChosenPath = write(std::string(70000, 'x'));
  QRDataFile file;
  ASSERT_EQ(readFile_QR(true, nullptr, nullptr, &file), kNoErr);
  EXPECT_EQ(file.bytes, std::string(65535, 'x'));

  gChosenPath = (dir_ / "missing.txt").string();
  EXPECT_EQ(readFile_QR(true, nullptr, nullptr, &file), MakeFourCC("!oPn"));
  gDialogStatus = kFileDialogCanceledErr;
  EXPECT_EQ(readFile_QR(true, nullptr, nullptr, &file), kFileDialogCanceledErr);
  EXPECT_EQ(file.bytes.size(), 65535u);  // a failed read leaves what was read before
}

TEST(QRModeMarks, ResetModeDataFillsOnlyPositiveCounts) {
  uint8_t marks[4] = {1, 1, 1, 1};
  resetModeData(marks, 3, 4);
  resetModeData(marks, 0, 9);
  resetModeData(marks, -2, 9);
  EXPECT_EQ(std::vector<uint8_t>(marks, marks + 4), (std::vector<uint8_t>{4, 4, 4, 1}));
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

TEST_F(QRKind, ALinkCountOfZeroFromATagOrPresetIsRefused) {
  type(*qr, "LINKS");
  qr->linkCount = 0;
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_QR(art, qr.get()), kNoErr);
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_QR(block.data(), qr.get());
  for (int source = 0; source < 2; ++source) {
    SCOPED_TRACE(source == 0 ? "tag" : "preset");
    auto r = std::make_unique<_Params_QR_>();
    if (source == 0)
      ASSERT_EQ(getTagParams_QR(art, r.get(), false), kNoErr);
    else
      getPresetBlockData_QR(block.data(), r.get(), 1);
    EXPECT_EQ(r->linkCount, 0);
    std::strcpy(r->data, r->dataUTF8);
    long capacity = 0, used = 0;
    EXPECT_FALSE(makeupCode_QR(r.get(), &capacity, &used));
    EXPECT_EQ(readyMark(*r), "");
  }
}

}  // namespace
}  // namespace quox::test
