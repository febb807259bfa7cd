// Drawing meshes drawn: their single bars and, per bar set, a diameter-and-length label for
// each run of equal bars and the chain of bar spacings from one mesh edge to the other. The
// mesh field keeps where each dimension lies (distance and text shift) in its list of
// dimension places, in drawing order.
#include <cfloat>
#include <map>

#include "AcGiCommonDraw.h"
#include "AcGiTextStyle.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CDrawingMesh.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_meshstyles.h"
#include "trv_modulefunctions.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

namespace {

// The first mesh of the field's first row, or null when the field has no row or that row is empty.
// Callers must test the result.
const TRV_CMeshPlaced* firstPlaced(const TRV_CAcMeshField& field) {
  return field.getSize() > 0 && field[0].getSize() > 0 ? field[0][0] : nullptr;
}

// The field's own style comes first, then the one from get_MeshStyleObj(). The result can still be
// null, which each caller tests before drawing.
const TRV_CMeshStyle* styleOf(const TRV_CAcMeshField& field) {
  const TRV_CMeshStyle* style = field.getMS();
  return style != nullptr ? style : get_MeshStyleObj();
}

void drawLine(AcGiCommonDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b) {
  const AcGePoint3d pts[2] = {a, b};
  trv_CommonDrawPolyline(draw, 2, pts, nullptr, -1);
}

}  // namespace

// What the dimensions of one drawing share.
struct TRV_CDrawingMesh::DimContext {
  // The context holds the field and the style by reference, so it must not outlive them. nm is set
  // in the initialiser list because the body already needs it to set the text style.
  DimContext(AcGiCommonDraw* context, const TRV_CAcMeshField& field, const TRV_CMeshStyle& meshStyle,
             const AcGeVector3d& x)
      : draw(context), owner(field), style(meshStyle), normal(field.normal()), xAxis(x),
        nm(field.getNmCorrect()) {
    // Runs also with a null draw, since size and ts serve to measure as well as to draw. size is
    // in hundredths: an unset size with a text height of 0.25 becomes 25, which markers() divides
    // back to 0.25.
    size = style.set_MeshLine(draw, &owner, TRV_CMSEnums::kLnDrawingMeshDim, 0);
    ts = style.set_Textstyle(draw, TRV_CMSEnums::kTxDrawingMeshDim, nm);
    // A style that leaves the line's length unset gets ticks as long as the text is high.
    if (!(size > 0.0 && size < FLT_MAX / 2)) size = 100.0 * ts.textSize();
  }
  // Lines in the dimension line's kind, texts in the dimension text's.
  void lineTraits() const {
    // Set again before a group of lines, because text() sets the text style in between.
    if (draw != nullptr) style.set_MeshLine(draw, &owner, TRV_CMSEnums::kLnDrawingMeshDim, 0);
  }
  void text(const AcGePoint3d& position, const AcGeVector3d& direction, const CString& value) const {
    if (draw == nullptr) return;
    style.set_Textstyle(draw, TRV_CMSEnums::kTxDrawingMeshDim, nm);
    trv_CommonDrawText(draw, position, normal, direction, value, -1, 0, ts);
  }
  // The user's text shift of a dimension, as it lies in the drawing.
  AcGeVector3d shift(const TRV_CPosZMDim& place) const {
    // The stored shift is in the field's unturned directions. With an angle of 90 degrees, nm 1
    // and a +z normal, (1, 0, 0) becomes (0, 1, 0). rotateBy works in place, hence the copy.
    return AcGeVector3d(place.m_TextShift).rotateBy(owner.getAngle(), normal) * nm;
  }
  // Without ticks two extension strokes; with ticks longer ones and a slanted tick on each.
  void markers(const AcGeVector3d& perpendicular, const AcGePoint3d& b0, const AcGePoint3d& b1,
               bool ticks) const {
    if (draw == nullptr) return;
    // With size 25, v is 0.25 long: a stroke without ticks covers 0.25, one with ticks 0.625. The
    // tick itself is v turned by 45 degrees, 0.125 to either side of the point.
    const AcGeVector3d v = perpendicular.normal() * size / 100.0;
    const AcGeVector3d w = AcGeVector3d(v / 2.0).rotateBy(-GL_PI / 4.0, normal);
    for (const AcGePoint3d& b : {b0, b1}) {
      if (ticks) {
        drawLine(draw, b + v, b - 1.5 * v);
        drawLine(draw, b + w, b - w);
      } else {
        drawLine(draw, b, b - v);
      }
    }
  }

