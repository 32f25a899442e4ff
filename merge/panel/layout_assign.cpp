// Record-layout assignments on the selection: writing, removing, reading back.
#include "merge/panel/layout_assign.h"

#include <cstring>

#include "foundation/art_tags.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_objects.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/template_art.h"
#include "merge/panel/panel_messages.h"
#include "shell/error_report.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox {
namespace {

// Turns a field number and a role into a tag on the selected objects, and turns such tags back
// into one state a page can show. Writing clears an object's old tags, builds a value that suits
// its art type and stores it; a negative role takes the removal path instead. Reading parses the
// tags one after the other and folds them into a single text and role, stopping early when objects
// disagree. Both directions use the key kAssignTagKey_L, and the writer passes one option to
// valueFor through the global block.
constexpr int16_t kRoleOfUIIndex[5] = {kRoleData, kRoleHeading, kRoleHeadingData, kRolePageNum, kRolePageNumMirror};

// A failed lookup, a null marker and a different marker text count as no.
bool isBarcodeParent(AIArtHandle art) {
  const char* marker = nullptr;
  return sAITag->GetTag(art, kBarcodeMarkerTag, kTagString, &marker) == kNoErr && marker &&
         std::strcmp(marker, kMarkerParent) == 0;
}

ASErr setValue(AIArtHandle art, const std::string& value) {
  return sAITag->SetTag(art, kAssignTagKey_L, kTagString, value.c_str());
}

// Removes the key from every collected object that has it; several objects are
// asked about once.
void removeAssignments(const ArtList& arts) {
  // The question waits for the first object that has the key, so a selection without assignments
  // brings no alert and a No leaves the tags as they were.
  bool asked = false;
  for (int32_t i = 0; i < arts.count; ++i) {
    AIArtHandle art = arts.items()[i];
    AIBoolean has = false;
    if (sAITag->HasTag(art, kAssignTagKey_L, &has) != kNoErr) return;
    if (!has) continue;
    if (arts.count > 1 && !asked) {
      if (!sAIUser->YesNoAlert(panelMessage(PanelMessage::RemoveAssignQuestion))) return;
      asked = true;
    }
    if (sAITag->DeleteTag(art, kAssignTagKey_L) != kNoErr) return;
  }
}

// The value one object gets, built anew for each; empty when it gets none.
ASErr valueFor(AIArtHandle art, int16_t type, int16_t role, long fieldIndex, const Params_TextAdjust* fit,
               std::string& value) {
  // Page numbers carry no field data, so they get neither the duplicate flag nor a place on images
  // and barcodes.
  const bool pageNumber = role == kRolePageNum || role == kRolePageNumMirror;
  value.clear();
  if (type == kTextFrameArt) {
    if (isBarcodeGroup(art)) return kNoErr;  // a barcode's own text
    // The tag counts fields from 1: list row 0 is written as field 1, and the -1 of a page number
    // without a chosen row as 0.
    value = makeAssignTagValue_Lay(role, int(fieldIndex + 1), !pageNumber && g->dupTemplateForNullField_f, "");
    if (fit) return appendAdjustTextTag(art, value, *fit);
    return kNoErr;
  }
  if (pageNumber) return kNoErr;  // page numbers go on texts only
  // A plain group gets no value; a group must be a barcode and carry the parent marker.
  if ((type == kGroupArt && isBarcodeGroup(art) && isBarcodeParent(art)) || type == kPlacedArt || type == kRasterArt)
    value = makeAssignTagValue_Lay(role, int(fieldIndex + 1), false, "");
  return kNoErr;
}

AssignTagInfoFields infoFields(const LayoutSpec& s) {
  AssignTagInfoFields f;
  f.recordNum = s.recNum;
  f.fieldNum = s.fieldNum;
  f.emptyOutput_f = s.dupTemplateForNullField != 0;
  f.textType = s.textType;
  f.textFitMode = s.opt.adjustMode;
  f.trackingMin = s.opt.trackingMin;
  f.trackingMax = s.opt.trackingMax;
  f.hrzScaleStart = s.opt.hScalingStart;
  f.shrinkOnly_f = s.opt.hScalingSmaller_f != 0;
  return f;
}

std::string describe(const LayoutSpec& parsedTag) {
  char text[256] = {};
  setupAssignTagInfoStr(infoFields(parsedTag), text, sizeof text);
  return text;
}

}  // namespace

int16_t getAssignRole(int16_t uiIndex) {
  return uiIndex >= 0 && uiIndex < 5 ? kRoleOfUIIndex[uiIndex] : int16_t(kRoleNone);
}

// Data, kRoleNone and unknown roles share index 0, so the result is a valid pop-up index but does
// not always lead back to the same role.
int16_t getAssignRoleUIIndex(int16_t role) {
  switch (role) {
    case kRoleHeading: return 1;
    case kRolePageNum: return 3;
    case kRolePageNumMirror: return 4;
    case kRoleHeadingData: return 2;
    default: return 0;
  }
}

void writeAssignments_Lay(long fieldIndex, int16_t role, bool adjust_f, bool dup_f) {
  const Params_TextAdjust settings = textFitSettings();
  writeAssignments_Lay(fieldIndex, role, adjust_f ? &settings : nullptr, dup_f);
}

