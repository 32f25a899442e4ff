// `quox merge` through the record-layout page: runs, assignments and listings.
#include "cli/merge_panel_layout.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>

#include "cli/merge_host.h"
#include "host/app/host.h"
#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "merge/engine/assign_display.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/data_file.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/page_run.h"
#include "merge/engine/record_fill.h"
#include "merge/panel/layout_assign.h"
#include "merge/panel/layout_ctrlr.h"
#include "merge/panel/layout_view.h"
#include "merge/panel/page_logic.h"
#include "merge/panel/serial_bc_logic.h"
#include "shell/menus.h"
#include "shell/error_report.h"
#include "shell/plugin.h"

namespace quox::cli {
namespace {

// Drives the record-layout page one user event at a time; the first refusal is kept.
class PageDriver {
 public:
  PageDriver(host::Host& host, MergeOutcome& out) : host_(host), out_(out) {}

  bool ok() const { return ok_; }
  bool event(const std::function<ASErr()>& f) {
    if (!ok_) return false;
    if (ASErr err = host_.runEvent(f)) return fail(err, "");
    return true;
  }
  bool act(const std::string& id, const std::function<ui::Outcome(ui::View*)>& f) {
    if (!ok_) return false;
    ui::Outcome result;
    const ASErr err = host_.runEvent([&] {
      ui::View* v = ui::drive::find(id);
      result = v ? f(v) : ui::Outcome::fail("no control " + id);
      return kNoErr;
    });
    // Memory that ran out in the page's run is the run's failure, whatever the page shows.
    if (err == kOutOfMemoryErr) return fail(err, "");
    return result.ok || fail(kBadParameterErr, "the record-layout page refused " + id + ": " + result.message);
  }
  bool type(const std::string& id, const std::string& text) {
    return act(id, [&](ui::View* v) { return ui::drive::type(v, text); });
  }
  bool click(const std::string& id) {
    return act(id, [](ui::View* v) { return ui::drive::click(v); });
  }
  bool choose(const std::string& id, const std::string& item) {
    return act(id, [&](ui::View* v) { return ui::drive::choose(v, item); });
  }
  bool setCheck(const std::string& id, bool on) {
    return act(id, [&](ui::View* v) {
      auto* b = dynamic_cast<ui::Button*>(v);
      return b && (b->state() == 1) == on ? ui::Outcome{} : ui::drive::click(v);
    });
  }
  bool fail(ASErr status, const std::string& why) {
    ok_ = false;
    out_.status = status;
    if (!why.empty()) out_.why = why;
    return false;
  }

