// Writes a document as SVG: plain SVG a browser shows, with the host's own namespace
// carrying what SVG lacks so that reading it back gives the same document. The XML is
// written as it is made, element by element, so a document of ten thousand labels
// never stands in memory a second time as a tree or a string.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "host/io/document_file.h"
#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/svg_common.h"
#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"

namespace quox::host {

using namespace svg;

namespace {

// The XML text of one document, sent to a file or a string as it grows. The layout is
// that of an indenting writer: two spaces a level, an element without content closed
// with " />", a text-only element on one line.
class XmlOut {
 public:
  explicit XmlOut(std::FILE* file) : file_(file), buffer_(new char[kChunk]), end_(buffer_.get() + kChunk) {}
  explicit XmlOut(std::string& into)
      : into_(&into), buffer_(new char[kSmallChunk]), end_(buffer_.get() + kSmallChunk) {}
  ~XmlOut() { flush(); }
  XmlOut(const XmlOut&) = delete;
  XmlOut& operator=(const XmlOut&) = delete;

  void declaration() { put("<?xml version=\"1.0\"?>\n"); }

  void open(std::string_view name) {
    if (open_.size() >= flatFrom_) [[unlikely]] {
      endStartTagFlat();
      put("<");
      put(name);
      open_.push_back({name, false});
      startTagOpen_ = true;
      return;
    }
    const size_t depth = open_.size() * 2;
    if (fits(depth + name.size() + 3)) {
      char* p = room(depth + name.size() + 3);
      if (startTagOpen_) p = copy(p, ">\n");
      std::memset(p, ' ', depth);
      p = copy(p + depth, "<");
      at_ = copy(p, name);
    } else {
      endStartTag();
      indent();
      put("<");
      put(name);
    }
    open_.push_back({name, false});
    startTagOpen_ = true;
  }

  // An element whose content is written without indentation or line breaks: a text
  // whose whitespace counts (xml:space="preserve"), which viewers would otherwise
  // measure and draw as part of it.
  void openFlat(std::string_view name) {
    open(name);
    flatFrom_ = open_.size();
  }

  void attr(std::string_view name, std::string_view value) {
    beginAttr(name);
    escape(value, true);
    endAttr();
  }
  void attr(std::string_view name, const std::string& value) { attr(name, std::string_view(value)); }
  void attr(std::string_view name, const char* value) { attr(name, std::string_view(value)); }
  // A value known to need no escaping: numbers and separators, the writer's own words,
  // or what plainAscii has passed.
  void plainAttr(std::string_view name, std::string_view value) {
    beginAttr(name);
    put(value);
    endAttr();
  }
  void attr(std::string_view name, long long value) {
    beginAttr(name);
    integer(value);
    endAttr();
  }
  void attr(std::string_view name, int value) { attr(name, (long long)value); }
  void attr(std::string_view name, unsigned value) { attr(name, (long long)value); }

  // An attribute written piece by piece, numbers as they are made, between beginAttr and
  // endAttr (no string is built for a list of numbers).
  void beginAttr(std::string_view name) {
    if (!fits(name.size() + 3)) [[unlikely]] {
      put(" ");
      put(name);
      return put("=\"");
    }
    char* p = copy(room(name.size() + 3), " ");
    at_ = copy(copy(p, name), "=\"");
  }
  void endAttr() { character('"'); }
  void number(double v) {
    char buf[40];
    const std::string_view text = numText(v, buf);
    at_ = copy(room(sizeof buf), text);
  }
  void integer(long long v) {
    char* p = room(24);
    at_ = std::to_chars(p, p + 24, v).ptr;
  }
  void character(char c) { *room(1) = c, ++at_; }

  // True when every byte is printable ASCII that needs no escaping, as most names and
  // values are: such text is carried as it is, in attributes and in text.
  static bool plainAscii(std::string_view s) {
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8)
      if (const uint64_t w = word(s.data() + i); (w & 0x8080808080808080ull) || needsWork(w, '"', '>')) return false;
    for (; i < s.size(); ++i)
      if (!kPlain[static_cast<unsigned char>(s[i])]) return false;
    return true;
  }