  AcGiCommonDraw* draw;
  const TRV_CAcMeshField& owner;
  const TRV_CMeshStyle& style;
  AcGeVector3d normal;
  AcGeVector3d xAxis;
  double nm;
  double size = 0.0;  // of ticks and extension strokes, in hundredths
  AcGiTextStyle ts;
};

int TRV_CDrawingMesh::commonDraw(AcGiCommonDraw* draw, std::list<TRV_CPtsDiam>* out, double* edges, int force,
                                 const TRV_CMeshPlaced* placed) const {
  // Without a field and a sheet there is nothing to draw on.
  if (m_pOwner == nullptr) return 1;
  // The sheet found here decides whether bars are drawn. getDimBLPts() measures the dimensions on
  // the field's first sheet, whatever placed says.
  const TRV_CMeshPlaced* pl = placed != nullptr ? placed : firstPlaced(*m_pOwner);
  if (pl == nullptr) return 1;
  AcGeMatrix3d matrix;
  const AcGePoint3d base = placed != nullptr ? placed->getInsertPt() : AcGePoint3d::kOrigin;
  getTransformMat(matrix, 0, placed != nullptr ? &base : nullptr);
  const AcGeVector3d xAxis = trv_GetArbitraryXAxis(m_pOwner->normal());
  const TRV_CNBEnums::KindOfMesh kind = m_pOwner->getMesh().kindOfMesh();
  const bool dimensioned = m_pOwner->getDrawZMDim() != 0 && out == nullptr &&
                           m_pOwner->getDrawingMesh() == nullptr &&
                           (kind == TRV_CNBEnums::kListMesh || kind == TRV_CNBEnums::kDrawingMesh);
  // Both counters run on from the Y set into the X set. dimension is also the index into the
  // field's list of places, so the order Y labels, Y spacings, X labels, X spacings decides which
  // stored distance and shift belongs to which dimension. Another order would hand the user's
  // shifts to other dimensions.
  int marker = 0;
  int dimension = 0;
  for (int set = 0; set < 2; ++set) {
    // force replaces the sheet's own setting but not the other two conditions: edges or a drag
    // still suppress the bars. A null draw is allowed, for collecting into out.
    if (edges == nullptr && (pl->singleBarsDrawn() != 0 || force != 0) && (draw == nullptr || !draw->isDragging()))
      cDrawSingleBars(draw, set, marker, out, matrix);
    if (dimensioned && !(set == 0 ? m_YBars : m_XBars).empty()) {
      cDrawDimDiam(draw, set, dimension, xAxis);
      cDrawDimDist(draw, set, dimension, xAxis, edges);
    }
  }
  std::vector<TRV_CPosZMDim>& places = const_cast<TRV_CAcMeshField*>(m_pOwner)->getVecPosZMDimNc();
  const auto drawn = static_cast<size_t>(dimension);
  // One surplus place is tolerated: with 6 dimensions drawn, 7 places stay as they are and 8 are
  // cut to 6.
  if (places.size() > drawn + 1 || places.empty()) places.resize(drawn);
  return 1;
}

void TRV_CDrawingMesh::cDrawSingleBars(AcGiCommonDraw* draw, int set, int& marker, std::list<TRV_CPtsDiam>* out,
                                       const AcGeMatrix3d& matrix) const {
  if (draw != nullptr && m_pOwner != nullptr) {
    if (const TRV_CMeshStyle* style = styleOf(*m_pOwner))
      style->set_MeshLine(draw, m_pOwner, TRV_CMSEnums::kLnSingleBars, 1);
  }
  // Each bar is copied, so the transformation leaves the stored mesh coordinates alone. Bars in
  // out have moved end points but their stored diameter and flag.
  for (TRV_CPtsDiam bar : set == 0 ? m_YBars : m_XBars) {
    bar.m_Start.transformBy(matrix);
    bar.m_End.transformBy(matrix);
    if (draw != nullptr) {
      // With 5 Y bars drawn, the X bars start at marker 5.
      trvSetSelectionMarker(draw, marker++);
      drawLine(draw, bar.m_Start, bar.m_End);
    }
    if (out != nullptr) out->push_back(bar);
  }
}

// Needs an owner. The reference points into the field's vector and a later call that grows the
// vector invalidates it, so callers finish with one place before asking for the next.
TRV_CPosZMDim& TRV_CDrawingMesh::dimRecord(int number) const {
  std::vector<TRV_CPosZMDim>& places = const_cast<TRV_CAcMeshField*>(m_pOwner)->getVecPosZMDimNc();
  if (places.size() <= static_cast<size_t>(number)) places.resize(static_cast<size_t>(number) + 1);
  return places[static_cast<size_t>(number)];
}

