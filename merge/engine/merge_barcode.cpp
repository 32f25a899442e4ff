// Regeneration of template barcodes with merged data.
#include "merge/engine/merge_barcode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/charset.h"
#include "foundation/check_digits.h"
#include "foundation/data_report.h"
#include "foundation/placement.h"
#include "foundation/pstring.h"
#include "foundation/sjis_convert.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "merge/engine/engine_records.h"
#include "symbologies/databar/databar_params.h"
#include "shell/plugin.h"
#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/ean_upc_records.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/linear_common.h"
#include "symbologies/linear/postal_module.h"
#include "symbologies/linear/tof_module.h"
#include "symbologies/matrix2d/dm_params.h"
#include "symbologies/matrix2d/pdf417_params.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {
namespace {

constexpr size_t kLinearDataBytes = 255;

template <class R>
void initRecord(void* block) {
  new (block) R{};
}
template <class R>
void setArtOf(void* r, AIArtHandle art) {
  static_cast<R*>(r)->art = art;
}
template <class R>
void enterPlain(void* r, const std::string& text) {
  setPStr(static_cast<R*>(r)->data, text);
}

void enterEanUpc(void* r, const std::string& text) {
  std::string data, addon;
  splitAtAmpersand(text, data, addon);
  auto* rec = static_cast<_Params_EANUPC_*>(r);
  setPStr(rec->data, data);
  setPStr(rec->addonData, addon);
}

void enterDataBar(void* r, const std::string& text) {
  std::string data, composite;
  splitAtAmpersand(text, data, composite);
  auto* rec = static_cast<_Params_RSS_*>(r);
  setPStr(rec->data, data);
  setPStr(rec->_2D_data, composite);
}

constexpr size_t kBookPartBytes = 63;

// "ISBN978-4-12-345678-9&\\1500": the ISBN part loses "ISBN" and gives up its
// three-digit prefix; the price part's "\\" becomes the yen sign and yields the
// display prices.
void enterBook(void* r, const std::string& text) {
  auto* rec = static_cast<_Params_BOOK_*>(r);
  std::string book, price;
  splitAtAmpersand(text, book, price);
  book.resize(std::min(book.size(), kBookPartBytes));
  price.resize(std::min(price.size(), kBookPartBytes));
  if (book.compare(0, 4, "ISBN") == 0) book.erase(0, 4);
  const auto digits = std::count_if(book.begin(), book.end(), isDigitByte);
  if (digits == 12 || digits == 13) {
    setPStr(rec->JANPrfx1, book.substr(0, 3));
    book.erase(0, 3);
    if (!book.empty() && !isDigitByte(book[0])) book.erase(0, 1);
  }
  std::string yen;
  for (char c : price) yen += c == '\\' ? std::string("\xC2\xA5") : std::string(1, c);
  setPStr(rec->ISBNCode, book);
  setPStr(rec->CPCode, yen);
  const std::string stored(reinterpret_cast<const char*>(rec->CPCode + 1), rec->CPCode[0]);
  getDPrice(stored.c_str(), rec->dPricePart2, rec->dPriceTTax, rec->dPriceTRoundStyle, rec->dPricePartT2,
            rec->dPriceDigitComma_f);
}

// Periodical data, add-on and magazine-code suffix, split at "&" (later ones stay in
// the suffix).
void enterMagazine(void* r, const std::string& text) {
  auto* rec = static_cast<_Params_MAGZ_*>(r);
  const size_t a = text.find('&');
  const size_t b = a == std::string::npos ? a : text.find('&', a + 1);
  setPStr(rec->data, text.substr(0, a));
  setPStr(rec->addonData, a == std::string::npos ? "" : text.substr(a + 1, b == std::string::npos ? b : b - a - 1));
  if (b == std::string::npos) return;
  setCStr(rec->zasshiCodeSuffixText, text.substr(b + 1, kBookPartBytes));
  if (!rec->zasshiCodeSeparator2[0]) setCStr(rec->zasshiCodeSeparator2, "/");
}

// QR data is UTF-8; a field of the text encoding is converted first.
std::string asUTF8(const std::string& text) {
  if (isUTF8String(text.c_str(), true)) return text;
  std::vector<char> buf(text.size() * 3 + 1);
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  const ai_int32 encoding = g ? g->foundationFields.textEncoding : 256;
  DataText_To_UTF8(buf.data(), buf.size(), false, encoding);
  return buf.data();
}

void enterQR(void* r, const std::string& text) {
  auto* rec = static_cast<_Params_QR_*>(r);
  setCStr(rec->data, asUTF8(text));
  rec->formatType = kQRFormatFree;
  rec->formatData[0] = 0;
}
void enterMicroQR(void* r, const std::string& text) { setCStr(static_cast<_Params_MicroQR_*>(r)->data, asUTF8(text)); }
void enterDataMatrix(void* r, const std::string& text) {
  setCStr(static_cast<_Params_DataMatrix_*>(r)->data, text);
}
void enterPDF417(void* r, const std::string& text) { setCStr(static_cast<_Params_PDF417_*>(r)->data, text); }

// ---- reading a record's data back as field text (the serial mode's start codes)

std::string pascalText(const unsigned char* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

// Two texts joined by "&"; an "&" of the first is doubled so that splitAtAmpersand
// gives the two back.
std::string joinAtAmpersand(const std::string& first, const std::string& second) {
  std::string joined;
  for (char c : first) joined += c == '&' ? std::string("&&") : std::string(1, c);
  return second.empty() ? joined : joined + "&" + second;
}

// Whether the kind's own test finds the check digit in the data (EAN/UPC, ITF).
template <BarcodeKind K>
bool dataHasCheckDigit(const unsigned char* data) {
  const SymbologyKind& kind = symbologyOf(K);
  return kind.ops.includeCheckDigit && kind.ops.includeCheckDigit(data);
}

template <BarcodeKind K>
std::string readEanUpc(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_EANUPC_*>(r);
  *cd = dataHasCheckDigit<K>(rec->data);
  return joinAtAmpersand(pascalText(rec->data), pascalText(rec->addonData));
}

std::string readBook(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_BOOK_*>(r);
  *cd = false;
  return joinAtAmpersand(pascalText(rec->JANPrfx1) + pascalText(rec->ISBNCode), pascalText(rec->CPCode));
}

std::string readMagazine(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_MAGZ_*>(r);
  *cd = false;
  return joinAtAmpersand(pascalText(rec->data), pascalText(rec->addonData));
}

// Plain data; UserCD: the data carries its check digit by nature (GS1-128).
template <class R, bool UserCD = false>
std::string readPlain(const void* r, bool* cd) {
  *cd = UserCD;
  return pascalText(static_cast<const R*>(r)->data);
}

// Kinds whose check-digit option 1 means "the data holds the check digit".
template <class R>
std::string readWithCDOption(const void* r, bool* cd) {
  *cd = static_cast<const R*>(r)->CDOption == cd_option::kReplace;
  return pascalText(static_cast<const R*>(r)->data);
}

std::string readITF(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_ITF_*>(r);
  *cd = dataHasCheckDigit<BarcodeKind::ITF>(rec->data);
  return pascalText(rec->data);
}

// DataBar: the composite part joins the data from the first composite version of the type.
template <int FirstCompositeVersion, bool CDFlag>
std::string readDataBar(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_RSS_*>(r);
  *cd = CDFlag ? rec->checkDigitInData_f != 0 : true;
  const std::string composite = rec->version >= FirstCompositeVersion ? pascalText(rec->_2D_data) : std::string();
  return joinAtAmpersand(pascalText(rec->data), composite);
}

// The 2D kinds keep C strings in fixed fields: read no further than the field.
template <size_t N>
std::string cText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string readQR(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_QR_*>(r);
  *cd = rec->GS1QR_f != 0;
  return asUTF8(cText(rec->data));
}
std::string readMicroQR(const void* r, bool* cd) {
  *cd = false;
  return asUTF8(cText(static_cast<const _Params_MicroQR_*>(r)->data));
}
std::string readDataMatrix(const void* r, bool* cd) {
  auto* rec = static_cast<const _Params_DataMatrix_*>(r);
  *cd = rec->GS1DataMatrix_f != 0;
  return asUTF8(cText(rec->data));
}
std::string readPDF417(const void* r, bool* cd) {
  *cd = false;
  return cText(static_cast<const _Params_PDF417_*>(r)->data);
}

using DataReader = std::string (*)(const void*, bool*);

template <class R>
constexpr MergeEntry entryOf(void (*enterData)(void*, const std::string&), DataReader readData,
                             bool wholeText = false) {
  // A run's later barcodes start from a byte copy of the record read first.
  static_assert(std::is_trivially_copyable_v<R>);
  return {initRecord<R>, setArtOf<R>, enterData, readData, wholeText};
}

// The kind's merge entry in the table; null when the merge cannot fill the kind.
const MergeEntry* mergeEntry(int16_t code) {
  const SymbologyKind* kind = symbologyByCode(code);
  return kind && kind->merge.enterData ? &kind->merge : nullptr;
}

TemplateBarcodeReads* gTemplateReads = nullptr;

// The block stays in mergeBCParams from its creation to the end of a regeneration.
struct ParamsBlock {
  void* block = nullptr;
  ~ParamsBlock() {
    if (block) sSPBlocks->FreeBlock(block);
    if (g) g->mergeBCParams = nullptr;
  }
};

}  // namespace

void splitAtAmpersand(const std::string& text, std::string& data, std::string& rest) {
  data.clear();
  rest.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      data += text[i];
      continue;
    }
    if (i > 0 && i + 1 < text.size() && text[i + 1] == '&') {
      data += '&';
      ++i;
      continue;
    }
    rest = text.substr(i + 1);
    return;
  }
}

