// List meshes from their parameter sets: the dialog record and the way a laid mesh's sheet
// finds its list mesh.
#include <cstring>
#include <new>

#include "TRV_CAcMeshField.h"
#include "TRV_CAllLima.h"
#include "TRV_CBMListenMatte.h"
#include "TRV_CLimaData.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CStliTab.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_modulefunctions.h"
#include "trv_utilities.h"

namespace {

// Sixteen characters and the terminator.
constexpr int kNameSize = 17;

// Set values change unit; an unset one stays as it is.
double scaled(double value, double factor) { return value != kLimaUnset ? value * factor : value; }

double round6(double value) { return trv_round(value, 6); }

}  // namespace

// Turns a mesh into dialog units: bar lengths stay in metres, distances become centimetres,
// diameters become popup indices. The dialog and client pointers are set before the body runs,
// because the popup lookups hand this record to the companion.
TRV_CListenMatte_DCL::TRV_CListenMatte_DCL(TRV_CBMListenMatte& mesh, void* dialog,
                                           accept_ok_client_data* client)
    : m_Dialog(dialog), m_Client(client) {
  setName(mesh.name());
  m_LaengsMaxLaenge = mesh.LaengsMaxLaenge();
  m_LaengsAbstand = scaled(mesh.LaengsAbstand(), 100.0);
  m_LaengsDurchmesser = Durchmesser2Popup(mesh.LaengsDurchmesser());
  // The overhang of the longitudinal bars is where the first transverse bar lies, so the mesh
  // reads it from the transverse edge group, and the other way round below.
  m_LaengsAbstandAnfang = scaled(mesh.LaengsAbstandAnfang(), 100.0);
  m_LaengsAbstandEnde = scaled(mesh.LaengsAbstandEnde(), 100.0);
  m_LaengsRandDurchmesser = Durchmesser2Popup(mesh.LaengsRandDurchmesser());
  m_LaengsAnzahlAnfang = mesh.LaengsAnzahlAnfang();
  m_LaengsAnzahlEnde = mesh.LaengsAnzahlEnde();
  m_DoppelStab = mesh.LaengsDoppelStab();
  m_Staffelung = mesh.LaengsStaffelung();
  m_dz = mesh.laengs(1).dz();
  m_AbstandKurzerStabAnfang = mesh.LaengsAbstandKurzerStabAnfang() * 100.0;
  // The dialog holds the short bar's length instead of its end distance: 14.0 m less 0.5 and 0.3
  // gives 1320 cm. SetLaengs turns this back into the end distance.
  m_KurzerStabLaenge = (mesh.LaengsMaxLaenge() - (mesh.LaengsAbstandKurzerStabAnfang() +
                                                  mesh.LaengsAbstandKurzerStabEnde())) *
                       100.0;
  m_QuerMaxLaenge = mesh.QuerMaxLaenge();
  m_QuerAbstand = scaled(mesh.QuerAbstand(), 100.0);
  m_QuerDurchmesser = Durchmesser2Popup(mesh.QuerDurchmesser());
  m_QuerAbstandAnfang = scaled(mesh.QuerAbstandAnfang(), 100.0);
  m_QuerAbstandEnde = scaled(mesh.QuerAbstandEnde(), 100.0);
  m_QuerRandDurchmesser = Durchmesser2Popup(mesh.QuerRandDurchmesser());
  m_QuerAnzahlAnfang = mesh.QuerAnzahlAnfang();
  m_QuerAnzahlEnde = mesh.QuerAnzahlEnde();
  m_Gewicht = mesh.Gewicht();
  m_State = 0;
}

TRV_CListenMatte_DCL::~TRV_CListenMatte_DCL() { delete[] m_Name; }

void TRV_CListenMatte_DCL::setName(const char* name) {
  // The buffer is allocated once and reused, so a later name does not leak the earlier one.
  if (m_Name == nullptr) m_Name = new (std::nothrow) char[kNameSize];
  if (m_Name == nullptr) {
    // Without its buffer the record goes on nameless.
    trvAssertFailed("m_Name", "\\src\\b\\DBX\\sblimadbx", __LINE__);
    return;
  }
  std::strncpy(m_Name, name != nullptr ? name : "", kNameSize - 1);
  // strncpy writes no terminator when the name fills all 16 places, so it is set by hand; longer
  // names are cut.
  m_Name[kNameSize - 1] = '\0';
}

