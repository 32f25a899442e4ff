// Copying template objects into a cell and filling them with one record.
#include "merge/engine/record_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/sjis_convert.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/replace_art.h"
#include "merge/engine/template_art.h"
#include "merge/engine/text_fit.h"

namespace quox {
namespace {

struct FieldText {
  bool present = false;
  std::string text;
};

// Whether every byte belongs to a character of the encoding: well-formed UTF-8
// (encoding 1), else Shift_JIS single bytes and lead/trail pairs. The conversion
// shows what does not as U+FFFD.
bool wellFormedIn(const std::string& text, ai_int32 encoding) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned c = b[i];
    if (encoding != 1) {
      if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
        if (i + 1 >= n || !((b[i + 1] >= 0x40 && b[i + 1] <= 0x7E) || (b[i + 1] >= 0x80 && b[i + 1] <= 0xFC)))
          return false;
        i += 2;
      } else if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
        ++i;
      } else {
        return false;
      }
      continue;
    }
    if (c < 0x80) {
      ++i;
      continue;
    }
    const size_t need = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    if (need == 0 || i + need >= n) return false;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const unsigned lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (b[i + 1] < lo || b[i + 1] > hi) return false;
    for (size_t k = 2; k <= need; ++k)
      if (b[i + k] < 0x80 || b[i + k] > 0xBF) return false;
    i += need + 1;
  }
  return true;
}

FieldText fieldTextOf(const FillContext& c, const LayoutSpec& layoutSpec) {
  FieldText f;
  const int n = layoutSpec.fieldNum;
  if (n < 1 || !c.fields || n > c.fields->present || !c.fields->isUsed(n)) return f;
  f.present = true;
  f.text = c.fields->text(n);
  bool bad = !wellFormedIn(f.text, c.dataFileEncoding);
  if (c.dataFileEncoding != 1 && !f.text.empty()) {
    std::vector<char> buf(kMaxFieldBytes + 1);
    const size_t len = std::min(f.text.size(), kMaxFieldBytes);
    std::memcpy(buf.data(), f.text.data(), len);
    buf[len] = 0;
    bool unreadable = false;
    DataText_To_UTF8(buf.data(), buf.size(), false, c.textEncoding, &unreadable);
    bad = bad || unreadable;
    f.text = buf.data();
  }
  if (bad) gFillSkips.fieldBad(c.record, n, c.dataFilePath, c.dataFileEncoding);
  return f;
}

ASErr skipDescendants(AIArtHandle art, int32_t& index) {
  int32_t n = 0;
  if (ASErr err = countDescendants(art, n)) return err;
  index += n;
  return kNoErr;
}

// Where the object goes and whether it is copied; false when it is not placed.
struct Placement {
  double dx = 0, dy = 0;
  bool copy = false;
};

bool placementFor(const FillContext& c, const ArtInfo& e, bool copy, Placement& p) {
  const AIRealPoint off = c.artboard ? c.artboard->artboardOffset : AIRealPoint{};
  const int artboardIndex = c.artboard ? c.artboard->artboardIndex : 0;
  const int16_t role = e.layoutSpec.role;
  if (role == kRolePageNum || role == kRolePageNumMirror) {
    if (c.pageNumber < 0 || c.cellIndex != 0) return false;
    p = {off.h, -off.v, copy && artboardIndex > 0};
    return true;
  }
  if (role == kRoleHeading || role == kRoleHeadingData) {
    if (c.cellIndex != 0) return false;
    p = {off.h, -off.v, copy};
    return true;
  }
  if (e.layoutSpec.artState & kArtSelected) {
    p = {c.x + off.h, c.y - off.v, copy};
    return true;
  }
  if (!c.wholeArtboard || c.cellIndex != 0 || artboardIndex <= 0) return false;
  p = {off.h, -off.v, copy};
  return true;
}

ASErr duplicateBelow(AIArtHandle templ, AIArtHandle& out) {
  return sAIArt->DuplicateArt(templ, kPlaceBelow, templ, &out);
}

