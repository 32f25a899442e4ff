// Batch output file names.
#include "merge/engine/batch_names.h"

#include <algorithm>
#include <cstring>

#include "foundation/check_digits.h"
#include "foundation/pstring.h"
#include "host/sdk/AIFilePath.h"
#include "merge/engine/artboard_names.h"
#include "merge/engine/field_refs.h"
#include "merge/engine/run_support.h"

namespace quox {
namespace {

// Makes the path of each batch output file in two stages. First makeAIFilePathForBatch or
// getFieldFPathFromField sets outputBasePath, from the template's name or from a data field; then
// insertNumberToFileNameInSamePath adds the number and writes outputPath, leaving the base path as
// it was. The first stage must therefore run before the second. A FileNameBufferArray kept over
// the whole batch makes repeated names differ. UpdateFilePathNumbering_Batch runs the stages for
// the first file alone.
constexpr size_t kNameBytes = 253;      // of the name taken from a path
constexpr size_t kBaseBytes = 251;      // of a base name from the template
constexpr char kInvalidChars[] = "\"*/:<>?\\|";

std::string zeroFilled(int64_t number, int width) {
  std::string digits = std::to_string(number);
  // Only pads and never shortens: at width 3, 7 becomes 007 and 1234 stays 1234.
  if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
  return digits;
}

// Folder and file name of a path ("" folder for a bare name).
void splitPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? "" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The template's extension with its dot ("" when it has none).
std::string templateExtension(const _BatchData_& data) {
  // An extension set for the output wins over the template's own.
  if (!data.outputExtension.empty()) return data.outputExtension;
  const std::string ext = ai::FilePath(data.templatePath).GetFileExtension();
  return ext.empty() ? "" : "." + ext;
}

// "[N...]" or "[N-]" in the base: where it starts, its length and its width.
bool findBracketField(const std::string& base, int widest, size_t& at, size_t& len, int& width) {
  // The first field that fits wins; "[]" and "[NNx]" are passed over. "Card[NN]" gives at 4, len 4
  // and width 2, while "[N-]" takes the widest width.
  for (size_t i = 0; i < base.size(); ++i) {
    if (base[i] != '[') continue;
    size_t j = i + 1;
    while (j < base.size() && (base[j] == 'N' || base[j] == 'n')) ++j;
    const size_t letters = j - i - 1;
    if (letters == 0) continue;
    if (j < base.size() && base[j] == ']') {
      at = i, len = j - i + 1, width = int(letters);
      return true;
    }
    if (letters == 1 && j + 1 < base.size() && base[j] == '-' && base[j + 1] == ']') {
      at = i, len = j - i + 2, width = widest;
      return true;
    }
  }
  return false;
}

void trimDotsAndSpaces(std::string& name) {
  const size_t a = name.find_first_not_of(". ");
  if (a == std::string::npos) {
    name.clear();
    return;
  }
  const size_t b = name.find_last_not_of(". ");
  name = name.substr(a, b - a + 1);
}

}  // namespace

std::string cutUTF8Bytes(std::string_view text, size_t bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  return std::string(text.substr(0, utf8CutLength(s, std::min(bytes, text.size()), text.size())));
}

std::string FileNameBufferArray::take(const std::string& name) {
  auto [it, fresh] = uses.try_emplace(name, 1);
  // Both tests are needed: a name asked for the first time may already exist as the numbered form
  // of another. After Tanaka twice, Tanaka2 is fresh in uses but already in made.
  if (fresh && made.insert(name).second) return name;
  std::string candidate;
  // The count is kept per requested name, so a third Tanaka goes on at 3 instead of trying 2
  // again.
  do candidate = name + std::to_string(++it->second);
  while (made.count(candidate));
  made.insert(candidate);
  return candidate;
}

void replaceNumInFileName(std::string& name, int64_t number) {
  // Padding to the number of digit places overwrites all old digits: A1B2 with 5 gives A0B5.
  const size_t positions = size_t(std::count_if(name.begin(), name.end(), isDigitByte));
  std::string digits = zeroFilled(number, int(positions));
  size_t next = digits.size();
  for (size_t i = name.size(); i-- > 0 && next > 0;)
    if (isDigitByte(name[i])) name[i] = digits[--next];
  // Digits without a place are left at the front of the string: A1B2 with 1234 fills in 3 and 4
  // and becomes 12A3B4.
  name.insert(0, digits.substr(0, next));
  if (name.size() > kMaxFileNameBytes) name = cutUTF8Bytes(name, kMaxFileNameBytes);
}

// The UTF-8 length of the bidirectional control at `at`, else 0.
size_t bidiControlBytes(std::string_view s, size_t at) {
  // Reads past the end give 0, so a sequence cut off at the end of the name matches nothing.
  const auto b = [&](size_t k) { return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0u; };
  if (b(0) == 0xD8 && b(1) == 0x9C) return 2;  // U+061C
  if (b(0) != 0xE2) return 0;
  if (b(1) == 0x80 && (b(2) == 0x8E || b(2) == 0x8F || (b(2) >= 0xAA && b(2) <= 0xAE))) return 3;
  if (b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9) return 3;
  return 0;
}

bool replaceInvalidCharsForFileName(std::string& name) {
  bool replaced = false;
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const char c = name[i];
    const auto u = static_cast<unsigned char>(c);
    const size_t bidi = bidiControlBytes(name, i);
    // The u < 0x80 test keeps bytes of multi-byte characters away from strchr. A zero byte is
    // already caught by u < 0x20.
    if (bidi > 0 || u < 0x20 || u == 0x7F || (u < 0x80 && std::strchr(kInvalidChars, c))) {
      out += '-';
      replaced = true;
      // A bidirectional control is skipped whole, so its two or three bytes become one '-'.
      i += bidi > 0 ? bidi : 1;
    } else {
      out += c;
      ++i;
    }
  }
  name = std::move(out);
  return replaced;
}