ASErr registerMergeEntries() {
  const struct {
    BarcodeKind kind;
    MergeEntry entry;
  } entries[] = {
      {BarcodeKind::JAN13, entryOf<_Params_EANUPC_>(enterEanUpc, readEanUpc<BarcodeKind::JAN13>)},
      {BarcodeKind::JAN8, entryOf<_Params_EANUPC_>(enterEanUpc, readEanUpc<BarcodeKind::JAN8>)},
      {BarcodeKind::UPCA, entryOf<_Params_EANUPC_>(enterEanUpc, readEanUpc<BarcodeKind::UPCA>)},
      {BarcodeKind::UPCE, entryOf<_Params_EANUPC_>(enterEanUpc, readEanUpc<BarcodeKind::UPCE>)},
      {BarcodeKind::Book, entryOf<_Params_BOOK_>(enterBook, readBook)},
      {BarcodeKind::Magazine, entryOf<_Params_MAGZ_>(enterMagazine, readMagazine)},
      {BarcodeKind::NW7, entryOf<_Params_NW7_>(enterPlain<_Params_NW7_>, readWithCDOption<_Params_NW7_>)},
      {BarcodeKind::Code39, entryOf<_Params_CODE39_>(enterPlain<_Params_CODE39_>, readWithCDOption<_Params_CODE39_>)},
      {BarcodeKind::Code128, entryOf<_Params_CODE128_>(enterPlain<_Params_CODE128_>, readPlain<_Params_CODE128_>)},
      {BarcodeKind::GS1_128, entryOf<_Params_CODE128_>(enterPlain<_Params_CODE128_>, readPlain<_Params_CODE128_, true>)},
      {BarcodeKind::Code11, entryOf<_Params_CODE11_>(enterPlain<_Params_CODE11_>, readWithCDOption<_Params_CODE11_>)},
      {BarcodeKind::Code93, entryOf<_Params_CODE93_>(enterPlain<_Params_CODE93_>, readPlain<_Params_CODE93_>)},
      {BarcodeKind::ITF, entryOf<_Params_ITF_>(enterPlain<_Params_ITF_>, readITF)},
      {BarcodeKind::Interleaved2of5, entryOf<_Params_TOF_>(enterPlain<_Params_TOF_>, readWithCDOption<_Params_TOF_>)},
      {BarcodeKind::Industrial2of5, entryOf<_Params_TOF_>(enterPlain<_Params_TOF_>, readWithCDOption<_Params_TOF_>)},
      {BarcodeKind::Matrix2of5, entryOf<_Params_TOF_>(enterPlain<_Params_TOF_>, readWithCDOption<_Params_TOF_>)},
      {BarcodeKind::NEC2of5, entryOf<_Params_TOF_>(enterPlain<_Params_TOF_>, readWithCDOption<_Params_TOF_>)},
      {BarcodeKind::MSIPlessey, entryOf<_Params_TOF_>(enterPlain<_Params_TOF_>, readWithCDOption<_Params_TOF_>)},
      {BarcodeKind::JapanPost, entryOf<_Params_POST_>(enterPlain<_Params_POST_>, readPlain<_Params_POST_>)},
      {BarcodeKind::PostNet, entryOf<_Params_PostNet_>(enterPlain<_Params_PostNet_>, readPlain<_Params_PostNet_>)},
      {BarcodeKind::DataBar, entryOf<_Params_RSS_>(enterDataBar, readDataBar<5, false>)},
      {BarcodeKind::DataBarLimited, entryOf<_Params_RSS_>(enterDataBar, readDataBar<2, false>)},
      {BarcodeKind::DataBarExpanded, entryOf<_Params_RSS_>(enterDataBar, readDataBar<3, true>)},
      {BarcodeKind::QR, entryOf<_Params_QR_>(enterQR, readQR, true)},
      {BarcodeKind::MicroQR, entryOf<_Params_MicroQR_>(enterMicroQR, readMicroQR, true)},
      {BarcodeKind::DataMatrix, entryOf<_Params_DataMatrix_>(enterDataMatrix, readDataMatrix, true)},
      {BarcodeKind::PDF417, entryOf<_Params_PDF417_>(enterPDF417, readPDF417, true)},
  };
  ASErr first = kNoErr;
  for (const auto& e : entries)
    if (ASErr err = setMergeEntry(e.kind, e.entry); err && !first) first = err;
  return first;
}

