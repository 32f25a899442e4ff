// Number formatting, unit conversion and the expression evaluator.
#include "host/app/units.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quox::host {

namespace {

struct UnitInfo {
  ai_int32 code;
  double points;
  const char* abbreviation;
};

constexpr UnitInfo kUnits[] = {
    {kAIPointUnits, 1.0, "pt"},           {kAIInchUnits, 72.0, "in"},
    {kAIMillimeterUnits, 72 / 25.4, "mm"}, {kAICentimeterUnits, 720 / 25.4, "cm"},
    {kAIPicaUnits, 12.0, "pc"},           {kAIQUnits, 18 / 25.4, "Q"},
    {kAIPixelUnits, 1.0, "px"},           {kAIHUnits, 18 / 25.4, "H"},
    {kAIFeetUnits, 864.0, "ft"},          {kAIYardUnits, 2592.0, "yd"},
    {kAIMeterUnits, 72000 / 25.4, "m"},
};

// Suffixes read in entries, longest first where one is a prefix of another.
struct Suffix {
  const char* text;
  ai_int32 unit;
};
constexpr Suffix kSuffixes[] = {
    {"pt", kAIPointUnits}, {"px", kAIPixelUnits}, {"pc", kAIPicaUnits}, {"in", kAIInchUnits},
    {"mm", kAIMillimeterUnits}, {"cm", kAICentimeterUnits}, {"ft", kAIFeetUnits}, {"yd", kAIYardUnits},
    {"Q", kAIQUnits}, {"q", kAIQUnits}, {"H", kAIHUnits}, {"m", kAIMeterUnits}, {"\"", kAIInchUnits},
    {"p", kAIPicaUnits},
};

}  // namespace

bool isUnitSuffix(const std::string& text) {
  for (const Suffix& x : kSuffixes)
    if (text == x.text) return true;
  return false;
}

namespace {

// A small recursive-descent reader: expr := term (('+'|'-') term)*,
// term := factor (('*'|'/') factor)*, factor := ['-'|'+'] (number [unit] | '(' expr ')').
// Quantities carry whether they had a unit, so "2 * 3mm" is 6 mm, not 2 points times 3 mm.
class Reader {
 public:
  Reader(const std::string& text, ai_int32 unit) : s_(text), unitPoints_(pointsPerUnit(unit)) {}

  bool read(double& points) {
    double v = 0;
    if (!expr(v)) return false;
    skip();
    if (pos_ != s_.size()) return false;
    points = v;
    return std::isfinite(points);
  }

 private:
  void skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool expr(double& v) {
    if (!term(v)) return false;
    for (;;) {
      skip();
      if (pos_ >= s_.size() || (s_[pos_] != '+' && s_[pos_] != '-')) return true;
      char op = s_[pos_++];
      double r = 0;
      if (!term(r)) return false;
      v = op == '+' ? v + r : v - r;
    }
  }
  bool term(double& v) {
    if (!factor(v)) return false;
    for (;;) {
      skip();
      if (pos_ >= s_.size() || (s_[pos_] != '*' && s_[pos_] != '/')) return true;
      char op = s_[pos_++];
      // The right operand of * and / is a plain factor: its unit would count twice.
      double r = 0;
      if (!factor(r)) return false;
      r = lastPlain_;
      if (op == '/' && r == 0) return false;
      v = op == '*' ? v * r : v / r;
    }
  }
  bool factor(double& v) {
    // Signs and parentheses nest; typed text must not nest deeper than a person would.
    if (++depth_ > kMaxDepth) return false;
    bool ok = factorBody(v);
    --depth_;
    return ok;
  }
  bool factorBody(double& v) {
    skip();
    if (pos_ >= s_.size()) return false;
    if (s_[pos_] == '-' || s_[pos_] == '+') {
      bool neg = s_[pos_++] == '-';
      if (!factor(v)) return false;
      if (neg) {
        v = -v;
        lastPlain_ = -lastPlain_;
      }
      return true;
    }
    if (s_[pos_] == '(') {
      ++pos_;
      if (!expr(v)) return false;
      skip();
      if (pos_ >= s_.size() || s_[pos_] != ')') return false;
      ++pos_;
      lastPlain_ = unitPoints_ > 0 ? v / unitPoints_ : v;
      return true;
    }
    char* end = nullptr;
    // Accept a decimal comma as well as a point.
    std::string num;
    size_t p = pos_;
    while (p < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p])) || s_[p] == '.' || s_[p] == ',')) {
      num += s_[p] == ',' ? '.' : s_[p];
      ++p;
    }
    if (num.empty()) return false;
    double n = std::strtod(num.c_str(), &end);
    if (!end || *end != '\0') return false;
    pos_ = p;
    skip();
    double per = unitPoints_;
    for (const Suffix& sfx : kSuffixes) {
      size_t len = std::strlen(sfx.text);
      if (s_.compare(pos_, len, sfx.text) == 0 &&
          (pos_ + len >= s_.size() || !std::isalpha(static_cast<unsigned char>(s_[pos_ + len])))) {
        per = pointsPerUnit(sfx.unit);
        pos_ += len;
        break;
      }
    }
    lastPlain_ = n;
    v = n * per;
    return true;
  }

  static constexpr int kMaxDepth = 64;
  const std::string& s_;
  double unitPoints_;
  size_t pos_ = 0;
  int depth_ = 0;
  double lastPlain_ = 0;
};

}  // namespace

