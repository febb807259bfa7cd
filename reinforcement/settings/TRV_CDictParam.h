#pragma once
// The database object through which a drawing's mesh parameters are filed: it holds no data
// of its own, and its records are those of the mesh parameters of its database. The
// companion application creates and places it.
#include "AcDbObject.h"
#include "TRV_CHeldParams.h"
#include "trv_rein_api.h"

class TRV_CMeshParam;

class TRV_REIN_API TRV_CDictParam : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CDictParam);

  TRV_CDictParam();
  ~TRV_CDictParam() override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // A copy made outside any database (clone, deep clone, wblock clone) hands the parameters
  // it read to the database it was added to when it is first closed there.
  Acad::ErrorStatus subClose() override;

 private:
  TRV_CHeldParams<TRV_CMeshParam> m_Params;
};
