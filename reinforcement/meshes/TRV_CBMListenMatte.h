#pragma once
// A list mesh: a welded mesh described group by group instead of by a catalogue type, three
// groups of longitudinal bars (start edge, middle, end edge) and three of transverse bars.
// The groups are drawn bar by bar into an image, described and weighed. Transverse bars run
// along x and follow each other in y; longitudinal bars run along y and follow each other in x.
#include <list>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "trv_polyline.h"
#include "trv_rein_api.h"

class TRV_CImage;
class TRV_CLimaData;
class TRV_CListenMatte_DCL;
struct accept_ok_client_data;

// What a laid mesh knows of its sheet.
struct TRV_REIN_API MATTEN {
  CString material;
  CString type;
  double width = 0.0;   // the transverse bars' length
  double length = 0.0;  // the longitudinal bars' length
};

// A list-mesh double that is not set.
inline constexpr double kLimaUnset = -1.7976931348623157e308;

// One bar drawn into an image: a line element, then the bar's diameter and double-bar flag.
class TRV_REIN_API TRV_CElemDiam : public ELEM {
 public:
  TRV_CElemDiam();
  double m_Diameter;
  Adesk::Int32 m_DoubleBar;
};

// The target bars are drawn into: an element list the caller reads back, or a preview image
// of the companion application.
class TRV_REIN_API TRV_CImage {
 public:
  explicit TRV_CImage(std::list<TRV_CElemDiam>* elements = nullptr);
  ~TRV_CImage();
  TRV_CImage(const TRV_CImage&) = delete;
  TRV_CImage& operator=(const TRV_CImage&) = delete;

  int IsImage() const { return m_Image; }
  void SetPtMin(double x, double y, double z) { m_PtMin.set(x, y, z); }
  void DrawElem(Adesk::Int16 kind, const TRV_CElemDiam* element);
  // Draws a bar from start in direction angle (XY plane) and returns its end.
  void DrawLine(const AcGePoint3d& start, double angle, double length, Adesk::Int16 kind,
                AcGePoint3d& end, double diameter, int doubleBar);
  std::list<TRV_CElemDiam>* getpLimaBarsDiam() const { return m_pElements; }

 private:
  AcGeVector3d m_Normal;
  int m_Image = 0;  // no operation of this system sets it
  AcGePoint3d m_PtMin;
  AcGePoint3d m_PtSecond;
  std::list<TRV_CElemDiam>* m_pElements;
};

// One group of parallel bars.
class TRV_REIN_API TRV_CBMStab {
 public:
  TRV_CBMStab() = default;
  TRV_CBMStab(const TRV_CBMStab&) = default;
  TRV_CBMStab& operator=(const TRV_CBMStab&) = default;

  // Diameter, length and spacing set, more than one bar, start x and y set.
  int IsValid() const;
  double Durchmesser() const { return m_Diameter; }
  double Laenge() const;
  int StabAnzahl() const { return IsValid() ? m_Intervals + 1 : 0; }
  double Abstand() const { return m_Spacing; }
  double XStart() const { return m_Start.x; }
  double YStart() const { return m_Start.y; }
  void SetStab(double diameter, double length, int count, double spacing, double x, double y,
               double z);
  void SetDiam(double diameter) { m_Diameter = diameter; }
  void SetDist(double spacing) { m_Spacing = spacing; }

  // Replaces text by the group's descriptor (unchanged for an invalid group); always RTNORM.
  int strcat(CString& text) const;
  void Draw(TRV_CImage& image, Adesk::Int16 kind) const;
  // Kilograms; 0 for an invalid group.
  double Gewicht() const;

 protected:
  explicit TRV_CBMStab(double length) : m_Length(length) {}

  double m_Diameter = kLimaUnset;
  double m_Length = 3.0;
  Adesk::Int32 m_Intervals = 0;  // bars minus 1
  double m_Spacing = kLimaUnset;
  AcGePoint3d m_Start{kLimaUnset, kLimaUnset, 0.0};
};

// A group of longitudinal bars: double bars, staggering and the short bars' distances.
class TRV_REIN_API TRV_CBMLaengsStab : public TRV_CBMStab {
 public:
  TRV_CBMLaengsStab() : TRV_CBMStab(14.0) {}
  TRV_CBMLaengsStab(const TRV_CBMLaengsStab&) = default;
  TRV_CBMLaengsStab& operator=(const TRV_CBMLaengsStab&) = default;

