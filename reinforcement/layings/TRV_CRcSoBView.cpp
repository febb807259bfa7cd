/*
 * Models one group of equally treated bars in a reinforcement laying and works out its bar counts,
 * arrows, label block point and angle, and spiral placement. Style, laying type and bar mark are
 * fetched from the laying line, so most queries open that object first and need an answer for when
 * it is not there. Arrows are kept in the view's own frame, turned back by its angle, with a
 * parallel list of cut marks that has to change in step with them. calcNrOfBars is the base for
 * the step vector, for the choice of shown bars and for the running-metre count. For a spiral,
 * createChildrenSpiral has to supply the outline and the two arrows before getPtInsertSpiral can
 * place anything.
 */
#include "TRV_CRcSoBView.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "TRV_CDocData.h"
#include "TRV_CBarMark.h"
#include "AcGiCommonDraw.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CRcSBView.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CVpDepData_record.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_drawhelpers.h"
#include "trv_meshgeometry.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_recorditems.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {
// The single-precision tolerance of a spacing.
constexpr double kEpsF = 0.0011920928955078125;
constexpr CLSID kClassId = {0x5710D775, 0x44EC, 0x11D3, {0xAD, 0x6A, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};

// Passing kFalse makes the host treat the triple as a position, so the origin of the user
// coordinate system is taken into account as well as its axes. The conversion runs in place: p is
// both input and result.
AcGePoint3d ucsPoint(const AcGePoint3d& point, bool toUcs) {
  ads_point p = {point.x, point.y, point.z};
  if (toUcs)
    acdbWcs2Ucs(p, p, Adesk::kFalse);
  else
    acdbUcs2Wcs(p, p, Adesk::kFalse);
  return {p[0], p[1], p[2]};
}

// Passing kTrue marks the triple as a displacement: only the axes' directions count and the origin
// is left out. A direction sent through ucsPoint would be shifted by the origin.
AcGeVector3d ucsVector(const AcGeVector3d& v) {
  ads_point p = {v.x, v.y, v.z};
  acdbWcs2Ucs(p, p, Adesk::kTrue);
  return {p[0], p[1], p[2]};
}

// A per-drawing set of views (see TRV_CDocObjects).
class ViewSets : public TRV_CDocObjects<std::set<TRV_CRcSoBView*>> {
 public:
  // Only a view that is in a drawing enters, and only that drawing's set.
  void add(TRV_CRcSoBView* view) {
    if (view == nullptr || view->isNewObject() || view->objectId().isNull() || view->database() == nullptr) return;
    get(view->database()).insert(view);
  }
};

ViewSets s_SOB2Delete TRV_INIT_RC_GLOBAL(45);
ViewSets s_SOB2Reestablish TRV_INIT_RC_GLOBAL(46);
TRV_CDocData<int> s_HotGripSOB TRV_INIT_RC_GLOBAL(47)(-1);

// The key of a draw context's label frame: the viewport it draws through, else the null id.
AcDbObjectId labelFrameKey(const AcGiCommonDraw* draw) {
  const AcGiViewportDraw* viewportDraw = AcGiViewportDraw::cast(draw);
  return viewportDraw != nullptr ? viewportDraw->viewportObjectId() : AcDbObjectId::kNull;
}

}  // namespace

HOST_RX_DEFINE_MEMBERS(TRV_CRcSoBView);
HOST_RX_DEFINE_RXINIT(TRV_CRcSoBView, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_SETOFBARS_VIEW", "VEDEDERI_ROD");

double TRV_CRcSoBView::ms_StretchFactor = 1.0;

TRV_CRcSoBView::TRV_CRcSoBView()
    : TRV_CRcSoBView(kUndefined, AcGePoint3d::kOrigin, 0.0, 0.0, nullptr, 1, 0, 1, 1, nullptr, TRV_CNBEnums::kNoBlock,
                     0.0, 0.0, 0.0) {}

TRV_CRcSoBView::TRV_CRcSoBView(ViewType viewType, const AcGePoint3d& insert, double angle, double shownLength,
                               const std::vector<AcGeVector3d>* arrows, int drawAllBars, int drawCutDisplay,
                               int drawFilled, int drawBaseLine, TRV_CBarMark* barMark, TRV_CNBEnums::KindOfBlock kind,
                               double length, double maxDistOfBars, double lapLength)
    : TRV_CLayingBase(barMark, kind, viewType, insert, angle, 0.0),
      m_ShownLength(shownLength),
      m_DrawAllBars(drawAllBars),
      m_DrawCutDisplay(drawCutDisplay),
      m_DrawFilled(drawFilled),
      m_DrawBaseLine(drawBaseLine),
      m_Length(length),
      m_MaxDistOfBars(maxDistOfBars),
      m_LapLength(lapLength) {
  // Binding the block zeroed it; the unused bytes stay zero.
  m_Extension = Extension();
  // Without a parameter object the three numbers keep their zeros, and drawBarNr then shows no bar
  // unless m_DrawAllBars is set.
  if (const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr))
    for (int i = 0; i < 3; ++i) m_NrBarsDispl[i] = param->getNrBarsDispl(i);
  // addArrow turns each arrow back by m_Angle, so this has to come after the base class has taken
  // the angle.
  if (arrows != nullptr)
    for (const AcGeVector3d& arrow : *arrows) addArrow(arrow, -1);
}