void writeAssignments_Lay(long fieldIndex, int16_t role, const Params_TextAdjust* fit, bool dup_f) {
  ArtList arts;
  if (role < 0) {
    if (getAssignObject(arts, kArtSelected) == kNoErr) removeAssignments(arts);
    return;
  }
  // Both flags are set before the selection is collected, so they change even if nothing is
  // selected; valueFor reads the second one inside the loop.
  g->adjustTextL_f = fit != nullptr;
  g->dupTemplateForNullField_f = dup_f;
  if (getAssignObject(arts, kArtSelected) != kNoErr || arts.count == 0) return;
  for (int32_t i = 0; i < arts.count; ++i) {
    AIArtHandle art = arts.items()[i];
    int16_t type = kUnknownArt;
    ASErr err = sAIArt->GetArtType(art, &type);
    // After a failed GetArtType the type is still unknown; testing err first keeps that object
    // from being skipped and its error from being lost.
    if (!err && type != kTextFrameArt && type != kGroupArt && type != kPlacedArt && type != kRasterArt) continue;
    // Old tags go before the new value is known, so an object that valueFor gives nothing, such as
    // a plain group, ends up without an assignment.
    if (!err) err = removeAssignedAllTags(art);
    std::string value;
    if (!err) err = valueFor(art, type, role, fieldIndex, fit, value);
    if (!err && !value.empty()) err = setValue(art, value);
    if (err) {
      zlm::report_error(err);
      return;
    }
  }
}

ASErr readSelectionAssign_Lay(SelectionAssign& out, bool& filled) {
  filled = false;
  LayoutSpec parsedTag;
  parsedTag.recNum = -1;
  parsedTag.fieldNum = -1;
  parsedTag.textType = -1;
  parsedTag.dupTemplateForNullField = 0;
  parsedTag.opt.adjustMode = -1;
  ArtList arts;
  if (ASErr err = getAssignObject(arts, kArtSelected)) return err;

  ASErr status = kNoErr;
  std::string text;
  int32_t counted = 0;
  int16_t rolesSoFar = kRoleNone;  // the role of the objects counted so far
  int16_t roleSent = kRoleNone;
  bool parsed = false;
  bool walkEnded = false;  // ended early: steps 5 and 6 are passed over
  for (int32_t i = 0; i < arts.count && !walkEnded; ++i) {
    AIArtHandle art = arts.items()[i];
    int16_t type = kUnknownArt;
    if (ASErr err = sAIArt->GetArtType(art, &type)) {
      text.clear(), status = err;
      break;
    }
    const bool barcode = type == kGroupArt && isBarcodeGroup(art);
    if (barcode) {
      skipTextAndGroupInBarcode(art, i);
    } else if (type != kTextFrameArt && type != kPlacedArt && type != kRasterArt) {
      continue;
    }
    const char* raw = nullptr;
    const ASErr tagErr = sAITag->GetTag(art, kAssignTagKey_L, kTagString, &raw);
    if (tagErr && tagErr != kTagNotFoundErr) {
      text.clear(), status = tagErr;
      break;
    }
    std::string value;
    // A tag that exists but is empty passes both branches below: the object counts, with an empty
    // value and the role of those before it.
    int16_t role = rolesSoFar;
    if (tagErr == kTagNotFoundErr) {
      if (barcode) {
        // Counted as data; the text stays what it is.
        ++counted;
        rolesSoFar = kRoleData;
        continue;
      }
      // An untagged object takes part as "..." with the data role, so a tagged text followed by an
      // untagged one differs and ends in "?".
      value = "...";
      role = kRoleData;
    } else if (raw && *raw) {
      value = raw;
      if (type == kTextFrameArt) {
        int16_t textType = -1;
        parsedTag.textType = getTextType_common(art, &textType) == kNoErr ? textType : -1;
      } else {
        parsedTag.textType = -1;
      }
      parseTag_Lay(value, parsedTag, false);
      parsed = true;
      role = parsedTag.role;
      // A heading followed by a data object stops here: the text describes the data object and the
      // role goes out as kRoleNone.
      if (counted > 0 && rolesSoFar != kRoleNone && rolesSoFar != role) {
        text = describe(parsedTag);
        roleSent = kRoleNone;
        walkEnded = true;
        ++counted;
        break;
      }
    }
    if (counted == 0) {
      // Only the first 31 bytes are compared; values that differ further on count as equal.
      text = value.substr(0, 31);
    } else if (value.substr(0, 31) != text) {
      text = "?";
      roleSent = role;
      walkEnded = true;
    }
    ++counted;
    rolesSoFar = role;
  }
  if (!walkEnded) {
    roleSent = rolesSoFar;
    if (status == kNoErr) {
      // No field was parsed although there is text: the objects were untagged. The last branch
      // covers counted objects that left the text empty, such as a lone untagged barcode.
      if (!text.empty() && parsedTag.fieldNum < 0) {
        text = "...";
      } else if (!text.empty()) {
        roleSent = parsedTag.role;
      } else if (counted > 0) {
        text = "...";
      }
    }
    if (parsed) text = describe(parsedTag);
  }
  // Must come before the copy into out, which would otherwise carry the role of the last parsed
  // tag instead of the merged one.
  parsedTag.role = roleSent;
  out.fieldIndex = int16_t(parsedTag.fieldNum - 1);
  out.text = text;
  out.valid = counted > 0;
  out.parsedTag = parsedTag;
  filled = true;
  return status;
}

}  // namespace quox
