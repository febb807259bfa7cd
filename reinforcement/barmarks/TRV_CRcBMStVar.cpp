// The variable-length table: construction, its columns and rows, the consistency test, and
// what the host asks of it (grips, editing, erasing, cloning, listing). Editing is the
// companion application's: without it the table stays as it is.
#include "TRV_CRcBMStVar.h"

#include <cmath>

#include "AcDbGripData.h"
#include "AcGePlane.h"
#include "TRV_CBarMark.h"
#include "TRV_CGripAppData.h"
#include "TRV_COStream.h"
#include "TRV_CModuleState.h"
#include "TRV_CRcBMStVar2ARX.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_companionclone.h"
#include "trv_linksread.h"
#include "trv_modelservices.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

HOST_RX_DEFINE_MEMBERS(TRV_CRcBMStVar);
HOST_RX_DEFINE_RXINIT(TRV_CRcBMStVar, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_BARMARK_STVAR", "VEDEDERI_ROD");

// Null until setProtExt is called. The host operations below read it through getProtExt at each
// call and test it for null, so a table stays readable when no companion has registered.
TRV_CRcBMStVar2ARX* TRV_CRcBMStVar::ms_pProtExt = nullptr;
void* TRV_CRcBMStVar::ms_pStVarContextMenu = nullptr;
// A sentinel, not a position to compute with: isPlaced compares the insertion point with exactly
// this value, and the default constructor passes it on. Set any other point and the table counts
// as placed.
const AcGePoint3d TRV_CRcBMStVar::kNotPlaced(-DBL_MAX, -DBL_MAX, -DBL_MAX);

namespace {

constexpr const char* kSource = "rc_stvardbx";

// {9D413C31-D306-11D3-ADB9-0000C086372C}
constexpr CLSID kClassId = {0x9D413C31, 0xD306, 0x11D3, {0xAD, 0xB9, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};

// The line number comes from the caller, because __LINE__ written in here would name this helper
// for every failed condition.
void expect(bool condition, const char* text, int line) {
  if (!condition) trvAssertFailed(text, kSource, line);
}

// Matters where Adesk::Boolean is an integer type: a value such as 2 from a damaged record would
// pass an if, yet equals neither kTrue nor kFalse.
bool isBoolean(Adesk::Boolean value) { return value == Adesk::kTrue || value == Adesk::kFalse; }

}  // namespace

// ---- columns and rows ----

TRV_CStVarLeg::TRV_CStVarLeg(short legsVar, double lenStart, double lenEnd)
    : m_LegsVar(legsVar), m_LenStart(lenStart), m_LenEnd(lenEnd) {}

// Shrinking drops the last entries and keeps the others; a negative n empties the list, and the
// loop then does not run. Growing from 3 to 5 keeps entries 0 to 2 and sets 3 and 4 to 0.0.
void TRV_CStVarLeg::setLegLength(int n) {
  const int old = m_LegLength.length();
  m_LegLength.setLogicalLength(n < 0 ? 0 : n);
  // Growing an AcArray of doubles promises no value for the new entries, so they are written here
  // before anything can read them.
  for (int i = old; i < n; ++i) m_LegLength[i] = 0.0;
}

double TRV_CStVarLeg::getMaxLeg() const {
  double result = m_LegLength.isEmpty() ? 0.0 : m_LegLength[0];
  for (int i = 1; i < m_LegLength.length(); ++i)
    if (m_LegLength[i] > result) result = m_LegLength[i];
  return result;
}

// The search starts from the first entry, not from 0.0, which would win against every positive
// length. For 1.2, 0.8, 1.5 the result goes from 1.2 to 0.8 and stays there.
double TRV_CStVarLeg::getMinLeg() const {
  double result = m_LegLength.isEmpty() ? 0.0 : m_LegLength[0];
  for (int i = 1; i < m_LegLength.length(); ++i)
    if (m_LegLength[i] < result) result = m_LegLength[i];
  return result;
}

void TRV_CStVarLeg::check() const {
  // One flag serves all columns, because it is static in the function. The table's check and the
  // row's check have flags of their own, so the table can call both while its own test is running.
  static bool running = false;
  if (DebugCheckActive == 0) return;
  TRV_CCheckScope scope(running);
  if (!scope.runs()) return;
  expect(m_LegLength.length() >= 0, "m_LegLength.length() >= 0", __LINE__);
  // Two kinds of column pass: one that varies a leg, with an index from 0 to 99, and one of
  // explicit lengths, marked by exactly -1. Any other negative index fails.
  if (m_LegsVar >= 0) {
    expect(m_LegsVar >= 0 && m_LegsVar < 100, "m_LegsVar >= 0 && m_LegsVar < 100", __LINE__);
  } else {
    expect(m_LegsVar == -1, "m_LegsVar == -1", __LINE__);
  }
  // Zero is a legal length, as setLegLength fills new entries with it. A NaN is reported too,
  // since its comparisons are false.
  for (int i = 0; i < m_LegLength.length(); ++i)
    expect(m_LegLength[i] >= 0. && m_LegLength[i] < FLT_MAX, "m_LegLength[i] >= 0. && m_LegLength[i] < FLT_MAX",
           __LINE__);
  // A column with a leg needs both ends of its range. kUnset is negative, so an end that was never
  // set fails here. The ends are not compared with each other, so a range may also run downwards.
  if (m_LegsVar >= 0) {
    expect(m_LenStart >= 0. && m_LenStart < FLT_MAX, "m_LenStart >= 0. && m_LenStart < FLT_MAX", __LINE__);
    expect(m_LenEnd >= 0. && m_LenEnd < FLT_MAX, "m_LenEnd >= 0. && m_LenEnd < FLT_MAX", __LINE__);
  } else {
    // The float maximum is exact in both float and double, so the marker survives a conversion to
    // float and back.
    expect(gl_equal(m_LenStart, kUnset, GL_EPS), "EQUAL ( m_LenStart, -FLT_MAX, GL_EPS )", __LINE__);
    expect(gl_equal(m_LenEnd, kUnset, GL_EPS), "EQUAL ( m_LenEnd, -FLT_MAX, GL_EPS )", __LINE__);
  }
  expect(m_GroupedBy >= 1 && m_GroupedBy < 1000, "m_GroupedBy >= 1 && m_GroupedBy < 1000", __LINE__);
  expect(isBoolean(m_GroupBegin), "m_GroupBegin == Adesk::kTrue || m_GroupBegin == Adesk::kFalse", __LINE__);
  expect(isBoolean(m_GroupMin), "m_GroupMin == Adesk::kTrue || m_GroupMin == Adesk::kFalse", __LINE__);
}

void TRV_CStVarNum::check() const {
  static bool running = false;
  if (DebugCheckActive == 0) return;
  TRV_CCheckScope scope(running);
  if (!scope.runs()) return;
  // A row of zero bars is legal, although new rows start with one.
  expect(m_Number >= 0, "m_Number >= 0", __LINE__);
  expect(m_NumAdds >= 0, "m_NumAdds >= 0", __LINE__);
}

// ---- the table ----

TRV_CRcBMStVar::TRV_CRcBMStVar() : TRV_CRcBMStVar(nullptr, 0, kNotPlaced) {}

// Only the mark's object id is kept, so the caller may close the mark afterwards; a mark that is
// not yet in a database has a null id and leaves the table without one. The columns start empty.
// The correction stays at 1.0 when the table is not placed or the service is not installed.
TRV_CRcBMStVar::TRV_CRcBMStVar(const TRV_CBarMark* mark, short number, const AcGePoint3d& insert)
    : m_PtInsert(insert) {
  setNumber(number);
  if (mark != nullptr) m_BarMarkId = mark->objectId();
  // A table that is not placed has no place to take a correction from.
  if (isPlaced() && trvMeshServices().getNM != nullptr)
    m_nmCorrection = trvMeshServices().getNM(m_PtInsert, 1.0, this, nullptr);
}

void TRV_CRcBMStVar::setAngle(double angle) {
  // Has to come before the assignment: the host records the old state for undo here and rejects an
  // object that is not open for write.
  assertWriteEnabled();
  m_Angle = trv_wmod(angle);
}

// Rows are added or dropped at the end, and the remaining ones keep their counts. The leg lists of
// the columns are not touched, so a caller who changes the number of rows also has to call
// setLegLength on each column. The test for negative numbers is needed because the cast would turn
// -1 into an enormous size.
void TRV_CRcBMStVar::setNumber(long number) { m_Rows.resize(number < 0 ? 0 : static_cast<std::size_t>(number)); }

TRV_CRcBMStVar::~TRV_CRcBMStVar() { trvForgetLinksRead(this); }

const TRV_CBarMark* TRV_CRcBMStVar::getBarMark() const {
  // Answered before the transaction is opened, since that needs the database the id leads to.
  if (m_BarMarkId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(m_BarMarkId.database());
  return trvGetObject<TRV_CBarMark>(scope, m_BarMarkId, AcDb::kForRead, true, 1);
}

void TRV_CRcBMStVar::check() const {
  static bool running = false;
  if (DebugCheckActive == 0) return;
  TRV_CCheckScope scope(running);
  if (!scope.runs()) return;
  expect(m_Angle >= 0. && m_Angle < GL_2PI, "m_Angle >= 0. && m_Angle < M_2PI", __LINE__);
  expect(m_nmCorrection > 0., "m_nmCorrection > 0.", __LINE__);
  // The mark is tested along with the table only if it names a table itself. Should its check lead
  // back to this one, the running flag is already taken.
  if (const TRV_CBarMark* mark = getBarMark(); mark != nullptr && !mark->getStVarId().isNull()) mark->check();
  expect(isBoolean(m_ShowTable), "m_ShowTable == Adesk::kTrue || m_ShowTable == Adesk::kFalse", __LINE__);
  // Each column is tested on its own; the number of its lengths is not held against the number of
  // rows.
  for (const TRV_CStVarLeg& column : m_Columns) column.check();
  for (const TRV_CStVarNum& row : m_Rows) row.check();
}

// ---- grips and editing ----

Acad::ErrorStatus TRV_CRcBMStVar::getGripPoints(AcGePoint3dArray& /*gripPoints*/, AcDbIntArray& /*osnapModes*/,
                                                AcDbIntArray& /*geomIds*/) const {
  // This form reports success with no points; the grips come from the overload with grip data
  // below.
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CRcBMStVar::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                const int gripSize, const AcGeVector3d& curViewDir,
                                                const int bitflags) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (getProtExt() == nullptr) return Acad::eOk;
    // The cast is needed because the companion's interface takes a table that is not const, while
    // the host asks for grips through a const method.
    return getProtExt()->getGripPoints(const_cast<TRV_CRcBMStVar*>(this), grips, curViewUnitSize, gripSize,
                                       curViewDir, bitflags);
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                   const int bitflags) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // A zero offset ends here only for a table that is not new; a new one is passed on to the
    // companion even then.
    if (!isNewObject() && offset.isZeroLength()) return Acad::eOk;
    if (getProtExt() == nullptr) return Acad::eOk;
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    return getProtExt()->moveGripPointsAt(this, indices, offset, bitflags);
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    AcDbGripDataPtrArray grips;
    // The view arguments are zeros, since only the points of the grips are used and no grip is
    // shown.
    const Acad::ErrorStatus es = getGripPoints(grips, 0.0, 0, AcGeVector3d(0.0, 0.0, 0.0), 0);
    trvCopyGripData2PtArray(grips, stretchPoints);
    // The array holds plain pointers and does not delete what they point to. The points have to be
    // copied out first, as above.
    for (int i = 0; i < grips.length(); ++i) delete grips[i];
    return es;
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The hull supplies the data for the call and has to live until moveGripPointsAt returns. That
    // method turns the data back into indices, so both ways of moving end in the same companion
    // call.
    TRV_CGripAppDataHull hull;
    trvCopyIntArray2AppData(indices, hull);
    return moveGripPointsAt(hull.getGripAddData(), offset, 0);
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Without the companion the status is still eOk, although the insertion point and angle are
    // unchanged.
    return getProtExt() != nullptr ? getProtExt()->transformBy(this, xform) : Acad::eOk;
  });
}

