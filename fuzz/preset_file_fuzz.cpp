// Arbitrary bytes as a preset file, read and then changed: every change either
// succeeds and keeps the other blocks, or fails and leaves the file byte for byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/preset_block.h"
#include "foundation/preset_file.h"
#include "scratch.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A failed change leaves the file as it was.
void keptOnFailure(ASErr st, const std::string& path, const std::string& before) {
  if (st != kNoErr && slurp(path) != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000) return 0;
  // Every change is synced to disk: with TMPDIR in memory (TMPDIR=/dev/shm) the fuzzer
  // runs a hundred times faster than on a disk-backed /tmp.
  static const std::string path = quox_fuzz::scratchPath("presets.txt");
  const uint8_t sel = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Most inputs get a valid header so that the blocks are reached; the block marker
  // "$" TAB then splits the rest.
  std::string file = text;
  if (sel & 1) file = std::string(quox::kPresetSignature) + "\tfuzz\r$\tDefault Setting\r$\tLast Setting\r" + text;
  put(path, file);

  quox::checkPresetFile(path.c_str());
  std::vector<char> block(quox::kPresetBlockDataSize);
  for (ai_int16 index = -2; index < 4; ++index) quox::readBlockData(path.c_str(), block.data(), block.size(), index);
  std::string names;
  ai_int16 count = 0;
  const bool listed = quox::pickupPresetName(path.c_str(), &names, &count) == kNoErr;

  const std::string fresh = "$\tnew " + std::to_string(sel) + "\rA\t1\r";
  std::string before = slurp(path);
  ASErr st = quox::appendBlockData(path.c_str(), fresh.c_str());
  keptOnFailure(st, path, before);
  if (st == kNoErr && listed && count < quox::kPresetMaxListedNames) {
    ai_int16 after = 0;
    if (quox::pickupPresetName(path.c_str(), nullptr, &after) != kNoErr || after != count + 1) std::abort();
  }
  const ai_int16 last = -1;
  before = slurp(path);
  keptOnFailure(quox::updateBlockData(path.c_str(), "$\tLast Setting\rB\t2\r", &last, 1), path, before);
  before = slurp(path);
  keptOnFailure(quox::reorderBlockData(path.c_str(), ai_int16(sel % 3), ai_int16(sel / 3 % 3)), path, before);
  const ai_int16 drop[2] = {ai_int16(sel % 4), -1};
  before = slurp(path);
  keptOnFailure(quox::updateBlockData(path.c_str(), nullptr, drop, 2), path, before);
  return 0;
}
