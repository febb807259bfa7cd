/*
 * Shows a closed outline with a text that is worked out anew at each drawing: commonDraw asks
 * getText2Draw for the words, which opens the collected layings for their lengths, and
 * getPtText2Draw for the place. The frame stores only the ids of its layings, so a changed laying
 * shows at the next drawing without any update here. Raw frame pointers are held in static sets
 * for each drawing, which is why destruction, opening for write and closing all report to them.
 * The check methods compare this state with the database and change nothing in the frame.
 */
#include "TRV_CCPRMFrame.h"

#include <iterator>
#include <map>

#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "AcGiContext.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "TRV_CCPRMEntity_impl.h"
#include "TRV_CCPRMLaying.h"
#include "TRV_CModuleState.h"
#include "TRV_CRcParam.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_rcstyles.h"

// Produces the base's operations here once; the header's extern template keeps other sources from
// instantiating them, so without this line they would fail to link.
template class TRV_CCPRMEntity<TRV_CCPRMFrame>;

HOST_RX_DEFINE_MEMBERS(TRV_CCPRMFrame);
HOST_RX_DEFINE_RXINIT(TRV_CCPRMFrame, AcDbPolyline, 25, 76, 0, "TRV_B_CPRMFRAME", "VEDEDERI_ROD");

TRV_CCPRMFrameSets TRV_CCPRMFrame::ms_AllCPRMFramesMDI TRV_INIT_RC_GLOBAL(1);
// Stays null until the companion calls setProtExt, and the inherited editing operations test it at
// each call.
TRV_CCPRMFrame2ARX* TRV_CCPRMFrame::ms_pProtExt = nullptr;
TRV_CCPRMFrameContextMenu* TRV_CCPRMFrame::ms_pCPRMFrameContextMenu = nullptr;

TRV_CCPRMFrame::TRV_CCPRMFrame() = default;

TRV_CCPRMFrame::TRV_CCPRMFrame(const AcDbPolyline& outline, const CString& detail) : m_strDetail(detail) {
  trv_copyPoly(outline, *this);
  // Closing comes after the copy, so that an open outline also ends up closed. The constructor
  // does not enter the frame into a set; that takes a call of addToFrameList.
  setClosed(Adesk::kTrue);
  calcIsInABlock();
}

// No set may keep a destroyed frame, whichever drawing it was entered for.
TRV_CCPRMFrame::~TRV_CCPRMFrame() {
  ms_AllCPRMFramesMDI.forget(this);
  TRV_CCPRMLaying::ms_Collected4Redraw.forget(this);
}

// ---- lengths ----

double TRV_CCPRMFrame::layingLength(const AcDbObjectId& id, const AcGiCommonDraw* draw) const {
  // The scope uses the frame's own drawing, which need not be the working one, and stays alive
  // until the laying has given its length.
  TRV_DAVTransactionManager scope(database());
  const TRV_CCPRMLaying* laying = trvGetObject<TRV_CCPRMLaying>(scope, id, AcDb::kForRead, false, 1);
  // A laying that no longer opens counts nothing.
  return laying != nullptr ? laying->getLength(draw, 1, 1) : 0.0;
}

double TRV_CCPRMFrame::getLengthOfAllLayings(const AcGiCommonDraw* draw) const {
  double sum = 0.0;
  for (const AcDbObjectId& id : m_AddedCPRMLayings) sum += layingLength(id, draw);
  return sum;
}

void TRV_CCPRMFrame::getLengthOfEveryLaying(std::list<double>& lengths, const AcGiCommonDraw* draw) const {
  // A laying that does not open still adds its 0, so in a list that was empty before, the
  // positions match the indexes of getLayingNr.
  for (const AcDbObjectId& id : m_AddedCPRMLayings) lengths.push_back(layingLength(id, draw));
}

CString TRV_CCPRMFrame::getStrLengthsDemerged(const AcGiCommonDraw* draw) const {
  // Grouped by text, in the texts' byte order: 10.50 comes before 9.00.
  std::map<CString, int> counts;
  for (const AcDbObjectId& id : m_AddedCPRMLayings) {
    CString text;
    // Rounding comes before grouping: 2.498 and 2.501 both become "2.50" and are shown as
    // "2*2.50". A laying that does not open appears as "0.00".
    text.Format("%.2f", layingLength(id, draw));
    ++counts[text];
  }
  CString joined;
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (it != counts.begin()) joined += "+";
    if (it->second > 1) {
      CString count;
      count.Format("%d*", it->second);
      joined += count;
    }
    joined += it->first;
  }
  return joined;
}