int TRV_CListenMatte_DCL::Durchmesser2Popup(double diameter) {
  TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt();
  return companion != nullptr ? companion->diameterToPopup(this, diameter) : -1;
}

double TRV_CListenMatte_DCL::Popup2Durchmesser(int index) {
  TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt();
  // Without the companion the diameter is unset, and a group that gets it through SetStab fails
  // IsValid and weighs nothing.
  return companion != nullptr ? companion->popupToDiameter(this, index) : kLimaUnset;
}

// Values are rounded in their stored unit before they become centimetres or popup indices. The
// dialog and client pointers are kept, so the record stays tied to its dialog.
TRV_CListenMatte_DCL& TRV_CListenMatte_DCL::operator=(const TRV_CLimaData& data) {
  setName(data.getName());
  m_LaengsMaxLaenge = round6(data.getLaengsMaxLaenge());
  m_LaengsReserved = kLimaUnset;
  m_QuerReserved = kLimaUnset;
  m_LaengsAbstand = round6(data.getLaengsAbstand()) * 100.0;
  m_LaengsDurchmesser = Durchmesser2Popup(round6(data.getLaengsDurchmesser()));
  m_LaengsAbstandAnfang = round6(data.getLaengsAbstandAnfang()) * 100.0;
  m_LaengsAbstandEnde = round6(data.getLaengsAbstandEnde()) * 100.0;
  m_LaengsRandDurchmesser = Durchmesser2Popup(round6(data.getLaengsRandDurchmesser()));
  m_LaengsAnzahlAnfang = data.getLaengsAnzahlAnfang();
  m_LaengsAnzahlEnde = data.getLaengsAnzahlEnde();
  // The staggering word holds dz (4), double bar (2) and staggering (1).
  int word = data.getLaengsStaffelung();
  m_dz = m_DoppelStab = m_Staffelung = 0;
  // The parts are taken off from the highest down. Word 6 sets dz and leaves 2, which sets the
  // double bar and leaves 0, so there is no staggering. Testing for 2 first would take a plain 4
  // for a double bar.
  if (word >= 4) {
    m_dz = 1;
    word -= 4;
  }
  if (word >= 2) {
    m_DoppelStab = 1;
    word -= 2;
  }
  if (word >= 1) m_Staffelung = 1;
  const double shortStart = round6(data.getLaengsAbstandKurzerStabAnfang());
  m_AbstandKurzerStabAnfang = shortStart * 100.0;
  // The length was set from the same data above and has to be there before this line.
  m_KurzerStabLaenge = round6(m_LaengsMaxLaenge -
                              (round6(data.getLaengsAbstandKurzerStabEnde()) + shortStart)) *
                       100.0;
  m_QuerMaxLaenge = round6(data.getQuerMaxLaenge());
  m_QuerAbstand = round6(data.getQuerAbstand()) * 100.0;
  m_QuerDurchmesser = Durchmesser2Popup(round6(data.getQuerDurchmesser()));
  m_QuerAbstandAnfang = round6(data.getQuerAbstandAnfang()) * 100.0;
  m_QuerAbstandEnde = round6(data.getQuerAbstandEnde()) * 100.0;
  // A parameter set brings no weight; only the constructor computes one, from its mesh.
  m_Gewicht = 0.0;
  m_QuerRandDurchmesser = Durchmesser2Popup(round6(data.getQuerRandDurchmesser()));
  m_QuerAnzahlAnfang = data.getQuerAnzahlAnfang();
  m_QuerAnzahlEnde = data.getQuerAnzahlEnde();
  m_State = 0;
  return *this;
}

