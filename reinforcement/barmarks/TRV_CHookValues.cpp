// Hook values and their record, nested in the geometry additions without a version word.
//
//  #  item                      DWG       DXF            read when
//  1  hook type, other side 0   Int16,    70, 70 (Bool)  always
//                               Boolean
//  2  hook type, other side 1   Int16,    70, 70 (Bool)  always
//                               Boolean
//  3  length 0                  Double    40             always
//  4  length 1                  Double    40             version >= 700 (else length 0)
//
// A length read from DXF this close to -FLT_MAX (seven digits) is the unset one again.
#include "TRV_CHookValues.h"

#include <cmath>

#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"
#include "trv_valuerecordfields.h"

namespace {

constexpr const char* kSource = "hooksdbx";

// One flag for the whole module, not one per object: a check started while another runs, even on
// other hook values, returns at once.
bool s_CheckRunning = false;

// The type is filed as a 16-bit number, so a record can bring in a value that names no kind. A
// further kind has to be added here, or check() reports it, and in getSTLIStr, or its letter stays
// '-'.
bool isHookType(TRV_CNBEnums::HookType type) {
  return type == TRV_CNBEnums::kNoHook || type == TRV_CNBEnums::kStdHook ||
         type == TRV_CNBEnums::kAngleHook || type == TRV_CNBEnums::k180Hook ||
         type == TRV_CNBEnums::kB3Parallel;
}

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

}  // namespace

TRV_CHookValues::TRV_CHookValues()
    : m_HookType{TRV_CNBEnums::kNoHook, TRV_CNBEnums::kNoHook},
      m_HookOtherSide{Adesk::kFalse, Adesk::kFalse},
      m_LengthDS{kUnsetLength, kUnsetLength} {}

void TRV_CHookValues::check() const {
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(isHookType(m_HookType[0]),
             "m_HookType[0] == TRV_CNBEnums::kNoHook || m_HookType[0] == TRV_CNBEnums::kStdHook || "
             "m_HookType[0] == TRV_CNBEnums::kAngleHook || m_HookType[0] == TRV_CNBEnums::k180Hook || "
             "m_HookType[0] == TRV_CNBEnums::kB3Parallel",
             __LINE__);
  assertThat(isHookType(m_HookType[1]),
             "m_HookType[1] == TRV_CNBEnums::kNoHook || m_HookType[1] == TRV_CNBEnums::kStdHook || "
             "m_HookType[1] == TRV_CNBEnums::kAngleHook || m_HookType[1] == TRV_CNBEnums::k180Hook || "
             "m_HookType[1] == TRV_CNBEnums::kB3Parallel",
             __LINE__);
  assertThat(m_HookOtherSide[0] == Adesk::kTrue || m_HookOtherSide[0] == Adesk::kFalse,
             "m_HookOtherSide[0] == Adesk::kTrue || m_HookOtherSide[0] == Adesk::kFalse", __LINE__);
  assertThat(m_HookOtherSide[1] == Adesk::kTrue || m_HookOtherSide[1] == Adesk::kFalse,
             "m_HookOtherSide[1] == Adesk::kTrue || m_HookOtherSide[1] == Adesk::kFalse", __LINE__);
  // The unset value is negative and needs its own test ahead of the range. So 0 and 99999.9 pass,
  // while -1 and 100000 fail.
  const auto lengthValid = [](double length) {
    return gl_equal(length, kUnsetLength) || (length >= 0 && length < 100000.);
  };
  assertThat(lengthValid(m_LengthDS[0]),
             "EQUAL ( m_LengthDS[0], -FLT_MAX, GL_EPS ) || m_LengthDS[0] >= 0 && m_LengthDS[0] < 100000.",
             __LINE__);
  assertThat(lengthValid(m_LengthDS[1]),
             "EQUAL ( m_LengthDS[1], -FLT_MAX, GL_EPS ) || m_LengthDS[1] >= 0 && m_LengthDS[1] < 100000.",
             __LINE__);
  // The two ends may not differ in length. setBothLength and the reading of records before 700
  // keep to this; code that writes m_LengthDS directly must set both entries.
  assertThat(gl_equal(m_LengthDS[0], m_LengthDS[1]), "EQUAL ( m_LengthDS[0], m_LengthDS[1], GL_EPS )",
             __LINE__);
}

