// Data Matrix data preparation: descriptors, Latin-1, GS1 brackets to FNC1 with check digits,
// display conversion, insertion labels, and typed text read back through zxing-cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "symbologies/matrix2d/dm_data.h"
#include "symbologies/matrix2d/dm_symbol.h"
#include "tests/support/symbol_reader.h"

namespace quox {
namespace {

const std::string kFNC1(1, char(232));

// The record's data field.
struct DataField {
  std::vector<char> buf = std::vector<char>(kDataSize_DataMatrix, 0);
  explicit DataField(const std::string& s) { std::memcpy(buf.data(), s.data(), std::min(s.size(), buf.size())); }
  char* data() { return buf.data(); }
  std::string text() const { return std::string(buf.data()); }
};

struct Converted {
  ASErr err;
  std::string raw;
  std::string data;  // the field afterwards
  int32_t separator;
};

Converted convert(const std::string& typed, bool gs1, const char* except = nullptr) {
  DataField f(typed);
  Converted c{};
  c.separator = -1;
  c.err = ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(gs1, f.data(), f.buf.size(), except, c.raw, &c.separator);
  c.data = f.text();
  return c;
}

struct Case {
  std::string typed;
  bool gs1;
  const char* except;
  ASErr err;
  std::string raw;
};

TEST(DataMatrixConversion, PlainDataResolvesDescriptorsCommentsAndLatin1) {
  const std::vector<Case> cases = {
      {"AB<CR>12", false, nullptr, kNoErr, "AB\r12"},
      {"A<;comment>B", false, nullptr, kNoErr, "AB"},
      {"A<;open comment", false, nullptr, kNoErr, "A<;open comment"},
      {"<DC3><TAB>", false, nullptr, kNoErr, "\x13\t"},
      {"a<b", false, nullptr, kNoErr, "a<b"},
      {"\xC3\xA9t\xC3\xA9", false, nullptr, kNoErr, "\xE9t\xE9"},
      {"A-B", false, "-", kNoErr, "AB"},
      {"\xE6\x97\xA5", false, nullptr, kEncodeErr_2D, ""},  // Latin-1 cannot hold it
      {"A\xC2", false, nullptr, kEncodeErr_2D, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    Converted r = convert(c.typed, c.gs1, c.except);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.raw, c.raw);
    EXPECT_EQ(r.separator, 0);
  }
}

TEST(DataMatrixConversion, Gs1BracketsBecomeFnc1) {
  const std::vector<Case> cases = {
      {"(01)04901234567894", true, nullptr, kNoErr, kFNC1 + "0104901234567894"},
      {"(10)ABC(21)XYZ", true, nullptr, kNoErr, kFNC1 + "10ABC" + kFNC1 + "21XYZ"},
      {"(01)04901234567894(10)AB12(21)7", true, nullptr, kNoErr,
       kFNC1 + "0104901234567894" + "10AB12" + kFNC1 + "217"},
      {"[01]04901234567894[10]AB", true, nullptr, kNoErr, kFNC1 + "010490123456789410AB"},
      {"(21)A<GS>B", true, nullptr, kNoErr, kFNC1 + "21A\x1D" "B"},
      {"(10)A B-C", true, " -", kNoErr, kFNC1 + "10ABC"},
      {"0104901234567894", true, nullptr, kEncodeErr_2D, ""},  // no brackets
      {"", true, nullptr, kEncodeErr_2D, ""},
      {"(01)04901234567894(1234567)X", true, nullptr, kEncodeErr_2D, ""},  // no AI is that long
      {"(10)caf\xC3\xA8", true, nullptr, kEncodeErr_2D, ""},  // would be read as FNC1
      {"(10)\xE8\x80\x80", true, nullptr, kEncodeErr_2D, ""},
      {"(10)\xC3\xA9", true, nullptr, kNoErr, kFNC1 + "10\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    Converted r = convert(c.typed, c.gs1, c.except);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.raw, c.raw);
  }
  EXPECT_EQ(convert("[01]04901234567894", true).separator, '[');
  EXPECT_EQ(convert("(01)04901234567894", true).separator, '(');
}

TEST(DataMatrixConversion, Gs1CheckDigitIsInsertedOrCorrectedInTheData) {
  Converted r = convert("(01)0490123456789", true);
  EXPECT_EQ(r.data, "(01)04901234567894");
  EXPECT_EQ(r.raw, kFNC1 + "0104901234567894");
  EXPECT_EQ(convert("(01)04901234567890(10)A", true).data, "(01)04901234567894(10)A");
  r = convert("(00)37610425002123456", true);
  EXPECT_EQ(r.data, "(00)376104250021234569");
  EXPECT_EQ(r.raw, kFNC1 + "00376104250021234569");
}

TEST(DataMatrixConversion, HumanReadableFormKeepsUtf8) {
  std::string raw;
  EXPECT_EQ(ctrlDescriptorToCode_DataMatrix("caf\xC3\xA9<CR><;x>\xE6\x97\xA5", nullptr, raw), kNoErr);
  EXPECT_EQ(raw, "caf\xC3\xA9\r\xE6\x97\xA5");
  EXPECT_EQ(ctrlDescriptorToCode_DataMatrix("A-B", "-", raw), kNoErr);
  EXPECT_EQ(raw, "AB");
}

TEST(DataMatrixConversion, DataWithoutTerminatorInsideItsFieldIsRefused) {
  std::vector<char> over(kDataSize_DataMatrix, 'A');
  std::string raw;
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(false, over.data(), over.size(), nullptr, raw, nullptr),
            kEncodeErr_2D);
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(true, over.data(), over.size(), nullptr, raw, nullptr),
            kEncodeErr_2D);
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_DataMatrix(false, nullptr, 10, nullptr, raw, nullptr),
            kEncodeErr_2D);
}

