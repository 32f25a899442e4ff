// Data Matrix ECC 200 encodation (ASCII, C40, Text, X12, EDIFACT, Base 256) and size choice.
#include "symbologies/matrix2d/dm_encode.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "symbologies/matrix2d/dm_tables.h"

namespace quox {
namespace {

// Codewords of ISO/IEC 16022 5.2.
constexpr uint8_t kLatchC40 = 230, kLatchBase256 = 231, kLatchX12 = 238, kLatchText = 239,
                  kLatchEdifact = 240, kUpperShift = 235, kUnlatch = 254, kEdifactUnlatch = 124;
constexpr uint8_t kEdifactUnlatchValue = 31;
constexpr size_t kMaxBase256Field = 1556;

constexpr bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }
constexpr bool isUpper(uint8_t b) { return b >= 'A' && b <= 'Z'; }
constexpr bool isLower(uint8_t b) { return b >= 'a' && b <= 'z'; }
constexpr bool inEdifactSet(uint8_t b) { return b >= 32 && b <= 94; }
constexpr bool isX12Terminator(uint8_t b) { return b == '\r' || b == '*' || b == '>'; }
bool isTripleScheme(DMScheme s) { return s == DMScheme::C40 || s == DMScheme::Text || s == DMScheme::X12; }

uint8_t latchOf(DMScheme s) {
  switch (s) {
    case DMScheme::C40: return kLatchC40;
    case DMScheme::Text: return kLatchText;
    case DMScheme::X12: return kLatchX12;
    case DMScheme::EDIFACT: return kLatchEdifact;
    case DMScheme::Base256: return kLatchBase256;
    case DMScheme::ASCII: break;
  }
  return 0;
}

// Rows of ECC200_SymbolAttr for a shape.
struct ShapeRows {
  int first = 0, last = -1;
};

std::optional<ShapeRows> shapeRows(int16_t shape) {
  if (shape == 0) return ShapeRows{0, kSquareSizeCount_DataMatrix - 1};
  if (shape == 1) return ShapeRows{kSquareSizeCount_DataMatrix, kSymbolSizeCount_DataMatrix - 1};
  return std::nullopt;
}

// The fixed row of the options, -1 for an automatic size, nothing for an undefined index.
std::optional<int> fixedRowOf(const DMEncodeOptions& o, ShapeRows rows) {
  int16_t index = o.symbolShape == dm_shape::kSquare ? o.squareSymbolSize : o.rectSymbolSize;
  if (index == kAutomatic_DataMatrix) return -1;
  if (index >= 0 && index <= rows.last - rows.first) return rows.first + index;
  return std::nullopt;
}

int capacityOf(int row) { return ECC200_SymbolAttr[row].dataCodewords; }

// The values of one character in C40, Text or X12; 0 when X12 cannot take it.
int charValues(DMScheme s, uint8_t b, uint8_t out[4]) {
  if (s == DMScheme::X12) {
    if (b >= 128 || ECC200_X12[b].set < 0) return 0;
    out[0] = uint8_t(ECC200_X12[b].value);
    return 1;
  }
  const ECC200CharTable& table = s == DMScheme::C40 ? ECC200_C40 : ECC200_Text;
  int n = 0;
  if (b >= 128) {  // Shift 2, Upper Shift, then the value of the byte less 128
    out[n++] = 1;
    out[n++] = 30;
    b = uint8_t(b - 128);
  }
  if (table[b].set > 0) out[n++] = uint8_t(table[b].set - 1);
  out[n++] = uint8_t(table[b].value);
  return n;
}

// ---- look-ahead ------------------------------------------------------------------------

// Counts are kept in twelfths so that the halves, thirds and quarters of the test stay exact.
// Unsigned 32 bits: no count of data that any symbol could hold comes near the limit, and
// the look-ahead's many roundings are cheapest there.
using Count = uint32_t;
constexpr Count kOne = 12;
using Counts = std::array<Count, 6>;  // ASCII, C40, Text, X12, EDIFACT, Base 256

constexpr Count ceilWhole(Count c) { return (c + kOne - 1) / kOne * kOne; }
constexpr Count truncWhole(Count c) { return c / kOne * kOne; }

// What one character adds to the counts of C40, Text, X12, EDIFACT and Base 256, and to
// ASCII's after rounding up (digits apart: a half each, no rounding). Looked up, as the
// look-ahead adds up most characters of the data many times over.
struct CharCosts {
  bool digit;
  uint8_t ascii;
  uint8_t scheme[5];
};

constexpr auto kCharCosts = [] {
  std::array<CharCosts, 256> t{};
  for (unsigned v = 0; v < 256; ++v) {
    const uint8_t c = uint8_t(v);
    const bool high = c >= 128;
    const bool c40Basic = c == ' ' || isDigit(c) || isUpper(c);
    const bool textBasic = c == ' ' || isDigit(c) || isLower(c);
    t[v].digit = isDigit(c);
    t[v].ascii = uint8_t((high ? 2 : 1) * kOne);
    t[v].scheme[0] = uint8_t(high ? 32 : c40Basic ? 8 : 16);
    t[v].scheme[1] = uint8_t(high ? 32 : textBasic ? 8 : 16);
    t[v].scheme[2] = uint8_t(high ? 52 : (c40Basic || isX12Terminator(c)) ? 8 : 40);
    t[v].scheme[3] = uint8_t(high ? 51 : inEdifactSet(c) ? 9 : 39);
    t[v].scheme[4] = uint8_t((c == 232 || c == 233 || c == 234 || c == 241) ? 4 * kOne : kOne);
  }
  return t;
}();

void addChar(Counts& n, uint8_t c) {
  const CharCosts& k = kCharCosts[c];
  n[0] = k.digit ? n[0] + 6 : ceilWhole(n[0]) + k.ascii;
  for (size_t i = 0; i < 5; ++i) n[i + 1] += k.scheme[i];
}

// C40 and X12 tie: X12 when an X12 terminator comes before anything X12 cannot take.
DMScheme breakC40X12Tie(const uint8_t* data, int64_t length, int64_t p) {
  for (int64_t q = p + 1; q < length; ++q) {
    uint8_t c = data[q];
    if (isX12Terminator(c)) return DMScheme::X12;
    if (!(c == ' ' || isDigit(c) || isUpper(c))) break;
  }
  return DMScheme::C40;
}

// Each scheme is tested against the smallest truncated count of the others; the minima
// share their pairs, as this runs after nearly every character the look-ahead reads.
std::optional<DMScheme> decideAfter(const Counts& n, const uint8_t* data, int64_t length, int64_t p) {
  Counts t;
  for (size_t i = 0; i < t.size(); ++i) t[i] = truncWhole(n[i]);
  const Count c40Text = std::min(t[1], t[2]), x12Edifact = std::min(t[3], t[4]), asciiBase256 = std::min(t[0], t[5]);
  const Count allButAsciiBase256 = std::min(c40Text, x12Edifact);
  if (n[0] + kOne <= std::min(allButAsciiBase256, t[5])) return DMScheme::ASCII;
  if (t[0] >= n[5] + kOne || allButAsciiBase256 > n[5] + kOne) return DMScheme::Base256;
  if (std::min({asciiBase256, c40Text, t[3]}) > n[4] + kOne) return DMScheme::EDIFACT;
  if (std::min({asciiBase256, t[1], x12Edifact}) > n[2] + kOne) return DMScheme::Text;
  if (std::min({asciiBase256, c40Text, t[4]}) > n[3] + kOne) return DMScheme::X12;
  if (std::min({asciiBase256, t[2], t[4]}) > n[1] + kOne) {
    if (n[1] < t[3]) return DMScheme::C40;
    if (n[1] == t[3]) return breakC40X12Tie(data, length, p);
  }
  return std::nullopt;
}

DMScheme decideAtEnd(Counts n) {
  for (auto& c : n) c = ceilWhole(c);
  auto belowAllOthers = [&](int i) {
    for (int j = 0; j < 6; ++j)
      if (j != i && n[i] >= n[j]) return false;
    return true;
  };
  if (n[0] <= *std::min_element(n.begin() + 1, n.end())) return DMScheme::ASCII;
  if (belowAllOthers(5)) return DMScheme::Base256;
  if (belowAllOthers(4)) return DMScheme::EDIFACT;
  if (belowAllOthers(2)) return DMScheme::Text;
  if (belowAllOthers(3)) return DMScheme::X12;
  return DMScheme::C40;
}

}  // namespace

