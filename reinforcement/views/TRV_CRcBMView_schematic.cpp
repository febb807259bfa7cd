// The schematic of a bar-mark view: straight shapes of the A and C groups with long and short
// legs are drawn with compressed legs (shortest 1, longest 4 drawing units, the others growing
// with the square root of their excess), so that a bar-mark grid cell shows every leg. The
// leg measures of the first incline of a cranked bar are kept here too.
#include <cmath>
#include <vector>

#include "AcGeArrays.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_shapebuilders.h"

namespace {

// The source name of the schematic's assertion boxes.
constexpr const char* kSchematicSource = "BMSCHEMA";

bool failed(Acad::ErrorStatus es, int line) {
  if (es == Acad::eOk) return false;
  trvAssertFailed(acadErrorStatusText(es), kSchematicSource, line);
  return true;
}

AcGePoint3d vertex(const TRV_CRcBMView& view, int index, int line) {
  AcGePoint3d point;
  failed(view.getPointAt(static_cast<unsigned>(index), point), line);
  return point;
}

// The foot of the perpendicular from p on the line through a and b, extended beyond both; a
// for a line of no length.
AcGePoint3d foot(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b) {
  const AcGeVector3d dir = b - a;
  const double length2 = dir.dotProduct(dir);
  if (!(length2 > GL_EPS * GL_EPS)) return a;
  return a + dir * ((p - a).dotProduct(dir) / length2);
}

// A length on the view in bar units: divided by the view's secondary-scale correction (G5).
double unscaled(const TRV_CRcBMView& view, double length) {
  const double nm = view.getNmCorrect();
  return std::isfinite(nm) && std::fabs(nm) > GL_EPS ? length / nm : length;
}

// The start hook moves the vertices on by one.
int startHook(const TRV_CRcBMView& view) {
  const TRV_CBarMark* mark = view.getBarMark();
  return mark != nullptr && mark->getHookValues().m_HookType[0] != TRV_CNBEnums::kNoHook ? 1 : 0;
}

// The run (i == runIndex) or offset (i == runIndex + 1) of the first incline after the first
// straight leg; 0 for any other index.
double firstIncline(const TRV_CRcBMView& view, int i, int runIndex) {
  if (i != runIndex && i != runIndex + 1) return 0.0;
  const int h = startHook(view);
  const AcGePoint3d q0 = vertex(view, h, __LINE__), q1 = vertex(view, h + 1, __LINE__),
                    q2 = vertex(view, h + 2, __LINE__);
  const AcGePoint3d f = foot(q2, q0, q1);
  return unscaled(view, i == runIndex ? f.distanceTo(q1) : f.distanceTo(q2));
}

// The length of line segment index of the view; a segment that is not read gives 0 after the box.
double lineLength(const TRV_CRcBMView& view, int index, int line) {
  AcGeLineSeg3d seg;
  if (failed(view.getLineSegAt(static_cast<unsigned>(index), seg), line)) return 0.0;
  return seg.length();
}

enum class Group { kNone, kA, kC };

Group groupOf(int form) {
  switch (form) {
    case 18: case 19: case 20: case 23: case 24: case 25: case 28: case 31: case 33:
      return Group::kA;
    case 3: case 4: case 5: case 27: case 30: case 35:
      return Group::kC;
    default:
      return Group::kNone;
  }
}

// Shortest leg 1, longest 4, the others sqrt(3) sqrt((e - 1) / d) + 1 in units of the
// shortest; hook legs (the first with a start hook, the last with an end hook) are divided
// but take no part in the extremes. False, legs unchanged, when the longest is less than four
// times the shortest or the shortest has no length.
bool compress(std::vector<double>& legs, bool hook0, bool hook1) {
  const std::size_t first = hook0 ? 1 : 0;
  const std::size_t end = legs.size() - (hook1 && legs.size() > first ? 1 : 0);
  if (end <= first) return false;
  double m = legs[first], M = legs[first];
  for (std::size_t i = first; i < end; ++i) {
    m = std::min(m, legs[i]);
    M = std::max(M, legs[i]);
  }
  // A leg of no length cannot be the unit (rulings: the polyline stays as it is).
  if (!(m > GL_EPS) || !std::isfinite(M) || M / m < 4.0) return false;
  const double d = (M / m - 1.0) / 3.0;
  for (double& e : legs) {
    e /= m;
    if (e >= 1.0) e = std::sqrt(3.0) * std::sqrt((e - 1.0) / d) + 1.0;
  }
  return true;
}

using ShapeBuilder = void (*)(AcDbPolyline&, const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&,
                              const AcGeMatrix3d&, double, const AcGeDoubleArray&, const AcGeDoubleArray&, bool);

// The builder that draws the schematic of a form of the two groups (31 has its own).
ShapeBuilder builderOf(int form) {
  switch (form) {
    case 18: case 23: case 24: case 25:
      return &createShapeA2;
    case 19: case 28:
      return &createShapeA3;
    case 20: case 33:
      return &createShapeA4;
    case 3: case 27:
      return &createShapeC1;
    case 4: case 30:
      return &createShapeC2;
    default:
      return &createShapeC3;
  }
}

}  // namespace

