#pragma once
// The renderer's primitives as SVG: each in its layer's group, colour and lineweight.
#include <memory>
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

// Lines that meet end to start, written as one outline once they end (SvgPrimitives.cpp).
class Chain;

// A picture converted piece by piece as collect converts all its pieces at once: an outline
// that the next piece may go on with stays open until it does not, or the picture ends. Each
// piece is given the same runs and bounds.
class PictureInPieces {
 public:
  PictureInPieces();
  ~PictureInPieces();
  PictureInPieces(PictureInPieces&&) noexcept;
  PictureInPieces& operator=(PictureInPieces&&) noexcept;
  void collect(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld, DocumentStyle& style,
               LayerRuns& runs, Bounds& bounds);
  // The picture is drawn: the outline still open is written.
  void end(DocumentStyle& style, LayerRuns& runs, Bounds& bounds);

 private:
  std::unique_ptr<Chain> m_open;
};

// The unbounded lines set aside, drawn as the part of each that crosses the box (in the
// picture's coordinates, as ViewBox has them): they take no part in what the picture covers.
void collectUnbounded(const std::vector<HostDrawRecord>& lines, const ViewBox& box, DocumentStyle& style,
                      LayerRuns& runs);

}  // namespace host::svg
