/*
 * Keeps a tree of laying views that are linked by object ids alone. Questions about type,
 * diameter, material or label climb m_ParentId to the laying line and from there to its bar mark,
 * while counting, collecting, checking and proxy saving go down m_ChildIdList. A walk that
 * recurses through these links enters a TRV_CLinkStep for its view first and turns back when it is
 * not entered, so links that form a ring cannot recurse without end. Erase, explode and grips go
 * to the companion's extension object, with a fixed answer when there is none. Two sets per
 * drawing, the views to erase and the missing bending-roll entries, live outside the views.
 */
#include "TRV_CLayingBase.h"

#include "AcDbUcs.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBase.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGripAppData.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_regionlookups.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CSpiralData.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_linkwalk.h"
#include "trv_linksread.h"
#include "TRV_CDocData.h"
#include "TRV_COStream.h"
#include "trv_recordframe.h"

TRV_CLayingBase::TRV_CLayingBase(ViewType viewType) : TRV_CViewObject(viewType) {
  m_ChildIdList.setGrowLength(8);
}

// m_ParentId stays null here, so the climbs to the laying line and to the bar mark find nothing
// until a parent id is set. The remembered bar mark is not consulted by getBarMark().
TRV_CLayingBase::TRV_CLayingBase(TRV_CBarMark* barMark, TRV_CNBEnums::KindOfBlock kind, ViewType viewType,
                                 const AcGePoint3d& insert, double angle, double anglePoly)
    : TRV_CViewObject(nullptr, viewType, insert, angle, anglePoly, kind), m_pBarMark(barMark) {
  m_ChildIdList.setGrowLength(8);
}

namespace {

// Function-local statics are built on first use, so a view created during the start of another
// module cannot meet an unbuilt set.
TRV_CDocData<std::set<TRV_CViewObject*>>& eraseLists() {
  static TRV_CDocData<std::set<TRV_CViewObject*>> lists;
  return lists;
}

TRV_CDocData<std::set<TRV_CDblStr>>& missingDBR() {
  static TRV_CDocData<std::set<TRV_CDblStr>> missing;
  return missing;
}

}  // namespace

// The erase list never keeps a destroyed view.
TRV_CLayingBase::~TRV_CLayingBase() {
  // The drawing is the key here just as in addToEraseList(). Erasing a pointer that was never
  // listed does nothing, so the destructor need not ask first.
  eraseLists().get(database()).erase(this);
  trvForgetLinksRead(this);
}

void TRV_CLayingBase::addToEraseList(TRV_CViewObject* view) {
  if (view != nullptr) eraseLists().get(view->database()).insert(view);
}

// The set compares addresses, so the view is not dereferenced. The const_cast is needed because
// the set's key is a non-const pointer; nothing is changed through it.
int TRV_CLayingBase::containEraseList(const TRV_CViewObject* view) {
  return eraseLists().get().count(const_cast<TRV_CViewObject*>(view)) != 0 ? 1 : 0;
}

// Empties the list without touching the views in it.
void TRV_CLayingBase::clearEraseList() { eraseLists().get().clear(); }

// The reference is to the live set. Destroying a view takes its entry out, which invalidates an
// iterator standing on it, so a loop that destroys views has to work on a copy.
const std::set<TRV_CViewObject*>& TRV_CLayingBase::getEraseList() { return eraseLists().get(); }

// A set holds equal entries once, so many laying lines with the same pair leave one entry.
void TRV_CLayingBase::addMissingDBR(const TRV_CDblStr& entry) { missingDBR().get().insert(entry); }

const std::set<TRV_CDblStr>& TRV_CLayingBase::getMissingDBR() { return missingDBR().get(); }

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CLayingBase& view) {
  // The escape for the umlaut ends at the g, which is no hexadecimal digit, so the literal needs
  // no split.
  return stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":               " << view.getPtInsert();
}

void TRV_CLayingBase::list() const {
  trvGuarded(this, kTrvReadOpen, [&] { trvBeep << *this << endl; });
}

