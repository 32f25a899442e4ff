// Stored fields of the family's records as tags and preset lines; bounded text fields.
#include "symbologies/ean_upc/ean_upc_fields.h"

#include <algorithm>
#include <cstring>

#include "foundation/preset_block.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

namespace {

template <class T>
T* at(void* record, const FieldSpec& f) {
  return reinterpret_cast<T*>(static_cast<char*>(record) + f.offset);
}
template <class T>
const T* at(const void* record, const FieldSpec& f) {
  return reinterpret_cast<const T*>(static_cast<const char*>(record) + f.offset);
}

int16_t blockCode(FieldForm form) {
  switch (form) {
    case FieldForm::Flag: return kPresetFlag;
    case FieldForm::Short: return kPresetShort;
    case FieldForm::Long: return kPresetLong;
    case FieldForm::Double: return kPresetDouble;
    case FieldForm::PString:
    case FieldForm::DataText: return kPresetPString;
    case FieldForm::CString: return kPresetCString;
  }
  return kPresetCString;
}

}  // namespace


std::string tagName(const TagKeyFormat& format, const char* key) {
  char name[80] = {};
  tagKeyName(format, key, name, sizeof name);
  return name;
}

ASErr writeTagField(AIArtHandle art, const FieldSpec& f, const void* record) {
  switch (f.form) {
    case FieldForm::Flag: return setTagBool(art, f.key, *at<uint8_t>(record, f) != 0);
    case FieldForm::Short: return setTagShort(art, f.key, *at<int16_t>(record, f));
    case FieldForm::Long: return setTagLong(art, f.key, *at<int64_t>(record, f));
    case FieldForm::Double: return setTagAIReal(art, f.key, *at<double>(record, f));
    case FieldForm::PString:
    case FieldForm::DataText: {
      unsigned char text[256];
      setPStr(text, pStrView(std::span(at<unsigned char>(record, f), f.size)));
      return f.form == FieldForm::DataText ? setTagUCharWithCheck(art, f.key, text) : setTagUChar(art, f.key, text);
    }
    case FieldForm::CString: {
      const std::string text(cStrView(std::span(at<char>(record, f), f.size)));
      return setTagChar(art, f.key, text.c_str());
    }
  }
  return kBadParameterErr;
}

ASErr readTagField(AIArtHandle art, const TagKeyFormat& format, const FieldSpec& f, void* record, uint8_t* missing) {
  const std::string name = tagName(format, f.key);
  switch (f.form) {
    case FieldForm::Flag: return getTagBool(art, name.c_str(), at<uint8_t>(record, f));
    case FieldForm::Short: return getTagShort(art, name.c_str(), at<int16_t>(record, f));
    case FieldForm::Long: return getTagLong(art, name.c_str(), at<int64_t>(record, f));
    case FieldForm::Double: return getTagAIReal(art, name.c_str(), at<double>(record, f));
    case FieldForm::PString:
    case FieldForm::DataText: {
      unsigned char text[256];
      setPStr(text, pStrView(std::span(at<unsigned char>(record, f), f.size)));
      uint8_t absent = 0;
      const ASErr err = f.form == FieldForm::DataText ? getTagUCharWithCheck(art, name.c_str(), text, &absent)
                                                      : getTagUChar(art, name.c_str(), text);
      if (missing) *missing = absent;
      if (!err && !absent) setPStr(std::span(at<unsigned char>(record, f), f.size), pStrView(text));
      return err;
    }
    case FieldForm::CString: return getTagChar(art, name.c_str(), at<char>(record, f), f.size);
  }
  return kBadParameterErr;
}

ASErr readTagFixedAsReal(AIArtHandle art, const TagKeyFormat& format, const char* key, double* value) {
  int32_t fixed = 0;
  const ASErr err = getTagFixed(art, tagName(format, key).c_str(), &fixed);
  if (!err) *value = fixed / 65536.0;
  return err;
}

void writeBlockField(char* block, const FieldSpec& f, const void* record) {
  if (f.form == FieldForm::PString || f.form == FieldForm::DataText) {
    unsigned char text[256];
    setPStr(text, pStrView(std::span(at<unsigned char>(record, f), f.size)));
    setTagValue_toBlockData(block, f.key, kPresetPString, text);
    return;
  }
  if (f.form == FieldForm::CString) {
    const std::string text(cStrView(std::span(at<char>(record, f), f.size)));
    setTagValue_toBlockData(block, f.key, kPresetCString, text.c_str());
    return;
  }
  setTagValue_toBlockData(block, f.key, blockCode(f.form), at<char>(record, f));
}

bool readBlockField(const char* block, const FieldSpec& f, void* record) {
  return getTagValue_fromBlockData(block, f.key, blockCode(f.form), at<char>(record, f), f.size);
}

void setCdText(char* cdText, char c) {
  if (!cdText) return;
  cdText[0] = c;
  cdText[1] = 0;
}

}  // namespace quox::ean_upc
