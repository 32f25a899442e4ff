// QR Code and Micro QR data preparation: character set by data mode, control
// descriptors and line breaks, GS1 QR translation, and the whole make-up of the
// message that the encoder carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_report.h"
#include "symbologies/matrix2d/microqr_encode.h"
#include "symbologies/matrix2d/qr_codewords.h"

namespace quox::qr {

// The converted message never exceeds the 65536 bytes of the work buffer.
constexpr size_t kQRRawDataMax = 65536;

// Descriptor names by code 0 to 31, then 127 at index 32; the second table holds
// the second names accepted on input ("<TAB>", "<IS4>" to "<IS1>").
extern const char* const CtrlCodeDescriptor[33];
extern const char* const CtrlCodeDescriptor2[33];

// Data-mode conversions of the record fields.
short UIMode2ExecMode(short mode);
short modeOld2New(short oldMode);
short execModeNew2UIModeOld(short execMode, short mode);

// Descriptors become their codes and line breaks the chosen form (0 CR, 1 LF,
// 2 CR LF, other as typed); other bytes in `exceptList` are dropped. False when
// the message would not fit the work buffer.
bool ctrlDescriptorToCode_GeneralQR(std::string_view text, short lineBreakHandle, std::string_view exceptList,
                                    std::vector<uint8_t>& message);
// GS1 QR: check digits of a leading SSCC or GTIN fixed in `text` itself, "%"
// doubled, FNC1 ("%") after variable-length fields, separators dropped.
// `separator` gets the AI separator found (0 for raw element strings). False
// when the GS1 structure is broken or the message would not fit. With `report`, a
// check digit put right and a date that is no date are said there, and a wrong check
// digit of a later element, which nothing puts right, is refused (false), as every
// GS1 kind does.
bool ctrlDescriptorToCode_GS1QR(std::string& text, short lineBreakHandle, std::string_view exceptChars,
                                int& separator, std::vector<uint8_t>& message, DataReport* report = nullptr);

// A byte below 32 or 127 (and, with the flag, a backslash) occurs in the text.
bool checkCtrlCodeIn(std::string_view text, bool backslashToo);
// Control bytes rewritten as descriptors (at most kQRRawDataMax bytes: a piece
// that would not fit is left out, and *cut, when given, tells so). True when a
// descriptor was written.
bool ctrlCodeToDescriptor(std::string& text, short lineBreakHandle, bool dropBackslash, bool* cut = nullptr);

// The character-set step: `data` (UTF-8 as typed) becomes Shift_JIS or stays
// UTF-8 by `mode`; `execMode` gets the encoding mode. False, with `data`
// unchanged, when the mode needs a conversion that the text does not allow.
bool convertQRCharset(short mode, std::string& data, short& execMode);

// The record fields of the QR make-up.
struct QRMakeupOptions {
  short mode = -2;
  short GS1QR_f = 0;
  short textBreakHandle = 2;
  std::string exceptChars;  // at most 31 characters are used
  QRCheckOptions check;     // its execMode and GS1QR_f are set by the make-up
};

struct QRMakeupResult {
  std::string data;  // as converted for encoding (check digits fixed for GS1)
  short execMode = kExecMixed;
  int gs1Separator = 0;
  std::vector<uint8_t> message;
  QRCheckResult check;
  DataReport report;  // the rule a refused message breaks
};

// Converts, translates and checks: true when the message can be encoded.
bool makeupQRMessage(std::string_view dataUTF8, const QRMakeupOptions& opt, QRMakeupResult& out);

struct MicroQRMakeupResult {
  std::string data;
  short execMode = kExecMixed;
  std::vector<uint8_t> message;
  microqr::MicroQRCheckResult check;
  DataReport report;  // the rule a refused message breaks
};

// The Micro QR make-up: character set, general translation, version check.
bool makeupMicroQRMessage(std::string_view dataUTF8, short mode, short textBreakHandle,
                          const microqr::MicroQROptions& opt, MicroQRMakeupResult& out);

}  // namespace quox::qr
