// Data files of the QR Code and Micro QR Code pages: the user chooses a text file
// whose bytes become the new data; and the fill of Micro QR mode marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/sdk/AITypes.h"

namespace quox {

// The encoding of a data file (1 UTF-8, else the text encoding) and whether it
// starts with a byte-order mark. The data merge owns this detection; the page
// passes it in.
using QRFileEncodingDetector = std::function<ASErr(const std::string& path, ai_int32* encoding, bool* hasBOM)>;

// A data file read: its bytes (a zero byte among them is data) and its path.
struct QRDataFile {
  std::string bytes;
  std::string path;
};

// Lets the user choose a file ("TEXT Files", or "All Types" with allTypes) and reads
// at most 65535 of its bytes (after a byte-order mark the detection found) into
// `file`. The detection runs when allTypes is off and an encoding output is given.
// 0 when read; 'ccFg' when cancelled, the dialog's error, '!oPn' for a file that
// cannot be opened, 'fRed' for a read error, and `file` then as it was. The caller
// reports, and keeps what the page shows of the file.
ASErr readFile_QR(bool allTypes, ai_int32* encoding, const QRFileEncodingDetector& detect, QRDataFile* file);

// Sets `count` marks to `mode`; nothing when count is not positive.
void resetModeData(uint8_t* marks, long count, uint8_t mode);

}  // namespace quox
