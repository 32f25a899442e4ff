// QR Code and Micro QR data preparation.
#include "symbologies/matrix2d/qr_data.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/charset.h"
#include "foundation/check_digits.h"
#include "foundation/gs1_ai.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AICharacterEncoding.h"
#include "foundation/gs1_ai.h"

namespace quox::qr {

// Turns typed UTF-8 text into the byte message of a QR or Micro QR symbol and explains a refusal.
// A make-up first converts the character set, which also fixes the encoding mode, then translates
// descriptors and line breaks (for GS1 also check digits and FNC1), and last checks version and
// capacity. The order matters, because each step works on the bytes left by the one before. When a
// step fails, the cause is found by trying the characters one at a time, and the outcome goes into
// the result's report.
const char* const CtrlCodeDescriptor[33] = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",  "<DEL>"};
// Indexes match the first table, so "<TAB>" at 9 gives the same code as "<HT>". The empty entries
// can't match, as candidates are four or five characters long.
const char* const CtrlCodeDescriptor2[33] = {
    "", "", "", "", "", "", "", "", "", "<TAB>", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "<IS4>", "<IS3>", "<IS2>", "<IS1>", ""};

// A mode without its own case, kByteJISX0201 among them, is encoded as bytes. The automatic mode
// would land there too, but convertQRCharset settles that one itself and does not ask here.
short UIMode2ExecMode(short mode) {
  switch (mode) {
    case data_mode::kUTF8: return kExecMixed;
    case data_mode::kRecommended: return kExecMixedKanji;
    case data_mode::kNumeric: return kExecNumeric;
    case data_mode::kAlphanumeric: return kExecAlpha;
    case data_mode::kKanji: return kExecKanji;
    default: return kExecByte;
  }
}

// Two old values, kMixedKanji and kUnnamed, both become kRecommended, so the old value can't be
// recovered from the new one. An unknown value becomes kAutomatic.
short modeOld2New(short oldMode) {
  switch (oldMode) {
    case old_mode::kMixedKanji: return data_mode::kRecommended;
    case old_mode::kMixed: return data_mode::kUTF8;
    case old_mode::kNumeric: return data_mode::kNumeric;
    case old_mode::kAlphanumeric: return data_mode::kAlphanumeric;
    case old_mode::kByte: return data_mode::kByteJISX0201;
    case old_mode::kKanji: return data_mode::kKanji;
    case old_mode::kUnnamed: return data_mode::kRecommended;
    default: return data_mode::kAutomatic;
  }
}

// `mode` matters only for kExecByte: the old byte mode is written for JIS X 0201 data alone, and
// other byte data is stored as mixed.
short execModeNew2UIModeOld(short execMode, short mode) {
  switch (execMode) {
    case kExecMixed: return old_mode::kMixed;
    case kExecMixedKanji: return old_mode::kMixedKanji;
    case kExecNumeric: return old_mode::kNumeric;
    case kExecAlpha: return old_mode::kAlphanumeric;
    case kExecByte: return mode == data_mode::kByteJISX0201 ? old_mode::kByte : old_mode::kMixed;
    case kExecKanji: return old_mode::kKanji;
    default: return old_mode::kMixedKanji;
  }
}

namespace {

constexpr uint8_t CR = 13, LF = 10;

// The code a descriptor at `pos` stands for, and its length; -1 when none.
int descriptorAt(std::string_view t, size_t pos, size_t& len) {
  size_t candidates[2] = {4, 5};
  for (size_t n : candidates) {
    // The length test comes first and keeps the index inside the text. For "<CR>" the closing
    // bracket is found at length 4; "<NUL>" fails there and is tried again at length 5.
    if (pos + n > t.size() || t[pos + n - 1] != '>') continue;
    const std::string_view cand = t.substr(pos, n);
    for (int code = 0; code <= 32; ++code)
      if (cand == CtrlCodeDescriptor[code] || cand == CtrlCodeDescriptor2[code]) {
        len = n;
        // Index 32 is the slot of "<DEL>", whose code is 127; the other indexes are the codes
        // themselves.
        return code == 32 ? 127 : code;
      }
    return -1;  // a four-character form that matches nothing ends the search
  }
  return -1;
}

bool push(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
  // The room is tested for the whole group before anything is written, so a CR LF pair is never
  // split at the limit. A message of exactly kQRRawDataMax bytes is still accepted.
  if (out.size() + bytes.size() > kQRRawDataMax) return false;
  out.insert(out.end(), bytes);
  return true;
}

}  // namespace

bool ctrlDescriptorToCode_GeneralQR(std::string_view t, short handle, std::string_view exceptList,
                                    std::vector<uint8_t>& out) {
  out.clear();
  for (size_t i = 0; i < t.size();) {
    const uint8_t c = uint8_t(t[i]);
    // With a handle outside 0 to 2, CR and LF drop through to the ordinary byte path below, where
    // `exceptList` can remove them.
    if ((c == CR || c == LF) && handle >= 0 && handle <= 2) {
      // CR LF and LF CR each count as one break, while CR CR counts as two. With handle 2 the
      // bytes 65, 10, 66 become 65, 13, 10, 66.
      const bool pair = i + 1 < t.size() && (t[i + 1] == char(c == CR ? LF : CR));
      const bool ok = handle == 0 ? push(out, {CR}) : handle == 1 ? push(out, {LF}) : push(out, {CR, LF});
      if (!ok) return false;
      i += pair ? 2 : 1;
      continue;
    }
    size_t len = 0;
    // A descriptor's code is written directly, past the line break choice and `exceptList`: a
    // typed "<CR>" gives 13 even with handle 1. A "<" that starts no descriptor is treated as a
    // plain character.
    const int code = c == '<' ? descriptorAt(t, i, len) : -1;
    if (code >= 0) {
      if (!push(out, {uint8_t(code)})) return false;
      i += len;
      continue;
    }
    if (exceptList.find(char(c)) == std::string_view::npos && !push(out, {c})) return false;
    ++i;
  }
  return true;
}

namespace {

// Raw GS1 element strings: 01 or 02 with a GTIN followed by (8200) gets its
// check digit, inserted after 13 digits or written over the 14th.
void fixRawGtinBefore8200(std::string& d, std::string_view exceptChars) {
  // The shortest usable input is 2 + 13 + 4 = 19 characters. The upper bound leaves room for the
  // one digit that may be inserted.
  if (d.size() < 19 || d.size() >= kQRRawDataMax || (d.compare(0, 2, "01") != 0 && d.compare(0, 2, "02") != 0))
    return;
  // Positions are kept instead of digits because excepted characters may stand between them, and
  // the check digit must go to the right place in the unstripped text.
  std::vector<size_t> digitPos;
  size_t i = 2;
  for (; i < d.size() && digitPos.size() < 14; ++i) {
    if (exceptChars.find(d[i]) != std::string_view::npos) continue;
    if (!isDigit_zlm(uint8_t(d[i]))) break;
    digitPos.push_back(i);
    // Stopping at 13 digits when "8200" follows directly keeps its 8 from being taken for the 14th
    // digit.
    if (digitPos.size() == 13 && d.compare(i + 1, 4, "8200") == 0) break;
  }
  if (digitPos.size() < 13) return;
  // The first byte holds the count, 13, and the digits follow it as characters.
  unsigned char lp[14] = {13};
  for (int k = 0; k < 13; ++k) lp[k + 1] = uint8_t(d[digitPos[size_t(k)]]);
  unsigned char cd = 0;
  calcCD_Mod10(lp, 3, false, &cd);
  // For the digits 0491234512345 the check digit is 9, so 0104912345123458200 becomes
  // 01049123451234598200. With a 14th digit already present, that digit is overwritten and the
  // length stays the same.
  if (digitPos.size() == 13 && d.compare(digitPos[12] + 1, 4, "8200") == 0)
    d.insert(digitPos[12] + 1, 1, char(cd));
  else if (digitPos.size() == 14 && d.compare(digitPos[13] + 1, 4, "8200") == 0)
    d[digitPos[13]] = char(cd);
}

// The walk over bracketed data: separators copied (dropped later), FNC1 ("%")
// before an AI that follows a variable-length field. False when no separator
// follows any AI or data text.
bool walkBracketedGS1(const std::string& d, int sep, std::string& out) {
  auto isSep = [&](size_t k) { return isAISeparator(uint8_t(d[k]), sep); };
  const size_t n = d.size();
  size_t i = 0;
  // `separated` records that an AI was closed by a separator; `fnc1` carries the need for a "%"
  // from one field to the next AI.
  bool separated = false, fnc1 = false;
  while (i < n && isSep(i)) out.push_back(d[i++]);
  while (i < n) {
    size_t j = i;
    while (j < n && !isSep(j)) ++j;
    // This test precedes the pending "%", so the remainder is copied without one. If it is met
    // before any AI was closed, the function returns false.
    if (j - i >= 7) {  // no AI is that long: the rest goes as it is
      out.append(d, i, std::string::npos);
      break;
    }
    // Where both brackets are separators, "(10)ABC(21)7" is walked to "(10)ABC(%21)7", which is
    // 10ABC%217 once they are dropped: AI 10 has variable length, so "%" precedes 21.
    if (fnc1) out.push_back('%');
    const std::string ai = d.substr(i, j - i);
    out += ai;
    i = j;
    if (i == n) break;
    separated = true;
    while (i < n && isSep(i)) out.push_back(d[i++]);
    j = i;
    while (j < n && !isSep(j)) ++j;
    out.append(d, i, j - i);
    i = j;
    // Data that reaches the end needs no FNC1 after it, so a variable-length last field adds
    // nothing.
    if (i == n) break;
    fnc1 = isVariableAI(ai.c_str()) != 0;
    while (i < n && isSep(i)) out.push_back(d[i++]);
  }
  return separated;
}

}  // namespace

// `text` is corrected in place and may already be changed when the result is false. The first
// separator character found in it decides between the bracketed path and the raw one.
bool ctrlDescriptorToCode_GS1QR(std::string& text, short handle, std::string_view exceptChars, int& separator,
                                std::vector<uint8_t>& message, DataReport* report) {
  message.clear();
  separator = 0;
  char except[40] = {0};
  // Only 31 characters are taken into the zero-filled array, so it stays terminated when it is
  // later passed on as a C string.
  const size_t keep = std::min<size_t>(exceptChars.size(), 31);
  if (keep > 0) std::memcpy(except, exceptChars.data(), keep);
  int sep = 0;
  for (unsigned char c : text)
    if (isAISeparatorPre(c, except, sizeof except)) {
      sep = c;
      break;
    }
  std::string walked;
  // The copy is taken before the check digits are touched, so the report can compare what was
  // typed with what will be encoded.
  const std::string typed = report ? text : std::string();
  if (sep != 0) {
    checkDigitSSCC18(text, uint8_t(sep), std::string_view(except, keep));
    checkDigitGTIN14(text, uint8_t(sep), std::string_view(except, keep));
    if (report && !reportGS1Elements(typed, text, uint8_t(sep), *report)) return false;
    // Doubling must come before the walk: a data "%" is then "%%", while the single "%" added by
    // the walk keeps its meaning as FNC1. The other order would double the FNC1 marks as well.
    std::string doubled;
    doubled.reserve(text.size() * 2);
    for (char c : text) {
      doubled.push_back(c);
      if (c == '%') doubled.push_back('%');
    }
    if (!walkBracketedGS1(doubled, sep, walked)) return false;
    separator = sep;
  } else {
    fixRawGtinBefore8200(text, std::string_view(except, keep));
    // The outcome is not used here, so a raw element string goes on whatever the report says,
    // unlike the bracketed path above.
    if (report) reportGS1Elements(typed, text, 0, *report);
    // Raw text gets neither the doubling nor an added FNC1; each "%" in it passes through as
    // typed.
    walked = text;
  }
  // The separators copied by the walk leave the message here, through the except list.
  return ctrlDescriptorToCode_GeneralQR(walked, handle, except, message);
}

bool checkCtrlCodeIn(std::string_view text, bool backslashToo) {
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if (c < 32 || c == 127 || (backslashToo && c == '\\')) return true;
  }
  return false;
}