bool isWinSysReservedWord(std::string_view name) {
  // Only the bare name matches, so it must be passed without its extension; COM1 is found, COM10
  // is not.
  if (name.size() != 3 && name.size() != 4) return false;
  std::string up(name);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (up.size() == 3) return up == "AUX" || up == "CON" || up == "NUL" || up == "PRN";
  return (up.compare(0, 3, "COM") == 0 || up.compare(0, 3, "LPT") == 0) && isDigitByte(up[3]);
}

int numberWidth(_BatchData_& data) {
  // The width comes from the last file's number: startNum 95 with 10 files ends at 104, so every
  // number gets 3 digits. The page counts in data must be filled before.
  const int64_t largest = std::max<int64_t>(0, data.startNum) + batchFileCount(data) - 1;
  int width = int(std::to_string(std::max<int64_t>(0, largest)).size());
  if (data.digitNum >= 2) {
    width = std::max<int>(width, data.digitNum);
    data.digitNum = int16_t(std::min(width, 32767));
  }
  return width;
}

std::string outputFolderOf(const _BatchData_& data) {
  if (!data.outputFolder.empty()) return data.outputFolder;
  std::string folder, name;
  splitPath(data.templatePath, folder, name);
  return folder;
}

ASErr insertNumberToFileNameInSamePath(_BatchData_& data, int64_t number, FileNameBufferArray* names) {
  std::string folder, file;
  splitPath(data.outputBasePath, folder, file);
  // The extension is kept whole and the name cut before it: a long field value must
  // not take the file's kind away.
  const std::string wanted = templateExtension(data);
  // The known extension is split off as a whole, even if it contains more than one dot; the last
  // dot decides only when the file does not end with it.
  size_t dot = !wanted.empty() && file.size() > wanted.size() && file.ends_with(wanted) ? file.size() - wanted.size()
                                                                                      : file.rfind('.');
  // An ending this long is treated as part of the name, which keeps room for a name before the
  // extension.
  if (dot != std::string::npos && file.size() - dot >= kNameBytes) dot = std::string::npos;
  const std::string ext = dot == std::string::npos ? "" : file.substr(dot);
  std::string base = cutUTF8Bytes(dot == std::string::npos ? file : file.substr(0, dot),
                                  kNameBytes > ext.size() ? kNameBytes - ext.size() : 0);
  const int width = numberWidth(data);
  const std::string padded = zeroFilled(number, width);
  // Leaves room for the number and the "_": with width 3, a base of 251 bytes makes exactly 255.
  const size_t fit = size_t(std::max(0, 254 - width));
  auto withSeparator = [&](bool numberFirst) {
    if (base.size() > fit) base = cutUTF8Bytes(base, fit > 0 ? fit - 1 : 0);
    return numberFirst ? padded + "_" + base : base + "_" + padded;
  };
  const int16_t way = data.whichSaveName == kNameFromField ? data.wayToNum2 : data.wayToNum;
  std::string name;
  if (data.whichSaveName == kNameFromField) {
    if (way == kFieldNumberBefore) name = withSeparator(true);
    else if (way == kFieldValueAlone) name = base;
    else name = padded;
  } else if (way == kNumberBefore || way == kNumberAfter) {
    name = withSeparator(way == kNumberBefore);
  } else if (way == kNumberInDigits) {
    name = base;
    // Gets the plain number, not the padded one, because here the width is set by the digits in
    // the name.
    replaceNumInFileName(name, number);
  } else if (way == kNumberInBrackets) {
    size_t at = 0, len = 0;
    int fieldWidth = 0;
    if (findBracketField(base, width, at, len, fieldWidth))
      name = base.substr(0, at) + zeroFilled(number, fieldWidth) + base.substr(at + len);
    else
      name = std::to_string(number) + base;
  } else {
    name = padded;
  }
  trimDotsAndSpaces(name);
  // A name made only of dots and spaces is empty after the trim.
  if (name.empty()) name.push_back('_');
  const size_t room = kMaxFileNameBytes > ext.size() ? kMaxFileNameBytes - ext.size() : 0;
  // The number may have lengthened the name again, so it is cut to what the extension leaves:
  // ".ai" leaves 252 bytes.
  name = cutUTF8Bytes(name, room);
  if (names) {
    std::string taken = names->take(name);
    // A numbered repeat that no longer fits is made again from a shorter name.
    for (size_t cut = name.size(); taken.size() > room && cut > 0;) {
      // Drops one more character on each turn, so the loop ends. A repeat of a 252-byte name gets
      // a "2" and no longer fits beside ".ai", so a shorter stem is tried.
      cut = cutUTF8Bytes(name, cut - 1).size();
      taken = names->take(name.substr(0, cut));
    }
    name = taken;
  }
  data.outputPath = joinPath(folder, name + ext);
  return kNoErr;
}

