#pragma once
#include "AcArray.h"
#include "AcCmColor.h"
#include "AcDbObject.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGiDrawable.h"

class AcDbExtents;
class AcDbFullSubentPath;
class AcDbGripData;
class AcGePlane;

using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeDoubleArray = AcArray<double>;
using AcDbGripDataPtrArray = AcArray<AcDbGripData*>;

// An object with graphics, owned by a block table record. Every operation the host asks of
// an entity is virtual with a working base, since subclasses call the base explicitly.
// Entities are drawables, so that draw contexts can draw them nested.
class HOST_API AcDbEntity : public AcDbObject, public AcGiDrawable {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbEntity);
  AcDbEntity();
  ~AcDbEntity() override;

  // The owning block table record.
  AcDbObjectId blockId() const { return ownerId(); }

  // Properties. Names are resolved in the entity's database, or in the working database
  // for an entity outside any database; an unknown name fails with eKeyNotFound.
  Adesk::UInt16 colorIndex() const { return m_color.colorIndex(); }
  AcCmColor color() const { return m_color; }
  virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, Adesk::Boolean doSubents = Adesk::kTrue);
  virtual Acad::ErrorStatus setColor(const AcCmColor& color, Adesk::Boolean doSubents = Adesk::kTrue);
  // A copy of the layer name that the caller frees with acad_free.
  char* layer() const;
  AcDbObjectId layerId() const { return m_layerId; }
  virtual Acad::ErrorStatus setLayer(const char* layerName, Adesk::Boolean doSubents = Adesk::kTrue);
  virtual Acad::ErrorStatus setLayer(AcDbObjectId layerId, Adesk::Boolean doSubents = Adesk::kTrue);
  // A copy of the linetype name that the caller frees with acad_free.
  char* linetype() const;
  AcDbObjectId linetypeId() const { return m_linetypeId; }
  virtual Acad::ErrorStatus setLinetype(const char* name, Adesk::Boolean doSubents = Adesk::kTrue);
  virtual Acad::ErrorStatus setLinetype(AcDbObjectId id, Adesk::Boolean doSubents = Adesk::kTrue);
  AcDb::LineWeight lineWeight() const { return static_cast<AcDb::LineWeight>(m_lineWeight); }
  virtual Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, Adesk::Boolean doSubents = Adesk::kTrue);
  double linetypeScale() const { return m_linetypeScale; }
  virtual Acad::ErrorStatus setLinetypeScale(double scale, Adesk::Boolean doSubents = Adesk::kTrue);
  AcDb::Visibility visibility() const { return static_cast<AcDb::Visibility>(m_visibility); }
  virtual Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, Adesk::Boolean doSubents = Adesk::kTrue);
  // Colour, layer, linetype, linetype scale, lineweight and visibility of the other entity.
  virtual Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, Adesk::Boolean doSubents = Adesk::kTrue);
  // Default properties of the database (current layer, colour, linetype).
  void setDatabaseDefaults(AcDbDatabase* db = nullptr);

  // Marks the entity for redraw when it is closed.
  void recordGraphicsModified(Adesk::Boolean setModified = Adesk::kTrue);
  bool isGraphicsModified() const { return m_graphicsModified; }

  // Drawing. worldDraw false makes the host call viewportDraw once per viewport.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  // Proxy graphics: the base draws the entity through its own worldDraw.
  virtual void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType);

  // Grips, stretch points and snaps; points and ids are appended.
  virtual Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                          AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                          const int gripSize, const AcGeVector3d& curViewDir,
                                          const int bitflags) const;
  virtual Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData,
                                             const AcGeVector3d& offset, const int bitflags);
  virtual Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const;
  virtual Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& geomIds, const AcGeMatrix3d& insertionMat) const;
  virtual void gripStatus(int status);

  // Geometry.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const;
  // On eOk the caller owns the entities appended.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                          AcGePoint3dArray& points, int thisGsMarker = 0,
                                          int otherGsMarker = 0) const;
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                          const AcGePlane& projPlane, AcGePoint3dArray& points,
                                          int thisGsMarker = 0, int otherGsMarker = 0) const;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  virtual Adesk::Boolean isPlanar() const;
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;
  virtual void getEcs(AcGeMatrix3d& ecs) const;
  // Prints the common lines of every entity (type, layer, space, handle).
  virtual void list() const;

  // Subentities. Path arrays are allocated with new[]; the caller frees them with delete[].
  virtual Acad::ErrorStatus getSubentPathsAtGsMarker(AcDb::SubentType type, int gsMark,
                                                     const AcGePoint3d& pickPoint,
                                                     const AcGeMatrix3d& viewXform, int& numPaths,
                                                     AcDbFullSubentPath*& subentPaths,
                                                     int numInserts = 0,
                                                     AcDbObjectId* entAndInsertStack = nullptr) const;
  virtual Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbFullSubentPath& path,
                                                     AcDbIntArray& gsMarkers) const;
  virtual AcDbEntity* subentPtr(const AcDbFullSubentPath& path) const;

  // Notification received as a persistent reactor of an entity.
  void modifiedGraphics(const AcDbEntity* entity) override;

  // The common part of every entity's records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  void hostNotifyModified() override;

 protected:
  // The common lines of list() under the given type name.
  void listAs(const char* typeName) const;
  // A write open of an entity on a locked layer fails with eOnLockedLayer.
  Acad::ErrorStatus hostCheckWriteOpen() const override;

 private:
  AcCmColor m_color{AcCmColor::kByLayer};
  AcDbObjectId m_layerId;
  AcDbObjectId m_linetypeId;
  double m_linetypeScale = 1.0;
  // Both are filed as 16-bit numbers; held so, beside the flag, they fill one word.
  Adesk::Int16 m_lineWeight = AcDb::kLnWtByLayer;
  Adesk::Int16 m_visibility = AcDb::kVisible;
  bool m_graphicsModified = false;
};

