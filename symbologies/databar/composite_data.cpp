// Composite component data check: methods "10" and "11", the general-purpose remainder, size choice and padding.
#include "symbologies/databar/composite_data.h"

#include "symbologies/databar/databar_expanded_encode.h"

namespace quox {

const char* const AppID90_Alpha[26] = {
    "",     "0000", "",     "0001", "",     "",     "",     "0010", "0011", "0100", "0101", "0110", "",
    "0111", "",     "1000", "1001", "1010", "1011", "1100", "",     "1101", "1110", "",     "",     "1111"};

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool startsAt(const std::string& t, size_t pos, const char* s) {
  for (size_t k = 0; s[k]; ++k)
    if (pos + k >= t.size() || t[pos + k] != s[k]) return false;
  return true;
}

// The prefix of AI (90) data: 0 to 3 digits and a letter (ISO/IEC 24723 method "11").
void appendAI90Prefix(int value, char letter, std::string& out) {
  const char* code = AppID90_Alpha[letter - 'A'];
  if (value < 31 && *code) {
    valueToBitStr(value, out, 5);
    out += code;
  } else {
    out += "11111";
    valueToBitStr(value, out, 10);
    valueToBitStr(letter - 'A', out, 5);
  }
}

// Alphabetic mode of AI (90): letters in 5 bits, digits in 6; an FNC1 ends the field
// ("11111"). The following-AI field tells what the FNC1 is followed by.
void encodeAI90Alphabetic(const std::string& t, size_t from, size_t end, std::string& fields, std::string& data,
                          size_t& pos, bool& allAlpha) {
  for (size_t j = from; j < end; ++j) {
    if (isDigit(t[j])) valueToBitStr(t[j] + 4, data, 6);
    else valueToBitStr(t[j] - 'A', data, 5);
  }
  allAlpha = end == t.size();
  fields += "11";
  if (allAlpha) {
    fields += "0";
    pos = t.size();
    return;
  }
  data += "11111";
  const size_t next = end + 1;  // after the FNC1, which the field end stands for
  if (startsAt(t, next, "21")) {
    fields += "10";
    pos = next + 2;
  } else if (startsAt(t, next, "8004")) {
    fields += "11";
    pos = next + 4;
  } else {
    fields += "0";
    pos = next;
  }
}

}  // namespace

bool checkAppID_Date_LotNum(std::string& t, std::string& out, size_t& pos, bool ccb) {
  if (t.size() < 2 || t[0] != '1') return false;
  if (t[1] == '0') {
    if (ccb) return false;
    out += "11";  // no date; AI (10) is implied
    pos = 2;
    return true;
  }
  if (t[1] != '1' && t[1] != '7') return false;
  std::string date;
  if (t.size() < 8 || !getBitStr_YYMMDD(t.substr(2, 6), date)) return false;
  out += date;
  out += t[1] == '1' ? '0' : '1';
  if (startsAt(t, 8, "10")) {
    pos = 10;
    return true;
  }
  // The reader always puts AI (10) after the date: an FNC1 first tells it the lot is absent.
  if (!(t.size() > 8 && t[8] == kFNC1)) t.insert(8, 1, kFNC1);
  pos = 8;
  return true;
}

bool checkAppID_90(std::string& t, std::string& out, size_t& pos, bool& allAlpha, int16_t& startMode) {
  allAlpha = false;
  startMode = kGPNumeric;
  if (t.size() < 3 || t[0] != '9' || t[1] != '0' || t[2] == '0') return false;
  size_t i = 2;
  int value = 0;
  for (; i < t.size() && i < 5 && isDigit(t[i]); ++i) value = value * 10 + (t[i] - '0');
  if (i >= t.size() || !isUpper(t[i])) return false;
  std::string prefix;
  appendAI90Prefix(value, t[i], prefix);

  const size_t r = i + 1;  // the rest of the AI 90 data
  if (r == t.size()) {
    out += "00";
    out += prefix;
    pos = t.size();
    return true;
  }
  size_t letters = 0, digits = 0, k = r;
  for (; k < t.size() && (isUpper(t[k]) || isDigit(t[k])); ++k) (isDigit(t[k]) ? digits : letters)++;
  if (letters > digits && (k == t.size() || t[k] == kFNC1)) {
    std::string fields, data;
    encodeAI90Alphabetic(t, r, k, fields, data, pos, allAlpha);
    out += fields + prefix + data;
    return true;
  }

  int16_t mode = kGPNumeric, unused = 0;
  if (!checkGeneralPurpuseEncode(t.substr(r), 0, nullptr, 0, mode, unused)) return false;
  // Only numeric ("10") and alphanumeric ("0") can be announced; a remainder that
  // begins with an ISO/IEC 646 character starts alphanumeric and latches from there.
  startMode = mode == kGPNumeric ? kGPNumeric : kGPAlnum;
  out += startMode == kGPNumeric ? "10" : "0";
  pos = r;
  // The AI digits of 21 or 8004 are implied by the field; the FNC1 that ends the AI 90
  // data stays, or a reader could not tell where that data ends.
  const size_t f = t.find(kFNC1, r);
  if (f != std::string::npos && startsAt(t, f + 1, "21")) {
    out += "10";
    t.erase(f + 1, 2);
  } else if (f != std::string::npos && startsAt(t, f + 1, "8004")) {
    out += "11";
    t.erase(f + 1, 4);
  } else {
    out += "0";
  }
  out += prefix;
  return true;
}

