// Dimension index and rotation of stirrup shapes, and the conversion of old text offsets.
#include "trv_stirrupdims.h"

#include <cmath>

#include "AcDbPolyline.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"

namespace {

constexpr const char* kSource = "stirrupdbx";

bool hooked(const TRV_CHookValues& hooks, int end) { return hooks.m_HookType[end] != TRV_CNBEnums::kNoHook; }

void setBoth(int& index, int& second, int value) { index = second = value; }

// A negative index becomes eInvalidInput before the cast, since as unsigned it would turn into a
// huge vertex number. A failed read is reported and the caller goes on with the default point, the
// origin, in place of the vertex.
AcGePoint3d vertex(const AcDbPolyline& polyline, int index) {
  AcGePoint3d point;
  const Acad::ErrorStatus es =
      index < 0 ? Acad::eInvalidInput : polyline.getPointAt(static_cast<unsigned>(index), point);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  return point;
}

// Offsets of the forms whose dimensions keep a fixed place: entries that exist are set.
void setFixed(std::vector<TRV_CDimValues>& values, std::size_t first, std::size_t last, double y) {
  for (std::size_t d = first; d <= last && d < values.size(); ++d) values[d].m_PosLegDim = AcGeVector3d(0.0, y, 0.0);
}

}  // namespace

// Decides by form, by dimension number and by whether hooks 0 and 1 exist. A form or dimension
// without a matching branch leaves the outputs untouched, which is why the caller must preset
// them.
void setIndexRotate(TRV_CNBEnums::ShapeForm shape, int d, int& index, int& second, int& rotate,
                    const TRV_CHookValues& hooks) {
  const int s = hooked(hooks, 0) ? 1 : 0;
  const int e = hooked(hooks, 1) ? 1 : 0;
  // f is the opposite of s, so d + f is the number the dimension would have with hook 0 present.
  // The forms that match on it serve both layouts with one set of labels.
  const int f = 1 - s;
  switch (static_cast<int>(shape)) {
    case 0:
      if (d <= 1) {
        index = d + 1;
        second = d + 2;
      } else {
        setBoth(index, second, 0);
      }
      break;
    case 1:
    case 36:
      if (d == 1 || d == 2) setBoth(index, second, d + 1);
      break;
    case 2:
      // With hook 0, dimensions 0, 1, 2, 3 get index 2, 1, 2, 4; without it each is one less: 1,
      // 0, 1, 3.
      index = d == 0 ? 2 : d == 3 ? 4 : d;
      if (s == 0) --index;
      second = s == 1 ? 2 : 1;
      break;
    case 3:
    case 27:
      // Without hook 0, dimension 2 gives index 1, second 0 and dimension 3 gives 2, 0. With it,
      // dimension 3 gives 2, 1 and dimension 4 gives 3, 1.
      if (d == s + 2) {
        index = s + 1;
        second = s;
      } else if (d == s + 3) {
        index = s + 2;
        second = s;
      }
      if (e == 1 && s == 0 && d == 4) setBoth(index, second, 2);
      if (e == 1 && s == 1 && d == 5) setBoth(index, second, 3);
      break;
    case 4:
    case 30:
      if (d + f == 4) {
        index = s + 1;
        second = s;
      } else if (d + f == 5) {
        index = s + 2;
        second = s;
      }
      if (e == 1 && s == 0 && d == 5) setBoth(index, second, 3);
      if (e == 1 && s == 1 && d == 6) setBoth(index, second, 4);
      break;
    case 5:
    case 35:
      // Without hook 0, dimension 5 has the sum 6 and gives index 1, second 0; with it, dimension
      // 6 reaches the same label and gives 2, 1. Sums below 6 keep the preset values.
      switch (d + f) {
        case 6: index = s + 1; second = s; break;
        case 7: index = s + 2; second = s; break;
        case 8: index = s + 3; second = s + 2; break;
        case 9: index = s + 4; second = s + 2; break;
        case 10: setBoth(index, second, s + 5); break;
        default: break;
      }
      break;
    case 6:
      setBoth(index, second, 1);
      break;
    case 7:
      if (d == 0 || d == s) {
        setBoth(index, second, d);
      } else {
        // Without hook 0, dimensions 1 to 4 get index 2, 1, 2, 3; with it, dimensions 2 to 5 get
        // 3, 2, 3, 4.
        switch (d + f) {
          case 2: index = s + 2; second = 2; break;
          case 3:
          case 4: setBoth(index, second, d - 1); break;
          default: index = s + 3; second = 3; break;
        }
      }
      break;
    case 11:
      if (d == 0) setBoth(index, second, 2);
      else if (d == 1) setBoth(index, second, 1);
      else if (d == 2) setBoth(index, second, 4);
      break;
    case 13:
      // With hook 0, dimension 0 stays as preset, dimension 1 goes to 2 with its text turned, and
      // dimension 2 goes to 4.
      if (d == s) {
        rotate = 1;
        setBoth(index, second, s + 1);
      } else if (d > s) {
        setBoth(index, second, d + 2);
      }
      break;
    case 16:
      if (d == 2) rotate = 1;
      break;
    default:
      break;
  }
}

