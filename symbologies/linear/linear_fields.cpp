// One writer and one reader of the linear records' tags and preset blocks.
#include "symbologies/linear/linear_fields.h"

#include <algorithm>
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"

namespace quox {
namespace {

template <typename T>
T* at(void* record, const FieldSpec& f) {
  return reinterpret_cast<T*>(static_cast<char*>(record) + f.offset);
}
template <typename T>
const T* at(const void* record, const FieldSpec& f) {
  return reinterpret_cast<const T*>(static_cast<const char*>(record) + f.offset);
}

// Calls fn(field) for each space-separated key of `order` found in the table.
template <typename Fn>
auto forEachKey(const FieldTable& t, const char* order, Fn fn) -> decltype(fn(*t.fields)) {
  char key[8];
  for (const char* p = order; *p;) {
    while (*p == ' ') ++p;
    size_t n = 0;
    while (p[n] && p[n] != ' ') ++n;
    if (n == 0) break;
    std::memcpy(key, p, std::min(n, sizeof key - 1));
    key[std::min(n, sizeof key - 1)] = 0;
    p += n;
    if (const FieldSpec* f = t.find(key))
      if (auto err = fn(*f)) return err;
  }
  return {};
}

ai_int16 blockCode(FieldType type) {
  switch (type) {
    case FieldType::Flag: return kPresetFlag;
    case FieldType::Short: return kPresetShort;
    case FieldType::Real: return kPresetDouble;
    case FieldType::Long: return kPresetLong;
    case FieldType::PStr:
    case FieldType::DataPStr: return kPresetPString;
    case FieldType::CStr:
    case FieldType::DataCStr: return kPresetCString;
  }
  return kPresetDouble;
}

void setDefault(void* record, const FieldSpec& f) {
  switch (f.type) {
    case FieldType::Flag: *at<uint8_t>(record, f) = static_cast<uint8_t>(f.dflt); break;
    case FieldType::Short: *at<int16_t>(record, f) = static_cast<int16_t>(f.dflt); break;
    case FieldType::Real: *at<double>(record, f) = f.dflt; break;
    case FieldType::Long: *at<int64_t>(record, f) = static_cast<int64_t>(f.dflt); break;
    case FieldType::PStr:
    case FieldType::DataPStr:
    case FieldType::CStr:
    case FieldType::DataCStr: *at<char>(record, f) = 0; break;
  }
}

ASErr writeTag(AIArtHandle art, const void* r, const FieldSpec& f) {
  const char* k = f.key;
  switch (f.type) {
    case FieldType::Flag: return setTagBool(art, k, *at<uint8_t>(r, f) != 0);
    case FieldType::Short: return setTagShort(art, k, *at<int16_t>(r, f));
    case FieldType::Real: return setTagAIReal(art, k, *at<double>(r, f));
    case FieldType::Long: return setTagLong(art, k, *at<int64_t>(r, f));
    case FieldType::PStr: return setTagUChar(art, k, at<unsigned char>(r, f));
    case FieldType::DataPStr: return setTagUCharWithCheck(art, k, at<unsigned char>(r, f));
    case FieldType::CStr:
    case FieldType::DataCStr: {
      char text[256] = {};
      std::memcpy(text, at<char>(r, f), std::min(f.size, sizeof text) - 1);  // always terminated
      return f.type == FieldType::CStr ? setTagChar(art, k, text) : setTagCharWithCheck(art, k, text);
    }
  }
  return kNoErr;
}

ASErr readTag(AIArtHandle art, void* r, const FieldSpec& f, const TagKeyFormat& fmt, uint8_t* dataMissing) {
  const TagName name(fmt, f.key);
  const char* k = name.name;
  if (!fmt.current && (f.rules & kLegacyFixed)) {
    int32_t fixed = 0;
    if (ASErr err = getTagFixed(art, k, &fixed)) return err;
    *at<double>(r, f) = fixed / 65536.0;
    return kNoErr;
  }
  if (!fmt.current && (f.rules & kLegacyBearer)) {
    uint8_t flag = 0;
    if (ASErr err = getTagBool(art, k, &flag)) return err;
    *at<int16_t>(r, f) = flag ? 0 : 2;
    return kNoErr;
  }
  switch (f.type) {
    case FieldType::Flag: return getTagBool(art, k, at<uint8_t>(r, f));
    case FieldType::Short: return getTagShort(art, k, at<int16_t>(r, f));
    case FieldType::Real: return getTagAIReal(art, k, at<double>(r, f));
    case FieldType::Long: return getTagLong(art, k, at<int64_t>(r, f));
    case FieldType::PStr: return getTagUChar(art, k, at<unsigned char>(r, f));
    case FieldType::CStr: return getTagChar(art, k, at<char>(r, f), f.size);
    case FieldType::DataPStr: {
      uint8_t missing = 0;
      ASErr err = getTagUCharWithCheck(art, k, at<unsigned char>(r, f), &missing);
      if (missing && dataMissing) *dataMissing = 1;
      return err;
    }
    case FieldType::DataCStr: {
      uint8_t missing = 0;
      ASErr err = getTagCharWithCheck(art, k, at<char>(r, f), f.size, &missing);
      if (missing) setDefault(r, f);
      return err;
    }
  }
  return kNoErr;
}

}  // namespace

const FieldSpec* FieldTable::find(const char* key) const {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(fields[i].key, key) == 0) return &fields[i];
  return nullptr;
}

