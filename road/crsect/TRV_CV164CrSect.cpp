// The cross section's members, its scale lookup, the import of QRM section points and the
// edits it hands to the companion's interface. Without the interface a cross section has no
// grips, does not move, explodes into nothing, lists nothing and refuses to be erased.
#include "TRV_CV164CrSect.h"

#include <cstring>

#include "AcDbDwgFiler.h"
#include "TRV_CV164CrSect_PE_Impl.h"
#include "trv_recordframe.h"
#include "trvv_stations.h"

// Holds a cross section's plain data behind open-state checks and passes its edits on. The
// accessors assert read or write access and then touch one member, while the edit overrides carry
// no such assertion and test the shared interface pointer on every call, so setProtExt may set or
// clear it at any time. The import function works only on its arguments and leaves the section's
// own polylines alone.
HOST_RX_DEFINE_MEMBERS(TRV_CV164CrSect);
HOST_RX_DEFINE_RXINIT(TRV_CV164CrSect, AcDbEntity, 25, 76, 0, "TRV_V_164CROSSSECTION", "TARPLANV_DBX");

// One pointer serves all cross sections. It starts null, and nothing here deletes it.
TRV_CV164CrSect_PE_Impl* TRV_CV164CrSect::ms_pProtExt = nullptr;

TRV_CV164CrSect::TRV_CV164CrSect() = default;

// The insertion point, normal, ids and polylines keep their defaults, so the normal is the z axis
// until something else fills it.
TRV_CV164CrSect::TRV_CV164CrSect(TRV_CV164StCrSect* stcs, double crossFallLeft, double crossFallRight)
    : m_CrossFallLeft(crossFallLeft), m_CrossFallRight(crossFallRight), m_pStcs(stcs) {}

TRV_CV164CrSect::TRV_CV164CrSect(const AcGePoint3d& insert, const AcGeVector3d& normal, double crossFallLeft,
                                 double crossFallRight, const AcDbObjectId& regionId, const AcDbObjectId& axisId,
                                 double angleToAxis)
    : m_PointInsert(insert),
      m_CsecNormal(normal),
      m_CrossFallLeft(crossFallLeft),
      m_CrossFallRight(crossFallRight),
      m_Angle2Axis(angleToAxis),
      m_RegionId(regionId),
      m_AxisId(axisId) {}

TRV_CV164CrSect::~TRV_CV164CrSect() = default;

// ---- members ----

AcGePoint3d TRV_CV164CrSect::getPointInsert() const {
  assertReadEnabled();
  return m_PointInsert;
}
AcGeVector3d TRV_CV164CrSect::getCsecNormal() const {
  assertReadEnabled();
  return m_CsecNormal;
}
double TRV_CV164CrSect::getCrossFallLeft() const {
  assertReadEnabled();
  return m_CrossFallLeft;
}
double TRV_CV164CrSect::getCrossFallRight() const {
  assertReadEnabled();
  return m_CrossFallRight;
}
double TRV_CV164CrSect::getAngle2Axis() const {
  assertReadEnabled();
  return m_Angle2Axis;
}
AcDbObjectId TRV_CV164CrSect::getRegionId() const {
  assertReadEnabled();
  return m_RegionId;
}
void TRV_CV164CrSect::setRegionID(const AcDbObjectId& id) {
  // The assertion stands before the assignment because it is also where the host records the old
  // state for undo.
  assertWriteEnabled();
  m_RegionId = id;
}
AcDbObjectId TRV_CV164CrSect::getAssAxisId() const {
  assertReadEnabled();
  return m_AxisId;
}
void TRV_CV164CrSect::setAxisId(const AcDbObjectId& id) {
  assertWriteEnabled();
  m_AxisId = id;
}
double TRV_CV164CrSect::getNmRelationView() const {
  assertReadEnabled();
  return m_NmRelationView;
}
// The ratio is stored unchecked. The flat copy is not scaled by it: drawSecondViewOfCsec looks the
// ratio up afresh at the copy point.
void TRV_CV164CrSect::setNmRelationView(double ratio) {
  assertWriteEnabled();
  m_NmRelationView = ratio;
}
int TRV_CV164CrSect::getBoolCopy() const {
  assertReadEnabled();
  return m_BoolCopy;
}
// Any value is stored, but worldDraw compares with 1 exactly, so 2 draws no second view.
void TRV_CV164CrSect::setBoolCopy(int on) {
  assertWriteEnabled();
  m_BoolCopy = on;
}
AcGePoint3d TRV_CV164CrSect::getPointCopy() const {
  assertReadEnabled();
  return m_PointCopy;
}
void TRV_CV164CrSect::setPointCopy(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_PointCopy = point;
}
int TRV_CV164CrSect::getNumberOfLevelMarksSide() const {
  assertReadEnabled();
  return static_cast<int>(m_LevelMarksSide.size());
}
int TRV_CV164CrSect::getNumberOfLevelMarksGround() const {
  assertReadEnabled();
  return static_cast<int>(m_LevelMarksGround.size());
}

