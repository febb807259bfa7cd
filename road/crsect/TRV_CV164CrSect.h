#pragma once
// The cross section: the drawn profile of a road at one station. Its polylines, in the
// section's own coordinates (x across the road, y up), stand upright in a vertical plane
// through the insertion point, turned to the road axis; a flat copy may follow at a second
// point. It keeps its cross falls, its region and road axis and two lists of level marks. It
// draws itself (TRV_CV164CrSect_draw.cpp), snaps through its captured graphics and files
// itself (TRV_CV164CrSect_record.cpp); every edit goes to the companion's interface.
#include <vector>

#include "AcDbEntity.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "trv_road_api.h"

class TRV_CV164CrSect_PE_Impl;
class TRV_CV164StCrSect;

// One section point record of the QRM database format (96 bytes): the code is the Int32 at
// offset 8, the point the floats at offsets 16 and 20; nothing else is read.
struct tagQRM_SECT_PPT {
  unsigned char bytes[96];
};

class TRV_ROAD_API TRV_CV164CrSect : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CV164CrSect);

  using Polyline = std::vector<AcGePoint2d>;

  static constexpr const char* kSource = "TRVV164CSECDBX";

  TRV_CV164CrSect();
  TRV_CV164CrSect(TRV_CV164StCrSect* stcs, double crossFallLeft, double crossFallRight);
  TRV_CV164CrSect(const AcGePoint3d& insert, const AcGeVector3d& normal, double crossFallLeft,
                  double crossFallRight, const AcDbObjectId& regionId, const AcDbObjectId& axisId,
                  double angleToAxis);
  ~TRV_CV164CrSect() override;
  TRV_CV164CrSect(const TRV_CV164CrSect&) = delete;
  TRV_CV164CrSect& operator=(const TRV_CV164CrSect&) = delete;

  static TRV_CV164CrSect_PE_Impl* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CV164CrSect_PE_Impl* protExt) { ms_pProtExt = protExt; }

  // ---- single members: getters assert read access, setters write access ----
  AcGePoint3d getPointInsert() const;
  AcGeVector3d getCsecNormal() const;
  double getCrossFallLeft() const;
  double getCrossFallRight() const;
  double getAngle2Axis() const;
  AcDbObjectId getRegionId() const;
  void setRegionID(const AcDbObjectId& id);
  AcDbObjectId getAssAxisId() const;
  void setAxisId(const AcDbObjectId& id);
  double getNmRelationView() const;
  void setNmRelationView(double ratio);
  int getBoolCopy() const;
  AcGePoint3d getPointCopy() const;
  void setPointCopy(const AcGePoint3d& point);
  int getNumberOfLevelMarksSide() const;
  int getNumberOfLevelMarksGround() const;

  // ---- polylines: no access or index checks ----
  std::vector<Polyline>& polylines() { return m_Polylines; }
  int getNumberOfPolylines() const { return static_cast<int>(m_Polylines.size()); }
  int getCrSectVectorLength(int polyline) const { return static_cast<int>(m_Polylines[polyline].size()); }
  AcGePoint2d& getVertexByIndex(int polyline, int index) { return m_Polylines[polyline][index]; }

  // The level marks as filed (ground first); for the companion and the records.
  std::vector<AcDbObjectId>& levelMarksSide() { return m_LevelMarksSide; }
  std::vector<AcDbObjectId>& levelMarksGround() { return m_LevelMarksGround; }
  // Switches the second view on (1) or off.
  void setBoolCopy(int on);

  // The secondary-scale ratio at a UCS point; 1.0 where no carrier gives one.
  double getNmForPoint(const AcGePoint3d& point) const;

  // Appends the record's point to the polyline (the replacement point when the code follows
  // the previous one by 128, answering 0; else answering 1) and keeps its code as previous.
  int importSTCSElem_101(tagQRM_SECT_PPT record, std::vector<AcGePoint2d>& points, int& previousCode,
                         AcGePoint2d replacement);

  // ---- display (TRV_CV164CrSect_draw.cpp) ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using AcDbEntity::getOsnapPoints;
  void worldDrawCsecPls(AcGiWorldDraw* wd) const;
  void drawSecondViewOfCsec(AcGiWorldDraw* wd) const;

  // ---- edits, handed to the companion's interface ----
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  using AcDbEntity::getGripPoints;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  using AcDbEntity::moveGripPointsAt;
  void list() const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

  // ---- records (TRV_CV164CrSect_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  struct Record;
  friend struct Record;

  static TRV_CV164CrSect_PE_Impl* ms_pProtExt;

  AcGePoint3d m_PointInsert;
  AcGeVector3d m_CsecNormal{0.0, 0.0, 1.0};
  double m_CrossFallLeft = 0.0;
  double m_CrossFallRight = 0.0;
  double m_Angle2Axis = 0.0;
  // Neither filed nor used; kept for the companion's layout of the class.
  [[maybe_unused]] int m_Reserved = -1;
  AcDbObjectId m_RegionId;
  AcDbObjectId m_AxisId;
  std::vector<Polyline> m_Polylines;
  double m_NmRelationView = 1.0;
  int m_BoolCopy = 0;
  AcGePoint3d m_PointCopy;
  std::vector<AcDbObjectId> m_LevelMarksSide;
  std::vector<AcDbObjectId> m_LevelMarksGround;
  // The template the companion built the section from; not owned, not filed.
  TRV_CV164StCrSect* m_pStcs = nullptr;
};