double TRV_CRcBMView::getLengthOfIndexC1(int i) const { return firstIncline(*this, i, startHook(*this) + 2); }

double TRV_CRcBMView::getLengthOfIndexC2(int i) const { return firstIncline(*this, i, startHook(*this) + 3); }

double TRV_CRcBMView::getLengthOfIndexC3(int i) const { return firstIncline(*this, i, startHook(*this) + 5); }

double TRV_CRcBMView::getLengthOfIndexB3(int i) const {
  if (i < 1 || i > 3) return 0.0;
  const int h = startHook(*this);
  const AcGePoint3d q0 = vertex(*this, h, __LINE__), q1 = vertex(*this, h + 1, __LINE__),
                    q2 = vertex(*this, h + 2, __LINE__), q3 = vertex(*this, h + 3, __LINE__);
  const AcGePoint3d f0 = foot(q0, q1, q2), f3 = foot(q3, q1, q2);
  if (i == 1) return unscaled(*this, f0.distanceTo(q1));
  if (i == 2) return unscaled(*this, f0.distanceTo(q0));
  return unscaled(*this, f3.distanceTo(q2));
}

void TRV_CRcBMView::makeSchematic(AcDbPolyline& shape) const {
  const TRV_CBarMark* mark = getBarMark();
  if (mark == nullptr) return;
  const int form = static_cast<int>(mark->getShape());
  const Group group = groupOf(form);
  if (group == Group::kNone) return;
  const TRV_CHookValues& hooks = mark->getHookValues();
  const bool hook0 = hooks.m_HookType[0] != TRV_CNBEnums::kNoHook;
  const bool hook1 = hooks.m_HookType[1] != TRV_CNBEnums::kNoHook;
  const int h = hook0 ? 1 : 0;
  const int n = static_cast<int>(numVerts());
  std::vector<double> legs;
  if (group == Group::kA) {
    for (int i = 0; i <= n - 2; ++i) legs.push_back(lineLength(*this, i, __LINE__));
  } else {
    legs.push_back(lineLength(*this, 0, __LINE__));
    if (hook0) legs.push_back(lineLength(*this, 1, __LINE__));
    const bool c1 = form == 3 || form == 27, c2 = form == 4 || form == 30;
    const int run = c1 ? h + 2 : c2 ? h + 3 : h + 5;
    double (TRV_CRcBMView::*incline)(int) const = c1   ? &TRV_CRcBMView::getLengthOfIndexC1
                                                  : c2 ? &TRV_CRcBMView::getLengthOfIndexC2
                                                       : &TRV_CRcBMView::getLengthOfIndexC3;
    legs.push_back((this->*incline)(run));
    legs.push_back((this->*incline)(run + 1));
    if (!c1) legs.push_back(lineLength(*this, h + 2, __LINE__));
    AcGeLineSeg3d last;
    if (!c1 && !c2 && getLineSegAt(static_cast<unsigned>(h + 4), last) == Acad::eOk) legs.push_back(last.length());
    if (hook1) legs.push_back(lineLength(*this, n - 2, __LINE__));
  }
  if (!compress(legs, hook0, hook1)) return;
  double hookLength[2] = {0.0, 0.0};
  if (hook0) {
    hookLength[0] = legs.front();
    legs.erase(legs.begin());
  }
  if (hook1 && !legs.empty()) {
    hookLength[1] = legs.back();
    legs.pop_back();
  }

  const AcGePoint3d origin = getPt4Scaling();
  const AcGeVector3d normal = shape.normal();
  const AcGeVector3d xDir = trv_GetArbitraryXAxis(normal);
  const AcGeVector3d yDir = AcGeVector3d(xDir).rotateBy(GL_PI / 2, normal);
  shape.assertWriteEnabled();
  while (shape.numVerts() > 0) shape.removeVertexAt(shape.numVerts() - 1);
  AcGeDoubleArray compressed;
  for (double leg : legs) compressed.append(leg);
  const AcGeDoubleArray noAngles;
  const AcGeMatrix3d identity;
  if (form == 31)
    createShape31(shape, origin, xDir, yDir, identity, 1.0, compressed, true);
  else
    builderOf(form)(shape, origin, xDir, yDir, identity, 1.0, compressed, noAngles, true);
  for (int end = 0; end < 2; ++end) {
    if (hooks.m_HookType[end] == TRV_CNBEnums::kNoHook) continue;
    trvAddHook(nullptr, end == 0 ? 0 : static_cast<int>(shape.numVerts()), hooks.m_HookType[end],
               hooks.m_HookOtherSide[end], hookLength[end], 0, getMirrorFlag(), &shape);
  }
}
