// Scattered-record and free-import engines.
#include "merge/engine/scattered_run.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "foundation/art_tags.h"
#include "foundation/charset.h"
#include "foundation/host_glue.h"
#include "foundation/placement.h"
#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/data_file.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/record_fill.h"
#include "merge/engine/replace_art.h"
#include "merge/engine/run_support.h"
#include "merge/engine/template_art.h"
#include "shell/error_report.h"

namespace quox {
namespace {

// Fills selected templates in place from the data file, either with the record and field each
// one's tag names or with one chosen field for the whole selection. Both ways keep a list of
// entries parallel to the host's selection, sort the objects into texts, image markers, images and
// barcodes, and read the field text before a template is changed. Barcode templates stay until the
// walk is over, because filling refers to them and to list positions. The global block g supplies
// path, encoding and separator, while FillReport gathers what was filled, refused or missing.
constexpr int32_t kNoLocation = -999;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A C "%d"-like read of a whole leading number within [lo, hi]; -1 when it does
// not read or lies outside.
int64_t readNumber(const std::string& text, int64_t lo, int64_t hi) {
  // Only the leading number has to read: strtoll stops at the first other character, so "4*" gives
  // 4 while "*4" gives -1. Both calls pass 1 as lo, which keeps -1 free to mean failure. errno is
  // cleared first because strtoll does not reset it on success.
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  if (end == s || errno == ERANGE || v < lo || v > hi) return -1;
  return v;
}

// A field of the data file as UTF-8; one that does not read in the file's encoding is
// named with its record (and kept, what cannot be read shown as U+FFFD).
void toUTF8(std::string& text, const QuoxGlobals& g, int64_t record, int64_t field) {
  if (text.empty()) return;
  if (g.dataFileEncoding == 1) {
    // Text already in UTF-8 is only checked; its bytes go on unchanged even when the check fails.
    if (!isUTF8String(text.c_str(), true)) gFillSkips.fieldBad(record, int(field), g.dataFilePath, 1);
    return;
  }
  // The conversion works in place, so the buffer has room to grow: a 10-byte field gets 38 bytes,
  // up to a cap of kMaxFieldBytes + 1. Copying at most size - 1 bytes leaves a closing NUL, from
  // which the result's length is taken afterwards.
  std::string buf(std::min<size_t>(text.size() * 3 + 8, kMaxFieldBytes + 1), '\0');
  std::memcpy(buf.data(), text.data(), std::min(text.size(), buf.size() - 1));
  bool unreadable = false;
  DataText_To_UTF8(buf.data(), buf.size(), false, g.foundationFields.textEncoding, &unreadable);
  if (unreadable) gFillSkips.fieldBad(record, int(field), g.dataFilePath, g.dataFileEncoding);
  buf.resize(std::strlen(buf.c_str()));
  text = buf;
}

// One entry per selection-list entry, in list order.
struct Entries {
  // info[i] describes sel.items()[i]; the walks and locOffset depend on this match of positions,
  // so neither list may be reordered alone.
  ArtList sel;
  std::vector<ArtInfo> info;
};

// The scattered run passes field -1, so an object without a tag fails bothNumbersSet; the
// single-field import passes its own numbers, which barcode notes later quote.
void startEntries(Entries& e, int64_t recNum, int64_t fieldNum) {
  e.info.assign(size_t(e.sel.count), ArtInfo{});
  for (ArtInfo& a : e.info) {
    a.artType = -1;
    a.layoutSpec.recNum = int32_t(recNum);
    a.layoutSpec.fieldNum = int16_t(fieldNum);
  }
}

// Barcode objects: the group (kind 2 when `assigned`), or its location object linked
// to the last group, or any other part of a barcode.
void classifyBarcode(Entries& e, int32_t i, bool assigned, int32_t& lastGroup) {
  ArtInfo& a = e.info[size_t(i)];
  a.artType = barcodeArtType;
  a.layoutSpec.objKind = kObjNone;
  int16_t code = -1;
  const BarcodePart part = barcodePartOf(e.sel.items()[i], &code);
  if (part == BarcodePart::Group) {
    a.layoutSpec.opt.barcodeKind = code;
    if (assigned) {
      a.layoutSpec.objKind = kObjBarcode;
      lastGroup = i;
    }
  } else if (part == BarcodePart::Location && lastGroup >= 0) {
    // The link is a distance, not an index: a group at entry 4 with its location object at entry 6
    // gets 2, and fillBarcodeEntry adds that to 4 again. Clearing lastGroup keeps a further
    // location object from overwriting the link before another assigned group comes.
    e.info[size_t(lastGroup)].layoutSpec.opt.locOffset = int16_t(std::min<int32_t>(i - lastGroup, 32767));
    lastGroup = -1;
  }
}

// Records and fields count from 1, and parseTag_Page leaves -1 for a number that does not read, so
// such a tag counts as no assignment.
bool bothNumbersSet(const LayoutSpec& s) { return s.recNum >= 1 && s.fieldNum >= 1; }

// The scattered-record assignments of the selection.
ASErr classifyPage(Entries& e) {
  int32_t lastGroup = -1;
  for (int32_t i = 0; i < e.sel.count; ++i) {
    AIArtHandle art = e.sel.items()[i];
    ArtInfo& a = e.info[size_t(i)];
    LayoutSpec& s = a.layoutSpec;
    const char* value = stringTag(art, kAssignTagKey_P);
    // Barcode objects are taken out before the host is asked for a type, so their artType stays
    // barcodeArtType and the fill walk does not treat them as plain art.
    if (isBarcodeGroup(art)) {
      if (value) parseTag_Page(value, s);
      classifyBarcode(e, i, value && bothNumbersSet(s), lastGroup);
      continue;
    }
    int16_t type = 0;
    if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
    a.artType = type;
    if (type == kPlacedArt || type == kRasterArt) {
      if (value) parseTag_Page(value, s);
      s.objKind = value && bothNumbersSet(s) ? kObjImage : kObjNone;
    } else if (type == kTextFrameArt) {
      ai_int16 textType = -1;
      if (ASErr err = getTextType_common(art, &textType)) return err;
      s.textType = textType;
      if (value) parseTag_Page(value, s);
      s.objKind = value && bothNumbersSet(s) ? kObjText : kObjNone;
      // This comes after the tag has set objKind, because it can turn the entry into an image
      // marker, even when the text has no tag.
      if (ASErr err = parseTextObj(art, s, true)) return err;
      // A bare image marker text reads its image from field 1 of record 1.
      if ((s.objKind == kObjLinkedMarker || s.objKind == kObjEmbeddedMarker) && !value) s.recNum = s.fieldNum = 1;
    }
  }
  return kNoErr;
}

// Every field the entries need, read in one pass over the file.
using FieldKey = std::pair<int64_t, int64_t>;
// The map plans the reading: entries naming the same field share one key, and keys are sorted by
// record, then field, so the file is only read forwards. Each value starts as an empty string and
// stays so if its field is not found. Without keys the file is not even opened.
ASErr readNeededFields(const Entries& e, const QuoxGlobals& g, std::map<FieldKey, std::string>& out) {
  for (const ArtInfo& a : e.info)
    if (a.layoutSpec.objKind != kObjNone && bothNumbersSet(a.layoutSpec))
      out.emplace(FieldKey{a.layoutSpec.recNum, a.layoutSpec.fieldNum}, std::string());
  if (out.empty()) return kNoErr;
  DataFileReader file;
  if (file.open(g.dataFilePath) != kNoErr) return kDataOpenErr;
  file.skipBOM(g.dataFileHasBOM_f != 0);
  char separator;
  getSeparatorChar(g.separator, separator);
  int64_t record = 1;
  for (auto it = out.begin(); it != out.end();) {
    const int64_t want = it->first.first;
    if (want > record) {
      int64_t pos = 0;
      // The count is relative to the record the reader now stands at, which is number 1. After
      // record 1 has been read, record is 2; wanting record 5 asks for 5 - 2 + 1 = 4, the fourth
      // from here.
      const ASErr err = getFilePosOfStartRecNumber(file, want - record + 1, pos);
      if (err == kDataEndErr) return kNoErr;  // later records are not in the file: empty fields
      if (err) return err;
      record = want;
    }
    FieldsPointer fields;
    int highest = 0;
    // Keys of one record come in rising field order, so the last one assigned is the highest field
    // that setup must make room for.
    for (auto j = it; j != out.end() && j->first.first == want; ++j) highest = int(j->first.second);
    fields.setup(highest);
    for (auto j = it; j != out.end() && j->first.first == want; ++j) fields.markUsed(int(j->first.second));
    bool ended = false;
    int present = 0;
    if (readRecordFields(file, separator, g.dataFileEncoding, fields, ended, &present) != kNoErr) return kReadErr;
    for (; it != out.end() && it->first.first == want; ++it) {
      // A record shorter than the wanted field is not an error; the value stays empty and the
      // template is then handled as for an empty field.
      if (it->first.second <= present) it->second = fields.text(int(it->first.second));
      toUTF8(it->second, g, want, it->first.second);
    }
    ++record;
    // The file's last record has been read, so keys for later records keep their empty strings.
    if (ended) break;
  }
  return kNoErr;
}

// Puts field text into a barcode group: a skipped barcode is counted, not an end.
ASErr fillBarcodeEntry(Entries& e, int32_t i, const std::string& field, FillReport& rep) {
  const ArtInfo& a = e.info[size_t(i)];
  if (a.layoutSpec.objKind != kObjBarcode) return kNoErr;
  // An absent location object, here or past the end of the list below, ends the run, while a
  // refused barcode is only noted and the walk goes on.
  if (a.layoutSpec.opt.locOffset == kNoLocation) return kGroupPartErr;
  const auto refused = [&](const std::string& why) {
    ++rep.barcodesRefused;
    rep.barcodeNotes.push_back("record " + std::to_string(a.layoutSpec.recNum) + ": " +
                               barcodeSkipLine(a.layoutSpec.fieldNum, a.layoutSpec.opt.barcodeKind, why));
    return kNoErr;
  };
  if (field.empty()) return refused("the field is empty");
  AIArtHandle group = e.sel.items()[i];
  const int32_t loc = i + a.layoutSpec.opt.locOffset;
  if (loc >= e.sel.count) return kGroupPartErr;
  std::string why;
  const ASErr err = replaceBarcode(group, e.sel.items()[loc], &field, 0, 0, a.layoutSpec.opt.barcodeKind, &why);
  // Only -1 means that this one barcode was refused, with the reason in why; other errors are
  // passed up and end the run.
  if (err == -1) return refused(why);
  if (err) return err;
  ++rep.filled;
  AIArtHandle parent = nullptr;
  // Starting from true means that a failed parent lookup leaves the stacking alone. Only when the
  // template sits in an ordinary group is g->liveBCArt moved directly above it, which needs the
  // template to exist still.
  AIBoolean layerGroup = true;
  if (sAIArt->GetArtParent(group, &parent) == kNoErr && parent) sAIArt->IsArtLayerGroup(parent, &layerGroup);
  if (!layerGroup && g->liveBCArt) sAIArt->ReorderArt(g->liveBCArt, kPlaceAbove, group);
  return kNoErr;
}

// Placed and raster images: an empty field deletes, an image that cannot be
// relinked stays as it was and is reported.
ASErr fillImageEntry(AIArtHandle art, const ArtInfo& a, const std::string& field, FillReport& rep) {
  if (a.layoutSpec.objKind != kObjImage) return kNoErr;
  if (field.empty()) {
    disposeIfValid(art);
    return kNoErr;
  }
  // Default arguments do not apply through a function pointer, so the call has to pass the result
  // argument itself.
  const auto replace = a.artType == kPlacedArt ? replacePlacedArt : replaceRasterArt;
  const ASErr err = replace(art, &field, g->dataFilePath, 0, 0, nullptr);
  if (err == -1) {
    rep.imagesMissing.push_back(field);
    return kNoErr;
  }
  if (!err) ++rep.filled;
  return err;
}

// The templates of assigned barcodes go after the walk.
ASErr disposeBarcodeTemplates(Entries& e) {
  for (int32_t i = 1; i < e.sel.count; ++i)
    if (e.info[size_t(i)].artType == barcodeArtType && e.info[size_t(i)].layoutSpec.objKind == kObjBarcode)
      if (sAIArt->ValidArt(e.sel.items()[i], true))
        if (ASErr err = sAIArt->DisposeArt(e.sel.items()[i])) return err;
  return kNoErr;
}

// The entry is taken by value because the kind may be changed for this one fill. The
// dupTemplateForNullField flag decides what an empty field does: without it the text is deleted,
// with it the frame stays and is emptied.
ASErr fillTextEntry_Page(AIArtHandle art, ArtInfo a, const std::string& field, FillReport& rep) {
  LayoutSpec& s = a.layoutSpec;
  if (s.objKind == kObjNone) return kNoErr;
  if (field.empty()) {
    if (!s.dupTemplateForNullField) {
      disposeIfValid(art);
      return kNoErr;
    }
    // As a marker the entry would go looking for an image with an empty name; as text it reaches
    // replaceText, which clears the marker wording from the frame.
    if (s.objKind == kObjLinkedMarker || s.objKind == kObjEmbeddedMarker) s.objKind = kObjText;
  }
  if (s.objKind == kObjLinkedMarker || s.objKind == kObjEmbeddedMarker) {
    const ASErr err = replaceTextToImage(art, field, g->dataFilePath, 0, 0, s.objKind == kObjLinkedMarker,
                                         s.imageScaleH, s.imageScaleV);
    if (err == kNoErr) {
      ++rep.filled;
      disposeIfValid(art);
      return kNoErr;
    }
    if (err != -1) return err;
    rep.imagesMissing.push_back(field);
    // A missing image is reported in either case; the kept frame is emptied so that the marker
    // wording does not remain in the result.
    if (s.dupTemplateForNullField) return replaceText(art, std::string(), 0, 0, &s.opt);
    disposeIfValid(art);
    return kNoErr;
  }
  if (s.objKind != kObjText) return kNoErr;
  ++rep.filled;
  return replaceText(art, field, 0, 0, &s.opt);
}

const std::string& fieldOf(const std::map<FieldKey, std::string>& fields, const LayoutSpec& s) {
  // The result is a reference, so the fallback has to outlive the call; a static string does.
  static const std::string empty;
  const auto it = fields.find(FieldKey{s.recNum, s.fieldNum});
  return it == fields.end() ? empty : it->second;
}

// Opens the data file at the start of line n (from 1). '!oPn', '!eOF' or -1.
ASErr openAtLine(DataFileReader& file, const std::string& path, const QuoxGlobals& g, int64_t n) {
  if (file.open(path) != kNoErr) return kDataOpenErr;
  file.skipBOM(g.dataFileHasBOM_f != 0);
  if (n < 2) return kNoErr;
  int64_t pos = 0;
  return getFilePosOfStartRecNumber(file, n, pos);
}

}  // namespace

// Splits the tag at its first letter: numbers and '*' stand before it, text settings from it
// onwards, so a '-' among the settings is not taken for the divider. "7-3*" has no letter, so the
// whole value is the prefix: the star sets dupTemplateForNullField, "7" gives record 7 and "3*"
// gives field 3. Without a dash both numbers stay -1, though star and settings still count.
int parseTag_Page(std::string_view value, LayoutSpec& assignSpec) {
  assignSpec.recNum = -1;
  assignSpec.fieldNum = -1;
  if (value.empty()) return 0;
  size_t letter = value.size();
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '*') assignSpec.dupTemplateForNullField = 1;
    if (isAsciiLetter(value[i])) {
      letter = i;
      break;
    }
  }
  if (letter < value.size()) parseTextAdjustTag(value.substr(letter), assignSpec);
  const std::string prefix(value.substr(0, letter));
  const size_t dash = prefix.find('-');
  if (prefix.empty() || dash == std::string::npos) return 0;
  const int64_t rec = readNumber(prefix.substr(0, dash), 1, INT32_MAX);
  const int64_t field = readNumber(prefix.substr(dash + 1), 1, kMaxFieldNum);
  assignSpec.recNum = int32_t(rec);
  assignSpec.fieldNum = int16_t(field);
  return 0;
}

