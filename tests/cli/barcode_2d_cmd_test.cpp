// `quox barcode` for QR Code, Micro QR Code, Data Matrix and PDF417: each made
// through its page and read from the PNG by zxing-cpp; the kinds and settings no
// reader here knows (Model 1, compact PDF417) are checked by their structure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

using quox::test::Decoded;
using quox::test::GrayImage;

class Quox2DBarcode : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_2d_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR",
           (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Makes kind from args (DATA or --data-file among them) into a PNG; the exit code.
  // DATA, when a case ends with it, goes right after the kind: --set takes the values that follow it.
  int make(const std::string& kind, std::vector<std::string> args, const std::string& name, std::string* err = nullptr) {
    const bool endsWithData = !args.empty() && (args.size() == 1 || args[args.size() - 2] != "--data-file");
    if (endsWithData && args.back().rfind("--", 0) != 0) std::rotate(args.rbegin(), args.rbegin() + 1, args.rend());
    args.insert(args.begin(), {"barcode", kind});
    args.insert(args.end(), {"--set", kind == "pdf417" ? "moduleWidth=2 pt" : "moduleSize=2 pt", "--dpi", "100", "-o"});
    args.push_back((dir_ / name).string());
    std::string e;
    const int code = quox::cli_testing::runQuox(args, &e);
    if (err) *err = e;
    return code;
  }
  // zxing-cpp finds a small Data Matrix on a mostly empty sheet only when it is cut
  // to what is inked, with white around.
  std::vector<Decoded> read(const std::string& name) const {
    GrayImage img;
    if (!quox::test::readPng((dir_ / name).string(), img)) return {};
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y) < 128) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    const int margin = 40;
    GrayImage inked(x1 - x0 + 1 + 2 * margin, y1 - y0 + 1 + 2 * margin);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) inked.pixels[size_t(y - y0 + margin) * inked.width + (x - x0 + margin)] = img.at(x, y);
    return quox::test::readWithZXing(inked);
  }
  std::string file(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  static std::string texts(const std::vector<Decoded>& found) {
    std::string s;
    for (const auto& d : found) s += d.format + ":" + d.text + " ";
    return s;
  }
  // The width of what is inked, in pixels.
  int inkWidth(const std::string& name) const {
    GrayImage img;
    if (!quox::test::readPng((dir_ / name).string(), img)) return -1;
    int x0 = img.width, x1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y) < 128) x0 = std::min(x0, x), x1 = std::max(x1, x);
    return x1 < 0 ? 0 : x1 - x0 + 1;
  }
  std::filesystem::path dir_;
};

struct ReadCase {
  const char* name;
  const char* kind;
  std::vector<std::string> args;
  const char* format;  // zxing's name
  std::string text;    // what zxing gives
  std::string bytes;   // the raw bytes, where they matter (Shift_JIS kanji)
};

class Quox2DReads : public Quox2DBarcode, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Quox2DReads, TheFileDecodes) {
  const ReadCase& c = GetParam();
  std::string err;
  ASSERT_EQ(make(c.kind, c.args, "out.png", &err), 0) << err;
  const auto found = read("out.png");
  bool seen = false;
  for (const Decoded& d : found)
    if (d.format == c.format && d.text == c.text && (c.bytes.empty() || d.bytes == c.bytes)) seen = true;
  EXPECT_TRUE(seen) << texts(found);
}

const std::string kKanjiSJIS = "\x8A\xBF\x8E\x9A";  // 漢字 in Shift_JIS

