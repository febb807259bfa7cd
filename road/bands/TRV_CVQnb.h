#pragma once
// The cross-slope band: the cross falls (per cent) of a road's left and right edge along its
// stations (kilometres) as a diagram, with a zero line and a table of stations and values
// under it. The companion creates the band and fills its points through the map accessors;
// the module files it (TRV_CVQnb_record.cpp), draws it (TRV_CVQnb_draw.cpp) and explodes and
// edits it (TRV_CVQnb_edit.cpp). The diagram is rebuilt from the start point at every display,
// so it always stays axis-parallel.
#include <map>

#include "AcDbEntity.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGiTextStyle.h"
#include "CString.h"
#include "TRV_CVQnbPoint.h"
#include "trvv_profilevalues.h"
#include "trv_road_api.h"

class TRV_CVQnb2ARX;
struct TRV_QnbLines;
struct TRV_QnbTable;

class TRV_ROAD_API TRV_CVQnb : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CVQnb);

  // Points by station key (trvv_station_real2sword), ascending; the band owns them.
  using PointMap = std::map<int, TRV_CVQnbPoint*>;
  using OrdinateMap = std::map<int, ORDINATE_VALUE>;

  static constexpr Adesk::Int32 kCurrentVersion = 105;
  // Closes records from version 100 on; read, never compared.
  static constexpr Adesk::UInt32 kEndMarker = 0xFAED01A4;
  static constexpr const char* kSource = "TRVVQNB_DBX";
  // The layer of the entities an explode makes.
  static constexpr const char* kExplodeLayer = "T__QNB_COPY";

  TRV_CVQnb();
  ~TRV_CVQnb() override;
  TRV_CVQnb(const TRV_CVQnb&) = delete;
  TRV_CVQnb& operator=(const TRV_CVQnb&) = delete;

  static TRV_CVQnb2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CVQnb2ARX* protExt) { ms_pProtExt = protExt; }

  // ---- accessors (TRV_CVQnb.cpp) ----
  CString getQnbName() const;
  void setQnbName(const CString& name);
  double getSuperelevation() const;
  void setSuperelevation(double superelevation);
  void setNmRelation(double nmRelation);
  AcGePoint3d getStartPoint() const;
  void setStartPoint(AcGePoint3d point);
  AcDbObjectId getAssAxisId() const;
  PointMap& getPointMapLeft();
  PointMap& getPointMapRight();
  // The style of every text, its height at the drawing's scale of the moment.
  const AcGiTextStyle& getTextStyle() const;
  // Millimetres on paper, held in drawing units at the working drawing's scale (in millimetres
  // until the first display when set by no one but a record).
  void setTextSize(double mm);
  double getTextSize() const;
  // 1: the left side's cross falls are drawn with inverted sign. Not filed.
  void setBoolDIN(int din);
  // The station of the first and the last left point; -DBL_MAX without left points.
  double getStartStation() const;
  double getEndStation() const;
  int quendrixEnabled() const { return 1; }
  // The normal of the band's texts.
  AcGeVector3d normal() const;

  // ---- records (TRV_CVQnb_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- display (TRV_CVQnb_draw.cpp) ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  // NmRelation from the start point, and the text height kept in step with the drawing scale.
  void scaleAffairs();
  // The two band lines and the zero line; fills the ordinate maps and the extents. True.
  Adesk::Boolean worldDrawQnbPl(AcGiWorldDraw* wd, OrdinateMap& left, OrdinateMap& right,
                                ABSZISSE_VALUE& extents);
  // The station table, the value labels and the legend.
  void worldDrawAxes(AcGiWorldDraw* wd, const OrdinateMap& left, const OrdinateMap& right,
                     const ABSZISSE_VALUE& extents);

  // ---- explode and editing (TRV_CVQnb_edit.cpp) ----
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  void explodeQNBPls(AcDbVoidPtrArray& entitySet, OrdinateMap& left, OrdinateMap& right,
                     ABSZISSE_VALUE& extents) const;
  void explodeAxes(AcDbVoidPtrArray& entitySet, const OrdinateMap& left, const OrdinateMap& right,
                   const ABSZISSE_VALUE& extents) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  using AcDbEntity::getGripPoints;
  using AcDbEntity::moveGripPointsAt;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  void list() const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  using AcDbEntity::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;

 private:
  // The text size (mm) a record holds, converted to drawing units at the first use (display,
  // explode, the style asked for): asking the scale of a drawing half read may add its setup.
  void keepTextSizeForDisplay(double mm);
  // The height in drawing units at the scale: a height in millimetres is converted, one at
  // another scale rescaled.
  void textHeightAtScale(double scale) const;
  // The same at the scale of the band's drawing, once that scale is known.
  void followDrawingScale() const;
  // Deletes every point of both maps and empties them.
  void clearPoints();
  struct Record;
  friend struct Record;
  // A point read from a record, filed under its station's key unless the key is taken.
  static void insertRead(PointMap& map, double crossFall, double station);
  // The horizontal divisor of the diagram: NmRelation, or 1.0 when that is no usable divisor.
  double nmDivisor() const;
  // The band lines of both sides and the zero line; fills the ordinate maps and the extents.
  void layoutLines(OrdinateMap& left, OrdinateMap& right, ABSZISSE_VALUE& extents, TRV_QnbLines& lines) const;
  // The table, labels and legend; false (nothing to show) without left points.
  bool layoutTable(const OrdinateMap& left, const OrdinateMap& right, const ABSZISSE_VALUE& extents,
                   TRV_QnbTable& table) const;

  static TRV_CVQnb2ARX* ms_pProtExt;

  AcGeVector3d m_Normal{0.0, 0.0, 1.0};
  CString m_Name;
  double m_Superelevation = 1.0;
  AcDbObjectId m_AssAxisId;
  AcGePoint3d m_StartPoint;
  double m_NmRelation = 1.0;
  PointMap m_PointsLeft;
  PointMap m_PointsRight;
  // The height follows the drawing's scale: const readers bring it up to date.
  mutable AcGiTextStyle m_TextStyle;
  mutable int m_TextSizeSet = 0;
  mutable double m_LastDwgScale;
  int m_DIN = 0;
};
