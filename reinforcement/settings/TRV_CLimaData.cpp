// The record of a list mesh (inside the list-mesh store's record).
//
//  #      fields                                           DWG      DXF
//  1-6    LaengsMaxLaenge .. LaengsRandDurchmesser          Double   40
//  7-9    LaengsAnzahlAnfang, LaengsAnzahlEnde, Staffelung  Int32    90 (Boolean writer)
//  10-17  LaengsAbstandKurzerStabAnfang .. QuerRandDurchm.  Double   40
//  18-19  QuerAnzahlAnfang, QuerAnzahlEnde                  Int32    90 (Boolean writer)
//  20     Name                                              String   1
//  21     UsedFlag                                          Boolean  290
//  22     Appendix                                          String   1
//  23     end marker 34566344                               Int32    90
#include "TRV_CLimaData.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_meshsettings_filing.h"

using trv_meshfiling::check;
using trv_meshfiling::dxf;

Acad::ErrorStatus TRV_CLimaData::dwgOutFields(AcDbDwgFiler* filer) const {
  for (double value : {m_LaengsMaxLaenge, m_LaengsAbstand, m_LaengsDurchmesser,
                       m_LaengsAbstandAnfang, m_LaengsAbstandEnde, m_LaengsRandDurchmesser})
    check(filer->writeDouble(value));
  for (int value : {m_LaengsAnzahlAnfang, m_LaengsAnzahlEnde, m_LaengsStaffelung})
    check(filer->writeInt32(value));
  for (double value : {m_LaengsAbstandKurzerStabAnfang, m_LaengsAbstandKurzerStabEnde,
                       m_QuerMaxLaenge, m_QuerAbstand, m_QuerDurchmesser, m_QuerAbstandAnfang,
                       m_QuerAbstandEnde, m_QuerRandDurchmesser})
    check(filer->writeDouble(value));
  check(filer->writeInt32(m_QuerAnzahlAnfang));
  check(filer->writeInt32(m_QuerAnzahlEnde));
  check(filer->writeString(m_Name));
  check(filer->writeBoolean(m_UsedFlag));
  check(filer->writeString(m_Appendix));
  check(filer->writeInt32(kEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CLimaData::dwgInFields(AcDbDwgFiler* filer) {
  trv_meshfiling::DwgReader in(filer);
  for (double* value : {&m_LaengsMaxLaenge, &m_LaengsAbstand, &m_LaengsDurchmesser,
                        &m_LaengsAbstandAnfang, &m_LaengsAbstandEnde, &m_LaengsRandDurchmesser})
    in.real(*value);
  for (int* value : {&m_LaengsAnzahlAnfang, &m_LaengsAnzahlEnde, &m_LaengsStaffelung})
    in.int32(*value);
  for (double* value : {&m_LaengsAbstandKurzerStabAnfang, &m_LaengsAbstandKurzerStabEnde,
                        &m_QuerMaxLaenge, &m_QuerAbstand, &m_QuerDurchmesser,
                        &m_QuerAbstandAnfang, &m_QuerAbstandEnde, &m_QuerRandDurchmesser})
    in.real(*value);
  in.int32(m_QuerAnzahlAnfang);
  in.int32(m_QuerAnzahlEnde);
  in.text(m_Name);
  in.booleanAs(m_UsedFlag);
  in.text(m_Appendix);
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.int32(endMarker);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CLimaData::dxfOutFields(AcDbDxfFiler* filer) const {
  for (double value : {m_LaengsMaxLaenge, m_LaengsAbstand, m_LaengsDurchmesser,
                       m_LaengsAbstandAnfang, m_LaengsAbstandEnde, m_LaengsRandDurchmesser})
    check(filer->writeDouble(dxf(40), value));
  for (int value : {m_LaengsAnzahlAnfang, m_LaengsAnzahlEnde, m_LaengsStaffelung})
    check(filer->writeBoolean(dxf(90), value));
  for (double value : {m_LaengsAbstandKurzerStabAnfang, m_LaengsAbstandKurzerStabEnde,
                       m_QuerMaxLaenge, m_QuerAbstand, m_QuerDurchmesser, m_QuerAbstandAnfang,
                       m_QuerAbstandEnde, m_QuerRandDurchmesser})
    check(filer->writeDouble(dxf(40), value));
  check(filer->writeBoolean(dxf(90), m_QuerAnzahlAnfang));
  check(filer->writeBoolean(dxf(90), m_QuerAnzahlEnde));
  check(filer->writeString(dxf(1), m_Name));
  check(filer->writeBoolean(dxf(290), m_UsedFlag));
  check(filer->writeString(dxf(1), m_Appendix));
  check(filer->writeInt32(dxf(90), kEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CLimaData::dxfInFields(AcDbDxfFiler* filer) {
  trv_meshfiling::DxfReader in(filer);
  for (double* value : {&m_LaengsMaxLaenge, &m_LaengsAbstand, &m_LaengsDurchmesser,
                        &m_LaengsAbstandAnfang, &m_LaengsAbstandEnde, &m_LaengsRandDurchmesser})
    in.real(*value);
  for (int* value : {&m_LaengsAnzahlAnfang, &m_LaengsAnzahlEnde, &m_LaengsStaffelung})
    in.int32(*value);
  for (double* value : {&m_LaengsAbstandKurzerStabAnfang, &m_LaengsAbstandKurzerStabEnde,
                        &m_QuerMaxLaenge, &m_QuerAbstand, &m_QuerDurchmesser,
                        &m_QuerAbstandAnfang, &m_QuerAbstandEnde, &m_QuerRandDurchmesser})
    in.real(*value);
  in.int32(m_QuerAnzahlAnfang);
  in.int32(m_QuerAnzahlEnde);
  in.text(m_Name);
  in.int32As(m_UsedFlag);
  in.text(m_Appendix);
  Adesk::Int32 endMarker = 0;
  in.int32(endMarker);
  return filer->filerStatus();
}