  // An element without content whose attribute values are all plainAscii, written at
  // once (a tag, say); false, with nothing written, for any other.
  bool plainLeaf(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string_view>> attrs) {
    if (open_.size() >= flatFrom_) return false;
    const size_t depth = open_.size() * 2;
    size_t n = 2 + depth + 1 + name.size() + 4;  // ">\n" of the parent, "<", " />\n"
    for (const auto& [key, value] : attrs) {
      if (!plainAscii(value)) return false;
      n += 4 + key.size() + value.size();  // ' key="value"'
    }
    if (!fits(n)) return false;
    char* p = room(n);
    if (startTagOpen_) p = copy(p, ">\n");
    std::memset(p, ' ', depth);
    p = copy(copy(p + depth, "<"), name);
    for (const auto& [key, value] : attrs) {
      p = copy(copy(copy(copy(p, " "), key), "=\""), value);
      p = copy(p, "\"");
    }
    at_ = copy(p, " />\n");
    startTagOpen_ = false;
    return true;
  }

  // The whole content of the open element.
  // Text already in XML form: attributes written earlier through another XmlOut.
  void raw(std::string_view text) { put(text); }

  void text(std::string_view value) {
    put(">");
    escape(value, false);
    startTagOpen_ = false;
    open_.back().hasText = true;
  }

  void close() {
    const Open e = open_.back();
    open_.pop_back();
    if (open_.size() + 1 >= flatFrom_) [[unlikely]]
      return closeFlat(e);
    const size_t depth = open_.size() * 2;
    if (fits(depth + e.name.size() + 4)) {
      char* p = room(depth + e.name.size() + 4);
      if (!e.hasText && startTagOpen_) {
        p = copy(p, " />\n");
      } else {
        if (!e.hasText) {
          std::memset(p, ' ', depth);
          p += depth;
        }
        p = copy(copy(copy(p, "</"), e.name), ">\n");
      }
      at_ = p;
    } else if (e.hasText) {
      put("</");
      put(e.name);
      put(">\n");
    } else if (startTagOpen_) {
      put(" />\n");
    } else {
      indent();
      put("</");
      put(e.name);
      put(">\n");
    }
    startTagOpen_ = false;
  }

