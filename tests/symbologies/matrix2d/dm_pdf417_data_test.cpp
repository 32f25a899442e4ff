// PDF417 data preparation and the descriptor rules it shares with Data Matrix: descriptors,
// comments, except characters, Latin-1, display conversion, insertion lists, read-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/pdf417_data.h"
#include "symbologies/matrix2d/pdf417_symbol.h"
#include "tests/support/symbol_reader.h"

namespace quox {
namespace {

std::string latin1(const std::string& data, const char* except = nullptr) {
  std::string raw;
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(data.c_str(), except, raw), kNoErr) << data;
  return raw;
}

std::string plain(const std::string& data, const char* except = nullptr) {
  std::string raw;
  EXPECT_EQ(ctrlDescriptorToCode_PDF417(data.c_str(), except, raw), kNoErr) << data;
  return raw;
}

struct ResolveCase {
  std::string typed;
  const char* except;
  std::string bytes;
};

TEST(PDF417Descriptors, ResolveToBytesAndDropComments) {
  const std::vector<ResolveCase> cases = {
      {"<DC3>", nullptr, "\x13"},
      {"<TAB><HT>", nullptr, "\t\t"},
      {"<IS1><IS2><IS3><IS4>", nullptr, "\x1F\x1E\x1D\x1C"},
      {"<NUL>", nullptr, std::string(1, '\0')},
      {"<DEL><NBSP><SHY>", nullptr, "\x7F\xA0\xAD"},
      {"A<;a note>B", nullptr, "AB"},
      {"A<;>B", nullptr, "AB"},
      {"A<;B", nullptr, "A<;B"},           // no closing ">": stays as typed
      {"A<;", nullptr, "A<;"},             // nothing after the ";": no comment
      {"<cr><CR", nullptr, "<cr><CR"},     // lower case and unclosed names are no descriptors
      {"a<b>c<", nullptr, "a<b>c<"},
      {"<<CR>>", nullptr, "<\r>"},
      {"AB 12-CD", " -", "AB12CD"},
      {"<DC3>D", "D", "\x13"},             // a descriptor's letters are not dropped
      {"<;x>Y", "<;>", "Y"},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(latin1(c.typed, c.except), c.bytes);
    EXPECT_EQ(plain(c.typed, c.except), c.bytes);
  }
}

TEST(PDF417Descriptors, EveryInsertedNameGivesItsByte) {
  std::string name;
  for (int16_t k = 0; k < 33; ++k) {
    ASSERT_TRUE(getCtrlDescriptor_PDF417(k, name));
    EXPECT_EQ(latin1(name), std::string(1, char(k < 32 ? k : 127))) << name;
  }
  for (int16_t k = 0; k < 96; ++k) {
    ASSERT_TRUE(getLatin1GRChar_PDF417(k, name));
    EXPECT_EQ(latin1(name), std::string(1, char(160 + k))) << name;
  }
}

TEST(PDF417Descriptors, InsertionListsEndWithEmptyFalse) {
  std::string text = "x";
  EXPECT_TRUE(getLatin1GRChar_PDF417(13, text));
  EXPECT_EQ(text, "<SHY>");
  EXPECT_TRUE(getLatin1GRChar_PDF417(1, text));
  EXPECT_EQ(text, "\xC2\xA1");
  EXPECT_TRUE(getLatin1GRChar_PDF417(95, text));
  EXPECT_EQ(text, "\xC3\xBF");
  EXPECT_FALSE(getLatin1GRChar_PDF417(96, text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(getLatin1GRChar_PDF417(-1, text));
  EXPECT_TRUE(getCtrlDescriptor_PDF417(9, text));
  EXPECT_EQ(text, "<HT>");
  text = "x";
  EXPECT_FALSE(getCtrlDescriptor_PDF417(33, text));
  EXPECT_EQ(text, "");
}

TEST(PDF417Latin1, TwoByteUtf8BecomesOneByteOnlyInLatin1Form) {
  EXPECT_EQ(latin1("caf\xC3\xA9 \xC2\xA9"), "caf\xE9 \xA9");
  EXPECT_EQ(plain("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(latin1("\xC3\xA9", "\xC3\xA9"), "\xE9");  // Latin-1 characters are never dropped
}

TEST(PDF417Latin1, RefusesWhatLatin1CannotHold) {
  const std::vector<std::string> bad = {
      "\xE6\x97\xA5\xE6\x9C\xAC",  // three-byte UTF-8
      "\xF0\x9F\x98\x80",          // four-byte UTF-8
      "A\xC3",                     // lead byte at the end
      "A\xC3" "B",                 // lead byte without continuation
      "\xA9",                      // stray continuation byte
      "\xC4\x80",                  // U+0100
  };
  for (const std::string& b : bad) {
    SCOPED_TRACE(testing::PrintToString(b));
    std::string raw = "old";
    EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(b.c_str(), nullptr, raw), kEncodeErr_2D);
    EXPECT_TRUE(raw.empty());
    EXPECT_EQ(ctrlDescriptorToCode_PDF417(b.c_str(), nullptr, raw), kNoErr);  // the text shows them
    EXPECT_EQ(raw, b);
  }
  // Dropped bytes of such a character are not refused.
  std::string raw;
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417("A\xE3\x83\xBB" "B", "\xE3\x83\xBB", raw), kNoErr);
  EXPECT_EQ(raw, "AB");
}

TEST(PDF417Latin1, DataLongerThanItsFieldIsRefused) {
  std::string raw;
  std::string full(kDataSize_PDF417 - 1, 'A');
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(full.c_str(), nullptr, raw), kNoErr);
  EXPECT_EQ(raw.size(), full.size());
  std::string over(kDataSize_PDF417, 'A');
  EXPECT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(over.c_str(), nullptr, raw), kEncodeErr_2D);
  EXPECT_EQ(ctrlDescriptorToCode_PDF417(nullptr, nullptr, raw), kEncodeErr_2D);
}

struct DisplayCase {
  std::string text;
  int16_t handling;
  std::string shown;
  bool replaced;
};

TEST(PDF417Display, ControlCharactersBecomeDescriptors) {
  const std::vector<DisplayCase> cases = {
      {"A\r\nB", 2, "A<CR><LF>B", true},
      {"A\nB", 2, "A<CR><LF>B", true},
      {"A\rB", 2, "A<CR><LF>B", true},
      {"A\n\rB", 2, "A<CR><LF>B", true},
      {"A\r\nB\rC\nD", 0, "A<CR>B\rC<CR>D", true},
      {"A\r\nB\rC\nD", 1, "A<LF>B<LF>C\nD", true},
      {"A\r\nB\t", 7, "A\r\nB<HT>", true},
      {"\x0B\t\xC2\xA0\xC2\xAD\xC2\xA9", 2, "<VT><HT><NBSP><SHY>\xC2\xA9", true},
      {"A\rB", 0, "A\rB", false},
      {"plain", 2, "plain", false},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    std::vector<char> buf(kDataSize_PDF417, 0);
    std::copy(c.text.begin(), c.text.end(), buf.begin());
    EXPECT_EQ(ctrlCodeToDescriptor_PDF417(buf.data(), c.handling), c.replaced);
    EXPECT_EQ(std::string(buf.data()), c.shown);
  }
}

TEST(PDF417Display, StopsBeforeAPieceThatWouldNotFit) {
  char small[12] = "\t\t\t\t";
  EXPECT_TRUE(ctrlCodeToDescriptor_PDF417(small, 2, sizeof small));
  EXPECT_STREQ(small, "<HT><HT>");
  std::string full(kDataSize_PDF417 - 1, '\n');
  std::vector<char> buf(full.begin(), full.end());
  buf.push_back(0);
  EXPECT_TRUE(ctrlCodeToDescriptor_PDF417(buf.data(), 2));
  EXPECT_EQ(std::string(buf.data()).size(), (kDataSize_PDF417 - 1) / 8 * 8);
}

TEST(PDF417Display, NonPrintingCharactersAreFound) {
  EXPECT_TRUE(checkNonPrintCharIn_PDF417("A\x1F"));
  EXPECT_TRUE(checkNonPrintCharIn_PDF417("\x7F"));
  EXPECT_TRUE(checkNonPrintCharIn_PDF417("a\xC2\xA0"));
  EXPECT_TRUE(checkNonPrintCharIn_PDF417("\xC2\xAD"));
  EXPECT_FALSE(checkNonPrintCharIn_PDF417("caf\xC3\xA9 \xC2\xA9 <CR>"));
  EXPECT_FALSE(checkNonPrintCharIn_PDF417(nullptr));
}

// ---- make-up and read-back -----------------------------------------------------------------

struct ReadOut {
  std::string text;
  std::string symbologyId;
};

ReadOut makeAndRead(const std::string& typed, const char* except, bool compact, PDF417EncodeOptions o = {}) {
  PDF417EncodeResult r;
  if (makeupCode_PDF417(typed.c_str(), except, o, r) != kNoErr) return {"<refused>", ""};
  std::vector<std::vector<int>> rows;
  PDF417SymbolOptions so{compact, r.appliedRowCount, r.appliedColumnCount, r.appliedErrorLevel};
  if (makeRows_PDF417(r.codewords, so, rows) != kNoErr) return {"<no rows>", ""};
  for (const auto& d : test::readWithZXing(test::renderWidthRows(rows, 2, 8, 4)))
    if (d.format == "PDF417") return {d.text, d.symbologyId};
  return {"<unread>", ""};
}

TEST(PDF417MakeUp, TypedDescriptorsReachTheSymbol) {
  const std::string typed = "Line 1<CR><LF>Tab<HT>end<;not encoded> caf\xC3\xA9 <NBSP>x 1234567890123 \xC2\xB1";
  const std::string expected = "Line 1\r\nTab\tend caf\xC3\xA9 \xC2\xA0x 1234567890123 \xC2\xB1";
  for (bool compact : {false, true}) {
    SCOPED_TRACE(compact);
    ReadOut r = makeAndRead(typed, nullptr, compact);
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.symbologyId, "]L2");
  }
}