bool isMergeableBarcodeKind(int16_t code) { return mergeEntry(code) != nullptr; }

bool enterMergeData(int16_t code, void* record, const std::string& text) {
  const MergeEntry* entry = mergeEntry(code);
  if (!entry) return false;
  entry->enterData(record, entry->wholeText || text.size() <= kLinearDataBytes ? text : text.substr(0, kLinearDataBytes));
  return true;
}

ASErr getBarcodeParamsFromTag_Lay(AIArtHandle art, int16_t code, void** block, bool dataOnly) {
  *block = nullptr;
  const SymbologyKind* kind = symbologyByCode(code);
  const MergeEntry* entry = mergeEntry(code);
  if (!kind || !entry || !kind->ops.getTagParams) return kNoErr;
  if (ASErr err = sSPBlocks->AllocateBlock(kind->ops.recordSize, kind->mergeBlockName, block)) return err;
  entry->initRecord(*block);
  if (g) g->mergeBCParams = *block;
  return kind->ops.getTagParams(art, *block, dataOnly);
}

ASErr getBarcodeDataFromTag(AIArtHandle art, std::string& data, bool* userCheckDigit) {
  data.clear();
  if (userCheckDigit) *userCheckDigit = false;
  int16_t code = -1;
  if (ASErr err = getBarcodeKind(art, &code)) return err;
  const MergeEntry* entry = mergeEntry(code);
  if (!entry || !entry->readData) return kNoErr;
  ParamsBlock params;
  if (ASErr err = getBarcodeParamsFromTag_Lay(art, code, &params.block, true)) return err;
  if (!params.block) return kNoErr;
  bool cd = false;
  data = entry->readData(params.block, &cd);
  if (userCheckDigit) *userCheckDigit = cd;
  return kNoErr;
}

