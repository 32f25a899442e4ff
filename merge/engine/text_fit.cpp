// Text-width fitting by tracking and horizontal scale through the host's text engine.
#include "merge/engine/text_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/host_glue.h"
#include "host/sdk/AIText.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/template_art.h"

namespace quox {
namespace {

constexpr double kScaleLowest = 0.01;
constexpr double kScaleHighest = 100;
constexpr double kScaleConvergence = 0.005;

ATE::ITextRange storyRange(AIArtHandle frame) { return ATE::ITextFrame(frame).GetStory().GetTextRange(); }

bool isVertical(AIArtHandle frame) {
  return ATE::ITextFrame(frame).GetOrientation() == kVerticalTextOrientation;
}

ASErr fits(AIArtHandle frame, int64_t expected, bool& ok) {
  int64_t visible = 0;
  if (ASErr err = countVisibleTextBytes(frame, visible)) return err;
  ok = visible == expected;
  return kNoErr;
}

int16_t truncShort(double v) {
  v = std::trunc(v);
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

using TrackingSetter = ASErr (*)(AIArtHandle, double);

// The search of the largest tracking in min..max at which the text fits.
bool trackingSearch(AIArtHandle frame, int64_t expected, double min, double max, double start, bool apply,
                    TrackingSetter set) {
  auto applyValue = [&](double v) { return set(frame, truncShort(v)); };
  if (apply && applyValue(start)) return true;
  double cur = start, lo = 0, hi = 0, next = 0;
  bool ok = false;
  if (fits(frame, expected, ok)) return true;
  bool failedOnce = !ok;
  if (ok) {
    lo = cur, hi = max, next = (cur + max) / 2;
  } else {
    hi = std::max(cur, min), lo = std::min(cur, min), next = (cur + min) / 2;
  }
  for (;;) {
    if (applyValue(next)) return true;
    cur = next;
    if (fits(frame, expected, ok)) return true;
    if (ok) {
      if (std::fabs(hi - cur) < 0.5) {
        if (applyValue(hi)) return true;
        bool hiFits = false;
        if (fits(frame, expected, hiFits)) return true;
        return applyValue(hiFits ? hi : cur) != kNoErr;
      }
      if (!failedOnce) {
        lo = cur, hi = max, next = (cur + max) / 2;
      } else {
        lo = cur, next = (cur + hi) / 2;
      }
    } else {
      failedOnce = true;
      if (std::fabs(lo - cur) < 0.5) return applyValue(lo) != kNoErr;
      hi = cur, next = (cur + lo) / 2;
    }
  }
}

// The runs of a story with the horizontal scale each had before a scale search.
struct PriorScales {
  std::vector<ATE::ITextRange> runs;
  std::vector<double> scales;
};

PriorScales capturePriors(AIArtHandle frame) {
  PriorScales p;
  for (const ATE::ITextRange& run : storyRange(frame).GetTextRuns()) {
    if (p.runs.size() >= size_t(kMaxFitRuns)) break;
    p.runs.push_back(run);
    p.scales.push_back(run.GetUniqueCharFeatures().GetHorizontalScale());
  }
  return p;
}

ASErr setRunScale(ATE::ITextRange run, double scale, bool vertical) {
  ATE::ICharFeatures f;
  if (vertical)
    f.SetVerticalScale(scale);
  else
    f.SetHorizontalScale(scale);
  return run.SetLocalCharFeatures(f);
}

// Every run's prior scale times F; false (nothing set) when a product leaves 0.01..100.
ASErr applyFactor(const PriorScales& p, double factor, bool vertical, bool& inRange) {
  inRange = std::all_of(p.scales.begin(), p.scales.end(), [&](double s) {
    const double v = s * factor;
    return v >= kScaleLowest && v <= kScaleHighest;
  });
  if (!inRange) return kNoErr;
  for (size_t i = 0; i < p.runs.size(); ++i)
    if (ASErr err = setRunScale(p.runs[i], p.scales[i] * factor, vertical)) return err;
  return kNoErr;
}

// Bisection between lo and hi starting at F; best is the last factor that fitted.
ASErr bisectScale(AIArtHandle frame, int64_t expected, const PriorScales& p, bool vertical, double lo, double hi,
                  double f, double best) {
  for (;;) {
    bool inRange = true;
    if (ASErr err = applyFactor(p, f, vertical, inRange)) return err;
    if (!inRange) return applyFactor(p, best, vertical, inRange);
    bool ok = false;
    if (ASErr err = fits(frame, expected, ok)) return err;
    if (ok) {
      if (hi - f < kScaleConvergence) return kNoErr;
      best = lo = f;
      f = (f + hi) / 2;
    } else {
      if (f - lo < kScaleConvergence) return applyFactor(p, best, vertical, inRange);
      hi = f;
      f = (f + lo) / 2;
    }
  }
}

ASErr setAllRunsScale(AIArtHandle frame, double scale) {
  const bool vertical = isVertical(frame);
  int n = 0;
  for (const ATE::ITextRange& run : storyRange(frame).GetTextRuns()) {
    if (n++ >= kMaxFitRuns) break;
    if (ASErr err = setRunScale(run, scale, vertical)) return err;
  }
  return kNoErr;
}

// Steps shared by both fitters: the frame qualifies, the expected length, the kind.
// fitIt is false when nothing is to be done.
ASErr prepareFit(AIArtHandle textArt, const std::string* text, int64_t& expected, bool& fitIt) {
  fitIt = false;
  if (!textArt || isLinkedNotStartTextFrameArt(textArt)) return kNoErr;
  if (text) {
    expected = expectedTextBytes(*text);
  } else {
    std::string all;
    readTextAllBytes(textArt, all);
    expected = expectedTextBytes(all);
  }
  int16_t type = kPointTextType;
  if (ASErr err = sAITextFrame->GetType(textArt, &type)) return err;
  fitIt = type == kInPathTextType || type == kOnPathTextType;
  return kNoErr;
}

}  // namespace

ASErr countVisibleTextBytes(AIArtHandle frame, int64_t& count) {
  count = 0;
  ATE::IStory story = ATE::ITextFrame(frame).GetStory();
  if (story.IsNull()) return kWrongArtTypeErr;
  const int32_t frames = story.CountFrames();
  for (int32_t i = 0; i < frames; ++i)
    for (const ATE::ITextLine& line : story.GetFrame(i).GetTextLines())
      count += line.GetTextRange().GetContentsUTF8Size(true);
  return kNoErr;
}

int64_t expectedTextBytes(const std::string& utf8) {
  return int64_t(utf8.size()) - int64_t(std::count(utf8.begin(), utf8.end(), '\r'));
}

ASErr readTextAllBytes(AIArtHandle textArt, std::string& text) {
  text = storyRange(textArt).GetContentsUTF8();
  if (text.size() > kMaxFieldBytes) {
    size_t n = kMaxFieldBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return kNoErr;
}

ASErr execTrackingText(AIArtHandle frame, double tracking) {
  if (tracking < kTrackingLowest || tracking > kTrackingHighest) return kNoErr;
  ATE::ICharFeatures f;
  f.SetTracking(int32_t(tracking));
  return storyRange(frame).SetLocalCharFeatures(f);
}

ASErr execTrackingText_forDirectApply(AIArtHandle frame, double tracking) {
  if (tracking < kTrackingLowest || tracking > kTrackingHighest) return kNoErr;
  ATE::ICharFeatures f;
  f.SetTracking(int32_t(tracking));
  int n = 0;
  for (ATE::ITextRange run : storyRange(frame).GetTextRuns()) {
    if (n++ >= kMaxFitRuns) break;
    if (ASErr err = run.SetLocalCharFeatures(f)) return err;
  }
  return kNoErr;
}

bool adjustFullTextWithPath_byTracking(AIArtHandle textArt, int64_t expected, double min, double max,
                                       double start, bool apply) {
  return trackingSearch(textArt, expected, min, max, start, apply, execTrackingText);
}

bool adjustFullTextWithPath_byTracking_forDirectApply(AIArtHandle textArt, int64_t expected, double min,
                                                      double max, double start, bool apply) {
  return trackingSearch(textArt, expected, min, max, start, apply, execTrackingText_forDirectApply);
}

ASErr adjustFullTextWithPath_byHrzScale(AIArtHandle textArt, int64_t expected) {
  const PriorScales p = capturePriors(textArt);
  const bool vertical = isVertical(textArt);
  bool ok = false;
  if (ASErr err = fits(textArt, expected, ok)) return err;
  if (!ok) return bisectScale(textArt, expected, p, vertical, 0, 1, 0.5, 1.0);
  double best = 1.0, f = 1.5;
  for (;;) {
    bool inRange = true;
    if (ASErr err = applyFactor(p, f, vertical, inRange)) return err;
    if (!inRange) return applyFactor(p, best, vertical, inRange);
    if (ASErr err = fits(textArt, expected, ok)) return err;
    if (!ok) break;
    best = f;
    f *= 1.5;
  }
  // The first factor that overflows: narrow between it and the last that fitted.
  if (f - best < kScaleConvergence) {
    bool inRange = true;
    return applyFactor(p, best, vertical, inRange);
  }
  return bisectScale(textArt, expected, p, vertical, best, f, (f + best) / 2, best);
}

ASErr adjustTextWithPath_byHrzScale(AIArtHandle textArt, int64_t expected, bool apply) {
  if (!apply) return kNoErr;
  bool ok = false;
  if (ASErr err = fits(textArt, expected, ok)) return err;
  if (ok) return kNoErr;
  return bisectScale(textArt, expected, capturePriors(textArt), isVertical(textArt), 0, 1, 0.5, 1.0);
}

ASErr adjustRecordText(AIArtHandle textArt, const std::string* text, bool apply, const LayOpt& fit) {
  int64_t expected = 0;
  bool fitIt = false;
  if (ASErr err = prepareFit(textArt, text, expected, fitIt)) return err;
  if (!fitIt) return kNoErr;
  if (apply && setAllRunsScale(textArt, fit.hScalingStart)) return kNoErr;
  const int min = fit.trackingMin, max = fit.trackingMax;
  if (adjustFullTextWithPath_byTracking(textArt, expected, min, max, (min + max) / 2, apply)) return kNoErr;
  // Errors of the text engine inside a search leave the last values set; the fill goes on.
  if (fit.hScalingSmaller_f)
    adjustTextWithPath_byHrzScale(textArt, expected, apply);
  else
    adjustFullTextWithPath_byHrzScale(textArt, expected);
  return kNoErr;
}

ASErr adjustRecordText_SameStyle(AIArtHandle textArt, const std::string* text, bool apply,
                                 const Params_TextAdjust& settings) {
  int64_t expected = 0;
  bool fitIt = false;
  if (ASErr err = prepareFit(textArt, text, expected, fitIt)) return err;
  if (!fitIt) return kNoErr;
  const int min = settings.trackingMin, max = settings.trackingMax;
  if (adjustFullTextWithPath_byTracking_forDirectApply(textArt, expected, min, max, (min + max) / 2, apply))
    return kNoErr;
  if (settings.hScalingSmaller_f)
    adjustTextWithPath_byHrzScale(textArt, expected, apply);
  else
    adjustFullTextWithPath_byHrzScale(textArt, expected);
  return kNoErr;
}

ASErr adjustText(const Params_TextAdjust& settings) {
  AIMatchingArtSpec layoutSpec{kTextFrameArt, kArtSelected, kArtSelected};
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  if (ASErr err = sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &count)) return err;
  if (!list || count == 0) {
    if (list) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
    return kNothingSelectedErr;
  }
  progressBar(true, kProcessingProgressText, count, 0);
  ASErr result = kNoErr;
  for (int32_t i = 0; i < count && !result; ++i) {
    result = adjustRecordText_SameStyle((*list)[i], nullptr, true, settings);
    if (!result && progressBar(false, nullptr, 1, 0) == kUserStopErr) result = kStopErr;
  }
  progressBar(false, nullptr, 0, -1);
  sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
  return result;
}

}  // namespace quox