void makeAIFilePathForBatch(bool prepare_f, _BatchData_& data, DataFileReader& file, const QuoxGlobals& g) {
  const std::string ext = templateExtension(data);
  const std::string templateName = ai::FilePath(data.templatePath).GetFileNameNoExt();
  // Later files reuse the stored pattern and field numbers, so the first call of a batch must pass
  // prepare_f.
  if (prepare_f) buildNamePattern(templateName, kNameBytes, data.namePattern, data.nameFieldNums);
  std::string name;
  if (data.nameFieldNums[0] > 0) {
    std::string values[8];
    // The field list ends at its first entry that is not positive.
    for (int i = 0; i < 8 && data.nameFieldNums[i] > 0; ++i) {
      int64_t n = data.nameFieldNums[i];
      const ASErr err = getFieldDataFromSpecDBField(file, g, n, values[i], false);
      if (err != kNoErr && err != kDataEndErr) return;
    }
    name = fillPlaceholders(data.namePattern, data.nameFieldNums, values);
    // A "/" from a field value would otherwise be taken for a folder when the path is split again.
    replaceInvalidCharsForFileName(name);
  } else {
    name = templateName;
  }
  name = name.empty() ? kEmptyFileName : cutUTF8Bytes(name, kBaseBytes);
  data.outputBasePath = joinPath(outputFolderOf(data), name + ext);
}

ASErr getFieldFPathFromField(DataFileReader& file, _BatchData_& data, bool clamp_f, const QuoxGlobals& g) {
  std::string value;
  int64_t n = std::clamp<int64_t>(data.fieldNum, 1, kMaxFieldNum);
  const ASErr err = getFieldDataFromSpecDBField(file, g, n, value, clamp_f);
  if (err != kNoErr && err != kDataEndErr) return err;
  // Stores the field number that the read came back with, so later calls start from it.
  if (clamp_f) data.fieldNum = n;
  if (value.empty()) value = kEmptyFileName;
  // Only a value standing alone can be a device name; with the number in front, CON becomes a name
  // like 1_CON. Alone it is written as _CON_.
  if (data.whichSaveName == kNameFromField && data.wayToNum2 == kFieldValueAlone && isWinSysReservedWord(value))
    value = "_" + value + "_";
  replaceInvalidCharsForFileName(value);
  data.outputBasePath = joinPath(outputFolderOf(data), value + templateExtension(data));
  return kNoErr;
}

ASErr UpdateFilePathNumbering_Batch(_BatchData_& data, bool baseOnly_f) {
  DataFileReader file;
  if (ASErr err = openAtStart(file, data.startRecNum)) return err;
  if (data.whichSaveName == kNameFromField) {
    // Falls back to the template's path, so the numbering below still has a name to work on.
    if (getFieldFPathFromField(file, data, true, *g) != kNoErr) data.outputBasePath = data.templatePath;
  } else {
    makeAIFilePathForBatch(true, data, file, *g);
  }
  // Only one name is made here, so no list of repeats is passed.
  if (!baseOnly_f) insertNumberToFileNameInSamePath(data, data.startNum, nullptr);
  return kNoErr;
}

}  // namespace quox
