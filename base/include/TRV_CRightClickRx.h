#pragma once
// The base of the interfaces through which companion applications supply the editing and
// context-menu behaviour of the modules' entities. Every operation takes the entity first
// and answers a harmless default, so an interface overrides only what it changes. The
// entity interfaces ("...2ARX") begin with these 33 slots; their own operations follow.
#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcRxObject.h"
#include "AcadStatus.h"
#include "trv_base_api.h"

class AcDbAuditInfo;
class AcDbEntity;
class AcDbExtents;
class AcDbFullSubentPath;
class AcDbIdMapping;
class AcDbObject;
class AcGePlane;
class AcGiWorldDraw;

class TRV_BASE_API TRV_CRightClickRx : public AcRxObject {
 public:
  // desc() looks the class up in the class dictionary (null until registered); rxInit
  // registers it without a DXF name. The companion registers it, the modules never do.
  HOST_RX_DECLARE_MEMBERS(TRV_CRightClickRx);

  TRV_CRightClickRx();
  TRV_CRightClickRx(const TRV_CRightClickRx& other);
  TRV_CRightClickRx& operator=(const TRV_CRightClickRx& other);
  ~TRV_CRightClickRx() override;

  // Slots 6 to 11: the product's context menu.
  virtual void infoEdit(AcDbEntity* entity) const;
  virtual int infoEditMultiEnabled(const AcDbEntity* entity, const AcDbObjectIdArray& ids) const;
  virtual int infoEditEnabled(const AcDbEntity* entity) const;
  virtual int quendrixEnabled(const AcDbEntity* entity) const;
  virtual int trviExplodeEnabled(const AcDbEntity* entity) const;
  virtual void quendrix(const AcDbEntity* entity) const;

  // Slots 12 to 32: the host's object and entity operations.
  virtual Acad::ErrorStatus audit(AcDbObject* object, AcDbAuditInfo* info);
  virtual Acad::ErrorStatus decomposeForSave(AcDbObject* object, AcDb::AcDbDwgVersion version,
                                             AcDbObject*& replaceObject, AcDbObjectId& replaceId,
                                             int& exchangeXData);
  virtual Acad::ErrorStatus deepClone(const AcDbObject* object, AcDbObject* owner,
                                      AcDbObject*& clone, AcDbIdMapping& idMap, int isPrimary);
  virtual Acad::ErrorStatus subErase(AcDbObject* object, int erasing);
  virtual Acad::ErrorStatus wblockClone(const AcDbObject* object, AcRxObject* owner,
                                        AcDbObject*& clone, AcDbIdMapping& idMap, int isPrimary);
  virtual void modified(const AcDbObject* object);
  virtual void erased(const AcDbObject* object, int erasing);
  virtual Acad::ErrorStatus explode(const AcDbEntity* entity, AcDbVoidPtrArray& entitySet);
  virtual Acad::ErrorStatus getGripPoints(const AcDbEntity* entity, AcGePoint3dArray& points,
                                          AcDbIntArray& osnapModes, AcDbIntArray& geomIds);
  virtual Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbEntity* entity,
                                                     const AcDbFullSubentPath& path,
                                                     AcDbIntArray& markers);
  virtual Acad::ErrorStatus getOsnapPoints(const AcDbEntity* entity, AcDb::OsnapMode mode,
                                           int gsMarker, const AcGePoint3d& pickPoint,
                                           const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewTransform,
                                           AcGePoint3dArray& points, AcDbIntArray& geomIds);
  virtual Acad::ErrorStatus getStretchPoints(const AcDbEntity* entity, AcGePoint3dArray& points);
  virtual Acad::ErrorStatus getSubentPathsAtGsMarker(const AcDbEntity* entity,
                                                     unsigned long subentType, int gsMarker,
                                                     const AcGePoint3d& pickPoint,
                                                     const AcGeMatrix3d& viewTransform,
                                                     int& numPaths, AcDbFullSubentPath*& paths,
                                                     int numInserts, AcDbObjectId* insertStack);
  virtual Acad::ErrorStatus getPlane(const AcDbEntity* entity, AcGePlane& plane,
                                     AcDb::Planarity& planarity);
  virtual void list(const AcDbEntity* entity);
  virtual Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset);
  virtual Acad::ErrorStatus moveStretchPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                                const AcGeVector3d& offset);
  virtual void saveAs(AcDbEntity* entity, AcGiWorldDraw* worldDraw, AcDb::SaveType saveType);
  virtual AcDbEntity* subentPtr(const AcDbEntity* entity, const AcDbFullSubentPath& path);
  virtual Acad::ErrorStatus transformBy(AcDbEntity* entity, const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getGeomExtents(AcDbEntity* entity, AcDbExtents& extents);

 private:
  // Set to 1 and copied; no code of the modules reads it.
  int m_Flag = 1;
};