INSTANTIATE_TEST_SUITE_P(
    Kinds, Quox2DReads,
    ::testing::Values(
        ReadCase{"QRUtf8", "qr", {"Hello, QR"}, "QRCode", "Hello, QR", ""},
        ReadCase{"QRRecommendedKanji", "qr", {"--set", "mode=推奨（漢字モード含む）", "漢字"}, "QRCode", "漢字", kKanjiSJIS},
        ReadCase{"QRAutomaticShiftJIS", "qr", {"--set", "mode=UTF-8 または Shift_JIS", "漢字"}, "QRCode", "漢字",
                 kKanjiSJIS},
        ReadCase{"QRAutomaticUtf8", "qr", {"--set", "mode=UTF-8 または Shift_JIS", "é√"}, "QRCode", "é√",
                 "\xC3\xA9\xE2\x88\x9A"},
        ReadCase{"QRNumeric", "qr", {"--set", "mode=数字", "0123456789"}, "QRCode", "0123456789", ""},
        ReadCase{"QRAlphanumeric", "qr", {"--set", "mode=英数字", "QUOX-6 $%"}, "QRCode", "QUOX-6 $%", ""},
        ReadCase{"QRByte", "qr", {"--set", "mode=8ビットバイト", "bytes"}, "QRCode", "bytes", ""},
        ReadCase{"QRKanjiMode", "qr", {"--set", "mode=漢字", "漢字"}, "QRCode", "漢字", kKanjiSJIS},
        ReadCase{"QRLineBreaks", "qr", {"--set", "textBreakHandle=LF", "A\r\nB"}, "QRCode", "A\nB", ""},
        ReadCase{"QRDescriptors", "qr", {"A<CR><LF>B"}, "QRCode", "A\r\nB", ""},
        ReadCase{"QRMaskAfterData", "qr", {"--set", "maskPattern=5", "MASK"}, "QRCode", "MASK", ""},
        ReadCase{"QRLevelH", "qr", {"--set", "errorLevel=H (30%)", "LEVEL"}, "QRCode", "LEVEL", ""},
        ReadCase{"MicroQR", "microqr", {"12345"}, "MicroQRCode", "12345", ""},
        ReadCase{"MicroQRText", "microqr", {"--set", "selectedVersion=M4", "--set", "errorLevel=Q (25%)", "MICRO QR"}, "MicroQRCode", "MICRO QR", ""},
        ReadCase{"DataMatrixSquare", "datamatrix", {"--set", "squareSymbolSize=22 x 22", "Square"}, "DataMatrix",
                 "Square", ""},
        ReadCase{"DataMatrixRectangle", "datamatrix", {"--set", "symbolShape=長方形", "Rectangle"}, "DataMatrix",
                 "Rectangle", ""},
        ReadCase{"PDF417FixedColumnsLevel", "pdf417",
                 {"--set", "symbolColumnCount=4", "--set", "errorLevel=3", "--set", "text_f=off", "PDF417 fixed"},
                 "PDF417", "PDF417 fixed", ""},
        ReadCase{"PDF417FixedRows", "pdf417", {"--set", "symbolRowCount=12", "--set", "text_f=off", "PDF417 rows"},
                 "PDF417", "PDF417 rows", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// GS1 switches go before the data (they load their sample); the AIs keep their brackets.
TEST_F(Quox2DBarcode, GS1SymbolsCarryTheirSymbologyIdentifier) {
  struct {
    const char* kind;
    const char* gs1;
    const char* format;
    const char* identifier;
  } rows[] = {{"qr", "GS1QR_f=on", "QRCode", "]Q3"}, {"datamatrix", "GS1DataMatrix_f=on", "DataMatrix", "]d2"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    std::string err;
    ASSERT_EQ(make(r.kind, {"--set", r.gs1, "(01)04912345123459(10)ABC123"}, "gs1.png", &err), 0) << err;
    const auto found = read("gs1.png");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].format, r.format);
    EXPECT_EQ(found[0].symbologyId, r.identifier);
    EXPECT_NE(found[0].text.find("0104912345123459"), std::string::npos) << found[0].text;
    EXPECT_NE(found[0].text.find("ABC123"), std::string::npos) << found[0].text;
  }
}

// A structured-append set is one file holding every linked symbol.
TEST_F(Quox2DBarcode, LinkedSymbolsShareOneFileWithIndexCountAndParity) {
  std::string err;
  const std::string data(120, 'L');
  ASSERT_EQ(make("qr", {"--set", "linkCount=3", "--set", "version=3", data}, "linked.png", &err), 0) << err;
  const auto found = read("linked.png");
  std::vector<int> indexes;
  for (const Decoded& d : found) {
    ASSERT_EQ(d.format, "QRCode");
    EXPECT_EQ(d.sequenceSize, 3);
    EXPECT_EQ(d.sequenceId, found[0].sequenceId);  // one parity for the whole message
    indexes.push_back(d.sequenceIndex);
  }
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2})) << texts(found);
}

// Compact PDF417 drops the right row indicator and ends with a one-module stop: 34
// modules narrower (1 pixel a module at 72 dpi and a 1 pt module).
TEST_F(Quox2DBarcode, CompactPDF417IsThirtyFourModulesNarrower) {
  for (bool compact : {false, true}) {
    std::vector<std::string> args = {"barcode", "pdf417", "COMPACT", "--set", "text_f=off", "--set", "symbolColumnCount=3"};
    if (compact) args.insert(args.end(), {"--set", "compactPDF417_f=on"});
    args.insert(args.end(), {"--dpi", "72", "-o", (dir_ / (compact ? "c.png" : "f.png")).string()});
    std::string err;
    ASSERT_EQ(quox::cli_testing::runQuox(args, &err), 0) << err;
  }
  EXPECT_EQ(inkWidth("f.png") - inkWidth("c.png"), 34);
}

// Model 1 has no reader here: its symbol is 4v + 17 modules wide like Model 2's.
TEST_F(Quox2DBarcode, Model1IsMadeAtItsVersionSize) {
  std::vector<std::string> args = {"barcode", "qr", "MODEL1", "--set", "type=モデル1", "--set", "version=3", "--set",
                                   "text_f=off", "--set", "quietModuleWidth=0", "--dpi", "72",
                                   "-o", (dir_ / "m1.png").string()};
  std::string err;
  ASSERT_EQ(quox::cli_testing::runQuox(args, &err), 0) << err;
  EXPECT_EQ(inkWidth("m1.png"), 4 * 3 + 17);
}

