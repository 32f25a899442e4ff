#include "foundation/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace quox {
namespace {

std::string quotesReleased(std::string s) {
  s.push_back('\0');
  releaseQuotes(s.data());
  return s.c_str();
}

TEST(TextUtils, ReleaseQuotesUndoesDelimitedFileQuoting) {
  EXPECT_EQ(quotesReleased("\"\""), "");
  EXPECT_EQ(quotesReleased("\""), "\"");
  EXPECT_EQ(quotesReleased("\"abc\""), "abc");
  EXPECT_EQ(quotesReleased("\"a\"\"b\""), "a\"b");
  EXPECT_EQ(quotesReleased("ab\""), "ab");  // a closing quote never reads past the end
  EXPECT_EQ(quotesReleased("x"), "x");
}

TEST(TextUtils, UnionDigitFormFillsThePatternFromTheRight) {
  struct Case { const char* pattern; long n; const char* want; };
  for (const Case& c : {Case{"0000", 12, "0012"}, Case{"No.000", 7, "No.007"}, Case{"00", 12345, "12345"},
                        Case{"", 3, "3"}, Case{"\xE7\x95\xAA" "00", 123, "123"},  // cut back to whole 番
                        Case{"\xE7\x95\xAA" "00", 12, "\xE7\x95\xAA" "12"}}) {
    SCOPED_TRACE(c.pattern);
    char out[32];
    EXPECT_TRUE(unionDigitForm(c.pattern, c.n, out, sizeof out));
    EXPECT_STREQ(out, c.want);
  }
  char tiny[4];
  EXPECT_FALSE(unionDigitForm("No.000", 7, tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "No.");
}

TEST(TextUtils, ReplaceStrReplacesLeftToRightWithinTheBuffer) {
  char a[32] = "aXbXc";
  EXPECT_TRUE(replaceStr_zlm(a, sizeof a, "X", "--", false));
  EXPECT_STREQ(a, "a--b--c");
  char b[32] = "aXbXc";
  EXPECT_TRUE(replaceStr_zlm(b, sizeof b, "X", "--", true));
  EXPECT_STREQ(b, "a--bXc");
  char c[32] = "aa";
  EXPECT_TRUE(replaceStr_zlm(c, sizeof c, "a", "aa", false));  // search goes on after the insert
  EXPECT_STREQ(c, "aaaa");
  char d[8] = "XXXX";
  EXPECT_FALSE(replaceStr_zlm(d, sizeof d, "X", "yy", false));
  EXPECT_STREQ(d, "yyyyyyX");
  char e[8] = "abc";
  EXPECT_TRUE(replaceStr_zlm(e, sizeof e, "", "zz", false));
  EXPECT_STREQ(e, "abc");
}

TEST(TextUtils, TrimUTF8CutsAfterNCharacters) {
  struct Case { const char* in; int n; const char* want; };
  for (const Case& c : {Case{"abc", 0, "abc"}, Case{"abc", 2, "ab"}, Case{"abc", 9, "abc"},
                        Case{"\xE3\x81\x82\xE3\x81\x84z", 1, "\xE3\x81\x82"},
                        Case{"a\x80" "bc", 2, "a"},   // a stray byte counts with no length
                        Case{"a\xE3\x81", 3, "a\xE3\x81"}}) {  // cut short: nothing read past the end
    SCOPED_TRACE(c.in);
    std::string s = std::string(c.in) + '\0';
    trimUTF8Str_zlm(s.data(), c.n);
    EXPECT_STREQ(s.c_str(), c.want);
  }
}

TEST(TextUtils, AdjustTailRemovesAnIncompleteLastCharacter) {
  struct Case { const char* in; ai_int32 enc; int removed; const char* want; };
  for (const Case& c : {Case{"ab\xE3\x81", 1, 2, "ab"}, Case{"ab\xE3\x81\x82", 1, 0, "ab\xE3\x81\x82"},
                        Case{"ab\xC3", 1, 1, "ab"}, Case{"ab\xF0\x9F\x98", 1, 3, "ab"},
                        Case{"a\x82\xA0\x82", 256, 1, "a\x82\xA0"}, Case{"a\x82\xA0", 256, 0, "a\x82\xA0"},
                        Case{"a\x82\x82", 256, 0, "a\x82\x82"}, Case{"ab\xE3\x81", 17, 0, "ab\xE3\x81"}}) {
    SCOPED_TRACE(c.in);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    EXPECT_EQ(adjustMultiByteStrTail(buf, c.enc, false, sizeof buf), c.removed);
    EXPECT_STREQ(buf, c.want);
  }
  char withMark[8] = "ab\xE3\x81";
  EXPECT_EQ(adjustMultiByteStrTail(withMark, 1, true, sizeof withMark), 2);
  EXPECT_STREQ(withMark, "ab...");
  char noRoom[5] = "ab\xE3\x81";
  EXPECT_EQ(adjustMultiByteStrTail(noRoom, 1, true, sizeof noRoom), 2);
  EXPECT_STREQ(noRoom, "ab");
}

TEST(TextUtils, ExceptSetsAndTheCode128Default) {
  EXPECT_TRUE(exceptEncode('-', "-/"));
  EXPECT_FALSE(exceptEncode('A', "-/"));
  EXPECT_FALSE(exceptEncode(0, "-/"));
  EXPECT_FALSE(exceptEncode('-', nullptr));
  EXPECT_TRUE(exceptEncode_forCODE128(' ', nullptr));
  EXPECT_TRUE(exceptEncode_forCODE128('~', nullptr));
  EXPECT_FALSE(exceptEncode_forCODE128('a', nullptr));
  EXPECT_FALSE(exceptEncode_forCODE128('7', nullptr));
  EXPECT_FALSE(exceptEncode_forCODE128('\t', nullptr));
  EXPECT_FALSE(exceptEncode_forCODE128(' ', "-"));
}

TEST(TextUtils, CtrlDescriptorsBecomeControlCharacters) {
  char out[64];
  CRTABDescriptorToCode("A<TAB>B<FOO>", out, sizeof out);
  EXPECT_STREQ(out, "A\tB<FOO>");
  CRTABDescriptorToCode("<CR><LF><VT><FF><TAB", out, sizeof out);
  EXPECT_STREQ(out, "\r\n\v\f<TAB");
  CRTABDescriptorToCode("", out, sizeof out);
  EXPECT_STREQ(out, "");
  char small[4];
  CRTABDescriptorToCode("abcdef", small, sizeof small);
  EXPECT_STREQ(small, "abc");
  char code = 0;
  EXPECT_TRUE(getCtrlCode("<TAB>x", 5, &code));
  EXPECT_EQ(code, '\t');
  EXPECT_TRUE(getCtrlCode("<LF>", 4, &code));
  EXPECT_EQ(code, '\n');
  EXPECT_FALSE(getCtrlCode("<TAB>", 4, &code));
  EXPECT_FALSE(getCtrlCode("<NUL>", 5, &code));
}

TEST(TextUtils, FillAndSearchHelpers) {
  int v[4] = {1, 2, 3, 4};
  array_intFill(v, 3, 9);
  EXPECT_EQ(v[2], 9);
  EXPECT_EQ(v[3], 4);
  array_intFill(v, -1, 0);
  EXPECT_EQ(v[0], 9);
  EXPECT_TRUE(checkCharInCString('b', "abc"));
  EXPECT_FALSE(checkCharInCString(0, "abc"));
  char up[] = "aZ\xE3\x81\x82z";
  toUpperStr(up);
  EXPECT_STREQ(up, "AZ\xE3\x81\x82Z");
}

}  // namespace
}  // namespace quox
