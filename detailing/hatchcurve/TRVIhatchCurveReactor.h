#pragma once
// The persistent reactor that ties a row of block symbols to a curve. The companion inserts
// the symbols and fills the reactor with what it needs to rebuild the row; the module only
// keeps and files the values and hands the curve's changes and erasure on to the companion's
// right-click extension registered on this class. Its records are in
// TRVIhatchCurveReactor_record.cpp.
#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "AcGeVector3d.h"
#include "TRV_CBinBlock.h"
#include "trv_det_api.h"

class AcDbDatabase;
class AcDbEntity;

class TRV_DET_API TRVIhatchCurveReactor : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRVIhatchCurveReactor);

  static constexpr Adesk::UInt16 kCurrentVersion = 2;
  // Records up to this version end with the symbol list and the spare byte.
  static constexpr Adesk::UInt16 kLastVersionWithoutAngle = 1;
  static constexpr const char* kSource = "\\src\\gm\\cpp\\DBX\\HATCHCURVE";
  // The record's items, declared once (TRVIhatchCurveReactor_record.cpp).
  struct Record;

  TRVIhatchCurveReactor();
  ~TRVIhatchCurveReactor() override;
  TRVIhatchCurveReactor(const TRVIhatchCurveReactor&) = delete;
  TRVIhatchCurveReactor& operator=(const TRVIhatchCurveReactor&) = delete;

  // ---- the companion's values; getters need read access, setters write access ----
  double startParam() const;
  Acad::ErrorStatus setStartParam(double value);
  double endParam() const;
  Acad::ErrorStatus setEndParam(double value);
  AcGeVector3d offvec() const;
  Acad::ErrorStatus setOffvec(const AcGeVector3d& value);
  short insFlag() const;
  Acad::ErrorStatus setInsFlag(short value);
  double dEndWidth() const;
  Acad::ErrorStatus setDEndWidth(double value);
  double dStartWidth() const;
  Acad::ErrorStatus setDStartWidth(double value);
  double dScalefact() const;
  Acad::ErrorStatus setDScalefact(double value);
  double dInsDist() const;
  Acad::ErrorStatus setDInsDist(double value);
  Adesk::Boolean boFromStartCurve() const;
  Acad::ErrorStatus setBoFromStartCurve(Adesk::Boolean value);
  AcDbSoftPointerId blkRecId() const;
  Acad::ErrorStatus setBlkRecId(const AcDbSoftPointerId& value);
  short flag() const;
  Acad::ErrorStatus setFlag(short value);
  short hatchType() const;
  Acad::ErrorStatus setHatchType(short value);
  short boDirNormal() const;
  Acad::ErrorStatus setBoDirNormal(short value);
  Adesk::Int32 iAnzSymb() const;
  // Changes the count only; the symbol list stays.
  Acad::ErrorStatus setIAnzSymb(Adesk::Int32 value);
  AcDbSoftPointerId curveId() const;
  Acad::ErrorStatus setCurveId(const AcDbSoftPointerId& value);
  double dAng() const;
  Acad::ErrorStatus setDAng(double value);
  short boFixAnz() const;
  Acad::ErrorStatus setBoFixAnz(short value);
  short boFixDist() const;
  Acad::ErrorStatus setBoFixDist(short value);
  // Copies the list and sets the count to its length.
  Acad::ErrorStatus setSymbIds(AcDbObjectIdArray ids);
  Acad::ErrorStatus symbIds(AcDbObjectIdArray& ids) const;

  // ---- notifications from the curve, handed to the companion ----
  void modifiedGraphics(const AcDbEntity* entity) override;
  void erased(const AcDbObject* object, Adesk::Boolean erasing = Adesk::kTrue) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  double m_StartParam = 0.0;
  double m_EndParam = 0.0;
  AcGeVector3d m_Offvec{0.0, 0.0, 0.0};
  short m_InsFlag = 0;
  double m_EndWidth = 0.0;
  double m_StartWidth = 0.0;
  double m_Scalefact = 1.0;
  double m_InsDist = 0.0;
  Adesk::Boolean m_FromStartCurve = 1;
  AcDbSoftPointerId m_BlkRecId;
  short m_Flag = 0;
  short m_HatchType = 0;
  short m_DirNormal = 1;
  Adesk::Int32 m_AnzSymb = 0;
  AcDbSoftPointerId m_CurveId;
  double m_Ang = 0.0;
  short m_FixAnz = 0;
  short m_FixDist = 1;
  AcDbObjectIdArray m_SymbIds{0, 8};
  // Spare byte for later versions; read by nothing, filed as zero.
  char m_Reserved[1] = {};
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
};

// The dictionary "TRVI_HATCHCURVE" of the named-object dictionary of db, created empty when
// missing; null when the lookup fails otherwise.
TRV_DET_API AcDbObjectId trv_getHatchCurveDict(AcDbDatabase* db);
// 1 when the object has a hatch-curve reactor whose block is valid and not erased; reactorId
// is then that reactor (the last such one). 0 otherwise.
TRV_DET_API int isHatchCurve(const AcDbObjectId& objectId, AcDbObjectId& reactorId);
