// The road region's members and the requests it answers: erasing, moving and listing go to
// the companion's interface (without it a region refuses to be erased, stays where it is and
// lists nothing); end-point snaps it answers itself.
#include "TRV_CVRegion.h"

#include <cfloat>

#include "TRV_CVRegion_PE_Impl.h"
#include "trv_recordframe.h"

HOST_RX_DEFINE_MEMBERS(TRV_CVRegion);
HOST_RX_DEFINE_RXINIT(TRV_CVRegion, AcDbEntity, 25, 76, 0, "TRV_V_REGION", "TARPLANV_DBX");

// One pointer shared by all regions, null until setProtExt is called. The class does not delete
// it, so whoever sets it must reset it before the interface is destroyed.
TRV_CVRegion_PE_Impl* TRV_CVRegion::ms_pProtExt = nullptr;

// The end points' heights are unset until the companion or a record gives them.
TRV_CVRegion::TRV_CVRegion() : m_StartPoint(0.0, 0.0, -DBL_MAX), m_EndPoint(0.0, 0.0, -DBL_MAX) {}

// Starts with type 1 and marked as modified. The -DBL_MAX heights belong to the default
// constructor; here the end points start as AcGePoint3d makes them.
TRV_CVRegion::TRV_CVRegion(const AcDbSoftPointerId& axisId, AcDbObjectId stcsId)
    : m_RegionTyp(1), m_AssAxisId(axisId), m_StcsId(stcsId), m_RegionModified(1) {}

// The type stays 0 and the standard cross section unset until the setters or a record supply them.
TRV_CVRegion::TRV_CVRegion(CString name, const AcDbSoftPointerId& axisId)
    : m_RegionName(name), m_AssAxisId(axisId), m_RegionModified(1) {}

TRV_CVRegion::~TRV_CVRegion() = default;

// ---- members ----

void TRV_CVRegion::setRegionName(const CString& name) {
  // Stands before the assignment because in ObjectARX this call also records the object's state
  // for undo, which must still hold the old value. The other setters here keep the same order.
  assertWriteEnabled();
  m_RegionName = name;
}
void TRV_CVRegion::setNamePoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_NamePoint = point;
}
AcGePoint3d TRV_CVRegion::getStartPoint() const {
  assertReadEnabled();
  return m_StartPoint;
}
void TRV_CVRegion::setStartPoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_StartPoint = point;
}
AcGePoint3d TRV_CVRegion::getPtRiwiTangenteStart() const {
  assertReadEnabled();
  return m_PtRiwiTangenteStart;
}
// Holds a direction, not a place: drawBracket takes its angle from x, and a zero length draws as
// along x.
void TRV_CVRegion::setPtRiwiTangenteStart(const AcGePoint3d& direction) {
  assertWriteEnabled();
  m_PtRiwiTangenteStart = direction;
}
AcGePoint3d TRV_CVRegion::getEndPoint() const {
  assertReadEnabled();
  return m_EndPoint;
}
void TRV_CVRegion::setEndPoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_EndPoint = point;
}
AcGePoint3d TRV_CVRegion::getPtRiwiTangenteEnd() const {
  assertReadEnabled();
  return m_PtRiwiTangenteEnd;
}
void TRV_CVRegion::setPtRiwiTangenteEnd(const AcGePoint3d& direction) {
  assertWriteEnabled();
  m_PtRiwiTangenteEnd = direction;
}
AcDbObjectId TRV_CVRegion::getAssAxisId() const {
  assertReadEnabled();
  return m_AssAxisId;
}
// Name and id of the standard cross section are stored separately; setting one does not update the
// other.
void TRV_CVRegion::setStCrSectName(const CString& name) {
  assertWriteEnabled();
  m_StCrSectName = name;
}
AcDbSoftPointerId TRV_CVRegion::getStcsId() const {
  assertReadEnabled();
  return m_StcsId;
}
void TRV_CVRegion::setStcsId(AcDbSoftPointerId id) {
  assertWriteEnabled();
  m_StcsId = id;
}
std::vector<AcDbObjectId> TRV_CVRegion::get3dSolidIdVec() const {
  assertReadEnabled();
  // A copy, so changes to it reach the region only through set3dSolidIdVec, which replaces the
  // whole list.
  return m_3dSolids;
}
void TRV_CVRegion::set3dSolidIdVec(const std::vector<AcDbObjectId>& ids) {
  assertWriteEnabled();
  m_3dSolids = ids;
}
void TRV_CVRegion::setRegionModified(int modified) {
  // The record does not file this flag, so it is not restored by reading a drawing.
  assertWriteEnabled();
  m_RegionModified = modified;
}
void TRV_CVRegion::setBClone(int clone) {
  assertWriteEnabled();
  m_BClone = clone;
}
double TRV_CVRegion::getTextSize() const {
  assertReadEnabled();
  return m_TextStyle.textSize();
}
void TRV_CVRegion::setTextSize(double size) {
  assertWriteEnabled();
  // The size has no member of its own; it lives in the text style, from which the record files it.
  m_TextStyle.setTextSize(size);
}

// ---- requests ----

Acad::ErrorStatus TRV_CVRegion::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eCannotBeErasedByCaller, [&] {
    if (ms_pProtExt == nullptr) return Acad::eCannotBeErasedByCaller;
    return ms_pProtExt->subErase(this, erasing);
  });
}

Acad::ErrorStatus TRV_CVRegion::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Unlike an erase, a move without an interface reports success.
    if (ms_pProtExt == nullptr) return Acad::eOk;
    // The interface declares no transformBy of its own, so this reaches the protocol base class's
    // slot.
    return ms_pProtExt->transformBy(this, xform);
  });
}

void TRV_CVRegion::list() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    // Through a constant interface: the protocol base class's slot of the name is not constant.
    const TRV_CVRegion_PE_Impl* protExt = ms_pProtExt;
    if (protExt != nullptr) protExt->list(this);
  });
}

Acad::ErrorStatus TRV_CVRegion::getOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d&, const AcGePoint3d&,
                                               const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray&) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Other snap modes leave the array untouched.
    if (mode != AcDb::kOsModeEnd) return Acad::eInvalidInput;
    // Both ends are appended whatever the pick point, start first: an array holding one point
    // leaves with three.
    snapPoints.append(m_StartPoint);
    snapPoints.append(m_EndPoint);
    return Acad::eOk;
  });
}
