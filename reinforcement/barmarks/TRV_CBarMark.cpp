/*
 * Builds and tears down a bar mark, works out its bending-roll radius, sets its label and
 * stirrup-mesh texts, and tests its data. Construction copies the bar data first, because getDBR
 * then needs the diameter and material to settle the radius. Destruction takes the mark out of the
 * position managers before its spiral data goes. Besides its own fields the code uses state shared
 * between marks: the companion interfaces in TRV_CModuleState, the drawing's spiral template and
 * the flag of the running check.
 */
#include "TRV_CBarMark.h"

#include "AcUt.h"
#include "TRV_CModuleState.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMStVar.h"
#include "TRV_CRcParam.h"
#include "TRV_CSpiralData.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_linksread.h"
#include "trv_modelservices.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"

HOST_RX_DEFINE_MEMBERS(TRV_CBarMark);
HOST_RX_DEFINE_RXINIT(TRV_CBarMark, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_BARMARK", "VEDEDERI_ROD");

// A reference to the module state's pointer, so setProtExt changes that pointer itself and the two
// cannot differ.
TRV_CBarMark2ARX*& TRV_CBarMark::ms_pProtExt = TRV_CModuleState::ms_pBarMarkProtExt;

namespace {

constexpr const char* kSource = "barmarkdbx";
// M_2PI + GL_EPS as the check compares it.
constexpr double kTurnBound = 6.283185307401631;
// A bar-mark check runs once at a time, module-wide.
bool s_CheckRunning = false;

bool isSpiral(TRV_CNBEnums::ShapeForm form) { return form == 12 || form == 38; }

// The line is passed in by the caller, since __LINE__ used in here would be the same for every
// test.
void assertThat(bool condition, const char* text, int line) {
  if (!condition) trvAssertFailed(text, kSource, line);
}

}  // namespace

TRV_CBarMark::TRV_CBarMark(const TRV_CExGeoAdds& geo, const TRV_CExDimAdds& dim, double bendAngle,
                           const CString& material, const CString& comment, short addNumber,
                           TRV_CNBEnums::KindOfBlock kind, TRV_CRcBMStVar* table, double bendingRadius)
    : TRV_CRcBase(this, kind),
      m_GeoData(geo),
      m_DimData(dim),
      m_Material(material),
      m_Comment(comment),
      m_AddNumber(addNumber),
      m_BendingRadius(bendingRadius),
      m_BendAngle(bendAngle) {
  {
    TRV_DAVTransactionManager scope(database());
    // With the default kUnset, getDBR asks the companion for the radius. Without a companion it
    // answers 0, so a mark with a shape stores 0 here instead of keeping kUnset.
    if (getShape() != kNoShape) m_BendingRadius = getDBR();
  }
  if (table != nullptr) m_StVarId = table->objectId();
  if (isSpiral(getShape())) takeSpiralTemplate();
  m_Group = TRV_CRcParam::instance()->getActualGroup();
  // Gives the mark a sub-label from the start; check wants one beside a non-empty label in this
  // mode.
  if (TRV_CModuleState::getTRVU_Active()) m_LabelSubLabel.second = m_Group;
}

// The drawing's spiral template serves exactly one construction.
void TRV_CBarMark::takeSpiralTemplate() {
  // Held by reference, so that clearing it below empties the drawing's own slot.
  TRV_CSpiralData*& spiralTemplate = getStaticSpiralData();
  if (spiralTemplate == nullptr) return;
  m_pSpiralData = new TRV_CSpiralData(this);
  *m_pSpiralData = *spiralTemplate;
  // Follows the assignment, so the owner is this mark whatever the copy brought along.
  m_pSpiralData->setOwner(this);
  delete spiralTemplate;
  // Without this the next spiral mark would copy from freed memory.
  spiralTemplate = nullptr;
}

TRV_CBarMark::~TRV_CBarMark() {
  trvForgetLinksRead(this);
  // With no working database both managers are left alone; the links and the spiral data are still
  // released.
  if (acdbHostApplicationServices()->workingDatabase() != nullptr) {
    TRV_CPM<TRV_CBarMark>* positions = trv_RcEnginePM();
    if (positions->isRegistered(this)) {
      positions->remove(this);
      setAskForLike(0);
    }
    // A stirrup-mesh mark registers in the mesh-bar manager, which must not keep it either.
    trv_getPM()->remove(this);
  }
  delete m_pSpiralData;
}

void TRV_CBarMark::setLabelSubLabel(const TRV_LabelPair& label) {
  // Must precede the change: it requires the mark to be open for write and lets undo record the
  // old state.
  assertWriteEnabled();
  m_LabelSubLabel = trvTrimmedLabel(label);
}

void TRV_CBarMark::setSMTypeDBX(const CString& type) {
  assertWriteEnabled();
  m_SMType = type;
}

void TRV_CBarMark::setSMText(const CString& text) {
  assertWriteEnabled();
  m_SMText = text;
}

CString TRV_CBarMark::getSMTypeNoNaked() const { return m_SMType + (m_SMLong ? "-B" : "-BT"); }

CString TRV_CBarMark::getNakedType() const { return makeNakedSMType(m_SMType); }

// A bending label on the original view wins over the stored radius. A negative stored radius is
// first replaced by the companion's answer, which stays in the member, so later calls ask again
// only if it is negative or deleteBendingRadius has reset it.
double TRV_CBarMark::getDBR() {
  const TRV_BMViewServices& views = trvBMViewServices();
  const TRV_CRcBMView* view = getBMOrig();
  const TRV_CRcBending* label = view != nullptr ? views.getAdditionBendSym(*view) : nullptr;
  if (m_BendingRadius < 0.0 && TRV_CModuleState::getViewProtExt() != nullptr)
    m_BendingRadius = TRV_CModuleState::getViewProtExt()->bendingRollRadius(getDiameter(), m_Material, 0);
  // A bending label on the drawing names the roll as a multiple of the diameter (mm).
  const double radius = label != nullptr ? getDiameter() * views.getBendingFactor(*label) / 2000.0 : m_BendingRadius;
  // An unset radius is answered as 0, while the member itself stays negative.
  return radius > 0.0 ? radius : 0.0;
}

// The comparison of the 3D bars of further views with the first view needs the views' 3D
// bar geometry, which the bar-mark views do not offer yet; the rest is tested here.
void TRV_CBarMark::check() const {
  DebugCheckActive = 1;
  const TRV_CCheckScope running(s_CheckRunning);
  // A check entered while another mark's check is running ends here without testing anything.
  if (!running.runs()) return;
  const int longInfo = getLongInfo();
  const int askForLike = getAskForLike();
  assertThat(longInfo == TRUE || longInfo == FALSE, "ms_LongInfo == TRUE || ms_LongInfo == FALSE", __LINE__);
  assertThat(askForLike == TRUE || askForLike == FALSE, "ms_AskForLike == TRUE || ms_AskForLike == FALSE",
             __LINE__);
  assertThat(m_AddNumber >= 0, "m_AddNumber >= 0", __LINE__);
  // Either a length, with GL_EPS of slack below zero, or the unset value: -0.5 fails, kUnset
  // passes.
  assertThat((m_VECurrentMeter > -GL_EPS && m_VECurrentMeter < FLT_MAX) || gl_equal(m_VECurrentMeter, kUnset, 1.),
             "(m_VECurrentMeter > -GL_EPS && m_VECurrentMeter < FLT_MAX) || EQUAL ( m_VECurrentMeter, -FLT_MAX, 1. )",
             __LINE__);
  assertThat((m_VELapLength > -GL_EPS && m_VELapLength < FLT_MAX) || gl_equal(m_VELapLength, kUnset, 1.),
             "( m_VELapLength > -GL_EPS && m_VELapLength < FLT_MAX) || EQUAL ( m_VELapLength, -FLT_MAX, 1. )",
             __LINE__);
  assertThat((m_VECPRMAddition > -GL_EPS && m_VECPRMAddition < FLT_MAX) || gl_equal(m_VECPRMAddition, kUnset, 1.),
             "( m_VECPRMAddition > -GL_EPS && m_VECPRMAddition < FLT_MAX) || EQUAL ( m_VECPRMAddition, -FLT_MAX, 1. )",
             __LINE__);
  // Unlike the lengths above, the radius gets no slack below zero.
  assertThat(m_BendingRadius >= 0. || gl_equal(m_BendingRadius, kUnset, GL_EPS),
             "m_BendingRadius >= 0. || EQUAL ( m_BendingRadius, -FLT_MAX, GL_EPS)", __LINE__);
  assertThat(m_bDisplayComment == Adesk::kTrue || m_bDisplayComment == Adesk::kFalse,
             "m_bDisplayComment == Adesk::kTrue || m_bDisplayComment == Adesk::kFalse", __LINE__);
  assertThat(m_bShowInBendinglist == Adesk::kTrue || m_bShowInBendinglist == Adesk::kFalse,
             "m_bShowInBendinglist == Adesk::kTrue || m_bShowInBendinglist == Adesk::kFalse", __LINE__);
  assertThat(m_SMLong == Adesk::kTrue || m_SMLong == Adesk::kFalse,
             "m_SMLong == Adesk::kTrue || m_SMLong == Adesk::kFalse", __LINE__);
  // Tested twice, as it always was.
  for (int twice = 0; twice < 2; ++twice)
    assertThat(gl_equal(m_SMLength, kUnset, GL_EPS) || m_SMLength > GL_EPS,
               "EQUAL(m_SMLength, -FLT_MAX, GL_EPS) || m_SMLength > GL_EPS", __LINE__);
  // Radians from 0 to one full turn; only the upper end has a tolerance, so a slightly negative
  // angle fails.
  assertThat(m_RotateXAxis >= 0. && m_RotateXAxis <= kTurnBound, "m_RotateXAxis >= 0. && m_RotateXAxis <= M_2PI+GL_EPS",
             __LINE__);
  assertThat(m_RotateYAxis >= 0. && m_RotateYAxis <= kTurnBound, "m_RotateYAxis >= 0. && m_RotateYAxis <= M_2PI+GL_EPS",
             __LINE__);
  getHookValues().check();
  TRV_CRcBase::check();
  if (TRV_CModuleState::getTRVU_Active() && !m_LabelSubLabel.first.IsEmpty())
    assertThat(!m_LabelSubLabel.second.IsEmpty(), "m_LabelSubLabel.second != _T(\"\")", __LINE__);
}