  // Sends what is buffered on; false when a write to the file failed.
  bool flush() {
    send(std::string_view(buffer_.get(), size_t(at_ - buffer_.get())));
    at_ = buffer_.get();
    return !failed_;
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  static constexpr size_t kSmallChunk = 1 << 10;  // a string: a style's attributes, or a test's document
  struct Open {
    std::string_view name;  // a literal
    bool hasText;
  };

  // Most pieces are a few bytes: they are copied into a fixed buffer, inline, literals
  // (element and attribute names too) with their length known where they are written;
  // only a full buffer calls out.
  void put(std::string_view s) {
    if (size_t(end_ - at_) < s.size()) [[unlikely]]
      return spill(s);
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
  }
  template <size_t N>
  void put(const char (&literal)[N]) {
    put(std::string_view(literal, N - 1));
  }

  // Whether room can give n bytes, as much as the smaller buffer holds: enough for a few
  // names, a number and an indentation.
  bool fits(size_t n) const { return n <= kSmallChunk; }
  // Room for n more bytes at at_, the buffer sent on first when it lacks it.
  char* room(size_t n) {
    if (size_t(end_ - at_) < n) [[unlikely]]
      flush();
    return at_;
  }
  // Copies s to `to`; where it ends.
  static char* copy(char* to, std::string_view s) {
    std::memcpy(to, s.data(), s.size());
    return to + s.size();
  }
  template <size_t N>
  static char* copy(char* to, const char (&literal)[N]) {
    std::memcpy(to, literal, N - 1);
    return to + N - 1;
  }

  [[gnu::noinline]] void spill(std::string_view s) {
    flush();
    if (s.size() >= size_t(end_ - at_)) return send(s);
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
  }

  void send(std::string_view s) {
    if (s.empty()) return;
    if (into_) {
      into_->append(s);
    } else if (std::fwrite(s.data(), 1, s.size(), file_) != s.size()) {
      failed_ = true;
    }
  }

  void endStartTag() {
    if (!startTagOpen_) return;
    put(">\n");
    startTagOpen_ = false;
  }

  void endStartTagFlat() {
    if (!startTagOpen_) return;
    put(">");
    startTagOpen_ = false;
  }

  // The end of an element inside a flat one, or of the flat one itself: only the flat
  // element's end is followed by a line break.
  void closeFlat(const Open& e) {
    if (!e.hasText && startTagOpen_) {
      put(" />");
    } else {
      put("</");
      put(e.name);
      put(">");
    }
    startTagOpen_ = false;
    if (open_.size() < flatFrom_) {
      put("\n");
      flatFrom_ = kNotFlat;
    }
  }

  void indent() {
    static constexpr std::string_view kSpaces = "                                                                ";
    size_t n = open_.size() * 2;
    while (n > 0) {
      const size_t k = std::min(n, kSpaces.size());
      put(kSpaces.substr(0, k));
      n -= k;
    }
  }

  // Attribute values escape quotes and every control character; text keeps tabs and
  // line breaks and escapes ">". Runs of bytes that need nothing are found eight at a
  // time and copied at once.
  void escape(std::string_view s, bool attribute) {
    const bool* special = kSpecial[attribute ? 1 : 0].data();
    const char third = attribute ? '"' : '>';
    size_t run = 0, i = 0;
    while (i < s.size()) {
      while (i + 8 <= s.size() && !needsWork(word(s.data() + i), third, third)) i += 8;
      // The next byte to replace lies in these eight (or in the last few), if anywhere:
      // a word of text may hold a tab that needs nothing.
      const size_t stop = std::min(s.size(), i + 8);
      while (i < stop && !special[static_cast<unsigned char>(s[i])]) ++i;
      if (i == stop) continue;
      const unsigned char c = static_cast<unsigned char>(s[i]);
      const char* entity = nullptr;
      char numeric[6];
      if (c == '&') entity = "&amp;";
      else if (c == '<') entity = "&lt;";
      else if (c == '>') entity = "&gt;";
      else if (c == '"') entity = "&quot;";
      else {
        numeric[0] = '&', numeric[1] = '#', numeric[2] = char('0' + c / 10), numeric[3] = char('0' + c % 10);
        numeric[4] = ';', numeric[5] = 0;
        entity = numeric;
      }
      put(s.substr(run, i - run));
      put(std::string_view(entity));
      run = ++i;
    }
    put(s.substr(run));
  }

  static uint64_t word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  // Whether one of the eight bytes of w is a control character, "&", "<", a or b.
  static bool needsWork(uint64_t w, char a, char b) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = kOnes * 0x80;
    const auto hasZero = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const uint64_t below20 = (w - kOnes * 0x20) & ~w & kHighs;
    return (below20 | hasZero(w ^ (kOnes * '&')) | hasZero(w ^ (kOnes * '<')) |
            hasZero(w ^ (kOnes * static_cast<unsigned char>(a))) | hasZero(w ^ (kOnes * static_cast<unsigned char>(b)))) != 0;
  }

  // The bytes plainAscii passes.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '&' && c != '<' && c != '>' && c != '"';
    return t;
  }();

  // The bytes escape replaces: [0] in text, [1] in attribute values.
  static constexpr std::array<std::array<bool, 256>, 2> kSpecial = [] {
    std::array<std::array<bool, 256>, 2> t{};
    for (int a = 0; a < 2; ++a) {
      t[a]['&'] = t[a]['<'] = true;
      for (int c = 0; c < 32; ++c) t[a][c] = a == 1 || (c != '\t' && c != '\n' && c != '\r');
    }
    t[0]['>'] = true;
    t[1]['"'] = true;
    return t;
  }();

