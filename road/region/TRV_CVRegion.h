#pragma once
// The road region: a stretch of a road between a start and an end point on the road axis,
// with its name and type, the standard cross section that applies there, its road axis, the
// horizontal and vertical axes assigned to it and the 3D solids built for it. It draws a
// bracket with its name at each end (TRV_CVRegion_draw.cpp), snaps to its two end points and
// files itself (TRV_CVRegion_record.cpp); erasing, moving and listing are the companion's.
#include <map>
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGiTextStyle.h"
#include "CString.h"
#include "trv_road_api.h"

class TRV_CVRegion_PE_Impl;

// Only stored: nothing in the module interprets a region's type.
using TRVV_REGION_TYP = int;

class TRV_ROAD_API TRV_CVRegion : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CVRegion);

  // Assigned axes by name, ascending by byte comparison.
  using AxesMap = std::map<std::string, AcDbSoftPointerId>;

  static constexpr const char* kSource = "TRVVREG_DBX";

  TRV_CVRegion();
  TRV_CVRegion(const AcDbSoftPointerId& axisId, AcDbObjectId stcsId);
  TRV_CVRegion(CString name, const AcDbSoftPointerId& axisId);
  ~TRV_CVRegion() override;
  TRV_CVRegion(const TRV_CVRegion&) = delete;
  TRV_CVRegion& operator=(const TRV_CVRegion&) = delete;

  static TRV_CVRegion_PE_Impl* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CVRegion_PE_Impl* protExt) { ms_pProtExt = protExt; }

  const CString& getRegionName() const { return m_RegionName; }
  void setRegionName(const CString& name);
  TRVV_REGION_TYP getRegionTyp() const { return m_RegionTyp; }
  void setRegionTyp(TRVV_REGION_TYP typ) { m_RegionTyp = typ; }
  void setNamePoint(const AcGePoint3d& point);
  AcGePoint3d getStartPoint() const;
  void setStartPoint(const AcGePoint3d& point);
  AcGePoint3d getPtRiwiTangenteStart() const;
  void setPtRiwiTangenteStart(const AcGePoint3d& direction);
  AcGePoint3d getEndPoint() const;
  void setEndPoint(const AcGePoint3d& point);
  AcGePoint3d getPtRiwiTangenteEnd() const;
  void setPtRiwiTangenteEnd(const AcGePoint3d& direction);
  AcDbObjectId getAssAxisId() const;
  const CString& getStCrSectName() const { return m_StCrSectName; }
  void setStCrSectName(const CString& name);
  AcDbSoftPointerId getStcsId() const;
  void setStcsId(AcDbSoftPointerId id);
  std::vector<AcDbObjectId> get3dSolidIdVec() const;
  void set3dSolidIdVec(const std::vector<AcDbObjectId>& ids);
  const AxesMap& getAssHorAxesMap() const { return m_HorAxes; }
  const AxesMap& getAssVertAxesMap() const { return m_VertAxes; }
  void setRegionModified(int modified);
  void setBClone(int clone);
  int getBClone() const { return m_BClone; }
  double getTextSize() const;
  void setTextSize(double size);
  int quendrixEnabled() { return 1; }
  void scaleAffairs() {}
  void check() {}

  // For the companion and its tests: the axes and the name point as they stand.
  AxesMap& assHorAxesMap() { return m_HorAxes; }
  AxesMap& assVertAxesMap() { return m_VertAxes; }
  AcGePoint3d namePoint() const { return m_NamePoint; }

  // ---- display (TRV_CVRegion_draw.cpp) ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  // ---- requests ----
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using AcDbEntity::getOsnapPoints;

  // ---- records (TRV_CVRegion_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  struct Record;
  friend struct Record;
  void drawBracket(AcGiWorldDraw* wd, const AcGePoint3d& at, const AcGePoint3d& direction, bool start);

  static TRV_CVRegion_PE_Impl* ms_pProtExt;

  CString m_RegionName;
  // Set by every record from version 5 on; 0 until then.
  TRVV_REGION_TYP m_RegionTyp = 0;
  AcGePoint3d m_NamePoint;
  double m_Factor = 1.0;
  AcGeVector3d m_Normal{0.0, 0.0, 1.0};
  AcGePoint3d m_StartPoint;
  AcGePoint3d m_PtRiwiTangenteStart;
  AcGePoint3d m_EndPoint;
  AcGePoint3d m_PtRiwiTangenteEnd;
  AcDbSoftPointerId m_AssAxisId;
  CString m_StCrSectName;
  AcDbSoftPointerId m_StcsId;
  std::vector<AcDbObjectId> m_3dSolids;
  AcGiTextStyle m_TextStyle;
  AxesMap m_HorAxes;
  AxesMap m_VertAxes;
  int m_RegionModified = 0;
  int m_BClone = 0;
};
