// The elevation-mark chain: construction, shared values, its list of marks, heights and the
// audit.
#include "TRV_CHoehenKotenKette.h"

#include <cmath>

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "AcGeConvert.h"
#include "AcadStatus.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CInfoDialogBase.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_detailing.h"
#include "trv_elevationlinks.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_regionlookups.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"
#include "trv_workingdatabase.h"

// Computes the heights of a group of elevation marks from shared values: a reference point, a zero
// direction turned by an angle, and a base height. The first mark in the list controls the chain:
// its normal is the axis of that turn, and it is opened for each height. The setters store a value
// and call redrawAll, since the marks derive their text from it. The hoehe overload without a
// matrix works with the one left by the last call that passed one, and positionMarkAt and
// normalizeReferenzpunkt depend on that.
HOST_RX_DEFINE_MEMBERS(TRV_CHoehenKotenKette);
HOST_RX_DEFINE_RXINIT(TRV_CHoehenKotenKette, AcDbEntity, 25, 76, 0x49, "TRV_HOEHENKOTENKETTE",
                      "TARPLAN_DBX");

namespace {

// A default chain turns its zero direction (1, 0, 0) by this angle, so with a normal of +Z its
// heights grow along +Y.
constexpr double kHalfPi = 1.5707963267948966;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CHoehenKotenKette::kSource, line);
}

// Drawing units per metre; a factor that cannot divide counts as 1 (a damaged setup).
double unitsPerMetre() {
  const double s = trv_getScaleFacFromSetup(acdbHostApplicationServices()->workingDatabase());
  // The result is used as a divisor, so zero, near-zero, infinite and NaN factors are all
  // replaced.
  return (std::isfinite(s) && std::fabs(s) > GL_EPS) ? s : 1.0;
}

}  // namespace

// The first mark open for read. A mark the caller holds open for write (a mark being
// transformed is often the first one) is read through a notify open instead, which the host
// grants beside any other open.
class TRV_CHoehenKotenKette::FirstMark {
 public:
  // The chain must list at least one mark, because entry 0 is read unchecked; the callers test for
  // an empty list first. If no open succeeds, an Acad::ErrorStatus is thrown, so a constructed
  // object has a mark to read.
  explicit FirstMark(const TRV_CHoehenKotenKette& chain) {
    const AcDbObjectId id = chain.m_MarkIds[0];
    AcDbDatabase* own = chain.database();
    if (trvIsForeignDatabase(own)) {
      // The chain's own database is the working one just while the mark is opened; the switch ends
      // with this block.
      TRV_CWorkingDatabaseSwitch toOwn(own);
      TRV_CHoehenKote* mark = nullptr;
      const Acad::ErrorStatus es = trvOpenObject(mark, id, AcDb::kForRead);
      if (es == Acad::eOk) {
        m_Owned = TRV_CAutoAcPtr<TRV_CHoehenKote>(mark);
        m_pMark = mark;
        return;
      }
      if (openForNotify(id)) return;
      assertThat(false, acadErrorStatusText(es), __LINE__);
      // Without the mark's normal there is no height to compute.
      throw es;
    }
    try {
      m_Owned = TRV_CAutoAcPtr<TRV_CHoehenKote>(id, AcDb::kForRead);
      m_pMark = m_Owned.get();
    } catch (Acad::ErrorStatus es) {
      // A mark open for write is the one failure answered with a notify open; other errors go on
      // to the caller.
      if (es != Acad::eWasOpenForWrite || !openForNotify(id)) throw;
    }
    // An open can also yield no mark without throwing, so the notify open is tried here too.
    if (m_pMark == nullptr && !openForNotify(id)) throw Acad::eWasOpenForNotify;
  }
  ~FirstMark() {
    // m_Owned does not hold a mark opened for notify, so it is closed by hand.
    if (m_pNotified != nullptr) m_pNotified->close();
  }
  // A copy would close the notified mark a second time.
  FirstMark(const FirstMark&) = delete;
  FirstMark& operator=(const FirstMark&) = delete;

  const TRV_CHoehenKote* operator->() const { return m_pMark; }
  const TRV_CHoehenKote* get() const { return m_pMark; }

 private:
  bool openForNotify(AcDbObjectId id) {
    TRV_CHoehenKote* mark = nullptr;
    if (acdbOpenObject(mark, id, AcDb::kForNotify) != Acad::eOk) return false;
    m_pNotified = mark;
    m_pMark = mark;
    return true;
  }