// No set of the companion keeps a destroyed view; the label frames go with the view.
TRV_CRcSoBView::~TRV_CRcSoBView() {
  s_SOB2Delete.forget(this);
  s_SOB2Reestablish.forget(this);
}

void TRV_CRcSoBView::addSOB2Reestablish(TRV_CRcSoBView* view) { s_SOB2Reestablish.add(view); }
const std::set<TRV_CRcSoBView*>& TRV_CRcSoBView::getSOB2Reestablish() { return s_SOB2Reestablish.live(); }
// The sets hold plain pointers. Clearing one drops the entries and leaves the views themselves
// alive; this is also why the destructor has to take a view out of both sets.
void TRV_CRcSoBView::deleteSOB2Reestablish() { s_SOB2Reestablish.get().clear(); }
void TRV_CRcSoBView::addSOB2Delete(TRV_CRcSoBView* view) { s_SOB2Delete.add(view); }
const std::set<TRV_CRcSoBView*>& TRV_CRcSoBView::getSOB2Delete() { return s_SOB2Delete.live(); }
void TRV_CRcSoBView::deleteSOB2Delete() { s_SOB2Delete.get().clear(); }
int TRV_CRcSoBView::getHotGripSOB() { return s_HotGripSOB.get(); }
void TRV_CRcSoBView::setHotGripSOB(int grip) { s_HotGripSOB.get() = grip; }

// Made on first use, which is why the map is mutable. The map owns each polyline through a
// pointer, so a returned reference stays valid when other viewports add their frames later; it
// ends with the view.
const AcDbPolyline& TRV_CRcSoBView::getLabelFrame(const AcGiCommonDraw* draw) const {
  std::unique_ptr<AcDbPolyline>& frame = m_LabelFrames[labelFrameKey(draw)];
  if (frame == nullptr) frame = std::make_unique<AcDbPolyline>();
  return *frame;
}

AcDbPolyline& TRV_CRcSoBView::getLabelFrameNc(AcGiCommonDraw* draw) {
  // The cast is well defined because the polyline was created as a non-const object; only the
  // accessor adds the const.
  return const_cast<AcDbPolyline&>(getLabelFrame(draw));
}

Acad::ErrorStatus TRV_CRcSoBView::getGeomExtentsOnlyTextBlock(AcDbExtents& extents, double angle,
                                                              AcGePoint3d& basePoint) const {
  // The guard needs a name: a temporary would end at the semicolon and the base line would be back
  // on before the extents are taken.
  const Held<int> baseLine(m_DrawBaseLine, 0);
  return getGeomExtents(extents, angle, basePoint);
}

const TRV_CRcStyle* TRV_CRcSoBView::getRcStyle() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getRcStyle() : nullptr;
}

TRV_CRcStyle* TRV_CRcSoBView::getRcStyleNc() {
  const AcDbObjectId& id = getRcStyleId();
  if (id.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcStyle>(scope, id, AcDb::kForWrite, true, 1);
}

const AcDbObjectId& TRV_CRcSoBView::getRcStyleId() const {
  const TRV_CRcSLView* line = getRcSLView();
  // The result is a reference, so the fallback has to be the static null id and not a temporary.
  return line != nullptr ? line->getRcStyleId() : AcDbObjectId::kNull;
}

void TRV_CRcSoBView::setRcStyleId(const AcDbObjectId& id) {
  // The laying line stays open for write while it takes the change.
  TRV_DAVTransactionManager scope(database());
  if (TRV_CRcSLView* line = getRcSLViewNc()) line->setRcStyleId(id);
}

void TRV_CRcSoBView::setRcStyle(const CString& name) {
  // The laying line stays open for write while it takes the change.
  TRV_DAVTransactionManager scope(database());
  if (TRV_CRcSLView* line = getRcSLViewNc()) line->setRcStyle(name);
}

long TRV_CRcSoBView::getCreateVersion() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getCreateVersion() : TRV_CLayingBase::getCreateVersion();
}

void TRV_CRcSoBView::setCreateVersion() {
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  if (TRV_CRcSLView* line = getRcSLViewNc()) line->setCreateVersion();
}

