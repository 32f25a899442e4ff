// The serial mode's objects: start data, selection display, assignment, data file.
#include "merge/panel/serial_bc_logic.h"

#include <cstring>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/charset.h"
#include "foundation/host_glue.h"
#include "foundation/quox_globals.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AIPlaced.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/assign_display.h"
#include "merge/engine/assign_objects.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/replace_art.h"
#include "merge/engine/serial_mode.h"
#include "merge/engine/template_art.h"
#include "merge/panel/panel_messages.h"
#include "shell/error_report.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox {

// Reads and writes the serial data kept on the selected objects. getParamsFromTags reads one
// object and serves two callers: readSerialSelection, which only looks, and
// writeSerialDataFileForSelection, which also renumbers the tags to match the columns it writes.
// writeSerialAssignment sets or removes those tags. The flag below passes from the last object
// read to the next assignment, which shows a notice when it is set. The store and restore pair
// keeps the global data-file state that a run overwrites.
bool gIncludeCD_f = false;

namespace {

constexpr ASErr kLinkNotFoundErr = MakeFourCC("LiNF");
constexpr size_t kMaxStartBytes = 65536;
constexpr size_t kMaxImageNameBytes = 1023;

// Cut at a whole UTF-8 character.
void cutUTF8(std::string& s, size_t max) {
  if (s.size() <= max) return;
  // Steps back while the first byte to be dropped is a continuation byte. Two three-byte
  // characters cut to 4 bytes give 3, which keeps the first character whole.
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
}

std::string asUTF8(const std::string& text) {
  // Text that is already UTF-8 must not be converted a second time.
  if (text.empty() || isUTF8String(text.c_str(), true)) return text;
  // A half-width katakana is one byte in Shift JIS and three in UTF-8, so ten bytes may need 30
  // and the terminator.
  std::vector<char> buf(text.size() * 3 + 1);
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  DataText_To_UTF8(buf.data(), buf.size(), false, g ? g->foundationFields.textEncoding : 256);
  return buf.data();
}

ASErr imageFileName(AIArtHandle art, int16_t type, std::string& name) {
  ai::FilePath file;
  const ASErr err = type == ::kPlacedArt ? sAIPlaced->GetPlacedFileSpecification(art, file)
                                         : sAIRaster->GetRasterFileSpecification(art, file);
  if (err) return err;
  if (file.IsEmpty()) return kLinkNotFoundErr;
  // The start data of an image is its file name without the folder.
  name = file.GetFileName();
  cutUTF8(name, kMaxImageNameBytes);
  return kNoErr;
}

// The selected assignable objects; false (nothing to do) on an error or none.
bool selectedAssignable(std::vector<AIArtHandle>& arts) {
  // An error and an empty selection look the same to the callers, which then do nothing.
  return selectedAssignObjects(arts) == kNoErr && !arts.empty();
}

// Removes the serial keys from the selection, asking once when several objects are
// selected.
void removeSerialAssignment() {
  std::vector<AIArtHandle> arts;
  if (!selectedAssignable(arts)) return;
  bool asked = false;
  for (AIArtHandle art : arts) {
    AIBoolean has = false;
    // Objects without the key are passed over before the question, so it is not asked when there
    // is nothing to remove.
    if (sAITag->HasTag(art, kAssignTagKey_S, &has) || !has) continue;
    if (arts.size() > 1 && !asked) {
      asked = true;
      // The question comes at the first tagged object, before any deletion, so a "no" leaves the
      // whole selection unchanged.
      if (!sAIUser->YesNoAlert(panelMessage(PanelMessage::RemoveAssignQuestion))) return;
    }
    if (sAITag->DeleteTag(art, kAssignTagKey_S)) return;
    // The step tag is looked for first because page-number assignments are written without one.
    AIBoolean hasDelta = false;
    if (sAITag->HasTag(art, kAssignTagKey_Delta, &hasDelta) == kNoErr && hasDelta &&
        sAITag->DeleteTag(art, kAssignTagKey_Delta))
      return;
  }
}

// One object's serial tags; the object gets nothing when it cannot take the role.
ASErr tagSerialObject(AIArtHandle art, const char* step, int16_t role, bool adjust) {
  // Earlier assignments go first, even when the object turns out below to be unable to take the
  // new role.
  if (ASErr err = removeAssignedAllTags(art)) return err;
  int16_t type = 0;
  if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
  // Text inside a barcode is left out; the barcode is tagged on its parent group instead.
  const bool barcodeText = type == ::kTextFrameArt && isBarcodeGroup(art);
  std::string value = makeAssignTagValue_Serial(role, "");
  bool takes = false;
  if (type == ::kTextFrameArt && !barcodeText) {
    if (adjust) {
      if (ASErr err = appendAdjustTextTag(art, value)) return err;
    }
    takes = true;
  } else if (role == kRoleData) {
    // Barcodes and images take only kRoleData; the page-number roles are for plain text.
    takes = (type == ::kGroupArt && isParentBarcodeGroup(art)) || type == ::kPlacedArt || type == ::kRasterArt;
  }
  if (!takes) return kNoErr;
  if (ASErr err = sAITag->SetTag(art, kAssignTagKey_S, kTagString, value.c_str())) return err;
  // Only counted data has a step, so the other roles get no step tag.
  if (role == kRoleData) return sAITag->SetTag(art, kAssignTagKey_Delta, kTagString, step);
  return kNoErr;
}

}  // namespace

