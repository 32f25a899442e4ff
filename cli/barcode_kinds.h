// The barcode kinds as the commands name them: a kind by its number or command-line
// name, and whether its page is built.
#pragma once

#include <string>

namespace quox::cli {

// The panel kind of a number or a command-line name (case-insensitive); -1 when unknown.
int kindOf(std::string name);

// Whether the kind's page is built (the plug-in must have started).
bool pageBuilt(int kind);

}  // namespace quox::cli
