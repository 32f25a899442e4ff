// Feeds arbitrary bytes to the scattered-record value parser, the single-field reader
// and the batch name builder: names must stay in their folder, be valid UTF-8 and at
// most 255 bytes. The first byte picks the options. Run by hand, briefly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/charset.h"
#include "merge/engine/batch_names.h"
#include "merge/engine/scattered_run.h"
#include "scratch.h"

namespace {

std::string scratchFile() {
  static const std::string path = quox_fuzz::scratchPath("data.txt");
  return path;
}

void checkName(const quox::_BatchData_& d) {
  const std::string& out = d.outputPath;
  if (out.rfind("/out/", 0) != 0) __builtin_trap();
  const std::string name = out.substr(5);
  if (name.empty() || name.size() > quox::kMaxFileNameBytes || name.find('/') != std::string::npos ||
      name == "." || name == ".." || !quox::isUTF8String(name.c_str(), true))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const uint8_t sel = bytes[0];
  const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  quox::LayoutSpec assignSpec;
  assignSpec.textType = int16_t(sel % 3);
  quox::parseTag_Page(text, assignSpec);
  if (assignSpec.fieldNum > quox::kMaxFieldNum || (assignSpec.recNum != -1 && assignSpec.recNum < 1)) __builtin_trap();

  QuoxGlobals g;
  g.dataFileEncoding = (sel & 1) ? 1 : 256;
  g.foundationFields.textEncoding = 256;
  g.separator = (sel & 2) ? 2 : 1;
  std::FILE* f = std::fopen(scratchFile().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  quox::LayoutSpec at;
  at.recNum = 1 + (sel >> 4);
  at.fieldNum = int16_t(1 + ((sel >> 2) & 3));
  std::string field;
  quox::seekRecordField(scratchFile(), at, field, (sel & 2) ? ',' : '\t', g);
  if (field.size() > quox::kMaxFieldBytes) __builtin_trap();

  // The name builder on the first record, in every numbering form.
  quox::_BatchData_ d;
  d.templatePath = "/out/t[=1]" + std::string((sel & 4) ? "[=2]" : "") + ".svg";
  d.outputFolder = "/out";
  d.fieldNum = 1 + (sel & 1);
  d.pageTotalNum = 1 + sel;
  quox::FileNameBufferArray names;
  for (int16_t which = 0; which < 2; ++which)
    for (int16_t way = 0; way < 5; ++way) {
      quox::DataFileReader file;
      if (file.open(scratchFile()) != 0) return 0;
      d.whichSaveName = which;
      d.wayToNum = d.wayToNum2 = way;
      if (which) quox::getFieldFPathFromField(file, d, true, g);
      else quox::makeAIFilePathForBatch(true, d, file, g);
      for (int64_t n : {int64_t(0), int64_t(7), int64_t(2147483647)}) {
        quox::insertNumberToFileNameInSamePath(d, n, &names);
        checkName(d);
      }
    }
  std::remove(scratchFile().c_str());
  return 0;
}