Adesk::Boolean TRV_CRcBMStVar::isPlanar() const { return Adesk::kFalse; }

// Matches isPlanar: both output arguments are left as they were, so a caller must not read them
// after this status.
Acad::ErrorStatus TRV_CRcBMStVar::getPlane(AcGePlane& /*plane*/, AcDb::Planarity& /*planarity*/) const {
  return Acad::eNotApplicable;
}

Acad::ErrorStatus TRV_CRcBMStVar::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // With the companion the decision is entirely its own, for erasing and for restoring alike.
    if (getProtExt() != nullptr) return getProtExt()->subErase(this, erasing);
    // Without the companion only the readers' clean-up of a table without bar mark may go
    // through: nobody else can reach such a table.
    return m_BarMarkId.isNull() ? AcDbEntity::subErase(erasing) : Acad::eCannotBeErasedByCaller;
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::audit(AcDbAuditInfo* info) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The links are audited first and whether or not the companion is there. This call adds
    // nothing to the returned status, which comes from the companion alone.
    if (trvLayingServices().auditLinks != nullptr) trvLayingServices().auditLinks(*this, info);
    return getProtExt() != nullptr ? getProtExt()->audit(this, info) : Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                                   AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The three output arguments then keep whatever the caller put into them.
    if (getProtExt() == nullptr) return Acad::eOk;
    return getProtExt()->decomposeForSave(this, version, replaceObj, replaceId, exchangeXData);
  });
}

