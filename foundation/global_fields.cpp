// The global-block fields used by the text helpers and the preset store.
#include "foundation/global_fields.h"

namespace quox {

FoundationGlobals& foundationGlobals() {
  static FoundationGlobals globals;
  return globals;
}

}  // namespace quox
