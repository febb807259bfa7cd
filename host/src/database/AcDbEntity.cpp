/*
 * Gives entities their common property setters and the fallback answers for drawing, grips, snaps,
 * geometry and subentities that hold when a subclass supplies none of its own. A setter that can
 * refuse its value does so before it asserts write access; then it stores the value and raises the
 * graphics flag. hostNotifyModified later spends that flag to tell the persistent reactors. Some
 * fallbacks pass the call to a simpler form, so a subclass that supplies grip points answers for
 * stretch points too.
 */
#include "AcDbEntity.h"

#include "AcDbExtents.h"
#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(AcDbEntity)

AcGiDrawable::~AcGiDrawable() = default;

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, Adesk::Boolean) {
  // Indexes 0 to 257 pass, the same span the DXF reader accepts for group 62.
  if (index > 257) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_color.setColorIndex(index);
  recordGraphicsModified();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, Adesk::Boolean doSubents) {
  // A colour that is not an RGB one goes through the index form and its range check; only an RGB
  // colour is stored whole.
  if (!color.isByColor()) return setColorIndex(color.colorIndex(), doSubents);
  assertWriteEnabled();
  m_color = color;
  recordGraphicsModified();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight weight, Adesk::Boolean) {
  assertWriteEnabled();
  m_lineWeight = static_cast<Adesk::Int16>(weight);
  recordGraphicsModified();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, Adesk::Boolean) {
  // Written as a negation so that NaN is refused along with zero and negative scales: every
  // comparison with NaN is false.
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_linetypeScale = scale;
  recordGraphicsModified();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, Adesk::Boolean) {
  assertWriteEnabled();
  m_visibility = static_cast<Adesk::Int16>(visibility);
  recordGraphicsModified();
  return Acad::eOk;
}

// The flag is assigned, not accumulated, so passing false withdraws a notice that has not been
// sent yet.
void AcDbEntity::recordGraphicsModified(Adesk::Boolean setModified) {
  m_graphicsModified = setModified != Adesk::kFalse;
}

// Several setters called between two notifications lead to a single modifiedGraphics call per
// reactor, because they share one flag.
void AcDbEntity::hostNotifyModified() {
  AcDbObject::hostNotifyModified();
  if (!m_graphicsModified) return;
  // Cleared before the reactors run, so a graphics change that one of them makes to this entity
  // raises the flag anew instead of being wiped afterwards.
  m_graphicsModified = false;
  // Any object may watch an entity's graphics, not only another entity.
  forEachPersistentReactor([&](AcDbObject* reactor) { reactor->modifiedGraphics(this); });
}

void AcDbEntity::modifiedGraphics(const AcDbEntity*) {}

// ---- drawing ----

Adesk::Boolean AcDbEntity::worldDraw(AcGiWorldDraw*) { return Adesk::kTrue; }
void AcDbEntity::viewportDraw(AcGiViewportDraw*) {}
// The save type is ignored: what is saved is what worldDraw draws.
void AcDbEntity::saveAs(AcGiWorldDraw* wd, AcDb::SaveType) { worldDraw(wd); }

// ---- grips, stretch points, snaps ----

Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  // Success with nothing appended means the entity has no grips, not that the call failed.
  return Acad::eOk;
}

// Entities without grip data answer through the point form.
Acad::ErrorStatus AcDbEntity::getGripPoints(AcDbGripDataPtrArray&, const double, const int,
                                            const AcGeVector3d&, const int) const {
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
  return Acad::eOk;
}

// Subclasses call this after moving their own points; it must move nothing again.
Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbVoidPtrArray&, const AcGeVector3d&,
                                               const int) {
  return Acad::eOk;
}

// Stretch points are by default the grip points; the snap modes and marker ids collected on the
// way are thrown away.
Acad::ErrorStatus AcDbEntity::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  AcDbIntArray osnapModes, geomIds;
  return getGripPoints(stretchPoints, osnapModes, geomIds);
}

// The indices go through unchanged, so they must count points in the order getStretchPoints gave
// them. A subclass that replaces one of the two methods has to keep the other in step.
Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray& indices,
                                                  const AcGeVector3d& offset) {
  return moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode, int, const AcGePoint3d&,
                                             const AcGePoint3d&, const AcGeMatrix3d&,
                                             AcGePoint3dArray&, AcDbIntArray&) const {
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint,
                                             const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform,
                                             AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds,
                                             const AcGeMatrix3d&) const {
  // The last matrix is dropped, so a subclass that needs it must supply this longer form itself.
  return getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                        geomIds);
}

void AcDbEntity::gripStatus(int) {}

// ---- geometry ----

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

// Transforms a clone and leaves this entity as it is. On success the caller owns the copy; on any
// failure the copy is null. A class that keeps the fallback transformBy gets eNotApplicable from
// here.
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  copy = nullptr;
  AcDbEntity* made = AcDbEntity::cast(clone());
  if (made == nullptr) return Acad::eNotApplicable;
  if (Acad::ErrorStatus es = made->transformBy(xform); es != Acad::eOk) {
    // The clone has not been handed to anyone yet, so it has to be deleted here.
    delete made;
    return es;
  }
  copy = made;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&,
                                            int, int) const {
  // No points and eOk: the two entities are reported as not meeting, which a caller cannot tell
  // from a class that computes no intersections.
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, const AcGePlane&,
                                            AcGePoint3dArray&, int, int) const {
  return Acad::eOk;
}

// The caller's box is left untouched, so it must look at the status before using it.
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Adesk::Boolean AcDbEntity::isPlanar() const { return Adesk::kFalse; }

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity& planarity) const {
  // Set although the call fails, so a caller that reads only the planarity still gets a definite
  // answer; the plane itself is not filled in.
  planarity = AcDb::kNonPlanar;
  return Acad::eNotApplicable;
}

// Identity says that the entity's coordinates are already world coordinates.
void AcDbEntity::getEcs(AcGeMatrix3d& ecs) const { ecs = AcGeMatrix3d::kIdentity; }

// ---- subentities ----

Acad::ErrorStatus AcDbEntity::getSubentPathsAtGsMarker(AcDb::SubentType, int, const AcGePoint3d&,
                                                       const AcGeMatrix3d&, int& numPaths,
                                                       AcDbFullSubentPath*& subentPaths, int,
                                                       AcDbObjectId*) const {
  // Both outputs are cleared so that a caller which walks or frees the paths without checking the
  // status finds none.
  numPaths = 0;
  subentPaths = nullptr;
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getGsMarkersAtSubentPath(const AcDbFullSubentPath&,
                                                       AcDbIntArray&) const {
  return Acad::eNotApplicable;
}

AcDbEntity* AcDbEntity::subentPtr(const AcDbFullSubentPath&) const { return nullptr; }