// ---- cloning and the class id ----

Acad::ErrorStatus TRV_CRcBMStVar::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                            Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The condition is the view extension, not the table's own one. The base class call is wrapped
    // in a lambda so that the helper decides whether it runs at all.
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbEntity::deepClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                              Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    return trvCloneWithCompanionOnly(TRV_CModuleState::getViewProtExt() != nullptr, this, clone,
                                     [&] { return AcDbEntity::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    trvCompanionClassId<AcDbEntity>(this, classId, kClassId);
    return Acad::eOk;
  });
}

// ---- listing ----

// The listing needs the bar mark and its original view; without them it names the table
// and its place only.
void TRV_CRcBMStVar::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    const TRV_CBarMark* mark = getBarMark();
    const TRV_CRcBMView* view = mark != nullptr ? mark->getBMOrig() : nullptr;
    trvBeep << "\n\t" << trvLoadString(10739, "STVAR") << "-" << trvLoadString(10643, "Verlegung") << " "
            << trvLoadString(1224, "Position") << " " << (mark != nullptr ? mark->getLabel() : CString()) << endl;
    if (mark != nullptr && view != nullptr) {
      // The literal is split because a hex escape takes in every hex digit that follows: without
      // the break, the c would be read as part of the escape. The other texts need no split, since
      // an n or g follows their escape.
      trvBeep << "\t" << trvLoadString(10699, "Gesamte St\xFC" "ckzahl") << " : " << getNumBars() << endl;
      trvBeep << "\t" << trvLoadString(10659, "Biegeform") << " : " << mark->getShapeAsStr() << "\n\t"
              << trvLoadString(2083, "Durchmesser") << " : " << setFormat("%.1f") << mark->getDiameter() << " mm "
              << endl;
      // The null argument leaves the mean unrounded; the two decimals come from the output format
      // only.
      trvBeep << "\t" << trvLoadString(10707, "Mittlere L\xE4nge") << " : " << setFormat("%.2f")
              << calcMidLen(nullptr) << "\n\t" << trvLoadString(40180, "") << " : " << getAllAddNumber() << endl;
      if (TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt())
        trvBeep << "\t" << trvLoadString(10728, "Stabstahlstil") << " : "
                << viewInterface->rcStyleName(trvBMViewServices().getRcStyle(*view)) << endl;
    }
    trvBeep << "\t" << trvLoadString(515, "Einf\xFCgepunkt") << " : " << m_PtInsert << endl;
    // The host returns a string that the caller must free with acad_free, so it is copied into a
    // CString before it is released.
    char* layerName = layer();
    const CString layerText(layerName != nullptr ? layerName : "");
    if (layerName != nullptr) acad_free(layerName);
    trvBeep << "\t" << trvLoadString(1041, "Layer") << " : " << layerText << endl;
  });
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CStVarLeg& column) {
  for (int i = 0; i < column.getLeg().length(); ++i) stream << column.getLegLength(i) << " ";
  return stream;
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CStVarNum& row) {
  // Only the bar count is written, not the additional bars.
  return stream << "\n " << row.getNumber() << " ";
}

// After each column the length of the row with the column's index, where that row exists.
TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CRcBMStVar& table) {
  stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":               ";
  if (table.isPlaced())
    stream << table.getPtInsert();
  else
    stream << " " << trvLoadString(40101, "noch nicht definiert");
  stream << "\n"
         << trvLoadString(40102, "Anzahl   Pos.   -A-   -B-   -C-   -D-   -E-   L\xE4nge");
  // The lengths are worked out from the mark's dimensions, so without a mark they are left out and
  // the mean is written as 0.0.
  const bool measurable = table.getBarMark() != nullptr;
  for (int c = 0; c < table.getNumColumns(); ++c) {
    stream << table.getColumn(c);
    // With 3 columns and 2 rows, a length follows columns 0 and 1 and none follows column 2; the
    // test keeps the index within the rows.
    if (measurable && c < table.getNumber()) stream << table.getSumLength(c);
  }
  return stream << "\n" << trvLoadString(10707, "Mittlere L\xE4nge") << ":"
                << (measurable ? table.calcMidLen(nullptr) : 0.0);
}