  std::FILE* file_ = nullptr;
  std::string* into_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  char* end_;
  char* at_ = buffer_.get();
  std::vector<Open> open_;
  // The depth of the elements whose content is flat (see openFlat), if any.
  static constexpr size_t kNotFlat = SIZE_MAX;
  size_t flatFrom_ = kNotFlat;
  bool startTagOpen_ = false;
  bool failed_ = false;
};

// Numbers given to objects by their address (text frames, stories), in one flat table:
// a document of ten thousand labels holds tens of thousands of frames, and a node of
// its own for each cost more to make and free than the writing of a frame's numbers.
class AddressNumbers {
 public:
  // The number of p and whether p is new to the table, where it gets `number`.
  std::pair<int&, bool> emplace(const void* p, int number) {
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();  // at most three quarters full
    Slot& slot = slots_[indexOf(p)];
    const bool fresh = slot.key == nullptr;
    if (fresh) {
      slot = {p, number};
      ++count_;
    }
    return {slot.number, fresh};
  }
  // The number of p, or null.
  const int* find(const void* p) const {
    const Slot& slot = slots_[indexOf(p)];
    return slot.key ? &slot.number : nullptr;
  }
  size_t size() const { return count_; }

 private:
  struct Slot {
    const void* key = nullptr;
    int number = 0;
  };
  // Where p is, or the empty slot where it would go (the table is never full).
  size_t indexOf(const void* p) const {
    const size_t mask = slots_.size() - 1;
    size_t i = (uintptr_t(p) * 0x9E3779B97F4A7C15ull) >> 32 & mask;
    while (slots_[i].key != p && slots_[i].key != nullptr) i = (i + 1) & mask;
    return i;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.key) slots_[indexOf(slot.key)] = slot;
  }
  std::vector<Slot> slots_ = std::vector<Slot>(64);
  size_t count_ = 0;
};

struct Writer {
  Writer(const Document& d, XmlOut& out) : doc(d), x(out) {}
  const Document& doc;
  XmlOut& x;
  AddressNumbers storyIds;
  AddressNumbers frameIds;  // text frames numbered in file order
  // The attribute text of the styles written last: most art shares a few styles.
  struct StyleText {
    AIPathStyle style;
    std::string text;
    // Where the style was last met: art shares its style object, so most look-ups
    // are answered by the address alone (the document is not changed while written).
    const AIPathStyle* at;
  };
  std::vector<StyleText> styleTexts;
  // The attribute texts of the character features written last: a label's texts and
  // its barcode's digits share a few.
  struct FeatureTexts {
    CharFeatures features;
    std::string run;   // a q:run's, after its length
    std::string span;  // a tspan's font and fill
  };
  std::vector<FeatureTexts> featureList;

  const FeatureTexts& featureTexts(const CharFeatures& f) {
    for (size_t i = featureList.size(); i-- > 0;)
      if (featureList[i].features == f) return featureList[i];
    FeatureTexts made{f, {}, {}};
    {
      XmlOut into(made.run);
      into.attr("font", f.font ? f.font->name : std::string());
      into.attr("size", num(f.size));
      into.attr("tracking", f.tracking);
      into.attr("scale", num(f.hScale) + " " + num(f.vScale));
      into.attr("leading", f.autoLeading ? std::string("auto") : num(f.leading));
      into.attr("fill", f.fillPaint ? colorText(f.fill) : std::string());
      into.attr("overprint", f.fillOverprint ? 1 : 0);
    }
    {
      XmlOut into(made.span);
      const FontRecord* font = f.font ? f.font : defaultFont();
      if (font) into.attr("font-family", font->family);
      into.attr("font-size", num(f.size));
      into.attr("fill", f.fillPaint ? cssColor(f.fill) : std::string("none"));
    }
    constexpr size_t kKept = 16;
    if (featureList.size() == kKept) featureList.erase(featureList.begin());
    featureList.push_back(std::move(made));
    return featureList.back();
  }