// Reads a single field without converting it; the caller turns it into UTF-8. The text is cleared
// first, so it is empty after a failed open or seek. A record with fewer fields gives kDataEndErr,
// the code that readFreeField turns into an empty field.
ASErr seekRecordField(const std::string& path, const LayoutSpec& assignSpec, std::string& text, char separator,
                      const QuoxGlobals& g) {
  text.clear();
  DataFileReader file;
  if (ASErr err = openAtLine(file, path, g, assignSpec.recNum)) return err;
  const int field = std::clamp<int>(assignSpec.fieldNum, 1, kMaxFieldNum);
  FieldsPointer fields;
  fields.setup(field);
  fields.markUsed(field);
  bool ended = false;
  int present = 0;
  if (readRecordFields(file, separator, g.dataFileEncoding, fields, ended, &present) != kNoErr) return kReadErr;
  if (present < field) return kDataEndErr;
  text = fields.text(field);
  return kNoErr;
}

// For files with one field per line, where rowCount lines make a record. Record 3, field 2 with 4
// rows is line (3 - 1) * 4 + 2 = 10. The sum is done in 64 bits because both factors may reach
// INT32_MAX. A failed open or seek gives empty text and kNoErr.
ASErr seekPageField_One(const std::string& path, const LayoutSpec& assignSpec, std::string& text, int64_t rowCount,
                        const QuoxGlobals& g) {
  text.clear();
  const int64_t rec = std::max<int64_t>(1, assignSpec.recNum), rows = std::clamp<int64_t>(rowCount, 1, INT32_MAX);
  const int64_t line = (rec - 1) * rows + std::max<int64_t>(1, assignSpec.fieldNum);
  DataFileReader file;
  if (openAtLine(file, path, g, line) != kNoErr) return kNoErr;
  bool cut = false;
  for (int c = file.get(); c != DataFileReader::kEnd && c != '\n' && c != '\r'; c = file.get()) {
    if (text.size() >= kMaxFieldBytes) {
      cut = true;
      break;
    }
    text += char(c);
  }
  if (cut) {
    // The cut can fall inside a multi-byte character, so the tail is adjusted in the file's
    // encoding. That works on a C string, hence the added NUL, and strlen then takes the length
    // that is left.
    text += '\0';
    adjustMultiByteStrTail(text.data(), g.dataFileEncoding, false, text.size());
    text.resize(std::strlen(text.c_str()));
  }
  return kNoErr;
}

