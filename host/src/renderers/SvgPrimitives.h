#pragma once
// The renderer's primitives as SVG: each in its layer's group, colour and lineweight.
#include <set>
#include <string>
#include <vector>

#include "SvgWriter.h"

class AcDbDatabase;

namespace host::svg {

// What the pictures of one document share: how colours resolve, the layers' classes and the
// lineweights used (strokes name theirs by a class, lw25 for 0.25 mm: the widths are known once
// the box is).
struct DocumentStyle {
  AcDbDatabase* db = nullptr;
  bool dark = true;
  LayerClasses layers;
  std::set<int> weights;
  PictureOrigin origin;
  int clips = 0;  // the inserts' clip paths so far: each has an id of its own
  std::string elements;  // the elements of one primitive, reused from one to the next
  // XLINE and RAY primitives, set aside until the box they cross is known.
  std::vector<HostDrawRecord> unbounded;
};

// Whether every number of the primitive is finite: one that is not would reach the document as
// "nan" or "inf", which no viewer draws.
bool finiteRecord(const HostDrawRecord& r);

// Eye-coordinate primitives are placed through eyeToWorld.
void collect(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld, DocumentStyle& style,
             LayerRuns& runs, Bounds& bounds);

// The unbounded lines set aside, drawn as the part of each that crosses the box (in the
// picture's coordinates, as ViewBox has them): they take no part in what the picture covers.
void collectUnbounded(const std::vector<HostDrawRecord>& lines, const ViewBox& box, DocumentStyle& style,
                      LayerRuns& runs);

}  // namespace host::svg