 private:
  host::Host& host_;
  MergeOutcome& out_;
  bool ok_ = true;
};

LayoutCtrlr* layoutCtrlr() { return gPlugin ? dynamic_cast<LayoutCtrlr*>(gPlugin->khCtrlr) : nullptr; }
BarcodeQUOX5_LayoutViewController* layoutPage() { return layoutCtrlr() ? layoutCtrlr()->layoutPage() : nullptr; }

// The mode's menu command.
bool openLayoutPage(host::Host& host, PageDriver& d) {
  if (!d.event([&] { return host.chooseMenuItem(KumihanMenuItemStr[1]); })) return false;
  return layoutPage() || d.fail(kBadParameterErr, "the record-layout page did not open");
}

// Points as typed, exactly enough for the page to keep the value.
std::string points(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4fpt", v);
  return text;
}

// The page keeps lengths at four decimals.
bool near(double a, double b) { return std::fabs(a - b) <= 0.00005 + 1e-9; }

// The arrangement typed into the page, level by level as a person fills it.
bool typeArrangement(PageDriver& d, const _Params_Lay_& want) {
  d.setCheck("drawOutline_f", false);
  d.setCheck("fixedSpan_f", false);
  d.type("hrzCount", std::to_string(want.hrzCount));
  d.type("vrtCount", std::to_string(want.vrtCount));
  d.type("hrzUSize", points(want.hrzUSize));
  d.type("vrtUSize", points(want.vrtUSize));
  d.type("hrzGap", points(want.hrzGap));
  d.type("vrtGap", points(want.vrtGap));
  d.choose("packStyle", "#" + std::to_string(want.packStyle));
  d.setCheck("multiLayout_f", want.multiLayout_f != 0);
  if (want.multiLayout_f) {
    d.setCheck("fixedSpan_f2", false);
    d.type("hrzCount2", std::to_string(want.hrzCount2));
    d.type("vrtCount2", std::to_string(want.vrtCount2));
    d.type("hrzGap2", points(want.hrzGap2));
    d.type("vrtGap2", points(want.vrtGap2));
    d.choose("packStyle2", "#" + std::to_string(want.packStyle2));
  }
  d.setCheck(want.multiLayout_f ? "skewers_f2" : "skewers_f", want.skewers_f != 0);
  d.setCheck("remainAssign_f", want.remainAssign_f != 0);
  d.type("maxPageCount", std::to_string(want.maxPageCount));
  if (!d.ok()) return false;
  const _Params_Lay_& lay = *layoutCtrlr()->arrangement();
  const bool same = lay.hrzCount == want.hrzCount && lay.vrtCount == want.vrtCount && near(lay.hrzUSize, want.hrzUSize) &&
                    near(lay.vrtUSize, want.vrtUSize) && near(lay.hrzGap, want.hrzGap) && near(lay.vrtGap, want.vrtGap) &&
                    lay.packStyle == want.packStyle && lay.multiLayout_f == want.multiLayout_f &&
                    lay.skewers_f == want.skewers_f && lay.maxPageCount == want.maxPageCount &&
                    (!want.multiLayout_f || (lay.hrzCount2 == want.hrzCount2 && lay.vrtCount2 == want.vrtCount2 &&
                                             near(lay.hrzGap2, want.hrzGap2) && near(lay.vrtGap2, want.vrtGap2)));
  return same || d.fail(kBadParameterErr, "the record-layout page did not take the arrangement (sizes, counts or "
                                          "pages out of its ranges)");
}

int16_t separatorIndex(const std::string& s) {
  return s == "tab" ? kSeparatorTab : s == "comma" ? kSeparatorComma : kSeparatorAuto;
}

// The data file given to the page's file chooser. The page finds the encoding; a
// person who knows it is Shift_JIS holds Shift while choosing and answers No to the
// question whether bytes that read both ways are UTF-8.
bool chooseData(PageDriver& d, ui::QueuedResponder& responder, const MergeArgs& a) {
  d.choose("separatorKind", "#" + std::to_string(separatorIndex(a.separator)));
  responder.pushPath(a.dataPath);
  const bool shiftJis = a.encoding == "shift_jis";
  if (shiftJis) responder.push(ui::Answer::No);
  ui::setModifierFlags(shiftJis ? kModifierShift : 0);
  d.click("selectFileBtn");
  ui::setModifierFlags(0);
  // The question comes only for bytes that read both ways.
  responder.clear();
  if (!d.ok()) return false;
  const std::string shown = encodingShownOnPage();
  if (shown.empty()) return d.fail(kDataOpenErr, a.dataPath + " could not be read");
  if (a.encoding != "auto" && shown != a.encoding)
    return d.fail(kBadParameterErr, "the data file " + a.dataPath + " does not read as " + a.encoding +
                                        " (it reads as " + shown + "): give --encoding " + shown + " or auto");
  return true;
}

// The batch record as the batch dialog would leave it for these options.
bool fillBatchRecord(PageDriver& d, const MergeArgs& a, MergeOutcome& out) {
  _BatchData_& data = layoutCtrlr()->data;
  data.runPageLimit = a.maxPages;
  if (!a.printFile.empty()) {
    data.doubleSidedPrint_f = a.doubleSided;
    return true;
  }
  BatchNaming naming = batchNamingOf(data);
  if (!batchFolderOption(a, naming, out)) return d.fail(out.status, out.why);
  applyBatchNaming(naming, data);
  return true;
}

// "MIN~MAX,START,SCALE[,shrink]" into the text-fit settings; false when malformed.
bool parseFit(const std::string& text, Params_TextAdjust& p) {
  int lo = 0, hi = 0, start = 0, n = 0;
  double scale = 0;
  char rest[16] = {};
  const int got = std::sscanf(text.c_str(), "%d~%d,%d,%lf%n,%15s", &lo, &hi, &start, &scale, &n, rest);
  if (got < 4) return false;
  const std::string tail = text.substr(size_t(n));
  if (!tail.empty() && tail != ",shrink") return false;
  if (lo < -1000 || hi > 1000 || lo > hi || start < lo || start > hi || scale < 1 || scale > 1000) return false;
  p.trackingMin = int16_t(lo);
  p.trackingMax = int16_t(hi);
  p.trackingStart = int16_t(start);
  p.hScalingStart = scale / 100.0;
  p.hScalingSmaller_f = tail == ",shrink";
  return true;
}

// --assign's role pop-up index and field.
void assignRole(const std::string& v, int16_t& uiIndex, long& field) {
  field = 0;
  if (v == "page") uiIndex = 3;
  else if (v == "page-mirror") uiIndex = 4;
  else if (v.rfind("heading-data:", 0) == 0) uiIndex = 2, field = std::atol(v.c_str() + 13);
  else if (v.rfind("heading:", 0) == 0) uiIndex = 1, field = std::atol(v.c_str() + 8);
  else uiIndex = 0, field = std::atol(v.c_str());
}

// Every object of the document in stacking order, with its name ("" when it has none).
template <class Fn>
void forEachNamedArt(Fn fn) {
  AIMatchingArtSpec any{kAnyArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  if (sAIMatchingArt->GetMatchingArt(&any, 1, &list, &n) != kNoErr) return;
  for (int32_t i = 0; i < n; ++i) {
    ai::UnicodeString name;
    AIBoolean isDefault = true;
    const bool named = sAIArt->GetArtName((*list)[i], name, &isDefault) == kNoErr && !isDefault;
    fn((*list)[i], named ? name.as_UTF8() : std::string());
  }
  sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
}

// Selects the objects named, into `named`; the names no object has.
std::vector<std::string> selectNamed(const std::vector<std::string>& names,
                                     std::vector<std::pair<AIArtHandle, std::string>>& named) {
  sAIMatchingArt->DeselectAll();
  std::vector<std::string> missing = names;
  forEachNamedArt([&](AIArtHandle art, const std::string& name) {
    if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) return;
    sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
    named.emplace_back(art, name);
    missing.erase(std::remove(missing.begin(), missing.end(), name), missing.end());
  });
  return missing;
}

// Why an object named with --object took no assignment.
std::string whyNotAssigned(AIArtHandle art, const std::string& name, bool pageNumber) {
  int16_t type = kUnknownArt;
  sAIArt->GetArtType(art, &type);
  const char* what = type == kPathArt           ? "a path"
                     : type == kCompoundPathArt ? "a compound path"
                     : type == kGroupArt        ? "a group holding no text, image or barcode"
                     : type == kTextFrameArt    ? "a text of a barcode"
                     : type == kPlacedArt || type == kRasterArt ? "an image"
                                                                : "an object of another kind";
  if (pageNumber) return name + " is not a text: a page number goes into a text";
  return name + " is " + what + ": a field goes into a text, a placed or raster image or a barcode group";
}

// The texts in an object (itself, when it is one): how many, and how many have a frame
// or path to fit into (area and path texts).
void countTexts(AIArtHandle art, int& texts, int& fittable) {
  int16_t type = kUnknownArt;
  sAIArt->GetArtType(art, &type);
  if (type == kTextFrameArt) {
    int16_t textType = kPointTextType;
    sAITextFrame->GetType(art, &textType);
    ++texts;
    if (textType == kInPathTextType || textType == kOnPathTextType) ++fittable;
    return;
  }
  // A barcode's digits take no field of their own.
  if (type == kGroupArt && isParentBarcodeGroup(art)) return;
  AIArtHandle child = nullptr;
  for (sAIArt->GetArtFirstChild(art, &child); child; sAIArt->GetArtSibling(child, &child))
    countTexts(child, texts, fittable);
}

// Why --fit cannot go with a named object: its texts are point texts, which have no
// width to fit into (the page alerts and stores no fit); "" when it can.
std::string whyNoFit(const std::vector<std::pair<AIArtHandle, std::string>>& named) {
  for (const auto& [art, name] : named) {
    int texts = 0, fittable = 0;
    countTexts(art, texts, fittable);
    if (texts > 0 && fittable == 0)
      return name + " is a point text: --fit fits a text to the width of its frame, and a point text has none "
                    "(make it a text in a frame, an area text, in the editor, or leave out --fit); nothing was written";
  }
  return "";
}

void runAssign(PageDriver& d, const MergeArgs& a, const LayoutPanelArgs& p, MergeOutcome& out) {
  Params_TextAdjust fit;
  setFactoryDefaults_TextAdjust(fit);
  if (!p.fit.empty() && !parseFit(p.fit, fit)) {
    d.fail(kBadParameterErr, "--fit takes MIN~MAX,START,SCALE[,shrink] (tracking -1000..1000, scale 1..1000 %)");
    return;
  }
  std::vector<std::string> missing;
  std::vector<std::pair<AIArtHandle, std::string>> named;
  d.event([&] {
    missing = selectNamed(a.objects, named);
    return kNoErr;
  });
  if (!missing.empty()) {
    d.fail(kObjectChoiceErr, noObjectNamed(missing.front()));
    return;
  }
  std::string noFit;
  if (!p.fit.empty())
    d.event([&] {
      noFit = whyNoFit(named);
      return kNoErr;
    });
  if (!noFit.empty()) {
    d.fail(kObjectChoiceErr, noFit);
    return;
  }
  int16_t uiIndex = 0;
  long field = 0;
  assignRole(p.assign, uiIndex, field);
  int64_t tagged = 0;
  d.event([&] {
    // --fit's settings are the assignment's suffix; the text-fit panel keeps its own.
    layoutCtrlr()->assignSelection(field - 1, uiIndex, p.fit.empty() ? nullptr : &fit, p.keepEmpty);
    forEachNamedArt([&](AIArtHandle art, const std::string&) {
      AIBoolean has = false;
      int32_t attr = 0;
      sAIArt->GetArtUserAttr(art, kArtSelected, &attr);
      if ((attr & kArtSelected) && sAITag->HasTag(art, kAssignTagKey_L, &has) == kNoErr && has) ++tagged;
    });
    return kNoErr;
  });
  // An object that took nothing is refused by name, with the reason: the template
  // would otherwise be written as if it were marked.
  std::string refused;
  d.event([&] {
    for (const auto& [art, name] : named)
      if (refused.empty() && !assignedWithin(art, kAssignTagKey_L)) refused = whyNotAssigned(art, name, uiIndex >= 3);
    return kNoErr;
  });
  if (!refused.empty()) {
    d.fail(kObjectChoiceErr, refused);
    return;
  }
  out.summary = "quox merge: " + std::to_string(tagged) + (tagged == 1 ? " object" : " objects") + " assigned";
}

// What a page shows of the one object selected, for the assignment key it carries:
// the record-layout page's line, the serial page's (with the step of serial data) or
// the scattered page's.
std::string shownAssignment(AIArtHandle art) {
  sAIMatchingArt->DeselectAll();
  sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
  AIBoolean has = false;
  if (sAITag->HasTag(art, kAssignTagKey_L, &has) == kNoErr && has) {
    SelectionAssign shown;
    bool filled = false;
    readSelectionAssign_Lay(shown, filled);
    return shown.text;
  }
  if (sAITag->HasTag(art, kAssignTagKey_S, &has) == kNoErr && has) {
    SerialSelection shown;
    readSerialSelection(shown);
    const bool data = shown.parsedTag.role == kRoleData && !shown.step.empty();
    return shown.assign + (data ? ", step " + shown.step : std::string());
  }
  PageSelection shown;
  readPageSelection(shown);
  return shown.assign;
}

// Every object carrying an assignment of any mode, in stacking order.
void runShowAssignments(PageDriver& d, std::ostream& listing) {
  std::vector<std::pair<AIArtHandle, std::string>> assigned;
  d.event([&] {
    forEachNamedArt([&](AIArtHandle art, const std::string& name) {
      for (const char* key : {kAssignTagKey_L, kAssignTagKey_S, kAssignTagKey_P}) {
        AIBoolean has = false;
        if (sAITag->HasTag(art, key, &has) == kNoErr && has) {
          assigned.emplace_back(art, name);
          break;
        }
      }
    });
    return kNoErr;
  });
  for (const auto& [art, name] : assigned) {
    std::string shown;
    d.event([&, art = art] {
      shown = shownAssignment(art);
      return kNoErr;
    });
    listing << (name.empty() ? "(no name)" : name) << ": " << shown << "\n";
  }
}

void runRecord(PageDriver& d, ui::QueuedResponder& responder, const MergeArgs& a, const LayoutPanelArgs& p,
               std::ostream& listing) {
  if (!chooseData(d, responder, a)) return;
  if (!d.type("pageNum", std::to_string(p.record))) return;
  ui::TableView* table = layoutPage()->table;
  // Past the end the list shows its last record, which for data ending in line ends is
  // the empty one after them: line ends after the last record make no record of a run,
  // so the last record that holds data is the one asked for, reached as a person
  // would, a record back at a time.
  const auto shownRecord = [] {
    auto* c = dynamic_cast<ui::Control*>(ui::drive::find("pageNum"));
    return c ? std::atol(c->stringValue().c_str()) : 0L;
  };
  const auto emptyRecord = [&] {
    const std::string row = table->rowCount() == 1 ? table->textAt(0, BarcodeQUOX5_KumihanViewController::kMainCell) : "";
    return table->rowCount() == 0 || (row.size() >= 2 && row.compare(row.size() - 2, 2, ": ") == 0);
  };
  auto* next = dynamic_cast<ui::Control*>(ui::drive::find("nextRecBtn"));
  const bool atEnd = !next || !next->isEnabled();
  for (long shown = shownRecord(); atEnd && shown > 1 && emptyRecord(); shown = shownRecord())
    if (!d.type("pageNum", std::to_string(shown - 1))) return;
  for (long r = 0; r < table->rowCount(); ++r) listing << table->textAt(r, BarcodeQUOX5_KumihanViewController::kMainCell) << "\n";
}

}  // namespace

void addLayoutPanelOptions(CLI::App* cmd, LayoutPanelArgs& p) {
  cmd->add_option("--assign", p.assign,
                  "Assign the --object objects: FIELD, heading:FIELD, heading-data:FIELD, page or page-mirror")
      ->check([](const std::string& v) {
        const std::string field = v.rfind("heading-data:", 0) == 0 ? v.substr(13)
                                  : v.rfind("heading:", 0) == 0    ? v.substr(8)
                                                                   : v;
        if (v == "page" || v == "page-mirror") return std::string();
        const long long n = std::atoll(field.c_str());
        if (!field.empty() && field.find_first_not_of("0123456789") == std::string::npos && n >= 1 && n <= 32767)
          return std::string();
        return std::string("FIELD (1..32767), heading:FIELD, heading-data:FIELD, page or page-mirror");
      });
  cmd->add_flag("--keep-empty", p.keepEmpty, "With --assign: an empty field keeps the object as an empty text");
  cmd->add_option("--fit", p.fit, "With --assign: fit texts to their frames, MIN~MAX,START,SCALE[,shrink]");
  cmd->add_flag("--show-assignments", p.showAssignments, "List each assigned object's assignment as the page shows it");
  cmd->add_option("--record", p.record, "With --data: list record N as the record list shows it (past the end: the last)")
      ->check(CLI::Range(1LL, 2147483647LL));
}

bool isLayoutPanelForm(const LayoutPanelArgs& p) { return !p.assign.empty() || p.showAssignments || p.record > 0; }

bool runsThroughLayoutPanel(const MergeArgs& a) {
  return !a.serial && !a.duplicate && !a.scattered && a.freeSpec.empty();
}

std::string checkLayoutPanelForm(const MergeArgs& a, const LayoutPanelArgs& p) {
  const int forms = int(!p.assign.empty()) + int(p.showAssignments) + int(p.record > 0);
  if (forms == 0) {
    if (p.keepEmpty || !p.fit.empty()) return "--keep-empty and --fit go with --assign";
    return "";
  }
  if (forms > 1) return "choose one of --assign, --show-assignments and --record";
  const bool runForm = a.artboards || !a.batchDir.empty() || !a.printFile.empty() || a.scattered ||
                       !a.freeSpec.empty() || a.oneRecord || a.serial || a.duplicate;
  if (runForm) return "--assign, --show-assignments and --record do not run a merge: leave out the run options";
  if (!p.assign.empty()) {
    if (a.objects.empty()) return "--assign needs --object NAME (one or more)";
    if (a.output.empty()) return "--assign writes the template with its assignments to -o";
  }
  if ((p.keepEmpty || !p.fit.empty()) && p.assign.empty()) return "--keep-empty and --fit go with --assign";
  if (p.record > 0 && a.dataPath.empty()) return "--record needs --data";
  return "";
}

}  // namespace quox::cli