void padCompositeBits(std::string& bits, int capacity, bool endsNumeric) {
  if (capacity <= 0 || bits.size() >= size_t(capacity)) return;
  std::string pad = endsNumeric ? "0000" : "";
  while (bits.size() + pad.size() < size_t(capacity)) pad += "00100";
  bits += pad.substr(0, size_t(capacity) - bits.size());
}

namespace {

// The method field and its compressed fields; `t` and `pos` give what is left.
struct MethodBits {
  std::string bits;
  size_t pos = 0;
  bool allAlpha = false, alphabetic = false;
  int16_t startMode = kGPNumeric;
};

MethodBits chooseMethod(std::string& t, bool cca) {
  MethodBits m;
  std::string work = t, fields;
  if (checkAppID_Date_LotNum(work, fields, m.pos, !cca)) {
    m.bits = "10" + fields;
    t = work;
    return m;
  }
  work = t;
  fields.clear();
  if (checkAppID_90(work, fields, m.pos, m.allAlpha, m.startMode)) {
    m.alphabetic = fields.compare(0, 2, "11") == 0;
    m.bits = "11" + fields;
    t = work;
    return m;
  }
  m = MethodBits{};
  m.bits.assign(1, '0');  // general purpose
  return m;
}

}  // namespace

bool checkCCAData(std::string& data, const std::string& exceptChars, int linearType, bool cca,
                  CCCheckOutput& out) {
  out = CCCheckOutput{};
  out.cca = cca;
  const int columns = availableColumnsCC(linearType);
  DataReport& report = out.report;
  if (data.empty() || data.size() > kRSSMaxDataLen || columns == 0) {
    report.refuse(data.empty() ? "no composite data"
                               : "the composite data is too long: its field holds " + std::to_string(kRSSMaxDataLen) + " bytes");
    return false;
  }
  std::string work = data;
  WalkedText w;
  uint8_t unusedFlag = 0;
  DataReport walked;
  const bool walkedOk = prepareGS1Text(work, exceptChars, false, w, unusedFlag, &walked);
  // The composite's own sentences name it, so they are not taken for the main data's.
  for (const std::string& c : walked.changes) report.change("composite: " + c);
  if (!walkedOk) {
    report.refuse("composite: " + walked.refusal);
    return false;
  }
  const std::string tooLong = std::string("the composite data is too long for ") + (cca ? "CC-A" : "CC-B") +
                              " beside this symbol (" + std::to_string(columns) + " columns)";
  data = w.typed;
  out.typedAddonStr = w.typed;
  out.ccDataStr = w.text;

  const int maxBits = maxCapacityBitsCC(cca, columns);
  std::string t = w.text;
  MethodBits m = chooseMethod(t, cca);
  std::string bits = m.bits;
  if (int(bits.size()) > maxBits) return report.refuse(tooLong), false;
  // After alphabetic AI 90 data the reader is in numeric mode.
  int16_t finalMode = m.alphabetic ? kGPNumeric : -1;
  if (m.pos < t.size()) {
    int16_t start = m.startMode;
    if (!checkGeneralPurpuseEncode(t.substr(m.pos), int(bits.size()), &bits, maxBits, start, finalMode))
      return report.refuse(tooLong), false;
  } else if (m.allAlpha) {
    bits += "11111";  // the end of the AI 90 data, cut where the symbol ends
    if (int(bits.size()) > maxBits) bits.resize(size_t(maxBits));
  }
  CCSize size;
  if (int(bits.size()) > maxBits || !chooseCCSize(cca, columns, int(bits.size()), size)) return report.refuse(tooLong), false;
  padCompositeBits(bits, size.capacityBits, finalMode == kGPNumeric);
  out.bitStr = bits;
  out.size = size;
  return true;
}

}  // namespace quox
