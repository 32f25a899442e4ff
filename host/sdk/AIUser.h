// User suite: alerts, text prompt, file and folder choosers, progress bar,
// number-to-text conversion (plain and in document ruler units) and the
// expression evaluator of numeric entries.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIFilePath.h"

#include <string>
#include <vector>

inline constexpr const char* kAIUserSuite = "AI User Suite";
inline constexpr ai_int32 kAIUserSuiteVersion = 1010;

// The boolean preference prefix under which an alert's don't-show-again key is kept.
inline constexpr const char* kDontShowWarningAgainPrefix = "DontShowWarningAgain";

// Unit codes of the number conversions and the evaluator.
enum AIUnits : ai_int32 {
  kAINoUnits = 0,
  kAIPointUnits = 1,
  kAIInchUnits = 2,
  kAIMillimeterUnits = 3,
  kAICentimeterUnits = 4,
  kAIPicaUnits = 5,
  kAIQUnits = 8,
  kAIPixelUnits = 10,
  kAIHUnits = 12,
  kAIFeetUnits = 14,
  kAIYardUnits = 15,
  kAIMeterUnits = 16,
};

// Options of one evaluation: bare numbers are read in `unit`, the result text
// is written in `unit`; minimum, maximum and default are in points.
struct AIExpressionOptions {
  ai_int32 unit = kAIPointUnits;
  AIReal minValue = -1e300;
  AIReal maxValue = 1e300;
  AIReal defaultValue = 0;
  ai_int16 precision = 4;
};

// A file-type filter list: pairs of description and pattern ("*.txt;*.csv").
class AIFileDialogFilters {
 public:
  void AddFilter(const std::string& description, const std::string& pattern) {
    filters_.push_back({description, pattern});
  }
  struct Filter {
    std::string description;
    std::string pattern;
  };
  const std::vector<Filter>& Filters() const { return filters_; }

 private:
  std::vector<Filter> filters_;
};

struct AIUserSuite {
  void (*MessageAlert)(const char* message);
  void (*ErrorAlert)(const char* message);
  // True for OK. With a don't-show-again key whose preference is set, the
  // alert is not shown and the answer is OK.
  AIBoolean (*OKAlert)(const char* message, AIBoolean defaultOK, const char* dontShowKey);
  AIBoolean (*YesNoAlert)(const char* message);
  // 0 no, 1 yes, 2 cancel.
  ai_int32 (*YesNoCancelAlert)(const char* message);
  // Text prompt; kCanceledErr when cancelled. The answer is cut to maxChars characters.
  AIErr (*GetInputFromUser)(const char* title, const char* message, const char* label,
                            const char* initial, ai_int32 maxChars, std::string& answer);
  // Folder chooser and open-file dialog; `path` holds the starting place and
  // receives the choice. kFileDialogCanceledErr when cancelled.
  AIErr (*GetDirectoryDialog)(const char* title, ai::FilePath& path);
  AIErr (*GetFileDialog)(const char* title, const AIFileDialogFilters* filters, ai::FilePath& path);

  void (*SetProgressText)(const char* text);
  void (*UpdateProgress)(ai_int32 value, ai_int32 maximum);
  AIBoolean (*Cancel)();  // asks whether the user stopped the work
  void (*CloseProgress)();

  // Number to text at a precision (trailing zeros dropped) and back.
  AIErr (*IUAIRealToString)(AIReal value, ai_int16 precision, std::string& text);
  AIErr (*IUStringToAIReal)(const char* text, AIReal& value);
  // Points to text in the current document's ruler units, with the unit's abbreviation, and back.
  AIErr (*IUAIRealToStringUnits)(AIReal points, ai_int16 precision, std::string& text);
  AIErr (*IUStringUnitsToAIReal)(const char* text, AIReal& points);
  AIErr (*EvaluateExpression)(const char* expression, const AIExpressionOptions& options,
                              std::string& finalExpression, AIBoolean& changed, AIReal& points);
  // Lets the host catch up (redraw, idle work) during long work.
  void (*AppIdle)();
};

extern const AIUserSuite* sAIUser;
