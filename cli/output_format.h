// The output formats the commands write, checked before anything runs.
#pragma once

#include <string>

namespace quox::cli {

// "" when the output's name ends in a format the commands write (.svg, .pdf, .png);
// else why it is refused, a usage error of every command alike. A name that is a
// stream (/dev/stdout, -) is told where standard output is written, when the command
// writes it (`toStandardOutput`: -o - with --format), or that the command writes files.
std::string outputFormatRefusal(const std::string& output, bool toStandardOutput);

}  // namespace quox::cli