// A curve: the queries the host's commands and the modules ask of lines, arcs, polylines
// and custom curves. The base answers eNotApplicable for every query.
class HOST_API AcDbCurve : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbCurve);
  AcDbCurve();
  ~AcDbCurve() override;

  virtual Adesk::Boolean isClosed() const;
  virtual Adesk::Boolean isPeriodic() const;
  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secondDeriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secondDeriv) const;
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              Adesk::Boolean extend = Adesk::kFalse) const;
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& normal,
                                              AcGePoint3d& pointOnCurve,
                                              Adesk::Boolean extend = Adesk::kFalse) const;
  virtual Acad::ErrorStatus getArea(double& area) const;
  // The caller owns and deletes the curves handed out.
  virtual Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const;
  virtual Acad::ErrorStatus getSpline(class AcDbSpline*& spline) const;
  virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const;
  virtual Acad::ErrorStatus extend(double newParam);
  virtual Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint);
};

// Declares, inside a curve class, the overrides of every curve query and of both
// intersectWith forms: the set the host's line, arc and polyline classes answer alike.
#define HOST_DECLARE_CURVE_QUERIES()                                                             \
  Acad::ErrorStatus getStartParam(double& param) const override;                                \
  Acad::ErrorStatus getEndParam(double& param) const override;                                  \
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;                           \
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;                             \
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;           \
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;    \
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;                  \
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;                  \
  Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override;      \
  Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const override;             \
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;       \
  Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv)           \
      const override;                                                                           \
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secondDeriv) const override;     \
  Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secondDeriv)         \
      const override;                                                                           \
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve, \
                                      Adesk::Boolean extend = Adesk::kFalse) const override;    \
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& normal,\
                                      AcGePoint3d& pointOnCurve,                                \
                                      Adesk::Boolean extend = Adesk::kFalse) const override;    \
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,                \
                                  AcGePoint3dArray& points, int thisGsMarker = 0,               \
                                  int otherGsMarker = 0) const override;                        \
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,                \
                                  const AcGePlane& projPlane, AcGePoint3dArray& points,         \
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override

// Opens an entity by id: the statuses of acdbOpenAcDbObject, and 46 for an object that is no
// entity.
HOST_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                              bool openErased = false);

// True when the object of the id is of a class that an application registered (its class
// object names an application); false for the host's own classes and a null or stale id.
HOST_API bool acdbIsCustomObject(const AcDbObjectId& id);