DMScheme lookAheadProof(const uint8_t* data, int64_t length, int64_t position, DMScheme current) {
  if (data == nullptr || position < 0 || position >= length) return current;
  static constexpr Count kInitial[6][6] = {
      {0, 12, 12, 12, 12, 15},  {12, 0, 24, 24, 24, 27},  {12, 24, 0, 24, 24, 27},
      {12, 24, 24, 0, 24, 27},  {12, 24, 24, 24, 0, 27},  {12, 24, 24, 24, 24, 0}};
  Counts n;
  std::copy(std::begin(kInitial[int(current)]), std::end(kInitial[int(current)]), n.begin());
  for (int64_t p = position; p < length; ++p) {
    addChar(n, data[p]);
    if (p - position + 1 < 4) continue;
    if (auto s = decideAfter(n, data, length, p)) return *s;
  }
  return decideAtEnd(n);
}

namespace {

// ---- the encoder -------------------------------------------------------------------------

class Encoder {
 public:
  Encoder(const uint8_t* data, size_t length, bool gs1, ShapeRows rows, int fixedRow)
      : d_(data), n_(length), gs1_(gs1), rows_(rows), fixedRow_(fixedRow),
        maxCap_(size_t(capacityOf(rows.last))) {}

  bool encodeFixed(DMScheme s);
  bool encodeAuto();