// Changes the values in place. For the forms without fixed offsets it must run only once per set,
// because a second call would shift and rotate the converted offsets again.
void trvCorrOldDim(const AcDbPolyline* polyline, double nm, TRV_CNBEnums::ShapeForm shape,
                   std::vector<TRV_CDimValues>& values, const TRV_CHookValues& hooks) {
  if (polyline == nullptr) return;
  TRV_DAVTransactionManager scope(polyline->database());
  // Comes before the switch because the fixed forms return from there. A polyline outside a
  // database has a null id and skips this step.
  if (!polyline->objectId().isNull()) {
    if (auto* writable = trvGetObject<AcDbPolyline>(scope, polyline->objectId(), AcDb::kForWrite, true))
      writable->recordGraphicsModified();
  }
  constexpr double kBelow = -0.1225;
  switch (static_cast<int>(shape)) {
    case 2:
      setFixed(values, 0, 3, kBelow);
      if (values.size() > 1) values[1].m_PosLegDim = AcGeVector3d(0.0, -kBelow, 0.0);
      return;
    case 3:
    case 27:
      setFixed(values, 0, 1, kBelow);
      setFixed(values, 2, 3, 0.0);
      return;
    case 4:
    case 30:
      setFixed(values, 0, 2, kBelow);
      setFixed(values, 3, 4, 0.0);
      return;
    case 5:
    case 35:
      setFixed(values, 0, 4, kBelow);
      setFixed(values, 5, 8, 0.0);
      return;
    default:
      break;
  }
  // A correction of 0 or not finite from a file would divide by zero (G5): no ratio then.
  const double scale = std::isfinite(nm) && std::fabs(nm) > GL_EPS ? nm : 1.0;
  const AcGeVector3d normal = polyline->normal();
  const AcGeVector3d xAxis = trv_GetArbitraryXAxis(normal);
  // The count becomes an int before the subtraction, so an empty polyline gives -1 and the loop
  // does not run.
  const int segments = static_cast<int>(polyline->numVerts()) - 1;
  for (int d = 0; d < segments && d < static_cast<int>(values.size()); ++d) {
    AcGeVector3d h;
    double a0 = 0.0;
    if (static_cast<int>(shape) == 0) {
      a0 = GL_PI;
      // Form 0 measures to vertex 2: dimension 0 from vertex 3, the others from vertex 1. The half
      // turn in a0 is added to the rotation below.
      h = (vertex(*polyline, 2) - vertex(*polyline, d != 0 ? 1 : 3)) / 2.0;
    } else {
      int index = d;
      int second = d;
      int rotate = 0;
      if (static_cast<int>(shape) != 10) setIndexRotate(shape, d, index, second, rotate, hooks);
      h = (vertex(*polyline, index + 1) - vertex(*polyline, index)) / 2.0;
    }
    // The angle that turns h onto the arbitrary X axis about the normal. With normal Z, scale 1
    // and a segment from (0,0) to (0,4), h is (0,2) and the angle 270 degrees; an offset (-0.5,2)
    // becomes (-0.5,0) and, rotated, (0,0.5).
    const double a = h.angleTo(xAxis, normal);
    AcGeVector3d& offset = values[static_cast<std::size_t>(d)].m_PosLegDim;
    offset = (offset - h / scale).rotateBy(a + a0, normal);
  }
}
