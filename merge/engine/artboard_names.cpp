// Artboard names with running numbers and field references.
#include "merge/engine/artboard_names.h"

#include <cstring>

#include "foundation/pstring.h"
#include "foundation/text_utils.h"
#include "merge/engine/field_refs.h"

namespace quox {
namespace {

constexpr size_t kPatternBytes = 1022;
constexpr int kNameChars = 100;
constexpr char kEmptyName[] = "________";

std::string cutUTF8(const std::string& text, size_t bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  return text.substr(0, utf8CutLength(s, std::min(bytes, text.size()), text.size()));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void preparePattern(ArtboardInfo_zlm& info) {
  buildNamePattern(info.templateName, kPatternBytes, info.namePattern, info.nameFieldNums);
}

// The decimal digits plus add, at least as wide as the digits (zero-filled).
std::string addToDigits(std::string digits, int64_t add) {
  for (size_t i = digits.size(); i-- > 0 && add > 0;) {
    const int64_t sum = (digits[i] - '0') + add % 10;
    add = add / 10 + sum / 10;
    digits[i] = static_cast<char>('0' + sum % 10);
  }
  return add > 0 ? std::to_string(add) + digits : digits;
}

// Puts the running number into the first digit run of the pattern, or appends it
// when the pattern has neither digits nor references.
void putRunningNumber(std::string& pattern, int64_t number, bool hasReferences) {
  const size_t first = pattern.find_first_of("0123456789");
  if (first != std::string::npos) {
    const size_t end = pattern.find_first_not_of("0123456789", first);
    const size_t len = (end == std::string::npos ? pattern.size() : end) - first;
    pattern.replace(first, len, addToDigits(pattern.substr(first, len), number > 1 ? number - 1 : 0));
  } else if (!hasReferences) {
    pattern += ' ';
    pattern += std::to_string(number);
  }
}

}  // namespace

void buildNamePattern(const std::string& name, size_t maxBytes, std::string& pattern, int64_t (&nums)[8]) {
  pattern = cutUTF8(name, maxBytes);
  std::fill(std::begin(nums), std::end(nums), 0);
  for (int i = 0; i < 8; ++i) {
    std::string reference;
    int64_t n = 0;
    if (_findFieldFormat(pattern, reference, n) != 0 || n <= 0) break;
    nums[i] = n;
    replaceAll(pattern, reference, FieldPlaceholder[i]);
  }
}

std::string fillPlaceholders(const std::string& pattern, const int64_t (&nums)[8], const std::string (&values)[8]) {
  std::string out;
  for (size_t at = 0; at < pattern.size();) {
    int hit = -1;
    for (int i = 0; i < 8 && nums[i] > 0 && hit < 0; ++i)
      if (pattern.compare(at, 4, FieldPlaceholder[i]) == 0) hit = i;
    if (hit >= 0) {
      out += values[hit];
      at += 4;
    } else {
      out += pattern[at++];
    }
  }
  return out;
}

void makeArtboardName(ArtboardInfo_zlm& info, std::string& name, DataFileReader& file, const QuoxGlobals& g) {
  if (info.artboardNumber == 1) preparePattern(info);
  std::string values[8];
  for (int i = 0; i < 8 && info.nameFieldNums[i] > 0; ++i) {
    int64_t n = info.nameFieldNums[i];
    if (getFieldDataFromSpecDBField(file, g, n, values[i], false) != kNoErr) {
      name = info.templateName;
      return;
    }
  }
  std::string pattern = info.namePattern;
  putRunningNumber(pattern, info.artboardNumber, info.nameFieldNums[0] > 0);
  std::string result = fillPlaceholders(pattern, info.nameFieldNums, values);
  if (result.empty()) {
    name = kEmptyName;
    return;
  }
  trimUTF8Str_zlm(result.data(), kNameChars);
  result.resize(std::strlen(result.c_str()));
  name = result.empty() ? kEmptyName : result;
}

ASErr justLookMakeArtboardName(const QuoxGlobals& g, const std::string& firstArtboardName, int64_t startRec,
                               char* out, size_t outSize) {
  if (outSize == 0) return kBadParameterErr;
  out[0] = 0;
  DataFileReader file;
  if (file.open(g.dataFilePath) != kNoErr) return kDataOpenErr;
  file.skipBOM(g.dataFileHasBOM_f != 0);
  if (startRec >= 2) {
    int64_t pos = 0;
    const ASErr status = getFilePosOfStartRecNumber(file, startRec, pos);
    if (status != kNoErr) return status;
  }
  ArtboardInfo_zlm info;
  info.templateName = firstArtboardName;
  info.artboardNumber = 1;
  std::string name;
  makeArtboardName(info, name, file, g);
  const std::string kept = cutUTF8(name, outSize - 1);
  std::memcpy(out, kept.c_str(), kept.size() + 1);
  return kNoErr;
}

}  // namespace quox
