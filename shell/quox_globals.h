// Allocation and release of the global block (its fields: foundation/quox_globals.h).
#pragma once

#include "foundation/quox_globals.h"

// Allocates the block "QuoxGlobals" and its four text buffers; host version and
// the Shift+Option override are read here.
ASErr initGlobals();
// Stores the menu order and frees the buffers and the block. A life in which the
// first use never ran frees the block and its text buffers too, so that nothing
// is left behind at shut-down.
ASErr releaseGlobals();