void TRV_CLayingBase::listStylePointAndLayer() const {
  if (TRV_CViewObject2ARX* protExt = getProtExt())
    trvBeep << trvLoadString(10728, "Stabstahlstil") << " : " << protExt->rcStyleName(getRcStyle()) << endl;
  trvBeep << trvLoadString(515, "Einf\xFCgepunkt") << " : " << getPtInsert() << endl;
  char* layerName = layer();
  // layer() hands over an allocated string that the caller frees with acad_free, so the text is
  // copied first and the copy is used for the output. A null name is listed as empty text.
  const CString layerText(layerName != nullptr ? layerName : "");
  if (layerName != nullptr) acad_free(layerName);
  trvBeep << trvLoadString(1041, "Layer") << " : " << layerText << endl;
}

// Children are visited after the laying itself. A second visit skips only the saving, not the
// descent.
void TRV_CLayingBase::saveAsAllLaying(AcGiWorldDraw* draw, AcDb::SaveType saveType) {
  if (trv_getSaveProxy() == 0) return;
  const TRV_CLinkStep step(TRV_LinkWalk::kProxySave, this);
  if (!step.entered()) return;
  // A laying that several lists name is in the graphics once.
  if (step.firstVisit()) saveAs(draw, saveType);
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    // wouldEnter() needs only the id, so a child already on the current path is turned away before
    // it is opened for write a second time.
    if (m_ChildIdList[i].isNull() || !TRV_CLinkStep::wouldEnter(TRV_LinkWalk::kProxySave, m_ChildIdList[i])) continue;
    if (auto* child = trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForWrite))
      child->saveAsAllLaying(draw, saveType);
  }
}

// The test against this matters when a laying line reaches this base version: it would otherwise
// call itself for ever.
const TRV_CSpiralData* TRV_CLayingBase::getSpiralData() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr && line != this ? line->getSpiralData() : nullptr;
}

TRV_CSpiralData* TRV_CLayingBase::getSpiralDataNc() {
  // The const lookup is reused and its const removed, so both forms find the same data. Data
  // without an owner, or with one that has no object id yet, is returned without an undo step,
  // since there is no drawing object to record.
  auto* data = const_cast<TRV_CSpiralData*>(getSpiralData());
  // The owner records its state for undo before the caller changes the data.
  if (data != nullptr && data->getOwner() != nullptr && !data->getOwner()->objectId().isNull()) {
    TRV_DAVTransactionManager scope(data->getOwner()->database());
    if (auto* owner = trvGetObject<TRV_CBarMark>(scope, data->getOwner()->objectId(), AcDb::kForWrite))
      owner->assertWriteEnabled();
  }
  return data;
}

// This version adds no bar itself and only passes the call down; a view that stands for a bar has
// to override it to appear in the result.
void TRV_CLayingBase::barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const {
  const TRV_CLinkStep step(TRV_LinkWalk::kBarsInExtents, this);
  if (!step.entered()) return;
  // The scope keeps each child open while it is asked for its extents.
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_ChildIdList.length() && !m_ChildIdList[i].isNull(); ++i) {
    if (!TRV_CLinkStep::wouldEnter(TRV_LinkWalk::kBarsInExtents, m_ChildIdList[i])) continue;
    if (const auto* child = trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForRead))
      child->barsInExtents(result, extents);
  }
}

// Unlike barsInExtents() a null id does not end the loop, and erased children are opened as well.
// The result is a set, so a bar reached through two lists is in it once.
void TRV_CLayingBase::getAllBV1SB(std::set<const TRV_CViewObject*>& result) const {
  const TRV_CLinkStep step(TRV_LinkWalk::kAllBars, this);
  if (!step.entered()) return;
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    if (m_ChildIdList[i].isNull() || !TRV_CLinkStep::wouldEnter(TRV_LinkWalk::kAllBars, m_ChildIdList[i])) continue;
    if (const auto* child = trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForRead, true))
      child->getAllBV1SB(result);
  }
}