// Groups and compound paths: the copy is moved and its children filled inside it.
ASErr fillGroup(FillContext& c, AIArtHandle templ, const Placement& p, int32_t& index) {
  AIArtHandle target = templ;
  if (p.copy) {
    if (ASErr err = duplicateBelow(templ, target)) return err;
    if (ASErr err = placeArt(target, p.dx, p.dy)) return err;
  }
  std::vector<AIArtHandle> children;
  AIArtHandle child = nullptr;
  for (sAIArt->GetArtFirstChild(target, &child); child; sAIArt->GetArtSibling(child, &child)) children.push_back(child);
  FillContext inner = c;
  inner.x = inner.y = 0;
  for (AIArtHandle ch : children) {
    ++index;
    if (index >= c.count) break;
    if (ASErr err = repeatObjects(inner, ch, false, index)) return err;
  }
  return kNoErr;
}

using ImageReplacer = ASErr (*)(AIArtHandle, const std::string*, const std::string&, double, double, AIArtHandle*);

ASErr fillImage(FillContext& c, AIArtHandle templ, const ArtInfo& e, const Placement& p, ImageReplacer replace) {
  AIArtHandle target = templ;
  double dx = 0, dy = 0;
  if (p.copy) {
    if (ASErr err = duplicateBelow(templ, target)) return err;
    dx = p.dx, dy = p.dy;
  }
  if (e.layoutSpec.objKind != kObjImage) return replace(target, nullptr, c.dataFilePath, dx, dy, nullptr);
  const FieldText f = fieldTextOf(c, e.layoutSpec);
  if (!f.present || f.text.empty()) {
    disposeIfValid(target);
    return kNoErr;
  }
  // A file that is missing or that the host refuses leaves this cell without the image.
  if (replace(target, &f.text, c.dataFilePath, dx, dy, nullptr) != kNoErr) {
    disposeIfValid(target);
    gFillSkips.imageMissing(c.record, f.text, c.dataFilePath);
  }
  return kNoErr;
}

// A copy of the text's story below the template, moved, its frames threaded again.
ASErr copyTextFrames(AIArtHandle templ, const Placement& p, AIArtHandle& first) {
  ATE::IStory story = ATE::ITextFrame(templ).GetStory();
  const int32_t frames = std::max<int32_t>(1, story.CountFrames());
  AIArtHandle prev = nullptr;
  for (int32_t i = 0; i < frames; ++i) {
    AIArtHandle frame = frames == 1 ? templ : story.GetFrame(i).GetArt();
    AIArtHandle copy = nullptr;
    if (ASErr err = sAIArt->DuplicateArt(frame, kPlaceBelow, templ, &copy)) return err;
    moveTextFrameArt(copy, p.dx, p.dy);
    if (prev) {
      if (ASErr err = sAITextFrame->ThreadTextFrames(prev, copy)) return err;
    } else {
      first = copy;
    }
    prev = copy;
  }
  return kNoErr;
}

FieldText pageNumberField(FillContext& c, AIArtHandle templ) {
  std::string text;
  readTextAllBytes(templ, text);
  int64_t scratch = 1;
  int64_t& first = c.firstPageNumber ? *c.firstPageNumber : scratch;
  return {true, pageNumberText(text, c.pageNumber, first)};
}

// A point text is as wide as its text: one filled past its cell's side runs into the
// next label, which the user is told of (a text in a frame is fitted with --fit).
void tellOverflow(const FillContext& c, AIArtHandle text, const ArtInfo& e, const Placement& p) {
  int16_t type = kPointTextType;
  AIRealRect b;
  if (c.cellWidth <= 0 || !p.copy || e.layoutSpec.role != kRoleData || sAITextFrame->GetType(text, &type) != kNoErr || type != kPointTextType ||
      sAIArt->GetArtBounds(text, &b) != kNoErr)
    return;
  const double left = c.cellLeft + p.dx, right = left + c.cellWidth;
  const double over = std::max(double(b.right) - right, left - double(b.left));
  // Half a point over is a rounding of the pitch, not a text in the next label.
  if (over > 0.5) gFillSkips.textOverflow(c.record, e.layoutSpec.fieldNum, over);
}

