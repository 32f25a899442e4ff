// `quox merge --fit-only`: the text-fit panel driven as a person would: the panel's
// menu command, the texts selected, the settings typed into the page, the apply
// button pressed; the fitted document written to -o.
#include "cli/merge_panel_fit.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>

#include "cli/merge_host.h"
#include "cli/merge_output.h"
#include "foundation/quox_globals.h"
#include "host/app/host.h"
#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/text_fit.h"
#include "shell/error_report.h"

namespace quox::cli {
namespace {

// The text-fit panel's entry in the data-merge submenu.
constexpr char kTextFitMenuKey[] = "KHQUOX6_Menu_04";

// Takes the whole text or nothing: "-50 ~ 200" gives lo -50 and hi 200, while "200" or "1.5~3"
// returns false and leaves both untouched. Six digits at most keep std::stol from overflowing. The
// order and range of the two numbers are checked by checkFitOnlyForm.
bool parseTracking(const std::string& text, long& lo, long& hi) {
  static const std::regex form(R"(\s*(-?\d{1,6})\s*~\s*(-?\d{1,6})\s*)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return false;
  lo = std::stol(m[1]);
  hi = std::stol(m[2]);
  return true;
}

// Calls fn on the art and every art below it.
template <class Fn>
void forEachArt(AIArtHandle art, Fn& fn) {
  // The walk also runs on through the siblings that follow `art`, so passing a first child covers
  // its whole level. Each art is handed to fn before its children.
  for (; art; sAIArt->GetArtSibling(art, &art)) {
    fn(art);
    AIArtHandle child = nullptr;
    if (sAIArt->GetArtFirstChild(art, &child) == kNoErr && child) forEachArt(child, fn);
  }
}

// The two counts are kept apart so that runFitOnly can tell a template with no matching text from
// one whose texts are all point text.
struct Selected {
  size_t texts = 0;
  size_t fittable = 0;  // area and path texts: point text has no frame to fit
};

// Selects the texts to fit: the objects named (a named group brings every text in
// it), or every text of the document.
Selected selectTexts(const std::vector<std::string>& names) {
  // Clears any earlier selection first, since the panel's apply button works on what is selected.
  sAIMatchingArt->DeselectAll();
  Selected selected;
  int32_t layers = 0;
  sAILayer->CountLayers(&layers);
  std::vector<AIArtHandle> named;
  auto visit = [&](AIArtHandle art) {
    ai::UnicodeString name;
    AIBoolean isDefault = true;
    // An art still carrying its default name never matches, even if that name equals one given
    // with --object.
    if (names.empty() || sAIArt->GetArtName(art, name, &isDefault) != kNoErr || isDefault) return;
    if (std::find(names.begin(), names.end(), name.as_UTF8()) != names.end()) named.push_back(art);
  };
  auto selectText = [&](AIArtHandle art) {
    short type = kUnknownArt;
    if (sAIArt->GetArtType(art, &type) != kNoErr || type != kTextFrameArt) return;
    sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
    ++selected.texts;
    ai_int16 kind = kPointTextType;
    // A text whose kind cannot be read is selected and counted in `texts`, but not as fittable.
    if (getTextType_common(art, &kind) == kNoErr && kind != kPointTextType) ++selected.fittable;
  };
  for (int32_t i = 0; i < layers; ++i) {
    AILayerHandle layer = nullptr;
    AIArtHandle group = nullptr, first = nullptr;
    // A nonzero status from either call skips the layer and lets the others go on.
    if (sAILayer->GetNthLayer(i, &layer) || sAILayer->GetFirstArtOfLayer(layer, &group)) continue;
    if (sAIArt->GetArtFirstChild(group, &first) || !first) continue;
    if (names.empty()) forEachArt(first, selectText);
    else forEachArt(first, visit);
  }
  // Starts below the named art from its first child. Calling forEachArt on the art itself would
  // run on to its siblings and select texts nobody named.
  for (AIArtHandle art : named) {
    selectText(art);
    AIArtHandle child = nullptr;
    if (sAIArt->GetArtFirstChild(art, &child) == kNoErr && child) forEachArt(child, selectText);
  }
  return selected;
}

// The panel's controls, as a person uses them; "" or what went wrong.
std::string drivePanel(long lo, long hi, double scale, bool shrinkOnly) {
  using namespace ui::drive;
  // The highest first, so that the lowest is never held below an older highest.
  for (const auto& [id, text] : {std::pair<const char*, std::string>{"trackingMax", "10000"},
                                 {"trackingMin", std::to_string(lo)},
                                 {"trackingMax", std::to_string(hi)},
                                 {"hScalingStart", std::to_string(scale)}})
    if (ui::Outcome o = type(find(id), text); !o) return o.message;
  // The cast also yields null when the control is missing or is not a button, so both cases end in
  // the message below.
  auto* box = dynamic_cast<ui::Button*>(find("hScalingSmaller_f"));
  if (!box) return "the text-fit panel has no shrink-only box";
  // A click flips the box, so it is clicked only when its state differs from the one wanted:
  // already ticked with --shrink-only given, it is left alone.
  if ((box->state() != 0) != shrinkOnly)
    if (ui::Outcome o = click(box); !o) return o.message;
  // Pressed last, once every setting is in the page. An empty result means only that the controls
  // could be worked; a failed fit shows in the host's alerts, which runFitOnly reads afterwards.
  if (ui::Outcome o = click(find("applySelectedTextBtn")); !o) return o.message;
  return "";
}

}  // namespace

void addFitOnlyOptions(CLI::App* cmd, FitOnlyArgs& fit) {
  cmd->add_flag("--fit-only", fit.fitOnly,
                "Fit the template's texts to their frames (the text-fit panel's apply button); no data");
  cmd->add_option("--tracking", fit.tracking, "With --fit-only: lowest and highest tracking, MIN~MAX (-1000..10000)");
  cmd->add_option("--scale", fit.scale, "With --fit-only: starting horizontal scale in percent (2..10000)");
  cmd->add_flag("--shrink-only", fit.shrinkOnly, "With --fit-only: the horizontal scale may only shrink");
}

std::string checkFitOnlyForm(const MergeArgs& a, const FitOnlyArgs& fit) {
  if (!fit.fitOnly) {
    // An empty tracking and a scale of 0 stand for "not given" here.
    if (!fit.tracking.empty() || fit.scale != 0 || fit.shrinkOnly)
      return "--tracking, --scale and --shrink-only go with --fit-only";
    return "";
  }
  if (!a.dataPath.empty() || !a.batchDir.empty() || !a.printFile.empty() || a.serial || a.duplicate ||
      a.scattered || !a.freeSpec.empty() || a.artboards || a.oneRecord)
    return "--fit-only fits the template's texts and takes no data or other run";
  if (a.output.empty()) return "--fit-only needs -o OUT";
  long lo = 0, hi = 0;
  if (!parseTracking(fit.tracking, lo, hi)) return "--fit-only needs --tracking MIN~MAX";
  // Equal bounds pass, so 0~0 is accepted, while 200~100 is refused.
  if (lo < kTrackingLowest || hi > kTrackingHighest || lo > hi)
    return "--tracking takes MIN~MAX with -1000 <= MIN <= MAX <= 10000";
  // Written as a negated range so that NaN, which fails every comparison, is refused too. A scale
  // left out is 0 and is refused here as well.
  if (!(fit.scale >= 2 && fit.scale <= 10000)) return "--fit-only needs --scale PCT from 2 to 10000";
  return "";
}

int runFitOnly(const MergeArgs& a, const FitOnlyArgs& fit) {
  // Usage mistakes end with code 2, before any host is made.
  if (std::string why = checkFitOnlyForm(a, fit); !why.empty()) return fail(why, 2);
  // Refused before the template is opened, so the fitted document cannot replace its own source.
  if (sameFilePath(a.output, a.templatePath)) return fail(a.output + " is the template");
  std::error_code ec;
  // With `ec` passed, a missing or unreadable path gives false instead of throwing.
  if (!std::filesystem::is_regular_file(a.templatePath, ec)) return fail(a.templatePath + " is not a regular file");
  long lo = 0, hi = 0;
  // The result can be ignored: checkFitOnlyForm has already parsed this same text.
  parseTracking(fit.tracking, lo, hi);

  // From here on no step returns early. Each one runs only while `code` is 0, and every path
  // reaches the teardown at the end, which a return in between would skip.
  auto host = std::make_unique<host::Host>();
  ui::QueuedResponder responder;
  ui::setResponder(&responder);
  int code = 0;
  if (std::string why = startMergeHost(*host, a.templatePath); !why.empty()) code = fail(why);
  std::string message;
  Selected selected;
  if (!code) host->runEvent([&] {
      selected = selectTexts(a.objects);
      return kNoErr;
    });
  if (!code && selected.texts == 0)
    code = fail(zlm::error_line(kNothingSelectedErr) + "\nquox merge: " +
                (a.objects.empty() ? "the template has no text" : "no text of the template has a name given with --object"));
  else if (!code && selected.fittable == 0)
    code = fail(std::string(kAdjustTextTypeAlert) + "\nonly point texts were found; they have no frame to fit");
  // Counts the area and path texts only; point texts may be selected too but are left out of the
  // closing line.
  const size_t texts = selected.fittable;
  if (!code && host->chooseMenuItem(kTextFitMenuKey) != kNoErr) code = fail("the text-fit panel is not available");
  if (!code) {
    // Drops alerts raised while starting up or opening the panel, so those read after the drive
    // belong to it. The first that is not an OK/Cancel question becomes the failure.
    host->clearAlerts();
    std::string why;
    host->runEvent([&] {
      why = drivePanel(lo, hi, fit.scale, fit.shrinkOnly);
      return kNoErr;
    });
    if (!why.empty()) code = fail(why);
    // The apply button tells its failures in an alert.
    for (const host::RecordedAlert& alert : host->alerts())
      if (!code && alert.kind != ui::AlertKind::OKCancel) code = fail(alert.text + "\nthe texts could not be fitted");
  }
  if (!code) {
    host::DrawReport report;
    // Replace mode leaves a read-only output alone, so that case ends in the failure line.
    if (ASErr w = writeMergeOutput(*host::currentDocument(), a.output, a.dpi, message, {}, nullptr,
                                   host::WriteMode::Replace, &report))
      code = fail(writeFailureLine(a.output, w, message));
    else {
      std::cerr << "quox merge: " << texts << (texts == 1 ? " text" : " texts") << " fitted\n";
      // The file is already written at this point, yet the run still ends with 1 when images were
      // left out.
      code = reportImagesLeftOut(a.output, report, message);
    }
  }
  // The responder is a local that the ui layer points to, so it stays registered while the host
  // and documents close and is unregistered before it goes out of scope.
  host->shutdown();
  host.reset();
  host::closeAllDocuments();
  ui::setResponder(nullptr);
  return code;
}

}  // namespace quox::cli