TRV_CBarMark* TRV_CRcSoBView::getBarMarkNc() {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr || line->getParentId().isNull()) return nullptr;
  TRV_DAVTransactionManager scope(line->database());
  return trvGetObject<TRV_CBarMark>(scope, line->getParentId(), AcDb::kForWrite, true);
}

double TRV_CRcSoBView::getMaxDistOfBars(int unitFlag, int keepFlag) const {
  const TRV_CRcSLView* line = getRcSLView();
  // The single-bar test comes before the unit, so such a laying answers 0.0 in whatever unit is
  // asked for. A caller that wants the stored spacing regardless passes a keepFlag other than 0.
  if (keepFlag == 0 && line != nullptr && line->getAsSingleBarLay()) return 0.0;
  if (unitFlag == 0) return m_MaxDistOfBars;
  const TRV_CRcStyle* style = line != nullptr ? line->getRcStyle() : nullptr;
  const TRV_CNBEnums::Units unit = style != nullptr ? style->getUnit() : TRV_CNBEnums::kMeter;
  if (unit == TRV_CNBEnums::kMillimeter) return m_MaxDistOfBars * 10.0;
  if (unit == TRV_CNBEnums::kInch) return m_MaxDistOfBars * 0.3937;
  return m_MaxDistOfBars;
}

void TRV_CRcSoBView::setMaxDistOfBars(double distance) {
  // The host records the old state for undo at this call, so it has to come before the member
  // changes, here as in the other setters.
  assertWriteEnabled();
  m_MaxDistOfBars = distance;
}

void TRV_CRcSoBView::setTBConnection(TRV_CRcEnums::TBConnection connection) {
  assertWriteEnabled();
  m_TBConnection = connection;
}

TRV_CRcEnums::PartLengthType TRV_CRcSoBView::getPartLengthType() const {
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (type != TRV_CRcEnums::kLT_BV1 && type != TRV_CRcEnums::kLT_BV2 && type != TRV_CRcEnums::kLT_Harp)
    return TRV_CRcEnums::kPLNotLinear;
  // A first segment exists only from two vertices on, so the count is tested before segType(0) is
  // asked. A group with fewer vertices counts as a line.
  return numVerts() > 1 && segType(0) == AcDbPolyline::kArc ? TRV_CRcEnums::kPLArc : TRV_CRcEnums::kPLLine;
}

long TRV_CRcSoBView::getNrBarsDispl(int i) const { return i >= 0 && i < 3 ? m_NrBarsDispl[i] : 0; }

void TRV_CRcSoBView::setNrBarsDispl(int i, long shown) {
  assertWriteEnabled();
  if (i >= 0 && i < 3) m_NrBarsDispl[i] = shown;
}

void TRV_CRcSoBView::initGeoSoB(const double* length) {
  assertWriteEnabled();
  if (length != nullptr) m_Length = *length;
}