TRV_CBMListenMatte& TRV_CBMListenMatte::operator=(TRV_CListenMatte_DCL& dialog) {
  m_Name = dialog.name() != nullptr ? dialog.name() : "";
  // A direction without a spacing keeps its groups as they are. The test also protects the
  // division by the spacing in positions(). The end distances further down are taken in either
  // case.
  if (dialog.m_LaengsAbstand > GL_EPS) SetLaengs(dialog);
  if (dialog.m_QuerAbstand > GL_EPS) SetQuer(dialog);
  m_LaengsAbstandEnde = dialog.m_LaengsAbstandEnde / 100.0;
  m_QuerAbstandEnde = dialog.m_QuerAbstandEnde / 100.0;
  return *this;
}

namespace {

// Bars between both end distances at that spacing, with the float rounding of the dialog.
int positions(double length, double start, double end, double spacing) {
  // The cast cuts off, so the small addend keeps a quotient just below a whole number from losing
  // a step. Length 5.0 with 0.25 at both ends and spacing 0.15 gives 30 steps, which means 31
  // bars.
  return static_cast<int>((length - start - end) / spacing + 1.1920928955078125e-07);
}

}  // namespace

// Lays the three transverse groups one after another in y. For a length of 5.0, ends of 0.25,
// spacing 0.15 and 2 edge bars at each side, the start group lies at 0.25 and 0.40, 27 middle bars
// run from 0.55 to 4.45, and the end group lies at 4.60 and 4.75.
void TRV_CBMListenMatte::SetQuer(TRV_CListenMatte_DCL& dialog) {
  const double l = dialog.m_QuerMaxLaenge;
  const double e = dialog.m_QuerAbstand / 100.0;
  const double d = dialog.Popup2Durchmesser(dialog.m_QuerDurchmesser);
  const double dR = dialog.Popup2Durchmesser(dialog.m_QuerRandDurchmesser);
  const int nA = dialog.m_QuerAnzahlAnfang;
  const int nE = dialog.m_QuerAnzahlEnde;
  // Transverse bars are spread along the longitudinal ones, so their start is the longitudinal
  // overhang.
  const double a = dialog.m_LaengsAbstandAnfang / 100.0;
  m_Quer[0].SetStab(dR, l, nA, e, 0.0, a, 0.0);
  const double y1 = nA * e + a;
  const int m = positions(dialog.m_LaengsMaxLaenge, dialog.m_LaengsAbstandAnfang / 100.0,
                          dialog.m_LaengsAbstandEnde / 100.0, e) -
                nA - nE;
  // m counts the steps left after the edge bars, so the middle group has m + 1 bars and the end
  // group begins m + 1 spacings after y1.
  m_Quer[1].SetStab(d, l, m + 1, e, 0.0, y1, 0.0);
  m_Quer[2].SetStab(dR, l, nE, e, 0.0, (m + 1) * e + y1, 0.0);
}

// Same layout as SetQuer, but in x across the sheet's width and starting at the transverse
// overhang; the short-bar distances are then set on all three groups.
void TRV_CBMListenMatte::SetLaengs(TRV_CListenMatte_DCL& dialog) {
  const double l = dialog.m_LaengsMaxLaenge;
  const double e = dialog.m_LaengsAbstand / 100.0;
  const double d = dialog.Popup2Durchmesser(dialog.m_LaengsDurchmesser);
  const double dR = dialog.Popup2Durchmesser(dialog.m_LaengsRandDurchmesser);
  const int nA = dialog.m_LaengsAnzahlAnfang;
  const int nE = dialog.m_LaengsAnzahlEnde;
  const double a = dialog.m_QuerAbstandAnfang / 100.0;
  m_Laengs[0].SetStab(dR, l, nA, e, a, 0.0, 0.0);
  const double x1 = nA * e + a;
  const int m = positions(dialog.m_QuerMaxLaenge, dialog.m_QuerAbstandAnfang / 100.0,
                          dialog.m_QuerAbstandEnde / 100.0, e) -
                nA - nE;
  m_Laengs[1].SetStab(d, l, m + 1, e, x1, 0.0, 0.0);
  m_Laengs[2].SetStab(dR, l, nE, e, (m + 1) * e + x1, 0.0, 0.0);
  const double shortStart = dialog.m_AbstandKurzerStabAnfang / 100.0;
  // The end distance is what the start distance and the short bar leave over: 14.0 - (0.5 + 13.2)
  // = 0.3.
  const double shortEnd = l - (shortStart + dialog.m_KurzerStabLaenge / 100.0);
  // Only the middle group carries double bars.
  for (int i = 0; i < 3; ++i)
    m_Laengs[i].SetLaengsStab(i == 1 ? dialog.m_DoppelStab : 0, dialog.m_Staffelung, dialog.m_dz,
                              shortStart, shortEnd);
}