  TRV_CAutoAcPtr<TRV_CHoehenKote> m_Owned;
  TRV_CHoehenKote* m_pNotified = nullptr;
  // Points at the mark whichever way it was opened: through m_Owned or through m_pNotified.
  const TRV_CHoehenKote* m_pMark = nullptr;
};

// ---- construction ----

TRV_CHoehenKotenKette::TRV_CHoehenKotenKette()
    : TRV_CHoehenKotenKette(AcGeVector3d(1, 0, 0), AcGePoint3d::kOrigin, kHalfPi, 0.0) {}

// The zero direction keeps the length it is given; hoehe divides by that length and positionMarkAt
// normalises it. The angle is reduced here, as in its setter.
TRV_CHoehenKotenKette::TRV_CHoehenKotenKette(const AcGeVector3d& zeroDirection,
                                             const AcGePoint3d& referenzPunkt,
                                             double koordinatenZuwachs, double basisHoehe)
    : m_ZeroDirection(zeroDirection),
      m_KoordinatenZuwachs(trv_wmod(koordinatenZuwachs)),
      m_BasisHoehe(basisHoehe),
      m_ReferenzPunkt(referenzPunkt) {
  m_MarkIds.setGrowLength(8);
  m_Options[kSuperscriptByte] = 1;
}

TRV_CHoehenKotenKette::~TRV_CHoehenKotenKette() = default;

// ---- shared values ----

AcGeVector3d TRV_CHoehenKotenKette::zeroDirection() const {
  assertReadEnabled();
  return m_ZeroDirection;
}

void TRV_CHoehenKotenKette::zeroDirection(const AcGeVector3d& direction) {
  assertWriteEnabled();
  m_ZeroDirection = direction;
  redrawAll();
}

double TRV_CHoehenKotenKette::koordinatenZuwachs() const {
  assertReadEnabled();
  return trv_wmod(m_KoordinatenZuwachs);
}

void TRV_CHoehenKotenKette::koordinatenZuwachs(double angle) {
  assertWriteEnabled();
  m_KoordinatenZuwachs = trv_wmod(angle);
  redrawAll();
}

double TRV_CHoehenKotenKette::basisHoehe() const {
  assertReadEnabled();
  return m_BasisHoehe;
}

void TRV_CHoehenKotenKette::basisHoehe(double height) {
  assertWriteEnabled();
  m_BasisHoehe = height;
  redrawAll();
}

AcGePoint3d TRV_CHoehenKotenKette::referenzPunkt() const {
  assertReadEnabled();
  return m_ReferenzPunkt;
}

void TRV_CHoehenKotenKette::referenzPunkt(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_ReferenzPunkt = point;
  redrawAll();
}

// Changes the heights shown, because the base height stays: with heights growing along +Y, moving
// the point up by one metre lowers them by one metre. To move the point and keep the first mark's
// height, use normalizeReferenzpunkt.
void TRV_CHoehenKotenKette::moveReferenzPunkt(const AcGeVector3d& offset) {
  assertWriteEnabled();
  m_ReferenzPunkt += offset;
  redrawAll();
}

bool TRV_CHoehenKotenKette::plusPrefix() const {
  assertReadEnabled();
  return m_PlusPrefix;
}

void TRV_CHoehenKotenKette::plusPrefix(bool on) {
  assertWriteEnabled();
  m_PlusPrefix = on;
  redrawAll();
}

bool TRV_CHoehenKotenKette::useNormalAsDir() const {
  assertReadEnabled();
  return m_UseNormalAsDir;
}

void TRV_CHoehenKotenKette::useNormalAsDir(bool on) {
  assertWriteEnabled();
  m_UseNormalAsDir = on;
  redrawAll();
}

// ---- the marks ----

void TRV_CHoehenKotenKette::add(const TRV_CHoehenKote& mark) {
  assertWriteEnabled();
  const AcDbSoftPointerId id(mark.objectId());
  // The order matters: the first mark added to an empty chain becomes entry 0 and controls it. A
  // mark already listed is not added again.
  if (!m_MarkIds.contains(id)) m_MarkIds.append(id);
}

// Taking out entry 0 makes the next mark the controlling one. The marks are not redrawn here.
void TRV_CHoehenKotenKette::remove(const TRV_CHoehenKote& mark) {
  assertWriteEnabled();
  const AcDbSoftPointerId id(mark.objectId());
  if (id.isNull()) return;
  // Repeats until no entry is left, since setMarkIds can bring in the same id more than once.
  while (m_MarkIds.remove(id)) {
  }
}

