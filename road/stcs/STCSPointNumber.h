#pragma once
// The name of one point of a standard cross section: the polyline it belongs to and its name
// within it, a second (external) name, and the flags that make it the road axis, the gradient
// or a stress point named by its name alone.
#include "AcDbDwgFiler.h"
#include "CString.h"
#include "trv_road_api.h"

class TRV_DwgItemReader;

class TRV_ROAD_API STCSPointNumber {
 public:
  STCSPointNumber() = default;
  // The external name becomes the complete name.
  STCSPointNumber(int number, const CString& name, int axis, int grad);
  // Number 0; the complete name is taken apart and kept as the external name.
  STCSPointNumber(const CString& completeName, int axis, int grad);
  STCSPointNumber(const STCSPointNumber&) = default;
  STCSPointNumber& operator=(const STCSPointNumber&) = default;
  virtual ~STCSPointNumber();

  int getNumberOfPL() const { return m_Number; }
  CString getElemNameAsCString() const { return m_Name; }
  CString getExternalElemNameAsCString() const { return m_ExternalName; }
  void setExternalElemName(const CString& name) { m_ExternalName = name; }
  int getBoolAxis() const { return m_Axis; }
  void setBoolAxis(int axis) { m_Axis = axis; }
  int getBoolGrad() const { return m_Grad; }
  void setBoolGrad(int grad) { m_Grad = grad; }
  int getBoolStressPoint() const { return m_StressPoint; }
  void setBoolStressPoint(int stressPoint) { m_StressPoint = stressPoint; }

  // "7/003"; the axis, the gradient and a stress point by their names.
  CString getCompleteElemNameAsCString() const;
  // The database form: "7003".
  CString getCompleteElemNameAsCStringForQRM() const;
  // The external name when it holds an at sign, else the database form.
  CString getExternalElemNameAsCStringForQRM() const;
  // Takes "12/B", "Achse", "Gradiente" or a stress-point name apart. Only sets flags.
  void setCompleteElemNameFromCString(const CString& text);
  void setCompleteInternalAsExternalName() { m_ExternalName = getCompleteElemNameAsCString(); }

  // The point-number record inside the definition's DWG record, of the definition's version.
  void dwgOut(AcDbDwgFiler* filer) const;
  bool dwgIn(TRV_DwgItemReader& in, int version);

 private:
  // The name of the axis, the gradient or a stress point, or null for a numbered point.
  const char* specialName(CString& buffer) const;

  int m_Number = 0;
  CString m_Name;
  CString m_ExternalName;
  int m_Axis = 0;
  int m_Grad = 0;
  int m_StressPoint = 0;
};
