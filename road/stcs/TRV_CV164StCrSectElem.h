#pragma once
// One point of a standard cross section's polyline: its name, the points it is placed from
// (one for the horizontal, one for the vertical value) with their kinds, the two values with
// their kinds, the horizontal and vertical tracks, the point itself and its level-mark text.
#include "AcGePoint2d.h"
#include "CString.h"
#include "STCSPointNumber.h"
#include "STCSPointTyp.h"
#include "trv_road_api.h"

class AcDbDwgFiler;
class TRV_DwgItemReader;
struct ELEM;

class TRV_ROAD_API TRV_CV164StCrSectElem {
 public:
  TRV_CV164StCrSectElem() = default;
  // Point `index` of `polyline` at (right, height), placed from the first point of its
  // polyline (of polyline 0 for the first point of another one); the very first point is
  // placed from the axis and the gradient.
  TRV_CV164StCrSectElem(int polyline, int index, double right, double height);
  // Point `index` of polyline 0 at the end of the element, placed from the point before it;
  // point 0 at the element's mid-point field, placed from the axis and the gradient.
  TRV_CV164StCrSectElem(int index, const ELEM& element);
  TRV_CV164StCrSectElem(const TRV_CV164StCrSectElem&) = default;
  TRV_CV164StCrSectElem& operator=(const TRV_CV164StCrSectElem&) = default;
  virtual ~TRV_CV164StCrSectElem();

  const STCSPointNumber& getPointNumberObject() const { return m_PointNumber; }
  void setPointNumber(const STCSPointNumber& number) { m_PointNumber = number; }
  const STCSPointNumber& getRefRightPtNrObj() const { return m_RefRight; }
  void setReferenceRightPointNumber(const STCSPointNumber& number) { m_RefRight = number; }
  TRVV_STCS_POINT_TYP getReferenceRightPointTyp() const { return m_RefRightTyp; }
  void setReferenceRightPointTyp(TRVV_STCS_POINT_TYP typ) { m_RefRightTyp = typ; }
  CString getReferenceRightPointTypAsCString() const { return trvvPointTypText(m_RefRightTyp); }
  void setReferenceRightPointTypFromCString(const CString& text) { trvvPointTypFromText(text, m_RefRightTyp); }
  const STCSPointNumber& getRefHeightPtNrObj() const { return m_RefHeight; }
  void setReferenceHeightPointNumber(const STCSPointNumber& number) { m_RefHeight = number; }
  TRVV_STCS_POINT_TYP getReferenceHeightPointTyp() const { return m_RefHeightTyp; }
  void setReferenceHeightPointTyp(TRVV_STCS_POINT_TYP typ) { m_RefHeightTyp = typ; }
  CString getReferenceHeightPointTypAsCString() const { return trvvPointTypText(m_RefHeightTyp); }
  void setReferenceHeightPointTypFromCString(const CString& text) { trvvPointTypFromText(text, m_RefHeightTyp); }
  double getReferenceRightValue() const { return m_RightValue; }
  void setReferenceRightValue(double value) { m_RightValue = value; }
  const STCSPointValueTyp& getReferenceRightValueTyp() const { return m_RightValueTyp; }
  void setReferenceRightValueTyp(const STCSPointValueTyp& typ) { m_RightValueTyp = typ; }
  double getReferenceHeightValue() const { return m_HeightValue; }
  void setReferenceHeightValue(double value) { m_HeightValue = value; }
  const STCSPointValueTyp& getReferenceHeightValueTyp() const { return m_HeightValueTyp; }
  void setReferenceHeightValueTyp(const STCSPointValueTyp& typ) { m_HeightValueTyp = typ; }
  int getBoolSpurHor() const { return m_SpurHor; }
  void setBoolSpurHor(int on) { m_SpurHor = on; }
  CString getSpurNameHor() const { return m_SpurNameHor; }
  void setSpurNameHor(const CString& name) { m_SpurNameHor = name; }
  int getBoolSpurVert() const { return m_SpurVert; }
  void setBoolSpurVert(int on) { m_SpurVert = on; }
  CString getSpurNameVert() const { return m_SpurNameVert; }
  void setSpurNameVert(const CString& name) { m_SpurNameVert = name; }
  AcGePoint2d getPoint() const { return m_Point; }
  CString getNotName() const { return m_NotName; }
  void setNotName(const CString& text) { m_NotName = text; }
  void saveLevelMark(const CString& text) { m_NotName = text; }

  // The element record inside the definition's DWG record, of the definition's version.
  void dwgOut(AcDbDwgFiler* filer) const;
  bool dwgIn(TRV_DwgItemReader& in, int version);

 private:
  STCSPointNumber m_PointNumber;
  STCSPointNumber m_RefRight;
  TRVV_STCS_POINT_TYP m_RefRightTyp = kTRVV_singlePoint;
  STCSPointNumber m_RefHeight;
  TRVV_STCS_POINT_TYP m_RefHeightTyp = kTRVV_singlePoint;
  double m_RightValue = 0.0;
  STCSPointValueTyp m_RightValueTyp;
  double m_HeightValue = 0.0;
  STCSPointValueTyp m_HeightValueTyp;
  int m_SpurHor = 0;
  CString m_SpurNameHor;
  int m_SpurVert = 0;
  CString m_SpurNameVert;
  AcGePoint2d m_Point{0.0, 0.0};
  CString m_NotName;
};