// `text` is replaced in every case, also after a cut, when it holds the pieces written up to that
// point.
bool ctrlCodeToDescriptor(std::string& text, short handle, bool dropBackslash, bool* cut) {
  std::string out;
  bool wrote = false;
  if (cut) *cut = false;
  auto put = [&](std::string_view piece, bool descriptor) {
    if (out.size() + piece.size() > kQRRawDataMax) return false;
    out += piece;
    wrote |= descriptor;
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    const bool pair = (c == CR || c == LF) && i + 1 < text.size() && text[i + 1] == char(c == CR ? LF : CR);
    bool ok = true;
    // With another handle a pair is not merged: its bytes are taken one at a time, and CR LF
    // becomes "<CR><LF>" through the branches below.
    if (pair && handle >= 0 && handle <= 2) {
      ok = put(handle == 2 ? "<CR><LF>" : handle == 1 ? "<LF>" : "<CR>", true);
      // The second byte of the pair is already covered by the descriptor just written.
      ++i;
    } else if (c == CR && !pair) {
      ok = put(handle == 2 ? "<CR><LF>" : handle == 1 ? "<LF>" : "<CR>", true);
    } else if (c == LF && !pair) {
      // An unlisted handle keeps the byte's own name: a lone LF gives "<LF>" here, as a lone CR
      // gives "<CR>" above.
      ok = put(handle == 2 ? "<CR><LF>" : handle == 0 ? "<CR>" : "<LF>", true);
    } else if (c < 32 || c == 127) {
      ok = put(CtrlCodeDescriptor[c == 127 ? 32 : c], true);
    } else if (!(dropBackslash && c == '\\')) {
      ok = put(std::string_view(&text[i], 1), false);
    }
    if (!ok) {
      if (cut) *cut = true;
      // Writing stops at the first piece without room, so a shorter piece after it can't slip in
      // and leave a gap.
      break;
    }
  }
  text = std::move(out);
  return wrote;
}

