// Text forms shared by the SVG writer and reader: numbers, colours, segments, matrices.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/model/color.h"
#include "host/model/document.h"

namespace quox::host::svg {

inline constexpr const char* kNamespace = "urn:quox:host-document:1";

// Shortest text that reads back as the same double.
std::string num(double v);
bool parseNumbers(std::string_view text, std::vector<double>& out);

// "gray 0.5", "cmyk c m y k", "rgb r g b", "spot tint NAME", "pattern NAME", "gradient NAME", "none".
std::string colorText(const AIColor& c);
// Named colours are looked up in the document; unknown names give false.
bool parseColor(std::string_view text, Document& doc, AIColor& out);
// "#rrggbb" for display.
std::string cssColor(const AIColor& c);

// Segments as "px py ix iy ox oy c;" in document coordinates.
std::string segmentsText(const std::vector<AIPathSegment>& segs);
bool parseSegments(std::string_view text, std::vector<AIPathSegment>& out);
// SVG path data in SVG coordinates (y down) for viewers.
std::string pathData(const std::vector<AIPathSegment>& segs, bool closed);

// A tag's byte string that is not text XML carries as it is (other encodings, control
// bytes): printable ASCII but "%" stays, every other byte becomes "%XX" (upper-case hex).
inline constexpr const char* kEscapedEncoding = "percent";
std::string escapeBytes(std::string_view bytes);
// False unless text is exactly what escapeBytes writes for bytes without NUL.
bool unescapeBytes(std::string_view text, std::string& out);

std::string matrixText(const AIRealMatrix& m);
bool parseMatrix(std::string_view text, AIRealMatrix& m);

}  // namespace quox::host::svg
