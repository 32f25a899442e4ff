// Tag and preset-block fields of the Data Matrix and PDF417 records.
#include "symbologies/matrix2d/dm_pdf417_fields.h"

#include <cstring>
#include <string>

#include "foundation/preset_block.h"

namespace quox {

namespace {

constexpr double kMMPerPoint = 25.4 / 72.0;

// Calls fn(key) for every space-separated key; stops at the first non-zero status.
template <class Fn>
ASErr forEachKey(const char* keys, Fn fn) {
  const char* p = keys;
  while (*p) {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end && *end != ' ') ++end;
    if (end == p) break;
    const std::string key(p, end);
    if (ASErr err = fn(key.c_str())) return err;
    p = end;
  }
  return kNoErr;
}

ASErr writeTag(AIArtHandle art, const char* name, const Field2D& f, const char* field) {
  switch (f.type) {
    case Field2DType::Flag: return setTagBool(art, name, *reinterpret_cast<const uint8_t*>(field) != 0);
    case Field2DType::Short: return setTagShort(art, name, *reinterpret_cast<const int16_t*>(field));
    case Field2DType::Long: return setTagLong(art, name, *reinterpret_cast<const int64_t*>(field));
    case Field2DType::Real: return setTagAIReal(art, name, *reinterpret_cast<const double*>(field));
    case Field2DType::RealMM: return setTagAIReal(art, name, *reinterpret_cast<const double*>(field) * kMMPerPoint);
    case Field2DType::CStr: {
      // A field without its terminator is never read past its end.
      const std::string text(field, strnlen(field, f.size));
      return setTagCharWithCheck(art, name, text.c_str());
    }
    case Field2DType::PStr: return setTagUChar(art, name, reinterpret_cast<const unsigned char*>(field));
  }
  return kBadParameterErr;
}

ASErr readTag(AIArtHandle art, const char* name, const Field2D& f, char* field) {
  switch (f.type) {
    case Field2DType::Flag: return getTagBool(art, name, reinterpret_cast<uint8_t*>(field));
    case Field2DType::Short: return getTagShort(art, name, reinterpret_cast<int16_t*>(field));
    case Field2DType::Long: return getTagLong(art, name, reinterpret_cast<int64_t*>(field));
    case Field2DType::Real: return getTagAIReal(art, name, reinterpret_cast<double*>(field));
    case Field2DType::RealMM: {
      double mm = 0;
      if (ASErr err = getTagAIReal(art, name, &mm)) return err;
      *reinterpret_cast<double*>(field) = mm / kMMPerPoint;
      return kNoErr;
    }
    case Field2DType::CStr: return getTagChar(art, name, field, f.size);
    case Field2DType::PStr: return getTagUChar(art, name, reinterpret_cast<unsigned char*>(field));
  }
  return kBadParameterErr;
}

ai_int16 blockCode(Field2DType type) {
  switch (type) {
    case Field2DType::Flag: return kPresetFlag;
    case Field2DType::Short: return kPresetShort;
    case Field2DType::Long: return kPresetLong;
    case Field2DType::CStr: return kPresetCString;
    case Field2DType::PStr: return kPresetPString;
    default: return kPresetDouble;
  }
}

}  // namespace

const Field2D* FieldTable2D::find(const char* key) const {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(fields[i].key, key) == 0) return &fields[i];
  return nullptr;
}

ASErr writeTagKeys_2D(AIArtHandle art, const void* record, const FieldTable2D& table, const char* keys) {
  return forEachKey(keys, [&](const char* key) {
    const Field2D* f = table.find(key);
    return f ? writeTag(art, key, *f, static_cast<const char*>(record) + f->offset) : kBadParameterErr;
  });
}

ASErr readTagKeys_2D(AIArtHandle art, void* record, const FieldTable2D& table, const char* keys,
                     const TagKeyFormat& format) {
  return forEachKey(keys, [&](const char* key) {
    const Field2D* f = table.find(key);
    if (!f) return kBadParameterErr;
    char name[80];
    tagKeyName(format, key, name, sizeof name);
    return readTag(art, name, *f, static_cast<char*>(record) + f->offset);
  });
}

void writeBlockKeys_2D(char* block, const void* record, const FieldTable2D& table, const char* keys) {
  forEachKey(keys, [&](const char* key) {
    const Field2D* f = table.find(key);
    if (!f) return kNoErr;
    const char* field = static_cast<const char*>(record) + f->offset;
    if (f->type == Field2DType::RealMM) {
      const double mm = *reinterpret_cast<const double*>(field) * kMMPerPoint;
      setTagValue_toBlockData(block, key, kPresetDouble, &mm);
    } else if (f->type == Field2DType::CStr) {
      const std::string text(field, strnlen(field, f->size));
      setTagValue_toBlockData(block, key, kPresetCString, text.c_str());
    } else {
      setTagValue_toBlockData(block, key, blockCode(f->type), field);
    }
    return kNoErr;
  });
}

bool readBlockKey_2D(const char* block, void* record, const FieldTable2D& table, const char* key) {
  const Field2D* f = table.find(key);
  if (!f) return false;
  char* field = static_cast<char*>(record) + f->offset;
  if (f->type != Field2DType::RealMM) return getTagValue_fromBlockData(block, key, blockCode(f->type), field, f->size);
  double mm = 0;
  if (!getTagValue_fromBlockData(block, key, kPresetDouble, &mm, sizeof mm)) return false;
  *reinterpret_cast<double*>(field) = mm / kMMPerPoint;
  return true;
}

void readBlockKeys_2D(const char* block, void* record, const FieldTable2D& table, const char* keys) {
  forEachKey(keys, [&](const char* key) {
    readBlockKey_2D(block, record, table, key);
    return kNoErr;
  });
}

}  // namespace quox