  std::vector<uint8_t> cw;
  DMScheme mode = DMScheme::ASCII;

 private:
  struct Value {
    uint8_t v;
    size_t charPos;
    bool first;  // the first value of its character
  };
  struct Switch {
    DMScheme to;
    size_t at;
  };
  // The characters of an EDIFACT group not yet written: at most three wait.
  struct EdifactGroup {
    size_t at[4];
    size_t size = 0;
  };
  struct EdifactExit {
    size_t resume;       // first character for ASCII
    size_t forced;       // characters ASCII must take before a scheme may change
    bool endsInEdifact;  // data over, no unlatch written
  };

  bool fnc1(size_t p) const { return gs1_ && d_[p] == kFNC1_DataMatrix; }
  // Past the largest symbol of the shape the check has failed for good: stop growing.
  void put(uint8_t c) {
    if (cw.size() >= maxCap_) {
      overflow_ = true;
      return;
    }
    cw.push_back(c);
  }
  bool tooLong() const { return overflow_; }
  void putLatch(DMScheme s);
  int capacityAtLeast(size_t count) const;
  int spaceLeft(size_t extra) const;
  DMScheme consult(size_t pos, DMScheme current) const;

  void asciiChar(uint8_t b);
  void asciiRun(size_t from, size_t to, bool digitPairs);

  void pushChar(DMScheme s, size_t p);
  std::optional<Switch> writeTriples(DMScheme s, bool consultAfter, size_t next);
  size_t unlatchTriples(size_t fallback);
  void endTriples(DMScheme s);
  void endX12();
  void fixedTriples(DMScheme s, size_t p);
  void fixedX12(size_t p);

  void writeEdifactGroup(const EdifactGroup& group, bool unlatch);
  bool omitEdifactUnlatch(size_t from) const;
  EdifactExit closeEdifact(const EdifactGroup& group, size_t end);
  void fixedEdifact(size_t p);
  EdifactExit runEdifact(size_t& p);

