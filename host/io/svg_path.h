// Plain SVG geometry: path data, basic shapes and transform lists, in SVG coordinates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/sdk/AIArt.h"

namespace quox::host::svg {

struct SubPath {
  std::vector<AIPathSegment> segs;
  bool closed = false;
};

// Parses SVG path data (all commands, arcs as curves); false on malformed data, with
// what was read before the error kept in out.
bool parsePathData(std::string_view d, std::vector<SubPath>& out);
// Parses a transform list into one matrix (SVG convention: x' = a x + c y + e).
bool parseTransform(std::string_view t, AIRealMatrix& m);

}  // namespace quox::host::svg
