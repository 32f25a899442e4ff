// The family's layouts read no record slot they did not write. The record set-up leaves the
// segment slots and the text bytes after each length as the memory came; a layout into records
// whose open slots hold garbage must give what a layout into cleared ones gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/magazine_frame.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "tests/symbologies/ean_upc/family_fixture.h"

namespace quox::ean_upc::test {
namespace {

using LayoutOpenSlots = FamilyTest;
using Form = std::function<ASErr(PI*, const AIRealMatrix&)>;

// Everything the art is built from, in a form that shows where two layouts part.
std::string artSource(const PI& pi) {
  // Hex floats print a value exactly, so two layouts that differ only in the last bit of a
  // coordinate still give different text; default decimal output would round that away.
  std::ostringstream o;
  o << std::hexfloat << "paths " << pi.pathCount << ", last full " << pi.lastFullPath << "\n";
  for (int64_t i = 0; i < pi.pathCount; ++i) {
    const PathInfo& p = pi.paths[i];
    o << i << ": closed " << int(p.closed) << " width " << p.strokeWidth << " cap " << p.capCode << " grouping "
      << p.grouping << " colour " << p.colorIndex;
    // Only the first segCount slots go in. A path may own more slots than it uses, and those still
    // hold the fill, so printing them would report a difference where nothing was read.
    for (int64_t k = 0; k < p.segCount; ++k) o << " (" << p.segments[k].p.h << ", " << p.segments[k].p.v << ")";
    o << "\n";
  }
  o << "texts " << pi.textCount << "\n";
  for (int64_t i = 0; i < pi.textCount; ++i) {
    const TextInfo& t = pi.texts[i];
    const AIRealMatrix& m = t.matrix;
    // The text is a Pascal string: t.text[0] is the length and the characters start at t.text + 1.
    // Cutting at the length keeps the filled bytes behind it out of the comparison.
    o << i << ": \"" << std::string(reinterpret_cast<const char*>(t.text + 1), t.text[0]) << "\" at ("
      << t.position.h << ", " << t.position.v << ") matrix " << m.a << " " << m.b << " " << m.c << " " << m.d << " "
      << m.tx << " " << m.ty << " font " << t.fontIndex << " size " << t.fontSize << " justification "
      << t.justification << " leading " << t.leading << " tracking " << t.tracking << " scale " << t.hScale
      << " grouping " << t.grouping << " colour " << t.colorIndex << "\n";
  }
  return o.str();
}

// Records as set-up gives them, their open slots then filled with `fill`, laid out by `form`.
std::string layOutOver(unsigned char fill, int64_t paths, int64_t texts, const Form& form, const AIRealMatrix& m) {
  // The counts go in before the two set-up calls, which get nothing but the record to work from.
  PI pi;
  pi.pathCount = paths;
  pi.textCount = texts;
  EXPECT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  EXPECT_EQ(setupTextsInfo(&pi), kNoErr);
  // The fill has to come after set-up, which provides the segment arrays, and before the layout
  // runs. pathSlotCount(i) gives the number of slots for path i, so the whole array is covered and
  // not just the part a layout uses.
  for (int64_t i = 0; i < pi.pathCount; ++i)
    std::memset(static_cast<void*>(pi.paths[i].segments), fill, sizeof(AIPathSegment) * size_t(pathSlotCount(i)));
  // The loop runs to textCount inclusive, one record past the count, and is skipped when there is
  // no text array. Byte 0, the length, stays as set-up left it; the 255 bytes after it are filled.
  for (int64_t i = 0; pi.texts && i <= pi.textCount; ++i) std::memset(pi.texts[i].text + 1, fill, 255);
  const ASErr err = form(&pi, m);
  // A failed layout yields its status as text, so it can be compared and shown like any other
  // result. artSource reads the path and text arrays, so it must run before the two releases.
  std::string made = err ? "status " + std::to_string(err) : artSource(pi);
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  return made;
}

// The first line where two layouts part; empty when they agree.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream la(a), lb(b);
  std::string x, y;
  while (true) {
    // Both reads happen on each pass, before either result is tested, which keeps the two streams
    // on the same line number.
    const bool moreA = bool(std::getline(la, x)), moreB = bool(std::getline(lb, y));
    if (!moreA && !moreB) return {};
    // Testing moreA != moreB catches a text that is merely the beginning of the other: the shorter
    // one is then shown as "(end)".
    if (moreA != moreB || x != y) return "cleared: " + (moreA ? x : "(end)") + "\nfilled:  " + (moreB ? y : "(end)");
  }
}

// Lays out once over zeroed slots as the reference, then once per fill value, and expects
// identical text. The counts must match what the form writes for the record it captured.
void expectGarbageUnread(int64_t paths, int64_t texts, const Form& form) {
  // A rotation without scaling, since 0.8 squared plus 0.6 squared is 1, together with a shift;
  // the other matrix is the default one.
  const AIRealMatrix turnedAndMoved{0.8, 0.6, -0.6, 0.8, 120.5, -40.25};
  for (const AIRealMatrix& m : {AIRealMatrix{}, turnedAndMoved}) {
    const std::string cleared = layOutOver(0x00, paths, texts, form, m);
    // rfind with position 0 matches only at the start, so this asks whether the layout succeeded.
    // Without it, a form that fails the same way over each fill would return equal "status" texts
    // and pass.
    ASSERT_NE(cleared.rfind("paths", 0), std::string::npos) << cleared;
    // 0xA5 and 0x5A are bitwise complements, so each bit is seen both set and clear. 0xFF in all
    // bytes of a floating-point value makes a NaN, which carries through arithmetic into the
    // printed coordinates.
    for (unsigned char fill : {0xA5, 0x5A, 0xFF}) {
      SCOPED_TRACE("fill " + std::to_string(fill));
      EXPECT_EQ(firstDifference(cleared, layOutOver(fill, paths, texts, form, m)), "");
    }
  }
}

TEST_F(LayoutOpenSlots, EanUpcLayoutsReadNoGarbage) {
  // The rows vary symbol kind, add-on length (none, 2 or 5 digits), text style, bearer style and
  // width, and the flags. One UPC-A row is typed with spaces and its check digit, so the layout
  // also gets a typed text that differs from the bare digits.
  const struct {
    const EanUpcKindInfo* info;
    const char* data;
    const char* addon;
    int16_t textAlign, bearerStyle;
    double bearerWidth;
    bool roundCap, mark, adText, oldOrigin;
  } cases[] = {
      {&kJAN13Info, "490123456789", "", 0, 2, 0, false, false, true, false},
      {&kJAN13Info, "490123456789", "12", 0, 0, 1, false, false, true, false},
      {&kJAN13Info, "490123456789", "52495", 0, 1, 0.8, true, true, true, false},
      {&kJAN13Info, "490123456789", "52495", 0, 0, 1, false, true, false, true},
      {&kJAN13Info, "490123456789", "12", 1, 2, 0, false, false, true, false},
      {&kJAN13Info, "490123456789", "12", 2, 1, 0.5, false, false, true, false},
      {&kJAN13Info, "490123456789", "12", 3, 2, 0, true, false, true, false},
      {&kJAN13Info, "490123456789", "12", 4, 0, 0.5, false, false, true, false},
      {&kJAN13Info, "490123456789", "", 7, 2, 0, false, false, true, false},
      {&kJAN8Info, "4901234", "12345", 0, 0, 1, false, true, true, false},
      {&kJAN8Info, "4901234", "", 2, 2, 0, true, true, true, false},
      {&kUPCAInfo, "01234567890", "12", 0, 1, 1, false, true, true, false},
      {&kUPCAInfo, "0 12345 67890 5", "", 0, 2, 0, false, false, true, false},
      {&kUPCEInfo, "0123456", "12345", 0, 0, 0.5, true, true, true, false},
      {&kUPCEInfo, "0123456", "12", 4, 2, 0, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kindName(*c.info)) + " " + c.data + "/" + c.addon + " style " +
                 std::to_string(c.textAlign) + " bearers " + std::to_string(c.bearerStyle));
    _Params_EANUPC_ r;
    // Factory values come first because the lines below override single fields; called later, it
    // could undo them.
    setFactoryValuesEanUpc(*c.info, &r);
    r.textAlign = c.textAlign;
    r.bearerBarStyle = c.bearerStyle;
    r.bearerBarWidth = c.bearerWidth;
    r.roundCap_f = c.roundCap;
    // Width adjustment and scale follow roundCap, so a row with it set also tests -20 and 1.5, and
    // the others keep 0 and 1.
    r.widthAdjust = c.roundCap ? -20 : 0;
    r.scale = c.roundCap ? 1.5 : 1;
    r.quietZoneMark_f = c.mark;
    r.adText_f = c.adText;
    setPStr(std::span(r.data, 256), c.data);
    setPStr(std::span(r.addonData, 256), c.addon);
    char cd[2];
    const ComposedCode code = makeupCodeEanUpc(*c.info, &r, cd);
    ASSERT_TRUE(code);
    const EanUpcLayoutInput in{code.composed, code.typed, code.addon, c.oldOrigin};
    // The counts come from the same record and code that the form lays out, so the arrays fit this
    // row's bearers, add-on and texts.
    expectGarbageUnread(pathCountEanUpc(*c.info, r), textCountEanUpc(*c.info, r, code),
                        [&](PI* pi, const AIRealMatrix& m) { return formEanUpc(*c.info, r, in, pi, m); });
  }
}

