// Spiral data, its record and the helix computation. The record has no version word and no
// end marker; the readers take the owner's version and do not need it.
//
//  #  item                        DWG        DXF
//  1  show summary dimension      Boolean    70 (Bool)
//  2  show single dimensions      Boolean    70 (Bool)
//  3  per zone: length, pitch     2 Double   40, 40
//  4  layout                      Int16      70 Int16
//  5  maximum bar length          Double     40
//  6  reserved byte               chunk 1    310
#include "TRV_CSpiralData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AcDbUcs.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_utilities.h"
#include "trv_valuerecordfields.h"

namespace {

constexpr const char* kSource = "spiraldbx";
// Half windings beyond this make a damaged zone: its points stop there.
constexpr double kMaxWindings = 100000.0;

bool s_CheckRunning = false;

// The line number comes in from the caller's __LINE__; expanded in here it would be the same for
// every failed check.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

bool validZone(int zone) { return zone >= 0 && zone < TRV_CSpiralData::kZones; }

}  // namespace

// The owner is a plain pointer that is stored and not released. The zones keep the header's
// defaults, outer ones 0 and the middle one kUnset, which check() accepts.
TRV_CSpiralData::TRV_CSpiralData(TRV_CBarMark* owner)
    : m_MaxBarLen(TRV_CRcParam::instance()->getMaxBarLength()), m_pOwnerBarMark(owner) {}

// m_ReservedBlock is missing from the list, so its default initializer binds it to this object's
// own m_Reserved. The owner is copied too: a copy meant for another bar mark needs setOwner. A new
// member must be added here, in operator= and, if it is filed, in Record.
TRV_CSpiralData::TRV_CSpiralData(const TRV_CSpiralData& other)
    : m_ShowSummaryDim(other.m_ShowSummaryDim),
      m_ShowSingleDims(other.m_ShowSingleDims),
      m_Layout(other.m_Layout),
      m_MaxBarLen(other.m_MaxBarLen),
      m_pOwnerBarMark(other.m_pOwnerBarMark) {
  std::copy(other.m_Dist, other.m_Dist + kZones, m_Dist);
  std::copy(other.m_Pitch, other.m_Pitch + kZones, m_Pitch);
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
}

// Only the reserved value is assigned; the block stays bound to this object's own m_Reserved.
TRV_CSpiralData& TRV_CSpiralData::operator=(const TRV_CSpiralData& other) {
  m_ShowSummaryDim = other.m_ShowSummaryDim;
  m_ShowSingleDims = other.m_ShowSingleDims;
  std::copy(other.m_Dist, other.m_Dist + kZones, m_Dist);
  std::copy(other.m_Pitch, other.m_Pitch + kZones, m_Pitch);
  m_Layout = other.m_Layout;
  m_MaxBarLen = other.m_MaxBarLen;
  m_Reserved = other.m_Reserved;
  m_pOwnerBarMark = other.m_pOwnerBarMark;
  return *this;
}

bool TRV_CSpiralData::operator==(const TRV_CSpiralData& other) const {
  if (m_ShowSummaryDim != other.m_ShowSummaryDim || m_ShowSingleDims != other.m_ShowSingleDims ||
      m_Layout != other.m_Layout)
    return false;
  // Two unset zones hold the same value and so compare equal.
  for (int zone = 0; zone < kZones; ++zone)
    if (!gl_equal(m_Dist[zone], other.m_Dist[zone]) || !gl_equal(m_Pitch[zone], other.m_Pitch[zone]))
      return false;
  return true;
}