  void putRandomized255(int value);
  void writeBase256Field(size_t from, size_t to);
  void fixedBase256(size_t p);
  size_t base256FieldEnd(size_t from, DMScheme& next) const;

  void autoAsciiStep(size_t& p, int64_t& forced, DMScheme& cur);
  void autoTripleStep(size_t& p, int64_t& forced, DMScheme& cur);

  const uint8_t* d_;
  size_t n_;
  bool gs1_;
  ShapeRows rows_;
  int fixedRow_;
  size_t maxCap_;
  size_t latchEnd_ = 0;  // cw.size() right after the last latch
  bool overflow_ = false;
  std::vector<Value> pending_;
  std::vector<std::array<Value, 3>> written_;
};

void Encoder::putLatch(DMScheme s) {
  put(latchOf(s));
  latchEnd_ = cw.size();
  pending_.clear();
  written_.clear();
}

// The data capacity that the rules on remaining space refer to: the fixed size, or the
// smallest size of the shape holding `count` codewords; -1 when none does.
int Encoder::capacityAtLeast(size_t count) const {
  if (fixedRow_ >= 0) return capacityOf(fixedRow_);
  for (int r = rows_.first; r <= rows_.last; ++r)
    if (size_t(capacityOf(r)) >= count) return capacityOf(r);
  return -1;
}

int Encoder::spaceLeft(size_t extra) const {
  int cap = capacityAtLeast(cw.size() + extra);
  return cap < 0 ? -1 : cap - int(cw.size());
}

// The look-ahead, except that an FNC1 never opens a Base 256 field: inside the field it
// would read as the data byte 232.
DMScheme Encoder::consult(size_t pos, DMScheme current) const {
  DMScheme s = lookAheadProof(d_, int64_t(n_), int64_t(pos), current);
  if (s == DMScheme::Base256 && pos < n_ && fnc1(pos)) return DMScheme::ASCII;
  return s;
}

void Encoder::asciiChar(uint8_t b) {
  if (gs1_ && b == kFNC1_DataMatrix) {
    put(kFNC1_DataMatrix);
  } else if (b >= 128) {
    put(kUpperShift);
    put(uint8_t(b - 127));
  } else {
    put(uint8_t(b + 1));
  }
}

void Encoder::asciiRun(size_t from, size_t to, bool digitPairs) {
  for (size_t p = from; p < to && !tooLong();) {
    if (digitPairs && p + 1 < to && isDigit(d_[p]) && isDigit(d_[p + 1])) {
      put(uint8_t(130 + (d_[p] - '0') * 10 + (d_[p + 1] - '0')));
      p += 2;
    } else {
      asciiChar(d_[p++]);
    }
  }
}

// ---- C40, Text, X12 ------------------------------------------------------------------------

void Encoder::pushChar(DMScheme s, size_t p) {
  uint8_t values[4];
  int count = charValues(s, d_[p], values);
  for (int i = 0; i < count; ++i) pending_.push_back({values[i], p, i == 0});
}

// Writes every complete triple; with `consultAfter`, asks the look-ahead after each triple that
// ends on a character boundary (a character split between triples cannot change scheme).
std::optional<Encoder::Switch> Encoder::writeTriples(DMScheme s, bool consultAfter, size_t next) {
  while (pending_.size() >= 3 && !tooLong()) {
    std::array<Value, 3> t = {pending_[0], pending_[1], pending_[2]};
    int v = 1600 * t[0].v + 40 * t[1].v + t[2].v + 1;
    put(uint8_t(v >> 8));
    put(uint8_t(v & 0xFF));
    written_.push_back(t);
    pending_.erase(pending_.begin(), pending_.begin() + 3);
    if (!consultAfter || (!pending_.empty() && !pending_.front().first)) continue;
    size_t at = pending_.empty() ? next : pending_.front().charPos;
    DMScheme to = consult(at, s);
    if (to != s) return Switch{to, at};
  }
  return std::nullopt;
}

// Writes the unlatch and gives the first character that ASCII must take again. A triple that
// ends inside a character is taken back first, so that no character is left half written.
size_t Encoder::unlatchTriples(size_t fallback) {
  // After an overflow a triple may have been recorded without its two codewords; the check
  // has failed anyway, so nothing is taken back. (A written triple's two codewords are
  // there otherwise; the size test says so to the compiler too.)
  while (!tooLong() && !pending_.empty() && !pending_.front().first && !written_.empty() && cw.size() >= 2) {
    cw.resize(cw.size() - 2);
    pending_.insert(pending_.begin(), written_.back().begin(), written_.back().end());
    written_.pop_back();
  }
  size_t from = pending_.empty() ? fallback : pending_.front().charPos;
  pending_.clear();
  written_.clear();
  put(kUnlatch);
  return from;
}

// End of data in C40 or Text with values waiting.
void Encoder::endTriples(DMScheme s) {
  mode = s;
  if (pending_.empty()) return;
  if (pending_.size() == 1 && pending_[0].first && spaceLeft(1) == 1) {
    asciiChar(d_[pending_[0].charPos]);  // the symbol ends here: no unlatch needed
    pending_.clear();
    mode = DMScheme::ASCII;
    return;
  }
  if (pending_.size() == 2 && spaceLeft(2) == 2) {
    pending_.push_back({0, n_, false});  // Shift 1 completes the last triple
    writeTriples(s, false, n_);
    return;
  }
  asciiRun(unlatchTriples(n_), n_, true);
  mode = DMScheme::ASCII;
}

void Encoder::endX12() {
  mode = DMScheme::X12;
  if (pending_.empty()) return;
  size_t from = pending_.front().charPos;
  if (cw.size() == latchEnd_) {
    cw.pop_back();  // nothing written since the latch
  } else {
    put(kUnlatch);
  }
  pending_.clear();
  asciiRun(from, n_, true);
  mode = DMScheme::ASCII;
}

void Encoder::fixedTriples(DMScheme s, size_t p) {
  putLatch(s);
  while (p < n_ && !tooLong()) {
    if (fnc1(p)) {
      asciiRun(unlatchTriples(p), p + 1, true);
      ++p;
      if (p >= n_) {
        mode = DMScheme::ASCII;
        return;
      }
      putLatch(s);
      continue;
    }
    pushChar(s, p++);
    writeTriples(s, false, p);
  }
  endTriples(s);
}

void Encoder::fixedX12(size_t p) {
  putLatch(DMScheme::X12);
  bool inX12 = true;
  uint8_t values[4];
  while (p < n_ && !tooLong()) {
    bool x12Char = !fnc1(p) && charValues(DMScheme::X12, d_[p], values) == 1;
    if (!inX12) {
      if (x12Char) {
        putLatch(DMScheme::X12);
        inX12 = true;
      } else {
        asciiChar(d_[p++]);
      }
      continue;
    }
    if (!x12Char) {
      size_t from = pending_.empty() ? p : pending_.front().charPos;
      pending_.clear();
      put(kUnlatch);
      asciiRun(from, p + 1, true);
      ++p;
      inX12 = false;
      continue;
    }
    pushChar(DMScheme::X12, p++);
    writeTriples(DMScheme::X12, false, p);
  }
  if (inX12) {
    endX12();
  } else {
    mode = DMScheme::ASCII;
  }
}

// ---- EDIFACT ---------------------------------------------------------------------------

// Four six-bit values in three codewords: the group's characters, then the unlatch value
// when asked, then zeros.
void Encoder::writeEdifactGroup(const EdifactGroup& group, bool unlatch) {
  uint32_t bits = 0;
  size_t k = 0;
  for (; k < group.size; ++k) bits = (bits << 6) | (d_[group.at[k]] & 0x3F);
  if (unlatch && k < 4) bits = (bits << 6) | kEdifactUnlatchValue, ++k;
  bits <<= 6 * (4 - k);
  put(uint8_t(bits >> 16));
  put(uint8_t(bits >> 8));
  put(uint8_t(bits));
}

// The EDIFACT unlatch is left out where the symbol ends within two codewords of the last
// group: a reader returns to ASCII there by itself, and would read a written unlatch with no
// room after it as the character '{'.
bool Encoder::omitEdifactUnlatch(size_t from) const {
  size_t cost = 0;
  for (size_t q = from; q < n_; ++q) {
    cost += (fnc1(q) || d_[q] < 128) ? 1 : 2;
    if (cost > 2) return false;
  }
  int cap = capacityAtLeast(cw.size() + cost);
  if (cap < 0) return false;
  size_t room = size_t(std::max(0, cap - int(cw.size())));
  return room <= 2 && cost <= room;
}

// Ends an EDIFACT run before `end`: a character EDIFACT cannot take, an FNC1, or the end of
// the data (end == n_).
Encoder::EdifactExit Encoder::closeEdifact(const EdifactGroup& group, size_t end) {
  bool atEnd = end >= n_;
  bool isFnc1 = !atEnd && fnc1(end);
  size_t k = group.size;
  if ((isFnc1 && k >= 1) || (!isFnc1 && k >= 2)) {
    writeEdifactGroup(group, true);
    return {end, isFnc1 ? size_t(1) : size_t(0), false};
  }
  size_t from = k == 1 ? group.at[0] : end;
  size_t forced = end - from + (atEnd ? 0 : 1) + (isFnc1 && end + 1 < n_ ? 1 : 0);
  if (cw.size() == latchEnd_ && latchEnd_ > 0) {
    cw.pop_back();  // nothing written since the latch
    return {from, forced, false};
  }
  if (omitEdifactUnlatch(from)) return {from, n_ - from, from >= n_};
  put(kEdifactUnlatch);
  return {from, forced, false};
}

// Runs EDIFACT from p until it ends; p is left at the first character for ASCII.
Encoder::EdifactExit Encoder::runEdifact(size_t& p) {
  EdifactGroup group;
  while (p < n_ && !tooLong()) {
    if (fnc1(p) || !inEdifactSet(d_[p])) break;
    group.at[group.size++] = p++;
    if (group.size == 4) {
      writeEdifactGroup(group, false);
      group.size = 0;
    }
  }
  EdifactExit exit = closeEdifact(group, p);
  p = exit.resume;
  return exit;
}

void Encoder::fixedEdifact(size_t p) {
  size_t forced = 0;
  bool endsInEdifact = false;
  while (p < n_ && !tooLong()) {
    if (forced == 0 && inEdifactSet(d_[p]) && !fnc1(p)) {
      putLatch(DMScheme::EDIFACT);
      EdifactExit exit = runEdifact(p);
      forced = exit.forced;
      endsInEdifact = exit.endsInEdifact;
      continue;
    }
    asciiChar(d_[p++]);
    if (forced > 0) --forced;
  }
  mode = endsInEdifact ? DMScheme::EDIFACT : DMScheme::ASCII;
}

// ---- Base 256 ----------------------------------------------------------------------------

// The 255-state randomising of ISO/IEC 16022 annex B, by position in the codeword stream.
void Encoder::putRandomized255(int value) {
  int position = int(cw.size()) + 1;
  int r = value + (149 * position) % 255 + 1;
  put(uint8_t(r <= 255 ? r : r - 256));
}

void Encoder::writeBase256Field(size_t from, size_t to) {
  size_t length = to - from;
  if (cw.size() + length + 2 > maxCap_) {  // cannot fit any symbol
    overflow_ = true;
    return;
  }
  if (length <= 249) {
    putRandomized255(int(length));
  } else {
    putRandomized255(int(length / 250 + 249));
    putRandomized255(int(length % 250));
  }
  for (size_t q = from; q < to; ++q) putRandomized255(d_[q]);
}

// One field after another, each ending before an FNC1, which goes between them in ASCII.
void Encoder::fixedBase256(size_t p) {
  mode = DMScheme::ASCII;
  while (p < n_ && !tooLong()) {
    if (fnc1(p)) {
      put(kFNC1_DataMatrix);
      ++p;
      mode = DMScheme::ASCII;
      continue;
    }
    size_t to = p;
    while (to < n_ && !fnc1(to)) ++to;
    put(kLatchBase256);
    writeBase256Field(p, to);
    p = to;
    mode = DMScheme::Base256;
  }
}

// Where an automatic Base 256 field starting at `from` ends, and the scheme after it.
size_t Encoder::base256FieldEnd(size_t from, DMScheme& next) const {
  next = DMScheme::ASCII;
  size_t to = from + 1;
  for (; to < n_; ++to) {
    if (fnc1(to) || to - from >= kMaxBase256Field) break;
    DMScheme s = lookAheadProof(d_, int64_t(n_), int64_t(to), DMScheme::Base256);
    if (s != DMScheme::Base256) {
      next = s;
      break;
    }
  }
  return to;
}

// ---- automatic encodation --------------------------------------------------------------------

void Encoder::autoAsciiStep(size_t& p, int64_t& forced, DMScheme& cur) {
  if (p + 1 < n_ && isDigit(d_[p]) && isDigit(d_[p + 1])) {
    asciiRun(p, p + 2, true);
    p += 2;
    if (forced > 0) forced -= 2;
    return;
  }
  if (forced <= 0) {
    DMScheme s = consult(p, DMScheme::ASCII);
    if (s != DMScheme::ASCII) {
      putLatch(s);
      cur = s;
      return;
    }
  } else {
    --forced;
  }
  asciiChar(d_[p++]);
}

void Encoder::autoTripleStep(size_t& p, int64_t& forced, DMScheme& cur) {
  uint8_t values[4];
  bool breaks = fnc1(p) || (cur == DMScheme::X12 && charValues(DMScheme::X12, d_[p], values) == 0);
  if (breaks) {
    size_t from = unlatchTriples(p);
    forced = int64_t(p - from) + 1;
    p = from;
    cur = DMScheme::ASCII;
    return;
  }
  pushChar(cur, p++);
  if (auto sw = writeTriples(cur, true, p)) {
    pending_.clear();
    written_.clear();
    put(kUnlatch);
    if (sw->to != DMScheme::ASCII) putLatch(sw->to);
    p = sw->at;
    cur = sw->to;
  }
}

bool Encoder::encodeAuto() {
  DMScheme cur = DMScheme::ASCII;
  size_t p = 0;
  int64_t forced = 0;
  while (p < n_ && !tooLong()) {
    if (cur == DMScheme::ASCII) {
      autoAsciiStep(p, forced, cur);
    } else if (isTripleScheme(cur)) {
      autoTripleStep(p, forced, cur);
    } else if (cur == DMScheme::EDIFACT) {
      EdifactExit exit = runEdifact(p);
      forced = int64_t(exit.forced);
      cur = exit.endsInEdifact ? DMScheme::EDIFACT : DMScheme::ASCII;
    } else {
      DMScheme next;
      size_t to = base256FieldEnd(p, next);
      writeBase256Field(p, to);
      p = to;
      if (p >= n_) break;
      if (next != DMScheme::ASCII) putLatch(next);
      cur = next;
    }
  }
  if (cur == DMScheme::C40 || cur == DMScheme::Text) {
    endTriples(cur);
  } else if (cur == DMScheme::X12) {
    endX12();
  } else {
    mode = cur;
  }
  return !tooLong();
}

bool Encoder::encodeFixed(DMScheme s) {
  size_t p = 0;
  if (fnc1(0)) {  // the leading FNC1 of GS1 data goes ahead of any latch
    put(kFNC1_DataMatrix);
    p = 1;
  }
  mode = DMScheme::ASCII;
  switch (s) {
    case DMScheme::ASCII: asciiRun(p, n_, true); break;
    case DMScheme::C40:
    case DMScheme::Text: fixedTriples(s, p); break;
    case DMScheme::X12: fixedX12(p); break;
    case DMScheme::EDIFACT: fixedEdifact(p); break;
    case DMScheme::Base256: fixedBase256(p); break;
  }
  return !tooLong();
}

}  // namespace