// Counts from the bottom up, with each factor applied at its own level. With both flags set, a set
// of bars holding three null ids counts 3; an area multiplier of 2 makes that 6, and a laying line
// above it with multiplier 4 returns 24.
double TRV_CLayingBase::getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const {
  // A laying met again below itself has its bars counted already.
  const TRV_CLinkStep step(TRV_LinkWalk::kBarCount, this);
  if (!step.entered()) return 0.0;
  // A laying that many lists name is counted once per walk, and added as often as named.
  const int question = (withMultiplierArea != 0 ? 2 : 0) | (withMultiplier != 0 ? 1 : 0);
  // The two flags make a question from 0 to 3, the area flag worth 2 and the laying line's flag
  // worth 1. Answers are remembered per question, because a count with multipliers must not answer
  // a call without them.
  if (const double* known = step.known(question)) return *known;
  const TRV_CRcEnums::LayingType type = getLayingType();
  const auto* line = dynamic_cast<const TRV_CRcSLView*>(this);
  const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this);
  // Spirals, and sections and pointers without their base line, show no bars to count.
  if (line != nullptr && type == TRV_CRcEnums::kLT_Spiral) return step.remember(question, 0.0);
  if (sob != nullptr && (type == TRV_CRcEnums::kLT_S1 || type == TRV_CRcEnums::kLT_BV3) &&
      sob->getDrawBaseLine() == 0)
    return step.remember(question, 0.0);
  double n = 0.0;
  if (sob != nullptr && type == TRV_CRcEnums::kLT_BV3) {
    // A set of this type may have an empty child list, which isToDelete() accepts too, so the
    // number comes from the set and not from the loop below.
    n = sob->getNrOfChildren4CPRM(nullptr);
  } else {
    TRV_DAVTransactionManager scope(database());
    for (int i = 0; i < m_ChildIdList.length(); ++i) {
      if (m_ChildIdList[i].isNull()) {
        n = trvHeldCount(n + 1.0);
        continue;
      }
      // An answer already known for the id spares opening the child and walking its subtree again.
      if (const double* known = TRV_CLinkStep::knownNext(TRV_LinkWalk::kBarCount, m_ChildIdList[i], question)) {
        n = trvHeldCount(n + *known);
        continue;
      }
      // Opened as a plain object because a child may be of another class. One that does not open
      // stays null, fails both casts and is counted as one bar in the last branch.
      const auto* child = trvGetObject<AcDbObject>(scope, m_ChildIdList[i], AcDb::kForRead, true);
      // The laying line has to be tested before the general laying, since it is one too; in the
      // other order a line without text block would be counted.
      if (const auto* childLine = dynamic_cast<const TRV_CRcSLView*>(child)) {
        if (childLine->getDrawTextBlock() != 0)
          n = trvHeldCount(n + childLine->getRealNumberOfBars(withMultiplierArea, withMultiplier));
      } else if (const auto* laying = dynamic_cast<const TRV_CLayingBase*>(child)) {
        n = trvHeldCount(n + laying->getRealNumberOfBars(withMultiplierArea, withMultiplier));
      } else {
        n = trvHeldCount(n + 1.0);
      }
    }
  }
  // A count of zero stays zero, so the multipliers are not asked for it.
  if (line != nullptr && n != 0.0 && withMultiplier != 0) n = trvHeldCount(n * line->getMultiplier());
  // The area is looked up at this set's own insertion point, not at the first set's as in
  // getMulti(), so sets of one laying line can carry different factors.
  if (sob != nullptr && n != 0.0 && withMultiplierArea != 0)
    n = trvHeldCount(n * static_cast<double>(multiplierAt(getPtInsert())));
  return step.remember(question, n);
}

// On false the facts are untouched. For a view that is no set of bars, the set-of-bars fields keep
// what the caller put in them.
bool TRV_CLayingBase::getLayingLabelFacts(LayingLabelFacts& facts) const {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr) return false;
  facts.setList = line == this;
  facts.hasSetList = true;
  facts.multiplier = line->getMultiplier();
  facts.drawNrOfBars = line->getDrawNrOfBars() != 0;
  facts.drawSetList = line->drawSetList() != 0;
  facts.asSingleBarLay = line->getAsSingleBarLay() != 0;
  if (const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this)) {
    facts.setOfBars = true;
    facts.spacing = sob->getMaxDistOfBars(1, 0);
    facts.drawBaseLine = sob->getDrawBaseLine() != 0;
    facts.drawLinLayDist = sob->getDrawLinLayDist() != 0;
    facts.nrOfChildren = getNrOfChildren();
    facts.nrOfChildren4CPRM = sob->getNrOfChildren4CPRM(nullptr);
  }
  return true;
}