bool TRV_CDrawingMesh::getDimBLPts(const BarGroup& group, int set, double offset, int diameterMode,
                                   AcGePoint3d pts[2], AcGeVector3d& perpendicular, AcGeVector3d& along) const {
  const TRV_CMeshPlaced* pl0 = m_pOwner != nullptr ? firstPlaced(*m_pOwner) : nullptr;
  if (pl0 == nullptr || group.empty()) return false;
  using Corner = TRV_CNBEnums::CornerPT;
  // The edge runs between corners 0 and 2 (Y spacings), 0 and 1 (X spacings), 1 and 3 (Y labels)
  // or 2 and 3 (X labels).
  const int k0 = diameterMode != 0 ? (set != 0 ? 2 : 1) : 0;
  const int k1 = diameterMode != 0 ? 3 : (set != 0 ? 1 : 2);
  const AcGePoint3d c0 = pl0->getCornerPt(static_cast<Corner>(k0));
  const AcGeVector3d e = pl0->getCornerPt(static_cast<Corner>(k1)) - c0;
  const double nm = getNmCorrect();
  // Y bars are placed by the x of their start, X bars by its y. An X bar at y = 0.3 with nm 1 lies
  // 0.3 along the edge from c0.
  const auto coordinate = [set](const TRV_CPtsDiam* bar) { return set == 1 ? bar->m_Start.y : bar->m_Start.x; };
  const AcGeVector3d a0 = e.normal() * nm * coordinate(group.front());
  const AcGeVector3d a1 = e.normal() * nm * coordinate(group.back());
  // The sign puts labels and spacings on opposite sides. With a +z normal, a positive offset and
  // an edge along +x, the label line of set 0 moves towards +y and its spacing line towards -y.
  double angle = set == 1 ? -GL_PI / 2.0 : GL_PI / 2.0;
  if (diameterMode == 0) angle = -angle;
  const AcGeVector3d p = AcGeVector3d(e).rotateBy(angle, m_pOwner->normal()).normal() * nm * offset;
  pts[0] = c0 + a0 + p;
  pts[1] = c0 + a1 + p;
  // A unit vector from the sheet's edge towards the dimension line; markers() relies on it to draw
  // its strokes back towards the sheet.
  perpendicular = p.normal();
  // A first bar at coordinate 0 gives a0 no direction, so the edge stands in. The length of along
  // has no meaning; callers normalise it.
  along = a0.isZeroLength() ? e : a0;
  return true;
}

// Turns a text round within the box it already fills: the direction is reversed and the start
// moves to the opposite corner. A text 2 wide and 0.5 high at the origin, reading towards -x, then
// starts at (-2, -0.5) and reads towards +x. Both arguments change in place.
void TRV_CDrawingMesh::correctTextAngle(const DimContext& context, AcGePoint3d& position, AcGeVector3d& direction,
                                        const CString& text) const {
  const double a = context.xAxis.angleTo(direction, context.normal);
  if (turnTextDir(a, context.draw) != 1) return;
  direction = -direction;
  const AcGePoint2d extents = context.ts.extents(text, false, -1, false);
  position += AcGeVector3d(extents.x, extents.y, context.xAxis.z).rotateBy(a, context.normal);
}

