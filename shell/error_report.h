// The error reporter and the small dialog utilities of the panel pages:
// numeric entry in document units, the info line of a data-merge assignment and
// the type of a text frame.
#pragma once

#include <string>

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIUnicodeString.h"

struct ZLMErrorRow {
  ASErr code;
  const char* message;
};

// Status -> message, first match wins; ended by a row whose code is 0.
extern const ZLMErrorRow zlmError[];

namespace zlm {
// The alert text of a status: message, line break, code ("" for 0 and 'STOP').
std::string error_text(ASErr status);
// The same with what the status is about (a file, a record) on a line between.
std::string error_text(ASErr status, const std::string& detail);
// Shows the status in an error alert; silent for 0 and 'STOP'.
void report_error(ASErr status);
void report_error(ASErr status, const std::string& detail);
// The code as shown: its four characters when all are printable, else the number.
std::string status_code_text(ASErr status);
// The message of a status as one line of a command's output: the words first, the
// code after them in parentheses, for a bug report ("" for 0 and 'STOP').
std::string error_line(ASErr status);
}  // namespace zlm

// Evaluates a numeric entry in the document's ruler units (`rulerUnits`). On
// success value holds points within [min, max] and out the text to show.
ASErr evaluateExpression(const std::string& entry, ai_int16 precision, std::string& out, double& value,
                         double min, double max);

// The same with host strings, as the pages hold their field texts.
ASErr evaluateExpression(const ai::UnicodeString& entry, ai_int16 precision, ai::UnicodeString& shown,
                         double* value, double min, double max);

// What the info line of an assignment is made of (the parsed assignment's fields).
struct AssignTagInfoFields {
  ai_int32 recordNum = 0;
  ai_int16 fieldNum = 0;
  bool emptyOutput_f = false;  // the '*' of the tag
  ai_int16 textType = 0;       // 1 area text, 2 path text
  ai_int16 textFitMode = -1;   // -1 none, 0 tracking, 1 tracking then horizontal scaling
  ai_int16 trackingMin = 0, trackingMax = 0;
  double hrzScaleStart = 1;    // a ratio
  bool shrinkOnly_f = false;
};

// The one-line description of an assignment, into out (outSize bytes, cut at a whole character).
void setupAssignTagInfoStr(const AssignTagInfoFields& layoutSpec, char* out, size_t outSize);

// The host text-frame service's type of a text frame, passed through: 0 point,
// 1 area, 2 path text (kPointTextType ...).
ASErr getTextType_common(AIArtHandle textArt, ai_int16* type);