struct TRV_CHookValues::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Hooks>
  static void fields(Io& io, Hooks& hooks) {
    // Type and side alternate, end by end. In DXF all four items share group 70, so nothing but
    // their order tells them apart.
    for (int end = 0; end < 2; ++end) {
      io.int16(70, hooks.m_HookType[end]);
      io.boolean(70, hooks.m_HookOtherSide[end]);
    }
    trvUnsetLengthItem(io, hooks.m_LengthDS[0], kUnsetLength);
    if (io.version() >= 700) {
      trvUnsetLengthItem(io, hooks.m_LengthDS[1], kUnsetLength);
    } else if constexpr (Io::kReading) {
      // Older records hold one length for both ends; copying it meets the equality that check()
      // asks for. After a failed item nothing is copied. The branch is compiled for readers only,
      // since a writer's hooks are const.
      if (io.ok()) hooks.m_LengthDS[1] = hooks.m_LengthDS[0];
    }
  }
};

Acad::ErrorStatus TRV_CHookValues::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CHookValues::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

// The version is not filed here, and the reader gets it from the owner. The owner therefore has to
// write with the same constant, as TRV_CExGeoAdds does, or the test against 700 could go
// differently on reading.
Acad::ErrorStatus TRV_CHookValues::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CHookValues::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

// The side counts even at an end without a hook: two bars without hooks but with different stored
// sides are unequal.
int TRV_CHookValues::operator==(const TRV_CHookValues& other) const {
  for (int end = 0; end < 2; ++end)
    if (m_HookType[end] != other.m_HookType[end] || m_HookOtherSide[end] != other.m_HookOtherSide[end] ||
        !gl_equal(m_LengthDS[end], other.m_LengthDS[end]))
      return 0;
  return 1;
}

int TRV_CHookValues::getNrOfHooks() const {
  return (m_HookType[0] != TRV_CNBEnums::kNoHook) + (m_HookType[1] != TRV_CNBEnums::kNoHook);
}

int TRV_CHookValues::getNrOf180Hooks() const {
  return (m_HookType[0] == TRV_CNBEnums::k180Hook) + (m_HookType[1] == TRV_CNBEnums::k180Hook);
}

void TRV_CHookValues::setBothLength(double length) { m_LengthDS[0] = m_LengthDS[1] = length; }

// A standard hook at the start with its side flag set, and none at the end, gives "UR-" for
// `sidesAsStored` 1 and "UL-" for 0. Without hooks the code stays "---".
CString TRV_CHookValues::getSTLIStr(int sidesAsStored) const {
  char code[4] = "---";
  if (getNrOfHooks() > 0) {
    const auto either = [this](TRV_CNBEnums::HookType type) {
      return m_HookType[0] == type || m_HookType[1] == type;
    };
    // The kind decides, not the end: a standard hook anywhere wins.
    if (either(TRV_CNBEnums::kStdHook))
      code[0] = 'U';
    else if (either(TRV_CNBEnums::kAngleHook))
      code[0] = 'L';
    else if (either(TRV_CNBEnums::kB3Parallel))
      code[0] = 'P';
    else if (either(TRV_CNBEnums::k180Hook))
      code[0] = 'S';
  }
  for (int end = 0; end < 2; ++end) {
    if (m_HookType[end] == TRV_CNBEnums::kNoHook) continue;
    const bool side = sidesAsStored != 0 ? m_HookOtherSide[end] != 0 : m_HookOtherSide[end] == 0;
    code[end + 1] = side ? 'R' : 'L';
  }
  return CString(code);
}

