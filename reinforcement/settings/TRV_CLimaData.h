/*
 * Holds the values of one list mesh as plain data: nineteen numbers, two texts and a flag, each
 * reached through an inline getter and setter. The setters store what they are given without a
 * check and derive nothing from it, so the values can be set in any order and their consistency is
 * up to the caller. The four filing methods move the same state to and from DWG and DXF, and each
 * reports its outcome as an error status.
 */
#pragma once
// One list mesh, described by its bar layout: the longitudinal (Laengs) and transverse (Quer)
// bars with their lengths, spacings, diameters and edge bars. The list-mesh store keeps them
// by name and files them; the companion application fills them.
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "trv_rein_api.h"

// Pointers are all this header needs, so the filer headers stay out of the files that include it.
class AcDbDwgFiler;
class AcDbDxfFiler;

class TRV_REIN_API TRV_CLimaData {
 public:
  // The record inside the list-mesh store's record: the members in order, then the end
  // marker; no version of its own.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  // DWG data carries no group codes, so the reader must take the items in exactly the order and
  // types written here. One item more or less shifts everything after it, in this record and in
  // the store around it.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  // Neither reader is passed a version, so a member added to the record could not be told from its
  // absence in older drawings without changing this signature.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  // Part of the stored format: existing drawings contain this number, so it must stay as it is.
  static constexpr Adesk::Int32 kEndMarker = 34566344;

  double getLaengsMaxLaenge() const { return m_LaengsMaxLaenge; }
  void setLaengsMaxLaenge(double value) { m_LaengsMaxLaenge = value; }
  double getLaengsAbstand() const { return m_LaengsAbstand; }
  void setLaengsAbstand(double value) { m_LaengsAbstand = value; }
  double getLaengsDurchmesser() const { return m_LaengsDurchmesser; }
  void setLaengsDurchmesser(double value) { m_LaengsDurchmesser = value; }
  double getLaengsAbstandAnfang() const { return m_LaengsAbstandAnfang; }
  void setLaengsAbstandAnfang(double value) { m_LaengsAbstandAnfang = value; }
  double getLaengsAbstandEnde() const { return m_LaengsAbstandEnde; }
  void setLaengsAbstandEnde(double value) { m_LaengsAbstandEnde = value; }
  double getLaengsRandDurchmesser() const { return m_LaengsRandDurchmesser; }
  void setLaengsRandDurchmesser(double value) { m_LaengsRandDurchmesser = value; }
  int getLaengsAnzahlAnfang() const { return m_LaengsAnzahlAnfang; }
  void setLaengsAnzahlAnfang(int value) { m_LaengsAnzahlAnfang = value; }
  int getLaengsAnzahlEnde() const { return m_LaengsAnzahlEnde; }
  void setLaengsAnzahlEnde(int value) { m_LaengsAnzahlEnde = value; }
  int getLaengsStaffelung() const { return m_LaengsStaffelung; }
  void setLaengsStaffelung(int value) { m_LaengsStaffelung = value; }
  double getLaengsAbstandKurzerStabAnfang() const { return m_LaengsAbstandKurzerStabAnfang; }
  void setLaengsAbstandKurzerStabAnfang(double value) { m_LaengsAbstandKurzerStabAnfang = value; }
  double getLaengsAbstandKurzerStabEnde() const { return m_LaengsAbstandKurzerStabEnde; }
  void setLaengsAbstandKurzerStabEnde(double value) { m_LaengsAbstandKurzerStabEnde = value; }
  double getQuerMaxLaenge() const { return m_QuerMaxLaenge; }
  void setQuerMaxLaenge(double value) { m_QuerMaxLaenge = value; }
  double getQuerAbstand() const { return m_QuerAbstand; }
  void setQuerAbstand(double value) { m_QuerAbstand = value; }
  double getQuerDurchmesser() const { return m_QuerDurchmesser; }
  void setQuerDurchmesser(double value) { m_QuerDurchmesser = value; }
  double getQuerAbstandAnfang() const { return m_QuerAbstandAnfang; }
  void setQuerAbstandAnfang(double value) { m_QuerAbstandAnfang = value; }
  double getQuerAbstandEnde() const { return m_QuerAbstandEnde; }
  void setQuerAbstandEnde(double value) { m_QuerAbstandEnde = value; }
  double getQuerRandDurchmesser() const { return m_QuerRandDurchmesser; }
  void setQuerRandDurchmesser(double value) { m_QuerRandDurchmesser = value; }
  int getQuerAnzahlAnfang() const { return m_QuerAnzahlAnfang; }
  void setQuerAnzahlAnfang(int value) { m_QuerAnzahlAnfang = value; }
  int getQuerAnzahlEnde() const { return m_QuerAnzahlEnde; }
  void setQuerAnzahlEnde(int value) { m_QuerAnzahlEnde = value; }
  // Returns a reference to the member, not a copy: it shows later setName calls and must not
  // outlive this object.
  const CString& getName() const { return m_Name; }
  // Changes only this object's text; a container that holds the mesh under its former name is not
  // told.
  void setName(const CString& value) { m_Name = value; }
  bool getUsedFlag() const { return m_UsedFlag; }
  void setUsedFlag(bool value) { m_UsedFlag = value; }
  const CString& getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  // Nested so that it can reach the private members.
  struct Record;

  // The initialisers make a new mesh all zeros with empty texts. No member refers to another, so
  // the implicit copy is complete.
  double m_LaengsMaxLaenge = 0.0;
  double m_LaengsAbstand = 0.0;
  double m_LaengsDurchmesser = 0.0;
  double m_LaengsAbstandAnfang = 0.0;
  double m_LaengsAbstandEnde = 0.0;
  double m_LaengsRandDurchmesser = 0.0;
  int m_LaengsAnzahlAnfang = 0;
  int m_LaengsAnzahlEnde = 0;
  // This and the next two members have no transverse counterpart: eleven longitudinal values face
  // eight transverse ones, so code cannot treat both directions alike.
  int m_LaengsStaffelung = 0;
  double m_LaengsAbstandKurzerStabAnfang = 0.0;
  double m_LaengsAbstandKurzerStabEnde = 0.0;
  double m_QuerMaxLaenge = 0.0;
  double m_QuerAbstand = 0.0;
  double m_QuerDurchmesser = 0.0;
  double m_QuerAbstandAnfang = 0.0;
  double m_QuerAbstandEnde = 0.0;
  double m_QuerRandDurchmesser = 0.0;
  int m_QuerAnzahlAnfang = 0;
  int m_QuerAnzahlEnde = 0;
  CString m_Name;
  bool m_UsedFlag = false;
  CString m_Appendix;
};
