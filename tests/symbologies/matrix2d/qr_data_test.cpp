// QR Code and Micro QR data preparation: character sets, descriptors, line
// breaks, GS1 translation, and made-up messages read back by zxing-cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_matrix.h"
#include "tests/support/symbol_reader.h"

namespace quox::qr {
namespace {

std::string general(const std::string& text, short handle) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(ctrlDescriptorToCode_GeneralQR(text, handle, {}, out));
  return std::string(out.begin(), out.end());
}

TEST(QRDataTranslation, DescriptorsAreCodesAndLineBreaksFollowTheHandling) {
  for (short h = 0; h <= 3; ++h) EXPECT_EQ(general("A<CR><LF>B", h), "A\r\nB") << h;
  EXPECT_EQ(general("A\r\nB", 0), "A\rB");
  EXPECT_EQ(general("A\r\nB", 1), "A\nB");
  EXPECT_EQ(general("A\r\nB", 2), "A\r\nB");
  EXPECT_EQ(general("A\n\rB\nC", 2), "A\r\nB\r\nC");
  EXPECT_EQ(general("A\n\rB", 3), "A\n\rB");  // any other handling keeps them as typed
}

TEST(QRDataTranslation, BothDescriptorTablesAndUnknownNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<TAB>", "\t"},       {"<HT>", "\t"},   {"<IS1>", "\x1F"}, {"<US>", "\x1F"},
      {"<DEL>", "\x7F"},     {"<NUL>", std::string(1, '\0')},      {"<FOO>", "<FOO>"},
      {"a<b", "a<b"},        {"<", "<"},       {"<AB>x", "<AB>x"}, {"<GS>", "\x1D"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(general(in, 2), out) << in;
}

TEST(QRDataTranslation, LineBreakExpansionBeyondTheWorkBufferIsRefused) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(ctrlDescriptorToCode_GeneralQR(std::string(32768, '\n'), 2, {}, out));
  EXPECT_EQ(out.size(), 65536u);
  EXPECT_FALSE(ctrlDescriptorToCode_GeneralQR(std::string(32769, '\n'), 2, {}, out));
  QRMakeupResult r;
  EXPECT_FALSE(makeupQRMessage(std::string(40000, '\n'), QRMakeupOptions{}, r));
}

std::string gs1(std::string text, std::string_view except = {}, int* sepOut = nullptr, bool* okOut = nullptr) {
  std::vector<uint8_t> out;
  int sep = -1;
  const bool ok = ctrlDescriptorToCode_GS1QR(text, 2, except, sep, out);
  if (sepOut) *sepOut = sep;
  if (okOut) *okOut = ok;
  return ok ? std::string(out.begin(), out.end()) : "<fail>";
}

TEST(QRDataGS1, BracketedElementStrings) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(01)0490123456789(17)060721", "010490123456789417060721"},  // check digit inserted
      {"(01)04901234567890(17)060721", "010490123456789417060721"},  // and corrected
      {"(10)AB(21)12", "10AB%2112"},
      {"(21)12(10)AB", "2112%10AB"},
      {"(17)060721(10)AB", "1706072110AB"},  // (17) has a predefined length
      {"(10)AB(21)", "10AB%21"},
      {"10 AB 21 12", "10AB%2112"},
      {"[10]AB[21]12", "10AB%2112"},
      {"(10)A%B", "10A%%B"},
      {"10)", "10"},
      {"(1234567)AB", "<fail>"},
      {"(10", "<fail>"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(gs1(in), out) << in;
}

TEST(QRDataGS1, RawElementStringsAndTheSeparatorFound) {
  int sep = -1;
  EXPECT_EQ(gs1("0104901234567894", {}, &sep), "0104901234567894");
  EXPECT_EQ(sep, 0);
  EXPECT_EQ(gs1("010490123456789" "8200HTTPS:EXAMPLE"), "0104901234567894" "8200HTTPS:EXAMPLE");
  EXPECT_EQ(gs1("0104901234567890" "8200HTTPS:EXAMPLE"), "0104901234567894" "8200HTTPS:EXAMPLE");
  // A "/" or "." would be taken for the AI separator, and the 19-character
  // first AI text then fails the bracketed walk.
  EXPECT_EQ(gs1("010490123456789" "8200https://example.com"), "<fail>");
  gs1("(01)04901234567894", {}, &sep);
  EXPECT_EQ(sep, '(');
}

TEST(QRDataGS1, ExceptCharactersLeaveGs1DataOnly) {
  EXPECT_EQ(gs1("(01) 0490-1234-5678-94 (10) AB", " -"), "010490123456789410AB");
  QRMakeupOptions o;
  o.exceptChars = " -";
  QRMakeupResult r;
  ASSERT_TRUE(makeupQRMessage("12 34-5", o, r));
  EXPECT_EQ(std::string(r.message.begin(), r.message.end()), "12 34-5");
}

TEST(QRDataReverse, ControlBytesShowAsDescriptors) {
  struct Case {
    std::string in;
    short handle;
    bool drop;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"A\rB", 2, false, "A<CR><LF>B"}, {"A\rB", 1, false, "A<LF>B"},   {"A\rB", 0, false, "A<CR>B"},
      {"A\nB", 0, false, "A<CR>B"},     {"A\nB", 3, false, "A<LF>B"},   {"A\r\nB", 1, false, "A<LF>B"},
      {"A\n\rB", 3, false, "A<LF><CR>B"}, {"\x01\x7F", 2, false, "<SOH><DEL>"}, {"a\\b", 2, true, "ab"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    EXPECT_TRUE(ctrlCodeToDescriptor(t, c.handle, c.drop) || !checkCtrlCodeIn(c.in, false));
    EXPECT_EQ(t, c.out) << c.in;
  }
  std::string huge(40000, '\x01');  // 200000 bytes of descriptors: cut to the buffer
  EXPECT_TRUE(ctrlCodeToDescriptor(huge, 2, false));
  EXPECT_EQ(huge.size(), 65535u);
  EXPECT_FALSE(checkCtrlCodeIn("plain", false));
  EXPECT_TRUE(checkCtrlCodeIn("a\\b", true));
}

TEST(QRDataCharset, ModeChoosesShiftJISOrUTF8) {
  struct Case {
    short mode;
    std::string in;
    bool ok;
    short exec;
    std::string out;
  };
  const std::string kanji = "\xE6\xBC\xA2\xE5\xAD\x97";  // 漢字
  const std::string kana = "\xEF\xBD\xB1";               // half-width katakana a
  const std::vector<Case> cases = {
      {0, kanji, true, kExecMixedKanji, "\x8A\xBF\x8E\x9A"},
      {0, "\xC2\xA5" "100", true, kExecMixed, "\xC2\xA5" "100"},  // yen sign stays UTF-8
      {0, "A" + kana, true, kExecMixed, "A" + kana},
      {-2, kanji, true, kExecMixed, kanji},
      {-1, kanji, true, kExecMixedKanji, "\x8A\xBF\x8E\x9A"},
      {-1, "a\\b", false, 0, "a\\b"},
      {5, "ABC" + kana, true, kExecByte, "ABC\xB1"},
      {5, kanji, false, 0, kanji},
      {6, kanji, true, kExecKanji, "\x8A\xBF\x8E\x9A"},
      {2, "123", true, kExecNumeric, "123"},
      {-1, "a\xFF\xFE", false, 0, "a\xFF\xFE"},  // not UTF-8: refused
      {6, "\xE6\xBC", false, 0, "\xE6\xBC"},      // a cut character: refused
      {0, "a\xFF", true, kExecMixed, "a\xFF"},       // automatic: kept as bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.in);
    std::string d = c.in;
    short exec = -9;
    EXPECT_EQ(convertQRCharset(c.mode, d, exec), c.ok);
    EXPECT_EQ(d, c.out);
    if (c.ok) {
      EXPECT_EQ(exec, c.exec);
    }
  }
}

TEST(QRDataModes, OldAndNewNumbering) {
  EXPECT_EQ(modeOld2New(2), 5);
  EXPECT_EQ(modeOld2New(3), 6);
  EXPECT_EQ(modeOld2New(-1), -2);
  EXPECT_EQ(execModeNew2UIModeOld(kExecByte, 4), -1);
  EXPECT_EQ(execModeNew2UIModeOld(kExecByte, 5), 2);
  EXPECT_EQ(UIMode2ExecMode(0), kExecByte);
  EXPECT_EQ(UIMode2ExecMode(6), kExecKanji);
}

std::vector<test::Decoded> readMadeUp(const QRMakeupResult& r, short level = 1) {
  QRSymbolOptions so{kModel2, level, r.check.appliedMode, 0, -2};
  std::vector<QRSymbol> syms;
  EXPECT_EQ(formQR(r.message.data(), r.message.size(), r.check, so, syms), kNoErr);
  return syms.empty() ? std::vector<test::Decoded>{} : test::readWithZXing(test::renderModules(syms[0].grid));
}

TEST(QRMakeup, TypedDataReadsBackThroughTheReader) {
  QRMakeupOptions o;
  o.mode = 0;
  QRMakeupResult r;
  const std::string text = "\xE6\xBC\xA2\xE5\xAD\x97 QR<CR><LF>2025";
  ASSERT_TRUE(makeupQRMessage(text, o, r));
  EXPECT_EQ(r.execMode, kExecMixedKanji);
  const auto read = readMadeUp(r);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].text, "\xE6\xBC\xA2\xE5\xAD\x97 QR\r\n2025");
}

