// QR Code version choice, structured append and error correction.
#include "symbologies/matrix2d/qr_codewords.h"

#include <algorithm>

#include "foundation/charset.h"
#include "foundation/reed_solomon.h"

namespace quox::qr {

bool qrModeCheck(const uint8_t* message, size_t length, const QRCheckOptions& opt, short& appliedMode) {
  appliedMode = opt.execMode;
  switch (opt.execMode) {
    case kExecNumeric: return checkDigit_zlm(message, length);
    case kExecAlpha: return checkAlphaDigit_zlm(message, length);
    case kExecByte: return check8bitsBytet_zlm(message, length);
    case kExecKanji: return checkKanji_zlm(message, length);
    case kExecMixedKanji:
      appliedMode = opt.formatType == 15 ? kExecByte : kExecMixedKanji;
      return true;
    default:
      appliedMode = kExecMixed;
      return true;
  }
}

namespace {

// Bytes that must stay together from `pos`: a Shift_JIS pair, or the "%%" that
// stands for one literal percent sign in GS1 data.
size_t unitLength(const uint8_t* m, size_t length, size_t pos, bool pairs, bool gs1) {
  if (pos + 1 < length) {
    if (pairs && isShiftJISZen_1st(m[pos]) && isShiftJISZen_2nd(m[pos + 1])) return 2;
    if (gs1 && m[pos] == '%' && m[pos + 1] == '%') return 2;
  }
  return 1;
}

}  // namespace

std::vector<std::vector<uint8_t>> splitQRMessage(const uint8_t* message, size_t length, int count, short appliedMode,
                                                 bool gs1) {
  std::vector<std::vector<uint8_t>> parts;
  if (count < 1 || length == 0) return parts;
  const size_t q = length / size_t(count), r = length % size_t(count);
  const bool pairs = appliedMode == kExecMixedKanji || appliedMode == kExecKanji;
  size_t pos = 0;
  for (int k = 0; k < count && pos < length; ++k) {
    const size_t share = q + (size_t(k) < r ? 1 : 0);
    if (share == 0) break;
    std::vector<uint8_t> part;
    while (part.size() < share && pos < length) {
      const size_t u = unitLength(message, length, pos, pairs, gs1);
      part.insert(part.end(), message + pos, message + pos + u);
      pos += u;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

namespace {

int maxVersion(short model) { return model == kModel1 ? kMaxVersionModel1 : kMaxVersionModel2; }

QRStreamOptions streamOptions(const QRCheckOptions& opt, short appliedMode) {
  return {opt.type, opt.errorLevel, appliedMode, opt.GS1QR_f};
}

// The smallest version that holds the part (or the largest one); 0 when a fixed
// version is too small.
int partVersion(const std::vector<uint8_t>& part, const QRStreamOptions& so, int fixed, bool linked,
                long& capacity) {
  const int from = fixed > 0 ? fixed : 1;
  const int to = fixed > 0 ? fixed : maxVersion(so.type);
  QRPartRuns runs;
  SegmentCosts runsCosts;
  for (int v = from; v <= to; ++v) {
    if (const SegmentCosts costs = qrSegmentCosts(v); v == from || !(costs == runsCosts)) {
      runs = qrPartRuns(part.data(), part.size(), so, v, linked, fixed > 0);
      runsCosts = costs;
    }
    capacity = qrInputCapacity(runs, so, v, linked);
    if (capacity >= long(part.size())) return v;
  }
  return fixed > 0 ? 0 : to;
}

}  // namespace

bool checkQRVersionFixedLinks(const uint8_t* message, size_t length, const QRCheckOptions& opt, int linkCount,
                              QRCheckResult& out) {
  out.parts.clear();
  out.appliedLinkCount = short(linkCount);
  if (!qrModeCheck(message, length, opt, out.appliedMode) || length == 0) return false;
  if (linkCount < 1 || linkCount > kMaxLinks) return false;
  out.parts = splitQRMessage(message, length, linkCount, out.appliedMode, gs1_qr::isOn(opt.GS1QR_f));
  const int n = int(out.parts.size());
  out.appliedLinkCount = short(n);
  const bool linked = n > 1;
  const QRStreamOptions so = streamOptions(opt, out.appliedMode);
  const short field = opt.type == kModel1 ? opt.versionModel1 : opt.versionModel2;
  const int fixed = field == -2 ? 0 : field + 1;
  if (fixed != 0 && (fixed < 1 || fixed > maxVersion(opt.type))) return false;

  int applied = 0, largestSeen = 0;
  out.capacity = 65536;
  out.used = 0;
  for (const auto& part : out.parts) {
    long cap = 0;
    const int v = partVersion(part, so, fixed, linked, cap);
    if (v == 0) {
      // The fixed version is too small: the refusal names what it holds of this part.
      out.appliedVersion = short(fixed);
      out.capacity = cap;
      out.used = long(part.size());
      return false;
    }
    applied = std::max(applied, v);
    if (cap < out.capacity && v >= largestSeen) {
      out.capacity = cap;
      out.used = long(part.size());
    }
    largestSeen = std::max(largestSeen, v);
  }
  out.appliedVersion = short(applied);
  if (out.used == 0 || out.used > out.capacity) return false;
  // Every part is drawn at the applied version: each one must encode there, so
  // that no check passes that the layout then refuses.
  const uint8_t parity = qrMessageParity(message, length);
  for (int k = 0; k < n; ++k) {
    BitString bits;
    if (buildQRPartBits(out.parts[k].data(), out.parts[k].size(), so, applied, k, n, parity, bits) != kNoErr)
      return false;
    if (long(bits.size()) > qrDataCapacityBits(opt.type, applied, opt.errorLevel)) return false;
  }
  return true;
}

bool checkQRVersion_and_Data(const uint8_t* message, size_t length, const QRCheckOptions& opt, QRCheckResult& out) {
  if (opt.linkCount != -1) return checkQRVersionFixedLinks(message, length, opt, opt.linkCount, out);
  for (int links = 1; links <= kMaxLinks; ++links)
    if (checkQRVersionFixedLinks(message, length, opt, links, out)) return true;
  out.appliedLinkCount = kMaxLinks;
  return false;
}

ASErr closeQRBitString(BitString& bits, short model, int version, int level) {
  const long capacity = qrDataCapacityBits(model, version, level);
  if (capacity == 0 || long(bits.size()) > capacity) return kErrEncode;
  bits.append(size_t(std::min<long>(4, capacity - long(bits.size()))), '0');
  const size_t offset = model == kModel1 ? 4 : 0;  // Model 1's first codeword holds 4 bits
  while ((bits.size() + offset) % 8 && long(bits.size()) < capacity) bits.push_back('0');
  return kNoErr;
}

ASErr convertBitBufferToByteCode(const BitString& bits, std::vector<uint8_t>& codewords, short model, int version,
                                 int level) {
  const size_t offset = model == kModel1 ? 4 : 0;
  const size_t dc = size_t(qrDataCodewords(model, version, level));
  if (dc == 0 || (bits.size() + offset) % 8 || (bits.size() + offset) / 8 > dc) return kErrEncode;
  codewords.assign((bits.size() + offset) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') codewords[(i + offset) / 8] |= uint8_t(0x80 >> ((i + offset) % 8));
  for (bool first = true; codewords.size() < dc; first = !first) codewords.push_back(first ? 236 : 17);
  return kNoErr;
}

RSBlocks calcErrorCorrectCode(const std::vector<uint8_t>& dataCodewords, const RSBlockInfo& info) {
  static const GF256 gf(0x11D);
  RSBlocks blocks;
  const int ecCount = info.t1 - info.d1;
  size_t pos = 0;
  for (int k = 0; k < info.b1 + info.b2; ++k) {
    const int d = k < info.b1 ? info.d1 : info.d2;
    std::vector<uint8_t> data;
    for (int j = 0; j < d && pos < dataCodewords.size(); ++j) data.push_back(dataCodewords[pos++]);
    blocks.ec.push_back(rsEncode256(gf, data, ecCount, 0));
    blocks.data.push_back(std::move(data));
  }
  return blocks;
}

std::vector<uint8_t> qrSymbolCodewords(const std::vector<uint8_t>& dataCodewords, short model, int version,
                                       int level) {
  const RSBlockInfo& info =
      model == kModel1 ? RS_BlockInfo1[version - 1][level] : RS_BlockInfo2[version - 1][level];
  const RSBlocks blocks = calcErrorCorrectCode(dataCodewords, info);
  std::vector<uint8_t> out;
  if (model == kModel1) {
    for (const auto& b : blocks.data) out.insert(out.end(), b.begin(), b.end());
    for (const auto& b : blocks.ec) out.insert(out.end(), b.begin(), b.end());
    return out;
  }
  for (const auto* rows : {&blocks.data, &blocks.ec}) {
    size_t longest = 0;
    for (const auto& b : *rows) longest = std::max(longest, b.size());
    for (size_t j = 0; j < longest; ++j)
      for (const auto& b : *rows)
        if (j < b.size()) out.push_back(b[j]);
  }
  return out;
}

namespace {
bool isOpeningBracket(char c) { return c == '(' || c == '<' || c == '[' || c == '{'; }
}  // namespace

std::string insertCR_beforeAI(const std::string& text, char separator) {
  if (text.find(separator) == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 0 || c != separator) {
      out.push_back(c);
      continue;
    }
    if (isOpeningBracket(separator)) {
      out.push_back('\r');
      out.push_back(c);
    } else if (separator == ' ') {
      out.push_back(++seen % 2 == 0 ? '\r' : c);
    } else {
      if (++seen % 2 == 0) out.push_back('\r');
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace quox::qr
