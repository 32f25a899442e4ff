// Fuzzes the preset block reader: arbitrary bytes as a preset file (signature,
// blocks, names) and as block text looked up with every value code.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/preset_block.h"
#include "foundation/preset_file.h"
#include "scratch.h"

namespace {

void lookUpEveryCode(const char* block) {
  alignas(8) unsigned char field[300];
  for (ai_int16 code : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}) {
    for (const char* key : {"A", "B0", "$", ""}) {
      quox::getTagValue_fromBlockData(block, key, code, field, sizeof field);
      quox::getTagValue_fromBlockData(block, key, code, field, 3);
    }
  }
  char raw[16];
  quox::getValueStr_fromBlockData(block, "A", raw, sizeof raw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  lookUpEveryCode(text.c_str());

  static const std::string path = quox_fuzz::scratchPath("presets.txt");
  // Half the inputs get a valid signature in front so the block walk is reached.
  std::string file = (size && (data[0] & 1)) ? std::string(quox::kPresetSignature) + text : text;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  std::vector<char> block(quox::kPresetBlockDataSize);
  for (ai_int16 index : {-3, -2, -1, 0, 1, 1030}) {
    if (quox::readBlockData(path.c_str(), block.data(), block.size(), index) == kNoErr)
      lookUpEveryCode(block.data());
  }
  std::string names;
  ai_int16 count = 0;
  quox::pickupPresetName(path.c_str(), &names, &count);
  return 0;
}