// Serves the read and write getters of both child classes. A null id inside the list is a regular
// state, the place of a dummy bar, so callers have to expect null even for an index within
// getNrOfChildren.
template <class T>
T* TRV_CRcSoBView::openChild(int i, AcDb::OpenMode mode) const {
  if (i < 0 || i >= m_ChildIdList.length() || m_ChildIdList[i].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<T>(scope, m_ChildIdList[i], mode);
}

const TRV_CRcSBView* TRV_CRcSoBView::getChildNrView(int i) const { return openChild<TRV_CRcSBView>(i, AcDb::kForRead); }

TRV_CRcSBView* TRV_CRcSoBView::getChildNrViewNc(int i) { return openChild<TRV_CRcSBView>(i, AcDb::kForWrite); }

// The index is the caller's to check; one outside the list opens nothing.
const TRV_CRcBMView* TRV_CRcSoBView::getExInFwNrView(int i) const {
  return openChild<TRV_CRcBMView>(i, AcDb::kForRead);
}

TRV_CRcBMView* TRV_CRcSoBView::getExInFwNrViewNc(int i) { return openChild<TRV_CRcBMView>(i, AcDb::kForWrite); }

TRV_CCPRMFrame* getCPRMFrame4Pt(const AcGePoint3d& point) {
  // Erased frames wait in the set until they are destroyed; they hold no point.
  return TRV_CCPRMFrame::ms_AllCPRMFramesMDI.get().frameAt(point);
}

int TRV_CRcSoBView::getNrOfChildren4CPRM(int* flag) const {
  if (flag != nullptr) *flag = 0;
  // Frames matter only to a pointer laying with a spacing. In the other cases the plain child
  // count answers and *flag stays 0, which tells the caller that no frame was used.
  if (getLayingType() != TRV_CRcEnums::kLT_BV3 || TRV_CCPRMFrame::getAllCPRMFrames().empty() ||
      gl_equal(m_MaxDistOfBars, 0.0, kEpsF))
    return getNrOfChildren();
  const TRV_CCPRMFrame* frame = getCPRMFrame4Pt(getPtInsert());
  if (frame == nullptr) return getNrOfChildren();
  std::list<double> lengths;
  frame->getLengthOfEveryLaying(lengths, nullptr);
  int count = 0;
  // Every laying length is counted by itself and gets its own closing bar: two lengths of 1.0 at a
  // spacing of 0.25 give 5 + 5 = 10 bars, where one length of 2.0 would give 9. The factor 100
  // matches calcNrOfBars, which takes the spacing in hundredths.
  for (const double length : lengths) count += calcNrOfBars(m_MaxDistOfBars * 100.0, length);
  if (flag != nullptr) *flag = 1;
  return count;
}

int TRV_CRcSoBView::find1stDummyBar() const {
  for (int i = 0; i < m_ChildIdList.length(); ++i)
    if (m_ChildIdList[i].isNull()) return i;
  return -1;
}

int TRV_CRcSoBView::filedChildCount() const {
  TRV_CRcEnums::LayingType type = TRV_CRcEnums::kUndefined;
  try {
    const TRV_CRcSLView* line = getRcSLView();
    if (line == nullptr) {
      // No laying line to tell the type (a proxy of a newer record): the ids as they were filed
      // when the list's tail past them is still the place holders it was read with, else the
      // ids up to the last one named; either gives back the list as it was read.
      int filed = m_ChildIdList.length();
      while (filed > 0 && m_ChildIdList[filed - 1].isNull()) --filed;
      // Example: a list of three ids with only the first one named gives filed = 1. If two ids
      // were filed on reading, 2 lies between 1 and 3 and is answered; a remembered count of 5
      // does not fit the list, so 1 is.
      if (m_ChildIdsFiledOnRead >= filed && m_ChildIdsFiledOnRead <= m_ChildIdList.length())
        return m_ChildIdsFiledOnRead;
      return filed;
    }
    type = line->getLayingType();
  } catch (...) {
    // An unreadable laying type files every id.
  }
  // Only a pointer laying is cut at its first null id. For the other types a null id in the list
  // is filed in its place, so the ids behind it keep their index.
  const int dummy = type == TRV_CRcEnums::kLT_BV3 ? find1stDummyBar() : -1;
  return dummy != -1 ? dummy : m_ChildIdList.length();
}

double TRV_CRcSoBView::getCPRMLength() const {
  AcGePoint3d reference = getPtInsert();
  if (getLayingType() == TRV_CRcEnums::kLT_S1S) {
    // A section-schema laying is located by its first bar instead of by its label; if that bar
    // does not open, the view's own insertion point stays the reference.
    if (const TRV_CRcSBView* first = getChildNrView(0)) reference = first->getPtInsert();
  }
  const TRV_CCPRMFrame* frame = getCPRMFrame4Pt(reference);
  if (frame == nullptr) return 0.0;
  const TRV_CBarMark* mark = getBarMark();
  const double factor = 1.0 + (mark != nullptr ? mark->getVECPRMAddition() : 0.0) / 100.0;
  const TRV_CRcSLView* line = getRcSLView();
  const double bars = line != nullptr ? line->getRealNumberOfBars(1, 1) : 0.0;
  std::list<double> lengths;
  frame->getLengthOfEveryLaying(lengths, nullptr);
  double sum = 0.0;
  // The addition is a percentage. With 10 bars, laying lengths of 2.0 and 3.0 and an addition of
  // 5, the sum is 10 * 2.0 * 1.05 + 10 * 3.0 * 1.05 = 52.5. Without a laying line the number of
  // bars is 0 and so is the sum.
  for (const double length : lengths) sum += bars * length * factor;
  return sum;
}

// ---- arrows ----

void TRV_CRcSoBView::addArrow(const AcGeVector3d& v, int index) {
  assertWriteEnabled();
  // The stored arrow is relative to the view's angle, so it turns with the view. At 90 degrees
  // about Z the world vector (0, 2, 0) is stored as (2, 0, 0). rotateBy changes its object, hence
  // the copy of v.
  const AcGeVector3d own = AcGeVector3d(v).rotateBy(-m_Angle, normal());
  if (index == -1) {
    m_VecArrowsSoBBV3.push_back(own);
    m_CutMarks.emplace_back();
  } else if (index >= 0 && index < getNrOfArrows()) {
    m_VecArrowsSoBBV3[index] = own;
    // The old marks belong to crossings along the replaced arrow and mean nothing on the new one.
    // The arrow keeps its own list, now empty, so the two vectors stay paired.
    if (index < static_cast<int>(m_CutMarks.size())) m_CutMarks[index].clear();
  } else {
    return;
  }
  recordGraphicsModified();
}

AcGeVector3d TRV_CRcSoBView::getVecArrowNr(int i) const {
  if (i < 0 || i >= getNrOfArrows()) return AcGeVector3d::kIdentity;
  // Undoes the turn made by addArrow and applies the scale correction that callers leave out when
  // storing. With a correction of 2 and an angle of 90 degrees, a stored (2, 0, 0) comes back as
  // (0, 4, 0).
  return (m_VecArrowsSoBBV3[i] * m_nmCorrection).rotateBy(m_Angle, normal());
}

int TRV_CRcSoBView::ownPolylineLeavesInsert() const {
  AcGePoint3d start, end;
  // A polyline that cannot name its start or end, such as one without vertices, counts as having
  // no extra pointer.
  if (getStartPoint(start) != Acad::eOk || getEndPoint(end) != Acad::eOk) return 0;
  return start != end && start != AcGePoint3d::kOrigin ? 1 : 0;
}

int TRV_CRcSoBView::hasABV3PtrSpecial() const {
  // The geometry is tested first, so the laying type is asked for only when the polyline could
  // carry the extra pointer at all.
  return ownPolylineLeavesInsert() != 0 && getLayingType() == TRV_CRcEnums::kLT_BV3 ? 1 : 0;
}

// ---- spiral layings ----

AcGePoint3d TRV_CRcSoBView::getPtInsertSpiral(int i) {
  if (m_VecArrowsSoBBV3.size() != 2) {
    trvAssertFailed("m_VecArrowsSoBBV3.size() == 2", kSource, __LINE__);
    return m_InsertPt;
  }
  const TRV_CRcSBView* child = getChildNrView(0);
  if (child == nullptr) {
    trvAssertFailed("getChildNrView(0)", kSource, __LINE__);
    return m_InsertPt;
  }
  AcGePoint3d c[5];
  child->getSpiralCornerPts(c);
  const AcGeVector3d childNormal = child->normal();
  const double childAngle = child->getAngle();
  const double width = (c[0] - c[1]).length() / m_nmCorrection;
  AcGeVector3d v = m_VecArrowsSoBBV3[0] * m_nmCorrection;
  // The first arrow is measured from the corner, not from the middle of the edge. With a
  // correction of 1, an edge 2.0 wide and an arrow of 0.4, v.x becomes 1.4, which from the middle
  // of the edge lands 0.4 past its end.
  v.x += width / 2;
  // The sum is formed in user coordinates because the child's angle was measured there by
  // createChildrenSpiral. The result has to go back through ucsPoint before it is compared with
  // the insertion point.
  AcGePoint3d p = ucsPoint(c[0] + (c[1] - c[0]) * 0.5, true) + v.rotateBy(childAngle, childNormal);
  if (i == 1) {
    const TRV_CRcStyle* style = getRcStyle();
    const double scale = style != nullptr && style->getAdjSize() != 0 ? m_nmCorrection : 1.0;
    p += (m_VecArrowsSoBBV3[1] * scale).rotateBy(childAngle, childNormal);
  }
  const AcGePoint3d world = ucsPoint(p, false);
  // The insertion point is kept in world coordinates like every other view's.
  if (world != m_InsertPt) {
    m_InsertPt = world;
    // The correction depends on the place, so it is asked for again once the point has moved.
    // Without the frame service the old value stays.
    if (const auto getNM = getFrameServices().getNM) m_nmCorrection = getNM(world, 1.0, this, nullptr);
  }
  return world;
}

// ---- counts ----

int TRV_CRcSoBView::calcNrOfBars(double d, double length) const {
  const TRV_CRcSLView* line = getRcSLView();
  // Single bars are placed one by one, so no spacing describes them and the given d and length are
  // ignored.
  if (line != nullptr && line->getAsSingleBarLay() != 0) return getNrOfChildren();
  // An argument of 15 means a spacing of 0.15; 0 selects the view's own spacing, which is used
  // without the division.
  const double spacing = gl_equal(d, 0.0, kEpsF) ? m_MaxDistOfBars : d / 100.0;
  if (length == -DBL_MAX) length = m_Length;
  // A spacing that is zero, negative or not finite, or a length that is not finite, gives a
  // quotient of 0 and thereby one bar.
  double q = spacing > GL_EPS && std::isfinite(spacing) && std::isfinite(length) ? length / spacing : 0.0;
  // A tiny spacing from a file must not make a count that overflows or a loop without end:
  // no group holds more bars than a child list may.
  q = std::clamp(q, -static_cast<double>(kTrvCountBound), static_cast<double>(kTrvCountBound - 1));
  const double remainder = q - std::trunc(q);
  // One bar more than there are gaps: length 1.0 at 0.25 gives q = 4 and 5 bars, length 1.1 gives
  // q = 4.4 and 6 bars. Subtracting GL_EPS keeps a quotient that is a whole number but for
  // rounding noise from gaining a bar. With a rounding limit of 0.5 the remainder 0.4 takes the
  // sixth bar away again.
  int n = static_cast<int>(std::ceil(q + 1.0 - GL_EPS));
  const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr);
  const double limit = param != nullptr ? param->getRndLimit() : 0.0;
  // A small remainder adds no bar.
  if (remainder > GL_EPS && remainder < limit && n >= 3) --n;
  return n < 0 ? 1 : n;
}