ASErr fillText(FillContext& c, AIArtHandle templ, const ArtInfo& e, const Placement& p) {
  const bool pageNum = e.layoutSpec.role == kRolePageNum || e.layoutSpec.role == kRolePageNumMirror;
  const FieldText f = pageNum ? pageNumberField(c, templ) : fieldTextOf(c, e.layoutSpec);
  const bool dup = e.layoutSpec.dupTemplateForNullField != 0;
  if (p.copy && f.present && f.text.empty() && !dup) return kNoErr;
  if (isLinkedNotStartTextFrameArt(templ)) return kNoErr;
  AIArtHandle target = templ;
  if (p.copy) {
    if (ASErr err = copyTextFrames(templ, p, target)) return err;
  } else if (pageNum && (p.dx != 0 || p.dy != 0)) {
    moveTextFrameArt(target, p.dx, p.dy);
  }
  if (e.layoutSpec.objKind == kObjNone) return kNoErr;
  if (!f.present || (f.text.empty() && !dup)) {
    disposeIfValid(target);
    return kNoErr;
  }
  if (f.text.empty()) return replaceText(target, "", 0, 0, nullptr);
  if (e.layoutSpec.objKind == kObjLinkedMarker || e.layoutSpec.objKind == kObjEmbeddedMarker) {
    const bool linked = e.layoutSpec.objKind == kObjLinkedMarker;
    // No image: the marker text stays in the cell, so the missing file shows.
    if (replaceTextToImage(target, f.text, c.dataFilePath, 0, 0, linked, e.layoutSpec.imageScaleH, e.layoutSpec.imageScaleV) ==
        kNoErr)
      disposeIfValid(target);
    else
      gFillSkips.imageMissing(c.record, f.text, c.dataFilePath);
    return kNoErr;
  }
  // The user learns of a text cut short: a field is read up to kMaxFieldBytes bytes, a
  // text takes up to kMaxInsertUnits characters.
  const size_t units = ai::UnicodeString::FromUTF8(f.text).as_UTF16().size();
  if (units > kMaxInsertUnits || (c.fields && c.fields->wasCut(e.layoutSpec.fieldNum)))
    gFillSkips.fieldCut(c.record, e.layoutSpec.fieldNum,
                        "cut to " + std::to_string(std::min(units, kMaxInsertUnits)) + " characters (a field is read up to " +
                            std::to_string(kMaxFieldBytes) + " bytes, a text holds at most " +
                            std::to_string(kMaxInsertUnits) + " characters)");
  const ASErr err = replaceText(target, f.text, 0, 0, &e.layoutSpec.opt);
  if (!err) tellOverflow(c, target, e, p);
  return err;
}

ASErr fillBarcode(FillContext& c, AIArtHandle group, const ArtInfo& e, const Placement& p, bool topLevel,
                  int32_t& index) {
  const FieldText f = fieldTextOf(c, e.layoutSpec);
  if (!f.present) return skipDescendants(group, index);
  AIArtHandle made = nullptr;
  if (!f.text.empty()) {
    if (e.layoutSpec.opt.locOffset == -999) return kGroupPartErr;
    AIArtHandle location = group;
    long n = e.layoutSpec.opt.locOffset;
    if (ASErr err = searchNthChildren(&location, &n)) return err;
    if (location) {
      const int16_t kind = e.layoutSpec.opt.barcodeKind;
      std::string why;
      const ASErr r = topLevel ? replaceBarcode(group, location, &f.text, p.dx, p.dy, kind, &why)
                               : replaceBarcode(group, location, &f.text, 0, 0, kind, &why);
      if (r != kNoErr && r != -1) return r;
      if (r == -1) gFillSkips.barcodeRefused(c.record, e.layoutSpec.fieldNum, kind, why);
      if (r == kNoErr && g) made = g->liveBCArt;
    }
  }
  if (ASErr err = skipDescendants(group, index)) return err;
  if (topLevel) return kNoErr;
  if (made) sAIArt->ReorderArt(made, kPlaceAbove, group);
  if (e.layoutSpec.role == kRoleData) disposeIfValid(group);
  return kNoErr;
}

}  // namespace

FillSkips gFillSkips;

void FillSkips::imageMissing(int64_t record, const std::string& name, const std::string& dataFilePath) {
  ++imagesMissing;
  if (images.size() < kMaxImageNotes) images.push_back({record, name, imageFileProblem(name, dataFilePath)});
}

void FillSkips::barcodeRefused(int64_t record, int field, int16_t code, const std::string& why) {
  ++barcodesRefused;
  note(record, barcodeSkipLine(field, code, why));
}