TEST(QRMakeup, Gs1DataReadsBackWithFnc1AndPercent) {
  QRMakeupOptions o;
  o.GS1QR_f = 1;
  QRMakeupResult r;
  ASSERT_TRUE(makeupQRMessage("(01)0490123456789(10)ab%c(21)12", o, r));
  EXPECT_EQ(r.data, "(01)04901234567894(10)ab%c(21)12");
  EXPECT_EQ(r.gs1Separator, '(');
  QRSymbolOptions so{kModel2, 1, r.check.appliedMode, 1, -2};
  std::vector<QRSymbol> syms;
  ASSERT_EQ(formQR(r.message.data(), r.message.size(), r.check, so, syms), kNoErr);
  const auto read = test::readWithZXing(test::renderModules(syms[0].grid));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].symbologyId, "]Q3");
  EXPECT_EQ(read[0].bytes, "0104901234567894" "10ab%c\x1D" "2112");
}

TEST(MicroQRMakeup, DefaultsAndModes) {
  microqr::MicroQROptions o;
  MicroQRMakeupResult r;
  ASSERT_TRUE(makeupMicroQRMessage("12345", -2, 2, o, r));
  EXPECT_EQ(r.check.appliedVersion, 1);
  ASSERT_TRUE(makeupMicroQRMessage("ABC\xEF\xBD\xB1", 5, 2, o, r));
  EXPECT_EQ(r.execMode, kExecByte);
  EXPECT_GE(r.check.appliedVersion, 3);
  QRSymbol sym;
  ASSERT_EQ(microqr::formMicroQRSymbol(r.message.data(), r.message.size(), {0, -2, r.execMode, -2},
                                       r.check.appliedVersion, sym),
            kNoErr);
  const auto read = test::readWithZXing(test::renderModules(sym.grid, 6));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].bytes, "ABC\xB1");
  EXPECT_FALSE(makeupMicroQRMessage("\xE6\xBC\xA2", 5, 2, o, r));
  EXPECT_EQ(r.data, "\xE6\xBC\xA2");  // restored as typed
  EXPECT_FALSE(makeupMicroQRMessage("", -2, 2, o, r));
}

}  // namespace
}  // namespace quox::qr