TemplateBarcodeReads::TemplateBarcodeReads() : outer_(gTemplateReads) { gTemplateReads = this; }
TemplateBarcodeReads::~TemplateBarcodeReads() { gTemplateReads = outer_; }

TemplateBarcodeReads* TemplateBarcodeReads::current() { return gTemplateReads; }

const std::vector<unsigned char>* TemplateBarcodeReads::find(AIArtHandle art, int16_t code) const {
  for (const Kept& k : kept_)
    if (k.art == art && k.code == code) return &k.record;
  return nullptr;
}

void TemplateBarcodeReads::keep(AIArtHandle art, int16_t code, const void* record, size_t size) {
  // Templates inside copied groups are new art at every record: the list keeps the
  // latest few and stays short to search.
  constexpr size_t kMaxKept = 16;
  if (kept_.size() == kMaxKept) kept_.erase(kept_.begin());
  try {
    const auto* bytes = static_cast<const unsigned char*>(record);
    kept_.push_back({art, code, std::vector<unsigned char>(bytes, bytes + size)});
  } catch (const std::bad_alloc&) {
    // Not kept: the next barcode reads the tags again.
  }
}

const std::pair<double, double>* TemplateBarcodeReads::findFrame(int16_t code, const void* record, size_t size) const {
  for (const Frame& f : frames_)
    if (f.code == code && f.record.size() == size && std::memcmp(f.record.data(), record, size) == 0) return &f.sides;
  return nullptr;
}