// Runs in three passes over the selection: classify, read the fields, fill. Errors in the first
// two return before a template is filled. The caller may pass no report; the counts then go into a
// local one.
ASErr generateObject_Page(FillReport* report) {
  if (!g) return kBadParameterErr;
  FillReport scratch;
  FillReport& rep = report ? *report : scratch;
  initImportingAbortFlags();
  Entries e;
  if (ASErr err = getSelectedObjectsAfterNormalize(&e.sel.handle, &e.sel.count)) return err;
  if (e.sel.count == 0) return kNoErr;
  g->mergeBCParams = nullptr;
  startEntries(e, 1, -1);
  if (ASErr err = classifyPage(e)) return err;
  std::map<FieldKey, std::string> fields;
  if (ASErr err = readNeededFields(e, *g, fields)) return err;
  g->imageWarningShown_f = 0;
  Progress progress(long(e.sel.count));
  for (int32_t i = 0; i < e.sel.count; ++i) {
    AIArtHandle art = e.sel.items()[i];
    const ArtInfo& a = e.info[size_t(i)];
    // The reference points into the map or at the static empty string; it stays valid because the
    // map is not changed after reading.
    const std::string& field = fieldOf(fields, a.layoutSpec);
    ASErr err = kNoErr;
    if (a.artType == barcodeArtType) {
      if ((err = fillBarcodeEntry(e, i, field, rep))) return err;
      continue;
    }
    if (a.artType == kPlacedArt || a.artType == kRasterArt) err = fillImageEntry(art, a, field, rep);
    else if (a.artType == kTextFrameArt) err = fillTextEntry_Page(art, a, field, rep);
    if (err) return err;
    // A stop by the user takes the changes back through the host's undo, but the report keeps what
    // was counted up to then.
    if (progressBar(false, nullptr, 1, 0) == kUserStopErr) {
      sAIUndo->UndoChanges();
      return kStopErr;
    }
  }
  // Templates have to outlast the walk, since fillBarcodeEntry looks up location objects further
  // down the list and places new art relative to the group.
  return disposeBarcodeTemplates(e);
}

