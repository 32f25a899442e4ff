// Field references in names and the reading of one field of the current record.
#include "merge/engine/field_refs.h"

#include <algorithm>
#include <cstring>

#include "foundation/check_digits.h"
#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"

namespace quox {
namespace {

// The number of the first digit run of a reference's inside; -1 without digits.
int64_t referenceNumber(std::string_view inside) {
  const auto first = std::find_if(inside.begin(), inside.end(), isDigitByte);
  if (first == inside.end()) return -1;
  int64_t value = 0;
  int taken = 0;
  for (auto p = first; p != inside.end() && isDigitByte(*p) && taken < 97; ++p, ++taken)
    value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t(kMaxFieldNum) + 1);
  return value;
}

// Skips `count` fields from the file position; the number of separators passed, or
// fewer when the record ended first. *end gets how the last skipped field ended.
int64_t skipFields(DataFileReader& file, char separator, int64_t count, FieldEnd* end) {
  int64_t passed = 0;
  *end = FieldEnd::Separator;
  while (passed < count) {
    *end = scanField(file, separator, nullptr, 0, nullptr);
    if (*end != FieldEnd::Separator) break;
    ++passed;
  }
  return passed;
}

void finishNameField(std::string& text, ai_int32 encoding, ai_int32 textEncoding) {
  bool cut = false;
  if (text.size() > kNameFieldBytes) {
    text.resize(251);
    cut = true;
  }
  finishStoredField(text, cut, encoding);
  if (text.empty()) return;
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s", text.c_str());
  DataText_To_UTF8(buf, sizeof buf, true, textEncoding);
  text = buf;
}

}  // namespace

int _findFieldFormat(std::string_view name, std::string& reference, int64_t& fieldNo) {
  for (size_t from = 0;;) {
    const size_t open = name.find("[=", from);
    const size_t close = open == std::string_view::npos ? open : name.find(']', open + 2);
    if (close == std::string_view::npos) break;
    const int64_t n = referenceNumber(name.substr(open + 2, close - open - 2));
    if (n >= 0 && n <= kMaxFieldNum) {
      reference.assign(name.substr(open, close - open + 1));
      fieldNo = n;
      return 0;
    }
    from = open + 2;
  }
  reference.clear();
  fieldNo = 0;
  return -1;
}

ASErr getFieldDataFromSpecDBField(DataFileReader& file, const QuoxGlobals& g, int64_t& fieldNo,
                                  std::string& out, bool lastIfMissing) {
  out.clear();
  if (fieldNo == -1) return kNoErr;
  char separator;
  getSeparatorChar(g.separator, separator);
  const int64_t start = file.tell();
  auto leave = [&](ASErr status) {
    if (!file.seek(start) && status == kNoErr) status = kReadErr;
    return status;
  };
  if (fieldNo >= 2) {
    FieldEnd end;
    const int64_t passed = skipFields(file, separator, fieldNo - 1, &end);
    if (end == FieldEnd::ReadError) return leave(kReadErr);
    if (passed < fieldNo - 1) {
      if (!lastIfMissing) return leave(kNoErr);
      fieldNo = passed + 1;
      if (!file.seek(start)) return kReadErr;
      skipFields(file, separator, passed, &end);
    }
    if (passed > 0 && file.probe() == DataFileReader::kEnd)
      return leave(file.failed() ? kReadErr : kDataEndErr);
  }
  bool cut = false;
  if (scanField(file, separator, &out, kNameFieldBytes + 1, &cut) == FieldEnd::ReadError) {
    out.clear();
    return leave(kReadErr);
  }
  finishNameField(out, g.dataFileEncoding, g.foundationFields.textEncoding);
  return leave(kNoErr);
}

}  // namespace quox
