// List-mesh bar groups: drawing into an image, descriptors and weight.
#include "TRV_CBMListenMatte.h"

#include <cfloat>
#include <cmath>
#include <set>

#include "AdsTypes.h"
#include "TRV_CAcMeshField.h"
#include "TRV_COStream.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CStliTab.h"
#include "gl_geometry.h"
#include "gl_tolerances.h"
#include "trv_utilities.h"

namespace {

// Direction of +y: longitudinal bars run this way, and transverse bars follow each other this way.
constexpr double kHalfPi = GL_PI / 2.0;
// Tolerance in millimetres for finding a diameter in the steel-list table.
constexpr double kEpsF = 0.0011920928955078125;

// The comparison is exact, so the unset value must be stored as it is. Scaled or added to, it
// could no longer be recognised, which is why it is tested before any arithmetic.
bool isSet(double value) { return value != kLimaUnset; }

AcGePoint3d polar(const AcGePoint3d& p, double angle, double length) {
  return AcGePoint3d(p.x + length * std::cos(angle), p.y + length * std::sin(angle), p.z);
}

}  // namespace

TRV_CElemDiam::TRV_CElemDiam() : ELEM(), m_Diameter(-FLT_MAX), m_DoubleBar(0) {}

// The list is borrowed: the destructor does not delete it, so it must outlive the image. The
// normal fetched here goes into each element that DrawLine builds.
TRV_CImage::TRV_CImage(std::list<TRV_CElemDiam>* elements) : m_pElements(elements) {
  double normal[3];
  trv_get_nvec(normal);
  m_Normal.set(normal[0], normal[1], normal[2]);
}

TRV_CImage::~TRV_CImage() {
  TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt();
  if (m_Image != 0 && companion != nullptr) companion->destroyImage();
}

// A list takes precedence over the preview and stores a copy, so DrawLine can pass a local
// element; kind is dropped on that way. With neither a list nor an image nothing is drawn.
void TRV_CImage::DrawElem(Adesk::Int16 kind, const TRV_CElemDiam* element) {
  if (m_pElements != nullptr) {
    m_pElements->push_back(*element);
    return;
  }
  TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt();
  if (m_Image != 0 && companion != nullptr) companion->drawImageElement(this, kind, element);
}

void TRV_CImage::DrawLine(const AcGePoint3d& start, double angle, double length,
                          Adesk::Int16 kind, AcGePoint3d& end, double diameter, int doubleBar) {
  // The end is set even when nothing gets drawn. It must not be the same object as start, which is
  // read again below.
  end = polar(start, angle, length);
  TRV_CElemDiam element;
  element.type = 0;
  element.producer1 = 0;
  element.producer2 = 0;
  const double s[3] = {start.x, start.y, start.z};
  const double e[3] = {end.x, end.y, end.z};
  const double normal[3] = {m_Normal.x, m_Normal.y, m_Normal.z};
  for (int i = 0; i < 3; ++i) {
    element.apt[i] = s[i];
    element.vec[i] = normal[i];
  }
  element.bulge = 0.0;
  gl_line(element.line, s, e);
  element.flag = 0;
  element.m_Diameter = diameter;
  element.m_DoubleBar = doubleBar;
  DrawElem(kind, &element);
}

// A single bar has 0 intervals and so makes the group invalid, like a missing value. Counts,
// weights and descriptors then treat it as empty.
int TRV_CBMStab::IsValid() const {
  return isSet(m_Diameter) && isSet(m_Length) && isSet(m_Spacing) && m_Intervals > 0 &&
                 isSet(m_Start.x) && isSet(m_Start.y)
             ? 1
             : 0;
}

// With a set start this is the coordinate where the bars end, not their bare length: start 0.1 and
// length 5.0 give 5.1. The methods are not virtual, so a call through a base reference adds x even
// for a longitudinal group.
double TRV_CBMStab::Laenge() const {
  return isSet(m_Start.x) && isSet(m_Length) ? m_Start.x + m_Length : m_Length;
}

double TRV_CBMLaengsStab::Laenge() const {
  return isSet(m_Start.y) && isSet(m_Length) ? m_Start.y + m_Length : m_Length;
}

void TRV_CBMStab::SetStab(double diameter, double length, int count, double spacing, double x,
                          double y, double z) {
  m_Diameter = diameter;
  m_Length = length;
  // Intervals are stored, not bars: 5 bars give 4, while 1, 0 or a negative count gives 0, which
  // the drawing takes as empty.
  m_Intervals = count < 1 ? 0 : count - 1;
  m_Spacing = spacing;
  m_Start.set(x, y, z);
}

