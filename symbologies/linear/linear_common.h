// What every linear kind's data check shares: its result record, status codes,
// Pascal-string bounds and the control-character descriptors of the ASCII kinds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/check_digits.h"
#include "foundation/data_report.h"
#include "host/sdk/AITypes.h"

namespace quox {

// The data cannot be encoded. The generate operations return the same code when
// their second check fails.
constexpr ASErr kInvalidDataErr = -1;

// Longest text a record field or a global validation string holds.
constexpr size_t kMaxPStrLen = 255;

// The three validation strings of the global block and the page's check text,
// as one data check leaves them. Empty composedCodeStr = the data is not ready.
struct CheckResult {
  std::string typedDataStr;     // the human-readable text
  std::string typedAddonStr;    // always empty for these kinds
  std::string composedCodeStr;  // what the bars encode
  std::string cdText;           // check character(s) as the page shows them
  DataReport report;            // what the check changed in the data, or the rule it failed

  void clearStrings() {
    typedDataStr.clear();
    typedAddonStr.clear();
    composedCodeStr.clear();
  }
};

// The length rule of the one-row kinds' data field: 1 to `maxBytes` bytes. False, with
// the rule in the report, when the data breaks it.
bool lengthAllowed(DataReport& report, std::string_view data, size_t maxBytes);

// Values of the stored short `CDOption` shared by the linear kinds.
namespace cd_option {
constexpr short kNone = 0;      // no check character
constexpr short kReplace = 1;   // the data ends with its check character(s): recomputed and replaced
constexpr short kAppend = 2;    // computed and added
}  // namespace cd_option

// `CDMethod` values that are a kind's own method, not one of the numeric arithmetics
// (CDArithmetic) the kinds number from 0.
namespace cd_method {
constexpr short kCodabarModulus16 = 6;  // Codabar: modulus 16 over the whole symbol, start and stop included
constexpr short kCode11C = 0;           // Code 11: one check character, C
constexpr short kCode11CK = 1;          // Code 11: two check characters, C then K
constexpr short kCode39Modulus43 = 0;   // Code 39: modulus 43, its only method
}  // namespace cd_method

// The check-digit arithmetic the numeric kinds offer under their own method numbers;
// the refusing variants fail where the check value is not one digit.
enum class CDArithmetic { Luhn, Mod10W2, Mod10W3, Mod11W2, Mod11W1, Mod11WW, DR7, DSR7, DR9, DSR9 };
bool calcCheckChar(std::string_view text, CDArithmetic method, unsigned char& out);

// Control-character descriptors of Code 39 full ASCII and Code 93: CR and LF
// are dropped (kept with `keepLineBreaks`, for a kind that encodes them), "<;...>"
// comments are dropped, "<NUL>".."<US>", "<DEL>" and the alternative names "<TAB>",
// "<IS4>".."<IS1>" become their control bytes.
std::string convertCtrlDescriptors_Code39(std::string_view text, bool keepLineBreaks = false);

// The descriptor walk both descriptor sets share: line breaks (unless `keepLineBreaks`)
// and "<;...>" comments are dropped, other bytes copied to `out` (stretches without "<"
// at once). At a "<" that
// is not a comment, `descriptor(text, i, len)` gives the byte to write for the
// descriptor at text[i] (its length in `len`), -1 when there is none there, or
// kDropDescriptor to read it without writing anything. `out` is a std::string or any
// buffer with reserve, append(std::string_view) and += char.
constexpr int kDropDescriptor = -2;
template <class Out, class Descriptor>
void copyWithDescriptors(std::string_view text, Out& out, Descriptor&& descriptor, bool keepLineBreaks = false) {
  std::string withoutBreaks;  // most data has no line break to drop
  std::string_view s = text;
  if (!keepLineBreaks &&
      (text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos)) {
    for (char c : text)
      if (c != '\r' && c != '\n') withoutBreaks += c;
    s = withoutBreaks;
  }
  out.reserve(out.size() + s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') {
      const size_t next = std::min(s.find('<', i), s.size());
      out.append(s.substr(i, next - i));
      i = next - 1;
      continue;
    }
    if (i + 2 < s.size() && s[i + 1] == ';') {
      if (const size_t close = s.find('>', i + 2); close != std::string_view::npos) {
        i = close;
        continue;
      }
    } else {
      size_t len = 0;
      if (const int b = descriptor(s, i, len); b != -1) {
        if (b != kDropDescriptor) out += static_cast<char>(b);
        i += len - 1;
        continue;
      }
    }
    out += s[i];
  }
}

}  // namespace quox
