#pragma once
// The renderer's primitives as SVG: each in its layer's group, colour and lineweight.
#include <set>
#include <vector>

#include "SvgWriter.h"

class AcDbDatabase;

namespace host::svg {

// Eye-coordinate primitives are placed through eyeToWorld. Strokes name their lineweight by a
// class (lw25 for 0.25 mm), collected in weights: the widths are known once the box is.
void collect(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld, AcDbDatabase& db,
             LayerGroups& layers, Bounds& bounds, std::set<int>& weights);

}  // namespace host::svg