void TRV_CHoehenKotenKette::removeMarkAt(int index) {
  assertWriteEnabled();
  if (index >= 0 && index < m_MarkIds.length()) m_MarkIds.removeAt(index);
}

// Takes the list as it is, without a check for duplicates or null ids; its first entry becomes the
// controlling mark.
void TRV_CHoehenKotenKette::setMarkIds(const AcArray<AcDbSoftPointerId>& ids) {
  assertWriteEnabled();
  m_MarkIds = ids;
}

void TRV_CHoehenKotenKette::removeAll() {
  assertWriteEnabled();
  m_MarkIds.removeAll();
}

bool TRV_CHoehenKotenKette::isControllingKote(const TRV_CHoehenKote& mark) const {
  return !m_MarkIds.isEmpty() && m_MarkIds[0] == mark.objectId();
}

bool TRV_CHoehenKotenKette::allKotenSelected(const AcDbObjectIdArray& ids) const {
  return trvGuarded(this, kTrvNoOpenCheck, false, [&] {
    // An empty chain counts as fully selected, so transformBy2 moves its reference point too.
    for (int i = 0; i < m_MarkIds.length(); ++i)
      if (!ids.contains(m_MarkIds[i])) return false;
    return true;
  });
}

bool TRV_CHoehenKotenKette::allKotenSelected() const {
  return allKotenSelected(trv_companionSelectedIds());
}

std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> TRV_CHoehenKotenKette::openAllLevelMarks(
    AcDb::OpenMode mode) const {
  std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> marks;
  // The marks stay open as long as the returned vector lives. An entry can hold no mark, so test
  // it before use.
  for (int i = 0; i < m_MarkIds.length(); ++i) marks.emplace_back(m_MarkIds[i], mode);
  return marks;
}

std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> TRV_CHoehenKotenKette::openAllLevelMarksForWriting()
    const {
  return openAllLevelMarks(AcDb::kForWrite);
}

std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> TRV_CHoehenKotenKette::openAllLevelMarksForReading()
    const {
  return openAllLevelMarks(AcDb::kForRead);
}

void TRV_CHoehenKotenKette::redrawAll() const {
  try {
    TRV_DAVTransactionManager scope(database());
    // All marks are opened before the first one is flagged, so when one open throws, none is
    // flagged instead of some.
    for (auto& mark : openAllLevelMarksForWriting())
      if (mark.get() != nullptr) mark->recordGraphicsModified(Adesk::kTrue);
  } catch (...) {
    // A mark that does not open leaves the marks as they are drawn.
  }
}

// ---- heights ----

double TRV_CHoehenKotenKette::hoehe(const AcGePoint3d& point, double rounding,
                                    const AcGeMatrix3d& matrix, double& factor,
                                    double lengthFactor) const {
  // Stored even for an empty chain, as the overload without a matrix reads it later.
  m_LastMatrix = matrix;
  if (m_MarkIds.isEmpty()) return 0.0;
  const FirstMark first(*this);
  const AcGeVector3d n = first->normal();
  const AcGePoint3d p0 = matrix * m_ReferenzPunkt;

  // The sign of factor is a request: a negative value asks for the factor to be looked up at the
  // point, and the result goes back to the caller through the reference. If the companion does not
  // use entity factors, factor stays negative and its magnitude is the weight, so -1 weighs as 1.
  double weight = std::fabs(factor);
  if (factor < 0.0 && trv_companionUsesEntityFactor()) {
    AcGePoint3d ucs;
    assertThat(acdbWcs2Ucs(asDblArray(point), asDblArray(ucs), Adesk::kFalse) == Adesk::kTrue,
               "acdbWcs2Ucs(asDblArray(point), asDblArray(pointUCS), Adesk::kFalse) == Adesk::kTrue",
               __LINE__);
    factor = trv_nm_checkEnt(asDblArray(ucs), 1, first.get());
    weight = factor;
  }

  AcGeMatrix3d rotation = AcGeMatrix3d::rotation(m_KoordinatenZuwachs, n, p0);
  AcGeVector3d d = m_ZeroDirection;
  // In this mode the normal replaces the zero direction and the angle has no effect, because a
  // default matrix is the identity.
  if (m_UseNormalAsDir) {
    rotation = AcGeMatrix3d();
    d = n;
  }
  d = rotation * (matrix * d);

  const AcGeVector3d offset = point - p0;
  const double length = d.length();
  // The distance along the direction; offsets across it do not count. Dividing by the length
  // allows a direction that is not a unit vector, and a zero direction gives 0 instead of a
  // division by zero.
  double h = length > 0.0 ? std::fabs(offset.dotProduct(d)) / length * weight : 0.0;
  if (d.dotProduct(offset) < 0.0) h = -h;

  const double s = unitsPerMetre();
  // The base height is added after the scaling, so neither weight nor length factor changes it. A
  // point 2750 units along the direction, with 1000 units per metre, both factors 1 and base 0.5,
  // gives 3.25.
  double v = (h / s) * lengthFactor + m_BasisHoehe;
  if (std::fabs(rounding) > GL_EPS) {
    // The rounding value is in drawing units and the height in metres, so the step is converted.
    // Rounding works on the magnitude, so halves go away from zero on both sides. With 5 and 1000
    // units per metre the step is 0.005, and -3.2478 becomes 649.56 steps, then 650, then -3.25.
    const double step = rounding / s;
    const double sign = v < 0.0 ? -1.0 : 1.0;
    v = sign * std::trunc((std::fabs(v) + GL_EPS) / step + 0.5) * step;
  }
  return v;
}

