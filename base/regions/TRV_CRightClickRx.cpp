/*
 * Supplies neutral answers to menu queries and entity operations. No operation reads its arguments
 * or changes an object, so a call has no effect beyond its return value. Most operations report
 * eOk, which here means that nothing was done and nothing failed; explode and getPlane report
 * eNotApplicable instead. Output arguments keep what the caller put in them, so they must be
 * preset before the call. The one piece of state handled is m_Flag, which copying carries over.
 */
#include "TRV_CRightClickRx.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRightClickRx);
HOST_RX_DEFINE_RXINIT_NAME_ONLY(TRV_CRightClickRx, AcRxObject);

TRV_CRightClickRx::TRV_CRightClickRx() = default;
// The base is built afresh and m_Flag is copied by hand; a new field has to be added both here and
// in the assignment.
TRV_CRightClickRx::TRV_CRightClickRx(const TRV_CRightClickRx& other)
    : AcRxObject(), m_Flag(other.m_Flag) {}
TRV_CRightClickRx& TRV_CRightClickRx::operator=(const TRV_CRightClickRx& other) {
  m_Flag = other.m_Flag;
  return *this;
}
TRV_CRightClickRx::~TRV_CRightClickRx() = default;

void TRV_CRightClickRx::infoEdit(AcDbEntity*) const {}
// Editing is refused for a selection of several objects, while infoEditEnabled below allows it for
// a single entity.
int TRV_CRightClickRx::infoEditMultiEnabled(const AcDbEntity*, const AcDbObjectIdArray&) const {
  return 0;
}
int TRV_CRightClickRx::infoEditEnabled(const AcDbEntity*) const { return 1; }
int TRV_CRightClickRx::quendrixEnabled(const AcDbEntity*) const { return 0; }
int TRV_CRightClickRx::trviExplodeEnabled(const AcDbEntity*) const { return 0; }
void TRV_CRightClickRx::quendrix(const AcDbEntity*) const {}

Acad::ErrorStatus TRV_CRightClickRx::audit(AcDbObject*, AcDbAuditInfo*) { return Acad::eOk; }
// No replacement object is made: the object pointer, the id and the flag come back unchanged
// despite eOk.
Acad::ErrorStatus TRV_CRightClickRx::decomposeForSave(AcDbObject*, AcDb::AcDbDwgVersion,
                                                      AcDbObject*&, AcDbObjectId&, int&) {
  return Acad::eOk;
}
// eOk does not promise a clone; the caller has to check the pointer it passed in, and the id map
// gains no entry.
Acad::ErrorStatus TRV_CRightClickRx::deepClone(const AcDbObject*, AcDbObject*, AcDbObject*&,
                                               AcDbIdMapping&, int) {
  return Acad::eOk;
}
// Erasing and unerasing get the same answer because the flag is not looked at.
Acad::ErrorStatus TRV_CRightClickRx::subErase(AcDbObject*, int) { return Acad::eOk; }
Acad::ErrorStatus TRV_CRightClickRx::wblockClone(const AcDbObject*, AcRxObject*, AcDbObject*&,
                                                 AcDbIdMapping&, int) {
  return Acad::eOk;
}
void TRV_CRightClickRx::modified(const AcDbObject*) {}
void TRV_CRightClickRx::erased(const AcDbObject*, int) {}
// Unlike the neighbouring operations this one declines, so an empty set is not mistaken for a
// successful explode.
Acad::ErrorStatus TRV_CRightClickRx::explode(const AcDbEntity*, AcDbVoidPtrArray&) {
  return Acad::eNotApplicable;
}
// The arrays are neither cleared nor filled; points already in them remain.
Acad::ErrorStatus TRV_CRightClickRx::getGripPoints(const AcDbEntity*, AcGePoint3dArray&,
                                                   AcDbIntArray&, AcDbIntArray&) {
  return Acad::eOk;
}
Acad::ErrorStatus TRV_CRightClickRx::getGsMarkersAtSubentPath(const AcDbEntity*,
                                                              const AcDbFullSubentPath&,
                                                              AcDbIntArray&) {
  return Acad::eOk;
}
Acad::ErrorStatus TRV_CRightClickRx::getOsnapPoints(const AcDbEntity*, AcDb::OsnapMode, int,
                                                    const AcGePoint3d&, const AcGePoint3d&,
                                                    const AcGeMatrix3d&, AcGePoint3dArray&,
                                                    AcDbIntArray&) {
  return Acad::eOk;
}
Acad::ErrorStatus TRV_CRightClickRx::getStretchPoints(const AcDbEntity*, AcGePoint3dArray&) {
  return Acad::eOk;
}
// Neither the path count nor the path pointer is written, so a caller that trusts eOk must have
// set them to zero and null.
Acad::ErrorStatus TRV_CRightClickRx::getSubentPathsAtGsMarker(const AcDbEntity*, unsigned long,
                                                              int, const AcGePoint3d&,
                                                              const AcGeMatrix3d&, int&,
                                                              AcDbFullSubentPath*&, int,
                                                              AcDbObjectId*) {
  return Acad::eOk;
}
// The status tells the caller not to read the plane or the planarity, which stay unset.
Acad::ErrorStatus TRV_CRightClickRx::getPlane(const AcDbEntity*, AcGePlane&, AcDb::Planarity&) {
  return Acad::eNotApplicable;
}
void TRV_CRightClickRx::list(const AcDbEntity*) {}
Acad::ErrorStatus TRV_CRightClickRx::moveGripPointsAt(AcDbEntity*, const AcDbIntArray&,
                                                      const AcGeVector3d&) {
  return Acad::eOk;
}
// Reports success although the entity has not moved; transformBy below does the same with its
// matrix.
Acad::ErrorStatus TRV_CRightClickRx::moveStretchPointsAt(AcDbEntity*, const AcDbIntArray&,
                                                         const AcGeVector3d&) {
  return Acad::eOk;
}
void TRV_CRightClickRx::saveAs(AcDbEntity*, AcGiWorldDraw*, AcDb::SaveType) {}
// Null means there is no subentity, and the caller receives nothing to free.
AcDbEntity* TRV_CRightClickRx::subentPtr(const AcDbEntity*, const AcDbFullSubentPath&) {
  return nullptr;
}
Acad::ErrorStatus TRV_CRightClickRx::transformBy(AcDbEntity*, const AcGeMatrix3d&) {
  return Acad::eOk;
}
// The extents come back as they were passed in, so eOk does not mean that they enclose the entity.
Acad::ErrorStatus TRV_CRightClickRx::getGeomExtents(AcDbEntity*, AcDbExtents&) {
  return Acad::eOk;
}
