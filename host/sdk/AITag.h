// Tags: named, typed values kept on every art object and saved with the document.
#pragma once

#include "host/sdk/AIHandles.h"

// Tag value types, named as the host names them.
inline constexpr const char* kTagString = "string";    // value: const char* (any bytes but NUL)
inline constexpr const char* kTagInteger = "integer";  // value: int32_t
inline constexpr const char* kTagReal = "real";        // value: AIReal
inline constexpr const char* kTagBoolean = "boolean";  // value: AIBoolean

constexpr ASErr kTagNotFoundErr = MakeFourCC("TGNF");  // no tag of that name
// A value the document cannot hold. This host holds every string value, so it never
// gives this code; plug-in code that tolerates it keeps doing so.
constexpr ASErr kBadTagDataErr = MakeFourCC("TGDT");
constexpr ASErr kBadTagTypeErr = MakeFourCC("TGTY");   // unknown type, or not the tag's type

struct AITagSuite {
  // Sets (or replaces) a tag; value points to the type's value (a const char* for strings).
  // A string value is kept as the bytes it is, whatever its encoding (UTF-8, Shift_JIS,
  // control bytes), and reads back unchanged, also after the document is saved and
  // reopened. Names must be UTF-8 text that XML carries as it is: no control characters
  // other than TAB, LF and CR, no U+FFFE or U+FFFF (kBadParameterErr otherwise).
  ASErr (*SetTag)(AIArtHandle art, const char* name, const char* type, const void* value);
  // Reads a tag of the given type into value (a const char** for strings: the text stays
  // valid until the tag changes).
  ASErr (*GetTag)(AIArtHandle art, const char* name, const char* type, void* value);
  ASErr (*GetTagType)(AIArtHandle art, const char* name, const char** type);
  ASErr (*CountTags)(AIArtHandle art, int32_t* count);
  // Tags keep the order in which they were first set; n from 0.
  ASErr (*GetNthTag)(AIArtHandle art, int32_t n, const char** name);
  ASErr (*DeleteTag)(AIArtHandle art, const char* name);
  ASErr (*HasTag)(AIArtHandle art, const char* name, AIBoolean* exists);
  // This host's own: the art of the current document's layers that carries a tag of
  // that name, in document order, as GetMatchingArt lists art (a host block the caller
  // frees; count 0 when there is none). The first question about a name looks at all
  // the document's art; after it the document watches for the name being given, so
  // while none of its art has it, asking again visits no art.
  ASErr (*GetArtWithTag)(const char* name, AIArtHandle*** store, int32_t* count);
};

extern const AITagSuite* sAITag;