// An erased view answers 0. A linear set with the ids null, null is not empty, so the first test
// gives 0 and the second, finding no real child, turns it into 1. A pointer set with an empty list
// stays.
int TRV_CLayingBase::isToDelete() const {
  const auto* sob = dynamic_cast<const TRV_CRcSoBView*>(this);
  const bool pointerSoB = sob != nullptr && getLayingType() == TRV_CRcEnums::kLT_BV3;
  int result = m_ChildIdList.isEmpty() && !isErased() && !pointerSoB ? 1 : 0;
  // A linear laying whose bars are all gone is left with place holders only.
  if (sob != nullptr && result == 0 && isLinearLaying() != 0 && !isErased()) {
    bool anyChild = false;
    for (int i = 0; i < m_ChildIdList.length(); ++i) anyChild = anyChild || !m_ChildIdList[i].isNull();
    result = anyChild ? 0 : 1;
  }
  return result;
}

int TRV_CLayingBase::isLinearLaying() const {
  const TRV_CRcEnums::LayingType type = getLayingType();
  return type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 || type == TRV_CRcEnums::kLT_Harp ? 1 : 0;
}

void TRV_CLayingBase::upDateArrowToBM() {
  const TRV_CRcParam* param = TRV_CRcParam::instance(database());
  if (param == nullptr || param->getArrowUpdate() == 0) return;
  const TRV_CLinkStep step(TRV_LinkWalk::kArrowUpdate, this);
  if (!step.entered()) return;
  // The update is passed on neither by a set of bars nor by a laying line with more than one
  // child; a line with a single set still hands it down.
  const bool passOn = dynamic_cast<const TRV_CRcSoBView*>(this) == nullptr &&
                      !(dynamic_cast<const TRV_CRcSLView*>(this) != nullptr && m_ChildIdList.length() > 1);
  TRV_DAVTransactionManager scope(database());
  for (int i = 0; i < m_ChildIdList.length() && !m_ChildIdList[i].isNull(); ++i) {
    if (passOn && !TRV_CLinkStep::wouldEnter(TRV_LinkWalk::kArrowUpdate, m_ChildIdList[i])) continue;
    auto* child = trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForRead);
    if (child != nullptr && passOn) child->upDateArrowToBM();
  }
}

// A view without object id or without parent asks nobody. The parent is tried as a laying first
// and as a bar mark second; the bar mark branch makes no further call and so ends the climb.
// Erased parents are opened too.
void TRV_CLayingBase::redrawParent() {
  if (objectId().isNull() || m_ParentId.isNull()) return;
  const TRV_CLinkStep step(TRV_LinkWalk::kRedraw, this);
  if (!step.entered()) return;
  TRV_DAVTransactionManager scope(database());
  if (auto* parent = trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForWrite, true)) {
    parent->setNoChildRedraw(1);
    parent->recordGraphicsModified();
    parent->redrawParent();
  } else if (auto* barMark = trvGetObject<TRV_CRcBase>(scope, m_ParentId, AcDb::kForWrite, true)) {
    barMark->setNoChildRedraw(1);
    barMark->recordGraphicsModified();
  }
}

const TRV_CLayingBase* TRV_CLayingBase::getChildNr(int i) const {
  // The range has to be tested before the id is read. A null place holder gives the same answer as
  // an index outside the list.
  if (i < 0 || i >= m_ChildIdList.length() || m_ChildIdList[i].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CLayingBase>(scope, m_ChildIdList[i], AcDb::kForRead);
}

const TRV_CLayingBase* TRV_CLayingBase::getParent() const {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForRead);
}

// The laying line must answer for itself in an override, since this version on the line would come
// back to itself through getRcSLView().
TRV_CRcEnums::LayingType TRV_CLayingBase::getLayingType() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getLayingType() : TRV_CRcEnums::kUndefined;
}

// Climbs one parent per call: a set of bars reaches the laying line in one step, a single bar in
// two. A parent that is no laying view, such as a bar mark, ends the climb with null.
const TRV_CRcSLView* TRV_CLayingBase::getRcSLView() const {
  const TRV_CLinkStep step(TRV_LinkWalk::kSetList, this);
  if (!step.entered()) return nullptr;
  const TRV_CLayingBase* parent = getParent();
  return parent != nullptr ? parent->getRcSLView() : nullptr;
}

TRV_CRcSLView* TRV_CLayingBase::getRcSLViewNc() {
  if (m_ParentId.isNull()) return nullptr;
  const TRV_CLinkStep step(TRV_LinkWalk::kSetList, this);
  if (!step.entered()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  auto* parent = trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForWrite);
  return parent != nullptr ? parent->getRcSLViewNc() : nullptr;
}

