// Numbers to text and back, with units: the host's number formatting and
// the expression evaluator of numeric entries.
#pragma once

#include "host/sdk/AIUser.h"

#include <string>

namespace quox::host {

// Points per unit of an AIUnits code; 0 for an unknown code.
double pointsPerUnit(ai_int32 unit);
const char* unitAbbreviation(ai_int32 unit);
// The AIUnits code of a document ruler-unit code (3 points, 5 millimetres ...); 0 when unknown.
ai_int32 unitOfRulerUnits(int rulerUnits);
// "%.*f" with trailing zeros (and a trailing point) dropped; "-0" becomes "0".
std::string formatNumber(double value, int precision);
// Evaluates + - * / and parentheses over numbers with optional unit suffixes;
// bare numbers are in `unit`. The result is in points. False on bad input.
bool evaluate(const std::string& text, ai_int32 unit, double& points);
// Whether text is one of the unit suffixes evaluate() reads after a number ("mm", "pt", "\"" ...).
bool isUnitSuffix(const std::string& text);

}  // namespace quox::host
