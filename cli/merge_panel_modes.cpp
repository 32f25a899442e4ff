// Serial and scattered-record assignments through the data-merge pages.
#include "cli/merge_panel_modes.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "cli/merge_host.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/run_support.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "shell/plugin.h"

namespace quox::cli {
namespace {

constexpr int16_t kSerialMode = 0, kScatteredMode = 2;
// The data file lacks the record or the field asked for.
constexpr ASErr kNoSuchFieldErr = MakeFourCC("!fLd");

// Both numbers count from 1 once parsed; the zeros are just the state before parsing.
struct RecordField {
  long long rec = 0, field = 0;
};
// Splits at the first colon and takes digits only on both sides, so "12:3" gives record 12, field
// 3, while "12:", ":3", "1:2:3" and "-1:3" are all refused. rf is written only after the text has
// passed these checks, but before the range check, so its values count only when the result is
// true.
bool parseRecordField(const std::string& text, RecordField& rf) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string rec = text.substr(0, colon), field = text.substr(colon + 1);
  // The length limits keep atoll far from overflow; they don't replace the range check below.
  // "9999999999" has ten digits and passes here, then fails against 2147483647.
  if (rec.find_first_not_of("0123456789") != std::string::npos ||
      field.find_first_not_of("0123456789") != std::string::npos || rec.size() > 10 || field.size() > 5)
    return false;
  rf.rec = std::atoll(rec.c_str());
  rf.field = std::atoll(field.c_str());
  return rf.rec >= 1 && rf.rec <= 2147483647LL && rf.field >= 1 && rf.field <= kMaxFieldNum;
}

void refuse(MergeOutcome& out, ASErr status, const std::string& why) {
  out.status = status;
  out.why = why;
}

// The objects named (art names; every name must be found), in document order.
bool findNamed(const std::vector<std::string>& names, std::vector<AIArtHandle>& arts, MergeOutcome& out) {
  AIMatchingArtSpec any{kAnyArt, 0, 0};
  ArtList list;
  if (ASErr err = sAIMatchingArt->GetMatchingArt(&any, 1, &list.handle, &list.count)) {
    refuse(out, err, "the template's objects could not be read");
    return false;
  }
  // Names are ticked off in a set because several objects may share one name: all of them are
  // taken, and the name counts as found.
  std::set<std::string> found;
  for (int32_t i = 0; i < list.count; ++i) {
    ai::UnicodeString name;
    AIBoolean isDefault = true;
    // A default name is one the object was not given by a user, so it can't be matched with
    // --object.
    if (sAIArt->GetArtName(list.items()[i], name, &isDefault) != kNoErr || isDefault) continue;
    const std::string n = name.as_UTF8();
    if (std::find(names.begin(), names.end(), n) == names.end()) continue;
    arts.push_back(list.items()[i]);
    found.insert(n);
  }
  // The first missing name in the order given is the one reported. arts may already hold the other
  // matches by then, so the caller must stop on false.
  for (const std::string& n : names) {
    if (!found.count(n)) {
      refuse(out, kNothingSelectedErr, noObjectNamed(n));
      return false;
    }
  }
  return true;
}

void selectOnly(const std::vector<AIArtHandle>& arts) {
  sAIMatchingArt->DeselectAll();
  for (AIArtHandle a : arts) sAIArt->SetArtUserAttr(a, kArtSelected, kArtSelected);
  // The page shows the selection as the selection-change notification would make it.
  if (gPlugin && gPlugin->khCtrlr) gPlugin->khCtrlr->SendAssignInfo(true);
}

// Turns a refused page step into the run's outcome, with the page's own message in brackets after
// why. Callers chain these calls with ||, so the first refusal ends the chain and its reason is
// the one kept.
bool act(ui::Outcome o, MergeOutcome& out, const std::string& why, ASErr status = kNothingSelectedErr) {
  if (o) return true;
  refuse(out, status, why + " (" + o.message + ")");
  return false;
}
ui::View* control(const char* id) { return ui::drive::find(id); }

ai::UnicodeString nameOf(AIArtHandle art) {
  ai::UnicodeString name;
  sAIArt->GetArtName(art, name, nullptr);
  return name;
}

// Stops at the first object that refuses. Objects before it are already assigned in the open
// document, but the status set here keeps runModeAssignment from having it written.
void assignSerial(const std::string& step, const std::vector<AIArtHandle>& arts, MergeOutcome& out) {
  // The page assigns one selected object at a time: several show no single step.
  for (AIArtHandle art : arts) {
    selectOnly({art});
    const std::string name = nameOf(art).as_UTF8();
    if (!act(ui::drive::choose(control("assignRolePop"), "#0"), out, name + " cannot take serial data") ||
        !act(ui::drive::type(control("stepData"), step), out, "the step could not be typed") ||
        !act(ui::drive::click(control("setAssignBtn")), out, name + " cannot take serial data"))
      return;
    // The click can succeed without the object taking anything, so the tag itself is what decides.
    if (!assignedWithin(art, kAssignTagKey_S)) {
      refuse(out, kNothingSelectedErr, name + " cannot take serial data (a text, image or barcode can)");
      return;
    }
    ++out.records;
  }
}

// The order matters: the file must be open before a record can be shown, and the record must be
// shown before its field row can be selected. The assign button then acts on the selected objects
// and the selected row together.
void assignRecord(const MergeArgs& a, const RecordField& rf, const std::vector<AIArtHandle>& arts,
                  MergeOutcome& out) {
  // The path is queued before the click because the file chooser opens during the click and takes
  // its answer from the responder.
  if (auto* q = dynamic_cast<ui::QueuedResponder*>(&ui::responder())) q->pushPath(a.dataPath);
  if (!act(ui::drive::click(control("selectFileBtn")), out, "the data file could not be opened")) return;
  if (encodingShownOnPage().empty()) {
    refuse(out, kDataOpenErr, a.dataPath + " could not be read");
    return;
  }
  selectOnly(arts);
  if (!act(ui::drive::type(control("pageNum"), std::to_string(rf.rec)), out, "the record could not be shown")) return;
  // Past the end of the data the record list shows the last record.
  auto* shown = dynamic_cast<ui::Control*>(control("pageNum"));
  // With ten records, typing 12 leaves 10 in the box; comparing the box with the number typed
  // catches that before a field of the wrong record is assigned.
  if (!shown || shown->stringValue() != std::to_string(rf.rec)) {
    refuse(out, kNoSuchFieldErr, "the data file has no record " + std::to_string(rf.rec));
    return;
  }
  // Rows count from 0 and fields from 1, so field 3 is row 2.
  if (!act(ui::drive::selectRow(control("table"), long(rf.field - 1)), out,
           "record " + std::to_string(rf.rec) + " has no field " + std::to_string(rf.field), kNoSuchFieldErr) ||
      !act(ui::drive::click(control("setAssignBtn")), out, "the objects cannot take a record assignment"))
    return;
  for (AIArtHandle art : arts)
    if (assignedWithin(art, kAssignTagKey_P)) ++out.records;
}

// Removes the mode's assignment from all the objects in one go. The count is of objects without
// the key afterwards, so one that never had an assignment is counted too.
void unassign(int16_t mode, const std::vector<AIArtHandle>& arts, MergeOutcome& out) {
  selectOnly(arts);
  const char* key = mode == kSerialMode ? kAssignTagKey_S : kAssignTagKey_P;
  ui::View* reset = control("resetAssignBtn");
  auto* button = dynamic_cast<ui::Control*>(reset);
  if (button && button->isEnabled() && !button->isHiddenOrHasHiddenAncestor()) {
    if (!act(ui::drive::click(reset), out, "the assignments could not be removed")) return;
  } else if (gPlugin && gPlugin->khCtrlr) {
    // Without a data file the scattered page cannot show the selection; its
    // controller removes the assignments all the same.
    auto* ctrlr = dynamic_cast<KumihanCtrlr*>(gPlugin->khCtrlr);
    if (ctrlr) ctrlr->setAssignA(-1, 0, 0, 0);
  }
  for (AIArtHandle art : arts)
    if (!assignedWithin(art, key)) ++out.records;
}

}  // namespace