double pointsPerUnit(ai_int32 unit) {
  if (unit == kAINoUnits) return 1.0;
  for (const UnitInfo& u : kUnits)
    if (u.code == unit) return u.points;
  return 0;
}

const char* unitAbbreviation(ai_int32 unit) {
  for (const UnitInfo& u : kUnits)
    if (u.code == unit) return u.abbreviation;
  return "";
}

ai_int32 unitOfRulerUnits(int rulerUnits) {
  // Ruler-unit codes: 1 in, 2 cm, 3 pt, 4 pc, 5 mm, 6 px, 7 Q, 8 ft, 9 yd, 10 m, 11 H.
  static constexpr ai_int32 map[] = {kAINoUnits,   kAIInchUnits,       kAICentimeterUnits, kAIPointUnits,
                                     kAIPicaUnits, kAIMillimeterUnits, kAIPixelUnits,      kAIQUnits,
                                     kAIFeetUnits, kAIYardUnits,       kAIMeterUnits,      kAIHUnits};
  return rulerUnits >= 0 && rulerUnits < 12 ? map[rulerUnits] : kAINoUnits;
}

namespace {

// The text of a value whose digits at the precision, as a whole number, lie below 10^9
// and clearly away from a halfway point (a millionth or more): the product of the value
// and the power of ten is then within a ten-millionth of the exact one, so both round to
// the same whole number. Most numbers a page shows are such; false for the others.
bool formatScaled(double value, int precision, std::string& out) {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  static constexpr int64_t kWhole[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const double scaled = value * kPowers[precision];
  if (!(std::fabs(scaled) < 1e9)) return false;
  const double magnitude = std::fabs(scaled), below = std::floor(magnitude), fraction = magnitude - below;
  if (std::fabs(fraction - 0.5) < 1e-6) return false;
  const int64_t n = static_cast<int64_t>(below) + (fraction > 0.5 ? 1 : 0);
  char buf[32];
  char* p = buf;
  if (n != 0 && scaled < 0) *p++ = '-';
  const int64_t whole = n / kWhole[precision];
  int64_t decimals = n % kWhole[precision];
  p = std::to_chars(p, buf + sizeof buf, whole).ptr;
  if (decimals != 0) {
    int digits = precision;
    while (decimals % 10 == 0) {
      decimals /= 10;
      --digits;
    }
    *p++ = '.';
    for (int k = digits - 1; k >= 0; --k, decimals /= 10) p[k] = char('0' + decimals % 10);
    p += digits;
  }
  out.assign(buf, p);
  return true;
}

}  // namespace

std::string formatNumber(double value, int precision) {
  if (precision < 0) precision = 0;
  if (precision > 10) precision = 10;
  if (std::string s; precision <= 9 && formatScaled(value, precision, s)) return s;
  // What printf's "%.*f" writes, at a fraction of its cost (every number a document file holds).
  char buf[400];  // the longest: a sign, 309 digits, the point and 10 decimals
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  if (r.ec != std::errc() || r.ptr == buf) return "0";
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

bool evaluate(const std::string& text, ai_int32 unit, double& points) {
  if (pointsPerUnit(unit) <= 0) return false;
  return Reader(text, unit).read(points);
}

}  // namespace quox::host
