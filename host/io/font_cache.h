// The font list as fontconfig gives it, and a cache of it that spares each run the
// parsing of fontconfig's configuration (most of a one-barcode run's font work).
#pragma once

#include <string>
#include <vector>

#include "host/io/fonts.h"

namespace quox::host {

// What a font list was built from: fontconfig's configuration files and folders, the
// font folders and caches, the user's configuration places (present or not) and the
// environment that points at them. The list stays valid while none of these changes.
struct FontListSource {
  std::vector<std::string> paths;
  std::vector<std::string> environment;  // "NAME=value", or "NAME" when unset
};

// The scalable fonts fontconfig lists, one face per PostScript name, sorted by name,
// with OCR-B's regular face also under "OCRB". `source` receives what the list was
// built from (may be null).
std::vector<FontRecord> listFontsFromFontconfig(FontListSource* source);

// The cache file: $XDG_CACHE_HOME/quox/font-list, else ~/.cache/quox/font-list; ""
// when neither folder is known.
std::string fontListCachePath();

// Reads the cached list into `fonts`; false (and `fonts` untouched) when the file is
// missing, damaged, or anything the list was built from has changed since.
bool readFontListCache(const std::string& path, std::vector<FontRecord>& fonts);

// Writes the list through a temporary file renamed into place; false when it could not
// be written (the run goes on without a cache).
bool writeFontListCache(const std::string& path, const std::vector<FontRecord>& fonts, const FontListSource& source);

}  // namespace quox::host