namespace {

// The strict conversion into Shift_JIS; false leaves `data` unchanged.
bool toShiftJIS(std::string& data, bool rejectYen, ai_int32 encoding) {
  std::vector<char> buf(data.begin(), data.end());
  // The converter works in place on a zero-terminated string and is given no size. A character
  // takes no more bytes in Shift_JIS than in UTF-8, so the result needs no extra room.
  buf.push_back(0);
  if (!UTF8_To_ShiftJIS_IfCanMap_forQR(buf.data(), true, rejectYen, encoding)) return false;
  data.assign(buf.data());
  return true;
}

}  // namespace

bool convertQRCharset(short mode, std::string& data, short& execMode) {
  if (data.size() > kQRRawDataMax) return false;
  switch (mode) {
    case data_mode::kAutomatic: {
      std::string sjis = data;
      // Automatic mode uses Shift_JIS only if the whole text maps and has no half-width kana.
      // Otherwise the UTF-8 text stays and the mode becomes kExecMixed, so a text within the size
      // limit is not refused here.
      const bool ok = toShiftJIS(sjis, true, kAIShiftJISX0213CharacterEncoding) &&
                      !includeHankakuKanaChar_forQRSJISString(sjis.c_str());
      if (ok) data = std::move(sjis);
      execMode = ok ? kExecMixedKanji : kExecMixed;
      return true;
    }
    case data_mode::kRecommended:
    case data_mode::kByteJISX0201:
    case data_mode::kKanji: {
      // The work is done on a copy, because the JIS X 0201 test can still refuse after a
      // successful conversion and `data` must then be unchanged.
      std::string sjis = data;
      if (!toShiftJIS(sjis, false, kAIShiftJISCharacterEncoding)) return false;
      if (mode == data_mode::kByteJISX0201 && !isX0201String(sjis.c_str())) return false;
      data = std::move(sjis);
      execMode = UIMode2ExecMode(mode);
      return true;
    }
    default:
      // These modes keep the typed bytes. Whether they suit numeric or alphanumeric encoding is
      // not tested here but by the later mode check.
      execMode = UIMode2ExecMode(mode);
      return true;
  }
}

