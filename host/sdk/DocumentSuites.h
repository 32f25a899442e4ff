// Wiring of the document half's suites: names for acquisition and one call that sets
// every suite pointer of this half.
#pragma once

#include <string_view>

// Sets sAIArt, sAIPath, sAITag, sAIDocument, ... to the host's suites.
void registerDocumentSuites();
// The suite of that name ("AI Art Suite", "AI Tag Suite", ...); null when unknown.
const void* findDocumentSuite(std::string_view name);