TRV_CViewObject* TRV_CLayingBase::getParentViewNc() {
  if (m_ParentId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CLayingBase>(scope, m_ParentId, AcDb::kForWrite);
}

// The bar mark is opened even when it is erased, so its layings can still tell their diameter,
// material and label. Callers take a null result as the sign to use the laying line's own values.
const TRV_CBarMark* TRV_CLayingBase::getBarMark() const {
  const TRV_CRcSLView* line = getRcSLView();
  if (line == nullptr || line->getParentId().isNull()) return nullptr;
  TRV_DAVTransactionManager scope(line->database());
  return trvGetObject<TRV_CBarMark>(scope, line->getParentId(), AcDb::kForRead, true);
}

double TRV_CLayingBase::getDiameter() const {
  if (const TRV_CBarMark* barMark = getBarMark()) return barMark->getDiameter();
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getDiameterNV() : 0.0;
}

TRV_CViewObject::BendingSymbol TRV_CLayingBase::getBendingSymbol(int end) const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getBendingSymbol(end) : kNoSymbol;
}

const CString& TRV_CLayingBase::getMaterial() const {
  // A reference is returned, so the empty answer has to be an object that outlives the call.
  static const CString none;
  if (const TRV_CBarMark* barMark = getBarMark()) return barMark->getMaterial();
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getMaterialNV() : none;
}

// Using the point of set 0 gives the views of one laying line the same multiplier even when its
// other sets lie in a different area. If that set does not open, the assertion is raised and the
// view's own point is used.
long TRV_CLayingBase::getMulti() const {
  AcGePoint3d point = getPtInsert();
  if (const TRV_CRcSLView* line = getRcSLView()) {
    const TRV_CRcSoBView* first = line->getChildNrView(0);
    TRV_ASSERT(first != nullptr);
    if (first != nullptr) point = first->getPtInsert();
  }
  return multiplierAt(point);
}

long TRV_CLayingBase::multiplierAt(AcGePoint3d point) const {
  ads_point ucs = {point.x, point.y, point.z};
  // The last argument marks the triple as a point and not as a displacement, so the origin of the
  // UCS is taken into account. The drawing scale is applied after this step, to the UCS
  // coordinates.
  acdbWcs2Ucs(ucs, ucs, Adesk::kFalse);
  point = AcGePoint3d(ucs[0], ucs[1], ucs[2]).transformBy(TRV_CDrawScaler::getScaleMatrix());
  const double at[3] = {point.x, point.y, point.z};
  return PvmuChkEnt(at, this);
}

double TRV_CLayingBase::getRealMulti(const CString& /*group*/) const { return static_cast<double>(getMulti()); }

double TRV_CLayingBase::getRealDiameter() const {
  if (const TRV_CBarMark* barMark = getBarMark()) return barMark->getRealDiameter();
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? getRealBarDiameter(line->getDiameterNV()) : 0.0;
}

const std::pair<CString, CString>& TRV_CLayingBase::getLabelSubLabel() const {
  static const std::pair<CString, CString> none;
  if (const TRV_CBarMark* barMark = getBarMark()) return barMark->getLabelSubLabel();
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getLabelSubLabel() : none;
}

// Returning a reference to one half of the pair is possible only because getLabelSubLabel()
// returns a reference and not a temporary pair.
const CString& TRV_CLayingBase::getLabel() const { return getLabelSubLabel().first; }

const CString& TRV_CLayingBase::getSubLabel() const { return getLabelSubLabel().second; }

// Searches the parent's list by object id; in a list A, B, C the view B gets 1. Null place holders
// keep their positions, so the index is the place in the list and not the number of real siblings
// before it.
int TRV_CLayingBase::getChildIndex() const {
  const TRV_CLayingBase* parent = getParent();
  if (parent == nullptr) return -1;
  const AcDbObjectIdArray& siblings = parent->getChildIds();
  for (int i = 0; i < siblings.length(); ++i)
    if (siblings[i] == objectId()) return i;
  return -1;
}

TRV_CNBEnums::ShapeForm TRV_CLayingBase::getShape() const {
  const TRV_CBarMark* barMark = getBarMark();
  return barMark != nullptr ? barMark->getShape() : static_cast<TRV_CNBEnums::ShapeForm>(10);
}