void TRV_CBMLaengsStab::SetLaengsStab(int doubleBar, int staggering, int dz, double shortStart,
                                      double shortEnd) {
  m_DoubleBar = doubleBar;
  m_Staggering = staggering;
  m_Dz = dz;
  m_ShortStart = shortStart;
  m_ShortEnd = shortEnd;
}

void TRV_CBMStab::Draw(TRV_CImage& image, Adesk::Int16 kind) const {
  if (m_Intervals == 0) return;
  AcGePoint3d p = m_Start;
  AcGePoint3d end;
  // The bound is inclusive, so 4 intervals draw 5 bars, each one spacing further in y.
  for (int i = 0; i <= m_Intervals; ++i) {
    image.DrawLine(p, 0.0, m_Length, kind, end, m_Diameter, 0);
    p = polar(p, kHalfPi, m_Spacing);
  }
}

// The toggle is passed by reference so that staggering goes on across groups: after a start group
// of 3 bars it is 1, and the middle group begins with a short bar. An empty group returns early
// and leaves it alone.
void TRV_CBMLaengsStab::Draw(TRV_CImage& image, Adesk::Int16 kind, int& toggle,
                             double secondFactor, int drawSecond) const {
  if (m_Intervals == 0) return;
  const double cut = m_ShortStart + m_ShortEnd;
  AcGePoint3d p = m_Start;
  AcGePoint3d end;
  for (int i = 0; i <= m_Intervals; ++i) {
    double len = m_Length;
    AcGePoint3d c = p;
    bool full = true;
    // On every second position of a staggered group the bar is cut at both ends. With 14.0 long
    // and distances 0.5 and 0.3 it starts 0.5 further and is 13.2 long. The dz form is excluded
    // because it has a short bar at each position.
    if (toggle != 0 && m_Staggering != 0 && Laengsdz() == 0) {
      len = m_Length - cut;
      c = polar(p, kHalfPi, m_ShortStart);
      full = false;
    }
    image.DrawLine(c, kHalfPi, len, kind, end, m_Diameter, m_DoubleBar);
    if (m_DoubleBar != 0 && drawSecond != 0) {
      // In the dz form the first bar stays full and only its partner is shortened; otherwise the
      // partner copies the first bar's length and start.
      if (Laengsdz() != 0 && full) {
        len -= cut;
        c = polar(c, kHalfPi, m_ShortStart);
      }
      // The partner lies beside the first bar, its axis a multiple of the diameter away: 0.008 for
      // an 8 mm bar and factor 1.
      c = polar(c, 0.0, secondFactor * m_Diameter);
      // The partner goes out with flag 0, so only the first bar of a pair is marked as double.
      image.DrawLine(c, kHalfPi, len, kind, end, m_Diameter, 0);
    }
    p = polar(p, 0.0, m_Spacing);
    toggle = toggle == 0 ? 1 : 0;
  }
}

void TRV_CBMListenMatte::Draw(TRV_CImage& image, int drawSecond) const {
  const bool preview = image.IsImage() != 0;
  const Adesk::Int16 edge = preview ? 1 : 2;
  const Adesk::Int16 middle = 2;
  // The preview spreads double bars to three diameters; in a list they lie one diameter apart.
  const double factor = preview ? 3.0 : 1.0;
  for (int i = 0; i < 3; ++i) m_Quer[i].Draw(image, i == 1 ? middle : edge);
  int toggle = 0;
  for (int i = 0; i < 3; ++i)
    m_Laengs[i].Draw(image, i == 1 ? middle : edge, toggle, factor, drawSecond);
}

int TRV_CBMStab::strcat(CString& text) const {
  if (IsValid() == 0) return RTNORM;
  // Metres become millimetres, and the last number is intervals, not bars. Diameter 0.008, start 0
  // and 0.1, length 5, spacing 0.15 and 10 intervals give "Xd8.0@x0@y100@l5000@e150,10@".
  text.Format("Xd%.1f@x%.0f@y%.0f@l%.0f@e%.0f,%d@", m_Diameter * 1000.0, m_Start.x * 1000.0,
              m_Start.y * 1000.0, m_Length * 1000.0, m_Spacing * 1000.0, m_Intervals);
  return RTNORM;
}

