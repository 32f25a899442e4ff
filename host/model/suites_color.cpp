// The custom colour, pattern, gradient, swatch, colour book, conversion and block suites.
#include <algorithm>

#include "host/model/color.h"
#include "host/model/memory.h"
#include "host/model/suite_support.h"

using namespace quox::host;

namespace {

// Implements tables of function pointers for custom colours, patterns, gradients, swatches, colour
// books, sample conversion and memory blocks. The entries that work on a document start with
// REQUIRE_DOC, which fetches the current document or returns its error, then check their arguments
// and read or extend that document's lists. Records belong to the document; callers get raw
// pointers as handles, and a handle passed back is checked against the document before it is read.
// Colour book lookup, conversion and block calls need no open document.
#define REQUIRE_DOC(d)                 \
  ASErr err_ = kNoErr;                 \
  Document* d = requireDocument(err_); \
  if (!d) return err_

// CountCustomColors and GetNthCustomColor both apply this test, so the indexes 0 to count - 1
// reach exactly the colours counted. An empty name counts as visible.
bool visibleName(const std::string& n) { return n.empty() || n[0] != '\x01'; }  // undone colours are hidden

ASErr NewCustomColor(const AICustomColor* color, const ai::UnicodeString& name, AICustomColorHandle* handle) {
  REQUIRE_DOC(d);
  std::string n = name.as_UTF8();
  if (n.empty() || !color) return kBadParameterErr;
  // A lookup by name returns one handle, so a second colour of the same name could not be told
  // from the first.
  if (d->findCustomColor(n)) return kBadParameterErr;  // names are unique in a document
  *handle = d->addCustomColor(n, *color);
  return kNoErr;
}

ASErr GetCustomColor(AICustomColorHandle h, AICustomColor* color) {
  REQUIRE_DOC(d);
  // The handle is read only once ownsColor accepts it. One left over from another document is
  // turned away here.
  if (!d->ownsColor(h)) return kBadParameterErr;
  *color = h->def;
  return kNoErr;
}

ASErr GetCustomColorName(AICustomColorHandle h, ai::UnicodeString& name) {
  REQUIRE_DOC(d);
  if (!d->ownsColor(h)) return kBadParameterErr;
  name = ai::UnicodeString(h->name);
  return kNoErr;
}

ASErr GetCustomColorByName(const ai::UnicodeString& name, AICustomColorHandle* h) {
  REQUIRE_DOC(d);
  *h = d->findCustomColor(name.as_UTF8());
  // A miss has already stored null in the caller's handle, so both the handle and the error report
  // it.
  return *h ? kNoErr : kNameNotFoundErr;
}

ASErr CountCustomColors(int32_t* count) {
  REQUIRE_DOC(d);
  *count = int32_t(std::count_if(d->customColors.begin(), d->customColors.end(),
                                 [](auto& c) { return visibleName(c->name); }));
  return kNoErr;
}

ASErr GetNthCustomColor(int32_t n, AICustomColorHandle* h) {
  REQUIRE_DOC(d);
  for (auto& c : d->customColors) {
    if (!visibleName(c->name)) continue;
    // n counts down over visible colours only. With the names A, \x01B and C, n = 1 passes A and
    // becomes 0, skips \x01B without counting it, and returns C. A negative n moves further from 0
    // and ends in the range error.
    if (n-- == 0) {
      *h = c.get();
      return kNoErr;
    }
  }
  return kIndexOutOfRangeErr;
}

ASErr ConvertLabToRGB(AICustomColorHandle h, AIReal rgb[3]) {
  REQUIRE_DOC(d);
  if (!d->ownsColor(h)) return kBadParameterErr;
  // The numbers in v are read as L, a and b below, which holds for this kind of colour only.
  if (h->def.kind != AICustomColorKind::kCustomLabColor) return kBadParameterErr;
  double lab[3] = {h->def.v[0], h->def.v[1], h->def.v[2]};
  labToRGB(lab, rgb);
  return kNoErr;
}

// The entries are matched to the suite's members by position, so their order must follow the
// struct's declaration.
const AICustomColorSuite kCustomColorSuite = {NewCustomColor, GetCustomColor, GetCustomColorName, GetCustomColorByName,
                                              CountCustomColors, GetNthCustomColor, ConvertLabToRGB};

ASErr NewPattern(const ai::UnicodeString& name, const AIColor* rep, AIPatternHandle* p) {
  REQUIRE_DOC(d);
  std::string n = name.as_UTF8();
  if (n.empty() || d->findPattern(n)) return kBadParameterErr;
  // Each record is allocated on its own, so the handle given out stays valid when the vector grows
  // and moves its elements. Without a representative colour the pattern gets a 0.5 grey.
  d->patterns.push_back(std::make_unique<PatternRecord>(PatternRecord{n, rep ? *rep : makeGray(0.5)}));
  *p = d->patterns.back().get();
  return kNoErr;
}

ASErr GetPatternByName(const ai::UnicodeString& name, AIPatternHandle* p) {
  REQUIRE_DOC(d);
  *p = d->findPattern(name.as_UTF8());
  return *p ? kNoErr : kNameNotFoundErr;
}

ASErr GetPatternName(AIPatternHandle p, ai::UnicodeString& name) {
  REQUIRE_DOC(d);
  if (!d->ownsColor(p)) return kBadParameterErr;
  name = ai::UnicodeString(p->name);
  return kNoErr;
}

const AIPatternSuite kPatternSuite = {NewPattern, GetPatternByName, GetPatternName};

ASErr NewGradient(const ai::UnicodeString& name, const AIGradientStop* stops, int16_t count, AIGradientHandle* g) {
  REQUIRE_DOC(d);
  std::string n = name.as_UTF8();
  // A count of 0 is allowed with null stops and makes a gradient without stops. A negative count
  // must be refused, because stops + count is the end of the range copied below.
  if (n.empty() || d->findGradient(n) || count < 0 || (count > 0 && !stops)) return kBadParameterErr;
  d->gradients.push_back(std::make_unique<GradientRecord>(GradientRecord{n, {stops, stops + count}}));
  *g = d->gradients.back().get();
  return kNoErr;
}

ASErr GetGradientByName(const ai::UnicodeString& name, AIGradientHandle* g) {
  REQUIRE_DOC(d);
  *g = d->findGradient(name.as_UTF8());
  return *g ? kNoErr : kNameNotFoundErr;
}

ASErr GetGradientName(AIGradientHandle g, ai::UnicodeString& name) {
  REQUIRE_DOC(d);
  if (!d->ownsColor(g)) return kBadParameterErr;
  name = ai::UnicodeString(g->name);
  return kNoErr;
}

const AIGradientSuite kGradientSuite = {NewGradient, GetGradientByName, GetGradientName};

ASErr CountSwatches(int32_t* count) {
  REQUIRE_DOC(d);
  *count = int32_t(d->swatches.size());
  return kNoErr;
}

ASErr GetNthSwatch(int32_t n, AISwatchRef* s) {
  REQUIRE_DOC(d);
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (n < 0 || size_t(n) >= d->swatches.size()) return kIndexOutOfRangeErr;
  *s = d->swatches[size_t(n)].get();
  return kNoErr;
}

// The position argument is unnamed because addSwatch settles where the swatch goes. Unlike
// patterns and gradients, the name is not checked here for being empty or taken.
ASErr InsertNthSwatch(const AIColor* color, const ai::UnicodeString& name, int32_t, AISwatchRef* s) {
  REQUIRE_DOC(d);
  if (!color) return kBadParameterErr;
  AISwatchRef r = d->addSwatch(name.as_UTF8(), *color);
  // The caller may pass null when it has no use for the new swatch's handle.
  if (s) *s = r;
  return kNoErr;
}

bool knownSwatch(Document* d, AISwatchRef s) {
  // Only addresses are compared, so a handle to a swatch that is gone can be tested without
  // reading its memory.
  return std::any_of(d->swatches.begin(), d->swatches.end(), [s](auto& x) { return x.get() == s; });
}

ASErr GetSwatchName(AISwatchRef s, ai::UnicodeString& name) {
  REQUIRE_DOC(d);
  if (!knownSwatch(d, s)) return kBadParameterErr;
  name = ai::UnicodeString(s->name);
  return kNoErr;
}

ASErr GetSwatchColor(AISwatchRef s, AIColor* color) {
  REQUIRE_DOC(d);
  if (!knownSwatch(d, s)) return kBadParameterErr;
  *color = s->color;
  return kNoErr;
}

ASErr GetSwatchByName(const ai::UnicodeString& name, AISwatchRef* s) {
  REQUIRE_DOC(d);
  *s = d->findSwatch(name.as_UTF8());
  return *s ? kNoErr : kNameNotFoundErr;
}

const AISwatchListSuite kSwatchListSuite = {CountSwatches, GetNthSwatch, InsertNthSwatch,
                                            GetSwatchName, GetSwatchColor, GetSwatchByName};

ASErr FindColorByName(const ai::UnicodeString& name, AICustomColor* color) {
  return findColorBookEntry(name.as_UTF8(), color) ? kNoErr : kNameNotFoundErr;
}

const AIColorBookSuite kColorBookSuite = {FindColorByName};

// No lengths are passed: the caller must size in for the components of src and out for those of
// dst.
ASErr ConvertSampleColor(AIColorSpace src, const float* in, AIColorSpace dst, float* out) {
  if (!in || !out) return kBadParameterErr;
  convertSamples(src, in, dst, out);
  return kNoErr;
}

const AIColorConversionSuite kColorConversionSuite = {ConvertSampleColor};

// The block functions go into the table directly, with no wrapper and so no document check.
const SPBlocksSuite kBlocksSuite = {allocateBlock, freeBlock, reallocateBlock, blockSize, allocateBlockUncleared};

}  // namespace

// The suite pointers start null, so each must be assigned before a call is made through it.
const AICustomColorSuite* sAICustomColor = nullptr;
const AIPatternSuite* sAIPattern = nullptr;
const AIGradientSuite* sAIGradient = nullptr;
const AISwatchListSuite* sAISwatchList = nullptr;
const AIColorBookSuite* sAIColorBook = nullptr;
const AIColorConversionSuite* sAIColorConversion = nullptr;
const SPBlocksSuite* sSPBlocks = nullptr;

namespace quox::host {
// The tables are local to this file, and these accessors are the way to reach them from outside.
// The tables are static, so the pointers stay good for the whole run.
const AICustomColorSuite* customColorSuite() { return &kCustomColorSuite; }
const AIPatternSuite* patternSuite() { return &kPatternSuite; }
const AIGradientSuite* gradientSuite() { return &kGradientSuite; }
const AISwatchListSuite* swatchListSuite() { return &kSwatchListSuite; }
const AIColorBookSuite* colorBookSuite() { return &kColorBookSuite; }
const AIColorConversionSuite* colorConversionSuite() { return &kColorConversionSuite; }
const SPBlocksSuite* blocksSuite() { return &kBlocksSuite; }
}  // namespace quox::host
