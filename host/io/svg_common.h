// Text forms shared by the SVG writer and reader: numbers, colours, segments, matrices.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "host/model/color.h"
#include "host/model/document.h"
#include "host/sdk/AITextLimits.h"

namespace quox::host::svg {

inline constexpr const char* kNamespace = "urn:quox:host-document:1";

// Gives every element and attribute of the document the prefix the readers look names up
// by, from the namespace it is in whatever prefix the file bound to it: none for SVG's
// (bound to a prefix or as the default), "q:" for the host's, "xlink:", "inkscape:",
// "sodipodi:" and "xml:" for theirs. Other tools write the same document with prefixes
// of their own (ns0:, svg:) or a namespace as the default; a name in a namespace none
// of these is gets a prefix none of them has, so that it is never taken for one. An
// undeclared prefix and a name in no namespace stay as they are. Names already in
// that form (the host's own files) are left untouched.
void resolveNamespaces(pugi::xml_node document);

// Characters a document's texts may hold, one text and all together: the model keeps
// a few hundred bytes for every character of a laid-out text.
inline constexpr size_t kMaxTextCharacters = kMaxStoryCharacters;
inline constexpr size_t kMaxDocumentTextCharacters = 1'000'000;

// Shortest text that reads back as the same double.
std::string num(double v);
// The same text appended to out.
void appendNum(std::string& out, double v);
// The same text, in buf or in the memory of recent numbers: good until the next call.
std::string_view numText(double v, char (&buf)[40]);
bool parseNumbers(std::string_view text, std::vector<double>& out);

// "gray 0.5", "cmyk c m y k", "rgb r g b", "spot tint NAME", "pattern NAME", "gradient NAME", "none".
std::string colorText(const AIColor& c);
// Named colours are looked up in the document; unknown names give false.
bool parseColor(std::string_view text, Document& doc, AIColor& out);
// "#rrggbb" for display.
std::string cssColor(const AIColor& c);

// Segments as "px py ix iy ox oy c;" in document coordinates, or "px py c;" for one whose
// handles lie on its anchor; the reader takes both forms, mixed.
std::string segmentsText(const std::vector<AIPathSegment>& segs);
bool parseSegments(std::string_view text, std::vector<AIPathSegment>& out);
// SVG path data in SVG coordinates (y down) for viewers.
std::string pathData(const std::vector<AIPathSegment>& segs, bool closed);
// The same texts appended to out: a writer reuses one string for every path.
void appendSegmentsText(std::string& out, const std::vector<AIPathSegment>& segs);
void appendPathData(std::string& out, const std::vector<AIPathSegment>& segs, bool closed);

// A tag's byte string that is not text XML carries as it is (other encodings, control
// bytes): printable ASCII but "%" stays, every other byte becomes "%XX" (upper-case hex).
inline constexpr const char* kEscapedEncoding = "percent";
std::string escapeBytes(std::string_view bytes);
// False unless text is exactly what escapeBytes writes for bytes without NUL.
bool unescapeBytes(std::string_view text, std::string& out);

// A text attribute (names, story texts, file names): as it is when XML 1.0 can carry
// it and it holds no carriage return (other editors write one back as the character,
// which XML reads as a line feed), else percent-escaped as above with
// NAME-encoding="percent" beside it, so that control characters never make the file
// ill-formed. Files without the marker read as they always did.
void setTextAttribute(pugi::xml_node n, const char* name, std::string_view text);
// The name of the marker attribute beside an escaped NAME.
std::string encodingName(const char* name);
// False for an escaped value that is not exactly what setTextAttribute writes.
bool getTextAttribute(pugi::xml_node n, const char* name, std::string& out);
// The text with what XML 1.0 cannot carry left out (for what only viewers read).
std::string xmlCharactersOnly(std::u16string_view text);

// The standard presentation attributes the writer gives a path drawn with s, in the
// order written, SVG's initial values left out: what viewers draw it with (the host
// reads its own attributes).
std::vector<std::pair<const char*, std::string>> presentationAttributes(const AIPathStyle& s);

std::string matrixText(const AIRealMatrix& m);
bool parseMatrix(std::string_view text, AIRealMatrix& m);

}  // namespace quox::host::svg
