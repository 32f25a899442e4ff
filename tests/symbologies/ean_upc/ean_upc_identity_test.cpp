// JAN-13, JAN-8, UPC-A and UPC-E output held to what it was: the make-up of a record (the
// code, check digit, corrected data, add-on kind and published texts) and its layout (every
// path's points and stroke, every text's place, size and characters, rounded to a millionth
// of a point), for the other EAN/UPC tests' data and a seeded random set in every text
// style and bearer style, each set as one fingerprint of the output as it stood when the
// layout was made faster; a deliberate change of what the data check accepts takes new
// fingerprints. Font positions are left out: they depend on the fonts installed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "tests/support/fingerprint.h"
#include "tests/symbologies/ean_upc/family_fixture.h"

namespace quox::ean_upc::test {
namespace {

using quox::test::Fingerprint;
using quox::test::SeededInputs;

const EanUpcKindInfo* const kKinds[] = {&kJAN13Info, &kJAN8Info, &kUPCAInfo, &kUPCEInfo};

class EanUpcIdentity : public FamilyTest {
 protected:
  static void addReal(Fingerprint& f, double v) { f.add(int64_t(std::llround(v * 1e6))); }

  void add(Fingerprint& f, const EanUpcKindInfo& info, const std::string& data, const std::string& addon) {
    for (int16_t align = 0; align <= 4; ++align)
      for (int16_t bearer = 0; bearer <= 2; ++bearer) {
        _Params_EANUPC_ r;
        setFactoryValuesEanUpc(info, &r);
        r.textAlign = align;
        r.bearerBarStyle = bearer;
        r.bearerBarWidth = bearer == 2 ? 0 : 0.3;
        r.quietZoneMark_f = uint8_t(align % 2);
        setPStr(std::span(r.data, 256), data);
        setPStr(std::span(r.addonData, 256), addon);
        char cd[2] = {};
        const ComposedCode code = onPage(makeupCodeEanUpc(info, &r, cd));
        for (std::string_view s : {std::string_view(code.typed), std::string_view(code.addon),
                                   std::string_view(code.composed), std::string_view(cd, 1),
                                   pStrView(std::span(r.data, 256)), pStrView(g->typedDataStr),
                                   pStrView(g->typedAddonStr), pStrView(g->composedCodeStr)})
          f.add(s);
        f.add(int64_t(r.addonKind));
        if (!code) continue;
        PI pi;
        pi.pathCount = pathCountEanUpc(info, r);
        pi.textCount = textCountEanUpc(info, r, code);
        ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
        ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
        const EanUpcLayoutInput in{code.composed, code.typed, code.addon, bearer == 1};
        f.add(int64_t(formEanUpc(info, r, in, &pi, AIRealMatrix{})));
        f.add(pi.pathCount);
        f.add(pi.lastFullPath);
        for (int64_t i = 0; i < pi.pathCount; ++i) {
          const PathInfo& p = pi.paths[i];
          f.add(p.segCount);
          f.add(int64_t(p.closed));
          f.add(int64_t(p.capCode));
          f.add(int64_t(p.grouping));
          addReal(f, p.strokeWidth);
          for (int64_t k = 0; k < p.segCount; ++k) {
            addReal(f, p.segments[k].p.h);
            addReal(f, p.segments[k].p.v);
          }
        }
        f.add(pi.textCount);
        for (int64_t i = 0; i < pi.textCount; ++i) {
          const TextInfo& t = pi.texts[i];
          for (double v : {double(t.position.h), double(t.position.v), double(t.matrix.a), double(t.matrix.d),
                           t.fontSize, t.tracking, t.hScale})
            addReal(f, v);
          f.add(int64_t(t.justification));
          f.add(int64_t(t.grouping));
          f.add(pStrView(std::span(t.text, 256)));
        }
        releaseTextInfo(&pi);
        releaseBarcodePathInfo(&pi);
      }
  }
};

TEST_F(EanUpcIdentity, ListedDataKeepTheirCodesAndLayouts) {
  const char* const listed[][2] = {
      {"491234567890", ""},   {"4912345678904", ""},  {"4901234567894", "12"}, {"490123456789", "12345"},
      {"4912345", ""},        {"49123456", "12"},     {"01234567890", ""},     {"012345678905", "54321"},
      {"0123456", ""},        {"01234565", "12"},     {"49-1234-5678-90", ""}, {"0 12345 67890", ""},
      {"1234567", ""},        {"12345670", ""},       {"4", ""},               {"", ""},
      {"49123456789012", ""}, {"4912345678901", "1"}, {"0123456789012", "123"}};
  Fingerprint f;
  for (const EanUpcKindInfo* info : kKinds)
    for (const auto& d : listed) add(f, *info, d[0], d[1]);
  EXPECT_EQ(f.value(), 8191613214147841274ull);
}

TEST_F(EanUpcIdentity, SeededRandomDataKeepTheirCodesAndLayouts) {
  SeededInputs in(13);
  Fingerprint f;
  for (int i = 0; i < 60; ++i)
    for (const EanUpcKindInfo* info : kKinds) {
      const int digits = int(info->dataDigits) + in.below(2);
      const int addon = in.below(3);
      std::string data = in.text("0123456789", digits, digits);
      if (in.below(4) == 0) data.insert(size_t(1 + in.below(digits - 1)), 1, in.below(2) ? '-' : ' ');
      add(f, *info, data, addon == 0 ? "" : in.text("0123456789", addon == 1 ? 2 : 5, addon == 1 ? 2 : 5));
    }
  EXPECT_EQ(f.value(), 7121918736423458203ull);
}

}  // namespace
}  // namespace quox::ean_upc::test