std::string barcodeSkipLine(int field, int16_t code, const std::string& why) {
  const SymbologyKind* kind = symbologyByCode(code);
  return "field " + std::to_string(field) + ": the " + (kind ? std::string(kind->cliName) + " " : std::string()) +
         "barcode was left out: " + (why.empty() ? "the kind refused the data" : why);
}

void FillSkips::fieldBad(int64_t record, int field, const std::string& dataFilePath, ai_int32 encoding) {
  if (!noteOnce(record, field, 'b')) return;
  ++fieldsBad;
  note(record, "field " + std::to_string(field) + " of " + dataFilePath + " has bytes that are not " +
                   (encoding == 1 ? "UTF-8" : "Shift_JIS") + " text; they were left out or replaced");
}

void FillSkips::fieldCut(int64_t record, int field, const std::string& why) {
  if (!noteOnce(record, field, 'c')) return;
  note(record, "field " + std::to_string(field) + " was " + why);
}

void FillSkips::textOverflow(int64_t record, int field, double points) {
  if (!noteOnce(record, field, 'o')) return;
  note(record, "field " + std::to_string(field) + " runs " + std::to_string(int64_t(std::lround(points))) +
                   " pt past its cell into the next label: a point text is as wide as its text; make it a text in a "
                   "frame and assign it with --fit to fit it to the frame's width");
}

bool FillSkips::noteOnce(int64_t record, int field, char kind) {
  if (record > 0 && record == lastNoted.record && field == lastNoted.field && kind == lastNoted.kind) return false;
  lastNoted = {record, field, kind};
  return true;
}

void FillSkips::note(int64_t record, const std::string& line) {
  if (fieldNotes.size() < kMaxImageNotes)
    fieldNotes.push_back((record > 0 ? "record " + std::to_string(record) + ": " : std::string()) + line);
}

std::string pageNumberText(const std::string& templateText, int64_t pageNumber, int64_t& firstPageNumber) {
  const size_t a = templateText.find_first_of("0123456789");
  if (a == std::string::npos) return std::to_string(pageNumber);
  size_t b = a;
  while (b < templateText.size() && templateText[b] >= '0' && templateText[b] <= '9') ++b;
  int64_t shown = 0;
  if (pageNumber == 1) {
    int64_t v = 0;
    for (size_t i = a; i < b && v < (INT64_MAX - 9) / 10; ++i) v = v * 10 + (templateText[i] - '0');
    firstPageNumber = v;
    shown = v;
  } else {
    shown = firstPageNumber + pageNumber - 1;
  }
  std::string digits = std::to_string(shown);
  if (digits.size() < b - a) digits.insert(0, b - a - digits.size(), '0');
  return templateText.substr(0, a) + digits + templateText.substr(b);
}

ASErr repeatObjects(FillContext& c, AIArtHandle templ, bool copy, int32_t& index) {
  const ArtInfo& e = c.info[index];
  if (e.artType == layerGroupType) return kNoErr;
  const uint32_t state = e.layoutSpec.artState;
  if (!c.wholeArtboard && (state == kArtLocked || state == kArtHidden)) return kNoErr;
  Placement p;
  if (!placementFor(c, e, copy, p)) {
    if (e.artType == barcodeArtType || e.artType == kGroupArt || e.artType == kCompoundPathArt)
      return skipDescendants(templ, index);
    return kNoErr;
  }
  if (e.artType == barcodeArtType && e.layoutSpec.objKind == kObjBarcode)
    return fillBarcode(c, templ, e, p, copy, index);
  switch (e.artType) {
    case kGroupArt:
    case kCompoundPathArt:
    case barcodeArtType:
      if (e.artType == barcodeArtType) {
        int16_t type = 0;
        sAIArt->GetArtType(templ, &type);
        if (type != kGroupArt && type != kCompoundPathArt) break;
      }
      return fillGroup(c, templ, p, index);
    case kPlacedArt:
      return fillImage(c, templ, e, p, replacePlacedArt);
    case kRasterArt:
      return fillImage(c, templ, e, p, replaceRasterArt);
    case kTextFrameArt:
      return fillText(c, templ, e, p);
    default:
      break;
  }
  if (!p.copy) return kNoErr;
  AIArtHandle dup = nullptr;
  if (ASErr err = duplicateBelow(templ, dup)) return err;
  return placeArt(dup, p.dx, p.dy);
}

}  // namespace quox