// A run consists of neighbours in set order that equal its first bar. Lengths 3, 3, 2, 3 with the
// same diameter and flag give three labels, since the last bar is cut off from the first two.
void TRV_CDrawingMesh::cDrawDimDiam(AcGiCommonDraw* draw, int set, int& dimension, const AcGeVector3d& xAxis) const {
  const TRV_CMeshStyle* style = m_pOwner != nullptr ? styleOf(*m_pOwner) : nullptr;
  if (style == nullptr) return;
  const std::vector<TRV_CPtsDiam>& bars = set == 0 ? m_YBars : m_XBars;
  // Labels that come to one place stand one behind the other.
  std::map<AcGePoint3d, double, TRV_CDimPts> places;
  for (size_t first = 0; first < bars.size();) {
    BarGroup run;
    size_t end = first;
    while (end < bars.size() && equalBar(bars[end], bars[first]) != 0) run.push_back(&bars[end++]);
    // Must come before the continue below, or a run without a dimension line would be taken again
    // without end.
    first = end;

    const DimContext context(draw, *m_pOwner, *style, xAxis);
    // The number is used up even when no line can be placed, so later dimensions keep their
    // places.
    TRV_CPosZMDim& place = dimRecord(dimension++);
    // 0 and 1 mark the labels of the Y and X sets; cDrawDimDistPart() writes 2 and 3 for their
    // spacings.
    place.m_Direction = set;
    AcGePoint3d pts[2];
    AcGeVector3d q, along;
    if (!getDimBLPts(run, set, place.m_Dist, 1, pts, q, along)) continue;
    if (draw != nullptr) {
      context.lineTraits();
      drawLine(draw, pts[0], pts[1]);
      context.markers(q, pts[0], pts[1], false);
    }
    const TRV_CPtsDiam& bar = *run.front();
    CString length;
    length.Format("%.2f", bar.m_Start.distanceTo(bar.m_End));
    CString text;
    // The format leaves %%c, AutoCAD's code for the diameter sign. A bar of 0.008 and 5 metres
    // reads "%%c8 l=5.00m", with the flag set "%%c8 l=5.00/5.00m".
    text.Format("%%%%c%.3g l=%s", bar.m_Diameter * 1000.0, static_cast<const char*>(length));
    if (bar.m_Flag) text += "/" + length;
    text += "m";
    // The text reads along q, so half its height, taken along the dimension line, centres it
    // there. The sign differs because the text's upward side points against the line in set 0 and
    // with it in set 1.
    const double half = context.ts.textSize() / 2.0 * (set == 0 ? -1.0 : 1.0);
    AcGePoint3d p = pts[0] + (pts[1] - pts[0]) / 2.0 - along.normal() * half + 0.2 * q + context.shift(place);
    // The blank is measured too and so keeps a gap to a label placed behind this one.
    text += " ";
    const double width = context.ts.extents(text, false, -1, false).x;
    const auto taken = places.find(p);
    if (taken == places.end()) {
      places[p] = width;
    } else {
      // The map keeps the unmoved point and the total width there. With widths 2 and 1.5 already
      // placed, a third label moves by 3.5.
      const AcGeVector3d move = q.normal() * taken->second;
      p += move;
      taken->second += width;
      // Turned back by the field's angle, because shift() turns the stored value forward again.
      place.m_TextShift += AcGeVector3d(move).rotateBy(-m_pOwner->getAngle(), m_pOwner->normal());
    }
    AcGeVector3d direction = q;
    correctTextAngle(context, p, direction, text);
    context.text(p, direction, text);
  }
}

// Draws the chain in three steps: edge to first bar, runs of equal spacing, last bar to far edge.
// Each cDrawDimDistPart() call leaves the last bar in group, where the next dimension begins. Bars
// at 0.1, 0.3, 0.5 and 0.6 in a width of 0.7 give 10, 2*20, 10 and 10.
void TRV_CDrawingMesh::cDrawDimDist(AcGiCommonDraw* draw, int set, int& dimension, const AcGeVector3d& xAxis,
                                    double* edges) const {
  const TRV_CMeshStyle* style = m_pOwner != nullptr ? styleOf(*m_pOwner) : nullptr;
  const std::vector<TRV_CPtsDiam>& bars = set == 0 ? m_YBars : m_XBars;
  if (style == nullptr || bars.empty()) return;
  const DimContext context(draw, *m_pOwner, *style, xAxis);
  double angle = m_pOwner->getAngle();
  if (set == 1) angle = trv_wmod(angle + GL_PI / 2.0);
  const bool turn = turnTextDir(angle, draw) == 1;

  // The mesh edges as bars of the set.
  const double length = m_pOwner->getMesh().getMaxLength();
  const double width = m_pOwner->getMesh().getMaxWidth();
  TRV_CPtsDiam edge0, edge1;
  // The width runs along x and the length along y. Points not set here stay at the origin, which
  // is the corner both first edges share.
  if (set == 0) {
    edge0.m_Start.set(0, length, 0);
    edge1.m_Start.set(width, length, 0);
    edge1.m_End.set(width, 0, 0);
  } else {
    edge0.m_End.set(width, 0, 0);
    edge1.m_Start.set(0, length, 0);
    edge1.m_End.set(width, length, 0);
  }

  BarGroup group = {&edge0, &bars.front()};
  double dist = 0.0;
  // dist has to be 0 here, as equalDist() fills in a distance just when it finds none.
  equalDist(bars.front(), edge0, dist);
  if (edges != nullptr) edges[set] = dist * 1000.0;
  cDrawDimDistPart(context, set, dimension, group, dist, turn);

  BarGroup apart;
  // Bars lying on their predecessor are left out, or they would break the chain with spacings of
  // 0.
  copyNonZero(bars, apart);
  for (size_t i = 1; i < apart.size(); ++i) {
    // The size test comes first: a group of one bar has no spacing to compare yet and simply takes
    // the next bar.
    if (group.size() > 1 && equalDist(*apart[i], *apart[i - 1], dist) == 0)
      cDrawDimDistPart(context, set, dimension, group, dist, turn);
    group.push_back(apart[i]);
    equalDist(*apart[i], *apart[i - 1], dist);
  }
  // A set of one bar has no spacing of its own: only its two edge distances are shown.
  if (group.size() > 1) cDrawDimDistPart(context, set, dimension, group, dist, turn);
  group.push_back(&edge1);
  dist = 0.0;
  equalDist(*group.front(), edge1, dist);
  if (edges != nullptr) edges[set + 2] = dist * 1000.0;
  cDrawDimDistPart(context, set, dimension, group, dist, turn);
}

