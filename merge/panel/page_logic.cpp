// The scattered-record mode's assignments on the selected objects.
#include "merge/panel/page_logic.h"

#include <cstring>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/assign_display.h"
#include "merge/engine/assign_objects.h"
#include "merge/engine/scattered_run.h"
#include "merge/engine/template_art.h"
#include "merge/panel/panel_messages.h"
#include "merge/panel/serial_bc_logic.h"
#include "shell/error_report.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox {
namespace {

// Writes, removes, renumbers and reads back the tag stored under kAssignTagKey_P, whose value is a
// record number, a dash, a field number and optional suffixes. The objects come from
// selectedAssignObjects. Renumbering and reading pass them through entryOf, so that a barcode's
// inner parts are not taken for objects of their own. assignPageField leaves its options in the
// global block g, where tagPageObject picks up the dup setting, and the record number is shared
// the same way as g->pageRecNum.
constexpr size_t kShownValueBytes = 31;

// What an entry of the assignable list is to the scattered page: a barcode group
// (its texts and groups passed over), another assignable object, or nothing.
enum class Entry { Barcode, Object, Skip };
// Moves i itself when arts[i] is a barcode, so a caller must take arts[i] before the call. With a
// barcode at index 2 and a skip of 3, i leaves as 5 and the caller's own ++i goes on at 6.
ASErr entryOf(const std::vector<AIArtHandle>& arts, size_t& i, Entry& entry) {
  int16_t type = 0;
  if (ASErr err = sAIArt->GetArtType(arts[i], &type)) return err;
  entry = Entry::Skip;
  if (type == ::kGroupArt) {
    if (!isBarcodeGroup(arts[i])) return kNoErr;
    int32_t skip = 0;
    if (ASErr err = skipTextAndGroupInBarcode(arts[i], skip)) return err;
    entry = Entry::Barcode;
    // The barcode's own entries follow it in the list; the caller resumes past them.
    i += size_t(skip);
  } else if (type == ::kPlacedArt || type == ::kRasterArt || type == ::kTextFrameArt) {
    entry = Entry::Object;
  }
  return kNoErr;
}

ASErr tagPageObject(AIArtHandle art, const std::string& value, bool adjust) {
  if (ASErr err = removeAssignedAllTags(art)) return err;
  int16_t type = 0;
  if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
  std::string v = value;
  if (type == ::kTextFrameArt) {
    if (isBarcodeGroup(art)) return kNoErr;
    // The flag is read from g, so assignPageField has to store it before tagging. The "*" goes on
    // ahead of the fit suffix, and text frames alone get either.
    if (g && g->dupTemplateForNullField_f) v += "*";
    if (adjust) {
      if (ASErr err = appendAdjustTextTag(art, v)) return err;
    }
  } else if (!((type == ::kGroupArt && isParentBarcodeGroup(art)) || type == ::kPlacedArt || type == ::kRasterArt)) {
    // Art of another kind ends here without a new tag; this is no error, so the walk over the
    // selection goes on.
    return kNoErr;
  }
  return sAITag->SetTag(art, kAssignTagKey_P, kTagString, v.c_str());
}

}  // namespace

void assignPageField(long fieldIndex, bool adjust, bool dup) {
  if (!g) return;
  g->adjustTextP_f = adjust;
  g->dupTemplateForNullField_f = dup;
  std::vector<AIArtHandle> arts;
  if (selectedAssignObjects(arts) || arts.empty()) return;
  // fieldIndex counts from 0 and the tag from 1: pageRecNum 5 with fieldIndex 2 gives "5-3".
  const std::string value = std::to_string(g->pageRecNum) + "-" + std::to_string(fieldIndex + 1);
  for (AIArtHandle art : arts) {
    // The first failure ends the walk, and the objects before it keep their new tags.
    if (ASErr err = tagPageObject(art, value, adjust)) {
      zlm::report_error(err);
      return;
    }
  }
}

