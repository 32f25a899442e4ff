// The output formats the commands write.
#include "cli/output_format.h"

#include "host/io/document_file.h"

namespace quox::cli {

std::string outputFormatRefusal(const std::string& output, bool toStandardOutput) {
  const std::string format = host::fileFormatOf(output);
  if (format == "svg" || format == "pdf" || format == "png") return "";
  std::string why = "the output must be .svg, .pdf or .png, not '" + output + "'";
  // The format test above has already settled the refusal, so this only picks its wording. rfind
  // with position 0 matches at the start alone: "/dev/stdout" counts as a stream, "out/dev/x" does
  // not.
  const bool stream = output == "-" || output.rfind("/dev/", 0) == 0 || output.rfind("/proc/self/fd/", 0) == 0;
  if (stream)
    why += toStandardOutput ? ": standard output is -o - with --format svg, pdf or png"
                            : ": this command writes files, not standard output";
  return why;
}

}  // namespace quox::cli