// --data-file goes through the read-file button: UTF-8 with or without its
// byte-order mark, Shift_JIS, and standard input.
TEST_F(Quox2DBarcode, DataFilesInEveryEncodingAndFromStandardInput) {
  struct {
    const char* name;
    std::string bytes;
  } rows[] = {{"utf8.txt", "漢字 QR"}, {"bom.txt", "\xEF\xBB\xBF漢字 QR"}, {"sjis.txt", kKanjiSJIS + " QR"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string err;
    ASSERT_EQ(make("qr", {"--data-file", file(r.name, r.bytes)}, "file.png", &err), 0) << err;
    const auto found = read("file.png");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].text, "漢字 QR");
  }
  std::istringstream in("12345");
  auto* old = std::cin.rdbuf(in.rdbuf());
  std::string err;
  const int code = make("microqr", {"--data-file", "-"}, "stdin.png", &err);
  std::cin.rdbuf(old);
  ASSERT_EQ(code, 0) << err;
  const auto found = read("stdin.png");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].text, "12345");
}

// Bad input: the page's message or a usage error, a non-zero exit, and no file.
TEST_F(Quox2DBarcode, BadInputWritesNoFile) {
  struct {
    const char* kind;
    std::vector<std::string> args;
    int code;
    const char* says;
  } rows[] = {
      {"microqr", {std::string(40, 'A')}, 1, "入力データが正しくありません"},
      {"pdf417", {"--set", "symbolRowCount=3", "--set", "symbolColumnCount=1", std::string(400, 'x')}, 1,
       "too long for PDF417: 3 rows of 1 column hold 3 codewords"},
      {"qr", {"--set", "mode=数字", "ABC"}, 1, "character not allowed in the chosen encoding mode: 'A' 'B' 'C'"},
      {"qr", {"\xFF\xFE bytes"}, 2, "not UTF-8"},
      {"qr", {"--data-file", "/nonexistent/data.txt"}, 1, "no data file"},
      {"datamatrix", {"--data-file", "x.txt"}, 2, "reads no data file"},
      {"qr", {std::string(65535, '1')}, 1, "データが長過ぎます"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.kind) + " " + r.args.back().substr(0, 20));
    std::string err;
    EXPECT_EQ(make(r.kind, r.args, "bad.png", &err), r.code);
    EXPECT_NE(err.find(r.says), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.png"));
  }
  std::string err;
  EXPECT_EQ(quox::cli_testing::runQuox({"barcode", "qr", "x", "--data-file", file("d.txt", "x"), "-o",
                                        (dir_ / "bad.png").string()},
                                       &err),
            2);
}

// The text-position menu's items put the text where they say: below under the symbol,
// at the left before it, at the right after it (compared with "上左", above at the left).
TEST_F(Quox2DBarcode, TextPositionItemsPlaceTheTextWhereTheySay) {
  struct Kind {
    const char* kind;
    const char* data;
  };
  const Kind kinds[] = {{"qr", "QUOX6"}, {"microqr", "12345"}, {"datamatrix", "QUOX6"}, {"pdf417", "QUOX6"}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    // The text's anchor in the saved document, points with y upwards.
    auto anchor = [&](const std::string& item, double* x, double* y) {
      const std::filesystem::path svg = dir_ / (std::string(k.kind) + ".svg");
      std::string err;
      ASSERT_EQ(quox::cli_testing::runQuox({"barcode", k.kind, k.data, "--set", "text_f=on", "--set",
                                            "textAlign=" + item, "-o", svg.string()},
                                           &err),
                0)
          << err;
      std::ifstream in(svg);
      const std::string doc((std::istreambuf_iterator<char>(in)), {});
      const std::regex text("<text[^>]* q:matrix=\"[-0-9.e]+ [-0-9.e]+ [-0-9.e]+ [-0-9.e]+ ([-0-9.e]+) ([-0-9.e]+)\"");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(doc, m, text)) << item;
      *x = std::stod(m[1].str());
      *y = std::stod(m[2].str());
    };
    double x0 = 0, y0 = 0, x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(anchor("上左", &x0, &y0));
    ASSERT_NO_FATAL_FAILURE(anchor("下左", &x, &y));
    EXPECT_NEAR(x, x0, 1e-6);
    EXPECT_LT(y, y0);
    ASSERT_NO_FATAL_FAILURE(anchor("左上", &x, &y));
    EXPECT_LT(x, x0);
    EXPECT_LT(y, y0);
    ASSERT_NO_FATAL_FAILURE(anchor("右上", &x, &y));
    EXPECT_GT(x, x0);
    EXPECT_LT(y, y0);
  }
}

}  // namespace
