// Host text encodings behind the character-encoding suite, converted with iconv.
#pragma once

#include "host/sdk/AICharacterEncoding.h"

namespace quox::host {

// The iconv charset name standing for a host encoding code, or null.
const char* iconvCharsetOf(AICharacterEncoding encoding);

ASErr convertEncodingBuffer(const void* src, size_t srcBytes, AICharacterEncoding srcEncoding,
                            void* dst, size_t dstSize, AICharacterEncoding dstEncoding,
                            AIBoolean substitute, size_t* dstLength);

const AICharacterEncodingSuite& characterEncodingSuite();

}  // namespace quox::host