CString TRV_CLayingBase::getShapeAsStr() const {
  const TRV_CBarMark* barMark = getBarMark();
  return barMark != nullptr ? barMark->getShapeAsStr() : CString("-");
}

// ---- entity operations handed to the companion ----

Acad::ErrorStatus TRV_CLayingBase::subErase(Adesk::Boolean erasing) {
  // The two refusals differ: eNotApplicable answers a failure inside the companion,
  // eCannotBeErasedByCaller a missing companion.
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->subErase(this, erasing) : Acad::eCannotBeErasedByCaller;
  });
}

Acad::ErrorStatus TRV_CLayingBase::explode(AcDbVoidPtrArray& entitySet) const {
  // One value answers both a failure in the companion and its absence, so the caller cannot tell
  // them apart.
  constexpr auto kNothingExploded = static_cast<Acad::ErrorStatus>(159);
  return trvGuarded(this, kTrvNoOpenCheck, kNothingExploded, [&] {
    TRV_CViewObject2ARX* protExt = getProtExt();
    return protExt != nullptr ? protExt->explode(this, entitySet) : kNothingExploded;
  });
}

int TRV_CLayingBase::infoEditMultiEnabled(const AcDbObjectIdArray& ids) const {
  TRV_CViewObject2ARX* protExt = getProtExt();
  return protExt != nullptr ? protExt->infoEditMultiEnabled(this, ids) : 0;
}

int TRV_CLayingBase::trviExplodeEnabled() const {
  TRV_CViewObject2ARX* protExt = getProtExt();
  return protExt != nullptr ? protExt->trviExplodeEnabled(this) : 0;
}

Acad::ErrorStatus TRV_CLayingBase::getGripStretchPoints(AcGePoint3dArray& points, int flag) const {
  TRV_CViewObject2ARX* protExt = getProtExt();
  // Success with no points added: without the companion the view simply has no grips.
  if (protExt == nullptr) return Acad::eOk;
  if (flag == 1) return protExt->getStretchPoints(this, points);
  // The grip call needs these two arrays, but only the points are handed on.
  AcDbIntArray osnapModes, geomIds;
  return protExt->getGripPoints(this, points, osnapModes, geomIds);
}

// A new view goes to the companion even with a zero offset. The zero test uses the library's
// default tolerance, so an offset shorter than that counts as none.
Acad::ErrorStatus TRV_CLayingBase::moveGripStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset,
                                                           int flag) {
  // A grip picked and let go again: nothing to move.
  if (!isNewObject() && offset.isZeroLength()) return Acad::eOk;
  TRV_CViewObject2ARX* protExt = getProtExt();
  if (protExt == nullptr) return Acad::eOk;
  if (flag == 1) return protExt->moveStretchPointsAt(this, indices, offset);
  return protExt->moveGripPointsAt(static_cast<AcDbEntity*>(this), indices, offset);
}

Acad::ErrorStatus TRV_CLayingBase::companionGrips(AcDbGripDataPtrArray& grips) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    AcGePoint3dArray points;
    const Acad::ErrorStatus es = getGripStretchPoints(points, 0);
    // Points given before an error still become grips; the status is handed on unchanged after the
    // loop.
    for (int i = 0; i < points.length(); ++i) trvAddGripPoint(grips, points[i], 1);
    return es;
  });
}

Acad::ErrorStatus TRV_CLayingBase::companionStretchPoints(AcGePoint3dArray& points) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The caller's own points are left as they are.
    const int before = points.length();
    const Acad::ErrorStatus es = getGripStretchPoints(points, 1);
    // With three points from the caller and two from the companion, only indices 3 and 4 are
    // scaled. A loop from 0 would also shift points that other code has already placed.
    for (int i = before; i < points.length(); ++i) points[i].transformBy(TRV_CDrawScaler::getScaleMatrix());
    return es;
  });
}

Acad::ErrorStatus TRV_CLayingBase::companionMoveGrips(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    return moveGripStretchPointsAt(indices, offset, 0);
  });
}

// ---- consistency ----

namespace {

// One flag serves all laying views, so a check started from inside another one does not run its
// tests again.
bool s_CheckRunning = false;

// The caller passes its own __LINE__, because taken in here it would be the same for every test.
// The text is the tested condition, so both have to be kept in step when a test changes.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, "\\src\\b\\DBX\\layingbasedbx", line);
}

}  // namespace