ASErr encodeData_DataMatrix(const uint8_t* data, size_t length, const DMEncodeOptions& options,
                            DMEncodeResult& result) {
  result.codewords.clear();
  result.fillRatio = 0;
  auto rows = shapeRows(options.symbolShape);
  if (data == nullptr || length == 0 || !rows) return kEncodeErr_2D;
  auto fixedRow = fixedRowOf(options, *rows);
  int16_t scheme = options.encodingScheme;
  bool automatic = scheme == kAutomatic_DataMatrix;
  if (!fixedRow || (!automatic && (scheme < 0 || scheme > 5))) return kEncodeErr_2D;

  Encoder enc(data, length, options.GS1DataMatrix_f, *rows, *fixedRow);
  bool ok = automatic ? enc.encodeAuto() : enc.encodeFixed(DMScheme(scheme));
  if (!ok) return kEncodeErr_2D;
  result.codewords = std::move(enc.cw);
  result.lastEncodingMode = enc.mode;
  return kNoErr;
}

int capacityOf_DataMatrix(int row) {
  return row >= 0 && row < kSymbolSizeCount_DataMatrix ? capacityOf(row) : 0;
}

ASErr chooseSymbolSize_DataMatrix(const DMEncodeOptions& options, DMEncodeResult& result) {
  auto rows = shapeRows(options.symbolShape);
  if (!rows) return kEncodeErr_2D;
  auto fixedRow = fixedRowOf(options, *rows);
  if (!fixedRow) return kEncodeErr_2D;
  size_t count = result.codewords.size();
  if (*fixedRow >= 0) {
    result.appliedSymbolSize = int16_t(*fixedRow);
    result.fillRatio = float(count) / float(capacityOf(*fixedRow));
    return size_t(capacityOf(*fixedRow)) >= count ? kNoErr : kEncodeErr_2D;
  }
  for (int r = rows->first; r <= rows->last; ++r) {
    if (size_t(capacityOf(r)) >= count) {
      result.appliedSymbolSize = int16_t(r);
      result.fillRatio = float(count) / float(capacityOf(r));
      return kNoErr;
    }
  }
  return kEncodeErr_2D;
}

