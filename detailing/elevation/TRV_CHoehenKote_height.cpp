// The height an elevation mark shows and its text: the cached and fixed heights, the drawing
// scale and factor that decide how the chain weighs secondary scales, the correction after a
// change of secondary scale, and the formatter that signs, separates and raises the digits.
#include <algorithm>
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGeConvert.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CInfoDialogBase.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_regionlookups.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"
#include "trv_workingdatabase.h"

namespace {

constexpr double kEps = GL_EPS;

// Heights a (new) and b (old) count as equal within the base library's tolerance, absolute or
// relative to a.
bool sameHeight(double a, double b) {
  const double d = std::fabs(a - b);
  return d <= kEps || (a != 0.0 && b != 0.0 && d <= std::fabs(a) * kEps * 0.01);
}

// A mark in a named block definition shows the height stored with it; marks in model space,
// paper spaces and anonymous blocks compute.
bool inNamedBlock(const TRV_CHoehenKote& mark) {
  const char* owner = trv_BlockTable(&mark);
  return owner != nullptr && owner[0] != '*';
}

}  // namespace

double TRV_CHoehenKote::unitDivisor(int dimaltd) {
  if (dimaltd == 1) return 1000.0;
  if (dimaltd == 3) return 100.0;
  return 1.0;
}

double TRV_CHoehenKote::getHoehe(double& factor) const {
  if (!trvIsForeignDatabase(database())) {
    if (inNamedBlock(*this)) return m_Hoehe;
  }
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette();
  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
  // Without its chain or style a mark cannot compute: it shows what it showed last.
  if (chain.get() == nullptr || style.get() == nullptr) return m_Hoehe;
  const AcGePoint3d p = m_ModelToWorld * m_bezugsPunkt;
  const double u = unitDivisor(style->dimaltd());
  const double h = chain->hoehe(p, style->dimrnd(), m_ModelToWorld, factor, style->dimlfac() / u);
  // A height beyond what a double holds (finite but extreme chain values) is none to show.
  if (!std::isfinite(h)) return m_Hoehe;
  if (!sameHeight(h, m_LastHoehe) && !objectId().isNull()) {
    TRV_DAVTransactionManager scope(database());
    m_LastHoehe = h;
  }
  if (m_HoeheAbsolut == 0 && !sameHeight(h, m_Hoehe)) m_Hoehe = h;
  return m_Hoehe;
}

void TRV_CHoehenKote::refreshMassstab() const {
  const double s = trv_getDwgScaleFromSetup(database() != nullptr
                                                ? database()
                                                : acdbHostApplicationServices()->workingDatabase());
  if (std::fabs(m_Massstab) < kEps || std::fabs(s - 1.0) >= kEps)
    m_Massstab = s;
  else if (std::fabs(std::fabs(m_Massstab) - 1.0) < kEps)
    m_Massstab = s;
  else
    m_Massstab = -std::fabs(m_Massstab);
}

bool TRV_CHoehenKote::textContents(CString& text) const {
  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
  if (style.get() == nullptr) return false;
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette();
  double value = m_Hoehe;
  bool plus = true;
  // Without a chain the mark decides the raised digits by itself.
  SuppressSuperScript mode = kFromSetup;
  if (chain.get() != nullptr) {
    double f = m_Faktor;
    // A negative factor lets the chain ask the companion for the secondary-scale factor.
    if (!m_IamInXref && m_Massstab > kEps) f = -std::fabs(m_Faktor);
    value = getHoehe(f);
    if (f > 0.0) m_Faktor = f;
    plus = chain->plusPrefix();
    mode = chain->superscript() ? kFullHeight : kSmall;
  }
  if (m_ShowHeight == 0)
    text = m_PrefixText + m_SuffixText;
  else
    text = formatForLMMark(m_DimStyle, value, m_PrefixText, m_SuffixText, plus, mode);
  return true;
}