ASErr getParamsFromTags(AIArtHandle art, std::string& startOut, std::string& stepOut, long fieldIndex,
                        int16_t* kindOut, std::string* tagOut) {
  // Cleared on each call, so a check digit found in one barcode does not carry over to the next
  // object.
  gIncludeCD_f = false;
  startOut.clear();
  stepOut.clear();
  *kindOut = kSerialNone;
  int16_t type = 0;
  if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
  if (type == ::kGroupArt && isParentBarcodeGroup(art)) {
    bool userCD = false;
    if (ASErr err = getBarcodeDataFromTag(art, startOut, &userCD)) return err;
    gIncludeCD_f = userCD;
    *kindOut = kSerialBarcode;
  } else if (type == ::kPlacedArt || type == ::kRasterArt) {
    if (ASErr err = imageFileName(art, type, startOut)) return err;
    *kindOut = kSerialImage;
  } else if (type == ::kTextFrameArt) {
    startOut = textFrameContents(art);
    cutUTF8(startOut, kMaxStartBytes);
    *kindOut = kSerialText;
  } else {
    // An object of another type is no error; callers recognise it by kSerialNone.
    if (tagOut) tagOut->clear();
    return kNoErr;
  }
  // The step is returned even when the object has no serial assignment.
  if (const char* step = assignTagValue(art, kAssignTagKey_Delta)) stepOut = step;
  if (tagOut) tagOut->clear();
  const char* value = assignTagValue(art, kAssignTagKey_S);
  if (!value) return kNoErr;
  // A negative index only reads; from here on the object's own tag is rewritten.
  if (fieldIndex < 0) {
    if (tagOut) *tagOut = value;
    return kNoErr;
  }
  const std::string numbered = numberSerialAssignValue(value, fieldIndex);
  return sAITag->SetTag(art, kAssignTagKey_S, kTagString, numbered.c_str());
}

bool changeData(std::string& text) {
  // "A-0129" becomes "A-0000". Working by bytes is enough, as neither UTF-8 nor Shift JIS uses the
  // codes of ASCII digits inside a multi-byte character.
  for (char& c : text)
    if (c >= '0' && c <= '9') c = '0';
  return true;
}

ASErr readSerialSelection(SerialSelection& out) {
  out = SerialSelection{};
  // The -1 values mark the members as not set until a tag is parsed.
  out.parsedTag.recNum = -1;
  out.parsedTag.fieldNum = -1;
  out.parsedTag.textType = -1;
  out.parsedTag.opt.adjustMode = -1;
  std::vector<AIArtHandle> arts;
  if (ASErr err = selectedAssignObjects(arts)) return err;
  int16_t role = kRoleNone;
  if (arts.empty()) {
    out.parsedTag.role = role;
    return kNoErr;
  }
  // counted is the number of objects the page should reckon with, tagged those whose assignment
  // was accepted in the walk. Together they choose the display after the loop.
  int counted = 0, tagged = 0;
  int16_t taggedRole = kRoleNone;
  bool difference = false, complete = true, parsed = false, lastUntagged = false;
  std::string previous, start, step, value;
  for (size_t i = 0; i < arts.size(); ++i) {
    int16_t kind = kSerialNone;
    if (ASErr err = getParamsFromTags(arts[i], start, step, -1, &kind, &value)) return err;
    if (kind == kSerialNone) continue;
    // Overwritten in each round, so the last object read supplies the start data shown.
    out.start = start;
    out.step = step;
    if (value.empty()) {
      ++counted;
      lastUntagged = true;
    } else {
      lastUntagged = false;
      int16_t textType = -1;
      if (kind == kSerialText) getTextType_common(arts[i], &textType);
      LayoutSpec parsedTag = out.parsedTag;
      parsedTag.textType = textType;
      parseTag_Lay(value, parsedTag, false);
      parsedTag.fieldNum = -1;
      out.parsedTag = parsedTag;
      parsed = true;
      // An untagged object leaves previous empty, so a tagged one after it also counts as
      // different.
      if (counted > 0 && value != previous) {
        // The object that differs counts: the page shows several objects, not one. The
        // tagged objects before it share one role (a second role ends the walk below),
        // so the role shown is this object's.
        difference = true;
        complete = false;
        ++counted;
        role = parsedTag.role;
        break;
      }
      if (tagged > 0 && parsedTag.role != taggedRole) {
        complete = false;
        role = kRoleNone;
        break;
      }
      ++tagged;
      ++counted;
      taggedRole = parsedTag.role;
      role = parsedTag.role;
    }
    // The objects within a barcode are jumped over; otherwise one barcode would count as several
    // objects.
    if (kind == kSerialBarcode) {
      int32_t skip = 0;
      skipChildren_forAssignable(arts[i], skip);
      i += size_t(skip);
    }
    previous = value;
  }
  if (complete && parsed) out.assign = assignTagInfo(out.parsedTag);
  if (counted == 1) {
    // Without a stored step the page offers the start data with its digits at zero, so "A-0129"
    // gives "A-0000".
    if (out.step.empty()) {
      out.step = out.start;
      changeData(out.step);
    }
    out.start = asUTF8(out.start);
    out.step = asUTF8(out.step);
    // Only a single object gives a start and step that can be edited as they stand.
    out.valid = true;
    if (lastUntagged || tagged == 0) {
      out.assign = "...";
      role = kRoleData;
    }
  } else if (counted >= 2) {
    // Steps of several objects cannot be shown as one, so a fixed text takes their place.
    out.step = kSeveralSelected;
    out.start = asUTF8(out.start);
    // Also true for an untagged object followed by a tagged one, because the walk stops before
    // counting the second as tagged.
    if (tagged == 0) {
      out.assign = "...";
      role = kRoleData;
    } else if (difference) {
      out.assign = "?";
    }
  } else {
    out.assign.clear();
  }
  out.parsedTag.role = role;
  return kNoErr;
}

