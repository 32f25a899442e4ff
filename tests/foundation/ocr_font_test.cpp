// Text sizes of the human-readable line, and the font choice, list positions,
// display names and metrics on a font list of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/ocr_font.h"
#include "host/io/fonts.h"
#include "host/sdk/AIUser.h"

namespace quox {
namespace {

TEST(OCRTextSize, HeightsInMillimetresGiveSizesToOneDecimal) {
  const struct {
    double mm, size;
  } cases[] = {{3.08, 10.8}, {1.75, 5.6}, {2.75, 9.5}, {0.33, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(textSizeForHeight(c.mm), c.size) << c.mm;
}

TEST(OCRTextSize, ACapitalHeightWinsOverTheReferenceHeight) {
  _OCRFontInfo_ font;
  EXPECT_DOUBLE_EQ(calcOCRTextSize(&font, 100, 7.7952755905511815), 10.83);
  EXPECT_DOUBLE_EQ(calcOCRTextSize(&font, 3.08 * 72 / 25.4, 0), 10.8);
  EXPECT_DOUBLE_EQ(calcOCRTextSize(&font, 0.05, 0), 0.1);
}

TEST(OCRTextSize, OnlyTheOCRBFacesHaveFixedRatios) {
  const unsigned char ocrb[] = "\x04OCRB", ot[] = "\x07OCRB-OT", dash[] = "\x05OCR-B", longer[] = "\x05OCRBX";
  EXPECT_TRUE(isOCRBFace(ocrb));
  EXPECT_TRUE(isOCRBFace(ot));
  EXPECT_FALSE(isOCRBFace(dash));
  EXPECT_FALSE(isOCRBFace(longer));
}

// A font list of the test's own. A font named "BAD" has no name to give; "NoZero"
// has no glyph for "0"; every font's ascent is 0.75 and descent 0.25 em, every
// advance 0.6 em.
struct FakeFonts {
  static inline std::vector<host::FontRecord> fonts;
  static inline std::string romanDefault = "Helvetica", japaneseDefault;

  static const host::FontRecord* byName(const std::string& name) {
    for (const auto& f : fonts)
      if (f.name == name) return &f;
    return nullptr;
  }
  static bool known(AIFontKey k) { return k && k >= fonts.data() && k < fonts.data() + fonts.size(); }
  static ASErr count(int32_t* n) {
    *n = int32_t(fonts.size());
    return kNoErr;
  }
  static ASErr index(int32_t i, AIFontKey* f) {
    if (i < 0 || size_t(i) >= fonts.size()) return kIndexOutOfRangeErr;
    *f = &fonts[size_t(i)];
    return kNoErr;
  }
  static ASErr find(const char* name, AIFontKey* f) {
    *f = byName(name);
    return *f ? kNoErr : kFontNotFoundErr;
  }
  static ASErr name(AIFontKey f, char* out, int16_t max) {
    if (!known(f) || f->name == "BAD") return kFontNotFoundErr;
    std::strncpy(out, f->name.c_str(), size_t(max));
    out[max - 1] = 0;
    return kNoErr;
  }
  static ASErr fullName(AIFontKey f, ai::UnicodeString& out) {
    if (!known(f)) return kFontNotFoundErr;
    out = ai::UnicodeString(f->fullName);
    return kNoErr;
  }
  static ASErr info(AIFontKey f, AIFontInfo* i) {
    if (!known(f)) return kFontNotFoundErr;
    i->trueType = f->trueType;
    i->openType = f->openType;
    i->installed = !f->alias;
    return kNoErr;
  }
  static ASErr metrics(AIFontKey f, AIReal* a, AIReal* d) {
    if (!known(f)) return kFontNotFoundErr;
    *a = 0.75;
    *d = 0.25;
    return kNoErr;
  }
  static ASErr advance(AIFontKey f, uint32_t, AIReal* adv) {
    if (!known(f)) return kFontNotFoundErr;
    if (f->name == "NoZero") return kGlyphMissingErr;
    *adv = 0.6;
    return kNoErr;
  }
  static ASErr hasGlyph(AIFontKey f, uint32_t, AIBoolean* has) {
    *has = known(f) && f->name != "NoZero";
    return kNoErr;
  }
  static ASErr defaultFont(int16_t script, AIFontKey* f) {
    *f = byName(script == 1 ? japaneseDefault : romanDefault);
    return *f ? kNoErr : kFontNotFoundErr;
  }
  static constexpr AIFontSuite suite = {count, index, find, name, fullName, info, metrics, advance, hasGlyph,
                                        defaultFont};
};

std::vector<std::string> gAlerts;
void recordAlert(const char* message) { gAlerts.push_back(message); }

class FontChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = sAIFont;
    savedUser = sAIUser;
    sAIFont = &FakeFonts::suite;
    user.ErrorAlert = recordAlert;
    sAIUser = &user;
    gAlerts.clear();
    FakeFonts::romanDefault = "Helvetica";
    FakeFonts::japaneseDefault.clear();
    forgetFontChoices();
  }
  void TearDown() override {
    sAIFont = saved;
    sAIUser = savedUser;
  }
  // Fonts by name; "OCR..." and "Helvetica" OpenType, "Arial..." TrueType.
  void list(std::vector<std::string> names) {
    forgetFontChoices();  // what the host says when its font list changes
    FakeFonts::fonts.clear();
    for (const auto& n : names) {
      host::FontRecord r;
      r.name = n;
      r.fullName = n == "Arial-Bold" ? "Arial Bold" : n;
      r.trueType = n.rfind("Arial", 0) == 0;
      r.openType = !r.trueType && n != "Courier";
      FakeFonts::fonts.push_back(r);
    }
  }
  static void face(_OCRFontInfo_& f, const char* name) {
    f.fontFace[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(f.fontFace + 1, name, f.fontFace[0]);
  }
  static std::string faceOf(const _OCRFontInfo_& f) {
    return std::string(reinterpret_cast<const char*>(f.fontFace + 1), f.fontFace[0]);
  }

  const AIFontSuite* saved = nullptr;
  const AIUserSuite* savedUser = nullptr;
  AIUserSuite user{};
};

TEST_F(FontChoice, WithNoFaceNamedTheFirstOCRBOfTheListIsTakenWithItsNamesAndSize) {
  list({"Arial", "OCR-B", "OCRB", "OCRB-OT", "Helvetica"});
  _OCRFontInfo_ font;
  ASSERT_EQ(setDefaultFont(&font, 3.08, false), kNoErr);
  EXPECT_EQ(font.fontIndex, 2);
  EXPECT_EQ(faceOf(font), "OCRB");
  EXPECT_EQ(font.fontFormat, 0);
  EXPECT_STREQ(font.fontUIName, "OCRB\t [OpenType]");
  EXPECT_EQ(font.fontFlag, 1);
  EXPECT_DOUBLE_EQ(font.fontSize, 10.8);
  // Height 0 leaves the size alone.
  font.fontSize = 7;
  ASSERT_EQ(setDefaultFont(&font, 0, false), kNoErr);
  EXPECT_DOUBLE_EQ(font.fontSize, 7);
}

TEST_F(FontChoice, TheFallbacksRunFromTheNamedFaceToOCRBToOCRDashBToTheHostDefault) {
  const struct {
    std::vector<std::string> fonts;
    const char* face;
    int64_t format;
    int16_t index;
  } cases[] = {
      {{"Arial", "OCR-B", "Helvetica"}, "", -1, 1},                  // only OCR-B
      {{"OCRB", "OCR-B", "OCRB-OT", "Helvetica"}, "NoSuch", -1, 2},  // a missing face: the last OCRB
      {{"OCR-B", "Arial", "Helvetica"}, "NoSuch", -1, 0},            // then OCR-B
      {{"Arial", "Courier", "Helvetica"}, "NoSuch", -1, 2},          // then the host's default
      {{"Arial", "OCRB", "Helvetica"}, "Arial", -1, 0},              // the named face, any format
      {{"Arial", "OCRB", "Helvetica"}, "Arial", 0, 1},               // not in the format asked for
      {{"Arial", "OCRB", "Helvetica"}, "Arial", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.index));
    list(c.fonts);
    _OCRFontInfo_ font;
    face(font, c.face);
    font.fontFormat = c.format;
    ASSERT_EQ(setDefaultFont(&font, 0, true), kNoErr);
    EXPECT_EQ(font.fontIndex, c.index);
  }
}

TEST_F(FontChoice, TheJapaneseDefaultSkipsOCRBAndFallsBackFromTheJapaneseToTheRomanDefault) {
  list({"OCRB", "Helvetica", "Gothic"});
  _OCRFontInfo_ font;
  face(font, "NoSuch");
  FakeFonts::japaneseDefault = "Gothic";
  ASSERT_EQ(setJapaneseDefaultFont(&font, 0, false), kNoErr);
  EXPECT_EQ(font.fontIndex, 2);
  EXPECT_EQ(faceOf(font), "Gothic");
  FakeFonts::japaneseDefault.clear();
  face(font, "NoSuch");
  ASSERT_EQ(setJapaneseDefaultFont(&font, 0, true), kNoErr);
  EXPECT_EQ(font.fontIndex, 1);
  // No default at all: nothing changes.
  FakeFonts::romanDefault.clear();
  font.fontIndex = 9;
  EXPECT_EQ(setJapaneseDefaultFont(&font, 0, true), kNoErr);
  EXPECT_EQ(font.fontIndex, 9);
}

TEST_F(FontChoice, PositionsCountOnlyTheFontsTheHostCanNameAndTheWalkReportsTheOthers) {
  list({"BAD", "Arial", "OCRB", "Helvetica"});
  _OCRFontInfo_ font;
  EXPECT_EQ(setDefaultFont(&font, 0, true), kFontNotFoundErr);
  EXPECT_EQ(font.fontIndex, 1);
  AIFontKey key = nullptr;
  ASSERT_EQ(fontAtListPosition(1, &key), kNoErr);
  EXPECT_EQ(key->name, "OCRB");
  EXPECT_EQ(fontAtListPosition(3, &key), kFontNotFoundErr);
  EXPECT_EQ(fontAtListPosition(-1, &key), kFontNotFoundErr);
}

TEST_F(FontChoice, AFaceIsFoundAgainByNameAndFormatAndAnEmptyFaceNever) {
  list({"Arial", "Helvetica"});
  _OCRFontInfo_ font;
  font.fontIndex = 7;
  EXPECT_FALSE(setupAIFontListIndexFromTheFace(&font));
  face(font, "Helvetica");
  font.fontFormat = 1;
  EXPECT_FALSE(setupAIFontListIndexFromTheFace(&font));
  EXPECT_EQ(font.fontIndex, 7);
  font.fontFormat = -1;
  EXPECT_TRUE(setupAIFontListIndexFromTheFace(&font));
  EXPECT_EQ(font.fontIndex, 1);
}

TEST_F(FontChoice, ADisplayNameTurnsBackIntoItsFaceNameWithoutTheMark) {
  list({"Helvetica", "Arial-Bold"});
  char name[256] = "◆Arial Bold\t [TrueType]";
  int64_t format = -1;
  ASSERT_EQ(convertFontUIName2TheFullName(name, &format), kNoErr);
  EXPECT_STREQ(name, "Arial-Bold");
  EXPECT_EQ(format, 1);
  char unknown[256] = "Futura◆\t [OpenType]";
  format = 5;
  EXPECT_EQ(convertFontUIName2TheFullName(unknown, &format), kNoErr);
  EXPECT_STREQ(unknown, "Futura\t [OpenType]");
  EXPECT_EQ(format, 5);
  // A face name longer than the caller's buffer is cut, never written past it.
  char small[6] = "Arial";
  list({"Arial"});
  FakeFonts::fonts[0].name = "ArialLongFaceName";
  ASSERT_EQ(convertFontUIName2TheFullName(small, &format, sizeof small), kNoErr);
  EXPECT_STREQ(small, "Arial");
}

TEST_F(FontChoice, AscentAndDescentUseFixedRatiosForOCRBAndTheHostsMetricsOtherwise) {
  list({"Helvetica"});
  _OCRFontInfo_ font;
  font.fontSize = 10;
  face(font, "OCRB-OT");
  double a = 0, d = 0;
  ASSERT_EQ(calcFontAscentAndDecentSize(&font, &a, &d), kNoErr);
  EXPECT_DOUBLE_EQ(a, 7.196);
  EXPECT_DOUBLE_EQ(d, 2.804);
  face(font, "Helvetica");
  font.fontIndex = 0;
  ASSERT_EQ(calcFontAscentAndDecentSize(&font, &a, &d), kNoErr);
  EXPECT_DOUBLE_EQ(a, 7.5);
  EXPECT_DOUBLE_EQ(d, 2.5);
  font.fontIndex = 3;
  EXPECT_EQ(calcFontAscentAndDecentSize(&font, &a, &d), kFontNotFoundErr);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(d, 0);
}

TEST_F(FontChoice, TheWidthOfZeroIsMeasuredAndAMissingGlyphIsReportedOnce) {
  list({"Helvetica", "NoZero"});
  _OCRFontInfo_ font;
  font.fontSize = 10;
  font.fontIndex = 0;
  double w = 0;
  ASSERT_EQ(getMonospacedFontWidth(&font, &w), kNoErr);
  EXPECT_DOUBLE_EQ(w, 6);
  EXPECT_TRUE(gAlerts.empty());
  font.fontIndex = 1;
  EXPECT_EQ(getMonospacedFontWidth(&font, &w), kGlyphMissingErr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(gAlerts, std::vector<std::string>{kGlyphMissingAlertText});
}

}  // namespace
}  // namespace quox