  // Whether XML 1.0 carries the text as it is (escaped as markup needs) through other
  // editors too: they write a carriage return back as the character itself, which XML
  // reads as a line feed, so a text holding one (a paragraph's end) goes escaped.
  static bool carriesAsIs(std::string_view text) {
    return XmlOut::plainAscii(text) || (isXmlText(text) && text.find('\r') == std::string_view::npos);
  }

  void numberFrames(ArtObject* a) {
    if (a->type == kTextFrameArt) frameIds.emplace(a, int(frameIds.size()));
    forEachChildBottomUp(a, [&](ArtObject* c) { numberFrames(c); });
  }

  // A text attribute in the form setTextAttribute gives (escaped with its marker when
  // XML 1.0 cannot carry it).
  void textAttr(const char* name, std::string_view text) {
    if (carriesAsIs(text)) {
      x.attr(name, text);
      return;
    }
    x.attr(name, escapeBytes(text));
    x.attr(encodingName(name).c_str(), kEscapedEncoding);
  }

  void style(const AIPathStyle& s) {
    for (size_t i = styleTexts.size(); i-- > 0;)
      if (styleTexts[i].at == &s) {
        x.raw(styleTexts[i].text);
        return;
      }
    for (size_t i = styleTexts.size(); i-- > 0;) {
      StyleText& st = styleTexts[i];
      if (st.style.stroke.width == s.stroke.width && st.style == s && st.style.lockClip == s.lockClip &&
          st.style.resolution == s.resolution) {
        st.at = &s;
        x.raw(st.text);
        return;
      }
    }
    std::string text;
    {
      XmlOut into(text);
      writeStyle(into, s);
    }
    x.raw(text);
    constexpr size_t kKept = 64;  // a barcode alone takes some twenty styles
    if (styleTexts.size() == kKept) styleTexts.erase(styleTexts.begin());
    styleTexts.push_back({s, std::move(text), &s});
  }

  static void writeStyle(XmlOut& x, const AIPathStyle& s) {
    for (const auto& [name, value] : presentationAttributes(s)) x.attr(name, value);
    x.plainAttr("q:paint", s.fillPaint ? (s.strokePaint ? "1 1" : "1 0") : (s.strokePaint ? "0 1" : "0 0"));
    x.attr("q:fill", colorText(s.fill.color));
    x.attr("q:stroke", colorText(s.stroke.color));
    // The numbers written as they are made: no string is built for a list of them.
    x.beginAttr("q:line");
    x.number(s.stroke.width);
    for (const int n : {int(s.stroke.cap), int(s.stroke.join)}) {
      x.character(' ');
      x.integer(n);
    }
    x.character(' ');
    x.number(s.stroke.miterLimit);
    x.endAttr();
    x.beginAttr("q:dash");
    x.number(s.stroke.dash.offset);
    for (int i = 0; i < s.stroke.dash.length && i < kMaxDashComponents; ++i) {
      x.character(' ');
      x.number(s.stroke.dash.array[i]);
    }
    x.endAttr();
    x.beginAttr("q:flags");
    for (const int n : {int(s.fill.overprint), int(s.stroke.overprint), int(s.evenodd), int(s.clip), int(s.lockClip)}) {
      x.integer(n);
      x.character(' ');
    }
    x.number(s.resolution);
    x.endAttr();
  }

  // The attributes every object has, then its tags and mask as child elements: the
  // element's own attributes are written before.
  void common(ArtObject* a) {
    if (!a->name.empty()) textAttr("q:name", a->name);
    if (a->attrs()) x.attr("q:attrs", a->attrs());
    if (a->attrs() & kArtHidden) x.attr("display", "none");
    if (a->opacity != 1) {
      x.attr("opacity", num(a->opacity));
      x.attr("q:opacity", num(a->opacity));
    }
    if (a->blend != AIBlendingMode::kAINormalBlendingMode) x.attr("q:blend", int(a->blend));
    for (auto& t : a->tags) {
      if (t->kind == TagKind::String && x.plainLeaf("q:tag", {{"name", t->name}, {"type", "string"}, {"value", t->s}}))
        continue;
      x.open("q:tag");
      x.attr("name", t->name);
      switch (t->kind) {
        case TagKind::String:
          x.plainAttr("type", "string");
          if (carriesAsIs(t->s)) {
            x.attr("value", t->s);
          } else {
            x.attr("encoding", kEscapedEncoding);
            x.attr("value", escapeBytes(t->s));
          }
          break;
        case TagKind::Integer:
          x.plainAttr("type", "integer");
          x.attr("value", t->i);
          break;
        case TagKind::Real:
          x.plainAttr("type", "real");
          x.beginAttr("value");
          x.number(t->r);
          x.endAttr();
          break;
        case TagKind::Boolean:
          x.plainAttr("type", "boolean");
          x.plainAttr("value", t->b ? "1" : "0");
          break;
      }
      x.close();
    }
    if (a->opacityMask) {
      x.open("q:mask");
      art(a->opacityMask);
      x.close();
    }
  }

