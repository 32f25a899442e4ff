// What a kind's last data check said beyond its verdict, for the person who typed the
// data: the changes it made to it (a check digit put right, characters left out of the
// bars) and, when it refused it, the rule that failed. Each check replaces the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quox {

struct DataReport {
  std::vector<std::string> changes;  // one sentence each, e.g. "check digit corrected: ..."
  std::string refusal;               // the rule the data breaks, with its limit and count
  // Data a page's fields rewrote to fit them (a zero put for a letter, zeros padded,
  // digits cut): a person sees the rewrite in the field; a command, which shows none,
  // refuses such data with this reason instead of making a code of other data.
  std::string rewritten;
  void clear() {
    changes.clear();
    refusal.clear();
    rewritten.clear();
  }
  // A change said once, however often the check meets it.
  void change(std::string what);
  // The first rule a check finds to fail is the one reported.
  void refuse(std::string rule) {
    if (refusal.empty()) refusal = std::move(rule);
  }
};

// The report of the last data check of any kind (replaced whole by each check).
const DataReport& lastDataReport();
void publishDataReport(const DataReport& report);
void clearDataReport();
// What drawing the last barcode changed in it after its check (a human-readable line cut
// to the barcode's size), said once each. The page checks its data again when the new
// barcode is selected, so these are kept apart from the check's report; each drawing
// starts them anew.
const std::vector<std::string>& lastDrawingChanges();
void reportDrawingChange(std::string what);
void clearDrawingChanges();

// The characters of `text` that `keep` rejects are left out of the bars; the report says
// which, and what the bars take (`encodes`). With `keptInText` it says that the
// human-readable text shows them; a kind whose text shows the digits alone (in some or
// all of its text styles) claims nothing of its text. `part` names the part of the data
// (e.g. "in the add-on"), empty for the main data.
void noteLeftOut(DataReport& report, std::string_view text, bool (*keep)(unsigned char), std::string_view encodes,
                 bool keptInText = true, std::string_view part = {});

// A character as a message shows it: 'A', a control code by its name (<LF>, <DEL>),
// any other character as typed. `c` holds one UTF-8 character.
std::string shownCharacter(std::string_view c);
// Each distinct character of `chars` (UTF-8) shown, separated by spaces.
std::string shownCharacters(std::string_view chars);
// Characters, not bytes, of UTF-8 text.
size_t characterCount(std::string_view text);

}  // namespace quox
