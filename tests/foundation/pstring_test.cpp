#include "foundation/pstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

}  // namespace
}  // namespace quox