// Draws one dimension and prepares the next: dist returns to 0 and group keeps its last bar.
void TRV_CDrawingMesh::cDrawDimDistPart(const DimContext& context, int set, int& dimension, BarGroup& group,
                                        double& dist, bool turn) const {
  TRV_CPosZMDim& place = dimRecord(dimension++);
  place.m_Direction = set + 2;
  // Metres become centimetres in half steps: 0.125 gives 12.5, shown as 12 with a raised 5.
  const double r = trv_round1(dist * 100.0, 0.5);
  const int whole = static_cast<int>(r);
  CString text;
  text.Format("%d", whole);
  // Three bars enclose two spacings, so 0.15 apart they read "2*15". A single spacing gets no
  // count.
  if (group.size() >= 3) {
    CString count;
    count.Format("%d*", static_cast<int>(group.size()) - 1);
    text = count + text;
  }
  // A half centimetre is shown as a raised 5.
  const CString half = r - whole > GL_EPS ? "5" : "";
  const AcGeVector3d shift = context.shift(place);
  dist = 0.0;
  const TRV_CPtsDiam* last = group.back();
  AcGePoint3d pts[2];
  AcGeVector3d q, along;
  const bool placed = getDimBLPts(group, set, place.m_Dist + 0.2, 0, pts, q, along);
  // Done before the return below, so the chain goes on correctly even when this dimension has no
  // line.
  group.assign(1, last);
  if (!placed) return;
  AcGiCommonDraw* draw = context.draw;
  if (draw != nullptr) {
    // Lets the dimension line run past both end points by the tick size.
    const AcGeVector3d u = (pts[1] - pts[0]).normal() * context.size / 100.0;
    context.lineTraits();
    drawLine(draw, pts[0] - u, pts[1] + u);
    context.markers(q, pts[0], pts[1], true);
  }

  // Both texts centred over the line, the half beside the number and raised.
  const AcGePoint3d middle = pts[0] + (pts[1] - pts[0]) / 2.0;
  const AcGeVector3d ua = along.normal();
  // A turned text reads upwards against the perpendicular.
  const AcGeVector3d perpendicular = AcGeVector3d(ua).rotateBy(GL_PI / 2.0, context.normal);
  const AcGeVector3d up = perpendicular * (turn ? -1.0 : 1.0);
  const AcGePoint2d e1 = context.ts.extents(text, false, -1, false);
  const AcGePoint2d e2 = half.IsEmpty() ? AcGePoint2d() : context.ts.extents(half, false, -1, false);
  AcGePoint3d p1 = middle - ua * (e1.x + e2.x) / 2.0;
  AcGePoint3d p2 = middle + ua * e1.x / 2.0;
  if (turn) p2 -= ua * (e1.x + e2.y);
  if (!half.IsEmpty()) p2 += up * e1.y / 2.0;
  for (AcGePoint3d* p : {&p1, &p2}) {
    *p += up * e1.y / 5.0 + shift;
    if (turn) *p -= perpendicular * e1.y;
  }

  // Gives the direction of growing coordinates in both sets, as q points away from the sheet on
  // opposite turning sides.
  const AcGeVector3d direction = AcGeVector3d(q).rotateBy(set == 0 ? GL_PI / 2.0 : -GL_PI / 2.0, context.normal);
  // Each text gets its own copy, since correctTextAngle() may reverse the direction and shifts by
  // that text's own size.
  AcGeVector3d d1 = direction;
  correctTextAngle(context, p1, d1, text);
  // A bar on the mesh edge has distance 0: its line and ticks stay, but no number is shown. The
  // change comes after measuring, and a raised half is still drawn.
  if (text == "0") text = " ";
  context.text(p1, d1, text);
  // Every regeneration kind of this host lies below the one that left the half out.
  if (!half.IsEmpty()) {
    AcGeVector3d d2 = direction;
    correctTextAngle(context, p2, d2, half);
    context.text(p2, d2, half);
  }
}
