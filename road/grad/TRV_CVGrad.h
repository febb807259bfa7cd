#pragma once
// The gradient: the vertical alignment of a road drawn as a longitudinal profile. Tangent
// points (station, height) are joined by straight grades and rounded off by parabolic
// vertical curves, drawn with a superelevated height scale above a table of stations and
// heights. The companion creates and edits gradients; the module files them
// (TRV_CVGrad_record.cpp), draws them (TRV_CVGrad_draw.cpp) and answers the host's editing
// and queries (TRV_CVGrad_edit.cpp).
#include <map>
#include <vector>

#include "AcDbEntity.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGiTextStyle.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CVGradPoint.h"
#include "trv_road_api.h"
#include "trvv_profilevalues.h"

class TRV_CVGrad2ARX;

class TRV_ROAD_API TRV_CVGrad : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CVGrad);

  // Tangent points by the station key of their station; the gradient owns them.
  using PointMap = std::map<int, TRV_CVGradPoint*>;

  static constexpr Adesk::Int32 kCurrentVersion = 105;
  static constexpr const char* kSource = "TRVVGRAD_DBX";
  // The layer of the entities an exploded gradient leaves.
  static constexpr const char* kExplodeLayer = "T__GRAD_COPY";

  TRV_CVGrad();
  ~TRV_CVGrad() override;
  TRV_CVGrad(const TRV_CVGrad&) = delete;
  TRV_CVGrad& operator=(const TRV_CVGrad&) = delete;

  static TRV_CVGrad2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CVGrad2ARX* protExt) { ms_pProtExt = protExt; }
  static int quendrixEnabled() { return 1; }

  // ---- accessors (open state asserted as each says) ----
  PointMap& getPointMap();                    // read
  CString getGradName() const;                // read
  void setGradName(const CString& name);      // write
  double getSuperelevation() const;           // read
  void setSuperelevation(double factor);      // write
  int getShowRadius() const;                  // read
  void setShowRadius(int show);               // write
  AcDbObjectId getAssAxisId() const;          // read
  double getNmRelation() const { return m_NmRelation; }
  void setNmRelation(double ratio);           // write
  AcGePoint3d getStartPoint() const;          // read
  void setStartPoint(const AcGePoint3d& point);  // write; the ratio is not recomputed
  AcGeVector3d getGradNormal() const { return m_Normal; }
  // The style of every text, its height at the drawing's scale of the moment.
  const AcGiTextStyle& getTextStyle() const;
  int getBClone() const { return m_BClone; }
  void setBClone(int clone);                  // write
  void setBdrawAxisStations(bool draw);       // write
  void setBdrawUserStations(bool draw);       // write
  // Station and height of the first or last point; kTrvvUndefined without points. Read.
  double getStartStation() const;
  double getEndStation() const;
  double getStartHeight() const;
  // The additional stations, by station key.
  TRV_OrdinateMap& getAxisStationMap() { return m_AxisStations; }
  TRV_OrdinateMap& getUserStationMap() { return m_UserStations; }

  // ---- text size and scale (TRV_CVGrad.cpp) ----
  // Text height in millimetres on paper. Read.
  double getTextSize() const;
  // Write; the height then follows the drawing scale.
  void setTextSize(double millimetres);
  // Recomputes the secondary-scale ratio at the start point and keeps the text height in step
  // with the drawing scale; every display starts with it.
  void scaleAffairs();
  // The drawing scale of the gradient's drawing (the working one while it has none).
  double drawingScale() const;
  // The ratio as drawing divides by it: 1.0 for a stored value of no use as a divisor.
  double nmForDrawing() const;

  // ---- records (TRV_CVGrad_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- display (TRV_CVGrad_draw.cpp) ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* draw) override;
  void saveAs(AcGiWorldDraw* draw, AcDb::SaveType saveType) override;
  int worldDrawGradPl(AcGiWorldDraw* draw, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents);
  void worldDrawAxes(AcGiWorldDraw* draw, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents);
  void worldDrawAxisAdditionalStation(AcGiWorldDraw* draw, const TRV_OrdinateMap& stations, double yStation,
                                      double yHeight, std::vector<double>& usedX, const AcGeVector3d& direction,
                                      const TRV_OrdinateMap& ordinates);
  // Decimals of every height, grade and curve value: the drawing's LUPREC, kept to 0..16.
  static int precision();
  // The x extent of the text in the gradient's text style.
  double textWidth(const CString& text) const;

  // ---- editing and queries (TRV_CVGrad_edit.cpp) ----
  using AcDbEntity::getGripPoints;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  void list() const override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  using AcDbEntity::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

  // Where the profile's walk hands its pieces: the display draws them, explode collects them.
  class ProfileSink;
  // The axis block's texts and lines, as the display or explode places them.
  struct AxisBlock;

 private:
  struct Record;
  friend struct Record;
  // A point's labels read the gradient's drawing values as the display does, unchecked.
  friend class TRV_CVGradPoint;

  void clearPoints();
  // The size in millimetres as the readers take it: the height in drawing units follows at the
  // first use (display, explode, the style asked for), when the drawing's scale can be asked
  // (not while the drawing is read: asking may add the setup to a drawing half read).
  void takeTextSize(double millimetres);
  // The height of the size taken, at the drawing's scale now; nothing without a size.
  void followDrawingScale() const;
  // Sets every grade between neighbours from their heights and stations.
  void recomputeInclines();
  // The profile line: drawn positions, curves and station registrations, handed to the sink.
  void walkProfile(ProfileSink& sink, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents) const;
  AxisBlock axisBlock(const TRV_OrdinateMap& ordinates, const ABSZISSE_VALUE& extents, bool exploding) const;
  void explodeGradPl(AcDbVoidPtrArray& entities, TRV_OrdinateMap& ordinates, ABSZISSE_VALUE& extents) const;
  void explodeAxes(AcDbVoidPtrArray& entities, const TRV_OrdinateMap& ordinates,
                   const ABSZISSE_VALUE& extents) const;

  static TRV_CVGrad2ARX* ms_pProtExt;

  AcGeVector3d m_Normal{0.0, 0.0, 1.0};
  CString m_Name;
  double m_Superelevation = 1.0;
  int m_ShowRadius = 1;
  AcDbObjectId m_AssAxisId;
  AcGePoint3d m_StartPoint;
  double m_NmRelation = 1.0;
  PointMap m_Points;
  // The height derives from the size kept: const readers bring it up to date.
  mutable AcGiTextStyle m_TextStyle;
  int m_TextSizeSet = 0;
  double m_TextSizeMm = kTrvvUndefined;
  mutable double m_LastDwgScale = kTrvvUndefined;
  int m_BClone = 0;
  TRV_OrdinateMap m_AxisStations;
  bool m_DrawAxisStations = true;
  TRV_OrdinateMap m_UserStations;
  bool m_DrawUserStations = true;
  // Never assigned by the object; zeroed so that no undefined byte is filed.
  char m_Reserved[1] = {0};
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
};