void TRV_CSpiralData::check() const {
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_ShowSummaryDim == Adesk::kTrue || m_ShowSummaryDim == Adesk::kFalse,
             "m_ShowSummaryDim == Adesk::kTrue || m_ShowSummaryDim == Adesk::kFalse", __LINE__);
  assertThat(m_ShowSingleDims == Adesk::kTrue || m_ShowSingleDims == Adesk::kFalse,
             "m_ShowSingleDims == Adesk::kTrue || m_ShowSingleDims == Adesk::kFalse", __LINE__);
  // Only the middle zone may be unset; the outer two must hold 0 or more.
  assertThat(m_Dist[0] >= 0., "m_Dist[0] >= 0.", __LINE__);
  assertThat(m_Dist[1] >= 0. || gl_equal(m_Dist[1], kUnset), "m_Dist[1] >= 0. || EQUAL ( m_Dist [1], -FLT_MAX, GL_EPS )",
             __LINE__);
  assertThat(m_Dist[2] >= 0., "m_Dist[2] >= 0.", __LINE__);
  assertThat(m_Pitch[0] >= 0., "m_Pitch[0] >= 0.", __LINE__);
  assertThat(m_Pitch[1] >= 0. || gl_equal(m_Pitch[1], kUnset),
             "m_Pitch[1] >= 0. || EQUAL ( m_Pitch[1], -FLT_MAX, GL_EPS )", __LINE__);
  assertThat(m_Pitch[2] >= 0., "m_Pitch[2] >= 0.", __LINE__);
  assertThat(m_Layout == 0, "m_Layout == 0", __LINE__);
  assertThat(m_MaxBarLen > 0., "m_MaxBarLen > 0.", __LINE__);
  assertThat(TRV_CBarMark::cast(m_pOwnerBarMark) != nullptr, "TRV_CBarMark::cast( m_pOwnerBarMark)", __LINE__);
}

struct TRV_CSpiralData::Record {
  // The :: is needed, because a bare kSource would name the member being declared here.
  static constexpr const char* kSource = ::kSource;

  // One list serves reading and writing, so both directions keep the same order. Codes 70 and 40
  // repeat, which leaves position as the only thing that tells the items apart: moving or
  // inserting a line makes existing drawings read wrongly.
  template <class Io, class Data>
  static void fields(Io& io, Data& data) {
    io.boolean(70, data.m_ShowSummaryDim);
    io.boolean(70, data.m_ShowSingleDims);
    for (int zone = 0; zone < kZones; ++zone) {
      io.real(40, data.m_Dist[zone]);
      io.real(40, data.m_Pitch[zone]);
    }
    io.int16(70, data.m_Layout);
    io.real(40, data.m_MaxBarLen);
    io.block(data.m_ReservedBlock);
  }
};

Acad::ErrorStatus TRV_CSpiralData::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CSpiralData::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CSpiralData::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CSpiralData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

double TRV_CSpiralData::getDist(int zone) const { return validZone(zone) ? m_Dist[zone] : 0.0; }

// The value is stored unchecked; a negative length shows up only when check() runs.
void TRV_CSpiralData::setDist(int zone, double dist) {
  if (validZone(zone)) m_Dist[zone] = dist;
}

double TRV_CSpiralData::getPitch(int zone) const { return validZone(zone) ? m_Pitch[zone] : 0.0; }

void TRV_CSpiralData::setPitch(int zone, double pitch) {
  if (validZone(zone)) m_Pitch[zone] = pitch;
}

// With an unset middle zone the sum is about -3.4e38, so callers have to expect a hugely negative
// result.
double TRV_CSpiralData::getSumLength() const { return m_Dist[0] + m_Dist[1] + m_Dist[2]; }

int TRV_CSpiralData::getNrOfWindings() const {
  double sum = 0.0;
  for (int zone = 0; zone < kZones; ++zone)
    if (m_Pitch[zone] > GL_EPS) sum += std::ceil(m_Dist[zone] / m_Pitch[zone]);
  sum = trv_round(sum, 0);
  // An unset or absurd zone gives a sum no int holds.
  if (!(sum >= 1.0)) return 1;
  // Converting a double beyond the int range is undefined, so the sum is capped first.
  return sum >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(sum);
}

