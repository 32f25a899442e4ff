// The pointer to the global block lives in the lowest plug-in library, so every
// layer that reads the block links without the shell; the shell allocates it.
#include "shell/quox_globals.h"

QuoxGlobals* g = nullptr;