// Example with 10 bars and the numbers 2, 3, 2: bars 0 and 1 are shown at the start, 4 to 6 around
// the middle (half = 5) and 8 and 9 at the end. A -1 at the start or the end shows every bar, as
// does an index at or past the counted bars.
int TRV_CRcSoBView::drawBarNr(int i) const {
  // Tested first, so in a linear laying the switch for no bars wins over the one for all bars.
  if (m_DrawNoBars != 0 && isLinearLaying() != 0) return 0;
  if (m_DrawAllBars != 0) return 1;
  const int n = std::min(calcNrOfBars(0.0), getNrOfChildren());
  const long first = m_NrBarsDispl[0], mid = m_NrBarsDispl[1], last = m_NrBarsDispl[2];
  const long half = n / 2;
  const bool inMiddle = mid > 0 && half - mid / 2 <= i && i <= half + (mid - 1) / 2;
  const bool shown = i >= n || first == -1 || last == -1 || i < first || i >= n - last || inMiddle;
  // Three zeros hide every bar, including those at or past n that the condition above counts as
  // shown.
  if (first == 0 && mid == 0 && last == 0) return 0;
  return shown ? 1 : 0;
}

AcGeVector3d TRV_CRcSoBView::getVecBV2(int& n) const {
  n = calcNrOfBars(0.0);
  // n bars have n - 1 gaps; a single bar keeps 1 as divisor, and its step is the whole length. The
  // count is 0 for a laying of single bars without children, and the next test keeps that from
  // becoming a division by zero.
  const int steps = n > 1 ? n - 1 : n;
  if (steps <= 0) return AcGeVector3d::kIdentity;
  // The step comes from the length, not from the stored spacing, so the last bar lands on the end
  // of the group. Six bars on a length of 1.1 stand 0.22 apart although the spacing asked for is
  // 0.25.
  return AcGeVector3d(m_Length * m_nmCorrection / steps, 0.0, 0.0).rotateBy(m_Angle, normal());
}

