// Typed entries and script lines: the expression evaluator, the number
// formatting of its result, and the script word splitter never fail on any bytes.
#include "host/app/script.h"
#include "host/app/units.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double points = 0;
  if (quox::host::evaluate(text, kAIMillimeterUnits, points)) quox::host::formatNumber(points, 4);
  quox::host::ScriptRunner::Args words;
  std::string why;
  quox::host::ScriptRunner::split(text, words, why);
  return 0;
}