TEST_F(LayoutOpenSlots, BookAndMagazineLayoutsReadNoGarbage) {
  for (int16_t style : {0, 1}) {
    SCOPED_TRACE("book, symbol style " + std::to_string(style));
    _Params_BOOK_ r;
    setFactoryValuesBOOK(&r);
    r.isbnType = 1;
    r.symbolStyle = style;
    // Round caps follow the symbol style, so the second pass changes both at once.
    r.roundCap_f = style;
    char cd[11], p1[11], p2[11];
    const ComposedCode code = makeupCode_BOOK(&r, cd, p1, p2);
    ASSERT_TRUE(code);
    expectGarbageUnread(pathCountBOOK(r), textCountBOOK(r),
                        [&](PI* pi, const AIRealMatrix& m) { return formBOOK(&r, code, pi, &m); });
  }
  for (uint8_t twoLines : {0, 1}) {
    SCOPED_TRACE("magazine, two lines " + std::to_string(twoLines));
    _Params_MAGZ_ r;
    setFactoryValuesMAGZ(&r);
    r.textTwoLines_f = twoLines;
    char cd[2];
    const ComposedCode code = makeupCode_MAGZ(&r, cd);
    ASSERT_TRUE(code);
    // The path count is a fixed 47 whatever the record holds, while the text count depends on the
    // record and its code.
    expectGarbageUnread(47, textCountMAGZ(r, code),
                        [&](PI* pi, const AIRealMatrix& m) { return formMAGZ(&r, code, pi, &m); });
  }
}

}  // namespace
}  // namespace quox::ean_upc::test
