// Text forms of the SVG files.
#include "host/io/svg_common.h"

#include "host/model/utf.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string_view>
#include <utility>

namespace quox::host::svg {

namespace {
// The texts of recently written numbers. A document repeats its numbers a great deal
// (a corner point's anchor and both handles, a bar's x at top and bottom, one font size
// in every line), and the shortest form costs hundreds of instructions each time.
struct NumMemo {
  static constexpr unsigned kBits = 8;
  struct Entry {
    uint64_t key = 0;
    uint8_t length = 0;  // 0: empty (every text has at least one character)
    char text[31];
  };
  Entry entries[1u << kBits];
};

NumMemo::Entry& memoEntry(NumMemo& memo, uint64_t key) {
  return memo.entries[(key * 0x9E3779B97F4A7C15ull) >> (64 - NumMemo::kBits)];
}

}  // namespace

std::string_view numText(double v, char (&buf)[40]) {
  if (!std::isfinite(v) || v == 0) return "0";
  uint64_t key;
  std::memcpy(&key, &v, sizeof key);
  thread_local NumMemo memo;
  NumMemo::Entry& e = memoEntry(memo, key);
  if (e.length && e.key == key) return {e.text, e.length};
  // The same number of the other sign, written lately (a y both as kept and as SVG's
  // y-down), differs by its minus sign alone: the shortest form is that of the magnitude.
  size_t n = 0;
  const uint64_t opposite = key ^ (uint64_t(1) << 63);
  if (const NumMemo::Entry& o = memoEntry(memo, opposite); o.length && o.key == opposite) {
    if (v < 0) {
      buf[0] = '-';
      std::memcpy(buf + 1, o.text, o.length);
      n = size_t(o.length) + 1;
    } else {
      std::memcpy(buf, o.text + 1, size_t(o.length) - 1);
      n = size_t(o.length) - 1;
    }
  } else if (std::fabs(v) < 100000 && v == std::trunc(v)) {
    // A whole number below 100000 (a glyph's place, a size, a page's corner) is its
    // digits: no form with an exponent is shorter.
    n = size_t(std::to_chars(buf, buf + sizeof buf, int(v)).ptr - buf);
  } else {
    n = size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
  }
  if (n <= sizeof e.text) {
    e.key = key;
    e.length = uint8_t(n);
    std::memcpy(e.text, buf, n);
  }
  return {buf, n};
}

namespace {
// A few numbers' texts with their separators, built on the stack and appended to a
// string at once (a path's segment, a matrix): one append instead of one per piece.
class Piece {
 public:
  Piece& num(double v) {
    char buf[40];
    const std::string_view t = numText(v, buf);  // at most 24 bytes
    std::memcpy(at_, t.data(), t.size());
    at_ += t.size();
    return *this;
  }
  Piece& put(char c) {
    *at_++ = c;
    return *this;
  }
  Piece& point(AIRealPoint p) { return num(p.h).put(' ').num(-p.v); }  // in SVG's y-down space
  void appendTo(std::string& out) const { out.append(text_, size_t(at_ - text_)); }

 private:
  char text_[8 * 25 + 8];  // eight numbers and their separators
  char* at_ = text_;
};
}  // namespace

std::string num(double v) {
  char buf[40];
  return std::string(numText(v, buf));
}

void appendNum(std::string& out, double v) {
  char buf[40];
  out += numText(v, buf);
}

std::string escapeBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c <= 0x7E && c != '%') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool unescapeBytes(std::string_view text, std::string& out) {
  auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (text.size() - i < 3) return false;
    const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Only the one form escapeBytes writes is taken, and a C string cannot hold NUL.
  return out.find('\0') == std::string::npos && escapeBytes(out) == text;
}

std::string encodingName(const char* name) { return std::string(name) + "-encoding"; }

void setTextAttribute(pugi::xml_node n, const char* name, std::string_view text) {
  if (isXmlText(text) && text.find('\r') == std::string_view::npos) {
    n.append_attribute(name) = std::string(text).c_str();
    return;
  }
  n.append_attribute(name) = escapeBytes(text).c_str();
  n.append_attribute(encodingName(name).c_str()) = kEscapedEncoding;
}

bool getTextAttribute(pugi::xml_node n, const char* name, std::string& out) {
  const char* value = n.attribute(name).value();
  const pugi::xml_attribute encoding = n.attribute(encodingName(name).c_str());
  if (!encoding) {
    out = value;
    return true;
  }
  return std::strcmp(encoding.value(), kEscapedEncoding) == 0 && unescapeBytes(value, out);
}