TEST(DataMatrixDisplay, LineBreakFormsAndInvisibleCharacters) {
  struct D {
    std::string text;
    int16_t form;
    std::string shown;
  };
  const std::vector<D> cases = {
      {"A\nB", 2, "A<CR><LF>B"},      {"A\r\nB", 2, "A<CR><LF>B"},  {"A\nB", 0, "A<CR>B"},
      {"A\rB", 0, "A\rB"},            {"A\rB", 1, "A<LF>B"},        {"A\n\rB", 1, "A<LF>B"},
      {"\t\x0B", 2, "<HT><VT>"},      {"\xC2\xA0\xC2\xAD", 0, "<NBSP><SHY>"},
  };
  for (const D& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    DataField f(c.text);
    ctrlCodeToDescriptor_DataMatrix(f.data(), c.form);
    EXPECT_EQ(f.text(), c.shown);
  }
  DataField full(std::string(kDataSize_DataMatrix - 1, '\t'));
  EXPECT_TRUE(ctrlCodeToDescriptor_DataMatrix(full.data(), 2));
  EXPECT_EQ(full.text().size(), (kDataSize_DataMatrix - 1) / 4 * 4);
  EXPECT_TRUE(checkNonPrintCharIn_DataMatrix("A\r"));
  EXPECT_FALSE(checkNonPrintCharIn_DataMatrix("A<CR>"));
}

TEST(DataMatrixInsertion, Latin1LabelsEndWithOneEmptyLabel) {
  std::string label;
  EXPECT_TRUE(getLatin1GRChar_DataMatrix(13, label));
  EXPECT_EQ(label, "<SHY>");
  EXPECT_TRUE(getLatin1GRChar_DataMatrix(0, label));
  EXPECT_EQ(label, "<NBSP>");
  EXPECT_TRUE(getLatin1GRChar_DataMatrix(73, label));
  EXPECT_EQ(label, "\xC3\xA9");
  EXPECT_TRUE(getLatin1GRChar_DataMatrix(96, label));
  EXPECT_EQ(label, "");
  EXPECT_FALSE(getLatin1GRChar_DataMatrix(97, label));
  EXPECT_FALSE(getLatin1GRChar_DataMatrix(-1, label));
  EXPECT_EQ(CtrlCodeDescriptor_DataMatrix.size(), 40u);
}

// ---- make-up and read-back -----------------------------------------------------------------

struct Read {
  ASErr err = kNoErr;
  std::string text;
  std::string symbologyId;
  std::string grid;
};

