#pragma once
// The macro dictionary object: the parameter set of one construction macro, kept in a
// drawing. It holds a block of records for each of the four macro kinds and files the block of
// its current kind; what the parameters mean is the companion application's business, which
// creates, fills and reads these objects. Kind 1 holds stair records, kind 2 shaft records,
// kind 3 a column record.
#include <vector>

#include "AcDbObject.h"
#include "TRV_Dorvik.h"
#include "trv_macrodict_api.h"

class TRV_MACRODICT_API TRV_CMacroDictObj : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CMacroDictObj);

  // The record version written; a newer stored one makes the object a proxy.
  static constexpr Adesk::UInt16 kCurrentVersion = 1;
  // No list of a record holds more entries than this: the original reader counted list
  // records in 16 bits, so a longer list never read back. A stored count above it is damage.
  static constexpr Adesk::UInt32 kMaxListEntries = 65535;

  // The block of kind 0; `version` receives the version of the record last read.
  struct Kind0Block {
    int version = 0;
    TRV_Dorvik::ciGEO geo;
    std::vector<TRV_Dorvik::ciWDI> wdi;
    std::vector<TRV_Dorvik::ciWAB> wab;
    std::vector<TRV_Dorvik::ciWHOE> whoe;
    std::vector<TRV_Dorvik::ciWAUS> waus;
    TRV_Dorvik::ciReinf reinf[4];  // the fourth is not filed
    TRV_Dorvik::ciGeneral general;
    TRV_Dorvik::ciValueSet valueSet;
    TRV_Dorvik::ciHook hook;
    bool operator==(const Kind0Block&) const = default;
  };
  // Stair macros. The leading integers of kinds 1 to 3 are not filed.
  struct Kind1Block {
    int number = 0;
    TRV_Dorvik::ciGeneral general;
    TRV_Dorvik::ciStairGeo stairGeo;
    TRV_Dorvik::ciStairConnec stairConnec;
    TRV_Dorvik::ciValueSet valueSet;
    TRV_Dorvik::ciReinf reinf[6];
    bool operator==(const Kind1Block&) const = default;
  };
  // Shaft macros.
  struct Kind2Block {
    int number = 0;
    TRV_Dorvik::ciGeneral general;
    TRV_Dorvik::ciValueSet valueSet;
    TRV_Dorvik::ciShaftGeo shaftGeo;
    TRV_Dorvik::ciShaftGeoPump shaftGeoPump;
    TRV_Dorvik::ciReinf reinf[7];  // the fifth to seventh are not filed
    bool operator==(const Kind2Block&) const = default;
  };
  // Column macros: of the value set only the first flag and the first value are filed.
  struct Kind3Block {
    int number = 0;
    TRV_Dorvik::ciGeneral general;
    TRV_Dorvik::ciValueSet valueSet;
    TRV_Dorvik::ciColumnGeo columnGeo;
    TRV_Dorvik::ciReinf reinf;
    double real1 = 0.0, real2 = 0.0;
    bool operator==(const Kind3Block&) const = default;
  };

  TRV_CMacroDictObj() = default;
  // Copies every block, the members that are not filed included; the object's identity in a
  // database is not copied.
  TRV_CMacroDictObj(const TRV_CMacroDictObj& other);
  TRV_CMacroDictObj& operator=(const TRV_CMacroDictObj& other);
  ~TRV_CMacroDictObj() override;

  // Checks nothing of its own: the host's audit of the object, open for write when the audit
  // fixes errors.
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;

  // DWG: version, kind and the records of the current kind. DXF: the version only; the
  // parameters are not part of DXF.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The blocks and the kind, filled by the companion application. Kinds other than 0 to 3
  // file no block.
  Kind0Block m_Kind0;
  Kind1Block m_Kind1;
  Kind2Block m_Kind2;
  Kind3Block m_Kind3;
  int m_MacroKind = 0;

 private:
  void copyBlocks(const TRV_CMacroDictObj& other);

  // One writer and one reader per record; each reader gets the stored version and has no use
  // for it yet.
  Acad::ErrorStatus dwgOutFieldsGeneral(AcDbDwgFiler* filer, const TRV_Dorvik::ciGeneral& record) const;
  Acad::ErrorStatus dwgOutFieldsReinf(AcDbDwgFiler* filer, const TRV_Dorvik::ciReinf& record) const;
  Acad::ErrorStatus dwgOutFieldsGeo(AcDbDwgFiler* filer, const TRV_Dorvik::ciGEO& record) const;
  Acad::ErrorStatus dwgOutFieldsWab(AcDbDwgFiler* filer, const TRV_Dorvik::ciWAB& record) const;
  Acad::ErrorStatus dwgOutFieldsWaus(AcDbDwgFiler* filer, const TRV_Dorvik::ciWAUS& record) const;
  Acad::ErrorStatus dwgOutFieldsWdi(AcDbDwgFiler* filer, const TRV_Dorvik::ciWDI& record) const;
  Acad::ErrorStatus dwgOutFieldsWhoe(AcDbDwgFiler* filer, const TRV_Dorvik::ciWHOE& record) const;
  Acad::ErrorStatus dwgOutFieldsHook(AcDbDwgFiler* filer, const TRV_Dorvik::ciHook& record) const;
  Acad::ErrorStatus dwgOutFieldsGeoStair(AcDbDwgFiler* filer, const TRV_Dorvik::ciStairGeo& record) const;
  Acad::ErrorStatus dwgOutFieldsConnecStair(AcDbDwgFiler* filer, const TRV_Dorvik::ciStairConnec& record) const;
  Acad::ErrorStatus dwgOutFieldsGeoShaft(AcDbDwgFiler* filer, const TRV_Dorvik::ciShaftGeo& record) const;
  Acad::ErrorStatus dwgOutFieldsGeoPumpShaft(AcDbDwgFiler* filer, const TRV_Dorvik::ciShaftGeoPump& record) const;
  Acad::ErrorStatus dwgOutFieldsGeoColumn(AcDbDwgFiler* filer, const TRV_Dorvik::ciColumnGeo& record) const;

  Acad::ErrorStatus dwgInFieldsGeneral(AcDbDwgFiler* filer, TRV_Dorvik::ciGeneral& record, int version);
  Acad::ErrorStatus dwgInFieldsReinf(AcDbDwgFiler* filer, TRV_Dorvik::ciReinf& record, int version);
  Acad::ErrorStatus dwgInFieldsGeo(AcDbDwgFiler* filer, TRV_Dorvik::ciGEO& record, int version);
  Acad::ErrorStatus dwgInFieldsWab(AcDbDwgFiler* filer, TRV_Dorvik::ciWAB& record, int version);
  Acad::ErrorStatus dwgInFieldsWaus(AcDbDwgFiler* filer, TRV_Dorvik::ciWAUS& record, int version);
  Acad::ErrorStatus dwgInFieldsWdi(AcDbDwgFiler* filer, TRV_Dorvik::ciWDI& record, int version);
  Acad::ErrorStatus dwgInFieldsWhoe(AcDbDwgFiler* filer, TRV_Dorvik::ciWHOE& record, int version);
  Acad::ErrorStatus dwgInFieldsHook(AcDbDwgFiler* filer, TRV_Dorvik::ciHook& record, int version);
  Acad::ErrorStatus dwgInFieldsGeoStair(AcDbDwgFiler* filer, TRV_Dorvik::ciStairGeo& record, int version);
  Acad::ErrorStatus dwgInFieldsConnecStair(AcDbDwgFiler* filer, TRV_Dorvik::ciStairConnec& record, int version);
  Acad::ErrorStatus dwgInFieldsGeoShaft(AcDbDwgFiler* filer, TRV_Dorvik::ciShaftGeo& record, int version);
  Acad::ErrorStatus dwgInFieldsGeoPumpShaft(AcDbDwgFiler* filer, TRV_Dorvik::ciShaftGeoPump& record, int version);
  Acad::ErrorStatus dwgInFieldsGeoColumn(AcDbDwgFiler* filer, TRV_Dorvik::ciColumnGeo& record, int version);
};