int TRV_CRcSoBView::getNrOfBarsBefore() const {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr) return 0;
  const int index = getChildIndex();
  int bars = 0;
  // Counts every place in the earlier groups' child lists, null ids included. A group that does
  // not open adds nothing.
  for (int j = 0; j < index; ++j)
    if (const TRV_CRcSoBView* before = line->getChildNrView(j)) bars += before->getNrOfChildren();
  return bars;
}

void TRV_CRcSoBView::getAllVisibleSB(std::set<const TRV_CViewObject*>& result) const {
  for (int i = 0; i < getNrOfChildren(); ++i)
    if (const TRV_CRcSBView* bar = getChildNrView(i)) result.insert(bar);
}

void TRV_CRcSoBView::deleteArrow(int index) {
  assertWriteEnabled();
  if (index < 0) {
    m_VecArrowsSoBBV3.clear();
    m_CutMarks.clear();
  } else {
    // Both lists lose the same entry, which keeps each remaining arrow with its own marks. The
    // arrows behind it move down by one, so an index kept by a caller has to be adjusted.
    if (index < getNrOfArrows()) m_VecArrowsSoBBV3.erase(m_VecArrowsSoBBV3.begin() + index);
    if (index < static_cast<int>(m_CutMarks.size())) m_CutMarks.erase(m_CutMarks.begin() + index);
  }
  recordGraphicsModified();
}

// ---- the label block ----

double TRV_CRcSoBView::courseAngle(double parameter) const {
  AcGeVector3d derivative;
  const Acad::ErrorStatus es = getFirstDeriv(parameter, derivative);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return m_Angle;
  }
  // Given the normal as reference, angleTo measures the full turn from 0 to 2 pi. Without it the
  // answer would stop at pi, and courses turning to either side of the axis could not be told
  // apart.
  return trv_GetArbitraryXAxis(normal()).angleTo(derivative, normal());
}

double TRV_CRcSoBView::startAngle() const {
  return getPartLengthType() == TRV_CRcEnums::kPLArc ? courseAngle(0.0) : m_Angle;
}

double TRV_CRcSoBView::endAngle() const {
  // Polyline parameters count vertices, so 0.0 and 1.0 are the ends of the first segment, the one
  // getPartLengthType tested for being an arc, and 0.5 used further down is its middle.
  return getPartLengthType() == TRV_CRcEnums::kPLArc ? courseAngle(1.0) : m_Angle;
}