CString TRV_CCPRMFrame::getText2Draw(AcGiCommonDraw* draw) const {
  const TRV_CRcParam* params = TRV_CRcParam::instance();
  CString text;
  // A null draw or context counts as not plotting, so callers outside a drawing get the full text
  // with lengths.
  if (params != nullptr && params->getCPRMShowFrame() == 0 && draw != nullptr && draw->context() != nullptr &&
      draw->context()->isPlotGeneration()) {
    text.Format("%s", static_cast<const char*>(m_strDetail));
    return text;
  }
  CString lengths;
  // Layings of 2.50, 2.50 and 4.10 give "2*2.50+4.10" when demerged and "9.10" otherwise. Without
  // parameters the sum is used.
  if (params != nullptr && params->getCPRMSumDemerge() != 0)
    lengths = getStrLengthsDemerged(draw);
  else
    lengths.Format("%.2f", getLengthOfAllLayings(draw));
  const CString unit = trvLoadString(320, "lfdm");
  text.Format("%s, %s %s", static_cast<const char*>(m_strDetail), static_cast<const char*>(lengths),
              static_cast<const char*>(unit));
  return text;
}

void TRV_CCPRMFrame::getPtText2Draw(AcGiCommonDraw* /*draw*/, AcGePoint3d& position, AcGeVector3d& direction) const {
  AcDbExtents extents;
  // The polyline's extents are asked for by name: the frame's own override measures what is drawn,
  // text included, and would lead back here.
  TRV_ASSERT(AcDbPolyline::getGeomExtents(extents) == Acad::eOk);
  // An outline from (0,0) to (10,5) with the offset (0,0.5,0) puts the text at (0,5.5,0). The
  // corner follows the world axes, while the direction turns in the outline's plane: with normal
  // (0,0,1), angle 0 gives (1,0,0) and a quarter turn (0,1,0).
  position = AcGePoint3d(extents.minPoint().x, extents.maxPoint().y, extents.minPoint().z) + m_vecToBlock;
  direction = trv_GetArbitraryXAxis(normal()).rotateBy(m_Angle4Block, normal());
}