void TemplateBarcodeReads::keepFrame(int16_t code, const void* record, size_t size, std::pair<double, double> sides) {
  constexpr size_t kMaxKept = 16;
  if (frames_.size() == kMaxKept) frames_.erase(frames_.begin());
  try {
    const auto* bytes = static_cast<const unsigned char*>(record);
    frames_.push_back({code, std::vector<unsigned char>(bytes, bytes + size), sides});
  } catch (const std::bad_alloc&) {
    // Not kept: the next barcode measures again.
  }
}

namespace {

// The data merge draws a template's barcode in the global block's art work area,
// tagged from the template's record it keeps in mergeBCParams. PARM without the block.
const void* mergeTagRecord(int16_t, int) { return g->mergeBCParams; }

MadeGroup genBarcodeOnMergeArt(const SymbologyKind& kind, int16_t code, void* record, const MadeCode& made,
                               const AIRealMatrix& m) {
  if (!g) return {kBadParameterErr, nullptr};
  const ArtWorkArea area{&g->replaceBCArt, &g->liveBCArt,     &g->currentSymbologyCode,
                         g->longOCRText,   g->textBuffer4, mergeTagRecord,
                         oldOriginWithBearerbarPreference()};
  return genBarcodeInArea(area, kind, code, record, made, m, 1);
}

// The location frame of a barcode group: the art below it marked "Loc".
AIArtHandle locationIn(AIArtHandle group) {
  AIArtHandle child = nullptr;
  for (sAIArt->GetArtFirstChild(group, &child); child; sAIArt->GetArtSibling(child, &child)) {
    const char* marker = nullptr;
    if (sAITag->GetTag(child, kBarcodeMarkerTag, kTagString, &marker) == kNoErr && marker &&
        std::strcmp(marker, kMarkerLoc) == 0)
      return child;
    if (AIArtHandle below = locationIn(child)) return below;
  }
  return nullptr;
}

// The lengths of a location frame's two sides from its first point: along the bars'
// run and across it. (0, 0) for art that is not such a frame.
std::pair<double, double> frameSides(AIArtHandle location) {
  int16_t count = 0;
  if (!location || sAIPath->GetPathSegmentCount(location, &count) != kNoErr || count < 3 || count > 64) return {0, 0};
  AIPathSegment segments[64];
  if (sAIPath->GetPathSegments(location, 0, count, segments) != kNoErr) return {0, 0};
  const auto length = [&](int i) {
    return std::hypot(segments[i].p.h - segments[0].p.h, segments[i].p.v - segments[0].p.v);
  };
  return {length(1), length(count - 1)};
}

// Scales art about the placement m by (sx, sy) in the placement's own axes; a stroke
// across a straight line takes the width the line's normal takes, as a viewer draws it.
void scaleInPlacement(AIArtHandle art, const AIRealMatrix& m, double sx, double sy) {
  const double det = m.a * m.d - m.b * m.c;
  if (det == 0) return;
  // The inverse of m, then the scale, then m.
  const AIRealMatrix inv{m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
                         (m.b * m.tx - m.a * m.ty) / det};
  const auto then = [](const AIRealMatrix& x, const AIRealMatrix& y) {
    return AIRealMatrix{x.a * y.a + x.b * y.c,         x.a * y.b + x.b * y.d,         x.c * y.a + x.d * y.c,
                        x.c * y.b + x.d * y.d,         x.tx * y.a + x.ty * y.c + y.tx, x.tx * y.b + x.ty * y.d + y.ty};
  };
  const AIRealMatrix s = then(then(inv, AIRealMatrix{sx, 0, 0, sy, 0, 0}), m);
  sAITransformArt->TransformArt(art, &s, 1, kTransformObjects | kTransformChildren);
  const double area = std::fabs(s.a * s.d - s.b * s.c);
  if (area == 0) return;
  const double sd = s.a * s.d - s.b * s.c;
  const AIRealMatrix back{s.d / sd, -s.b / sd, -s.c / sd, s.a / sd, 0, 0};
  const std::function<void(AIArtHandle)> widths = [&](AIArtHandle a) {
    int16_t type = kUnknownArt;
    sAIArt->GetArtType(a, &type);
    if (type == kPathArt) {
      AIPathStyle style;
      AIBoolean advanced = false;
      if (sAIPathStyle->GetPathStyle(a, &style, &advanced) != kNoErr || !style.strokePaint) return;
      double scale = std::sqrt(area);
      int16_t count = 0;
      AIPathSegment seg[2];
      if (sAIPath->GetPathSegmentCount(a, &count) == kNoErr && count == 2 &&
          sAIPath->GetPathSegments(a, 0, 2, seg) == kNoErr) {
        // The segments are already scaled: their direction is the new one.
        const double dx = seg[1].p.h - seg[0].p.h, dy = seg[1].p.v - seg[0].p.v, length = std::hypot(dx, dy);
        // The normal's scale is the area over the scale along the line (the line's
        // own direction before the scale is the inverse's image of the new one).
        const double ux = (dx * back.a + dy * back.c), uy = (dx * back.b + dy * back.d);
        const double before = std::hypot(ux, uy);
        if (length > 0 && before > 0) scale = area / (length / before);
      }
      style.stroke.width *= scale;
      sAIPathStyle->SetPathStyle(a, &style);
      return;
    }
    AIArtHandle child = nullptr;
    for (sAIArt->GetArtFirstChild(a, &child); child; sAIArt->GetArtSibling(child, &child)) widths(child);
  };
  widths(art);
}

// The template's record in a new block (see getBarcodeParamsFromTag_Lay): a copy of
// the one the run read before, or read from the tags and kept for the run.
ASErr templateParams(AIArtHandle templ, int16_t code, void** block) {
  TemplateBarcodeReads* reads = TemplateBarcodeReads::current();
  const SymbologyKind* kind = symbologyByCode(code);
  const std::vector<unsigned char>* kept = reads && kind ? reads->find(templ, code) : nullptr;
  if (!kept) {
    const ASErr err = getBarcodeParamsFromTag_Lay(templ, code, block, false);
    if (!err && *block && reads) reads->keep(templ, code, *block, kind->ops.recordSize);
    return err;
  }
  *block = nullptr;
  // Every byte is copied in: the block need not be cleared first.
  if (ASErr err = sSPBlocks->AllocateBlockUncleared(kept->size(), kind->mergeBlockName, block)) return err;
  std::memcpy(*block, kept->data(), kept->size());
  if (g) g->mergeBCParams = *block;
  return kNoErr;
}

// The sides of the location frame the template's own record makes (its own data at
// its settings), measured on a barcode made and taken away again; kept for the run.
std::pair<double, double> naturalFrame(AIArtHandle templ, int16_t code, const void* record, const AIRealMatrix& m) {
  const SymbologyKind* kind = symbologyByCode(code);
  const MergeEntry* entry = mergeEntry(code);
  if (!kind || !entry) return {0, 0};
  TemplateBarcodeReads* reads = TemplateBarcodeReads::current();
  if (const auto* kept = reads ? reads->findFrame(code, record, kind->ops.recordSize) : nullptr) return *kept;
  std::pair<double, double> sides{0, 0};
  void* block = nullptr;
  if (sSPBlocks->AllocateBlockUncleared(kind->ops.recordSize, kind->mergeBlockName, &block) != kNoErr) return sides;
  std::memcpy(block, record, kind->ops.recordSize);
  void* const current = g ? g->mergeBCParams : nullptr;
  AIArtHandle const live = g ? g->liveBCArt : nullptr, replaced = g ? g->replaceBCArt : nullptr;
  if (g) g->mergeBCParams = block;
  entry->setArt(block, templ);
  if (g) g->replaceBCArt = g->liveBCArt = nullptr;
  if (const MadeCode made = kind->ops.makeupCode(block)) {
    const MadeGroup group = genBarcodeOnMergeArt(*kind, code, block, made, m);
    if (group.err == kNoErr && group.group) {
      sides = frameSides(locationIn(group.group));
      sAIArt->DisposeArt(group.group);
    }
  }
  if (g) {
    g->mergeBCParams = current;
    g->liveBCArt = live;
    g->replaceBCArt = replaced;
  }
  sSPBlocks->FreeBlock(block);
  if (reads) reads->keepFrame(code, record, kind->ops.recordSize, sides);
  return sides;
}

}  // namespace