  double Laenge() const;
  int DoppelStab() const { return m_DoubleBar; }
  int Staffelung() const { return m_Staggering; }
  int dz() const { return m_Dz; }
  double AbstandKurzerStabAnfang() const { return m_ShortStart; }
  double AbstandKurzerStabEnde() const { return m_ShortEnd; }
  // Each position has one full and one short bar.
  int Laengsdz() const { return m_DoubleBar && m_Staggering && m_Dz ? 1 : 0; }
  void SetLaengsStab(int doubleBar, int staggering, int dz, double shortStart, double shortEnd);

  int strcat(CString& text) const;
  // toggle runs on over the groups of one draw; secondFactor places a double position's
  // second bar that many diameters beside the first.
  void Draw(TRV_CImage& image, Adesk::Int16 kind, int& toggle, double secondFactor,
            int drawSecond) const;
  double Gewicht() const;

 private:
  Adesk::Int32 m_DoubleBar = 0;
  Adesk::Int32 m_Staggering = 0;
  Adesk::Int32 m_Dz = 0;
  double m_ShortStart = 0.0;
  double m_ShortEnd = 0.0;
};

class TRV_REIN_API TRV_CBMListenMatte {
 public:
  TRV_CBMListenMatte() = default;
  // The parameter set of the sheet's type from the list-mesh store or the steel-list table;
  // invalid when there is none.
  explicit TRV_CBMListenMatte(const MATTEN& sheet);
  TRV_CBMListenMatte(const TRV_CBMListenMatte&) = default;
  TRV_CBMListenMatte& operator=(const TRV_CBMListenMatte&) = default;
  ~TRV_CBMListenMatte() = default;

  const CString& name() const { return m_Name; }
  void setName(const CString& name) { m_Name = name; }
  TRV_CBMLaengsStab& laengs(int i) { return m_Laengs[i]; }
  const TRV_CBMLaengsStab& laengs(int i) const { return m_Laengs[i]; }
  TRV_CBMStab& quer(int i) { return m_Quer[i]; }
  const TRV_CBMStab& quer(int i) const { return m_Quer[i]; }
  // Takes the groups of the dialog's directions whose spacing is set.
  TRV_CBMListenMatte& operator=(TRV_CListenMatte_DCL& dialog);
  void SetQuer(TRV_CListenMatte_DCL& dialog);
  void SetLaengs(TRV_CListenMatte_DCL& dialog);
  void setAbstandEnde(double laengs, double quer) {
    m_LaengsAbstandEnde = laengs;
    m_QuerAbstandEnde = quer;
  }

  // The edge group of a direction is its group 0 when valid, else group 1.
  double QuerMaxLaenge() const { return querEdge().Laenge(); }
  double QuerAbstand() const { return querEdge().Abstand(); }
  double QuerRandDurchmesser() const { return querEdge().Durchmesser(); }
  double QuerDurchmesser() const { return m_Quer[1].Durchmesser(); }
  double QuerAbstandAnfang() const { return laengsEdge().XStart(); }
  double QuerAbstandEnde() const { return m_QuerAbstandEnde; }
  int QuerAnzahlAnfang() const { return m_Quer[0].StabAnzahl(); }
  int QuerAnzahlEnde() const { return m_Quer[2].StabAnzahl(); }
  double LaengsMaxLaenge() const { return laengsEdge().Laenge(); }
  double LaengsAbstand() const { return laengsEdge().Abstand(); }
  double LaengsRandDurchmesser() const { return laengsEdge().Durchmesser(); }
  double LaengsDurchmesser() const { return m_Laengs[1].Durchmesser(); }
  double LaengsAbstandAnfang() const { return querEdge().YStart(); }
  double LaengsAbstandEnde() const { return m_LaengsAbstandEnde; }
  int LaengsAnzahlAnfang() const { return m_Laengs[0].StabAnzahl(); }
  int LaengsAnzahlEnde() const { return m_Laengs[2].StabAnzahl(); }
  int LaengsDoppelStab() const { return m_Laengs[1].DoppelStab(); }
  int LaengsStaffelung() const { return m_Laengs[1].Staffelung(); }
  int Laengsdz() const { return m_Laengs[1].Laengsdz(); }
  double LaengsAbstandKurzerStabAnfang() const { return m_Laengs[1].AbstandKurzerStabAnfang(); }
  double LaengsAbstandKurzerStabEnde() const { return m_Laengs[1].AbstandKurzerStabEnde(); }
  int IsValid() const { return m_Valid; }

