// QR Code and Micro QR Code tags and preset blocks lacking one key: an optional key takes its
// default, a kept key leaves the record's value, a required key fails the read with the host's
// error after the other required keys are read and before anything after them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "host/sdk/AIArt.h"
#include "symbologies/matrix2d/qr_common.h"
#include "tests/symbologies/matrix2d/qr_kind_fixture.h"

namespace quox::test {
namespace {

using QRStoredKeys = QRKindTest;

// One case: the record is written, `keys` are removed from the stored form, and `expect` checks
// the record R that is read back.
template <typename R>
struct MissingKey {
  const char* keys;  // space-separated, all removed
  // Compared only by expectTagCases. expectBlockCases never looks at it, so the block cases all
  // leave it false.
  bool fails;        // the read gives the host's missing-tag error
  std::function<void(const R&)> expect;
};

// Values no default and no written value has, so that a kept field shows.
template <typename R>
void fillKept(R& r) {
  // fontFace is length-prefixed: byte 0 holds the count 4 and the characters follow without a
  // terminating zero, which is why four bytes are copied and later compared with an explicit
  // length.
  r.font.fontFace[0] = 4;
  std::memcpy(r.font.fontFace + 1, "KEEP", 4);
  r.font.fontSize = 9.5;
  r.moduleSize = 3.25;
  r.widthAdjust = 77;
  r.frameOpacity = 0.875;
  r.quietModuleWidth = 11;
  // The tests write text_f as 1, so a 0 read back means that the record's own value was left
  // alone.
  r.text_f = 0;
}

// Splits at single spaces: "J E" gives "J", then p moves past the space and "E" runs to the
// terminator, where the loop ends. An empty list gives no keys; two spaces in a row would give an
// empty key.
std::vector<std::string> splitKeys(const char* keys) {
  std::vector<std::string> out;
  for (const char* p = keys; *p;) {
    const char* end = std::strchr(p, ' ');
    if (!end) end = p + std::strlen(p);
    out.emplace_back(p, end);
    p = *end ? end + 1 : end;
  }
  return out;
}

// The block without the lines of `keys`.
std::string blockWithout(const std::vector<char>& block, const char* keys) {
  // Reads the block as a C string, so it needs a zero byte after the text. Working on a copy
  // leaves the block whole for the next case.
  std::string text(block.data());
  for (const std::string& key : splitKeys(keys)) {
    // The carriage return before and the tab after make this a whole-key match, so removing "T"
    // does not hit "T0". The erase runs from that carriage return up to the next one, which stays
    // as the start of the following line. For the last line the search finds nothing, and erase
    // then clamps the huge count to the end of the text.
    const size_t at = text.find("\r" + key + "\t");
    // A key that was never written would make its case prove nothing, so it is reported as a
    // failure, and the remaining keys are still removed.
    if (at == std::string::npos)
      ADD_FAILURE() << key << " not in the block";
    else
      text.erase(at, text.find('\r', at + 1) - at);
  }
  return text;
}

// Gets the expected error by asking the host for a key the art does not have, so the tests
// hard-code no error number. The value in v is not used.
ASErr missingTagErr(AIArtHandle art) {
  int16_t v = 0;
  return getTagShort(art, "no such key", &v);
}

// Gives fields values that can be told from what a missing key leaves, for example textAlign 7
// against the default 9, or errorLevel 1 against the initial 0. text_f is 1 both here and by
// default; there fillKept's 0 makes the difference visible.
void unusualMicroQR(_Params_MicroQR_& r) {
  initBCColor(r.head.colors);
  r.errorLevel = 1;
  r.version = 2;
  r.mode = 5;  // the old numbering "E" holds it as 2
  r.execMode = 4;
  r.moduleSize = 1.75;
  r.moduleShape = 3;
  std::strcpy(r.data, "ABC");
  std::strcpy(r.dataUTF8, "ABC");
  r.widthAdjust = 12;
  r.quietModuleWidth = 3;
  r.textBreakHandle = 1;
  r.maskPattern = 2;
  r.frameOpaque_f = 1;
  r.frameOpacity = 0.75;
  r.outlineText_f = 1;
  r.text_f = 1;
  // Must differ from the default font's index, so that losing "c" and merely losing "d" and "e"
  // give different results.
  r.font.fontIndex = 977;
  r.font.fontFace[0] = 4;
  std::memcpy(r.font.fontFace + 1, "OCRB", 4);
  r.font.fontFormat = 1;
  r.font.fontSize = 6.5;
  r.textAlign = 7;
  r.tracking = 20;
  r.tHScale = 80;
  r.hrzOffset = 1.5;
  r.vrtOffset = -2;
  r.symbolReverse_f = 1;
  r.barOverprint_f = 1;
  r.textOverprint_f = 1;
}

using QR = _Params_QR_;
using MQR = _Params_MicroQR_;

// Written from `source`, read back into a record of kept values: the status and the record.
template <typename R, typename Write, typename Read>
void expectTagCases(const std::function<AIArtHandle()>& newArt, const R& source,
                    const std::vector<MissingKey<R>>& cases, Write write, Read read) {
  for (const MissingKey<R>& c : cases) {
    // Names the removed keys in each failure message. The line of a failed check alone would not
    // tell which test ran a shared Micro QR case.
    SCOPED_TRACE(c.keys);
    // Each case deletes tags, so it needs an art object of its own.
    AIArtHandle art = newArt();
    // A failed ASSERT leaves this helper at once, so the cases after it do not run.
    ASSERT_EQ(write(art, &source), kNoErr);
    for (const std::string& key : splitKeys(c.keys)) ASSERT_EQ(sAITag->DeleteTag(art, key.c_str()), kNoErr);
    // The record is value-initialised before fillKept changes a few fields. Fields that fillKept
    // does not touch keep their initial values, which is where expectations such as version -2 or
    // textBreakHandle 2 come from.
    auto back = std::make_unique<R>();
    fillKept(*back);
    EXPECT_EQ(read(art, back.get(), false), c.fails ? missingTagErr(art) : kNoErr);
    // Runs for failed reads too, since those cases check which fields were filled before the read
    // stopped.
    c.expect(*back);
  }
}

// The block is written once and each case reads its own shortened copy. Only the record is
// checked, not a status.
template <typename R, typename Write, typename Read>
void expectBlockCases(const R& source, const std::vector<MissingKey<R>>& cases, Write write, Read read) {
  // Zero filling supplies the terminator that blockWithout relies on when the written text is
  // shorter than the block.
  std::vector<char> block(kPresetBlockDataSize, 0);
  write(block.data(), &source);
  for (const MissingKey<R>& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string without = blockWithout(block, c.keys);
    auto back = std::make_unique<R>();
    fillKept(*back);
    read(without.c_str(), back.get(), 1);
    c.expect(*back);
  }
}

// Micro QR's optional keys take the same defaults from tags and from preset blocks, and
// its older keys read alike: these cases follow each list's own.
std::vector<MissingKey<MQR>> withMicroQRDefaults(std::vector<MissingKey<MQR>> cases) {
  // With "J" gone the mode comes from "E", whose stored 2 must turn back into 5. With "n" gone the
  // module size comes from "G", hence the small tolerance around 1.75.
  const std::vector<MissingKey<MQR>> defaults = {
      {"L M N0", false,
       [](const MQR& r) {
         // fillKept put 77 here, so 0 shows that the default replaces the record's value instead
         // of leaving it.
         EXPECT_DOUBLE_EQ(r.widthAdjust, 0);
         EXPECT_EQ(r.maskPattern, -2);
         EXPECT_DOUBLE_EQ(r.frameOpacity, 0);
       }},
      {"a b d0", false,
       [](const MQR& r) {
         // Micro QR gives 1 from blocks as well as tags, unlike QR, whose blocks keep the record's
         // 0.
         EXPECT_EQ(r.text_f, 1);
         EXPECT_EQ(r.outlineText_f, 0);
         EXPECT_EQ(r.font.fontFormat, -1);
       }},
      {"f g h i j", false,
       [](const MQR& r) {
         EXPECT_EQ(r.textAlign, 9);
         EXPECT_DOUBLE_EQ(r.tracking, 0);
         EXPECT_DOUBLE_EQ(r.tHScale, 100);
         // The written offsets, 1.5 and -2, would add up to -0.5.
         EXPECT_DOUBLE_EQ(r.hrzOffset + r.vrtOffset, 0);
       }},
      {"k A2 A3 A4", false,
       [](const MQR& r) {
         EXPECT_EQ(r.moduleShape, 0);
         EXPECT_EQ(r.symbolReverse_f + r.barOverprint_f + r.textOverprint_f, 0);
       }},
      {"J", false, [](const MQR& r) { EXPECT_EQ(r.mode, 5); }},
      {"n", false, [](const MQR& r) { EXPECT_NEAR(r.moduleSize, 1.75, 1e-5); }},
  };
  // The list was passed by value, so appending here does not change the caller's own.
  cases.insert(cases.end(), defaults.begin(), defaults.end());
  return cases;
}

// Supplies the font index expected when "c" is missing from tags, taken from the library's own
// default so the tests need not repeat it.
_OCRFontInfo_ defaultFont() {
  _OCRFontInfo_ font;
  qr::setQRDefaultFont(&font);
  return font;
}

}  // namespace

TEST_F(QRStoredKeys, QRTagsLackingAKey) {
  // Must come first: the assignments below replace some of the values it sets.
  unusualQR(*qr);
  qr->font.fontIndex = 977;
  qr->GS1TextLines_f = 0;  // a missing "o" follows the GS1 setting (on)
  qr->reservedO = 7;
  qr->mode = 5;  // the old numbering "E" holds it as 2
  qr->execMode = 4;
  qr->text_f = 1;  // a missing "a" gives 1 in tags, keeps the record's 0 in blocks
  const int16_t defaultIndex = defaultFont().fontIndex;
  // The checks in failing cases show where the read stopped. Losing both "J" and "E" leaves type
  // at its initial 1, not the written 0, so the read gives up before type is stored.
  const std::vector<MissingKey<QR>> cases = {
      // Required: every one is still read, nothing after them.
      {"A", true,
       [](const QR& r) {
         // type keeps its initial 1, while errorLevel 3 and textBreakHandle 1 are the written
         // values, read in spite of the missing "A". widthAdjust still holds fillKept's 77 because
         // the optional keys were not reached.
         EXPECT_EQ(r.type, 1);
         EXPECT_EQ(r.errorLevel, 3);
         EXPECT_EQ(r.textBreakHandle, 1);
         EXPECT_DOUBLE_EQ(r.widthAdjust, 77);
       }},
      {"B", true,
       [](const QR& r) {
         EXPECT_EQ(r.errorLevel, 1);
         EXPECT_EQ(r.quietModuleWidth, 6);
       }},
      {"C D F", true,
       [](const QR& r) {
         // Three gaps at once do not stop the required group: type comes from "A" before them and
         // textBreakHandle from "K" after them.
         EXPECT_EQ(r.type, 0);
         EXPECT_EQ(r.linkCount, -1);
         EXPECT_EQ(r.textBreakHandle, 1);
       }},
      {"I", true,
       [](const QR& r) {
         EXPECT_EQ(r.quietModuleWidth, 11);
         EXPECT_EQ(r.textBreakHandle, 1);
       }},
      {"K", true,
       [](const QR& r) {
         EXPECT_EQ(r.textBreakHandle, 2);
         EXPECT_DOUBLE_EQ(r.widthAdjust, 77);
       }},
      {"T", true,
       [](const QR& r) {
         // "T" is required but comes later than the first group, so the optional linkMaxColumn and
         // maskPattern have already been read. frameOpacity, stored under "T0", is left at 0.875.
         EXPECT_EQ(r.linkMaxColumn, 17);
         EXPECT_EQ(r.maskPattern, 5);
         EXPECT_DOUBLE_EQ(r.frameOpacity, 0.875);
       }},
      {"J E", true, [](const QR& r) { EXPECT_EQ(r.type, 1); }},
      // Optional: the default.
      {"L", false, [](const QR& r) { EXPECT_DOUBLE_EQ(r.widthAdjust, 0); }},
      {"M", false, [](const QR& r) { EXPECT_EQ(r.maskPattern, -2); }},
      {"O", false, [](const QR& r) { EXPECT_EQ(r.reservedO, 0); }},
      {"S", false, [](const QR& r) { EXPECT_EQ(r.linkMaxColumn, 16); }},
      {"T0", false, [](const QR& r) { EXPECT_DOUBLE_EQ(r.frameOpacity, 0); }},
      {"U", false,
       [](const QR& r) {
         EXPECT_EQ(r.GS1QR_f, 0);
         // This 0 is the written value, still read from "o"; it does not come from the missing
         // "U".
         EXPECT_EQ(r.GS1TextLines_f, 0);
       }},
      {"V", false, [](const QR& r) { EXPECT_STREQ(r.exceptChars, ""); }},
      {"a", false, [](const QR& r) { EXPECT_EQ(r.text_f, 1); }},
      {"b", false, [](const QR& r) { EXPECT_EQ(r.outlineText_f, 0); }},
      {"d0", false, [](const QR& r) { EXPECT_EQ(r.font.fontFormat, -1); }},
      {"f g h", false,
       [](const QR& r) {
         EXPECT_EQ(r.textAlign, 9);
         EXPECT_DOUBLE_EQ(r.tracking, 0);
         EXPECT_DOUBLE_EQ(r.tHScale, 100);
       }},
      {"i j", false,
       [](const QR& r) {
         EXPECT_DOUBLE_EQ(r.hrzOffset, 0);
         EXPECT_DOUBLE_EQ(r.vrtOffset, 0);
       }},
      {"o", false, [](const QR& r) { EXPECT_EQ(r.GS1TextLines_f, 1); }},
      {"p q r", false,
       [](const QR& r) {
         EXPECT_DOUBLE_EQ(r.textLeadingRatio, 1.2);
         EXPECT_EQ(r.moduleShape, 0);
         EXPECT_EQ(r.logoAreaGuide_f, 0);
       }},
      {"A2 A3 A4", false, [](const QR& r) { EXPECT_EQ(r.symbolReverse_f + r.barOverprint_f + r.textOverprint_f, 0); }},
      // By hand: the older keys, the font.
      {"J", false, [](const QR& r) { EXPECT_EQ(r.mode, 5); }},
      {"n", false, [](const QR& r) { EXPECT_NEAR(r.moduleSize, 2.5, 1e-5); }},
      {"n G", false, [](const QR& r) { EXPECT_DOUBLE_EQ(r.moduleSize, 3.25); }},
      {"c", false,
       [defaultIndex](const QR& r) {
         // Only the index falls back to the default font. Format and size still come from their
         // own tags.
         EXPECT_EQ(r.font.fontIndex, defaultIndex);
         EXPECT_EQ(r.font.fontFormat, 1);
         EXPECT_DOUBLE_EQ(r.font.fontSize, 7.25);
       }},
      {"d e", false,
       [](const QR& r) {
         // Face and size stay as fillKept set them, while the index 977 is still read from "c".
         EXPECT_EQ(std::string((const char*)r.font.fontFace + 1, 4), "KEEP");
         EXPECT_DOUBLE_EQ(r.font.fontSize, 9.5);
         EXPECT_EQ(r.font.fontIndex, 977);
       }},
  };
  // The lambda is called once per case, so deletions in one case cannot reach the next.
  expectTagCases<QR>([this] { return group(); }, *qr, cases, setTagParams_QR, getTagParams_QR);
}

// In a block no key is required: a missing one either keeps the record's value or takes a default,
// and the cases are grouped that way.
TEST_F(QRStoredKeys, QRPresetBlocksLackingAKey) {
  unusualQR(*qr);
  qr->text_f = 1;
  qr->mode = 5;
  qr->execMode = 4;
  // Puts the same text in both strings, since losing "H" is expected to leave both empty.
  std::strcpy(qr->dataUTF8, qr->data);
  const std::vector<MissingKey<QR>> cases = {
      // Kept.
      {"A B C D", false,
       [](const QR& r) {
         // These are the initial values of a new record; the written errorLevel, for one, is 3.
         EXPECT_EQ(r.type, 1);
         EXPECT_EQ(r.errorLevel, 1);
         EXPECT_EQ(r.versionModel1, -2);
         EXPECT_EQ(r.versionModel2, -2);
       }},
      {"F I K", false,
       [](const QR& r) {
         EXPECT_EQ(r.linkCount, -1);
         // 11 is from fillKept, whereas linkCount -1 and textBreakHandle 2 are the record's
         // initial values.
         EXPECT_EQ(r.quietModuleWidth, 11);
         EXPECT_EQ(r.textBreakHandle, 2);
       }},
      {"S T a", false,
       [](const QR& r) {
         EXPECT_EQ(r.linkMaxColumn, 16);
         EXPECT_EQ(r.frameOpaque_f, 0);
         EXPECT_EQ(r.text_f, 0);
       }},
      {"c d e", false,
       [](const QR& r) {
         // The index stays that of a freshly initialised font. The tag read instead takes it from
         // setQRDefaultFont when "c" is missing.
         EXPECT_EQ(r.font.fontIndex, _OCRFontInfo_{}.fontIndex);
         EXPECT_EQ(std::string((const char*)r.font.fontFace + 1, 4), "KEEP");
         EXPECT_DOUBLE_EQ(r.font.fontSize, 9.5);
       }},
      {"H", false,
       [](const QR& r) {
         EXPECT_STREQ(r.data, "");
         EXPECT_STREQ(r.dataUTF8, "");
       }},
      {"J E", false, [](const QR& r) { EXPECT_EQ(r.mode, -2); }},
      {"n G", false, [](const QR& r) { EXPECT_DOUBLE_EQ(r.moduleSize, 3.25); }},
      // The default.
      {"L M N O", false,
       [](const QR& r) {
         EXPECT_DOUBLE_EQ(r.widthAdjust, 0);
         EXPECT_EQ(r.maskPattern, -2);
         EXPECT_EQ(r.formatType, 0);
         EXPECT_EQ(r.reservedO, 0);
       }},
      {"T0 V b d0", false,
       [](const QR& r) {
         EXPECT_DOUBLE_EQ(r.frameOpacity, 0);
         EXPECT_STREQ(r.exceptChars, "");
         EXPECT_EQ(r.outlineText_f, 0);
         EXPECT_EQ(r.font.fontFormat, -1);
       }},
      {"f g h i j", false,
       [](const QR& r) {
         EXPECT_EQ(r.textAlign, 9);
         EXPECT_DOUBLE_EQ(r.tracking, 0);
         EXPECT_DOUBLE_EQ(r.tHScale, 100);
         EXPECT_DOUBLE_EQ(r.hrzOffset + r.vrtOffset, 0);
       }},
      {"o p q r", false,
       [](const QR& r) {
         // A block without "o" gives 0 and does not follow the GS1 setting, where the tag read
         // gives 1.
         EXPECT_EQ(r.GS1TextLines_f, 0);
         EXPECT_DOUBLE_EQ(r.textLeadingRatio, 1.2);
         EXPECT_EQ(r.moduleShape, 0);
         EXPECT_EQ(r.logoAreaGuide_f, 0);
       }},
      {"U A2 A3 A4", false,
       [](const QR& r) {
         EXPECT_EQ(r.GS1QR_f, 0);
         EXPECT_EQ(r.symbolReverse_f + r.barOverprint_f + r.textOverprint_f, 0);
       }},
      // The older keys.
      {"J", false, [](const QR& r) { EXPECT_EQ(r.mode, 5); }},
      {"n", false, [](const QR& r) { EXPECT_NEAR(r.moduleSize, 2.5, 1e-5); }},
  };
  expectBlockCases<QR>(*qr, cases, setPresetBlockData_QR, getPresetBlockData_QR);
}

TEST_F(QRStoredKeys, MicroQRTagsLackingAKey) {
  unusualMicroQR(*mqr);
  const int16_t defaultIndex = defaultFont().fontIndex;
  // Only the cases particular to Micro QR tags; withMicroQRDefaults adds the shared ones. Losing
  // both "J" and "E" stops the read before data is filled.
  const std::vector<MissingKey<MQR>> cases = {
      {"B", true,
       [](const MQR& r) {
         EXPECT_EQ(r.errorLevel, 0);
         EXPECT_EQ(r.version, 2);
         EXPECT_EQ(r.textBreakHandle, 1);
         EXPECT_DOUBLE_EQ(r.widthAdjust, 77);
       }},
      {"C I", true,
       [](const MQR& r) {
         // Version and quiet zone width keep the record's values, yet "K" after them is still read
         // as 1 before the error is returned.
         EXPECT_EQ(r.version, -2);
         EXPECT_EQ(r.quietModuleWidth, 11);
         EXPECT_EQ(r.textBreakHandle, 1);
       }},
      {"K", true,
       [](const MQR& r) {
         EXPECT_EQ(r.textBreakHandle, 2);
         EXPECT_DOUBLE_EQ(r.widthAdjust, 77);
       }},
      {"N", true,
       [](const MQR& r) {
         // "N" plays the part here that "T" has in QR tags: maskPattern has been read by then, and
         // the opacity under "N0" has not.
         EXPECT_EQ(r.maskPattern, 2);
         EXPECT_DOUBLE_EQ(r.frameOpacity, 0.875);
       }},
      {"J E", true, [](const MQR& r) { EXPECT_STREQ(r.data, ""); }},
      {"n G", false, [](const MQR& r) { EXPECT_DOUBLE_EQ(r.moduleSize, 3.25); }},
      {"c", false,
       [defaultIndex](const MQR& r) {
         EXPECT_EQ(r.font.fontIndex, defaultIndex);
         EXPECT_DOUBLE_EQ(r.font.fontSize, 6.5);
       }},
      {"d e", false,
       [](const MQR& r) {
         EXPECT_EQ(std::string((const char*)r.font.fontFace + 1, 4), "KEEP");
         EXPECT_DOUBLE_EQ(r.font.fontSize, 9.5);
         EXPECT_EQ(r.font.fontIndex, 977);
       }},
  };
  expectTagCases<MQR>([this] { return group(); }, *mqr, withMicroQRDefaults(cases), setTagParams_MicroQR,
                      getTagParams_MicroQR);
}

TEST_F(QRStoredKeys, MicroQRPresetBlocksLackingAKey) {
  unusualMicroQR(*mqr);
  // The keys that fail a tag read, such as "B" or "N", only leave the record's values when a block
  // lacks them.
  const std::vector<MissingKey<MQR>> cases = {
      {"B C I K", false,
       [](const MQR& r) {
         EXPECT_EQ(r.errorLevel, 0);
         EXPECT_EQ(r.version, -2);
         EXPECT_EQ(r.quietModuleWidth, 11);
         EXPECT_EQ(r.textBreakHandle, 2);
       }},
      {"N H", false,
       [](const MQR& r) {
         // The written value is 1, so 0 shows that the record's initial flag was kept.
         EXPECT_EQ(r.frameOpaque_f, 0);
         EXPECT_STREQ(r.data, "");
         EXPECT_STREQ(r.dataUTF8, "");
       }},
      {"c d e", false,
       [](const MQR& r) {
         EXPECT_EQ(std::string((const char*)r.font.fontFace + 1, 4), "KEEP");
         EXPECT_DOUBLE_EQ(r.font.fontSize, 9.5);
       }},
      {"J E", false, [](const MQR& r) { EXPECT_EQ(r.mode, -2); }},
      {"n G", false, [](const MQR& r) { EXPECT_DOUBLE_EQ(r.moduleSize, 3.25); }},
  };
  expectBlockCases<MQR>(*mqr, withMicroQRDefaults(cases), setPresetBlockData_MicroQR, getPresetBlockData_MicroQR);
}

}  // namespace quox::test
