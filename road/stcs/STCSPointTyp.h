#pragma once
// The kind of a reference point (a single point, or the start or end of a polyline) and the
// kind of a reference value (relative, absolute, global) with its cross-fall flag.
#include "CString.h"
#include "trv_road_api.h"

class AcDbDwgFiler;
class TRV_DwgItemReader;

// Fixed to int: values outside the enumerators come from files and callers and must be held.
enum TRVV_STCS_POINT_TYP : int { kTRVV_singlePoint = 0, kTRVV_startPoint = 1, kTRVV_endPoint = 2 };
enum TRVV_STCS_POINT_RELATION : int {
  kTRVV_undefRelation = -1,
  kTRVV_relativ = 0,
  kTRVV_absolut = 1,
  kTRVV_global = 2,
};

// The enumerator's name; empty for a value outside the enumeration.
TRV_ROAD_API CString trvvPointTypText(TRVV_STCS_POINT_TYP typ);
// The enumerator named by text (exactly); typ unchanged when none is.
TRV_ROAD_API void trvvPointTypFromText(const CString& text, TRVV_STCS_POINT_TYP& typ);

class TRV_ROAD_API STCSPointTyp {
 public:
  STCSPointTyp() = default;
  explicit STCSPointTyp(TRVV_STCS_POINT_TYP typ) : m_Typ(typ) {}
  STCSPointTyp(const STCSPointTyp&) = default;
  STCSPointTyp& operator=(const STCSPointTyp&) = default;
  virtual ~STCSPointTyp();

  TRVV_STCS_POINT_TYP getTyp() const { return m_Typ; }
  void setTyp(TRVV_STCS_POINT_TYP typ) { m_Typ = typ; }

 private:
  TRVV_STCS_POINT_TYP m_Typ = kTRVV_singlePoint;
};

class TRV_ROAD_API STCSPointValueTyp {
 public:
  STCSPointValueTyp() = default;
  STCSPointValueTyp(const STCSPointValueTyp&) = default;
  STCSPointValueTyp& operator=(const STCSPointValueTyp&) = default;
  virtual ~STCSPointValueTyp();

  TRVV_STCS_POINT_RELATION getTyp() const { return m_Typ; }
  void setTyp(TRVV_STCS_POINT_RELATION typ) { m_Typ = typ; }
  int getBoolQNB() const { return m_QNB; }
  void setBoolQNB(int qnb) { m_QNB = qnb; }
  // The enumerator's name; empty for a value outside the enumeration.
  CString getTypAsCString() const;
  // A text that names no enumerator (exactly) leaves the value as it is.
  void setTypFromCString(const CString& text);

  // The value-type record inside the definition's DWG record.
  void dwgOut(AcDbDwgFiler* filer) const;
  bool dwgIn(TRV_DwgItemReader& in, int version);

 private:
  TRVV_STCS_POINT_RELATION m_Typ = kTRVV_undefRelation;
  int m_QNB = 0;
};