namespace {

// The characters of typed UTF-8 text that `fails` refuses one by one, shown.
template <class Fails>
std::string failingCharacters(std::string_view typed, Fails&& fails) {
  std::string bad;
  for (size_t i = 0; i < typed.size();) {
    // Bytes of the form 10xxxxxx continue a character, so C3 A9 is taken as one character of two
    // bytes, not as two.
    size_t n = 1;
    while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
    const std::string c(typed.substr(i, n));
    if (fails(c)) bad += c;
    i += n;
  }
  return shownCharacters(bad);
}

std::string characterSetRefusal(std::string_view typed, short mode) {
  const std::string bad = failingCharacters(typed, [mode](const std::string& c) {
    std::string one = c;
    short exec = kExecMixed;
    return !convertQRCharset(mode, one, exec);
  });
  // The "?" stands in when each character passes alone and only the text as a whole was refused.
  return "character not allowed in the chosen character set (mode): " + (bad.empty() ? std::string("?") : bad);
}

std::string dataModeRefusal(std::string_view typed, short mode, const std::function<bool(const std::vector<uint8_t>&)>& modeFits) {
  const std::string bad = failingCharacters(typed, [&](const std::string& c) {
    std::string one = c;
    short exec = kExecMixed;
    std::vector<uint8_t> m;
    // The character goes through the same conversion and translation as the full text, since the
    // mode judges message bytes, not typed ones. One that yields no bytes is not counted as
    // failing.
    if (!convertQRCharset(mode, one, exec) || !ctrlDescriptorToCode_GeneralQR(one, 2, {}, m)) return true;
    return !m.empty() && !modeFits(m);
  });
  return "character not allowed in the chosen encoding mode: " + (bad.empty() ? std::string("?") : bad);
}

std::string thousands(long v) {
  std::string s = std::to_string(v);
  // Commas go in from the right, so positions further left stay valid: 1234567 becomes 1234,567
  // and then 1,234,567.
  for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  return s;
}

// "too long for KIND: WHAT holds N characters of this data, the data has M" (in bytes of
// the encoded message when a character takes more than one).
std::string capacityRefusal(const std::string& kind, const std::string& what, long capacity, long used,
                            std::string_view typed, size_t messageBytes) {
  // One kanji typed alone is one character but two Shift_JIS bytes, so the sentence then counts in
  // bytes.
  const bool oneByteEach = characterCount(typed) == messageBytes;
  const char* unit = oneByteEach ? " characters" : " bytes";
  return "too long for " + kind + ": " + what + " holds " + thousands(std::max(0L, capacity)) + unit +
         " of this data, the data has " + thousands(used) + unit;
}

const char* levelName(int level) {
  static const char* const kNames[4] = {"L", "M", "Q", "H"};
  return level >= 0 && level < 4 ? kNames[level] : "?";
}

}  // namespace

