#pragma once
// The holder object of the reinforcement parameters in the drawing, under "TRV_RCPARAMDICT" /
// "TRV_RCPARAMETERS" in the named-objects dictionary. It has no data of its own: its record
// is that of the parameters of its database.
#include "AcDbObject.h"

class TRV_CDictRcParam : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CDictRcParam);

  TRV_CDictRcParam();
  ~TRV_CDictRcParam() override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
};