  // The texts of the attributes being made: one string each for every path and line,
  // grown once.
  std::string numbers, shownBytes;
  std::u16string shown;

  // Six numbers with blanks between them, into the attribute being written.
  void numbers6(double a, double b, double c, double d, double e, double f) {
    for (double v : {a, b, c, d, e}) {
      x.number(v);
      x.character(' ');
    }
    x.number(f);
  }

  // The characters of a line as a viewer gets them (what XML cannot carry left out);
  // printable ASCII, as most labels' texts are, is its own UTF-8.
  std::string_view shownText(std::u16string_view text) {
    shownBytes.clear();
    for (char16_t c : text) {
      if (c < 0x20 || c >= 0x7F) {
        shownBytes = xmlCharactersOnly(text);
        break;
      }
      shownBytes += char(c);
    }
    return shownBytes;
  }

  void pathAttrs(ArtObject* a) {
    numbers.clear();
    appendSegmentsText(numbers, a->segments);
    x.plainAttr("q:d", numbers);
    if (a->closed) x.attr("q:closed", 1);
    if (a->guide) x.attr("q:guide", 1);
    if (a->centerPointVisible) x.attr("q:center-point", 1);
  }

  void art(ArtObject* a) {
    switch (a->type) {
      case kPathArt: {
        x.open("path");
        numbers.clear();
        appendPathData(numbers, a->segments, a->closed);
        x.plainAttr("d", numbers);
        pathAttrs(a);
        style(a->style);
        common(a);
        x.close();
        break;
      }
      case kCompoundPathArt: {
        x.open("path");
        numbers.clear();
        forEachChildBottomUp(a, [&](ArtObject* c) { appendPathData(numbers, c->segments, c->closed); });
        x.plainAttr("d", numbers);
        x.attr("q:type", "compound");
        style(a->style);
        common(a);
        forEachChildBottomUp(a, [&](ArtObject* c) {
          x.open("q:member");
          pathAttrs(c);
          style(c->style);
          common(c);
          x.close();
        });
        x.close();
        break;
      }
      case kGroupArt:
      case kPluginArt: {
        x.open("g");
        x.attr("q:type", a->type == kGroupArt ? "group" : "plugin");
        common(a);
        forEachChildBottomUp(a, [&](ArtObject* c) { art(c); });
        x.close();
        break;
      }
      case kTextFrameArt:
        text(a);
        break;
      case kPlacedArt:
      case kRasterArt:
        image(a);
        break;
      default:
        break;
    }
  }