  // Draws the six groups: transverse, then longitudinal with one staggering toggle. The laid
  // mesh draws into an element list.
  void Draw(TRV_CImage& image, int drawSecond) const;
  // Kilograms of all six groups; the valid flag is not tested.
  double Gewicht() const;

 private:
  const TRV_CBMStab& querEdge() const { return m_Quer[0].IsValid() ? m_Quer[0] : m_Quer[1]; }
  const TRV_CBMLaengsStab& laengsEdge() const {
    return m_Laengs[0].IsValid() ? m_Laengs[0] : m_Laengs[1];
  }

  CString m_Name;
  TRV_CBMLaengsStab m_Laengs[3];
  double m_LaengsAbstandEnde = kLimaUnset;
  TRV_CBMStab m_Quer[3];
  double m_QuerAbstandEnde = kLimaUnset;
  Adesk::Int32 m_Valid = 1;
};

// The record behind the list-mesh dialog of the companion: lengths of bars in metres, distances
// in centimetres, diameters as indices of the dialog's popup list. The fields keep their order;
// the companion's packed 32-bit layout is not reproduced.
class TRV_REIN_API TRV_CListenMatte_DCL {
 public:
  TRV_CListenMatte_DCL(TRV_CBMListenMatte& mesh, void* dialog, accept_ok_client_data* client);
  ~TRV_CListenMatte_DCL();
  TRV_CListenMatte_DCL& operator=(const TRV_CLimaData& data);
  const char* name() const { return m_Name; }

  char* m_Name = nullptr;  // at most 16 characters
  double m_LaengsMaxLaenge = 0.0;
  double m_LaengsReserved = kLimaUnset;
  double m_LaengsAbstand = 0.0;
  int m_LaengsDurchmesser = 0;
  double m_LaengsAbstandAnfang = 0.0;
  double m_LaengsAbstandEnde = 0.0;
  int m_DoppelStab = 0;
  double m_QuerMaxLaenge = 0.0;
  double m_QuerReserved = kLimaUnset;
  double m_QuerAbstand = 0.0;
  int m_QuerDurchmesser = 0;
  double m_QuerAbstandAnfang = 0.0;
  double m_QuerAbstandEnde = 0.0;
  double m_Gewicht = 0.0;
  int m_Staffelung = 0;
  int m_dz = 0;
  double m_AbstandKurzerStabAnfang = 0.0;
  double m_KurzerStabLaenge = 0.0;
  int m_LaengsRandDurchmesser = 0;
  int m_LaengsAnzahlAnfang = 0;
  int m_LaengsAnzahlEnde = 0;
  int m_QuerRandDurchmesser = 0;
  int m_QuerAnzahlAnfang = 0;
  int m_QuerAnzahlEnde = 0;
  int m_State = 0;
  void* m_Dialog = nullptr;
  accept_ok_client_data* m_Client = nullptr;

  // Through the companion's popup list; -1 and unset without the companion.
  int Durchmesser2Popup(double diameter);
  double Popup2Durchmesser(int index);

 private:
  // One record per open dialog: it owns its name buffer.
  TRV_CListenMatte_DCL(const TRV_CListenMatte_DCL&) = delete;
  TRV_CListenMatte_DCL& operator=(const TRV_CListenMatte_DCL&) = delete;
  void setName(const char* name);
};

// Fills data from the steel-list table's standard mesh of that name: 1, else 0 and data kept.
TRV_REIN_API int stliTab2LimaData(const CString& type, TRV_CLimaData& data);

// Kilograms per metre of a bar diameter in millimetres: the steel-list table's row, else from
// the density of steel with a warning once per diameter and process.
TRV_REIN_API double diam2Weight(double diameterMm);