int TRV_CBMLaengsStab::strcat(CString& text) const {
  if (IsValid() == 0) return RTNORM;
  const double d = m_Diameter * 1000.0;
  const double x = m_Start.x * 1000.0;
  const double y = m_Start.y * 1000.0;
  const double ln = m_Length * 1000.0;
  const double e = m_Spacing * 1000.0;
  const double ka = m_ShortStart * 1000.0;
  const double ke = m_ShortEnd * 1000.0;
  const int n = m_Intervals;
  if (m_DoubleBar != 0 && m_Staggering != 0 && m_Dz != 0) {
    text.Format("Yd%.1fd@x%.0f;%.0f@y%.0f;%.0f@l%.0f;%.0f@e%.0f,%d@", d, x, x, y, y + ke, ln,
                ln - ka - ke, e, n);
    return RTNORM;
  }
  // The double-bar forms mark the diameter with a "d".
  const char* format = m_DoubleBar != 0 ? "Yd%.1fd@x%.0f@y%.0f@l%.0f@e%.0f,%d@"
                                        : "Yd%.1f@x%.0f@y%.0f@l%.0f@e%.0f,%d@";
  if (m_Staggering != 0) {
    // Full bars at twice the spacing, then the short bars one spacing further.
    text.Format(format, d, x, y, ln, 2.0 * e, (n + 1) / 2);
    text.AppendFormat(format, d, x + e, y + ke, ln - ka - ke, 2.0 * e, n / 2);
  } else {
    text.Format(format, d, x, y, ln, e, n);
  }
  return RTNORM;
}

double TRV_CBMStab::Gewicht() const {
  if (IsValid() == 0) return 0.0;
  // The bare length is used, since Laenge() would add the start. 11 bars of 5 m at 0.395 kg/m
  // weigh about 21.7 kg.
  return diam2Weight(m_Diameter * 1000.0) * m_Length * (m_Intervals + 1);
}

double TRV_CBMLaengsStab::Gewicht() const {
  if (IsValid() == 0) return 0.0;
  const int n = m_Intervals;
  const double l = m_Length;
  const double s = m_Length - m_ShortStart - m_ShortEnd;
  double metres = 0.0;
  // The staggered counts are those the schedules have always used: one bar more of each
  // kind than an odd position count draws.
  if (m_DoubleBar != 0 && m_Staggering != 0 && m_Dz != 0)
    metres = (n + 1) * s + (n + 1) * l;
  else if (m_DoubleBar != 0 && m_Staggering != 0)
    metres = 2 * (n / 2 + 1) * s + 2 * ((n + 1) / 2 + 1) * l;
  else if (m_DoubleBar != 0)
    metres = 2 * (n + 1) * l;
  else if (m_Staggering != 0)
    metres = (n / 2 + 1) * s + ((n + 1) / 2 + 1) * l;
  else
    metres = (n + 1) * l;
  return diam2Weight(m_Diameter * 1000.0) * metres;
}

double TRV_CBMListenMatte::Gewicht() const {
  double weight = 0.0;
  // Invalid groups add 0, so absent edge groups need no test.
  for (int i = 0; i < 3; ++i) weight += m_Laengs[i].Gewicht() + m_Quer[i].Gewicht();
  return weight;
}

double diam2Weight(double diameterMm) {
  // Each missing diameter is reported once per process run, whichever drawing asks.
  static std::set<double> warned;
  const TRV_CStliTab* table = TRV_CStliTab::instance();
  for (unsigned i = 0; i < table->sizeDiam(); ++i) {
    const int row = static_cast<int>(i);
    if (gl_equal(table->diamNominalDiameter(row), diameterMm, kEpsF))
      return table->diamWeight(row);
  }
  // Section in square millimetres times 7860 kg per cubic metre, divided by a million for the
  // units: 8 mm gives about 0.395 kg/m.
  const double weight = diameterMm * diameterMm * 7860.0 * 0.7853981633974483 / 1000000.0;
  // The set compares exactly, without the table's tolerance; insert tells whether the value is
  // new, and the weight is returned either way.
  if (warned.insert(diameterMm).second) {
    CString first;
    first.Format("Der Durchmesser %.1f mm steht nicht in TRVSTLI.TAB", diameterMm);
    CString second;
    // The hex escape ends at the r, which is no hex digit; a letter from a to f there would be
    // read as part of it.
    second.Format("Verwende daf\xFCr ein Gewicht von %.3f kg/m.", weight);
    trvBeep << first << ". " << second << kTrvWarningBox;
  }
  return weight;
}
