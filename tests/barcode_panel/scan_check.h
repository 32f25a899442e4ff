// Reading a page's barcode back from its art: what each reader found, and whether
// both read the main symbol (and the add-on, where there is one).
#pragma once

#include <string>
#include <vector>

#include "tests/support/art_render.h"

namespace quox::panel_testing {

inline std::string digitsOf(const std::string& text) {
  std::string d;
  for (char c : text)
    if (c >= '0' && c <= '9') d.push_back(c);
  return d;
}

// Both readers' results for a barcode's art, EAN/UPC add-ons included.
inline std::vector<test::Decoded> readBarcode(AIArtHandle art) {
  return test::readSymbols(test::renderArt(art), true);
}

inline std::string describe(const std::vector<test::Decoded>& found) {
  std::string s;
  for (const auto& d : found) s += d.reader + ":" + d.format + ":" + d.text + " ";
  return s;
}

// Whether `reader` read `main` (its digits, or ending in them: zbar reports UPC-A
// as EAN-13) and the add-on, together in one result or as a result of its own.
inline bool readerRead(const std::vector<test::Decoded>& found, const std::string& reader, const std::string& main,
                       const std::string& addon) {
  bool mainSeen = false, addonSeen = addon.empty();
  for (const auto& d : found) {
    if (d.reader != reader) continue;
    const std::string digits = digitsOf(d.text);
    auto endsWith = [&](const std::string& whole, const std::string& tail) {
      return whole.size() >= tail.size() && whole.compare(whole.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!addon.empty() && endsWith(digits, main + addon)) mainSeen = addonSeen = true;
    else if (endsWith(digits, main)) mainSeen = true;
    else if (!addon.empty() && digits == addon) addonSeen = true;
  }
  return mainSeen && addonSeen;
}

inline bool bothReadersRead(const std::vector<test::Decoded>& found, const std::string& main,
                            const std::string& addon) {
  return readerRead(found, "zxing", main, addon) && readerRead(found, "zbar", main, addon);
}

}  // namespace quox::panel_testing
