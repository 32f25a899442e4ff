// Font list from fontconfig; metrics and outlines from FreeType, shared with rendering.
#include "host/io/fonts.h"

#include "host/io/font_cache.h"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <unordered_map>
#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>

namespace quox::host {

namespace {

struct FontStore {
  FT_Library ft = nullptr;
  // The records side by side, in list order, never moved after loading: whether a key is
  // one of ours (asked by every font suite call) is then a range check, not a search of the
  // list, which a walk over the list made for every font.
  std::vector<FontRecord> records;
  std::vector<FontRecord*> list;
  std::map<const FontRecord*, FT_Face> faces;
  // Glyph indexes (by character), advances (by glyph) and metrics, asked for every
  // character laid out: FreeType's own look-ups (character maps, table services) cost
  // more than the layout around them.
  struct GlyphKey {
    const FontRecord* font;
    uint32_t code;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
      return std::hash<const void*>()(k.font) ^ (size_t(k.code) * 0x9E3779B97F4A7C15ull);
    }
  };
  std::unordered_map<GlyphKey, double, GlyphKeyHash> advances;
  std::unordered_map<GlyphKey, unsigned, GlyphKeyHash> glyphs;
  std::unordered_map<const FontRecord*, FontMetrics> metrics;
  // The answers asked for last, one slot per key's hash, before the maps: a label's
  // few characters are asked for again and again.
  // The slots come from fresh pages of the system's, which are zero, an empty slot's
  // bytes. A label's few characters land all over them, so they are mapped in one call
  // rather than a page fault each (a kernel without MADV_POPULATE_WRITE refuses it).
  template <class V>
  struct Recent {
    struct Slot {
      GlyphKey key{nullptr, 0};
      V value{};
    };
    static_assert(std::is_trivially_copyable_v<Slot>, "an empty slot is all zero bytes");
    static constexpr size_t kSlots = 1024;
    Slot* slots = zeroedSlots();
    static Slot* zeroedSlots() {
      void* p = mmap(nullptr, kSlots * sizeof(Slot), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) return new Slot[kSlots]();
#ifdef MADV_POPULATE_WRITE
      madvise(p, kSlots * sizeof(Slot), MADV_POPULATE_WRITE);
#endif
      return static_cast<Slot*>(p);
    }
    Slot& of(const GlyphKey& k) { return slots[(GlyphKeyHash()(k) >> 7) & (kSlots - 1)]; }
  };
  Recent<double> recentAdvances;
  Recent<unsigned> recentGlyphs;

  FontStore() { load(); }
  ~FontStore() {
    for (auto& [rec, face] : faces)
      if (face) FT_Done_Face(face);
    if (ft) FT_Done_FreeType(ft);
  }

  // The list from the cache when nothing it was built from has changed, else from
  // fontconfig (whose configuration takes longer to read than a barcode takes to make).
  void load() {
    const std::string cache = fontListCachePath();
    bool cached = !cache.empty() && readFontListCache(cache, records);
    if (!cached) {
      FontListSource source;
      records = listFontsFromFontconfig(&source);
      cached = !cache.empty() && !records.empty() && writeFontListCache(cache, records, source);
    }
    // Fallbacks found before hold while the list they were found in is this one.
    if (cached) listStamp = fontListStamp(cache);
    if (!listStamp.empty()) fallbackPath = fontFallbackCachePath();
    for (FontRecord& r : records) list.push_back(&r);
  }

  // The list's cache file as it was when the list was taken, and the fallback file
  // beside it; "" when there is none.
  std::string listStamp, fallbackPath;
  // The fallbacks kept beside the list, read on the first character a font lacks.
  FontFallbacks fallbacks;
  bool fallbacksRead = false;

  // FreeType tries its drivers in turn until one takes the file; the TrueType and Type 1
  // drivers each read part of an OpenType file with CFF outlines before giving it up. Such
  // a file goes to the CFF driver, the one that would take it, directly; should it refuse,
  // the drivers are tried in turn as before.
  FT_Face openFace(const FontRecord& font) {
    FT_Face f = nullptr;
    if (font.openType && !font.trueType) {
      if (FT_Module cff = FT_Get_Module(ft, "cff")) {
        FT_Open_Args args{};
        args.flags = FT_OPEN_PATHNAME | FT_OPEN_DRIVER;
        args.pathname = const_cast<char*>(font.file.c_str());
        args.driver = cff;
        if (FT_Open_Face(ft, &args, font.faceIndex, &f) == 0) return f;
      }
    }
    return FT_New_Face(ft, font.file.c_str(), font.faceIndex, &f) == 0 ? f : nullptr;
  }

