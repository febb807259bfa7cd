#pragma once
// The drawing's setup object: drawing scale, units per metre, colours, lineweights, the
// text reference direction and the flags every module reads while it draws and files. It
// lives under "TARPLAN" / "SETUP" in the named-objects dictionary; trv_setupDictId
// (trv_setupaccess.h) finds it and creates it with the defaults below.
#include "AcDb.h"
#include "AcDbObject.h"
#include "AcGeVector3d.h"
#include "AdsTypes.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "trv_base_api.h"

class TRV_BASE_API TRV_CObjSetup : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CObjSetup);

  // The defaults of a new drawing; Masstab and ScaleFacToMeter come from the registry.
  TRV_CObjSetup();
  ~TRV_CObjSetup() override;

  // Getters assert read access, setters write access. Indexes run from 0 to 4; any other
  // index answers eInvalidInput and changes nothing.
  Acad::ErrorStatus getColor(int index, short& color) const;
  Acad::ErrorStatus setColor(int index, const short& color);
  Acad::ErrorStatus getLineWeight(int index, AcDb::LineWeight& lineWeight) const;
  Acad::ErrorStatus setLineWeight(int index, const AcDb::LineWeight& lineWeight);
  Acad::ErrorStatus getThp(double& value) const;
  Acad::ErrorStatus setThp(const double& value);
  Acad::ErrorStatus getLayDefFile(CString& value) const;
  Acad::ErrorStatus setLayDefFile(const CString& value);
  Acad::ErrorStatus getMasstab(double& value) const;
  Acad::ErrorStatus setMasstab(const double& value);
  Acad::ErrorStatus getTarplanVersion(CString& value) const;
  Acad::ErrorStatus setTarplanVersion(const CString& value);
  Acad::ErrorStatus getVportSecScale(short& value) const;
  Acad::ErrorStatus setVportSecScale(const short& value);
  Acad::ErrorStatus getDimRoundMode(short& value) const;
  Acad::ErrorStatus setDimRoundMode(const short& value);
  Acad::ErrorStatus getSmallMm(short& value) const;
  Acad::ErrorStatus setSmallMm(const short& value);
  Acad::ErrorStatus getIgnorHatch(short& value) const;
  Acad::ErrorStatus setIgnorHatch(const short& value);
  Acad::ErrorStatus getScaleFacToMeter(double& value) const;
  Acad::ErrorStatus setScaleFacToMeter(const double& value);
  Acad::ErrorStatus getSetupZDir(AcGeVector3d& value) const;
  Acad::ErrorStatus setSetupZDir(const AcGeVector3d& value);
  Acad::ErrorStatus getSetupAng(double& value) const;
  Acad::ErrorStatus setSetupAng(const double& value);
  // The three flags are the original platform's 32-bit longs.
  Acad::ErrorStatus getByLayerOnly(Adesk::Int32& value) const;
  Acad::ErrorStatus setByLayerOnly(const Adesk::Int32& value);
  Acad::ErrorStatus getDispCoorZval(Adesk::Int32& value) const;
  Acad::ErrorStatus setDispCoorZval(const Adesk::Int32& value);
  Acad::ErrorStatus getSaveProxy(Adesk::Int32& value) const;
  Acad::ErrorStatus setSaveProxy(const Adesk::Int32& value);
  Acad::ErrorStatus getLastPosition(CString& value) const;
  Acad::ErrorStatus setLastPosition(const CString& value);

  // The settings as a LISP list (colours, texts, reals, shorts, lineweights, Z direction and
  // angle; no flags, no last position). The caller frees it with acutRelRb.
  resbuf* makeLispList() const;
  // Applies such a list through the setters (open for write); then the cached setup values
  // of the object's drawing are stale.
  void processLispList(resbuf* list);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The record version this class writes.
  static constexpr short kCurrentVersion = 9;

 private:
  // The record's items, declared once for both formats (TRV_CObjSetup_record.cpp).
  struct Record;
  friend struct Record;

  short m_Version = kCurrentVersion;
  short m_Color[5] = {7, 1, 2, 3, 4};
  AcDb::LineWeight m_LineWeight[5] = {AcDb::kLnWt018, AcDb::kLnWt025, AcDb::kLnWt035,
                                      AcDb::kLnWt050, AcDb::kLnWt070};
  double m_Thp = 0.0175;
  CString m_LayDefFile = "Layers.ldf";
  double m_Masstab;
  CString m_TarplanVersion = "16.5 Build";
  short m_VportSecScale = 1;
  short m_DimRoundMode = 0;
  short m_SmallMm = 1;
  short m_IgnorHatch = 1;
  double m_ScaleFacToMeter;
  AcGeVector3d m_SetupZDir = AcGeVector3d::kZAxis;
  double m_SetupAng = 0.0;
  Adesk::Int32 m_ByLayerOnly = 0;
  Adesk::Int32 m_DispCoorZval = 0;
  Adesk::Int32 m_SaveProxy = 1;
  CString m_LastPosition = "POS0";
  // No meaning here; filed so that records keep their layout.
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};

  // Written into the DWG record and dropped when read.
  static const Adesk::Int32 ms_kTestValue;
};
