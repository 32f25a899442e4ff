// One writer and one reader of table-described fields, as art tags and as preset lines.
#include "foundation/field_table.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/preset_block.h"
#include "foundation/pstring.h"

namespace quox {

namespace {

constexpr double kFieldMMPerPoint = 25.4 / 72.0;

template <class T>
T* fieldAt(void* record, const FieldRow& f) {
  return reinterpret_cast<T*>(static_cast<char*>(record) + f.offset);
}
template <class T>
const T* fieldAt(const void* record, const FieldRow& f) {
  return reinterpret_cast<const T*>(static_cast<const char*>(record) + f.offset);
}

// A length-prefixed field as a whole 256-byte text, its length bounded by the field.
struct FieldPStr {
  unsigned char text[256];
  FieldPStr(const void* record, const FieldRow& f) {
    setPStr(text, pStrView(std::span(fieldAt<unsigned char>(record, f), f.size)));
  }
};
// A zero-terminated field's text, never read past the field.
std::string fieldCStr(const void* record, const FieldRow& f) {
  return std::string(cStrView(std::span(fieldAt<char>(record, f), f.size)));
}

int16_t fieldBlockCode(FieldForm form) {
  switch (form) {
    case FieldForm::Flag: return kPresetFlag;
    case FieldForm::Short: return kPresetShort;
    case FieldForm::Long: return kPresetLong;
    case FieldForm::Real:
    case FieldForm::RealMM: return kPresetDouble;
    case FieldForm::PStr:
    case FieldForm::DataPStr: return kPresetPString;
    case FieldForm::CStr:
    case FieldForm::DataCStr: return kPresetCString;
  }
  return kPresetCString;
}

// An older tag of a row with a legacy rule; false when the row reads as in the current format.
bool readLegacyTag(AIArtHandle art, const char* name, const FieldRow& f, void* record, ASErr* err) {
  if (f.rules & kLegacyFixed) {
    int32_t fixed = 0;
    *err = getTagFixed(art, name, &fixed);
    if (!*err) *fieldAt<double>(record, f) = fixed / 65536.0;
    return true;
  }
  if (f.rules & kLegacyBearer) {
    uint8_t flag = 0;
    *err = getTagBool(art, name, &flag);
    if (!*err) *fieldAt<int16_t>(record, f) = flag ? 0 : 2;
    return true;
  }
  return false;
}

// A length-prefixed text tag into its field, through a whole text so that the field is never
// written past its end; the data form reports an absent tag through *missing when given.
ASErr readPStrTag(AIArtHandle art, const char* name, const FieldRow& f, void* record, uint8_t* missing) {
  FieldPStr text(record, f);
  uint8_t absent = 0;
  const ASErr err = f.form == FieldForm::DataPStr && missing ? getTagUCharWithCheck(art, name, text.text, &absent)
                                                             : getTagUChar(art, name, text.text);
  if (missing) *missing = absent;
  if (!err && !absent) setPStr(std::span(fieldAt<unsigned char>(record, f), f.size), pStrView(text.text));
  return err;
}

ASErr readCStrTag(AIArtHandle art, const char* name, const FieldRow& f, void* record, uint8_t* missing) {
  char* field = fieldAt<char>(record, f);
  if (f.form == FieldForm::DataCStr && missing) return getTagCharWithCheck(art, name, field, f.size, missing);
  if (missing) *missing = 0;
  return getTagChar(art, name, field, f.size);
}

// Calls fn(row) for each space-separated key of `order` the table has; stops at the first
// non-zero status.
template <class Fn>
ASErr forEachOrderedField(const FieldTable& t, const char* order, Fn fn) {
  for (const char* p = order; *p;) {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end && *end != ' ') ++end;
    if (end == p) break;
    if (const FieldRow* f = t.find(std::string_view(p, size_t(end - p))))
      if (ASErr err = fn(*f)) return err;
    p = end;
  }
  return kNoErr;
}

ASErr readOrderedTag(AIArtHandle art, void* record, const FieldRow& f, const TagKeyFormat& format,
                     uint8_t* dataMissing) {
  if (f.rules & kNoTagRead) return kNoErr;
  uint8_t absent = 0;
  const ASErr err = readTagField(art, format, f, record, dataMissing ? &absent : nullptr);
  if (absent) *dataMissing = 1;
  if (err && (f.rules & (kOptional | kTagOptional))) {
    setFieldDefault(record, f);
    return kNoErr;
  }
  return err;
}

void readOrderedBlock(const char* block, void* record, const FieldRow& f) {
  if (!readBlockField(block, f, record) && (f.rules & kOptional)) setFieldDefault(record, f);
}

}  // namespace

void fieldFormDoesNotFitMember() { std::abort(); }

