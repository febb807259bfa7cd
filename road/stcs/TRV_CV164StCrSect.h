#pragma once
// The standard cross-section definition: a named template of a road's cross profile, filed
// in the drawing's dictionary "TARPLANV" -> "STCS" -> name. It holds polylines of points
// placed relative to other points, the axis or the gradient, the stress points by name, the
// extents the companion's animation uses and, in the definition "0001", the drawing's
// hectometre option for station texts. The companion creates and edits it; the module files
// it (TRV_CV164StCrSect_record.cpp) and answers lookups.
#include <map>
#include <string>
#include <vector>

#include "AcDbObject.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CV164StCrSectElem.h"
#include "trv_road_api.h"

class TRV_CV164StCrSect_PE_Impl;

class TRV_ROAD_API TRV_CV164StCrSect : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CV164StCrSect);

  using Polyline = std::vector<TRV_CV164StCrSectElem*>;
  // Ordered by byte comparison of the names, case-sensitive.
  using StressPointMap = std::map<std::string, AcGePoint2d>;

  TRV_CV164StCrSect();
  ~TRV_CV164StCrSect() override;
  TRV_CV164StCrSect(const TRV_CV164StCrSect&) = delete;
  TRV_CV164StCrSect& operator=(const TRV_CV164StCrSect&) = delete;

  static TRV_CV164StCrSect_PE_Impl* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CV164StCrSect_PE_Impl* protExt) { ms_pProtExt = protExt; }

  CString getStcsName() const { return m_Name; }
  void setStcsName(const CString& name) { m_Name = name; }
  double getQuerDefLinks() const { return m_QuerDefLinks; }
  void setQuerDefLinks(double value) { m_QuerDefLinks = value; }
  double getQuerDefRechts() const { return m_QuerDefRechts; }
  void setQuerDefRechts(double value) { m_QuerDefRechts = value; }
  AcGePoint3d getPointInsert() const { return m_PointInsert; }
  void setPointInsert(const AcGePoint3d& point) { m_PointInsert = point; }
  AcGePoint3d getPointMaxForAnim() const { return m_PointMaxForAnim; }
  void setPointMaxForAnim(const AcGePoint3d& point) { m_PointMaxForAnim = point; }
  AcGePoint3d getPointMinForAnim() const { return m_PointMinForAnim; }
  void setPointMinForAnim(const AcGePoint3d& point) { m_PointMinForAnim = point; }
  AcGePoint3d getPointMaxWithStrPointForAnim() const { return m_PointMaxWithStrPoint; }
  void setPointMaxWithStrPointForAnim(const AcGePoint3d& point) { m_PointMaxWithStrPoint = point; }
  AcGePoint3d getPointMinWithStrPointForAnim() const { return m_PointMinWithStrPoint; }
  void setPointMinWithStrPointForAnim(const AcGePoint3d& point) { m_PointMinWithStrPoint = point; }

  // The polylines; the definition owns their elements.
  std::vector<Polyline>& getStcsElemVector() { return m_Polylines; }
  int getNumberOfPolylines() const { return static_cast<int>(m_Polylines.size()); }
  int getStCrSectVectorLength(int polyline) const { return static_cast<int>(m_Polylines[polyline].size()); }
  StressPointMap& getStressPointMap() { return m_StressPoints; }

  // Indices are not range-tested.
  TRV_CV164StCrSectElem* getStCrSectElemPointerByIndex(int polyline, int index) { return m_Polylines[polyline][index]; }
  const TRV_CV164StCrSectElem* getStCrSectElemPointerByIndexC(int polyline, int index) const {
    return m_Polylines[polyline][index];
  }
  // The first element whose complete name, or else whose external name, is `name`: 1 and
  // the element; 0 and `element` untouched when there is none.
  int getStCrSectElemPointerByName(const CString& name, TRV_CV164StCrSectElem*& element) const;

  bool getBoolHektoOption() const { return m_HektoOption != 0; }
  // Requires the definition open for write.
  void setBoolHektoOption(int on);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  void clearContent();
  struct Record;
  friend struct Record;

  static TRV_CV164StCrSect_PE_Impl* ms_pProtExt;

  CString m_Name;
  double m_QuerDefLinks = 0.0;
  double m_QuerDefRechts = 0.0;
  AcGePoint3d m_PointInsert;
  AcGePoint3d m_PointMaxForAnim;
  AcGePoint3d m_PointMinForAnim;
  AcGePoint3d m_PointMaxWithStrPoint;
  AcGePoint3d m_PointMinWithStrPoint;
  std::vector<Polyline> m_Polylines;
  StressPointMap m_StressPoints;
  // Never assigned by the object; zeroed so that no undefined byte is filed.
  char m_Reserved[1] = {0};
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
  int m_HektoOption = 0;
};