double TRV_CHoehenKotenKette::hoehe(const AcGePoint3d& point, double rounding, double& factor,
                                    double lengthFactor) const {
  return hoehe(point, rounding, AcGeMatrix3d(m_LastMatrix), factor, lengthFactor);
}

// mark and reference may be the same object, as when a mark adjusts itself to a changed scale.
// Both must be valid, and mark has to be open for write since it is moved.
void TRV_CHoehenKotenKette::positionMarkAt(TRV_CHoehenKote* mark, TRV_CHoehenKote* reference,
                                           double height) {
  const AcGeVector3d n = reference->normal();
  const AcGePoint3d refPoint = reference->refPoint();
  AcGeVector3d d = m_ZeroDirection.normal();
  d = AcGeMatrix3d::rotation(m_KoordinatenZuwachs, n, refPoint) * d;

  AcGePoint3d ucs;
  assertThat(acdbWcs2Ucs(asDblArray(refPoint), asDblArray(ucs), Adesk::kFalse) == Adesk::kTrue,
             "acdbWcs2Ucs(asDblArray(ref->refPoint()), asDblArray(pointUCS), Adesk::kFalse) == "
             "Adesk::kTrue",
             __LINE__);
  double g = mark->blockId().isNull() ? trv_nm_checkEnt(asDblArray(ucs), 0, nullptr)
                                      : trv_nm_checkEnt(asDblArray(ucs), 0, reference);
  // g is a divisor below, so a factor that cannot divide becomes 1.
  if (!std::isfinite(g) || std::fabs(g) <= GL_EPS) g = 1.0;

  // Stays 0 when the style does not open, and hoehe then does not round.
  double rounding = 0.0;
  if (TRV_CClosing<AcDbDimStyleTableRecord> style;
      acdbOpenObject(style.out(), reference->dimStyle(), AcDb::kForRead) == Acad::eOk)
    rounding = style->dimrnd();
  // Negative, so that hoehe looks up the factor at the reference point where the companion
  // supports it.
  double factor = -1.0;
  const double hRef = hoehe(refPoint, rounding, factor, 1.0);
  const double s = unitsPerMetre();
  const AcGePoint3d target = refPoint + d * ((hRef - height / s) / g * s);
  // Heights beyond what a double holds give no place to move to.
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return;
  // The target is built from the reference's point, so a different mark also gives up its own
  // sideways offset.
  mark->move(target - mark->refPoint());
}

void TRV_CHoehenKotenKette::normalizeReferenzpunkt() {
  try {
    if (m_MarkIds.isEmpty()) return;
    AcGePoint3d refPoint;
    double lengthFactor = 1.0;
    {
      // The block closes the mark and its style before hoehe opens the same mark again.
      const FirstMark first(*this);
      refPoint = first->refPoint();
      TRV_CClosing<AcDbDimStyleTableRecord> style;
      if (acdbOpenObject(style.out(), first->dimStyle(), AcDb::kForRead) == Acad::eOk)
        lengthFactor = style->dimlfac() / TRV_CHoehenKote::unitDivisor(style->dimaltd());
    }
    double factor = -1.0;
    // hoehe rounds for values above GL_EPS, so passing exactly GL_EPS switches rounding off and
    // the base height keeps its full precision.
    const double h = hoehe(refPoint, GL_EPS, factor, lengthFactor);
    if (!std::isfinite(h)) return;
    assertWriteEnabled();
    // The two values belong together: at the new reference point the distance is 0, so the base
    // height alone must give the mark's height. With base 0.5 and the first mark 2.75 m above the
    // old point, the base becomes 3.25.
    m_ReferenzPunkt = refPoint;
    m_BasisHoehe = h;
  } catch (int) {
  }
}

