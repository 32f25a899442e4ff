// Data files of the QR Code and Micro QR Code pages.
#include "symbologies/matrix2d/qr_file.h"

#include <cstdio>
#include <cstring>

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIUser.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {

namespace {

// Lets the user pick a data file and reads at most its first 65535 bytes, after an optional
// encoding detection by the caller's function. *file is filled only after a successful read, so a
// cancelled dialog or an error leaves it untouched.
constexpr size_t kMaxFileBytes = 65535;
// The detection read to the end of the file: a success.
constexpr ASErr kWholeFileScanned = MakeFourCC("!eOF");

ASErr chooseFile(bool allTypes, std::string* path) {
  AIFileDialogFilters filters;
  if (allTypes)
    filters.AddFilter("All Types", "*");
  else
    filters.AddFilter("TEXT Files", "*.txt;*.tab;*.csv");
  ai::FilePath chosen;
  if (!sAIUser) return kFileDialogCanceledErr;
  if (ASErr err = sAIUser->GetFileDialog("読み込むファイルを開いてください。", &filters, chosen)) return err;
  *path = chosen.GetFullPath();
  return kNoErr;
}

}  // namespace

ASErr readFile_QR(bool allTypes, ai_int32* encoding, const QRFileEncodingDetector& detect, QRDataFile* file) {
  std::string path;
  if (ASErr err = chooseFile(allTypes, &path)) return err;
  bool hasBOM = false;
  if (!allTypes && encoding && detect) {
    ai_int32 found = 0;
    const ASErr status = detect(path, &found, &hasBOM);
    // On any other status the caller's encoding stays, and a mark flag the detector may have set
    // is cleared.
    if (status == kNoErr || status == kWholeFileScanned)
      *encoding = found;
    else
      hasBOM = false;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return kQROpenErr;
  // The UTF-8 byte order mark is three bytes long, and skipping it keeps it out of the data.
  if (hasBOM) std::fseek(in, 3, SEEK_SET);
  std::string bytes(kMaxFileBytes, '\0');
  // A longer file is cut at the limit without an error.
  const size_t n = std::fread(bytes.data(), 1, kMaxFileBytes, in);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return kQRReadErr;
  bytes.resize(n);
  file->bytes = std::move(bytes);
  file->path = std::move(path);
  return kNoErr;
}

void resetModeData(uint8_t* marks, long count, uint8_t mode) {
  if (count > 0) std::memset(marks, mode, size_t(count));
}

}  // namespace quox