ASErr replaceBarcode(AIArtHandle templ, AIArtHandle location, const std::string* fieldText, double x, double y,
                     int16_t code, std::string* why) {
  if (why) why->clear();
  if (!fieldText) return -1;
  const SymbologyKind* kind = symbologyByCode(code);
  const MergeEntry* entry = mergeEntry(code);
  if (!kind || !entry) {
    // No way to put data into this kind: the cell stays without it.
    if (why) *why = "the data merge cannot fill this kind";
    return -1;
  }
  ParamsBlock params;
  ASErr err = templateParams(templ, code, &params.block);
  if (err == kTagNotFoundErr) return kBarcodeKindChangedErr;
  if (err) return err;
  if (!params.block) return -1;
  AIRealMatrix m;
  if (location) {
    if (ASErr e = getLocateAngleOfBarcodeFrame(location, &m, code)) return e;
  }
  m.tx += x;
  m.ty -= y;
  // The size the template's barcode was given, against the size its settings make.
  std::pair<double, double> scale{1, 1};
  if (location) {
    const std::pair<double, double> given = frameSides(location);
    const std::pair<double, double> made = naturalFrame(templ, code, params.block, m);
    if (given.first > 0 && given.second > 0 && made.first > 0 && made.second > 0)
      scale = {given.first / made.first, given.second / made.second};
  }
  entry->setArt(params.block, templ);
  enterMergeData(code, params.block, *fieldText);
  clearDataReport();
  const MadeCode composed = kind->ops.makeupCode(params.block);
  if (!composed) {
    if (why) *why = lastDataReport().refusal;
    return -1;
  }
  // No group left from an earlier run is replaced.
  if (g) g->replaceBCArt = g->liveBCArt = nullptr;
  const MadeGroup made = genBarcodeOnMergeArt(*kind, code, params.block, composed, m);
  const auto resized = [](double s) { return std::fabs(s - 1) > 1e-6; };
  if (made.err == kNoErr && made.group && (resized(scale.first) || resized(scale.second)))
    scaleInPlacement(made.group, m, scale.first, scale.second);
  return made.err;
}

}  // namespace quox