AcGePoint3d TRV_CRcSoBView::endPoint() const {
  if (getPartLengthType() == TRV_CRcEnums::kPLArc) {
    AcGePoint3d end;
    const Acad::ErrorStatus es = getEndPoint(end);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return end;
  }
  // A straight group does not read its polyline here: the end follows from insertion point, angle
  // and length, so it moves as soon as one of these changes.
  return m_InsertPt + (trv_GetArbitraryXAxis(normal()) * (m_Length * m_nmCorrection)).rotateBy(m_Angle, normal());
}

AcGePoint3d TRV_CRcSoBView::endPointSoB() const {
  if (m_LengthTMP == -DBL_MAX || getPartLengthType() == TRV_CRcEnums::kPLArc) return endPoint();
  return m_InsertPt + (trv_GetArbitraryXAxis(normal()) * (m_LengthTMP * m_nmCorrection)).rotateBy(m_Angle, normal());
}

AcGePoint3d TRV_CRcSoBView::getPtTBConnection(TRV_CRcEnums::TBConnection connection) const {
  const TRV_CRcSLView* line = getRcSLView();
  // When the laying has several groups, the label attaches in the middle whatever connection was
  // asked for.
  if (line != nullptr && line->getNrOfChildren() > 1) connection = TRV_CRcEnums::kMid;
  switch (connection) {
    case TRV_CRcEnums::kFront:
      return m_InsertPt;
    case TRV_CRcEnums::kMid: {
      if (getPartLengthType() == TRV_CRcEnums::kPLArc) {
        AcGePoint3d middle;
        if (getPointAtParam(0.5, middle) != Acad::eOk)
          trvAssertFailed("circArc3d.hasEndPoint ( ptEnd )", kSource, __LINE__);
        return middle;
      }
      AcGePoint3d middle;
      // Taking the end from endPointSoB keeps the label in the middle of the dragged length while
      // one is set.
      trv_pzzpRX(m_InsertPt, endPointSoB(), 0.5, middle);
      return middle;
    }
    case TRV_CRcEnums::kEnd:
      return endPointSoB();
  }
  return AcGePoint3d::kOrigin;
}

AcGePoint3d TRV_CRcSoBView::getPt4TextBlock() const {
  switch (getLayingType()) {
    case TRV_CRcEnums::kLT_BV1:
    case TRV_CRcEnums::kLT_BV2:
    case TRV_CRcEnums::kLT_Harp:
      return getPtTBConnection(m_TBConnection);
    case TRV_CRcEnums::kLT_BV3:
    case TRV_CRcEnums::kLT_S1:
    case TRV_CRcEnums::kLT_S1S:
      return m_InsertPt;
    default:
      return AcGePoint3d::kOrigin;
  }
}

double TRV_CRcSoBView::getAngle4TextBlock() const {
  const double block = getSLSoBData(nullptr).getAngle4Block();
  if (getPartLengthType() != TRV_CRcEnums::kPLArc) return trv_wmod(block + m_Angle + GL_EPS);
  const TRV_CRcSLView* line = getRcSLView();
  const bool several = line != nullptr && line->getNrOfChildren() > 1;
  double parameter = 0.5;
  if (!several && m_TBConnection != TRV_CRcEnums::kMid) parameter = m_TBConnection == TRV_CRcEnums::kEnd ? 1.0 : 0.0;
  double angle = courseAngle(parameter);
  // Read along the arc, the block faces away from its centre unless it sits at the end.
  if (m_TBConnection == TRV_CRcEnums::kMid || m_TBConnection == TRV_CRcEnums::kFront) angle = trv_wmod(angle + M_PI);
  angle = trv_wmod(block + angle + GL_EPS);
  // Example for a label at the start of an arc whose course runs at 90 degrees, with a block angle
  // of 0: the half turn above makes it 270, and this switch turns it back to 90.
  if (m_Extension.m_NewTextPosBlckAtArc != 0) angle = trv_wmod(angle + M_PI);
  return angle;
}

double TRV_CRcSoBView::getAngle4Object() const {
  switch (getLayingType()) {
    case TRV_CRcEnums::kLT_BV3:
    case TRV_CRcEnums::kLT_S1:
    case TRV_CRcEnums::kLT_S1S:
      return getAngle4TextBlock();
    default:
      return m_Angle;
  }
}

double TRV_CRcSoBView::getLapLength() const {
  // The companion offers no lap-length operation to this module: the stored value answers.
  return m_LapLength;
}

void TRV_CRcSoBView::check() const {
  if (TRV_CRcSoBView::cast(this) == nullptr) trvAssertFailed("this && TRV_CRcSoBView::cast(this)", kSource, __LINE__);
  // The view's invariants are not tested by the module: its check turns the checks off.
  DebugCheckActive = 0;
}

// ---- host and listing ----

Acad::ErrorStatus TRV_CRcSoBView::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    trvCompanionClassId<AcDbEntity>(this, classId, kClassId);
    return Acad::eOk;
  });
}