  void text(ArtObject* a) {
    TextFrameData& t = *a->text;
    Story& s = *t.story;
    x.openFlat("text");
    x.plainAttr("q:type", "text");
    x.attr("q:kind", int(t.kind));
    x.attr("q:orient", int(t.orientation));
    x.beginAttr("q:matrix");
    numbers6(t.matrix.a, t.matrix.b, t.matrix.c, t.matrix.d, t.matrix.tx, t.matrix.ty);
    x.endAttr();
    if (t.kind != TextFrameKind::Point) {
      numbers.clear();
      appendSegmentsText(numbers, t.path);
      x.plainAttr("q:path", numbers);
      x.attr("q:pathClosed", t.pathClosed ? 1 : 0);
    }
    const auto [storyId, fresh] = storyIds.emplace(&s, int(storyIds.size()));
    x.attr("q:story", storyId);
    // SVG's y runs down: the matrix is written with its y negated.
    x.beginAttr("transform");
    x.raw("matrix(");
    numbers6(t.matrix.a, -t.matrix.b, -t.matrix.c, t.matrix.d, t.matrix.tx, -t.matrix.ty);
    x.character(')');
    x.endAttr();
    x.plainAttr("xml:space", "preserve");
    x.attr("q:serial", frameIds.emplace(a, 0).first);  // 0 for a frame met outside the layers (in a mask)
    common(a);
    if (fresh) {  // the story is written once, with its first frame in the file
      x.open("q:story");
      textAttr("text", utf16ToUtf8(s.text));
      x.beginAttr("para");
      for (int16_t v : s.justification) {
        x.integer(v);
        x.character(' ');
      }
      x.endAttr();
      // Frames are listed in thread order with the first one.
      x.beginAttr("frames");
      for (ArtObject* f : s.frames) {
        if (!f->alive) continue;
        if (const int* id = frameIds.find(f)) {
          x.integer(*id);
          x.character(' ');
        }
      }
      x.endAttr();
      for (const CharRun& r : s.runs) {
        x.open("q:run");
        x.attr("len", unsigned(r.length));
        x.raw(featureTexts(r.features).run);
        x.close();
      }
      x.close();
    }
    // What a viewer shows: the laid-out lines.
    for (const LaidLine& line : frameLayout(a).lines) {
      if (line.glyphs.empty()) continue;
      const CharFeatures& f = *line.glyphs.front().features;
      x.open("tspan");
      x.beginAttr("x");
      for (const PlacedGlyph& g : line.glyphs) {
        x.number(g.origin.h);
        x.character(' ');
      }
      x.endAttr();
      x.beginAttr("y");
      for (const PlacedGlyph& g : line.glyphs) {
        x.number(-g.origin.v);
        x.character(' ');
      }
      x.endAttr();
      x.raw(featureTexts(f).span);
      shown.clear();
      for (const PlacedGlyph& g : line.glyphs) {
        size_t i = g.charIndex;
        nextCodePoint(s.text, i);
        shown.append(s.text, g.charIndex, i - g.charIndex);
      }
      x.text(shownText(shown));
      x.close();
    }
    x.close();
  }

  void image(ArtObject* a) {
    x.open("image");
    const ImageData& im = *a->image;
    x.attr("q:type", a->type == kPlacedArt ? "placed" : "raster");
    x.attr("q:matrix", matrixText(im.matrix));
    textAttr("q:file", im.filePath);
    x.attr("q:linked", im.linked ? 1 : 0);
    x.attr("q:pixels", std::to_string(im.pixelWidth) + " " + std::to_string(im.pixelHeight));
    x.attr("width", 1);
    x.attr("height", 1);
    x.attr("preserveAspectRatio", "none");
    const AIRealMatrix& m = im.matrix;
    x.attr("transform", "matrix(" + num(m.a) + " " + num(-m.b) + " " + num(-m.c) + " " + num(m.d) + " " +
                            num(m.c + m.tx) + " " + num(-(m.d + m.ty)) + ")");
    if (im.linked || im.embedded.empty()) {
      x.attr("xlink:href", im.filePath);
    } else {
      const char* mime = imageKind(im.embedded) == ImageKind::Jpeg ? "image/jpeg" : "image/png";
      x.attr("xlink:href", std::string("data:") + mime + ";base64," + base64Encode(im.embedded));
    }
    common(a);
    x.close();
  }

  static std::string rectText(const AIRealRect& r) {
    return num(r.left) + " " + num(r.top) + " " + num(r.right) + " " + num(r.bottom);
  }