ASErr writeTagField(AIArtHandle art, const FieldRow& f, const void* record) {
  const char* k = f.key;
  switch (f.form) {
    case FieldForm::Flag: return setTagBool(art, k, *fieldAt<uint8_t>(record, f) != 0);
    case FieldForm::Short: return setTagShort(art, k, *fieldAt<int16_t>(record, f));
    case FieldForm::Long: return setTagLong(art, k, *fieldAt<int64_t>(record, f));
    case FieldForm::Real: return setTagAIReal(art, k, *fieldAt<double>(record, f));
    case FieldForm::RealMM: return setTagAIReal(art, k, *fieldAt<double>(record, f) * kFieldMMPerPoint);
    case FieldForm::PStr: return setTagUChar(art, k, FieldPStr(record, f).text);
    case FieldForm::DataPStr: return setTagUCharWithCheck(art, k, FieldPStr(record, f).text);
    case FieldForm::CStr: return setTagChar(art, k, fieldCStr(record, f).c_str());
    case FieldForm::DataCStr: return setTagCharWithCheck(art, k, fieldCStr(record, f).c_str());
  }
  return kBadParameterErr;
}

ASErr readTagField(AIArtHandle art, const TagKeyFormat& format, const FieldRow& f, void* record,
                   uint8_t* missing) {
  char name[80] = {};
  tagKeyName(format, f.key, name, sizeof name);
  ASErr err = kNoErr;
  if (!format.current && readLegacyTag(art, name, f, record, &err)) return err;
  switch (f.form) {
    case FieldForm::Flag: return getTagBool(art, name, fieldAt<uint8_t>(record, f));
    case FieldForm::Short: return getTagShort(art, name, fieldAt<int16_t>(record, f));
    case FieldForm::Long: return getTagLong(art, name, fieldAt<int64_t>(record, f));
    case FieldForm::Real: return getTagAIReal(art, name, fieldAt<double>(record, f));
    case FieldForm::RealMM: {
      double mm = 0;
      if ((err = getTagAIReal(art, name, &mm))) return err;
      *fieldAt<double>(record, f) = mm / kFieldMMPerPoint;
      return kNoErr;
    }
    case FieldForm::PStr:
    case FieldForm::DataPStr: return readPStrTag(art, name, f, record, missing);
    case FieldForm::CStr:
    case FieldForm::DataCStr: return readCStrTag(art, name, f, record, missing);
  }
  return kBadParameterErr;
}

void writeBlockField(char* block, const FieldRow& f, const void* record) {
  switch (f.form) {
    case FieldForm::RealMM: {
      const double mm = *fieldAt<double>(record, f) * kFieldMMPerPoint;
      setTagValue_toBlockData(block, f.key, kPresetDouble, &mm);
      return;
    }
    case FieldForm::PStr:
    case FieldForm::DataPStr:
      setTagValue_toBlockData(block, f.key, kPresetPString, FieldPStr(record, f).text);
      return;
    case FieldForm::CStr:
    case FieldForm::DataCStr:
      setTagValue_toBlockData(block, f.key, kPresetCString, fieldCStr(record, f).c_str());
      return;
    default: setTagValue_toBlockData(block, f.key, fieldBlockCode(f.form), fieldAt<char>(record, f));
  }
}

bool readBlockField(const char* block, const FieldRow& f, void* record) {
  if (f.form != FieldForm::RealMM)
    return getTagValue_fromBlockData(block, f.key, fieldBlockCode(f.form), fieldAt<char>(record, f), f.size);
  double mm = 0;
  if (!getTagValue_fromBlockData(block, f.key, kPresetDouble, &mm, sizeof mm)) return false;
  *fieldAt<double>(record, f) = mm / kFieldMMPerPoint;
  return true;
}

void setFieldDefault(void* record, const FieldRow& f) {
  switch (f.form) {
    case FieldForm::Flag: *fieldAt<uint8_t>(record, f) = static_cast<uint8_t>(f.dflt); break;
    case FieldForm::Short: *fieldAt<int16_t>(record, f) = static_cast<int16_t>(f.dflt); break;
    case FieldForm::Long: *fieldAt<int64_t>(record, f) = static_cast<int64_t>(f.dflt); break;
    case FieldForm::Real:
    case FieldForm::RealMM: *fieldAt<double>(record, f) = f.dflt; break;
    case FieldForm::PStr:
    case FieldForm::DataPStr:
    case FieldForm::CStr:
    case FieldForm::DataCStr: *fieldAt<char>(record, f) = 0; break;
  }
}

ASErr writeTagFields(AIArtHandle art, const void* record, const FieldTable& t, const char* order) {
  return forEachOrderedField(t, order, [&](const FieldRow& f) { return writeTagField(art, f, record); });
}

ASErr readTagFields(AIArtHandle art, void* record, const FieldTable& t, const char* order,
                    const TagKeyFormat& format, uint8_t* dataMissing) {
  return forEachOrderedField(t, order,
                    [&](const FieldRow& f) { return readOrderedTag(art, record, f, format, dataMissing); });
}

void writeBlockFields(char* block, const void* record, const FieldTable& t, const char* order) {
  forEachOrderedField(t, order, [&](const FieldRow& f) {
    writeBlockField(block, f, record);
    return kNoErr;
  });
}

void writeBlockFields(char* block, const void* record, const FieldTable& t) {
  for (const FieldRow& f : t) writeBlockField(block, f, record);
}

void readBlockFields(const char* block, void* record, const FieldTable& t, const char* order) {
  forEachOrderedField(t, order, [&](const FieldRow& f) {
    readOrderedBlock(block, record, f);
    return kNoErr;
  });
}

void readBlockFields(const char* block, void* record, const FieldTable& t) {
  for (const FieldRow& f : t) readOrderedBlock(block, record, f);
}

}  // namespace quox