const TRV_CCPRMLaying* TRV_CCPRMFrame::getLayingNr(unsigned i) const {
  // Tested first, because std::next past the end of a set is undefined. The step walks the set, so
  // a loop over all indexes costs more than one over getAddedCPRMLayings.
  if (i >= m_AddedCPRMLayings.size()) return nullptr;
  const AcDbObjectId& id = *std::next(m_AddedCPRMLayings.begin(), i);
  if (id.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CCPRMLaying>(scope, id, AcDb::kForRead, true, 1);
}

void TRV_CCPRMFrame::addCPRMLaying(const AcDbObjectId& id) {
  // The frame must be open for write, and the host records its state for undo before the set
  // changes. An id already present is not added twice.
  assertWriteEnabled();
  m_AddedCPRMLayings.insert(id);
}

void TRV_CCPRMFrame::removeCPRMLaying(const AcDbObjectId& id) {
  assertWriteEnabled();
  m_AddedCPRMLayings.erase(id);
}

// ---- the frame sets ----

const std::set<TRV_CCPRMFrame*>& TRV_CCPRMFrame::getAllCPRMFrames() { return ms_AllCPRMFramesMDI.get().frames(); }

void TRV_CCPRMFrame::addToFrameList(TRV_CCPRMFrame* frame) {
  // Relies on the stored block flag, so calcIsInABlock has to run before this once the frame has
  // its owner.
  if (frame != nullptr && frame->isInABlock() == 0) ms_AllCPRMFramesMDI.get(frame->database()).insert(frame);
}

void TRV_CCPRMFrame::deleteFromFrameList(TRV_CCPRMFrame* frame) {
  // The set is chosen by the frame's present drawing, so this must run while the frame still
  // belongs to the one it was entered for. The block flag is not asked, so a frame whose flag has
  // changed since can still be taken out.
  if (frame != nullptr) ms_AllCPRMFramesMDI.get(frame->database()).erase(frame);
}

TRV_CCPRMFrame* TRV_CCPRMFrame::existFrameWithSameDetail(const TRV_CCPRMFrame* frame) {
  if (frame == nullptr) return nullptr;
  for (TRV_CCPRMFrame* held : ms_AllCPRMFramesMDI.live(frame->database()))
    if (held->m_strDetail.Compare(frame->m_strDetail) == 0) return held;
  return nullptr;
}

// The index places a frame by its outline as it was when the index was built: one that is
// opened for write may move, so the index goes and the next is built with the frame tested in
// full while it stays open; its close drops that index in turn.
Acad::ErrorStatus TRV_CCPRMFrame::subOpen(AcDb::OpenMode mode) {
  // Done before the base opens the frame and whatever that returns; a refused open costs only a
  // rebuild of the index.
  if (mode == AcDb::kForWrite) ms_AllCPRMFramesMDI.invalidate(database());
  return TRV_CCPRMEntity<TRV_CCPRMFrame>::subOpen(mode);
}

Acad::ErrorStatus TRV_CCPRMFrame::subClose() {
  // The write state must be asked before the base closes the frame, as it is gone afterwards.
  if (isWriteEnabled()) ms_AllCPRMFramesMDI.invalidate(database());
  return TRV_CCPRMEntity<TRV_CCPRMFrame>::subClose();
}

// ---- consistency ----

namespace {

// Shared by all frames, not kept per frame, so a check set off from within another one meets the
// same flag.
bool s_CheckRunning = false;

}  // namespace

void TRV_CCPRMFrame::check() const {
  if (DebugCheckActive == 0 || database() == nullptr ||
      database() != acdbHostApplicationServices()->workingDatabase())
    return;
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  assertInvariant(m_strDetail != CString() || objectId().isNull(),
                  "m_strDetail != CString() || objectId() == AcDbObjectId::kNull", __LINE__);
  // The range is half open: a full turn must be stored as 0, and a quarter turn clockwise as three
  // quarters of GL_2PI.
  assertInvariant(m_Angle4Block >= 0. && m_Angle4Block < GL_2PI, "m_Angle4Block >= 0. && m_Angle4Block < M_2PI",
                  __LINE__);
  assertInvariant(trvDBGChk(m_vecToBlock) != 0, "trvDBGChk(m_vecToBlock)", __LINE__);
  if (!isNewObject()) checkLayings();
  checkFrameSet();
}

void TRV_CCPRMFrame::checkLayings() const {
  TRV_DAVTransactionManager scope(database());
  for (const AcDbObjectId& id : m_AddedCPRMLayings) {
    const TRV_CCPRMLaying* laying = trvGetObject<TRV_CCPRMLaying>(scope, id, AcDb::kForRead, false, 1);
    assertInvariant(laying != nullptr && laying->objectId() == id && !laying->isErased() &&
                        laying->database() == database(),
                    "pCPRMLaying && pCPRMLaying->objectId() == *iter && pCPRMLaying->isErased() == Adesk::kFalse && "
                    "pCPRMLaying->database() == database()",
                    __LINE__);
  }
}

void TRV_CCPRMFrame::checkFrameSet() const {
  bool found = false;
  for (const TRV_CCPRMFrame* held : ms_AllCPRMFramesMDI.get(database())) {
    assertInvariant(held != nullptr, "pCPRMFrame", __LINE__);
    // A failed assertInvariant returns, so a null entry must be skipped here before the next
    // checks use it.
    if (held == nullptr) continue;
    found = found || held == this;
    assertInvariant(held->isNewObject() || !held->isErased(), "pCPRMFrame->isErased() == Adesk::kFalse", __LINE__);
    assertInvariant(database() == nullptr || held->database() == database(),
                    "!database() || pCPRMFrame->database() == database()", __LINE__);
  }
  // Absence from the set counts only for a frame that is resident, neither erased nor new, and in
  // the current drawing.
  assertInvariant(found || objectId().isNull() || isErased() || isNewObject() || database() == nullptr ||
                      database() != acdbCurDwg(),
                  "bFound || objectId() == AcDbObjectId::kNull || isErased() || isNewObject() || database() == NULL || "
                  "database() != acdbCurDwg()",
                  __LINE__);
}

// ---- drawing ----

void TRV_CCPRMFrame::fillTextStyle(AcGiTextStyle& style, const AcGiCommonDraw* draw, const TRV_CStyleText& text) {
  // A text style that cannot be loaded leaves the host's default; the size is
  // set anyway.
  try {
    trv_fromAcDbTextStyle(style, text.m_Textstyle);
    style.loadStyleRec();
  } catch (...) {
  }
  style.setTextSize(getScaledTextSize(draw, 1.0, text.m_Height) / TRV_CModuleState::getBMGridVPCorrect());
}

void TRV_CCPRMFrame::setTextTraits(AcGiCommonDraw* draw, const TRV_CStyleText& text) {
  if (draw == nullptr) return;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(static_cast<Adesk::UInt16>(text.m_Color));
  traits.setLineWeight(text.m_LineWeight);
}

void TRV_CCPRMFrame::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
  if (viewInterface != nullptr && viewInterface->drawVeto() != 0) return;
  // The outline is never plotted.
  if (draw->context() == nullptr || !draw->context()->isPlotGeneration()) trv_CommonDrawPline(draw, *this, -1);
  // Outside the working drawing, or without a database, only the outline appears; the layings are
  // then not opened for their lengths.
  if (database() == nullptr || database() != acdbHostApplicationServices()->workingDatabase()) return;
  const CString text = getText2Draw(draw);
  // Set after the outline is drawn, since traits act on what follows: the text's colour and
  // lineweight must not reach the outline.
  setTextTraits(draw, m_StyleText);
  AcGiTextStyle style;
  fillTextStyle(style, draw, m_StyleText);
  // The exact comparison works because a float value converts to double unchanged. Placement must
  // precede getPtText2Draw, which would otherwise add the huge unset offset. A text size of 2.5
  // gives an offset of 0.625, and later drawings at another scale keep it.
  if (m_vecToBlock.x == -FLT_MAX && m_vecToBlock.y == -FLT_MAX && m_vecToBlock.z == -FLT_MAX) {
    // The first drawing places the text; stored without a write open, like a
    // display state.
    m_vecToBlock = AcGeVector3d(0.0, style.textSize() / 4.0, 0.0);
  }
  AcGePoint3d position;
  AcGeVector3d direction;
  getPtText2Draw(draw, position, direction);
  trv_CommonDrawText(draw, position, normal(), direction, text, -1, 0, style);
}
