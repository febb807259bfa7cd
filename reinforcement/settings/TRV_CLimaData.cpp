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
//  23     end marker 34566344                               Int32    90 (read, not compared)
//
// The edge-bar numbers (7, 8, 18, 19) count bars the layout draws: one beyond the bound of
// every count in a record (either way) damages the record.
#include "TRV_CLimaData.h"

#include "trv_nestedrecord.h"

struct TRV_CLimaData::Record {
  // The source name the assertion boxes of this file's records show.
  static constexpr const char* kSource = "TRV_CLimaData.cpp";

  // Numbers: 32-bit items in DWG, the Boolean writer's (read whole) in DXF.
  template <class Io, class T>
  static void number(Io& io, T& field) {
    io.item(trv_kind::Int32{}, trv_kind::Bool{}, 90, field);
  }
  // A number of edge bars. The layout draws that many bars, and the others of its direction
  // from what is left of the mesh, so a number beyond the records' bound either way damages
  // the record; any other is kept as read.
  template <class Io, class T>
  static void barCount(Io& io, T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    number(io, field);
    if constexpr (Io::kReading)
      if (io.ok() && (field <= -kTrvCountBound || field >= kTrvCountBound)) io.fail(where);
  }

  template <class Io, class Self>
  static void fields(Io& io, Self& mesh) {
    for (auto* value : {&mesh.m_LaengsMaxLaenge, &mesh.m_LaengsAbstand, &mesh.m_LaengsDurchmesser,
                        &mesh.m_LaengsAbstandAnfang, &mesh.m_LaengsAbstandEnde, &mesh.m_LaengsRandDurchmesser})
      io.real(40, *value);
    barCount(io, mesh.m_LaengsAnzahlAnfang);
    barCount(io, mesh.m_LaengsAnzahlEnde);
    number(io, mesh.m_LaengsStaffelung);
    for (auto* value : {&mesh.m_LaengsAbstandKurzerStabAnfang, &mesh.m_LaengsAbstandKurzerStabEnde,
                        &mesh.m_QuerMaxLaenge, &mesh.m_QuerAbstand, &mesh.m_QuerDurchmesser, &mesh.m_QuerAbstandAnfang,
                        &mesh.m_QuerAbstandEnde, &mesh.m_QuerRandDurchmesser})
      io.real(40, *value);
    barCount(io, mesh.m_QuerAnzahlAnfang);
    barCount(io, mesh.m_QuerAnzahlEnde);
    io.text(1, mesh.m_Name);
    io.boolean(290, mesh.m_UsedFlag);
    io.text(1, mesh.m_Appendix);
    Adesk::Int32 endMarker = kEndMarker;  // read, not compared
    io.int32(90, endMarker);
  }
};

Acad::ErrorStatus TRV_CLimaData::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CLimaData::dwgInFields(AcDbDwgFiler* filer) { return trvNestedIn<Record>(*this, filer, 0); }
Acad::ErrorStatus TRV_CLimaData::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CLimaData::dxfInFields(AcDbDxfFiler* filer) { return trvNestedIn<Record>(*this, filer, 0); }
