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
#include "trv_recorditems.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CLimaData.cpp";
constexpr TRV_FilingCheck check(kSource);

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

template <class In>
void TRV_CLimaData::readItems(In& in) {
  for (double* value : {&m_LaengsMaxLaenge, &m_LaengsAbstand, &m_LaengsDurchmesser,
                        &m_LaengsAbstandAnfang, &m_LaengsAbstandEnde, &m_LaengsRandDurchmesser})
    in.readDouble(*value);
  for (int* value : {&m_LaengsAnzahlAnfang, &m_LaengsAnzahlEnde, &m_LaengsStaffelung})
    in.readInt32(*value);
  for (double* value : {&m_LaengsAbstandKurzerStabAnfang, &m_LaengsAbstandKurzerStabEnde,
                        &m_QuerMaxLaenge, &m_QuerAbstand, &m_QuerDurchmesser,
                        &m_QuerAbstandAnfang, &m_QuerAbstandEnde, &m_QuerRandDurchmesser})
    in.readDouble(*value);
  in.readInt32(m_QuerAnzahlAnfang);
  in.readInt32(m_QuerAnzahlEnde);
  in.readString(m_Name);
  in.readBoolean(m_UsedFlag);
  in.readString(m_Appendix);
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.readInt32(endMarker);
}

Acad::ErrorStatus TRV_CLimaData::dwgInFields(AcDbDwgFiler* filer) {
  TRV_DwgItemReader in(filer, kSource);
  readItems(in);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CLimaData::dxfOutFields(AcDbDxfFiler* filer) const {
  for (double value : {m_LaengsMaxLaenge, m_LaengsAbstand, m_LaengsDurchmesser,
                       m_LaengsAbstandAnfang, m_LaengsAbstandEnde, m_LaengsRandDurchmesser})
    check(filer->writeDouble(trvDxfCode(40), value));
  for (int value : {m_LaengsAnzahlAnfang, m_LaengsAnzahlEnde, m_LaengsStaffelung})
    check(filer->writeBoolean(trvDxfCode(90), value));
  for (double value : {m_LaengsAbstandKurzerStabAnfang, m_LaengsAbstandKurzerStabEnde,
                       m_QuerMaxLaenge, m_QuerAbstand, m_QuerDurchmesser, m_QuerAbstandAnfang,
                       m_QuerAbstandEnde, m_QuerRandDurchmesser})
    check(filer->writeDouble(trvDxfCode(40), value));
  check(filer->writeBoolean(trvDxfCode(90), m_QuerAnzahlAnfang));
  check(filer->writeBoolean(trvDxfCode(90), m_QuerAnzahlEnde));
  check(filer->writeString(trvDxfCode(1), m_Name));
  check(filer->writeBoolean(trvDxfCode(290), m_UsedFlag));
  check(filer->writeString(trvDxfCode(1), m_Appendix));
  check(filer->writeInt32(trvDxfCode(90), kEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CLimaData::dxfInFields(AcDbDxfFiler* filer) {
  TRV_DxfItemReader in(filer, kSource);
  readItems(in);
  return filer->filerStatus();
}