bool isModeAssignment(const MergeArgs& a) { return a.assignSerial.has_value() || a.assignRecord.has_value() || a.unassign; }

// Returns the first problem found, or "" when the options go together. runModeAssignment relies on
// this having passed: it parses the record again without looking at the result.
std::string checkModeAssignment(const MergeArgs& a) {
  if (int(a.assignSerial.has_value()) + int(a.assignRecord.has_value()) + int(a.unassign) > 1)
    return "choose one of --assign-serial, --assign-record and --unassign";
  if (a.objects.empty()) return "--object NAME is required: the objects to assign";
  if (a.output.empty()) return "-o is required (the template itself is never written)";
  if (a.assignSerial && a.assignSerial->find_first_of("0123456789") == std::string::npos)
    return "--assign-serial takes a step with at least one digit (e.g. 1 or No.0001)";
  RecordField rf;
  if (a.assignRecord && !parseRecordField(*a.assignRecord, rf))
    return "--assign-record takes RECORD:FIELD (record from 1, field from 1 to 32767)";
  if (a.assignRecord && a.dataPath.empty()) return "--assign-record needs --data: the record list shows its fields";
  // Equal means both or neither was given, and either way the mode to clear is undecided.
  if (a.unassign && a.serial == a.scattered) return "--unassign needs --serial or --scattered: whose assignment goes";
  return "";
}

// Names are resolved before the page opens, so a wrong name ends the run with nothing touched.
void runModeAssignment(const MergeArgs& a, MergeOutcome& out) {
  std::vector<AIArtHandle> arts;
  if (!findNamed(a.objects, arts, out)) return;
  // --assign-record and --unassign with --scattered use the scattered page; --assign-serial and
  // --unassign with --serial use the serial one.
  const int16_t mode = a.assignRecord || (a.unassign && a.scattered) ? kScatteredMode : kSerialMode;
  if (!gPlugin || gPlugin->ShowKumihanPanel(mode, true) != kNoErr || !gPlugin->khCtrlr) {
    refuse(out, kBadParameterErr, "the data-merge page could not be opened");
    return;
  }
  if (a.assignSerial) {
    assignSerial(*a.assignSerial, arts, out);
  } else if (a.assignRecord) {
    RecordField rf;
    parseRecordField(*a.assignRecord, rf);
    assignRecord(a, rf, arts, out);
  } else {
    unassign(mode, arts, out);
  }
  sAIMatchingArt->DeselectAll();
  // The document is written only when no step was refused, so a partly assigned template never
  // reaches -o.
  out.writeDocument = out.status == kNoErr;
}

std::string modeAssignmentSummary(const MergeArgs& a, const MergeOutcome& out) {
  return "quox merge: " + std::to_string(out.records) + (out.records == 1 ? " object " : " objects ") +
         (a.unassign ? "unassigned" : "assigned");
}

}  // namespace quox::cli