TEST(PDF417MakeUp, ExceptCharactersAreNotEncoded) {
  EXPECT_EQ(makeAndRead("12-34 56-78 AB", " -", false).text, "12345678AB");
}

TEST(PDF417MakeUp, RefusesBadDataWithTheKindsStatus) {
  PDF417EncodeResult r;
  r.fillRatio = 0.5f;
  const std::string eightK(8192, 'A');
  EXPECT_EQ(makeupCode_PDF417(eightK.c_str(), nullptr, {}, r), kEncodeErr_2D);  // more than 928 codewords
  EXPECT_EQ(makeupCode_PDF417("\xE6\x97\xA5", nullptr, {}, r), kEncodeErr_2D);
  EXPECT_EQ(r.fillRatio, 0);
  EXPECT_EQ(makeupCode_PDF417("<;only a comment>", nullptr, {}, r), kEncodeErr_2D);  // nothing left
  EXPECT_EQ(makeupCode_PDF417("---", "-", {}, r), kEncodeErr_2D);
  std::string brackets;
  for (int i = 0; i < 2000; ++i) brackets += "<;<<";
  EXPECT_EQ(makeupCode_PDF417(brackets.c_str(), nullptr, {}, r), kEncodeErr_2D);
}

TEST(PDF417MakeUp, FillRatioOfTheFactorySample) {
  PDF417EncodeResult r;
  ASSERT_EQ(makeupCode_PDF417("PDF417 Symbology Standard", "", {}, r), kNoErr);
  EXPECT_EQ(r.appliedRowCount, 8);
  EXPECT_EQ(r.appliedColumnCount, 3);
  // 16 data codewords with the descriptor; capacity 24 - 8 = 16.
  EXPECT_FLOAT_EQ(r.fillRatio, 15.0f / 15.0f);
}

}  // namespace
}  // namespace quox
