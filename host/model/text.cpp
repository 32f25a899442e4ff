// Story helpers: paragraphs, runs and their normal form.
#include "host/model/text.h"

#include <algorithm>

#include "host/model/text_layout.h"

namespace quox::host {

CharFeatures::CharFeatures() { fill = makeGray(1); }

Story::~Story() { forgetStoryLayout(this); }

size_t Story::paragraphCount() const { return size_t(std::count(text.begin(), text.end(), u'\r')) + 1; }

size_t Story::paragraphOf(size_t index) const {
  index = std::min(index, text.size());
  return size_t(std::count(text.begin(), text.begin() + long(index), u'\r'));
}

const CharFeatures& Story::featuresAt(size_t index) const {
  size_t pos = 0;
  for (const CharRun& r : runs) {
    if (index < pos + r.length) return r.features;
    pos += r.length;
  }
  return runs.back().features;
}

void Story::normalise() {
  // Runs: no empty runs (except one for an empty text), equal neighbours merged. Every
  // edit ends here, a fit's search some twenty times a label: the runs are compacted
  // where they are; one run over the whole text, a label's every text, is left as it is.
  const size_t paras = paragraphCount();
  if (runs.size() == 1 && runs[0].length == text.size() && justification.size() == paras) return;
  std::vector<CharRun>& out = runs;
  const CharFeatures last = runs.empty() ? CharFeatures{} : runs.back().features;
  size_t kept = 0;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].length == 0) continue;
    if (kept > 0 && runs[kept - 1].features == runs[k].features) {
      runs[kept - 1].length += runs[k].length;
    } else {
      if (kept != k) runs[kept] = runs[k];
      ++kept;
    }
  }
  runs.erase(runs.begin() + long(kept), runs.end());
  size_t covered = 0;
  for (const CharRun& r : out) covered += r.length;
  if (covered < text.size()) {
    if (out.empty()) out.push_back(CharRun{0, last});
    out.back().length += text.size() - covered;
  }
  while (covered > text.size() && !out.empty()) {
    size_t cut = std::min(covered - text.size(), out.back().length);
    out.back().length -= cut;
    covered -= cut;
    if (out.back().length == 0 && out.size() > 1) out.pop_back();
    else if (out.back().length == 0) break;
  }
  if (out.empty()) out.push_back(CharRun{0, last});
  int16_t lastJ = justification.empty() ? int16_t(kLeftJustify) : justification.back();
  justification.resize(paras, lastJ);
}

}  // namespace quox::host
