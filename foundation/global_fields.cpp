// The global-block fields used by the text helpers, colours and the preset store.
#include "foundation/global_fields.h"

#include "foundation/quox_globals.h"

namespace quox {

FoundationGlobals& foundationGlobals() {
  static FoundationGlobals standIn;
  return g ? g->foundationFields : standIn;
}

}  // namespace quox