// The single-field counterpart of fillTextEntry_Page: it ignores dupTemplateForNullField, deletes
// the text for a null or empty field, and passes no fitting settings to replaceText.
ASErr replaceTextObject_One(AIArtHandle textArt, const ArtInfo& entry, const std::string* fieldText) {
  const LayoutSpec& s = entry.layoutSpec;
  if (s.objKind == kObjNone) return kNoErr;
  if (!fieldText || fieldText->empty()) return sAIArt->DisposeArt(textArt);
  if (s.objKind == kObjLinkedMarker || s.objKind == kObjEmbeddedMarker) {
    // The marker text goes whether or not an image was placed, so the result is not used; the
    // validity test covers a text that is already gone.
    replaceTextToImage(textArt, *fieldText, g->dataFilePath, 0, 0, s.objKind == kObjLinkedMarker, s.imageScaleH,
                       s.imageScaleV);
    if (sAIArt->ValidArt(textArt, true)) return sAIArt->DisposeArt(textArt);
    return kNoErr;
  }
  if (s.objKind != kObjText) return kNoErr;
  return replaceText(textArt, *fieldText, 0, 0, nullptr);
}

namespace {

// The free-import field, in the file's encoding.
ASErr readFreeField(int64_t fieldNum, std::string& text) {
  LayoutSpec assignSpec;
  // Clamping keeps the narrowing casts in range; numbers that really were outside it are caught by
  // the next test and give an empty field, not a neighbouring one.
  assignSpec.recNum = int32_t(std::clamp<int64_t>(g->oneByOneRecNum, 1, INT32_MAX));
  assignSpec.fieldNum = int16_t(std::clamp<int64_t>(fieldNum, 1, kMaxFieldNum));
  if (fieldNum < 1 || fieldNum > kMaxFieldNum || g->oneByOneRecNum < 1 || g->oneByOneRecNum > INT32_MAX) {
    text.clear();
    return kNoErr;
  }
  // A file that cannot be read ends the import before anything changes.
  DataFileReader probe;
  if (probe.open(g->dataFilePath) != kNoErr) return kDataOpenErr;
  // seekPageField_One answers a failed open with empty text, so in line mode only the probe above
  // can report a file that does not open.
  if (g->separatorKindO == kSeparatorLine) return seekPageField_One(g->dataFilePath, assignSpec, text, g->rowCount, *g);
  char separator;
  getSeparatorChar(g->separator, separator);
  const ASErr err = seekRecordField(g->dataFilePath, assignSpec, text, separator, *g);
  return err == kDataEndErr ? kNoErr : err;
}

ASErr importIntoFocus(int64_t fieldNum) {
  ATE::IStory story;
  ATE::ITextRange sel;
  if (ASErr err = sAITextFrame->GetTextFocus(&story, &sel)) return err;
  if (story.IsNull() || story.CountFrames() < 1) return kNoErr;
  std::string field;
  if (ASErr err = readFreeField(fieldNum, field)) return err;
  // This path inserts through the text range and not through replaceText, so descriptors are
  // decoded and the length limited here.
  ctrlDescriptorToCode_Lay(field);
  toUTF8(field, *g, g->oneByOneRecNum, fieldNum);
  std::u16string units = ai::UnicodeString::FromUTF8(field).as_UTF16();
  if (units.size() > kMaxInsertUnits) {
    size_t n = kMaxInsertUnits;
    // A surrogate pair is kept whole.
    if (n > 0 && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF) --n;
    units.resize(n);
  }
  // From here to ResumeReflow errors are kept in err instead of being returned, so that reflow is
  // resumed on failure too.
  story.SuspendReflow();
  // The start is noted before the selection is removed. With characters 5 to 8 selected and 4
  // units to insert, the removal leaves an insertion point at 5, and the new text is then selected
  // as 5 to 9.
  const int32_t s = sel.GetStart();
  ASErr err = sel.GetSize() > 0 ? sel.Remove() : kNoErr;
  ATE::ITextRange at(sel);
  at.SetRange(s, s);
  if (!err) err = at.InsertAfter(units);
  if (!err) {
    ATE::ITextRange inserted(sel);
    inserted.SetRange(s, s + int32_t(units.size()));
    err = inserted.Select();
  }
  story.ResumeReflow();
  return err;
}

ASErr importIntoNewText(int64_t fieldNum) {
  AILayerHandle layer = nullptr;
  if (ASErr err = sAILayer->GetCurrentLayer(&layer)) return err;
  AIBoolean visible = false, editable = false;
  // Both flags start as false, so a layer whose state cannot be read counts as locked and nothing
  // is created on it.
  sAILayer->GetLayerVisible(layer, &visible);
  sAILayer->GetLayerEditable(layer, &editable);
  if (!visible || !editable) return MakeFourCC("NESS");
  std::string field;
  if (ASErr err = readFreeField(fieldNum, field)) return err;
  toUTF8(field, *g, g->oneByOneRecNum, fieldNum);
  AIRealMatrix m;
  if (ASErr err = getOutputLocation(nullptr, &m)) return err;
  AIArtHandle group = nullptr, text = nullptr;
  if (ASErr err = sAILayer->GetFirstArtOfLayer(layer, &group)) return err;
  if (ASErr err = sAITextFrame->NewPointText(kPlaceInsideOnTop, group, kHorizontalTextOrientation,
                                             AIRealPoint{m.tx, m.ty}, &text))
    return err;
  g->imageWarningShown_f = 0;
  // A hand-made entry of kind kObjText sends the new frame down the plain text path, even if the
  // field looks like an image marker.
  ArtInfo entry;
  entry.artType = kTextFrameArt;
  entry.layoutSpec.objKind = kObjText;
  if (ASErr err = replaceTextObject_One(text, entry, &field)) return err;
  sAIDocument->RedrawDocument();
  // An empty field makes replaceTextObject_One delete the new frame, so it is selected only if it
  // still exists.
  if (sAIArt->ValidArt(text, true)) sAIArt->SetArtUserAttr(text, kArtSelected, kArtSelected);
  return kNoErr;
}

// No tags are read here: each barcode group counts as assigned, and texts and images are targets
// as they stand. Art of other types gets no fill branch and is left alone.
ASErr importIntoSelection(Entries& e, int64_t fieldNum, FillReport& rep) {
  startEntries(e, g->oneByOneRecNum, fieldNum);
  int32_t lastGroup = -1;
  for (int32_t i = 0; i < e.sel.count; ++i) {
    AIArtHandle art = e.sel.items()[i];
    ArtInfo& a = e.info[size_t(i)];
    if (isBarcodeGroup(art)) {
      classifyBarcode(e, i, true, lastGroup);
      continue;
    }
    int16_t type = 0;
    if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
    a.artType = type;
    if (type == kPlacedArt || type == kRasterArt) a.layoutSpec.objKind = kObjImage;
    if (type == kTextFrameArt) {
      a.layoutSpec.objKind = kObjText;
      if (ASErr err = parseTextObj(art, a.layoutSpec, false)) return err;
    }
  }
  // One read serves the whole selection, and it comes before the fill loop so that a read error
  // leaves the art unfilled.
  std::string field;
  if (ASErr err = readFreeField(fieldNum, field)) return err;
  toUTF8(field, *g, g->oneByOneRecNum, fieldNum);
  g->imageWarningShown_f = 0;
  for (int32_t i = 0; i < e.sel.count; ++i) {
    AIArtHandle art = e.sel.items()[i];
    const ArtInfo& a = e.info[size_t(i)];
    ASErr err = kNoErr;
    if (a.artType == barcodeArtType) err = fillBarcodeEntry(e, i, field, rep);
    else if (a.artType == kPlacedArt || a.artType == kRasterArt) err = fillImageEntry(art, a, field, rep);
    else if (a.artType == kTextFrameArt) err = replaceTextObject_One(art, a, &field);
    if (err) return err;
  }
  return disposeBarcodeTemplates(e);
}

}  // namespace

// Text focus comes first, then the selection, and a new point text is made when there is neither.
// focus starts as false, so a failed query falls through to the selection. Only the selection path
// writes to the report.
ASErr generateObject_One(int64_t fieldNum, FillReport* report) {
  if (!g) return kBadParameterErr;
  FillReport scratch;
  FillReport& rep = report ? *report : scratch;
  AIBoolean focus = false;
  sAITextFrame->HasTextFocus(&focus);
  if (focus) return importIntoFocus(fieldNum);
  Entries e;
  const ASErr sel = getSelectedObjectsAfterNormalize(&e.sel.handle, &e.sel.count);
  // The host side can say "nothing selected" by an error code or by a zero count; both lead to a
  // new text, while other errors are returned.
  if (sel == kNothingSelectedErr || (sel == kNoErr && e.sel.count == 0)) return importIntoNewText(fieldNum);
  if (sel) return sel;
  return importIntoSelection(e, fieldNum, rep);
}

}  // namespace quox
