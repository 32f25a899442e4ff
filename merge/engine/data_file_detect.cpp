// Detection of a data file's encoding (UTF-8 or the default Japanese encoding)
// and of its separator (TAB or comma).
#include <algorithm>
#include <cstring>

#include "merge/engine/data_file.h"

namespace quox {
namespace {

constexpr char kAssumeUTF8Question[] =
    "選択ファイルを UTF-8 エンコーディングと見なしますか。\n"
    "「いいえ」なら Shift_JIS エンコーディングとして読み込みます。\n［組版QUOX6］";

bool isContinuation(int b) { return b >= 0x80 && b <= 0xBF; }

// Bytes that follow a first byte of 0x80 or more in a well-formed sequence; 0 for
// a byte that cannot start one (checked in this order, overlong forms included).
int followingBytes(int b) {
  if (b >= 0xC0 && b <= 0xDF) return 1;
  if (b >= 0xE0 && b <= 0xEF) return 2;
  if (b >= 0xF0 && b <= 0xF7) return 3;
  if (b >= 0xF8 && b <= 0xFB) return 4;
  if (b >= 0xFC && b <= 0xFD) return 5;
  return 0;
}

// The first scan: UTF-8 sequences make the file UTF-8 until an ill-formed one is met.
ASErr scanUTF8(DataFileReader& file, ai_int32 textEncoding, ai_int32& e, bool& hasBOM) {
  for (;;) {
    file.skipASCII();
    const int64_t at = file.tell();
    const int b = file.get();
    if (b == DataFileReader::kEnd) return file.failed() ? kReadErr : kDataEndErr;
    int next[5];
    int n = 0;
    while (n < 5 && (next[n] = file.get()) != DataFileReader::kEnd) ++n;
    if (file.failed()) return kReadErr;
    if (n == 0) return kDataEndErr;
    if (at == 0 && b == 0xEF && n >= 2 && next[0] == 0xBB && next[1] == 0xBF) {
      hasBOM = true;
      e = 1;
      return kNoErr;
    }
    const int need = followingBytes(b);
    bool wellFormed = need > 0 && n >= need;
    for (int i = 0; wellFormed && i < need; ++i) wellFormed = isContinuation(next[i]);
    if (!wellFormed) {
      e = textEncoding;
      return kNoErr;
    }
    e = 1;
    if (!file.seek(at + 1 + need)) return kReadErr;
  }
}

bool isShiftJISLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isShiftJISTrail(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Whether every byte of the file reads as Shift_JIS text ending on a double-byte
// character or a single-byte one after the last half-width katakana.
bool readsAsShiftJIS(DataFileReader& file) {
  bool second = false;
  bool kana = false;
  for (int c; (c = file.get()) != DataFileReader::kEnd;) {
    if (!second && isShiftJISLead(c)) {
      second = true;
      kana = false;
      continue;
    }
    if (second && isShiftJISTrail(c)) {
      second = false;
      kana = false;
      continue;
    }
    second = false;
    if (c < 0x80) continue;
    if (c >= 0xA0 && c <= 0xDF) {
      kana = true;
      continue;
    }
    return false;
  }
  return !second && !kana;
}

// How one line reads: ASCII or ambiguous (neutral), clearly UTF-8 (well-formed with
// a three- or four-byte sequence, which Shift_JIS text hardly ever forms across a
// whole line), or not UTF-8 at all. Two-byte sequences prove nothing: pairs of
// half-width katakana in Shift_JIS are well-formed UTF-8.
enum class LineKind { Neutral, ClearlyUTF8, NotUTF8 };

// The byte range allowed after a lead byte (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF); false for a byte that cannot lead.
bool strictLead(int b, int& following, int& lo, int& hi) {
  lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) return following = 1, true;
  if (b >= 0xE0 && b <= 0xEF) {
    following = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
    return true;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    following = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
    return true;
  }
  return false;
}

// How one line reads, and the fields (from 1) where it first is not UTF-8 and where
// it first is clearly UTF-8.
struct LineRead {
  LineKind kind = LineKind::Neutral;
  int notUTF8Field = 0;
  int utf8Field = 0;
};

// Reads one line (its end included) and says how it reads; false at the end of the file.
// Fields are counted at the separator (a comma within double quotes is the field's).
bool readLineKind(DataFileReader& file, char separator, LineRead& read) {
  bool wellFormed = true, long3 = false, any = false;
  int field = 1;
  unsigned quotes = 0;
  read = LineRead{};
  for (int c; (c = file.get()) != DataFileReader::kEnd;) {
    any = true;
    if (c == '\n' || c == '\r') {
      finishLineEnd(file, c);
      break;
    }
    if (c == '"') ++quotes;
    if (c == separator && (separator != ',' || quotes % 2 == 0)) {
      ++field;
      quotes = 0;
    }
    if (c < 0x80) continue;
    int following = 0, lo = 0, hi = 0;
    if (!strictLead(c, following, lo, hi)) {
      if (wellFormed) read.notUTF8Field = field;
      wellFormed = false;
      continue;
    }
    const bool before = wellFormed;
    for (int i = 0; i < following; ++i) {
      const int n = file.get();
      if (n == DataFileReader::kEnd) {
        wellFormed = false;
        break;
      }
      if (n < lo || n > hi) {
        wellFormed = false;
        file.unget();  // the byte may end the line or lead the next sequence
        break;
      }
      lo = 0x80, hi = 0xBF;
    }
    if (before && !wellFormed) read.notUTF8Field = field;
    if (wellFormed && following >= 2 && !long3) {
      long3 = true;
      read.utf8Field = field;
    }
  }
  read.kind = !wellFormed ? LineKind::NotUTF8 : long3 ? LineKind::ClearlyUTF8 : LineKind::Neutral;
  return any;
}

}  // namespace

ASErr getFileEncoding(const std::string& path, bool shiftHeld, ai_int32 textEncoding,
                      const YesNoQuestion& ask, ai_int32& encoding, bool& hasBOM) {
  hasBOM = false;
  ai_int32 e = shiftHeld ? textEncoding : 1;
  ASErr status = kDataOpenErr;
  {
    DataFileReader file;
    if (file.open(path) == kNoErr) status = scanUTF8(file, textEncoding, e, hasBOM);
  }
  if (shiftHeld && !hasBOM && e == 1) {
    DataFileReader file;
    const bool opened = file.open(path) == kNoErr;
    if (!opened || readsAsShiftJIS(file)) e = (!ask || ask(kAssumeUTF8Question)) ? 1 : textEncoding;
  }
  encoding = e;
  return status;
}

ASErr checkDataFileEncodingMix(const std::string& path, bool hasBOM, char separator, MixedEncoding& mix) {
  mix = MixedEncoding{};
  DataFileReader file;
  if (file.open(path) != kNoErr) return kDataOpenErr;
  file.skipBOM(hasBOM);
  // Each line is a record: a line end always ends a field.
  int64_t firstUTF8 = 0, firstOther = 0;
  LineRead read;
  for (int64_t line = 1; readLineKind(file, separator, read); ++line) {
    if (read.kind == LineKind::ClearlyUTF8 && firstUTF8 == 0) firstUTF8 = line;
    if (read.kind == LineKind::NotUTF8 && firstOther == 0) firstOther = line;
    if (read.kind == LineKind::Neutral) continue;
    const bool utf8 = read.kind == LineKind::ClearlyUTF8;
    MixedEncoding::Records& kind = utf8 ? mix.utf8 : mix.notUTF8;
    if (kind.first.size() < MixedEncoding::kMaxNamed) kind.first.push_back({line, utf8 ? read.utf8Field : read.notUTF8Field});
    ++kind.count;
  }
  if (file.failed()) return kReadErr;
  if (!firstUTF8 || !firstOther) return kNoErr;
  mix.record = std::max(firstUTF8, firstOther);
  return kDataMixedEncodingErr;
}

ASErr checkDBFileSeparator(const std::string& path, int16_t setting, bool hasBOM, int16_t& kind) {
  if (setting != kSeparatorAuto) {
    kind = setting;
    return kNoErr;
  }
  const size_t n = path.size();
  kind = (n >= 4 && path.compare(n - 4, 4, ".csv") == 0) ? kSeparatorComma : kSeparatorTab;
  DataFileReader file;
  if (file.open(path) != kNoErr) return kNoErr;
  file.skipBOM(hasBOM);
  unsigned quotes = 0;
  for (int c; (c = file.get()) != DataFileReader::kEnd;) {
    if (c == '"') ++quotes;
    if (quotes % 2 != 0) continue;
    if (c == ',') {
      kind = kSeparatorComma;
      return kNoErr;
    }
    if (c == '\t') {
      kind = kSeparatorTab;
      return kNoErr;
    }
  }
  return file.failed() ? kReadErr : kDataEndErr;
}

}  // namespace quox