ASErr writeTagFields(AIArtHandle art, const void* record, const FieldTable& t, const char* order) {
  return forEachKey(t, order, [&](const FieldSpec& f) { return writeTag(art, record, f); });
}

ASErr readTagFields(AIArtHandle art, void* record, const FieldTable& t, const char* order, const TagKeyFormat& fmt,
                    uint8_t* dataMissing) {
  return forEachKey(t, order, [&](const FieldSpec& f) -> ASErr {
    if (f.rules & kNoTagRead) return kNoErr;
    ASErr err = readTag(art, record, f, fmt, dataMissing);
    if (err && (f.rules & (kOptional | kTagOptional))) {
      setDefault(record, f);
      return kNoErr;
    }
    return err;
  });
}

void writeBlockFields(char* block, const void* record, const FieldTable& t, const char* order) {
  forEachKey(t, order, [&](const FieldSpec& f) {
    char text[256] = {};
    const void* value = at<char>(record, f);
    if (f.type == FieldType::CStr || f.type == FieldType::DataCStr) {
      std::memcpy(text, value, std::min(f.size, sizeof text) - 1);  // always terminated
      value = text;
    }
    setTagValue_toBlockData(block, f.key, blockCode(f.type), value);
    return 0;
  });
}

void readBlockFields(const char* block, void* record, const FieldTable& t, const char* order) {
  forEachKey(t, order, [&](const FieldSpec& f) {
    if (!getTagValue_fromBlockData(block, f.key, blockCode(f.type), at<char>(record, f), f.size) &&
        (f.rules & kOptional))
      setDefault(record, f);
    return 0;
  });
}

ASErr readLinearTags(AIArtHandle art, void* record, _BARCODE_COMMON_DATA_* head, const SymbologyKind& kind,
                     const FieldTable& t, const LinearTagPlan& plan, bool dataOnly) {
  if (!record) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind, &fmt)) return err;
  uint8_t dataMissing = 0;
  ASErr err = readTagFields(art, record, t, fmt.current ? plan.dataKeys : plan.legacyDataKeys, fmt, &dataMissing);
  if (!err && !fmt.current && plan.legacyCDKey) {
    uint8_t flag = 0;
    err = getTagBool(art, TagName(fmt, plan.legacyCDKey).name, &flag);
    auto* base = static_cast<char*>(record);
    *reinterpret_cast<int16_t*>(base + plan.cdOptionOffset) = flag ? 2 : 0;
    *reinterpret_cast<int16_t*>(base + plan.cdMethodOffset) = plan.legacyCDMethod;
  }
  if (!err && !dataOnly) {
    err = readTagFields(art, record, t, plan.rest, fmt, nullptr);
    if (!err && plan.ratioKey) {
      auto* base = static_cast<char*>(record);
      auto* ratio = reinterpret_cast<double*>(base + plan.ratioOffset);
      if (getTagAIReal(art, TagName(fmt, plan.ratioKey).name, ratio) != kNoErr) {
        double wide = 0;
        const double thin = *reinterpret_cast<const double*>(base + plan.thinOffset);
        *ratio = getTagAIReal(art, TagName(fmt, plan.oldWideKey).name, &wide) == kNoErr
                     ? ratioFromOldWideWidth(wide, thin)
                     : 2.5;
      }
    }
    if (!err) err = getTagBCColorParams(art, head);
  }
  return dataMissing ? kDataTagMissingErr : err;
}

ASErr writeLinearTags(AIArtHandle art, const void* record, const _BARCODE_COMMON_DATA_* head,
                      const SymbologyKind& kind, const FieldTable& t, const char* order) {
  if (!record) return kNoErr;
  if (ASErr err = setKindTag(art, kind)) return err;
  if (ASErr err = writeTagFields(art, record, t, order)) return err;
  return setTagBCColorParams(art, head);
}

void writeLinearBlock(char* block, const void* record, const _BARCODE_COMMON_DATA_* head, const FieldTable& t,
                      const char* order) {
  setHeader_toBlockData(block, head->presetName);
  writeBlockFields(block, record, t, order);
  setPresetBlockDataBCColor(block, head);
}

ASErr readGapTag(AIArtHandle art, const SymbologyKind& kind, double* gap, double factoryGap) {
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind, &fmt)) return err;
  if (!fmt.current) {
    *gap = factoryGap;
    return kNoErr;
  }
  return getTagAIReal(art, "E", gap);
}

double ratioFromOldWideWidth(double wideWidth, double thinBarWidth) {
  if (thinBarWidth <= 0) return 2.5;
  return std::clamp(wideWidth / thinBarWidth, 2.0, 3.0);
}

}  // namespace quox