void removePageAssignment() {
  std::vector<AIArtHandle> arts;
  if (selectedAssignObjects(arts) || arts.empty()) return;
  bool asked = false;
  for (AIArtHandle art : arts) {
    AIBoolean has = false;
    if (sAITag->HasTag(art, kAssignTagKey_P, &has) || !has) continue;
    // Asked at the first tagged object, before anything is deleted, so answering no leaves the
    // selection as it was. A selection without tags raises no question.
    if (arts.size() > 1 && !asked) {
      asked = true;
      if (!sAIUser->YesNoAlert(panelMessage(PanelMessage::RemoveAssignQuestion))) return;
    }
    if (sAITag->DeleteTag(art, kAssignTagKey_P)) return;
  }
}

void exchangeAssignedRecNum(int64_t recNum) {
  if (!g) return;
  g->pageRecNum = recNum;
  std::vector<AIArtHandle> arts;
  if (selectedAssignObjects(arts) || arts.empty()) return;
  for (size_t i = 0; i < arts.size(); ++i) {
    AIArtHandle art = arts[i];
    Entry entry;
    if (entryOf(arts, i, entry)) return;
    if (entry == Entry::Skip) continue;
    const char* old = assignTagValue(art, kAssignTagKey_P);
    if (!old || !*old) continue;
    const char* dash = std::strchr(old, '-');
    if (!dash) return;
    // The text from the dash on is carried over unchanged: "5-3*" moved to record 8 becomes
    // "8-3*".
    const std::string value = std::to_string(recNum) + dash;
    if (sAITag->SetTag(art, kAssignTagKey_P, kTagString, value.c_str())) return;
  }
}

ASErr readPageSelection(PageSelection& out) {
  out = PageSelection{};
  // With -1 preset, a selection that yields no parsed tag fails the tests on recNum and fieldNum
  // below and leaves showRecord at 0.
  out.parsedTag.recNum = -1;
  out.parsedTag.fieldNum = -1;
  out.parsedTag.textType = -1;
  out.parsedTag.opt.adjustMode = -1;
  std::vector<AIArtHandle> arts;
  if (ASErr err = selectedAssignObjects(arts)) return err;
  std::string text;
  int counted = 0;
  bool parsed = false, differs = false;
  ASErr remembered = kNoErr;
  for (size_t i = 0; i < arts.size(); ++i) {
    AIArtHandle art = arts[i];
    Entry entry;
    if (ASErr err = entryOf(arts, i, entry)) return err;
    if (entry == Entry::Skip) continue;
    const char* raw = nullptr;
    const ASErr tagErr = sAITag->GetTag(art, kAssignTagKey_P, kTagString, &raw);
    // A missing tag is an ordinary state, handled below; another error ends the walk, and the
    // caller gets it with an empty text.
    if (tagErr && tagErr != kTagNotFoundErr) {
      text.clear();
      remembered = tagErr;
      break;
    }
    std::string value;
    if (tagErr || !raw) {
      // An untagged barcode counts towards valid but leaves text alone, while another untagged
      // object shows "...".
      if (entry == Entry::Barcode) {
        ++counted;
        continue;
      }
      value = "...";
    } else {
      value = raw;
      if (!value.empty()) {
        int16_t type = 0;
        sAIArt->GetArtType(art, &type);
        int16_t textType = -1;
        if (type == ::kTextFrameArt) getTextType_common(art, &textType);
        out.parsedTag.textType = textType;
        parseTag_Page(value, out.parsedTag);
        parsed = true;
      }
    }
    // Cut after parsing, so parsedTag comes from the whole value while the comparison below sees
    // the shortened one.
    if (value.size() > kShownValueBytes) value.resize(kShownValueBytes);
    if (counted > 0 && value != text) {
      text = "?";
      differs = true;
      break;
    }
    text = value;
    ++counted;
  }
  // Runs when the counted objects agree. A tag naming record 5, field 3 sets showRecord to 5 and
  // is then shown as the text of assignTagInfo; untagged objects end as "...".
  if (!differs && !remembered) {
    if (!text.empty() && out.parsedTag.recNum >= 1 && out.parsedTag.fieldNum >= 1)
      out.showRecord = out.parsedTag.recNum;
    else if (!text.empty() || counted > 0)
      text = "...";
    if (parsed && text != "...") text = assignTagInfo(out.parsedTag);
  }
  out.assign = text;
  out.valid = counted > 0;
  return remembered;
}

}  // namespace quox
