// Record step of a run, data side: field table, record reading, heading page breaks.
#include "merge/engine/record_step.h"

#include <algorithm>

namespace quox {

void setupFieldsPointer_Lay(const ArtInfo* info, int count, FieldsPointer& fields, HeadingBuffers& headings) {
  int highest = 0;
  for (int i = 0; i < count; ++i) highest = std::max<int>(highest, info[i].layoutSpec.fieldNum);
  fields.setup(highest);
  for (int i = 0; i < count; ++i)
    if (info[i].layoutSpec.fieldNum > 0) fields.markUsed(info[i].layoutSpec.fieldNum);
  headings.assign(size_t(fields.fieldCount()), std::string());
}

ASErr readRecordStep_Lay(DataFileReader& file, const QuoxGlobals& g, const ArtInfo* info, int count,
                         FieldsPointer& fields, HeadingBuffers& headings, int64_t cellIndex, bool& endFlag,
                         bool& pageBreak) {
  char separator;
  getSeparatorChar(g.separator, separator);
  const int64_t start = file.tell();
  bool ended = false;
  int fieldsRead = 0;
  pageBreak = false;
  if (const ASErr st = readRecordFields(file, separator, g.dataFileEncoding, fields, ended, &fieldsRead))
    return st == kDataNulErr ? st : kReadErr;
  fields.present = fieldsRead;
  for (int i = 1; i < count; ++i) {
    const LayoutSpec& layoutSpec = info[i].layoutSpec;
    if (layoutSpec.role != kRoleHeading || layoutSpec.fieldNum < 1 || layoutSpec.fieldNum > fieldsRead) continue;
    if (size_t(layoutSpec.fieldNum) > headings.size()) continue;
    std::string& kept = headings[size_t(layoutSpec.fieldNum - 1)];
    const std::string& value = fields.text(layoutSpec.fieldNum);
    if (cellIndex == 0) {
      kept = value;
    } else if (value != kept) {
      kept = value;
      pageBreak = true;
      return file.seek(start) ? kNoErr : kReadErr;
    }
  }
  if (ended) endFlag = true;
  return kNoErr;
}

}  // namespace quox
