// The most a story of the text engine holds, and the status of an edit refused for it.
#pragma once

#include <cstddef>

#include "host/sdk/AITypes.h"

// A story holds at most this many UTF-16 units: laid out, every character costs a few
// hundred bytes, so an edit that would make a story longer is refused whole.
constexpr size_t kMaxStoryCharacters = 100'000;
constexpr ASErr kTextTooLongErr = MakeFourCC("TXT>");