  void metadata() {
    x.open("metadata");
    x.open("q:document");
    textAttr("title", doc.title);
    x.attr("colorModel", int(doc.colorModel));
    x.attr("rulerUnits", int(doc.rulerUnits));
    x.attr("bleed", rectText(doc.bleed));
    x.attr("canvas", rectText(doc.canvas));
    x.attr("view", rectText(doc.view.bounds) + " " + num(doc.view.zoom));
    x.attr("pageTiling", rectText(doc.pageTiling));
    x.attr("activeArtboard", doc.activeArtboard);
    x.attr("alignToPixelGrid", doc.alignToPixelGrid ? 1 : 0);
    x.open("q:currentStyle");
    style(doc.currentStyle);
    x.close();
    x.close();
    for (const Artboard& ab : doc.artboards) {
      x.open("q:artboard");
      x.attr("rect", rectText(ab.rect));
      textAttr("name", ab.name);
      x.close();
    }
    for (auto& c : doc.customColors) {
      if (!c->name.empty() && c->name[0] == '\x01') continue;  // undone
      x.open("q:customColor");
      x.attr("name", c->name);
      x.attr("kind", int(c->def.kind));
      x.attr("values", num(c->def.v[0]) + " " + num(c->def.v[1]) + " " + num(c->def.v[2]) + " " + num(c->def.v[3]));
      x.attr("spot", c->def.spot ? 1 : 0);
      x.close();
    }
    for (auto& p2 : doc.patterns) {
      x.open("q:pattern");
      x.attr("name", p2->name);
      x.attr("color", colorText(p2->representative));
      x.close();
    }
    for (auto& gr : doc.gradients) {
      x.open("q:gradient");
      x.attr("name", gr->name);
      for (const AIGradientStop& st : gr->stops) {
        x.open("q:stop");
        x.attr("ramp", num(st.rampPoint));
        x.attr("color", colorText(st.color));
        x.close();
      }
      x.close();
    }
    for (auto& sw : doc.swatches) {
      x.open("q:swatch");
      x.attr("name", sw->name);
      x.attr("color", colorText(sw->color));
      x.close();
    }
    x.close();
  }

  void write() {
    x.declaration();
    x.open("svg");
    x.attr("xmlns", "http://www.w3.org/2000/svg");
    x.attr("xmlns:xlink", "http://www.w3.org/1999/xlink");
    x.attr("xmlns:q", kNamespace);
    // A viewer shows the viewBox only: it spans every artboard, so a document laid out
    // over several artboards shows all of them. The artboards themselves are stored in
    // the metadata, which is what reading the file back uses.
    AIRealRect page = doc.artboards.empty() ? AIRealRect{0, 792, 612, 0} : doc.artboards.front().rect;
    for (const auto& ab : doc.artboards) {
      page.left = std::min(page.left, ab.rect.left);
      page.right = std::max(page.right, ab.rect.right);
      page.top = std::max(page.top, ab.rect.top);
      page.bottom = std::min(page.bottom, ab.rect.bottom);
    }
    double w = page.right - page.left, h = page.top - page.bottom;
    x.attr("width", num(w) + "pt");
    x.attr("height", num(h) + "pt");
    x.attr("viewBox", num(page.left) + " " + num(-page.top) + " " + num(w) + " " + num(h));
    metadata();
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) numberFrames((*it)->group);
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it) {
      const Layer& l = **it;
      x.open("g");
      textAttr("q:layer", l.title);
      x.attr("q:visible", l.visible ? 1 : 0);
      x.attr("q:editable", l.editable ? 1 : 0);
      if (&l == doc.currentLayer) x.attr("q:current", 1);
      if (!l.visible) x.attr("display", "none");
      common(l.group);
      forEachChildBottomUp(l.group, [&](ArtObject* c) { art(c); });
      x.close();
    }
    x.close();
  }
};

}  // namespace

std::string writeDocumentToString(const Document& doc) {
  std::string text;
  {
    XmlOut out(text);
    Writer{doc, out}.write();
  }
  return text;
}

bool writeDocumentSvg(const Document& doc, std::FILE* file) {
  XmlOut out(file);
  Writer{doc, out}.write();
  return out.flush();
}

}  // namespace quox::host
