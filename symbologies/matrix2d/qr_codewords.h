// QR Code version choice, structured-append split, codewords, Reed-Solomon error
// correction and codeword order; the GS1 text line breaking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/qr_bitstream.h"
#include "symbologies/matrix2d/qr_tables.h"

namespace quox::qr {

// The record fields the version check reads.
struct QRCheckOptions {
  short type = kModel2;
  short errorLevel = 1;
  short versionModel1 = -2;  // 0-based, -2 automatic
  short versionModel2 = -2;
  short execMode = kExecMixed;
  short linkCount = -1;  // 1 to 16, -1 automatic
  short GS1QR_f = 0;
  short formatType = 0;
};

// What the check decides; the parts are the structured-append shares.
struct QRCheckResult {
  short appliedLinkCount = 1;
  short appliedVersion = -1;  // 1-based
  short appliedMode = kExecMixed;
  long capacity = -1;
  long used = 0;
  std::vector<std::vector<uint8_t>> parts;
};

// Applied mode for an encoding mode, and whether the whole message suits it.
bool qrModeCheck(const uint8_t* message, size_t length, const QRCheckOptions& opt, short& appliedMode);

// Cuts the message into `count` parts of nearly equal length; Shift_JIS pairs
// (applied modes 1 and 5) and, in GS1 data, the "%%" of a literal percent sign
// stay in one part. Fewer parts result when the message runs out early.
std::vector<std::vector<uint8_t>> splitQRMessage(const uint8_t* message, size_t length, int count,
                                                 short appliedMode, bool gs1);

// One check with a fixed link count (`_checkQRVersion_and_Data`): true when every
// part encodes at the chosen version.
bool checkQRVersionFixedLinks(const uint8_t* message, size_t length, const QRCheckOptions& opt,
                              int linkCount, QRCheckResult& out);
// Chooses the link count (automatic: the first of 1 to 16 that fits), splits and
// chooses the version. A link count of 0 or outside 1 to 16 is refused.
bool checkQRVersion_and_Data(const uint8_t* message, size_t length, const QRCheckOptions& opt,
                             QRCheckResult& out);

// Terminator and alignment: checks the string against the data capacity.
ASErr closeQRBitString(BitString& bits, short model, int version, int level);
// Packs the closed bit string into data codewords and pads them (236, 17, ...).
ASErr convertBitBufferToByteCode(const BitString& bits, std::vector<uint8_t>& codewords, short model,
                                 int version, int level);

// Data and error-correction codewords of each block.
struct RSBlocks {
  std::vector<std::vector<uint8_t>> data;
  std::vector<std::vector<uint8_t>> ec;
};
RSBlocks calcErrorCorrectCode(const std::vector<uint8_t>& dataCodewords, const RSBlockInfo& info);
// The codewords in symbol order: Model 2 interleaved (ISO/IEC 18004 7.6), Model 1
// data then check words block by block. The count placed is the blocks' total.
std::vector<uint8_t> qrSymbolCodewords(const std::vector<uint8_t>& dataCodewords, short model, int version,
                                       int level);

// GS1 text broken into one element string per line.
std::string insertCR_beforeAI(const std::string& text, char separator);

}  // namespace quox::qr