  FT_Face face(const FontRecord* font) {
    auto it = faces.find(font);
    if (it != faces.end()) return it->second;
    FT_Face f = nullptr;
    if (!ft && FT_Init_FreeType(&ft) != 0) ft = nullptr;  // on the first face: not every run opens one
    if (ft) f = openFace(*font);
    faces[font] = f;
    return f;
  }
};

FontStore& store() {
  static auto* s = new FontStore;  // cairo keeps the faces until the process ends
  return *s;
}

}  // namespace

const std::vector<FontRecord*>& fontList() { return store().list; }

bool isListedFont(const FontRecord* font) {
  // As integers, so that a pointer from elsewhere is compared, never used.
  const auto& records = store().records;
  const uintptr_t offset = uintptr_t(font) - uintptr_t(records.data());
  return font && offset < records.size() * sizeof(FontRecord) && offset % sizeof(FontRecord) == 0;
}

const FontRecord* findFont(std::string_view name) {
  const auto& l = fontList();
  auto it = std::lower_bound(l.begin(), l.end(), name, [](const FontRecord* r, std::string_view n) { return r->name < n; });
  return it != l.end() && (*it)->name == name ? *it : nullptr;
}

const FontRecord* defaultFont() {
  if (const FontRecord* f = findFont("DejaVuSans")) return f;
  return fontList().empty() ? nullptr : fontList().front();
}

FT_Face faceOf(const FontRecord* font) { return font ? store().face(font) : nullptr; }

namespace {

// The listed font of a file and face index (its own name, not an alias).
const FontRecord* listedFontOf(const std::string& file, int index) {
  for (const FontRecord* r : fontList())
    if (!r->alias && r->faceIndex == index && r->file == file) return r;
  return nullptr;
}

// A configuration of our own, loaded on the first search and destroyed at exit:
// fontconfig's implicit default one, and any left alive, show as leaks.
FcConfig* searchConfig() {
  static const std::unique_ptr<FcConfig, void (*)(FcConfig*)> owned(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  return owned.get();
}

const FontRecord* searchFallback(const FontRecord* font, char32_t cp) {
  FcConfig* config = searchConfig();
  if (!config) return nullptr;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(font->family.c_str()));
  if (!font->style.empty()) FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(font->style.c_str()));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, FcChar32(cp));
  FcPatternAddCharSet(pat, FC_CHARSET, chars);
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pat, FcTrue, nullptr, &result);
  const FontRecord* found = nullptr;
  for (int i = 0; sorted && !found && i < sorted->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    const FontRecord* r = listedFontOf(reinterpret_cast<const char*>(file), index);
    if (r && r != font && glyphIndex(r, cp) != 0) found = r;
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(chars);
  FcPatternDestroy(pat);
  return found;
}

}  // namespace

const FontRecord* fallbackFont(const FontRecord* font, char32_t cp) {
  if (!font || cp < 0x20) return nullptr;
  static auto* found = new std::map<std::pair<const FontRecord*, char32_t>, const FontRecord*>;
  auto key = std::make_pair(font, cp);
  if (auto it = found->find(key); it != found->end()) return it->second;
  // An answer kept by an earlier run with the same list, while its face still has the
  // character; else fontconfig is asked, and the answer kept for the next run.
  FontStore& s = store();
  const std::string& path = s.fallbackPath;
  if (!path.empty() && !s.fallbacksRead) {
    s.fallbacksRead = true;
    readFontFallbackCache(path, s.listStamp, s.fallbacks);
  }
  const FontRecord* r = nullptr;
  bool known = false;
  if (auto it = s.fallbacks.find({font->name, cp}); !path.empty() && it != s.fallbacks.end()) {
    r = it->second.empty() ? nullptr : findFont(it->second);
    known = it->second.empty() || (r && glyphIndex(r, cp) != 0);
  }
  if (!known) {
    r = searchFallback(font, cp);
    if (!path.empty()) {
      s.fallbacks[{font->name, cp}] = r ? r->name : std::string();
      writeFontFallbackCache(path, s.listStamp, s.fallbacks);
    }
  }
  (*found)[key] = r;
  return r;
}

const FontRecord* matchFont(const std::string& family, int weight, FontSlant slant) {
  static auto* found = new std::map<std::tuple<std::string, int, FontSlant>, const FontRecord*>;
  auto key = std::make_tuple(family, weight, slant);
  if (auto it = found->find(key); it != found->end()) return it->second;
  const FontRecord* r = nullptr;
  if (FcConfig* config = searchConfig()) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pat, FC_SLANT,
                        slant == FontSlant::Italic    ? FC_SLANT_ITALIC
                        : slant == FontSlant::Oblique ? FC_SLANT_OBLIQUE
                                                      : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        r = listedFontOf(reinterpret_cast<const char*>(file), index);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  (*found)[key] = r;
  return r;
}

