// Text-width fitting: after a fill, an area text or a text on a path gets the
// largest tracking within its limits at which the whole text shows, then a
// horizontal scale, measured by the host's own line layout with the real font.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

struct Params_TextAdjust;

// Tracking values the text engine takes.
constexpr int kTrackingLowest = -1000;
constexpr int kTrackingHighest = 10000;
// Text runs a fit changes; later runs keep their scales.
constexpr int kMaxFitRuns = 8192;
constexpr char kProcessingProgressText[] = "処理中... ［組版QUOX6］";

// Bytes of UTF-8 text the frames of the story show: the sum over every line of
// every frame. A line's closing line break is not counted, so a text of several
// paragraphs can reach the expected length.
ASErr countVisibleTextBytes(AIArtHandle frame, int64_t& count);
// The expected length of a text: its UTF-8 bytes less its CR bytes.
int64_t expectedTextBytes(const std::string& utf8);
// The story's text as UTF-8 (at most 132095 bytes) less a final CR, and its length.
ASErr readTextAllBytes(AIArtHandle textArt, std::string& text);

// Tracking of the whole story (values outside -1000..10000 are not applied).
ASErr execTrackingText(AIArtHandle frame, double tracking);
// The same run by run over the first 8192 runs.
ASErr execTrackingText_forDirectApply(AIArtHandle frame, double tracking);

// The tracking search between min and max from start; true when it ended by an error.
bool adjustFullTextWithPath_byTracking(AIArtHandle textArt, int64_t expected, double min, double max,
                                       double start, bool apply);
bool adjustFullTextWithPath_byTracking_forDirectApply(AIArtHandle textArt, int64_t expected, double min,
                                                      double max, double start, bool apply);
// Horizontal scale searches: the full one widens or narrows; the other only shrinks
// (with apply, and only a text that does not fit).
ASErr adjustFullTextWithPath_byHrzScale(AIArtHandle textArt, int64_t expected);
ASErr adjustTextWithPath_byHrzScale(AIArtHandle textArt, int64_t expected, bool apply);

// Fits a filled text with an assignment's settings; `text` is what was put into the
// story (null: the story's own text). Point text is left alone. 0, or the host's
// error asking the text's kind.
ASErr adjustRecordText(AIArtHandle textArt, const std::string* text, bool apply, const LayOpt& fit);
// The same with the text-fit panel's settings, keeping the text's style.
ASErr adjustRecordText_SameStyle(AIArtHandle textArt, const std::string* text, bool apply,
                                 const Params_TextAdjust& settings);
// Fits every selected text frame with the panel's settings; 0, '!nNo', 'STOP' or
// the first error.
ASErr adjustText(const Params_TextAdjust& settings);

}  // namespace quox
