// A two-dimensional kind for the kind table (kindOps): its make-up's code (QRCode,
// DataMatrixCode, PDF417Code) travels in the made code to its generation. Size is
// null for the kinds the table keeps no width for (the QR kinds).
#pragma once

#include <type_traits>

#include "foundation/kind_ops.h"

namespace quox {

template <class R, class Code, ASErr (*Setup)(R*), Code (*Makeup)(R*), void (*Size)(const R*, double*, double*),
          ASErr (*GenWith)(R*, const Code&, const AIRealMatrix*, int, ArtBuildState&),
          ASErr (*Generate)(R*, AIArtHandle, const MadeCode&, const ArtWorkArea&), ASErr (*SetTags)(AIArtHandle, const R*),
          ASErr (*GetTags)(AIArtHandle, R*, bool), void (*SetBlock)(char*, const R*),
          void (*GetBlock)(const char*, R*, ai_int16)>
struct EncodedKindOps : NamedKindStorage<R, Generate, SetTags, GetTags, SetBlock, GetBlock> {
  static ASErr setup(R* r) { return Setup(r); }
  static MadeCode makeup(R* r) { return madeFromEncoded(Makeup(r)); }
  static double width(const R* r)
    // Told apart as template arguments: a function's address compared with null is no
    // constant expression where the sanitizers instrument the build.
    requires(!std::is_same_v<std::integral_constant<decltype(Size), Size>,
                             std::integral_constant<decltype(Size), nullptr>>)
  {
    double w = 0, h = 0;
    Size(r, &w, &h);
    return w;
  }
  static MadeGroup gen(R* r, const MadeCode& made, const AIRealMatrix& m, ArtBuildState& state) {
    const Code* code = made.detailAs<Code>();
    if (!code) return MadeGroup{kBadParameterErr, nullptr};
    return madeGroupOf(GenWith(r, *code, &m, state.mergeFlag, state), state);
  }
};

}  // namespace quox