// The mesh starts out invalid and becomes valid only when a parameter set is found; an early
// return keeps the default groups.
TRV_CBMListenMatte::TRV_CBMListenMatte(const MATTEN& sheet) : m_Name(sheet.type), m_Valid(0) {
  if (trv_bmbuma(m_Name) != 0) {
    // Only the part from the last dash on is dropped: "A-B-3" becomes "A-B". A name without a dash
    // stays whole.
    const int dash = m_Name.ReverseFind('-');
    if (dash >= 0) m_Name = m_Name.Left(dash);
  }
  TRV_CLimaData data;
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  // The store is asked first; the steel-list table is read only when there is no store or it lacks
  // the name.
  const bool found = (param != nullptr && param->getAllLima().getLimaData(m_Name, data) != 0) ||
                     stliTab2LimaData(m_Name, data) != 0;
  if (!found) return;
  // The record serves only as a unit converter here, with no dialog behind it. What it first reads
  // from the still empty mesh is replaced by the data.
  TRV_CListenMatte_DCL dialog(*this, nullptr, nullptr);
  dialog = data;
  // The sheet's own size replaces the parameter set's. This must come after the assignment from
  // data, which would overwrite it, and before the groups are built, since the bar counts depend
  // on it.
  dialog.m_LaengsMaxLaenge = sheet.length;
  dialog.m_QuerMaxLaenge = sheet.width;
  *this = dialog;
  // The popup round trip is bypassed for the longitudinal edge groups.
  m_Laengs[0].SetDiam(data.getLaengsRandDurchmesser());
  m_Laengs[2].SetDiam(data.getLaengsRandDurchmesser());
  // Valid means that a parameter set was found; the single groups are not checked.
  m_Valid = 1;
}

// In the table's two-way columns index 0 is longitudinal and 1 transverse. An unknown type returns
// before data is touched.
int stliTab2LimaData(const CString& type, TRV_CLimaData& data) {
  const TRV_CStliTab* table = TRV_CStliTab::instance();
  const int i = table->typeIdStli(type);
  if (i < 0) return 0;
  data.setLaengsMaxLaenge(table->length(i));
  data.setLaengsAbstand(table->distance(0, i));
  data.setLaengsDurchmesser(table->diameter(0, i));
  data.setLaengsAbstandAnfang(table->overhang(0, i));
  data.setLaengsAbstandEnde(table->overhang(0, i));
  data.setLaengsRandDurchmesser(table->edgeBarDia(i));
  data.setLaengsAnzahlAnfang(table->edgeBar(0, i));
  data.setLaengsAnzahlEnde(table->edgeBar(1, i));
  // With no staggering and no double bars, the short-bar distances stored next have no effect on
  // drawing or weight.
  data.setLaengsStaffelung(0);
  data.setLaengsAbstandKurzerStabAnfang(table->edgeBarDist(0, i));
  data.setLaengsAbstandKurzerStabEnde(table->edgeBarDist(1, i));
  data.setQuerMaxLaenge(table->width(i));
  data.setQuerAbstand(table->distance(1, i));
  data.setQuerDurchmesser(table->diameter(1, i));
  data.setQuerAbstandAnfang(table->overhang(1, i));
  data.setQuerAbstandEnde(table->overhang(1, i));
  data.setQuerRandDurchmesser(0.0);
  // Without edge bars the transverse edge groups stay invalid, so queries for the edge fall back
  // to the middle group, which then starts right at the overhang.
  data.setQuerAnzahlAnfang(0);
  data.setQuerAnzahlEnde(0);
  data.setName(type);
  data.setUsedFlag(true);
  return 1;
}
