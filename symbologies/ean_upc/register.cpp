// The rows of the EAN/UPC family in the symbology table, made by kindOps from each
// kind's typed operations.
#include "symbologies/ean_upc/register.h"

#include "foundation/art_builder.h"
#include "foundation/kind_ops.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/magazine_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {

namespace {

// An EAN/UPC kind: the family's operations on its kind's description.
template <const EanUpcKindInfo& Info, bool (*IncludeCheckDigit)(const unsigned char*)>
struct EanUpcKindOps {
  using Record = _Params_EANUPC_;
  static ASErr setup(Record* r) { return setupDefaultParmsEanUpc(Info, r); }
  static MadeCode makeup(Record* r) {
    char cdText[2] = {};
    ComposedCode code = makeupCodeEanUpc(Info, r, cdText);
    return madeFromComposed(std::move(code), cdText);
  }
  static bool includeCheckDigit(const unsigned char* data) { return IncludeCheckDigit(data); }
  static double width(const Record* r) { return calcFullWidthEanUpc(Info, r); }
  static MadeGroup gen(Record* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(genEanUpcWith(Info, r, code.code, &m, state.mergeFlag, state), state);
  }
  static ASErr generate(Record* r, AIArtHandle frame, const MadeCode& shown, const ArtWorkArea& area) {
    return generateBarcodeEanUpc(Info, r, frame, shown, area);
  }
  static ASErr setTags(AIArtHandle art, const Record* r) { return setTagParamsEanUpc(Info, art, r); }
  static ASErr getTags(AIArtHandle art, Record* r, bool dataOnly) { return getTagParamsEanUpc(Info, art, r, dataOnly); }
  static void setBlock(char* block, const Record* r) { setPresetBlockDataEanUpc(block, r); }
  static void getBlock(const char* block, Record* r, ai_int16 index) { getPresetBlockDataEanUpc(Info, block, r, index); }
};

struct BookOps : NamedKindStorage<_Params_BOOK_, generateBarcode_BOOK, setTagParams_BOOK, getTagParams_BOOK,
                                 setPresetBlockData_BOOK, getPresetBlockData_BOOK> {
  static ASErr setup(Record* r) { return setupDefaultParms_BOOK(nullptr, r); }
  static MadeCode makeup(Record* r) {
    char cd[11] = {}, part1[11] = {}, part2[11] = {};
    ComposedCode code = makeupCode_BOOK(r, cd, part1, part2);
    return madeFromComposed(std::move(code), cd);
  }
  static double width(const Record* r) {
    double width = 0, height = 0;
    calcFullSize_BOOK(r, &width, &height);
    return width;
  }
  static MadeGroup gen(Record* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(genBookWith(r, code.code, &m, state.mergeFlag, state), state);
  }
};

struct MagazineOps : NamedKindStorage<_Params_MAGZ_, generateBarcode_MAGZ, setTagParams_MAGZ, getTagParams_MAGZ,
                                     setPresetBlockData_MAGZ, getPresetBlockData_MAGZ> {
  static ASErr setup(Record* r) { return setupDefaultParms_MAGZ(nullptr, r); }
  static MadeCode makeup(Record* r) {
    char cd[2] = {};
    ComposedCode code = makeupCode_MAGZ(r, cd);
    return madeFromComposed(std::move(code), cd);
  }
  static double width(const Record* r) { return calcFullWidth_MAGZ(r); }
  static MadeGroup gen(Record* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(genMagzWith(r, code.code, &m, state.mergeFlag, state), state);
  }
};

}  // namespace

ASErr registerEanUpcSymbologies() {
  const struct {
    BarcodeKind kind;
    SymbologyOps ops;
  } rows[] = {
      {BarcodeKind::JAN13, kindOps<EanUpcKindOps<kJAN13Info, includeCheckDigit_JAN13>>()},
      {BarcodeKind::JAN8, kindOps<EanUpcKindOps<kJAN8Info, includeCheckDigit_JAN8>>()},
      {BarcodeKind::UPCA, kindOps<EanUpcKindOps<kUPCAInfo, includeCheckDigit_UPCA>>()},
      {BarcodeKind::UPCE, kindOps<EanUpcKindOps<kUPCEInfo, includeCheckDigit_UPCE>>()},
      {BarcodeKind::Book, kindOps<BookOps>()},
      {BarcodeKind::Magazine, kindOps<MagazineOps>()},
  };
  for (const auto& row : rows)
    if (ASErr err = setSymbologyOps(row.kind, row.ops)) return err;
  return kNoErr;
}

}  // namespace quox::ean_upc