FontMetrics fontMetrics(const FontRecord* font) {
  // Every line laid out asks for its font's; most lines of a run of texts share one.
  static const FontRecord* lastFont = nullptr;
  static FontMetrics last;
  if (font && font == lastFont) return last;
  auto& cache = store().metrics;
  if (auto it = cache.find(font); it != cache.end()) {
    lastFont = font;
    return last = it->second;
  }
  FontMetrics m;
  FT_Face f = faceOf(font);
  if (!f || !f->units_per_EM) return cache[font] = m;
  m.unitsPerEm = f->units_per_EM;
  double asc = f->ascender, desc = -f->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    if (os2->sTypoAscender > 0) {
      asc = os2->sTypoAscender;
      desc = -os2->sTypoDescender;
    }
  }
  m.ascent = asc / m.unitsPerEm;
  m.descent = desc / m.unitsPerEm;
  return cache[font] = m;
}

namespace {
// The answer for a key: from the recent answers, the kept ones, or made once by `make`.
template <class V, class Make>
V lookUp(FontStore::Recent<V>& recent, std::unordered_map<FontStore::GlyphKey, V, FontStore::GlyphKeyHash>& kept,
         const FontStore::GlyphKey& key, Make&& make) {
  auto& slot = recent.of(key);
  if (key.font && slot.key == key) return slot.value;
  auto it = kept.find(key);
  const V value = it != kept.end() ? it->second : (kept[key] = make());
  slot = {key, value};
  return value;
}
}  // namespace

unsigned glyphIndex(const FontRecord* font, char32_t cp) {
  FontStore& st = store();
  return lookUp(st.recentGlyphs, st.glyphs, {font, uint32_t(cp)}, [&]() -> unsigned {
    FT_Face f = faceOf(font);
    return f ? FT_Get_Char_Index(f, FT_ULong(cp)) : 0;
  });
}

double glyphAdvance(const FontRecord* font, unsigned glyph) {
  FontStore& st = store();
  return lookUp(st.recentAdvances, st.advances, {font, glyph}, [&] {
    FT_Face f = faceOf(font);
    // Unscaled advances come from the face's metrics table without running the glyph's
    // outline program (which costs as much as drawing it), and equal what loading gives.
    FT_Fixed units = 0;
    if (f && FT_Get_Advance(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &units) == 0)
      return double(units) / f->units_per_EM;
    return 0.5;
  });
}

namespace {
struct OutlineSink {
  std::vector<std::vector<AIPathSegment>> contours;
  double scale;
  AIRealPoint last{};

  AIRealPoint pt(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
  std::vector<AIPathSegment>& cur() { return contours.back(); }
  void lineTo(AIRealPoint p) { cur().push_back({p, p, p, true}); last = p; }
  void cubicTo(AIRealPoint c1, AIRealPoint c2, AIRealPoint p) {
    cur().back().out = c1;
    cur().push_back({p, c2, p, false});
    last = p;
  }
};

int moveTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->contours.emplace_back();
  s->lineTo(s->pt(to));
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->lineTo(s->pt(to));
  return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  AIRealPoint q = s->pt(c), p = s->pt(to), a = s->last;
  // A quadratic as the equal cubic.
  s->cubicTo({a.h + 2.0 / 3 * (q.h - a.h), a.v + 2.0 / 3 * (q.v - a.v)},
             {p.h + 2.0 / 3 * (q.h - p.h), p.v + 2.0 / 3 * (q.v - p.v)}, p);
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->cubicTo(s->pt(c1), s->pt(c2), s->pt(to));
  return 0;
}
}  // namespace

std::vector<std::vector<AIPathSegment>> glyphOutline(const FontRecord* font, unsigned glyph) {
  FT_Face f = faceOf(font);
  if (!f || FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
      f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return {};
  OutlineSink sink;
  sink.scale = 1.0 / f->units_per_EM;
  FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
  FT_Outline_Decompose(&f->glyph->outline, &funcs, &sink);
  for (auto& c : sink.contours) {
    // The closing point repeats the first: drop it and keep its in-handle.
    if (c.size() > 1 && c.back().p == c.front().p) {
      c.front().in = c.back().in;
      c.pop_back();
    }
  }
  return sink.contours;
}

}  // namespace quox::host
