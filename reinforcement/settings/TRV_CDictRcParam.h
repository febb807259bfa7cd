#pragma once
// The holder object of the reinforcement parameters in the drawing, under "TRV_RCPARAMDICT" /
// "TRV_RCPARAMETERS" in the named-objects dictionary. It has no data of its own: its record
// is that of the parameters of its database.
#include "AcDbObject.h"
#include "TRV_CHeldParams.h"

class TRV_CRcParam;

class TRV_CDictRcParam : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CDictRcParam);

  TRV_CDictRcParam();
  ~TRV_CDictRcParam() override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // A copy made outside any database (clone, deep clone, wblock clone) hands the parameters
  // it read to the database it was added to when it is first closed there.
  Acad::ErrorStatus subClose() override;

 private:
  TRV_CHeldParams<TRV_CRcParam> m_Params;
};
