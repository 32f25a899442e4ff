// The one way a kind's row of the kind table gets its operations: K states the
// kind's record (`Record`) and its operations on it, typed, in the table's shapes,
// and kindOps<K>() makes the table's untyped row from them. Each family's
// registration calls it for each of its kinds.
//
//   static ASErr setup(Record*);                        factory or "Last Setting" values
//   static MadeCode makeup(Record*);                    the code the data makes
//   static double width(const Record*, const MadeCode&); mm at 100 % of the code made
//                                                       (or width(const Record*) when the
//                                                       record alone sizes the symbol)
//   static MadeGroup gen(Record*, const MadeCode&, const AIRealMatrix&, ArtBuildState&);
//   static ASErr generate(Record*, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea&);
//   static ASErr setTags(AIArtHandle, const Record*);
//   static ASErr getTags(AIArtHandle, Record*, bool dataOnly);
//   static void setBlock(char* block, const Record*);
//   static void getBlock(const char* block, Record*, ai_int16 blockIndex);
//
// where `width` is left out the table has none (the QR kinds); and, only where the kind
// has them, includeCheckDigit(const unsigned char* data) and isEAN128Complete(AIArtHandle).
#pragma once

#include "foundation/art_builder.h"
#include "foundation/made_code.h"
#include "foundation/symbology_table.h"

namespace quox {

// The operations most kinds give by name alike: in-place generation, tags and preset
// blocks (a block function may take its record as void*). A kind's struct derives
// from it and adds its make-up, width and generation.
template <class R, auto Generate, auto SetTags, auto GetTags, auto SetBlock, auto GetBlock>
struct NamedKindStorage {
  using Record = R;
  static ASErr generate(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
    return Generate(r, frameArt, shown, area);
  }
  static ASErr setTags(AIArtHandle art, const R* r) { return SetTags(art, r); }
  static ASErr getTags(AIArtHandle art, R* r, bool dataOnly) { return GetTags(art, r, dataOnly); }
  static void setBlock(char* block, const R* r) { SetBlock(block, r); }
  static void getBlock(const char* block, R* r, ai_int16 index) { GetBlock(block, r, index); }
};

template <class K>
SymbologyOps kindOps() {
  using R = typename K::Record;
  SymbologyOps ops;
  ops.recordSize = sizeof(R);
  ops.setupDefaultParms = [](void* r) { return K::setup(static_cast<R*>(r)); };
  ops.makeupCode = [](void* r) { return K::makeup(static_cast<R*>(r)); };
  if constexpr (requires(const unsigned char* data) { K::includeCheckDigit(data); })
    ops.includeCheckDigit = [](const unsigned char* data) { return K::includeCheckDigit(data); };
  if constexpr (requires(const R* r, const MadeCode& code) { K::width(r, code); })
    ops.calcFullWidth = [](const void* r, const MadeCode& code) { return K::width(static_cast<const R*>(r), code); };
  else if constexpr (requires(const R* r) { K::width(r); })
    ops.calcFullWidth = [](const void* r, const MadeCode&) { return K::width(static_cast<const R*>(r)); };
  ops.genBarcode = [](void* r, const MadeCode& code, const AIRealMatrix& matrix, ArtBuildState& state) {
    return K::gen(static_cast<R*>(r), code, matrix, state);
  };
  ops.generateBarcode = [](void* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
    return K::generate(static_cast<R*>(r), frameArt, shown, area);
  };
  ops.setTagParams = [](AIArtHandle art, const void* r) { return K::setTags(art, static_cast<const R*>(r)); };
  ops.getTagParams = [](AIArtHandle art, void* r, bool dataOnly) {
    return K::getTags(art, static_cast<R*>(r), dataOnly);
  };
  ops.setPresetBlockData = [](char* block, const void* r) { K::setBlock(block, static_cast<const R*>(r)); };
  ops.getPresetBlockData = [](const char* block, void* r, ai_int16 index) {
    K::getBlock(block, static_cast<R*>(r), index);
  };
  if constexpr (requires(AIArtHandle art) { K::isEAN128Complete(art); })
    ops.isEAN128Complete = [](AIArtHandle art) { return K::isEAN128Complete(art); };
  return ops;
}

}  // namespace quox