int TRV_CHookValues::checkOtherDirection(const AcDbPolyline& polyline, TRV_CNBEnums::ShapeForm form) const {
  // A start hook puts one more segment in front of the shape, so the first bend of the shape moves
  // from vertex 1 to vertex 2.
  const int s = m_HookType[0] != TRV_CNBEnums::kNoHook ? 1 : 0;
  switch (static_cast<int>(form)) {
    case 3: case 4: case 5: case 27: case 30: case 35:
      // Below pi means a turn to the right, seen against the normal. A vertex that is out of range
      // or can't be read gives exactly pi and so answers 0.
      return getAngleAtVertex(polyline, s + 1) < GL_PI ? 1 : 0;
    case 8: case 39: {
      double bulge = 0.0;
      // The bulge at vertex s belongs to the segment that starts there, the first one after the
      // hook. A positive bulge is an arc running counter-clockwise.
      const Acad::ErrorStatus es = polyline.getBulgeAt(static_cast<unsigned>(s), bulge);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
      return bulge > GL_EPS ? 1 : 0;
    }
    case 17: case 22:
      return 1;
    case 18: case 19: case 20: case 23: case 24: case 25: case 26: case 28: case 31: case 32: case 33:
      // Only a square turn to the left counts; 0.001745 is about 0.1 degrees in radians, so 269.95
      // degrees passes and 269.8 does not.
      return gl_equal(getAngleAtVertex(polyline, s + 1), 3 * GL_PI / 2, 0.001745) ? 1 : 0;
    default:
      return 0;
  }
}

namespace {

// The direction of segment `index` at `vertex`, as the segment runs; false after a box.
// `isArc` tells which kind of segment gave it.
bool segmentDirection(const AcDbPolyline& polyline, unsigned index, const AcGePoint3d& vertex,
                      AcGeVector3d& direction, bool& isArc) {
  // The line is passed in so that the box names the failing call and not this lambda.
  const auto readFails = [](Acad::ErrorStatus es, int line) {
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
    return es != Acad::eOk;
  };
  isArc = polyline.segType(index) == AcDbPolyline::kArc;
  if (isArc) {
    AcGeCircArc3d arc;
    if (readFails(polyline.getArcSegAt(index, arc), __LINE__)) return false;
    AcGeLine3d tangent;
    if (!arc.tangent(vertex, tangent)) {
      trvAssertFailed("circArcSeg3d.tangent( ptVertex, line3d )", kSource, __LINE__);
      return false;
    }
    direction = tangent.direction();
    return true;
  }
  AcGeLineSeg3d line;
  if (readFails(polyline.getLineSegAt(index, line), __LINE__)) return false;
  // The vector keeps the segment's length, which does no harm because only its angle is used.
  direction = line.endPoint() - line.startPoint();
  return true;
}

}  // namespace

double getAngleAtVertex(const AcDbPolyline& polyline, int vertex) {
  // The count is made signed before the subtraction, so an empty polyline gives -1 and not a huge
  // unsigned number.
  if (vertex <= 0 || vertex > static_cast<int>(polyline.numVerts()) - 1) return GL_PI;
  const auto index = static_cast<unsigned>(vertex);
  AcGePoint3d point;
  const Acad::ErrorStatus es = polyline.getPointAt(index, point);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return GL_PI;
  }
  AcGeVector3d incoming;
  AcGeVector3d outgoing;
  bool incomingArc = false;
  bool outgoingArc = false;
  if (!segmentDirection(polyline, index - 1, point, incoming, incomingArc) ||
      !segmentDirection(polyline, index, point, outgoing, outgoingArc))
    return GL_PI;
  // Lines point away from the vertex on both sides; arcs give their tangent the other way
  // round (on along the incoming arc, back along the outgoing one), which the outline
  // computations are built on.
  if (!incomingArc) incoming = -incoming;
  if (outgoingArc) outgoing = -outgoing;
  // For lines (0,0)-(1,0)-(1,1) with normal +Z, the reversed incoming direction (-1,0) and the
  // outgoing (0,1) give 3 pi / 2 at vertex 1. The same corner turned to the right gives pi / 2.
  return trv_wmod(incoming.angleTo(outgoing, polyline.normal()));
}
