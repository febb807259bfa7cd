#pragma once
// The geometry additions of one bent bar shape: bar diameter, hook values and shape form.
// A bar mark holds them next to its dimension additions; the extract additions of a stirrup
// mesh derive from both. Filed only inside the owner's record, read with its version.
#include <cstdint>

#include "AcadStatus.h"
#include "TRV_CBinBlock.h"
#include "TRV_CHookValues.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class TRV_CExDimAdds;

class TRV_REIN_API TRV_CExGeoAdds {
 public:
  TRV_CExGeoAdds();
  TRV_CExGeoAdds(const TRV_CExGeoAdds& other);
  TRV_CExGeoAdds& operator=(const TRV_CExGeoAdds& other);
  ~TRV_CExGeoAdds() = default;

  // Makes the class polymorphic, so that the dimension part of extract additions is found.
  virtual void dummy() {}

  // Same shape form, identical diameter and equal hook values.
  int operator==(const TRV_CExGeoAdds& other) const;
  int operator!=(const TRV_CExGeoAdds& other) const { return !(*this == other); }

  const double& getStDiam() const { return m_StDiam; }
  void setStDiam(double diameter) { m_StDiam = diameter; }
  const TRV_CHookValues& getHookValues() const { return m_HookValues; }
  TRV_CHookValues& getHookValuesNc() { return m_HookValues; }
  void setHookValues(const TRV_CHookValues& hooks) { m_HookValues = hooks; }
  TRV_CNBEnums::ShapeForm getShape() const { return m_Shape; }
  void setShape(TRV_CNBEnums::ShapeForm form) { m_Shape = form; }
  int getNrOfHooks() const { return m_HookValues.getNrOfHooks(); }

  // The dimension part when these are the geometry part of extract additions, else null.
  const TRV_CExDimAdds* getExDimAdds() const;
  TRV_CExDimAdds* getExDimAddsNc();

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, const long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, const long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

 private:
  struct Record;

  double m_StDiam = 0.0;
  TRV_CHookValues m_HookValues;
  TRV_CNBEnums::ShapeForm m_Shape = static_cast<TRV_CNBEnums::ShapeForm>(10);
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
};