namespace quox::cli {

void runLayoutPanelForm(host::Host& host, ui::QueuedResponder& responder, const MergeArgs& a,
                        const LayoutPanelArgs& p, MergeOutcome& out, std::ostream& listing) {
  PageDriver d(host, out);
  if (!openLayoutPage(host, d)) return;
  out.writeDocument = !p.assign.empty();
  if (!p.assign.empty()) runAssign(d, a, p, out);
  else if (p.showAssignments) runShowAssignments(d, listing);
  else runRecord(d, responder, a, p, listing);
}

namespace {

// The template has an object of the layout's assignment, and the run's input passes
// its checks; false (the reason in `out`) when not.
bool checkLayoutTemplate(PageDriver& d, const MergeArgs& a, MergeOutcome& out) {
  bool assigned = false;
  d.event([&] {
    assigned = false;
    forEachNamedArt([&](AIArtHandle art, const std::string&) {
      AIBoolean has = false;
      if (sAITag->HasTag(art, kAssignTagKey_L, &has) == kNoErr && has) assigned = true;
    });
    return kNoErr;
  });
  if (!assigned) {
    d.fail(kNothingSelectedErr,
           "the template has no assigned object: mark a text, image or barcode with a ZLM_kvrpd_Assign_L tag "
           "holding its field number (see quox merge --help)");
    return false;
  }
  bool inputOk = true;
  d.event([&] {
    inputOk = checkLayoutRun(a, out);
    return kNoErr;
  });
  return inputOk;
}

// The run dialogs show the figures the options put into the batch record: accepted as
// they stand. The print dialog starts single-sided each time: --double-sided ticks its
// box. OK is clicked with Command held: a command asks nothing while it runs, so a
// batch file that cannot be written is listed at the end instead of asked about.
void acceptRunDialogs(ui::QueuedResponder& responder, const MergeArgs& a) {
  responder.modalHandler = [&a](ui::Window&) {
    if (ui::View* box = a.doubleSided ? ui::drive::find("doubleSidedPrint_f") : nullptr) ui::drive::click(box);
    const ai_uint32 held = ui::modifierFlags();
    ui::setModifierFlags(held | kModifierCommand);
    ui::drive::click(ui::drive::find("okBtn"));
    ui::setModifierFlags(held);
  };
}

// --start and --stop typed into the page.
void typeRecordRange(PageDriver& d, const MergeArgs& a) {
  d.type("pageNum", std::to_string(a.start));
  if (a.stop > 0) {
    d.setCheck("stopRecNum_f", true);
    d.type("stopRecNum", std::to_string(a.stop));
  } else {
    d.setCheck("stopRecNum_f", false);
  }
}

const char* runButton(const MergeArgs& a) {
  const bool batch = !a.batchDir.empty() || !a.printFile.empty();
  return a.oneRecord             ? "oneRecordBtn"
         : a.artboards           ? "addingPagesBtn"
         : !a.printFile.empty()  ? "printPagesBtn"
         : batch                 ? "savePagesBtn"
                                 : "onePageBtn";
}

// What the page's run did: its status, and the engine's result of it.
void takePageRun(const MergeArgs& a, MergeOutcome& out) {
  const MergeResult& res = layoutCtrlr()->lastRun;
  takeResult(a, requestFor(a), res, out);
  // A batch that did not start wrote nothing, and the document is no output either.
  if ((!a.batchDir.empty() || !a.printFile.empty()) && !res.batchRan) takeBatchReport(res.batch, out);
  out.status = layoutPage()->lastRunStatus;
}

// The page set up as the options say, its run button pressed; the ruler units go back
// in the run's own event (`unitsRestored`): every event costs the host passes over the
// whole document the run made.
void pressRunButton(PageDriver& d, const MergeArgs& a, int16_t units, bool& unitsRestored, MergeOutcome& out) {
  typeRecordRange(d, a);
  // The adding-artboards dialog's box, which the page remembers: as many pages as the
  // data needs unless limited.
  quox::gExtendMaxArtbordCount_f = a.maxPages == 0 ? 1 : 0;
  d.event([&] {
    selectTemplate();
    return kNoErr;
  });
  // Option held skips text fitting; on the one-page button it fills the page in place.
  const bool option = a.noFit;
  ui::setModifierFlags(option ? kModifierOption : 0);
  d.act(runButton(a), [&](ui::View* v) {
    const ui::Outcome clicked = ui::drive::click(v);
    unitsRestored = sAIDocument->SetDocumentRulerUnits(units) == kNoErr;
    return clicked;
  });
  ui::setModifierFlags(0);
  if (d.ok()) takePageRun(a, out);
}

}  // namespace

void runLayoutThroughPanel(host::Host& host, ui::QueuedResponder& responder, const MergeArgs& a, MergeOutcome& out) {
  PageDriver d(host, out);
  if (!checkLayoutTemplate(d, a, out)) return;
  if (!openLayoutPage(host, d)) return;
  // Typed lengths are points; the document keeps its own units afterwards.
  int16_t units = kPointsUnits;
  d.event([&] {
    sAIDocument->GetDocumentRulerUnits(&units);
    return sAIDocument->SetDocumentRulerUnits(kPointsUnits);
  });
  bool unitsRestored = false;
  _Params_Lay_ want;
  d.event([&] {
    want = arrangementFor(a, false);
    return kNoErr;
  });
  const bool batch = !a.batchDir.empty() || !a.printFile.empty();
  want.maxPageCount = int16_t(batch ? std::clamp(a.pagesPerFile, 1, 32767) : a.maxPages > 0 ? a.maxPages : 1);
  const bool prefsLineEnds = gPlugin->prefsData && gPlugin->prefsData->ignoreLineBreakEnd_f;
  // Line ends after the last record make no empty records (the preferences option).
  if (gPlugin->prefsData) gPlugin->prefsData->ignoreLineBreakEnd_f = 1;
  acceptRunDialogs(responder, a);
  if (typeArrangement(d, want) && chooseData(d, responder, a) && (!batch || fillBatchRecord(d, a, out)))
    pressRunButton(d, a, units, unitsRestored, out);
  if (gPlugin->prefsData) gPlugin->prefsData->ignoreLineBreakEnd_f = prefsLineEnds;
  if (!unitsRestored) host.runEvent([&] { return sAIDocument->SetDocumentRulerUnits(units); });
  explainOutcome(out);
}

}  // namespace quox::cli