Acad::ErrorStatus TRV_CHoehenKotenKette::transformBy2(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const AcGeVector3d t = (xform * m_ZeroDirection).normal();
    if (!t.isEqualTo(m_ZeroDirection) && !m_MarkIds.isEmpty()) {
      AcGeVector3d n;
      {
        const FirstMark first(*this);
        n = first->normal();
      }
      const AcGeMatrix3d r90 = AcGeMatrix3d::rotation(kHalfPi, n);
      const AcGeVector3d a = (xform * (r90 * m_ZeroDirection)).normal();
      const AcGeVector3d b = (r90 * t).normal();
      // Tells a mirroring from a rotation: a mirroring turns the transformed perpendicular against
      // the perpendicular of the transformed direction. For (1, 0, 0) with normal +Z and x
      // negated, a is (0, 1, 0) and b is (0, -1, 0), so half a turn is added. With the half turn
      // from angleTo this makes a full one: the zero direction stays, and heights still grow along
      // +Y.
      const double extra = a.isEqualTo(b) ? 0.0 : M_PI;
      assertWriteEnabled();
      m_ZeroDirection.rotateBy(m_ZeroDirection.angleTo(t, n) + extra, n);
    }
    // The reference point goes along when the whole chain is transformed. If just some marks move,
    // it stays, and their heights change with their new places.
    if (allKotenSelected()) {
      assertWriteEnabled();
      m_ReferenzPunkt.transformBy(xform);
      redrawAll();
    }
    return Acad::eOk;
  });
}

// The general transform leaves the chain as it is; its geometry follows through transformBy2.
Acad::ErrorStatus TRV_CHoehenKotenKette::transformBy(const AcGeMatrix3d&) { return Acad::eOk; }

// ---- audit ----

Acad::ErrorStatus TRV_CHoehenKotenKette::audit(AcDbAuditInfo* info) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eUnrecoverableErrors, [&] {
    const bool fixing = info->fixErrors() != Adesk::kFalse;
    // Entries that name the chain itself or another kind are named (and dropped) on their own.
    const int linkErrors = trvAuditElevationLinks(*this, info);
    auto opensAsMark = [](AcDbObjectId id) {
      if (!id.isValid()) return false;
      TRV_CClosing<TRV_CHoehenKote> mark;
      return acdbOpenObject(mark.out(), id, AcDb::kForRead) == Acad::eOk;
    };
    int errors = 0;
    if (m_MarkIds.isEmpty()) {
      ++errors;
      info->printError(this, "marks", "the chain lists none", fixing ? "the chain is erased" : "left");
    }
    bool broken = false;
    for (int i = 0; i < m_MarkIds.length(); ++i) {
      // Entries already counted as link damage are passed over, so they are not reported twice.
      if (opensAsMark(m_MarkIds[i]) || !trvElevationLinkDamage(*this, m_MarkIds[i], false).IsEmpty()) continue;
      ++errors;
      broken = true;
      CString entry;
      entry.Format("mark %d of %d", i + 1, m_MarkIds.length());
      info->printError(this, entry, "does not open as an elevation mark",
                       !fixing ? "left" : i == 0 ? "kept: it controls the chain" : "dropped");
    }
    info->errorsFound(errors);
    // With no errors of its own, the audit's result rests on the link check alone.
    if (errors == 0) return linkErrors == 0 ? Acad::eOk : fixing ? Acad::eFixedAllErrors : Acad::eLeftErrorsUnfixed;
    if (!fixing) return Acad::eLeftErrorsUnfixed;
    assertWriteEnabled();
    int fixed = 0;
    if (m_MarkIds.isEmpty()) {
      const Acad::ErrorStatus es = erase();
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
      ++fixed;
    }
    // The controlling mark (index 0) stays, whatever became of it.
    if (broken) {
      // Runs backwards, so that a removal does not shift the entries still to be tested.
      for (int i = m_MarkIds.length() - 1; i >= 1; --i) {
        if (opensAsMark(m_MarkIds[i])) continue;
        m_MarkIds.removeAt(i);
        ++fixed;
      }
    }
    info->errorsFixed(fixed);
    return Acad::eFixedAllErrors;
  });
}