void TRV_CRcSoBView::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    trvBeep << "\n" << trvLoadString(10759, "Stabstahlverlegung") << endl;
    if (getBarMark() == nullptr) trvBeep << trvLoadString(40188, "Kein Auszug zugeordnet") << endl;
    trvBeep << trvLoadString(1224, "Position") << " : " << getLabel() << endl;
    trvBeep << trvLoadString(10035, "Verlegeart") << " : " << layingTypeAsStr(getLayingType());
    const TRV_CRcSLView* line = getRcSLView();
    if (line != nullptr && line->getNrOfChildren() > 1)
      trvBeep << ", " << line->getNrOfChildren() << " " << trvLoadString(40189, "Teill\xE4ngen");
    trvBeep << endl;
    listStylePointAndLayer();
  });
}

// A cut display follows its own parameter and needs no scale. Otherwise a laying drawn as extract,
// an unknown scale or a missing style each answer 0, and only then does the style decide: at every
// scale, or up to its limit. With a limit of 50 and a correction of 2, a drawing scale of 100
// gives 50 and is offset, while 120 gives 60 and is not.
int TRV_CRcSoBView::offset2Inside(const AcGiCommonDraw* draw) const {
  const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr);
  if (param == nullptr) return 0;
  if ((m_DrawCutDisplay != 0 ? param->getLinLay2InsideCut() : param->getLinLay2Inside()) == 0) return 0;
  if (m_DrawCutDisplay != 0) return 1;
  const TRV_CRcSLView* line = getRcSLView();
  if (line != nullptr && line->getDrawAsExtract() != 0) return 0;
  double scale = 0.0;
  if (getScale(draw, scale) == 0) return 0;
  const TRV_CRcStyle* style = getRcStyle();
  if (style == nullptr) return 0;
  if (style->getAlways() != 0) return 1;
  // A correction that is no positive number leaves the scale as it is.
  const double correction = m_nmCorrection > GL_EPS && std::isfinite(m_nmCorrection) ? m_nmCorrection : 1.0;
  return style->getFromScale() >= scale / correction - kEpsF ? 1 : 0;
}

void TRV_CRcSoBView::createChildrenSpiral(const std::vector<AcGePoint3d>* outline) {
  if (outline == nullptr || outline->empty()) return;
  TRV_DAVTransactionManager scope(database());
  assertWriteEnabled();
  // A view without children would ask the companion application for its first one; the
  // interface offers no such request, so such a view stays as it is.
  TRV_CRcSBView* child = getChildNrViewNc(0);
  if (child == nullptr) return;
  AcDbPolyline course;
  for (unsigned i = 0; i < outline->size(); ++i) trvAddVertexAt(course, i, (*outline)[i], 0.0, -1.0, -1.0);
  // The child has to carry the new outline before its corners are read, since the angle and the
  // placement that follow are taken from them.
  trv_copyPoly(course, *child);
  AcGePoint3d corners[5];
  child->getSpiralCornerPts(corners);
  const AcGeVector3d childNormal = child->normal();
  // Measured with the edge in user coordinates, the system in which getPtInsertSpiral later
  // applies the child's angle.
  double angle = trv_GetArbitraryXAxis(childNormal).angleTo(ucsVector(corners[1] - corners[0]), childNormal);
  child->initGeoVO(&outline->front(), &angle, nullptr, nullptr);
  // getPtInsertSpiral insists on exactly two arrows, so they are made here, before anything asks
  // for the spiral's dimension point.
  calcInsertVecSpiral(*outline);
  if (const TRV_CRcStyle* style = getRcStyle()) {
    const Acad::ErrorStatus es = child->setLayer(style->getLayer());
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  }
}

void TRV_CRcSoBView::calcInsertVecSpiral(const std::vector<AcGePoint3d>& /*outline*/) {
  // Arrows already there are kept, so giving the spiral a new outline does not reset the place of
  // its dimension.
  if (!m_VecArrowsSoBBV3.empty()) return;
  assertWriteEnabled();
  const double correction = m_nmCorrection > GL_EPS && std::isfinite(m_nmCorrection) ? m_nmCorrection : 1.0;
  for (int i = 0; i < 2; ++i) {
    // Stored directly and not through addArrow, because the value is already in the view's own
    // frame and must not be turned. Dividing by the correction cancels the factor applied on
    // reading: with a correction of 2, 0.2 is stored and 0.4 comes back.
    m_VecArrowsSoBBV3.emplace_back(0.4 / correction, 0.0, 0.0);
    m_CutMarks.emplace_back();
  }
  // Replaces whatever offsets were there with four zero vectors, so that entry 3, the one of the
  // summary dimension, exists.
  m_BV2LapText.assign(4, AcGeVector3d());
}
