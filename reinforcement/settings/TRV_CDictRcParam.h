#pragma once
// The holder object of the reinforcement parameters in the drawing, under "TRV_RCPARAMDICT" /
// "TRV_RCPARAMETERS" in the named-objects dictionary. It has no data of its own: its record
// is that of the parameters of its database.
#include "AcDbObject.h"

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
  // Where a record is read: the parameters of the holder's database, or while it is in none,
  // parameters of its own (never those of the working database).
  TRV_CRcParam* readTarget();
  // The parameters a record is written from.
  const TRV_CRcParam* writeSource() const;
  // Makes the holder's own parameters those of its database, once it has one.
  void adoptPending() const;

  mutable TRV_CRcParam* m_pPending = nullptr;
};