static bool makeupQRMessageChecked(std::string_view dataUTF8, const QRMakeupOptions& opt, QRMakeupResult& out);

bool makeupQRMessage(std::string_view dataUTF8, const QRMakeupOptions& opt, QRMakeupResult& out) {
  const bool ok = makeupQRMessageChecked(dataUTF8, opt, out);
  if (ok) return true;
  DataReport& report = out.report;
  short exec = kExecMixed;
  // The conversion is repeated on a fresh copy because out.data may already have been converted or
  // had check digits corrected.
  std::string converted(dataUTF8);
  if (dataUTF8.empty()) {
    report.refuse("no data");
  } else if (!convertQRCharset(opt.mode, converted, exec)) {
    report.refuse(characterSetRefusal(dataUTF8, opt.mode));
  } else if (out.message.empty()) {
    report.refuse(gs1_qr::isOn(opt.GS1QR_f)
                      ? "not GS1 data: application identifiers are written in brackets, e.g. (01)04912345123459(10)ABC"
                      : "too long: the data passes what one make-up holds");
  } else {
    // The options are rebuilt as in the checked steps, so the mode test answers for the same
    // settings. If the mode accepts the message, capacity is given as the reason.
    QRCheckOptions co = opt.check;
    co.execMode = out.execMode;
    co.GS1QR_f = opt.GS1QR_f;
    short applied = kExecMixed;
    if (!qrModeCheck(out.message.data(), out.message.size(), co, applied)) {
      report.refuse(dataModeRefusal(dataUTF8, opt.mode, [&](const std::vector<uint8_t>& m) {
        short a = kExecMixed;
        return qrModeCheck(m.data(), m.size(), co, a);
      }));
    } else {
      // Counts and versions below 1 are shown as 1, so the sentence names a real symbol.
      const int links = std::max<int>(1, out.check.appliedLinkCount);
      const std::string what = (links == 1 ? std::string("one symbol") : std::to_string(links) + " linked symbols, each") +
                               " of version " + std::to_string(std::max<int>(1, out.check.appliedVersion)) +
                               " at level " + levelName(co.errorLevel);
      // With several links, the capacity of each symbol is set beside the byte count of the whole
      // message.
      report.refuse(capacityRefusal("QR Code", what, out.check.capacity,
                                    links == 1 ? out.check.used : long(out.message.size()), dataUTF8,
                                    out.message.size()));
    }
  }
  return false;
}

