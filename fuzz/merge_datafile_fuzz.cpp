// Feeds arbitrary bytes as a data file to the encoding and separator detection,
// the record reader, the record step with headings, positioning, counting,
// single-field reading and artboard names. The first byte picks the options.
// Run by hand, briefly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "merge/engine/artboard_names.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/field_refs.h"
#include "merge/engine/record_step.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0 || size > 4096) return 0;
  static const std::string path = quox_fuzz::scratchPath("data.txt");
  const uint8_t sel = bytes[0];
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes + 1, 1, size - 1, f);
  std::fclose(f);

  QuoxGlobals globals;  // the run state a data-merge run keeps in the global block
  quox::setDataFilePath(globals, path);
  bool bom = false;
  int32_t encoding = 1;
  quox::getFileEncoding(path, (sel & 1) != 0, 256, [sel](const char*) { return (sel & 2) != 0; }, encoding,
                        bom);
  globals.dataFileEncoding = encoding;
  globals.dataFileHasBOM_f = bom;
  int16_t kind = 1;
  quox::checkDBFileSeparator(path, static_cast<int16_t>((sel >> 2) % 3), bom, kind);
  globals.separator = kind;
  char sep;
  quox::getSeparatorChar(kind, sep);

  quox::FieldsPointer fields;
  fields.setup(1 + (sel >> 4));
  for (int n = 1; n <= fields.fieldCount(); n += 2) fields.markUsed(n);
  {
    quox::DataFileReader file;
    if (file.open(path) == kNoErr) {
      file.skipBOM(bom);
      bool end = false;
      for (int guard = 0; !end && guard < 5000; ++guard)
        if (quox::readRecordFields(file, sep, encoding, fields, end) != kNoErr) break;
    }
  }
  {
    quox::ArtInfo info[3];
    info[1].layoutSpec.role = quox::kRoleHeading;
    info[1].layoutSpec.fieldNum = static_cast<int16_t>(1 + sel % 3);
    info[2].layoutSpec.role = quox::kRoleData;
    info[2].layoutSpec.fieldNum = static_cast<int16_t>(1 + (sel >> 3) % 4);
    quox::HeadingBuffers headings;
    quox::setupFieldsPointer_Lay(info, 3, fields, headings);
    quox::DataFileReader file;
    if (file.open(path) == kNoErr) {
      bool end = false, pageBreak = false;
      for (int cell = 0; !end && cell < 5000; ++cell)
        if (quox::readRecordStep_Lay(file, globals, info, 3, fields, headings, cell % 4, end, pageBreak) != kNoErr) break;
    }
  }
  globals.stopRecNum_f = (sel & 0x40) != 0;
  globals.stopRecNum = sel % 7;
  int64_t last = 0;
  quox::readRecordCount_1toEnd(globals, (sel & 0x80) != 0, &last);
  {
    quox::DataFileReader file;
    if (file.open(path) == kNoErr) {
      int64_t pos = 0;
      quox::getFilePosOfStartRecNumber(file, 1 + sel % 4, pos);
      int64_t field = sel % 9 - 1;
      std::string text;
      quox::getFieldDataFromSpecDBField(file, globals, field, text, (sel & 0x20) != 0);
      quox::ArtboardInfo_zlm info;
      info.templateName = "[=2]_001 [=" + std::to_string(sel % 5) + "]";
      std::string name;
      quox::makeArtboardName(info, name, file, globals);
    }
  }
  char preview[64];
  quox::justLookMakeArtboardName(globals, "Name [=1]", 1 + sel % 3, preview, sizeof preview);
  return 0;
}