ASErr checkDataMatrixSymbolSize_and_Data(const uint8_t* data, size_t length,
                                         const DMEncodeOptions& options, DMEncodeResult& result) {
  const DMEncodeResult before = result;
  ASErr err = encodeData_DataMatrix(data, length, options, result);
  if (err == kNoErr) err = chooseSymbolSize_DataMatrix(options, result);
  if (err == kNoErr || options.encodingScheme != kAutomatic_DataMatrix) return err;
  // The look-ahead's choice of schemes runs past the room where one scheme throughout
  // may fit: the fewest codewords of those that fit are taken. Data the look-ahead fits
  // keeps its codewords.
  std::optional<DMEncodeResult> fewest;
  for (int16_t s = int16_t(DMScheme::ASCII); s <= int16_t(DMScheme::Base256); ++s) {
    DMEncodeOptions one = options;
    one.encodingScheme = s;
    DMEncodeResult r = before;
    if (encodeData_DataMatrix(data, length, one, r) != kNoErr || chooseSymbolSize_DataMatrix(one, r) != kNoErr) continue;
    if (!fewest || r.codewords.size() < fewest->codewords.size()) fewest = std::move(r);
  }
  if (!fewest) return err;
  result = std::move(*fewest);
  return kNoErr;
}

}  // namespace quox
