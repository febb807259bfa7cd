#pragma once
// The mesh-field interface of the companion application, also the module-wide service for
// document locks, the current viewport, the steel-list table, the list-mesh project data and
// the initial values of mesh styles, mesh types and mesh parameters. It begins with the
// operations of TRV_CRightClickRx; its own 27 operations follow, in this order. Installed
// with TRV_CAcMeshField::setProtExt; every caller tests TRV_CAcMeshField::getProtExt first.
#include "AcDb.h"
#include "AcDbGripData.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CRightClickRx.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcGiCommonDraw;
class TRV_CAcMeshField;
class TRV_CAllLima;
class TRV_CElemDiam;
class TRV_CImage;
class TRV_CListenMatte_DCL;
class TRV_CMesh;
class TRV_CMeshParam;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;
class TRV_CProjectData;
class TRV_CStliTab;

class TRV_REIN_API TRV_CMeshField2ARX : public TRV_CRightClickRx {
 public:
  using TRV_CRightClickRx::getGripPoints;
  using TRV_CRightClickRx::moveGripPointsAt;

  // 1: the field's grips as grip data.
  virtual Acad::ErrorStatus getGripPoints(TRV_CAcMeshField* field, AcDbGripDataPtrArray& grips,
                                          double curViewUnitSize, int gripSize,
                                          const AcGeVector3d& curViewDir, int bitflags) = 0;
  // 2: never called by the module.
  virtual void unusedOperation() = 0;
  // 3: moves the grips whose indices come from the grips' application data.
  virtual Acad::ErrorStatus moveGripPointsAt(TRV_CAcMeshField* field, const AcDbIntArray& indices,
                                             const AcGeVector3d& offset, int bitflags,
                                             const AcDbVoidPtrArray& appData) = 0;
  // 4: attaches project data to a list-mesh store that has none.
  virtual void createProjectData(TRV_CAllLima* store) = 0;
  // 5: before the working drawing's mesh parameters change.
  virtual void notifyMeshParamWrite() = 0;
  // 6: releases a store's project data.
  virtual void deleteProjectData(TRV_CProjectData** projectData) = 0;
  // 7, 8: preview images of list meshes.
  virtual void drawImageElement(TRV_CImage* image, Adesk::Int16 kind, const TRV_CElemDiam* element) = 0;
  virtual void destroyImage() = 0;
  // 9: the current viewport.
  virtual AcDbObjectId getCurViewportId() = 0;
  // 10: fills the label distance of a field.
  virtual void getDistLabel(TRV_CAcMeshField* field, const AcGePoint3d* labelPoints,
                            double& distance, const AcGiCommonDraw* draw) = 0;
  // 11: the layer a mesh style draws on.
  virtual CString getMeshStyleLayer(const TRV_CMeshStyle* style) = 0;
  // 12: the companion's steel-list table, or null.
  virtual TRV_CStliTab* getStliTab() = 0;
  // 13: imports a field's missing mesh style.
  virtual void importMeshStyle(TRV_CAcMeshField* field) = 0;
  // 14: non-zero when the companion laid the meshes of a resized rectangular field again.
  virtual int reInitRectangular(TRV_CAcMeshField* field) = 0;
  // 15: whether two laid meshes count as alike.
  virtual int like(const TRV_CMeshPlaced& mesh, const TRV_CMeshPlaced& other, int flag) = 0;
  // 16, 17: diameter and popup index of the list-mesh dialog.
  virtual int diameterToPopup(TRV_CListenMatte_DCL* dialog, double diameter) = 0;
  virtual double popupToDiameter(TRV_CListenMatte_DCL* dialog, int index) = 0;
  // 18: runs a command text.
  virtual void runCommand(const CString& text) = 0;
  // 19-21: the document lock of TRV_CSimpleDocLockDBX.
  virtual void lockDocument(const AcDbDatabase* db) = 0;
  virtual void lockCurrentDocument() = 0;
  virtual void unlockDocument() = 0;
  // 22, 23: fill text with the grade; flag 1 from the grade cache, 0 from a mesh label.
  virtual void getMeshGradeText(CString& text, int flag) = 0;
  virtual void getConcreteGradeText(CString& text, int flag) = 0;
  // 24: fills the defaults of a new mesh style of the given style type
  // (TRV_CMeshStyle::StyleType, passed as its 32-bit value).
  virtual void initMeshStyle(TRV_CMeshStyle* style, int styleType) = 0;
  // 25: fills the catalogue values of a new mesh type (each pointer may be null).
  virtual void initMesh(TRV_CMesh* mesh, const CString* type, const CString* material,
                        const double* maxLength, const double* maxWidth) = 0;
  // 26: fills a drawing's mesh parameters (the database when new, else null).
  virtual void initMeshParam(TRV_CMeshParam* param, AcDbDatabase* db) = 0;
  // 27: loads the steel-list table.
  virtual void fillStliTab(TRV_CStliTab* table) = 0;
};
