// The set-list view: registration, construction, the description, the queues, the position
// manager of layings without bar mark and the invariants.
#include "TRV_CRcSLView.h"

#include <algorithm>
#include <cmath>

#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CRcBMView.h"
#include "TRV_CModuleState.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcSoBView.h"
#include "TRV_COStream.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_barfunctions.h"
#include "trv_drawhelpers.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"
#include "trv_rcstyles.h"

// Holds a laying's description and reaches its bar mark, style, formwork curve and sets of bars by
// opening stored ids on demand. With a bar mark, label and spiral data come from that mark;
// without one the laying uses its own label, and correctPM() enters it in the working drawing's
// position manager. Three per-drawing queues collect plain view pointers for later work, so the
// destructor has to withdraw the view from them and, when it has no parent, from the manager.
// subClose() reports label changes to the manager, and check() tests the description against its
// permitted ranges.
HOST_RX_DEFINE_MEMBERS(TRV_CRcSLView);
HOST_RX_DEFINE_RXINIT(TRV_CRcSLView, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_SETLIST_VIEW", "VEDEDERI_ROD");

namespace {

constexpr const char* kSource = TRV_CRcSLView::kSource;

bool s_CheckRunning = false;

// The line is a parameter because __LINE__ has to be taken where the condition stands; inside this
// helper it would name the same line for every failure.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

// Switches are kept as int, so a value such as 2 or -1 is possible and counts as a broken flag
// although C++ would treat it as true.
bool isFlag(int value) { return value == 0 || value == 1; }

// The group a new laying starts in: the working drawing's current one.
CString currentGroup() {
  // Without a parameter object the group is empty, and a laying created then starts without one.
  const TRV_CRcParam* param = TRV_CRcParam::instance(nullptr);
  return param != nullptr ? param->getActualGroup() : CString();
}

// The object of a link of the view as a T through a transaction scope of the view's drawing;
// null for a null id.
template <class T>
T* openLink(const TRV_CRcSLView& view, const AcDbObjectId& id, AcDb::OpenMode mode, bool openErased,
            int unlockLayer = 0) {
  // Leaving here before a scope is opened lets callers pass a link without testing it, as for a
  // laying that has no bar mark.
  if (id.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(view.database());
  return trvGetObject<T>(scope, id, mode, openErased, unlockLayer);
}

}  // namespace

// Delegates to the full constructor so that the reset of the extension block and the choice of the
// sub-label also happen for a view created by the host.
TRV_CRcSLView::TRV_CRcSLView()
    : TRV_CRcSLView(kUndefined, AcGePoint3d::kOrigin, 0.0, nullptr, TRV_CNBEnums::kNoBlock, 0.0, 1, "500S", "", "",
                    TRV_CRcEnums::kUndefined, 1, 0) {}

// Takes the values as given; their ranges are tested only by checkDescription(). The starting
// group is the working drawing's current one, even when a bar mark is passed.
TRV_CRcSLView::TRV_CRcSLView(ViewType viewType, const AcGePoint3d& insert, double angle, TRV_CBarMark* barMark,
                             TRV_CNBEnums::KindOfBlock kind, double diameter, int multiplier, const CString& material,
                             const CString& label, const CString& text, TRV_CRcEnums::LayingType layingType,
                             int drawTextBlock, int drawAsExtract)
    : TRV_CLayingBase(barMark, kind, viewType, insert, angle, 0.0),
      m_Group(currentGroup()),
      m_DrawTextBlock(drawTextBlock),
      m_Material(material),
      m_LabelSubLabel(label, CString()),
      m_Diameter(diameter),
      m_Multiplier(multiplier),
      m_Text(text),
      m_LayingType(layingType),
      m_DrawAsExtract(drawAsExtract) {
  // Binding the block zeroed it.
  m_Extension = Extension();
  // The group doubles as sub-label in this mode. checkDescription() demands a non-empty sub-label
  // for a labelled laying while the mode is active.
  if (TRV_CModuleState::getTRVU_Active() != 0) m_LabelSubLabel.second = m_Group;
}

// The queues hold plain pointers and own nothing. Being sets, they keep one entry for a view
// queued several times.
TRV_CRcSLView::Queue TRV_CRcSLView::ms_ConvertS2ToS1 TRV_INIT_RC_GLOBAL(42);
TRV_CRcSLView::Queue TRV_CRcSLView::ms_CalcDistTo1stBar TRV_INIT_RC_GLOBAL(41);
TRV_CRcSLView::Queue TRV_CRcSLView::ms_Collected4Redraw TRV_INIT_RC_GLOBAL(40);
TRV_CDocData<int> TRV_CRcSLView::HotGripSL TRV_INIT_RC_GLOBAL(44)(-1);

// The queues of every drawing and the working drawing's manager must never keep a destroyed
// view (a view may have been queued before it moved into its drawing).
TRV_CRcSLView::~TRV_CRcSLView() {
  // correctPM() enters only views without parent, so only those are taken out. The manager belongs
  // to the working drawing and is not asked for when there is none, as may be the case while the
  // host closes down.
  if (m_ParentId.isNull() && acdbHostApplicationServices()->workingDatabase() != nullptr) trv_getNSPM()->remove(this);
  for (Queue* queue : {&ms_ConvertS2ToS1, &ms_CalcDistTo1stBar, &ms_Collected4Redraw}) queue->forget(this);
}

// The default is stored in the mutable id, so the companion is normally asked once. If it answers
// a null id, the result is null and the next call asks again.
const TRV_CRcStyle* TRV_CRcSLView::getRcStyle() const {
  if (m_RcStyleId.isNull()) {
    if (TRV_CViewObject2ARX* protExt = getProtExt()) m_RcStyleId = protExt->defaultRcStyleId(this);
  }
  return openLink<TRV_CRcStyle>(*this, m_RcStyleId, AcDb::kForRead, true, 1);
}

TRV_CRcStyle* TRV_CRcSLView::getRcStyleNc() {
  // The read access comes first because it fills an empty style id with the default. Opening for
  // write directly would fail for a laying that was never asked for its style.
  if (getRcStyle() == nullptr) return nullptr;
  return openLink<TRV_CRcStyle>(*this, m_RcStyleId, AcDb::kForWrite, true, 1);
}

void TRV_CRcSLView::setRcStyleId(const AcDbObjectId& id) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (id != m_RcStyleId && database() != nullptr && database() == working) {
    // Has to precede the assignment below: the host records the state for UNDO at this call, and a
    // style id stored earlier would be recorded as the old one.
    assertWriteEnabled();
    recordGraphicsModified();
    completeRedraw();
  }
  m_RcStyleId = id;
}

void TRV_CRcSLView::setRcStyle(const CString& name) {
  // Comes before the lookup so that the name is searched among the styles the companion has
  // prepared. Without a companion the lookup works on those already there.
  if (TRV_CBarMark2ARX* companion = TRV_CModuleState::getBarMarkProtExt()) companion->prepareRcStyles();
  if (const TRV_CRcStyle* style = get_RcStyleObj(name, nullptr)) setRcStyleId(style->objectId());
}

// The flag has no effect. The method is const because it changes only the queue, not the view.
void TRV_CRcSLView::completeRedraw(int /*flag*/) const { addCollected4Redraw(this); }

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getConvertS2ToS1() { return ms_ConvertS2ToS1.live(); }

void TRV_CRcSLView::clearConvertS2ToS1() { ms_ConvertS2ToS1.get().clear(); }

// The readers queue the view in the queue of the drawing they read into.
void TRV_CRcSLView::addConvertS2ToS1(TRV_CRcSLView* view) {
  // There is no test for the working drawing, unlike in the other two queues, because a record may
  // be read into a drawing that is not the current one.
  if (view != nullptr) ms_ConvertS2ToS1.get(view->database()).insert(view);
}

void TRV_CRcSLView::addCollected4Redraw(const TRV_CRcSLView* view) {
  if (view == nullptr || view->database() == nullptr ||
      view->database() != acdbHostApplicationServices()->workingDatabase())
    return;
  // Views of any other kind of block are not queued. The cast in the insertion is needed because
  // the queue hands out views to be changed while callers hold them as const.
  const TRV_CNBEnums::KindOfBlock kind = view->kindOfBlock();
  if (kind == TRV_CNBEnums::kNoBlock || kind == TRV_CNBEnums::kStdBlock)
    ms_Collected4Redraw.get().insert(const_cast<TRV_CRcSLView*>(view));
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getCollected4Redraw() { return ms_Collected4Redraw.live(); }

void TRV_CRcSLView::clearCollected4Redraw() { ms_Collected4Redraw.get().clear(); }

const TRV_CViewObject* TRV_CRcSLView::getParentView() const {
  return openLink<TRV_CRcBMView>(*this, m_ParentId, AcDb::kForRead, true, 1);
}

TRV_CViewObject* TRV_CRcSLView::getParentViewNc() {
  return openLink<TRV_CRcBMView>(*this, m_ParentId, AcDb::kForWrite, true, 1);
}

// The same id serves getParentView(), which asks for a bar-mark view. The class of the stored
// object decides which of the two gets a result, so a null from one does not mean that there is no
// parent.
TRV_CBarMark* TRV_CRcSLView::getBarMarkNc() { return openLink<TRV_CBarMark>(*this, m_ParentId, AcDb::kForWrite, true); }

int TRV_CRcSLView::getChildIndex() const {
  const TRV_CBarMark* barMark = getBarMark();
  if (barMark == nullptr) return -1;
  int index = -1;
  // find() writes the place into index. A laying without bar mark is normal and has left quietly
  // above, but a bar mark that does not list its own laying is a broken tree and raises the box.
  if (!barMark->getChildIds().find(objectId(), index)) {
    trvAssertFailed("viewIds.find ( objectId(), index )", kSource, __LINE__);
    return -1;
  }
  return index;
}

double TRV_CRcSLView::getAngle4TextBlock() const {
  return trv_wmod(getSLSoBData(nullptr).m_Angle4Block + m_Angle);
}

const AcDbCurve* TRV_CRcSLView::getFrameWork() const {
  // An erased curve counts as no formwork here, whereas the style and bar-mark links open erased
  // objects too.
  return openLink<AcDbCurve>(*this, m_FrameWorkId, AcDb::kForRead, false);
}

AcDbCurve* TRV_CRcSLView::getFrameWorkNc() { return openLink<AcDbCurve>(*this, m_FrameWorkId, AcDb::kForWrite, false); }

int TRV_CRcSLView::isItVELaying() const {
  const TRV_CBarMark* barMark = getBarMark();
  const TRV_CRcBMView* first = barMark != nullptr ? barMark->getViewNr(0) : nullptr;
  return first != nullptr && first->getViewType() == kVE_BM ? 1 : 0;
}

const CString& TRV_CRcSLView::getGroup() const {
  // A result other than 0 proves that there is a bar mark, so the pointer needs no test of its
  // own.
  if (isItVELaying() != 0) return getBarMark()->getGroup();
  return m_Group;
}

int TRV_CRcSLView::isDoubleShear() const {
  // The flag makes this a one-time decision. When the test below fails, m_bDoubleShear keeps its
  // stored value; it is not set to 0.
  if (m_bDoubleShearStillUndefined != 0) {
    const TRV_CRcSoBView* first = getChildNrView(0);
    if (first != nullptr && first->getPartLengthType() == TRV_CRcEnums::kPLArc &&
        std::fabs(first->getShownLength()) > GL_EPS)
      m_bDoubleShear = 1;
    // Cleared even when there is no first set of bars, so later calls answer from the stored value
    // without opening the child again.
    m_bDoubleShearStillUndefined = 0;
  }
  return m_bDoubleShear;
}

int TRV_CRcSLView::equal(const TRV_CRcSLView& other) const {
  // Equality is within GL_EPS and therefore not transitive; it does not suit as a key or as a sort
  // order.
  return gl_equal(getDiameter(), other.getDiameter(), GL_EPS) ? 1 : 0;
}

const TRV_CRcSoBView* TRV_CRcSLView::getChildNrView(int n) const {
  // The range is tested before the list is indexed. An empty laying ends here when callers such as
  // getVE_CM() ask for set 0.
  if (n < 0 || n >= m_ChildIdList.length() || m_ChildIdList[n].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSoBView>(scope, m_ChildIdList[n], AcDb::kForRead, true);
}

void TRV_CRcSLView::initNonGeoSL(const double* diameter, const int* multiplier, const CString* material,
                                 const CString* text, TRV_CRcEnums::LayingType* layingType, int* drawTextBlock,
                                 int* drawAsExtract, AcGeVector3d* exInFwViewDir, int* asSingleBarLay, int* harpLong,
                                 int* doubleShear, short* lenFromVertex) {
  // One call covers all the assignments below and has to stay ahead of them, so that UNDO gets the
  // old description.
  assertWriteEnabled();
  // A generic lambda because the members differ in type. It reads through a const pointer, so the
  // arguments declared non-const are not changed either, and null means that the member keeps its
  // value.
  auto take = [](auto& member, const auto* value) {
    if (value != nullptr) member = *value;
  };
  take(m_Diameter, diameter);
  take(m_Multiplier, multiplier);
  take(m_Material, material);
  take(m_Text, text);
  take(m_LayingType, layingType);
  take(m_DrawTextBlock, drawTextBlock);
  take(m_DrawAsExtract, drawAsExtract);
  take(m_ExInFwViewDir, exInFwViewDir);
  take(m_AsSingleBarLay, asSingleBarLay);
  take(m_HarpLong, harpLong);
  take(m_bDoubleShear, doubleShear);
  take(m_LenFromVertex, lenFromVertex);
}

TRV_CViewObject::BendingSymbol TRV_CRcSLView::getBendingSymbol(int end) const {
  if (end != 0 && end != 1) {
    trvAssertFailed("this && (nr == 0 || nr == 1)", __FILE__, __LINE__);
    return kNoSymbol;
  }
  return static_cast<BendingSymbol>(m_BendingSymbol[end]);
}

// The symbol is stored without a range test; checkDescription() is where a value beyond kLeftDown
// shows up. The write check precedes the index test, so even a rejected index needs the view open
// for write.
void TRV_CRcSLView::setBendingSymbol(int symbol, int end) {
  assertWriteEnabled();
  if (end != 0 && end != 1) {
    trvAssertFailed("this && (nr == 0 || nr == 1)", __FILE__, __LINE__);
    return;
  }
  m_BendingSymbol[end] = symbol;
}

const std::pair<CString, CString>& TRV_CRcSLView::getLabelSubLabel() const {
  const TRV_CBarMark* barMark = getBarMark();
  // The laying's own pair stays stored while a bar mark exists but is not seen through this
  // method. correctPM() and checkDescription() read the own pair directly.
  return barMark != nullptr ? barMark->getLabelSubLabel() : m_LabelSubLabel;
}

int TRV_CRcSLView::drawSetList() const {
  return getNrOfChildren() > 1 && !getLabelSubLabel().first.IsEmpty() ? 1 : 0;
}

void TRV_CRcSLView::addCalcDistTo1stBar(const TRV_CRcSLView* view) {
  // A view that is in no drawing yet also fails this comparison while there is a working drawing,
  // so it is not queued.
  if (view == nullptr || view->database() != acdbHostApplicationServices()->workingDatabase()) return;
  const TRV_CRcEnums::LayingType type = view->getLayingType();
  if (type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 || type == TRV_CRcEnums::kLT_Harp)
    ms_CalcDistTo1stBar.get().insert(const_cast<TRV_CRcSLView*>(view));
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getCalcDistTo1stBar() { return ms_CalcDistTo1stBar.get(); }

void TRV_CRcSLView::clearCalcDistTo1stBar() { ms_CalcDistTo1stBar.get().clear(); }

// Meant to be called for many layings with the same arguments: *found is only ever set to 1, so
// the caller has to start it at 0, and the counts add up. A length of 12.5 with multiplier 2 adds
// 2 to counts[6.25]. Rounding the key to two places lets lengths that differ by less share an
// entry. The full length is returned, not the length per bar.
double TRV_CRcSLView::getVE_CM(int* found, std::map<double, int>* counts) const {
  const TRV_CRcSoBView* first = getChildNrView(0);
  const double length = first != nullptr ? first->getCPRMLength() : 0.0;
  if (length > GL_EPS) {
    if (found != nullptr) *found = 1;
    // A multiplier of 0 would give no length per bar: nothing is counted.
    if (counts != nullptr && m_Multiplier != 0) (*counts)[trv_round(length / m_Multiplier, 2)] += m_Multiplier;
  }
  return length;
}

const TRV_CSpiralData* TRV_CRcSLView::getSpiralData() const {
  // Once there is a bar mark its answer is final, even if it is null. The template is used only
  // for a laying without bar mark.
  if (const TRV_CBarMark* mark = getBarMark()) return mark->getSpiralData();
  return TRV_CBarMark::getStaticSpiralData();
}

CString TRV_CRcSLView::msg4Empty() {
  return "Momentan befinden sich keine Verlegungen ohne zugewiesenen Auszug in der Zeichnung";
}

// Order and numbering are taken over from the bar marks here and in the next methods, so a change
// to their rules changes the numbering of layings as well.
bool TRV_CRcSLView::posSort(const std::pair<CString, CString>& a, const std::pair<CString, CString>& b) {
  return TRV_CBarMark::posSort(a, b);
}

std::pair<CString, CString> TRV_CRcSLView::nextPos(const std::pair<CString, CString>& pos) {
  return TRV_CBarMark::nextPos(pos);
}

std::pair<CString, CString> TRV_CRcSLView::firstPos(const CString& subLabel) {
  return TRV_CBarMark::firstPos(subLabel);
}

void TRV_CRcSLView::newGreatest() { TRV_CBarMark::newGreatest(); }

void TRV_CRcSLView::objectAddedToPM(const TRV_CRcSLView* view) {
  if (view != nullptr && !view->m_ParentId.isNull()) TRV_CBarMark::setGridToBeRedrawnRC(true);
}

void TRV_CRcSLView::objectDeletedFromPM(const TRV_CRcSLView* view) {
  if (view != nullptr && !view->m_ParentId.isNull()) TRV_CBarMark::setGridToBeRedrawnRC(true);
}

void TRV_CRcSLView::destroyPM() { TRV_CPMTraits<TRV_CRcSLView>::destroyPM(); }

int TRV_CRcSLView::correctPM() {
  // A laying with a parent gets its label from there, and one without label has nothing to be
  // filed under; neither is entered.
  if (m_LabelSubLabel.first.IsEmpty() || !m_ParentId.isNull()) return 1;
  TRV_CPM<TRV_CRcSLView>* positions = trv_getNSPM();
  // Asking first keeps repeated calls from entering the same view twice.
  if (positions->contains(this) != 0) return 1;
  // The manager is the working drawing's, so a view of another drawing must not get into it.
  if (database() != nullptr && database() == acdbHostApplicationServices()->workingDatabase() &&
      calcKindOfBlock() == TRV_CNBEnums::kNoBlock)
    positions->add(this);
  return 1;
}

Acad::ErrorStatus TRV_CRcSLView::subClose() {
  // Runs before the base class closes the view, while it can still be told that the view was open
  // for write. A view opened for read cannot have been relabelled and is passed over.
  if (isWriteEnabled() && acdbHostApplicationServices()->workingDatabase() != nullptr)
    trv_getNSPM()->relabelled(this);
  return TRV_CLayingBase::subClose();
}

// The manager's notices are the laying line's own.
void TRV_CPMTraits<TRV_CRcSLView>::objectAddedToPM(const TRV_CRcSLView* object) {
  TRV_CRcSLView::objectAddedToPM(object);
}

void TRV_CPMTraits<TRV_CRcSLView>::objectDeletedFromPM(const TRV_CRcSLView* object) {
  TRV_CRcSLView::objectDeletedFromPM(object);
}

void TRV_CRcSLView::setTurnStVarDir(int turn) {
  assertWriteEnabled();
  m_Extension.m_TurnStVarDir = turn;
}

void TRV_CRcSLView::toggleTurnStVarDir() {
  assertWriteEnabled();
  // Any value other than 0 becomes 0, so a stored 2 toggles to 0 and then to 1.
  m_Extension.m_TurnStVarDir = m_Extension.m_TurnStVarDir != 0 ? 0 : 1;
}

void TRV_CRcSLView::setCreateVersion() {
  assertWriteEnabled();
  m_CreateVersion = kCurrentVersion;
}

// ---- listing ----

void TRV_CRcSLView::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    trvBeep << "\n" << trvLoadString(10759, "Stabstahlverlegung") << endl;
    if (getBarMark() == nullptr) trvBeep << trvLoadString(40188, "") << endl;
    trvBeep << trvLoadString(1224, "Position") << " : " << getLabel() << endl;
    trvBeep << trvLoadString(10035, "Verlegeart") << " : " << layingTypeAsStr(getLayingType()) << ", "
            << getNrOfChildren() << " " << trvLoadString(40189, "") << endl;
    listStylePointAndLayer();
  });
}

// ---- consistency ----

void TRV_CRcSLView::check() const {
  assertThat(TRV_CRcSLView::cast(this) != nullptr, "TRV_CRcSLView::cast(this)", __LINE__);
  if (DebugCheckActive == 0) return;
  // The flag is shared by all set-list views. A check() entered while another is running, even for
  // a different view, therefore ends at the next test instead of nesting.
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  TRV_CLayingBase::check();
  checkDescription();
}

// Each failed condition raises its own box and the tests go on, so one call can report several.
// Nothing is corrected.
void TRV_CRcSLView::checkDescription() const {
  assertThat(m_ViewType == kUndefined || m_ViewType == kSpiral || m_ViewType == kOrig_SL,
             "m_ViewType == kUndefined|| m_ViewType == kSpiral || m_ViewType == kOrig_SL", __LINE__);
  // Written as two comparisons that must both hold, which also rejects a NaN.
  assertThat(m_Diameter >= 0. && m_Diameter < 1000000., "m_Diameter >= 0. && m_Diameter < 1000000.", __LINE__);
  // A multiplier of 0 is permitted, which is why getVE_CM() tests for it before dividing.
  assertThat(m_Multiplier >= 0 && m_Multiplier < 1000000, "m_Multiplier >= 0 && m_Multiplier < 1000000", __LINE__);
  // A laying type added to the enumeration has to be added here too, or every check of such a
  // laying raises the box.
  switch (m_LayingType) {
    case TRV_CRcEnums::kLT_BV1:
    case TRV_CRcEnums::kLT_BV2:
    case TRV_CRcEnums::kLT_BV3:
    case TRV_CRcEnums::kLT_Harp:
    case TRV_CRcEnums::kLT_S1:
    case TRV_CRcEnums::kLT_S1S:
    case TRV_CRcEnums::kLT_Spiral:
    case TRV_CRcEnums::kLT_VE:
    case TRV_CRcEnums::kUndefined:
      break;
    default:
      trvAssertFailed(
          "m_LayingType == kLT_BV1 || m_LayingType == kLT_BV2 || m_LayingType == kLT_Harp || m_LayingType == kLT_BV3 "
          "|| m_LayingType == kLT_S1 || m_LayingType == kLT_S1S || m_LayingType == kLT_Spiral || m_LayingType == "
          "kLT_VE || m_LayingType == kUndefined",
          kSource, __LINE__);
  }
  // Pairs each switch with the text its box shows, so one loop tests them all.
  const std::pair<int, const char*> flags[] = {
      {m_DrawTextBlock, "m_DrawTextBlock ==TRUE || m_DrawTextBlock ==FALSE"},
      {m_DrawAsExtract, "m_DrawAsExtract ==TRUE || m_DrawAsExtract ==FALSE"},
      {m_AsSingleBarLay, "m_AsSingleBarLay ==TRUE || m_AsSingleBarLay ==FALSE"},
      {m_NoRealWorldDraw, "m_NoRealWorldDraw ==TRUE || m_NoRealWorldDraw ==FALSE"},
      {m_Alignment, "m_Alignment ==TRUE || m_Alignment ==FALSE"},
      {m_HarpLong, "m_HarpLong ==TRUE || m_HarpLong ==FALSE"},
      {m_bDoubleShear, "m_bDoubleShear ==TRUE || m_bDoubleShear ==FALSE"},
      {m_bDrawPartLenDim, "m_bDrawPartLenDim ==TRUE || m_bDrawPartLenDim ==FALSE"},
      {m_bDrawGroupLine, "m_bDrawGroupLine ==TRUE || m_bDrawGroupLine ==FALSE"},
      {m_DrawNrOfBars, "m_bDrawNrOfBars ==TRUE || m_bDrawNrOfBars ==FALSE"},
      {m_bDoubleShearStillUndefined,
       "m_bDoubleShearStillUndefined ==TRUE || m_bDoubleShearStillUndefined ==FALSE"}};
  for (const auto& [value, text] : flags) assertThat(isFlag(value), text, __LINE__);
  assertThat(m_LenFromVertex >= -1, "m_LenFromVertex >=-1", __LINE__);
  assertThat(m_CreateVersion >= 0, "m_CreateVersion >= 0", __LINE__);
  assertThat(m_ConnectedTo == AcDbObjectId::kNull, "m_ConnectedTo == AcDbObjectId::kNull", __LINE__);
  // The range test takes the place of single comparisons and holds only while the symbols between
  // kNoSymbol and kLeftDown are numbered without gaps.
  for (int symbol : m_BendingSymbol)
    assertThat(symbol >= kNoSymbol && symbol <= kLeftDown,
               "m_BendingSymbol[i] == kNoSymbol || m_BendingSymbol[i] == kUpBending || m_BendingSymbol[i] == "
               "kDownBending || m_BendingSymbol[i] == kRightDown || m_BendingSymbol[i] == kLeftDown",
               __LINE__);
  // The marker for a distance not yet computed, -FLT_MAX, lies far below the permitted range and
  // needs its own test. A distance of 0.25 passes by the range, and 2000000 fails both.
  assertThat(gl_equal(m_DistTo1stBar, -FLT_MAX, GL_EPS) || (m_DistTo1stBar > -1000000. && m_DistTo1stBar < 1000000.),
             "EQUAL ( m_DistTo1stBar, -FLT_MAX, GL_EPS ) || (m_DistTo1stBar > -1000000. && (m_DistTo1stBar < "
             "1000000.))",
             __LINE__);
  // Counterpart of the constructor, which stores the group as sub-label in this mode; a label
  // given while the group is empty shows up here.
  if (TRV_CModuleState::getTRVU_Active() != 0 && !m_LabelSubLabel.first.IsEmpty())
    assertThat(!m_LabelSubLabel.second.IsEmpty(), "m_LabelSubLabel.second != _T(\"\")", __LINE__);
  // A laying may only hang below a bar mark whose SM type is empty; without a bar mark there is
  // nothing to test.
  if (const TRV_CBarMark* barMark = getBarMark())
    assertThat(barMark->getSMType().IsEmpty(), "pBarMark->getSMType() == _T(\"\")", __LINE__);
}