// The point is taken from the user's coordinates to the world's and looked up there, as the
// station helpers do: the carriers answer for UCS points.
double TRV_CV164CrSect::getNmForPoint(const AcGePoint3d& point) const {
  assertReadEnabled();
  return trvv_GetNmForPoint(point);
}

// The caller keeps previousCode from record to record, since each decision rests on the code
// before it. With previousCode 5, a record of code 133 appends the replacement and answers 0; a
// second 133 then appends its own point and answers 1, while 261 would be replaced again.
int TRV_CV164CrSect::importSTCSElem_101(tagQRM_SECT_PPT record, std::vector<AcGePoint2d>& points,
                                        int& previousCode, AcGePoint2d replacement) {
  Adesk::Int32 code = 0;
  float x = 0.0f;
  float y = 0.0f;
  // The fields are copied out bytewise because a byte array promises no alignment for an Int32 or
  // a float. The bytes are taken in the machine's own order.
  std::memcpy(&code, record.bytes + 8, sizeof code);
  std::memcpy(&x, record.bytes + 16, sizeof x);
  std::memcpy(&y, record.bytes + 20, sizeof y);
  const bool replaced = code == previousCode + 128;
  // The record's y is turned over, so (3, 2.5) becomes (3, -2.5). The replacement goes in as
  // given, without the change of sign.
  points.push_back(replaced ? replacement : AcGePoint2d(x, -y));
  // The code is kept after a replacement too, so the next record is compared with the replaced
  // one.
  previousCode = code;
  return replaced ? 0 : 1;
}

// ---- edits: the companion's, or the fixed answers without it ----

Acad::ErrorStatus TRV_CV164CrSect::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eCannotBeErasedByCaller, [&] {
    // The flag is not looked at, so an unerase is refused as well. The base class's subErase is
    // not called from here in either case.
    if (ms_pProtExt == nullptr) return Acad::eCannotBeErasedByCaller;
    return ms_pProtExt->subErase(this, erasing);
  });
}

Acad::ErrorStatus TRV_CV164CrSect::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                                 AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The arrays stay as they were passed, and the caller sees success.
    if (ms_pProtExt == nullptr) return Acad::eOk;
    return ms_pProtExt->getGripPoints(this, gripPoints, osnapModes, geomIds);
  });
}

Acad::ErrorStatus TRV_CV164CrSect::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (ms_pProtExt == nullptr) return Acad::eOk;
    return ms_pProtExt->moveGripPointsAt(this, indices, offset);
  });
}

void TRV_CV164CrSect::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    // Through a constant interface: the protocol base class's slot of the name is not constant.
    const TRV_CV164CrSect_PE_Impl* protExt = ms_pProtExt;
    if (protExt != nullptr) protExt->list(this);
  });
}

Acad::ErrorStatus TRV_CV164CrSect::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The matrix is dropped and eOk returned, so the status does not tell a caller whether the
    // section moved.
    if (ms_pProtExt == nullptr) return Acad::eOk;
    return ms_pProtExt->transformBy(this, xform);
  });
}

Acad::ErrorStatus TRV_CV164CrSect::explode(AcDbVoidPtrArray& entitySet) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Success here can mean that nothing was appended; a caller has to look at the set itself.
    if (ms_pProtExt == nullptr) return Acad::eOk;
    return ms_pProtExt->explode(this, entitySet);
  });
}