// The view is a zigzag in the plane normal to the axis argument, with two points per winding, one
// on each side. It starts in the middle between the sides, and each drawn zone ends there again.
// If no zone has both a length and a pitch, the result is 0 and only the starting point is added.
double TRV_CSpiralData::calcTotalSpiral(const AcGePoint3d& start, double angle, const AcGeVector3d& axis,
                                        double diameter, std::vector<AcGePoint3d>& points, double scale) const {
  const AcGeVector3d arbitraryX = trv_GetArbitraryXAxis(axis);
  const AcGeVector3d advance = AcGeVector3d(arbitraryX).rotateBy(angle + GL_PI / 2, axis);
  const AcGeVector3d across = AcGeVector3d(arbitraryX).rotateBy(angle, axis) * (diameter * scale);
  const AcGeVector3d halfTurn = AcGeVector3d(0.0, 1.0, 0.0).rotateBy(angle, axis);

  // sideB is the side touched last and sideA the one touched next; they are set anew after each
  // zone.
  AcGePoint3d sideA = start + across;
  AcGePoint3d sideB = start;
  points.push_back(start + across / 2);
  // True while an odd number of half windings has left the helix on the side opposite to where it
  // began.
  bool otherSide = false;
  AcGeVector3d carried;
  double length = 0.0;
  for (int zone = 0; zone < kZones; ++zone) {
    const double extent = scale * m_Dist[zone];
    double pitch = scale * m_Pitch[zone];
    AcGeVector3d step;
    const double lengthBefore = length;
    const std::size_t pointsBefore = points.size();
    AcGePoint3d endPoint = sideB;
    // A negative (unset) extent adds nothing, like an empty one.
    if (extent >= GL_EPS && pitch >= GL_EPS) {
      // The count goes up to the next half winding and the pitch shrinks to fill the length
      // exactly: length 1.0 at pitch 0.3 is 3.33 windings, so 3.5 are drawn at pitch 0.2857.
      const double windings = extent / pitch;
      double halves = trv_round1(windings, 0.5);
      if (!gl_equal(halves, windings)) {
        if (halves < windings) halves += 0.5;
        pitch = extent / halves;
      }
      step = advance.normal() * pitch;
      int k = 1;
      // Within winding k the sides are touched at a quarter and three quarters of the pitch. The
      // cap limits only the points; the length below still uses the full count.
      for (; k <= halves && k <= kMaxWindings; ++k) {
        points.push_back(sideA + step * (k - 0.75));
        points.push_back(sideB + step * (k - 0.25));
      }
      // A remaining half winding touches one side only. With 3.5 windings the loop leaves k at 4,
      // and this point lies 3.25 pitches into the zone.
      if (halves - (k - 1) >= 0.5 && k <= kMaxWindings) {
        points.push_back(sideA + halfTurn * ((k - 0.75) * pitch));
        otherSide = !otherSide;
      }
      // One winding unrolls to the hypotenuse of circumference and pitch: with diameter 0.2 and
      // pitch 0.2857 it is about 0.690, so 3.5 windings give about 2.416.
      length += halves * std::sqrt((GL_PI * diameter) * (GL_PI * diameter) + pitch * pitch);
      endPoint = points.back();
    }
    // The next zone continues from the last point drawn, so its first point must fall on the
    // opposite side; otherSide decides which way across leads there.
    sideB = endPoint;
    sideA = otherSide ? sideB - across : sideB + across;
    if (!gl_equal(length, lengthBefore)) carried = step;
    // The last point lies a quarter pitch before the zone's end, and this shift makes up the
    // difference.
    sideA += carried / 4;
    sideB += carried / 4;
    if (points.size() != pointsBefore) points.push_back(otherSide ? sideA + across / 2 : sideA - across / 2);
  }
  // The whole vector is converted, including points the caller had put in before, so it should
  // arrive empty. kFalse marks a position rather than a direction, so the UCS origin counts too. A
  // point that fails to convert keeps its UCS coordinates.
  for (AcGePoint3d& point : points) {
    ads_point from = {point.x, point.y, point.z};
    ads_point to = {0.0, 0.0, 0.0};
    if (acdbUcs2Wcs(from, to, Adesk::kFalse) != 0) point.set(to[0], to[1], to[2]);
  }
  return length;
}
