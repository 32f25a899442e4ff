// Arbitrary bytes as a data file whose fields name image files: every field of every
// record is resolved against the data file's folder (which holds a PNG, a JPEG, a
// folder, a FIFO and a link loop) and checked for placing, as a merge run does.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "merge/engine/data_file.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/engine_records.h"
#include "scratch.h"

namespace {

const std::string& folder() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    const std::string d = quox_fuzz::scratchDir();
    fs::create_directories(d + "/images/sub");
    std::error_code ec;
    fs::copy_file(QUOX_SOURCE_DIR "/tests/data/host/checker.png", d + "/images/a.png", ec);
    fs::copy_file(QUOX_SOURCE_DIR "/tests/data/host/red.jpg", d + "/images/b.jpg", ec);
    ::mkfifo((d + "/images/fifo.png").c_str(), 0600);
    fs::create_symlink("loop2.png", d + "/images/loop1.png", ec);
    fs::create_symlink("loop1.png", d + "/images/loop2.png", ec);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::string path = folder() + "/data.txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes + 1), long(size - 1));
  bool bom = false;
  int32_t encoding = 1;
  quox::getFileEncoding(path, false, 256, nullptr, encoding, bom);
  int16_t kind = 1;
  quox::checkDBFileSeparator(path, static_cast<int16_t>(bytes[0] % 3), bom, kind);
  char sep;
  quox::getSeparatorChar(kind, sep);
  quox::checkDataFileHasRecord(path, bom);
  quox::FieldsPointer fields;
  fields.setup(4);
  for (int n = 1; n <= 4; ++n) fields.markUsed(n);
  quox::DataFileReader file;
  if (file.open(path) != kNoErr) return 0;
  file.skipBOM(bom);
  bool end = false;
  for (int record = 0; !end && record < 200; ++record) {
    const ASErr st = quox::readRecordFields(file, sep, encoding, fields, end);
    if (st != kNoErr && st != quox::kDataNulErr) break;
    for (int n = 1; n <= 4; ++n) {
      const std::string& name = fields.text(n);
      if (name.empty()) continue;
      quox::assumeFilePath(name);
      std::string resolved;
      quox::getFilePathAndFileSpec(name, path, resolved);
      // Only regular files are placed: never the folder, the FIFO or the loop.
      if (quox::isPlaceableImageFile(resolved)) {
        struct stat st2;
        if (::stat(resolved.c_str(), &st2) != 0 || !S_ISREG(st2.st_mode)) std::abort();
      }
    }
  }
  return 0;
}