std::string xmlCharactersOnly(std::u16string_view text) {
  std::u16string kept;
  for (char16_t c : text)
    if (!((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)) kept += c;
  return utf16ToUtf8(kept);
}

namespace {
bool isNumberSeparator(char c) { return c == ' ' || c == ',' || c == '\n' || c == '\t' || c == '\r'; }

// The next number of t from i on, past separators: 1 when one is read into v, 0 at the
// end of t, -1 for anything that is not a finite number.
int nextNumber(std::string_view t, size_t& i, double& v) {
  while (i < t.size() && isNumberSeparator(t[i])) ++i;
  if (i >= t.size()) return 0;
  const char* b = t.data() + i;
  if (*b == '+') ++b;
  auto r = std::from_chars(b, t.data() + t.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v)) return -1;
  i = size_t(r.ptr - t.data());
  return 1;
}
}  // namespace

bool parseNumbers(std::string_view t, std::vector<double>& out) {
  out.clear();
  size_t i = 0;
  double v = 0;
  int got;
  while ((got = nextNumber(t, i, v)) > 0) out.push_back(v);
  return got == 0;
}

// Words joined by blanks (appending avoids a false -Wrestrict of GCC 12 on "literal" + string).
static std::string words(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

std::string colorText(const AIColor& c) {
  switch (c.kind) {
    case kGrayColor: return words({"gray", num(c.c.g.gray)});
    case kFourColor: return words({"cmyk", num(c.c.f.cyan), num(c.c.f.magenta), num(c.c.f.yellow), num(c.c.f.black)});
    case kThreeColor: return words({"rgb", num(c.c.rgb.red), num(c.c.rgb.green), num(c.c.rgb.blue)});
    case kCustomColor: return words({"spot", num(c.c.c.tint), c.c.c.color ? c.c.c.color->name : std::string()});
    case kPattern: return words({"pattern", c.c.p.pattern ? c.c.p.pattern->name : std::string()});
    case kGradient: return words({"gradient", c.c.b.gradient ? c.c.b.gradient->name : std::string()});
    default: return "none";
  }
}

bool parseColor(std::string_view t, Document& doc, AIColor& out) {
  size_t sp = t.find(' ');
  std::string_view kind = t.substr(0, sp);
  std::string_view rest = sp == std::string_view::npos ? std::string_view() : t.substr(sp + 1);
  std::vector<double> v;
  out = AIColor{};
  if (kind == "gray" && parseNumbers(rest, v) && v.size() == 1) {
    out = makeGray(v[0]);
  } else if (kind == "cmyk" && parseNumbers(rest, v) && v.size() == 4) {
    out = makeCMYK(v[0], v[1], v[2], v[3]);
  } else if (kind == "rgb" && parseNumbers(rest, v) && v.size() == 3) {
    out = makeRGB(v[0], v[1], v[2]);
  } else if (kind == "spot") {
    size_t sp2 = rest.find(' ');
    if (sp2 == std::string_view::npos || !parseNumbers(rest.substr(0, sp2), v) || v.size() != 1) return false;
    CustomColorRecord* r = doc.findCustomColor(rest.substr(sp2 + 1));
    if (!r) return false;
    out = makeCustom(r, v[0]);
  } else if (kind == "pattern") {
    PatternRecord* p = doc.findPattern(rest);
    if (!p) return false;
    out.kind = kPattern;
    out.c.p.pattern = p;
  } else if (kind == "gradient") {
    GradientRecord* g = doc.findGradient(rest);
    if (!g) return false;
    out.kind = kGradient;
    out.c.b.gradient = g;
  } else if (kind == "none") {
    out.kind = kNoneColor;
  } else {
    return false;
  }
  return true;
}

std::string cssColor(const AIColor& c) {
  double rgb[3];
  colorToRGB(c, rgb);
  static constexpr char kHex[] = "0123456789abcdef";
  char buf[7] = {'#'};
  for (int i = 0; i < 3; ++i) {
    const long v = std::lround(std::clamp(rgb[i], 0.0, 1.0) * 255);
    buf[1 + 2 * i] = kHex[v >> 4];
    buf[2 + 2 * i] = kHex[v & 15];
  }
  return std::string(buf, sizeof buf);
}

void appendSegmentsText(std::string& s, const std::vector<AIPathSegment>& segs) {
  for (const AIPathSegment& g : segs) {
    Piece p;
    p.num(g.p.h).put(' ').num(g.p.v).put(' ');
    // A corner without handles (every bar, every box) is its anchor alone.
    if (g.in != g.p || g.out != g.p)
      p.num(g.in.h).put(' ').num(g.in.v).put(' ').num(g.out.h).put(' ').num(g.out.v).put(' ');
    p.put(g.corner ? '1' : '0').put(';');
    p.appendTo(s);
  }
}

std::string segmentsText(const std::vector<AIPathSegment>& segs) {
  std::string s;
  s.reserve(segs.size() * 120);
  appendSegmentsText(s, segs);
  return s;
}

bool parseSegments(std::string_view t, std::vector<AIPathSegment>& out) {
  out.clear();
  // Each segment ends with ";": seven numbers, or three (anchor and corner) for one whose
  // handles lie on its anchor. Empty pieces between separators are passed over.
  size_t start = 0;
  while (start < t.size()) {
    const size_t end = std::min(t.find(';', start), t.size());
    const std::string_view piece = t.substr(start, end - start);
    start = end + 1;
    double v[8];
    size_t n = 0, i = 0;
    int got = 0;
    while (n < 8 && (got = nextNumber(piece, i, v[n])) > 0) ++n;
    if (got < 0) return false;
    if (n == 7)
      out.push_back({{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, v[6] != 0});
    else if (n == 3)
      out.push_back({{v[0], v[1]}, {v[0], v[1]}, {v[0], v[1]}, v[2] != 0});
    else if (n != 0)
      return false;
    if (out.size() > 32767) return false;  // the path suite counts segments in 16 bits
  }
  return true;
}

void appendPathData(std::string& d, const std::vector<AIPathSegment>& segs, bool closed) {
  if (segs.empty()) return;
  Piece().put('M').point(segs[0].p).appendTo(d);
  size_t n = segs.size();
  size_t count = closed ? n : n - 1;
  for (size_t i = 0; i < count; ++i) {
    const AIPathSegment& a = segs[i];
    const AIPathSegment& b = segs[(i + 1) % n];
    if (a.out == a.p && b.in == b.p)
      Piece().put('L').point(b.p).appendTo(d);
    else
      Piece().put('C').point(a.out).put(' ').point(b.in).put(' ').point(b.p).appendTo(d);
  }
  if (closed) d += 'Z';
}

std::string pathData(const std::vector<AIPathSegment>& segs, bool closed) {
  std::string d;
  d.reserve(segs.size() * 40);
  appendPathData(d, segs, closed);
  return d;
}

std::vector<std::pair<const char*, std::string>> presentationAttributes(const AIPathStyle& s) {
  std::vector<std::pair<const char*, std::string>> out;
  out.emplace_back("fill", s.fillPaint ? cssColor(s.fill.color) : "none");
  out.emplace_back("stroke", s.strokePaint ? cssColor(s.stroke.color) : "none");
  if (s.strokePaint) {
    out.emplace_back("stroke-width", num(s.stroke.width));
    // No element the writer puts around a path sets these inherited properties.
    if (s.stroke.cap != AILineCap::kAIButtCap)
      out.emplace_back("stroke-linecap", s.stroke.cap == AILineCap::kAIRoundCap ? "round" : "square");
    if (s.stroke.join != AILineJoin::kAIMiterJoin)
      out.emplace_back("stroke-linejoin", s.stroke.join == AILineJoin::kAIRoundJoin ? "round" : "bevel");
    if (s.stroke.miterLimit != 4) out.emplace_back("stroke-miterlimit", num(s.stroke.miterLimit));
    // Dashes as every viewer draws them, when the line is drawn dashed at all (no
    // length above zero draws it solid).
    const int dashes = std::clamp<int>(s.stroke.dash.length, 0, kMaxDashComponents);
    if (std::any_of(s.stroke.dash.array, s.stroke.dash.array + dashes, [](double v) { return v > 0; })) {
      std::string array;
      for (int i = 0; i < dashes; ++i) {
        if (i) array += ' ';
        appendNum(array, s.stroke.dash.array[i]);
      }
      out.emplace_back("stroke-dasharray", std::move(array));
      if (s.stroke.dash.offset != 0) out.emplace_back("stroke-dashoffset", num(s.stroke.dash.offset));
    }
  }
  if (s.evenodd) out.emplace_back("fill-rule", "evenodd");
  return out;
}

std::string matrixText(const AIRealMatrix& m) {
  std::string s;
  Piece p;
  for (double v : {m.a, m.b, m.c, m.d, m.tx}) p.num(v).put(' ');
  p.num(m.ty).appendTo(s);
  return s;
}

bool parseMatrix(std::string_view t, AIRealMatrix& m) {
  std::vector<double> v;
  if (!parseNumbers(t, v) || v.size() != 6) return false;
  m = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return true;
}

}  // namespace quox::host::svg

namespace quox::host::svg {

namespace {
// The prefixes the readers know names by, for the namespaces they read.
struct KnownNamespace {
  std::string_view uri, prefix;  // prefix "" for SVG's own names
};
constexpr KnownNamespace kKnownNamespaces[] = {
    {"http://www.w3.org/2000/svg", ""},
    {kNamespace, "q"},
    {"http://www.w3.org/1999/xlink", "xlink"},
    {"http://www.inkscape.org/namespaces/inkscape", "inkscape"},
    {"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd", "sodipodi"},
    {"http://www.w3.org/XML/1998/namespace", "xml"},
};
// The prefix a name in a namespace of no known reader gets: no reader looks it up.
constexpr std::string_view kForeignPrefix = "foreign";

// The namespaces in force at an element: each declaration of the element and of its
// ancestors, innermost last.
class NamespaceScope {
 public:
  NamespaceScope() { bindings_.push_back({"xml", "http://www.w3.org/XML/1998/namespace"}); }
  size_t mark() const { return bindings_.size(); }
  void release(size_t mark) { bindings_.resize(mark); }
  // Takes the element's xmlns and xmlns:p attributes.
  void declare(pugi::xml_node n) {
    for (pugi::xml_attribute a : n.attributes()) {
      const std::string_view name = a.name();
      if (name == "xmlns") bindings_.push_back({"", a.value()});
      else if (name.size() > 6 && name.substr(0, 6) == "xmlns:") bindings_.push_back({name.substr(6), a.value()});
    }
  }
  // The namespace bound to prefix ("" the default one), or null when none is.
  const std::string_view* find(std::string_view prefix) const {
    for (size_t i = bindings_.size(); i-- > 0;)
      if (bindings_[i].first == prefix) return &bindings_[i].second;
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> bindings_;
};

// The name a reader knows `local` by, in the namespace `uri`.
std::string canonicalName(std::string_view uri, std::string_view local) {
  for (const KnownNamespace& k : kKnownNamespaces)
    if (k.uri == uri) return k.prefix.empty() ? std::string(local) : std::string(k.prefix) + ":" + std::string(local);
  return std::string(kForeignPrefix) + ":" + std::string(local);
}

// The name in the form the readers know it, or "" when it is in that form already.
// Attributes without a prefix are in no namespace (the default one is for elements).
std::string resolvedName(std::string_view name, const NamespaceScope& scope, bool element) {
  const size_t colon = name.find(':');
  const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
  if (colon == std::string_view::npos && !element) return {};
  const std::string_view* uri = scope.find(prefix);
  // An undeclared prefix, or no namespace at all, is taken as written.
  if (!uri || uri->empty()) return {};
  std::string resolved = canonicalName(*uri, colon == std::string_view::npos ? name : name.substr(colon + 1));
  return resolved == name ? std::string() : resolved;
}
}  // namespace

void resolveNamespaces(pugi::xml_node document) {
  NamespaceScope scope;
  // Depth first without recursion (a file chooses its depth), each element's
  // declarations in force over its content.
  std::vector<size_t> marks;  // of the elements whose content is being visited
  pugi::xml_node n = document.first_child();
  while (n) {
    if (n.type() == pugi::node_element) {
      const size_t mark = scope.mark();
      scope.declare(n);
      if (std::string name = resolvedName(n.name(), scope, true); !name.empty()) n.set_name(name.c_str());
      for (pugi::xml_attribute a : n.attributes()) {
        const std::string_view name = a.name();
        if (name == "xmlns" || name.substr(0, 6) == "xmlns:") continue;
        if (std::string resolved = resolvedName(name, scope, false); !resolved.empty()) a.set_name(resolved.c_str());
      }
      if (pugi::xml_node child = n.first_child()) {
        marks.push_back(mark);
        n = child;
        continue;
      }
      scope.release(mark);
    }
    while (n && !n.next_sibling()) {
      if (marks.empty()) return;  // the document's last node
      n = n.parent();
      scope.release(marks.back());
      marks.pop_back();
    }
    n = n.next_sibling();
  }
}

}  // namespace quox::host::svg
