// The font list as fontconfig gives it, and a cache of it that spares each run the
// parsing of fontconfig's configuration (most of a one-barcode run's font work).
#pragma once

#include <map>
#include <string>
#include <utility>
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

// The faces found for characters their font lacks, by the font's name and the character:
// the found face's name, "" when no listed font has the character. Searching asks
// fontconfig to read its whole configuration, most of a run that draws such a character
// (the "…" that ends a cut text, which OCR-B lacks); the answers are kept beside the list.
using FontFallbacks = std::map<std::pair<std::string, char32_t>, std::string>;

// The fallback file beside the list's: $XDG_CACHE_HOME/quox/font-fallbacks, else
// ~/.cache/quox/font-fallbacks; "" when neither folder is known.
std::string fontFallbackCachePath();

// What ties fallbacks to the list they were found in: the state (time and size) of the
// list's cache file, which is written anew whenever the list changes; "" without one.
std::string fontListStamp(const std::string& listPath);

// Reads the fallbacks found with the list stamped `listStamp` into `fallbacks`; false
// (and `fallbacks` untouched) when the file is missing, damaged, or was written for
// another list.
bool readFontFallbackCache(const std::string& path, const std::string& listStamp, FontFallbacks& fallbacks);

// Writes them through a temporary file renamed into place; false when they could not be
// written (the run goes on, and searches again next time).
bool writeFontFallbackCache(const std::string& path, const std::string& listStamp, const FontFallbacks& fallbacks);

}  // namespace quox::host