Read makeAndRead(const std::string& typed, DMEncodeOptions o, const char* except = nullptr) {
  DataField f(typed);
  DMEncodeResult r;
  Read out;
  out.err = makeupCode_DataMatrix(f.data(), f.buf.size(), except, o, r);
  if (out.err) return out;
  DMSymbol s;
  out.err = makeSymbol_DataMatrix(r.codewords, r.lastEncodingMode, r.appliedSymbolSize, s);
  if (out.err) return out;
  out.grid = s.modules.toString();
  for (const auto& d : test::readWithZXing(test::renderModules(s.modules, 4, 4)))
    if (d.format == "DataMatrix") {
      out.text = d.text;
      out.symbologyId = d.symbologyId;
    }
  return out;
}

TEST(DataMatrixMakeUp, TypedTextReadsBack) {
  for (int16_t scheme : {int16_t(-2), int16_t(0), int16_t(5)}) {
    SCOPED_TRACE(scheme);
    DMEncodeOptions o;
    o.encodingScheme = scheme;
    Read r = makeAndRead("Hello<CR><LF>W\xC3\xB6rld<;not encoded><HT>x-y <NBSP>", o, "-");
    ASSERT_EQ(r.err, kNoErr);
    EXPECT_EQ(r.text, "Hello\r\nW\xC3\xB6rld\txy \xC2\xA0") << r.grid;
    EXPECT_EQ(r.symbologyId, "]d1");
  }
}

TEST(DataMatrixMakeUp, Gs1BracketsReadBackAsGs1) {
  for (int16_t scheme = -2; scheme <= 5; ++scheme) {
    if (scheme == -1) continue;
    for (int16_t shape : {int16_t(0), int16_t(1)}) {
      SCOPED_TRACE(testing::Message() << "scheme " << scheme << " shape " << shape);
      DMEncodeOptions o;
      o.GS1DataMatrix_f = true;
      o.encodingScheme = scheme;
      o.symbolShape = shape;
      Read r = makeAndRead("(01)0490123456789(10)ABC123(21)XYZ", o);
      ASSERT_EQ(r.err, kNoErr);
      EXPECT_EQ(r.symbologyId, "]d2") << r.grid;
      EXPECT_EQ(r.text, "0104901234567894" "10ABC123" "\x1D" "21XYZ") << r.grid;
    }
  }
}

TEST(DataMatrixMakeUp, RefusesBadDataWithTheKindsStatus) {
  DMEncodeOptions o;
  EXPECT_EQ(makeAndRead(std::string(8192, 'A'), o).err, kEncodeErr_2D);  // more than 1558 codewords
  EXPECT_EQ(makeAndRead("\xE6\x97\xA5\xE6\x9C\xAC", o).err, kEncodeErr_2D);
  EXPECT_EQ(makeAndRead("<;only a comment>", o).err, kEncodeErr_2D);
  std::string angles;
  for (int i = 0; i < 2000; ++i) angles += "<<;;";
  EXPECT_EQ(makeAndRead(angles, o).err, kEncodeErr_2D);
  o.GS1DataMatrix_f = true;
  EXPECT_EQ(makeAndRead("0104901234567894", o).err, kEncodeErr_2D);
  DMEncodeResult r;
  r.fillRatio = 0.5f;
  DataField f("\xF0\x9F\x98\x80");
  EXPECT_EQ(makeupCode_DataMatrix(f.data(), f.buf.size(), nullptr, o, r), kEncodeErr_2D);
  EXPECT_EQ(r.fillRatio, 0);
}

TEST(DataMatrixMakeUp, FactorySampleFillsEighteenSquare) {
  DataField f("A1B2C3D4E5F6G7H8I9J0K1L2");
  DMEncodeResult r;
  ASSERT_EQ(makeupCode_DataMatrix(f.data(), f.buf.size(), "", DMEncodeOptions{}, r), kNoErr);
  EXPECT_EQ(r.appliedSymbolSize, 4);  // 18x18
  EXPECT_FLOAT_EQ(r.fillRatio, 17.0f / 18.0f);
}

}  // namespace
}  // namespace quox
