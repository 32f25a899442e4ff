#include "foundation/pstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quox {
namespace {

struct PStr {
  unsigned char b[kPStrSize] = {};
  explicit PStr(const std::string& s = "") {
    b[0] = static_cast<unsigned char>(s.size());
    std::memcpy(b + 1, s.data(), s.size());
  }
  std::string str() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
};

TEST(PString, LeftAndRightCopiesFollowTheirCounts) {
  const PStr src("ABCDEF");
  struct Case { int n; const char* left; const char* right; };
  for (const Case& c : {Case{0, "", "ABCDEF"}, Case{-3, "", "ABCDEF"}, Case{1, "A", "ABCDEF"},
                        Case{3, "ABC", "CDEF"}, Case{6, "ABCDEF", "F"}, Case{7, "ABCDEF", ""},
                        Case{99, "ABCDEF", ""}}) {
    SCOPED_TRACE(c.n);
    PStr l, r;
    pStrLeftCpy(src.b, l.b, c.n);
    pStrRightCpy(src.b, r.b, c.n);
    EXPECT_EQ(l.str(), c.left);
    EXPECT_EQ(r.str(), c.right);
  }
}

TEST(PString, CopyTakesTheSourceFirst) {
  const PStr src("xyz");
  PStr dst("longer text");
  pStrCpy2(src.b, dst.b);
  EXPECT_EQ(dst.str(), "xyz");
  PStr again;
  SUpstrcpy(again.b, src.b);
  EXPECT_EQ(again.str(), "xyz");
}

TEST(PString, CatStopsAt255BytesOnACharacterBoundary) {
  PStr t(std::string(250, 'a'));
  const PStr kana("\xE3\x81\x82\xE3\x81\x84");  // two 3-byte characters
  EXPECT_FALSE(pStrCat2(t.b, kana.b));
  EXPECT_EQ(t.b[0], 253);
  EXPECT_EQ(t.str().substr(250), "\xE3\x81\x82");
  PStr small("ab");
  EXPECT_TRUE(pStrCat2(small.b, PStr("cd").b));
  EXPECT_EQ(small.str(), "abcd");
}

TEST(PString, CStringConversionsRoundTripAndRefuseOverlongText) {
  char buf[kPStrSize] = "hello";
  unsigned char* p = SUctopstr(buf);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 5);
  EXPECT_STREQ(SUptocstr(p), "hello");

  std::string longText(256, 'x');
  std::string big = longText + '\0';
  EXPECT_EQ(SUctopstr(big.data()), nullptr);
  EXPECT_EQ(std::strlen(big.c_str()), 256u);

  char full[kPStrSize];
  std::memset(full, 'y', 255);
  full[255] = 0;
  unsigned char* f = SUctopstr(full);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f[0], 255);
  EXPECT_EQ(std::strlen(SUptocstr(f)), 255u);
}

// Fields of several sizes, filled with a text that fits, one that fits exactly,
// and ones that end inside a multi-byte character: the field keeps whole
// characters, never writes past its end, and says when it cut.
TEST(BoundedText, FieldsKeepWholeCharactersWithinTheirSize) {
  const std::string kana = "\xE3\x81\x82";  // one 3-byte character
  struct Case {
    size_t size;  // bytes of the field, length byte or terminator included
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {1, "", ""},
      {1, "a", ""},
      {4, "abc", "abc"},
      {4, "abcd", "abc"},
      {4, "a" + kana, "a"},
      {5, "a" + kana, "a" + kana},
      {6, "ab" + kana + "c", "ab" + kana},
      {300, std::string(254, 'x') + kana, std::string(254, 'x')},  // length byte holds 255 at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, \"" + c.text + "\"");
    std::vector<unsigned char> p(c.size + 1, 0xEE);
    const bool whole = setPStr(std::span(p.data(), c.size), c.text);
    EXPECT_EQ(whole, c.kept == c.text);
    EXPECT_EQ(pStrView(std::span<const unsigned char>(p.data(), c.size)), c.kept);
    EXPECT_EQ(p[c.size], 0xEE) << "past the field";

    std::vector<char> z(c.size + 1, '#');
    EXPECT_EQ(setCStr(std::span(z.data(), c.size), c.text), whole || c.size > 256);
    const std::string cKept = c.size > 256 ? std::string(utf8Prefix(c.text, c.size - 1)) : c.kept;
    EXPECT_EQ(cStrView(std::span<const char>(z.data(), c.size)), cKept);
    EXPECT_EQ(z[c.size], '#') << "past the field";

    std::vector<char> w(c.size, '#');
    EXPECT_EQ(setCStrWhole(w, c.text), c.text.size() < c.size);
    if (c.text.size() >= c.size) EXPECT_EQ(w[0], '#') << "a text that does not fit leaves the field";
  }
}

TEST(BoundedText, ViewsStopAtTheFieldsEnd) {
  unsigned char p[4] = {200, 'a', 'b', 'c'};  // a length byte larger than the field
  EXPECT_EQ(pStrView(p), "abc");
  const char z[3] = {'x', 'y', 'z'};  // no terminator
  EXPECT_EQ(cStrView(z), "xyz");
  unsigned char arrayField[8];
  EXPECT_FALSE(setPStr(arrayField, "long text"));  // an array passes its own size
  EXPECT_EQ(pStrView(arrayField), "long te");
  EXPECT_TRUE(setPStr(arrayField, std::string_view()));  // a view of no text at all
  EXPECT_EQ(pStrView(arrayField), "");
  EXPECT_EQ(cStrView(std::span<const char>()), "");
}

}  // namespace
}  // namespace quox