void TRV_CLayingBase::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope running(s_CheckRunning);
  if (running.runs()) checkLaying();
}

// Tests the view-object part first, then the flags and the list, and only then goes down to the
// children. The link step keeps a laying that is its own descendant from being checked without
// end.
void TRV_CLayingBase::checkLaying() const {
  const TRV_CLinkStep step(TRV_LinkWalk::kCheck, this);
  if (!step.entered()) return;
  TRV_CViewObject::check();
  assertThat(m_NoChildRedraw == TRUE || m_NoChildRedraw == FALSE, "m_NoChildRedraw ==TRUE || m_NoChildRedraw ==FALSE",
             __LINE__);
  assertThat(m_TransformChildren == TRUE || m_TransformChildren == FALSE,
             "m_TransformChildren==TRUE || m_TransformChildren==FALSE", __LINE__);
  assertThat(m_ChildIdList.length() >= 0, "m_ChildIdList.length() >= 0", __LINE__);
  assertThat(m_ChildIdList.length() < 100000, "m_ChildIdList.length() < 100000", __LINE__);
  for (int i = 0; i < m_ChildIdList.length(); ++i) {
    const AcDbObjectId& id = m_ChildIdList[i];
    // Null ids are left out because they may repeat: in the list A, null, null the search for the
    // last one would stop at index 1 and report a false duplicate.
    if (id.isNull() || id.database() == nullptr) continue;
    int foundAt = -1;
    assertThat(m_ChildIdList.find(id, foundAt), "m_ChildIdList.find ( m_ChildIdList[i], foundAt )", __LINE__);
    // The search returns the first match, so this fails for a repeated id: in A, B, A the entry at
    // index 2 is found at 0.
    assertThat(foundAt == i, "foundAt == i", __LINE__);
  }
  const TRV_CRcEnums::LayingType type = getLayingType();
  // The children of a pointer set are not tested; its own list has been by now.
  if (dynamic_cast<const TRV_CRcSoBView*>(this) != nullptr && type == TRV_CRcEnums::kLT_BV3) return;
  checkChildren();
}

// The children's own checks run inside this one: the running flag is the class's, so each
// laying child's tests are run directly.
void TRV_CLayingBase::checkChildren() const {
  // Without a laying type, which also means without a laying line, only the child at index 0 is
  // tested.
  const bool firstOnly = getLayingType() == TRV_CRcEnums::kUndefined;
  TRV_DAVTransactionManager scope(database());
  const TRV_CLayingBase* first = nullptr;
  for (int i = 0; i < m_ChildIdList.length() && !(firstOnly && i > 0); ++i) {
    const AcDbObjectId& id = m_ChildIdList[i];
    // A child from another drawing is passed over as a null one is.
    if (id.isNull() || id.database() != database()) continue;
    try {
      AcDbObject* opened = nullptr;
      // Opened directly and not through the scope because the status decides what follows: a
      // permanently erased child is passed over silently, any other failure is reported. The
      // erased flag lets ordinarily erased children be tested too.
      const Acad::ErrorStatus es = acdbOpenObject(opened, id, AcDb::kForRead, true);
      if (es == Acad::ePermanentlyErased) continue;
      if (es != Acad::eOk) {
        trvAssertFailed(acadErrorStatusText(es), "\\src\\b\\DBX\\layingbasedbx", __LINE__);
        continue;
      }
      const auto* child = dynamic_cast<const TRV_CLayingBase*>(opened);
      // A child may be a laying or a bar mark view; any other class raises the assertion.
      assertThat(child != nullptr || dynamic_cast<const TRV_CRcBMView*>(opened) != nullptr,
                 "pRcChild || pRcBMView", __LINE__);
      if (child != nullptr && i == 0) first = child;
      assertThat(first == nullptr || child == nullptr || i == 0 || child->objectId() != first->objectId(),
                 "!pRc1stChild || !pRcChild || pRcChild->objectId() != pRc1stChild->objectId()", __LINE__);
      // The child is tested while it is still open, and closed by hand afterwards because the
      // scope did not open it.
      if (child != nullptr) child->checkLaying();
      opened->close();
    } catch (...) {
      // One child's failure does not stop the others' tests.
    }
  }
}
