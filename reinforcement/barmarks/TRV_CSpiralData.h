#pragma once
// What a spiral bar mark (shape forms 12 and 38) holds beyond its shape form: up to three
// zones along the axis, each with its length and pitch, the display switches of the spiral
// dimensions and the maximum bar length; and the helix computation of the side view and the
// developed length. Filed inside the bar mark's record, read with its version.
#include <cstdint>
#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "TRV_CBinBlock.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class TRV_CBarMark;

class TRV_REIN_API TRV_CSpiralData {
 public:
  static constexpr double kUnset = -3.4028234663852886e38;
  static constexpr int kZones = 3;

  // The maximum bar length comes from the working drawing's reinforcement parameters.
  explicit TRV_CSpiralData(TRV_CBarMark* owner);
  TRV_CSpiralData(const TRV_CSpiralData& other);
  TRV_CSpiralData& operator=(const TRV_CSpiralData& other);
  ~TRV_CSpiralData() = default;

  // Switches, distances and pitches (EQUAL within GL_EPS) and layout; not the maximum bar
  // length or the owner.
  bool operator==(const TRV_CSpiralData& other) const;
  bool operator!=(const TRV_CSpiralData& other) const { return !(*this == other); }

  // The invariants, each failing one with an assertion box; nothing while an undo or redo
  // runs or while another spiral check is running.
  void check() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // Zones outside 0 to 2 read as 0 and are not stored.
  double getDist(int zone) const;
  void setDist(int zone, double dist);
  double getPitch(int zone) const;
  void setPitch(int zone, double pitch);
  int getShowSingleDims() const { return m_ShowSingleDims; }
  int getShowSummaryDim() const { return m_ShowSummaryDim; }
  double getMaxBarLen() const { return m_MaxBarLen; }

  const TRV_CBarMark* getOwner() const { return m_pOwnerBarMark; }
  TRV_CBarMark* getOwnerNc() { return m_pOwnerBarMark; }
  void setOwner(TRV_CBarMark* owner) { m_pOwnerBarMark = owner; }

  // The three distances added as they stand (an unset zone included).
  double getSumLength() const;
  // The whole windings of the zones with a pitch, at least 1.
  int getNrOfWindings() const;
  // The side view of the helix from `start` into `points` (in world coordinates) and the
  // developed length: each zone gets a whole number of half windings, its pitch stretched
  // to fit. `angle` turns the view about `axis`; `scale` scales distances and pitches, not
  // the diameter.
  double calcTotalSpiral(const AcGePoint3d& start, double angle, const AcGeVector3d& axis, double diameter,
                         std::vector<AcGePoint3d>& points, double scale) const;

 private:
  struct Record;

  Adesk::Boolean m_ShowSummaryDim = Adesk::kFalse;
  Adesk::Boolean m_ShowSingleDims = Adesk::kTrue;
  double m_Dist[kZones] = {0.0, kUnset, 0.0};
  double m_Pitch[kZones] = {0.0, kUnset, 0.0};
  Adesk::Int16 m_Layout = 0;
  double m_MaxBarLen;
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
  TRV_CBarMark* m_pOwnerBarMark;
};