int TRV_CHoehenKote::dimdecAdd(AcDbObjectId dimStyle) {
  AcDbDimStyleTableRecord* style = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(style, dimStyle, AcDb::kForRead);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return 0;
  }
  const int code = style->dimaltd();
  style->close();
  if (code == 1) return 3;
  if (code == 3) return 2;
  return 0;
}

CString TRV_CHoehenKote::formatForLMMark(AcDbObjectId dimStyle, double value,
                                         const CString& prefix, const CString& suffix,
                                         bool plusSign, SuppressSuperScript mode) {
  AcDbDimStyleTableRecord* style = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(style, dimStyle, AcDb::kForRead);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return prefix + suffix;
  }
  const int dimdec = style->dimdec();
  const int code = style->dimaltd();
  const char separator = style->dimdsep();
  style->close();

  // The decimals come from the drawing: kept to what a number can show.
  const int n = std::clamp(dimdecAdd(dimStyle) + dimdec, 0, 16);
  CString t;
  t.Format("%.*f", n, value);
  int p = t.Find('.');
  if (p < 0) p = t.Find(',');
  CString whole = t, group, rest;
  if (p >= 0) {
    whole = t.Left(p);
    group = t.Mid(p + 1, 2);
    rest = t.GetLength() > p + 3 ? t.Mid(p + 3) : CString();
  }

  CString f = "\\A1;";
  if (plusSign) {
    if (std::fabs(value) < kEps) f += "%%P";
    else if (value > kEps) f += "+";
  }
  if (whole.Left(1) == "-") {
    f += "-";
    whole = whole.Mid(1);
  }

  bool raised = !trv_getSmallMmFromSetup(acdbHostApplicationServices()->workingDatabase());
  if (TRV_CInfoDialogBase::instance() != nullptr)
    raised = trv_companionSuperscript(raised);
  else if (mode != kFromSetup)
    raised = mode == kFullHeight;
  auto raise = [&](const CString& digits) {
    return raised ? "{\\S" + digits + "^;}" : "{\\H.7x;\\S" + digits + "^;}";
  };
  const CString sep(separator != '\0' ? separator : '.');

  switch (code) {
    case 1:  // millimetres
      if (whole == "0") {
        whole = "";
        if (group == "00") group = "";
      }
      if (rest.IsEmpty()) rest = "0";
      f += whole + group + rest.Left(1);
      if (rest.GetLength() > 1) f += sep + rest.Mid(1);
      break;
    case 2:  // all decimals in line
      f += whole + sep + group + rest;
      break;
    case 3:  // centimetres
      if (whole == "0") {
        whole = "";
        if (group == "00") group = "0";
      }
      f += whole + group;
      if (!rest.IsEmpty()) f += raise(rest);
      break;
    default:  // metres
      f += whole + sep + group;
      while (!rest.IsEmpty() && rest.Right(1) == "0") rest = rest.Left(rest.GetLength() - 1);
      if (!rest.IsEmpty()) f += raise(rest);
      break;
  }
  return prefix + f + suffix;
}

void TRV_CHoehenKote::adjustToChangedScale() {
  assertWriteEnabled();
  AcGePoint3d ucs;
  if (acdbWcs2Ucs(asDblArray(m_bezugsPunkt), asDblArray(ucs), Adesk::kFalse) != Adesk::kTrue)
    trvAssertFailed(
        "acdbWcs2Ucs(asDblArray(m_bezugsPunkt), asDblArray(pointUCS), Adesk::kFalse) == Adesk::kTrue",
        kSource, __LINE__);
  const double g = trv_nm_checkEnt(asDblArray(ucs), 1, this);
  if (sameHeight(g, m_Faktor)) return;
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKetteForWrite();
  if (chain.get() == nullptr) return;
  const double height = getHoehe(m_Faktor);
  chain->positionMarkAt(this, this, height);
  m_Faktor = g;
}