// The steps of makeupQRMessage; the reason of a refusal is found after them, only then.
static bool makeupQRMessageChecked(std::string_view dataUTF8, const QRMakeupOptions& opt, QRMakeupResult& out) {
  out.message.clear();
  out.check = QRCheckResult{};
  out.gs1Separator = 0;
  out.data.assign(dataUTF8);
  if (!convertQRCharset(opt.mode, out.data, out.execMode)) {
    out.data.assign(dataUTF8);
    return false;
  }
  // The cap of 31 equals the one inside the GS1 translation. Without GS1 the list is not used at
  // all, and the general translation gets an empty one.
  const std::string_view except(opt.exceptChars.data(), std::min<size_t>(opt.exceptChars.size(), 31));
  const bool translated =
      gs1_qr::isOn(opt.GS1QR_f)
          ? ctrlDescriptorToCode_GS1QR(out.data, opt.textBreakHandle, except, out.gs1Separator, out.message, &out.report)
          : ctrlDescriptorToCode_GeneralQR(out.data, opt.textBreakHandle, {}, out.message);
  if (!translated) return false;
  QRCheckOptions co = opt.check;
  co.execMode = out.execMode;
  co.GS1QR_f = opt.GS1QR_f;
  return checkQRVersion_and_Data(out.message.data(), out.message.size(), co, out.check);
}

bool makeupMicroQRMessage(std::string_view dataUTF8, short mode, short textBreakHandle,
                          const microqr::MicroQROptions& opt, MicroQRMakeupResult& out) {
  out.message.clear();
  out.data.assign(dataUTF8);
  DataReport& report = out.report;
  if (dataUTF8.empty()) {
    report.refuse("no data");
    return false;
  }
  if (!convertQRCharset(mode, out.data, out.execMode)) {
    out.data.assign(dataUTF8);
    report.refuse(characterSetRefusal(dataUTF8, mode));
    return false;
  }
  if (!ctrlDescriptorToCode_GeneralQR(out.data, textBreakHandle, {}, out.message)) {
    report.refuse("too long: the data passes what one make-up holds");
    return false;
  }
  microqr::MicroQROptions mo = opt;
  mo.execMode = out.execMode;
  if (microqr::checkMicroQRVersion_and_Data(out.message.data(), out.message.size(), mo, out.check)) return true;
  const short exec = out.execMode;
  auto modeFits = [exec](const std::vector<uint8_t>& m) {
    // Each character is tried with default options and only the mode set, so the version and level
    // chosen by the caller don't enter into this test.
    microqr::MicroQROptions one;
    one.execMode = exec;
    microqr::MicroQRCheckResult r;
    return microqr::checkMicroQRVersion_and_Data(m.data(), m.size(), one, r);
  };
  const std::string bad = failingCharacters(dataUTF8, [&](const std::string& c) {
    std::string one = c;
    short e = kExecMixed;
    std::vector<uint8_t> m;
    if (!convertQRCharset(mode, one, e) || !ctrlDescriptorToCode_GeneralQR(one, textBreakHandle, {}, m)) return true;
    return !m.empty() && !modeFits(m);
  });
  // A character that fails alone is named first; only when all of them pass is the length given as
  // the reason.
  if (!bad.empty()) {
    report.refuse("character not allowed in the chosen encoding mode: " + bad);
    return false;
  }
  const int version = std::max<int>(1, out.check.appliedVersion);
  // The level named is the one effectiveLevel gives for this version, which need not be the one
  // requested.
  const int level = microqr::effectiveLevel(version, opt.errorLevel);
  // M1 has no error correction level: its one code detects errors only.
  const std::string what = version == 1 ? std::string("version M1 (error detection only)")
                                        : "version M" + std::to_string(version) + " at level " + levelName(level);
  report.refuse(capacityRefusal("Micro QR Code", what,
                                out.check.capacity, long(out.message.size()), dataUTF8, out.message.size()));
  return false;
}

}  // namespace quox::qr