void writeSerialAssignment(const char* step, int16_t role, bool adjust) {
  if (role >= 0 && step) {
    // Remembered even when no object is tagged, since later runs take their text fitting from it.
    if (g) g->adjustTextS_f = adjust;
    std::vector<AIArtHandle> arts;
    // Counting needs a step, page numbers do not. An empty step with kRoleData leaves the tags
    // alone, whereas a null step goes to the removal below.
    const bool writes = role != kRoleData || *step;
    if (writes && selectedAssignable(arts)) {
      ASErr err = kNoErr;
      for (AIArtHandle art : arts)
        if ((err = tagSerialObject(art, step, role, adjust))) break;
      // The first failure ends the loop; objects tagged before it keep their new tags.
      if (err)
        zlm::report_error(err);
      else if (gIncludeCD_f)
        sAIUser->MessageAlert(panelMessage(PanelMessage::UserCheckDigit));
    } else if (!writes && gIncludeCD_f) {
      sAIUser->MessageAlert(panelMessage(PanelMessage::UserCheckDigit));
    }
  } else {
    removeSerialAssignment();
  }
  setUndoText_zlm(kSerialModeName, true, false);
}

void storeRestoreLayoutGlobals::store(const QuoxGlobals& gb) {
  // Only the pointer is kept, so the block it points to must outlive the run.
  mergeBCParams = gb.mergeBCParams;
  startRecNum = gb.startRecNum;
  // The size is that of the member array, 1025 bytes, so the global path buffer must be at least
  // as large.
  std::memcpy(dataFilePath, gb.dataFilePath, sizeof dataFilePath);
  dataEnd_f = gb.dataEnd_f;
  dataFilePos = gb.dataFilePos;
  separatorKind = gb.separatorKind;
}

void storeRestoreLayoutGlobals::restore(QuoxGlobals& gb) const {
  gb.mergeBCParams = mergeBCParams;
  gb.startRecNum = startRecNum;
  std::memcpy(gb.dataFilePath, dataFilePath, sizeof dataFilePath);
  gb.dataEnd_f = dataEnd_f;
  gb.dataFilePos = dataFilePos;
  gb.separatorKind = separatorKind;
}

ASErr writeSerialDataFileForSelection(const std::string& path, int64_t recordCount) {
  // Brings the run's flag in line with the serial setting.
  if (g) g->adjustText_f = g->adjustTextS_f;
  std::vector<AIArtHandle> arts;
  ASErr err = selectedAssignObjects(arts);
  if (!err && arts.empty()) err = kNothingSelectedErr;
  std::vector<std::string> starts, steps;
  for (size_t i = 0; !err && i < arts.size(); ++i) {
    std::string start, step;
    int16_t kind = kSerialNone;
    // The number of columns gathered so far is the index of the next one: with two in place the
    // index is 2 and the tag is renumbered for field 3.
    if ((err = getParamsFromTags(arts[i], start, step, long(starts.size()), &kind, nullptr))) break;
    if (kind == kSerialBarcode) {
      int32_t skip = 0;
      skipChildren_forAssignable(arts[i], skip);
      // The loop's own step then moves past the barcode itself.
      i += size_t(skip);
    }
    if (start.empty() && step.empty()) continue;
    // The descriptors may make the code longer than the text read: the string grows.
    ctrlCodeToDescriptor_Lay(start);
    // Start and step are added together, so equal positions in both lists belong to the same
    // object. Untagged objects with data take a column too.
    starts.push_back(std::move(start));
    steps.push_back(std::move(step));
  }
  // No file is written after an error, though tags of objects already visited stay renumbered.
  if (!err) err = updateSerialDataFile(starts, steps, recordCount, path);
  if (g) g->textEdited_f = 0;
  return err;
}

}  // namespace quox
