// The view-object base: construction, placement, additions, the consistency check, the LIST
// lines and the per-drawing state. The record part is in TRV_CViewObject_record.cpp.
#include "TRV_CViewObject.h"

#include <cfloat>
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "AcGePoint2d.h"
#include "TRV_CAdditions.h"
#include "TRV_CDocData.h"
#include "TRV_CRcBMView.h"
#include "TRV_COStream.h"
#include "TRV_CSimpleDocLockDBX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

// Builds a view on top of AcDbPolyline and keeps its placement, its links to additions and the
// lists shared by the views of one drawing. The constructor puts two vertices at the insert point;
// initGeoVO later replaces single parts of the placement and moves only vertices still marked as
// unplaced. The shared lists sit in function-local statics keyed by drawing, and the redraw queue
// holds raw view pointers, so the destructor has to take the view out. check() tests the ranges
// the placement must keep and then passes on to each addition it can open.
TRV_CViewObjectContextMenu* TRV_CViewObject::ms_pViewObjectContextMenu = nullptr;

namespace {

constexpr const char* kSource = "viewobjdbx";

// One flag serves all views, not one per view: check() hands it to its scope object and leaves at
// once when that scope does not run.
bool s_CheckRunning = false;

// Reports a failed condition and returns, so the caller goes on and one check can report several
// failures.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

// The views to regenerate after the command, per drawing. Looking a drawing up does not
// make an entry for it: a view destroyed with its drawing must not bring the entry back.
class RedrawQueues : public TRV_CDocData<std::set<TRV_CViewObject*>> {
 public:
  // A null database stands for the working drawing. The lookup uses the map's find, and the null
  // answer tells the caller that nothing was ever queued there.
  std::set<TRV_CViewObject*>* find(AcDbDatabase* db) {
    if (db == nullptr) db = acdbHostApplicationServices()->workingDatabase();
    auto found = map().find(db);
    return found == map().end() ? nullptr : &found->second;
  }
};

RedrawQueues& redrawAfterCommand() {
  static RedrawQueues views;
  return views;
}

TRV_CDocData<AcDbObjectIdArray>& transformList() {
  static TRV_CDocData<AcDbObjectIdArray> ids;
  return ids;
}

TRV_CDocData<std::set<AcDbEntity*>>& offsetObjects() {
  static TRV_CDocData<std::set<AcDbEntity*>> entities;
  return entities;
}

// -DBL_MAX marks a vertex coordinate that is not placed yet.
bool unplaced(double coordinate) {
  // The mark itself gives a difference of 0 and passes the first test. At this magnitude
  // neighbouring doubles lie far more than GL_EPS apart, so the second test allows a relative
  // difference for a mark changed by rounding. A coordinate of 0.0 differs by DBL_MAX and counts
  // as placed.
  const double mark = -DBL_MAX;
  const double diff = std::fabs(coordinate - mark);
  return diff <= GL_EPS || (coordinate != 0.0 && diff <= std::fabs(coordinate) * GL_EPS * 0.01);
}

}  // namespace

// Both angles are stored as given, so the caller must pass them within the range that check()
// asserts. A vertex that cannot be added is reported and construction continues.
TRV_CViewObject::TRV_CViewObject(TRV_CRcBase* owner, ViewType viewType, const AcGePoint3d& insert, double angle,
                                 double anglePoly, TRV_CNBEnums::KindOfBlock kind)
    : m_InsertPt(insert),
      m_Angle(angle),
      m_AnglePoly(anglePoly),
      m_ViewType(viewType),
      m_KindOfBlock(kind),
      m_pRcBase(owner) {
  m_AdditionsIdList.setGrowLength(8);
  for (unsigned i = 0; i < 2; ++i) {
    const Acad::ErrorStatus es = trvAddVertexAt(*this, i, insert, 0.0, -1.0, -1.0);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  }
  // The secondary-scale correction at the insert point comes from the mesh services; before
  // the mesh field installed them a view is drawn at the correction 1.
  if (ms_FrameServices.getNM != nullptr) m_nmCorrection = ms_FrameServices.getNM(insert, 1.0, this, nullptr);
  // kNoBlock also means that the caller does not know; a kStdBlock passed in is kept without a
  // lookup.
  if (kind == TRV_CNBEnums::kNoBlock) calcKindOfBlock();
}

TRV_CViewObject::TRV_CViewObject(ViewType viewType)
    : TRV_CViewObject(nullptr, viewType, AcGePoint3d::kOrigin, 0.0, 0.0, TRV_CNBEnums::kNoBlock) {}

// The redraw queue never keeps a destroyed view.
TRV_CViewObject::~TRV_CViewObject() {
  // Views are queued only under the drawing they belong to, so their own database is the right key
  // for finding them again.
  if (std::set<TRV_CViewObject*>* queue = redrawAfterCommand().find(database())) queue->erase(this);
}

const CString& TRV_CViewObject::getLabel() const {
  // The result is a reference, so the empty string must outlive the call; one static serves all
  // views.
  static const CString none;
  return none;
}

// The call is virtual: a subclass that overrides only getLabel answers the same text here.
const CString& TRV_CViewObject::getSubLabel() const { return getLabel(); }

const std::pair<CString, CString>& TRV_CViewObject::getLabelSubLabel() const {
  static const std::pair<CString, CString> none;
  return none;
}

Acad::ErrorStatus TRV_CViewObject::getPointAt(unsigned int index, AcGePoint3d& point) const {
  const TRV_CRcBMView* view = TRV_CRcBMView::cast(this);
  if (view == nullptr || !view->isA3DBar()) return AcDbPolyline::getPointAt(index, point);
  const AcGePolyline3d& bar = view->get3DBarData();
  // Checked here because the control points are read directly, past the polyline's own index
  // check. A bar with 4 points accepts 0 to 3.
  if (index >= static_cast<unsigned int>(bar.numControlPoints())) return Acad::eInvalidInput;
  point = bar.controlPointAt(static_cast<int>(index));
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CViewObject::getPointAt(unsigned int index, AcGePoint2d& point) const {
  const TRV_CRcBMView* view = TRV_CRcBMView::cast(this);
  if (view == nullptr || !view->isA3DBar()) return AcDbPolyline::getPointAt(index, point);
  AcGePoint3d spatial;
  // Going through the 3D form gives both overloads the same index rule; on an error the caller's
  // point stays untouched.
  const Acad::ErrorStatus es = getPointAt(index, spatial);
  if (es == Acad::eOk) point.set(spatial.x, spatial.y);
  return es;
}

void TRV_CViewObject::initGeoVO(const AcGePoint3d* insert, const double* angle, const AcGeVector3d* normal,
                                const double* anglePoly) {
  if (insert != nullptr) {
    m_InsertPt = *insert;
    for (unsigned i = 0; i < numVerts(); ++i) {
      AcGePoint3d point;
      // The qualified call reads the polyline's stored vertices even when the view holds a 3D bar,
      // whose control points getPointAt would answer instead.
      if (AcDbPolyline::getPointAt(i, point) != Acad::eOk) continue;
      // One marked coordinate is enough to move the whole vertex. Vertices already placed stay
      // where they are, so a new insert point does not shift existing geometry.
      if (unplaced(point.x) || unplaced(point.y) || unplaced(point.z)) {
        const Acad::ErrorStatus es = trvSetPointAt(*this, i, *insert);
        if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
      }
    }
  }
  // Only this angle goes through trv_wmod. The polyline angle below is stored as given, so the
  // caller must bring it into the range that check() asserts.
  if (angle != nullptr) m_Angle = trv_wmod(*angle);
  if (normal != nullptr) setNormal(*normal);
  if (anglePoly != nullptr) m_AnglePoly = *anglePoly;
}

TRV_CNBEnums::KindOfBlock TRV_CViewObject::calcKindOfBlock() {
  const char* owner = trv_BlockTable(this);
  if (owner == nullptr) return m_KindOfBlock;
  const CString name(owner);
  // The whole name is compared without regard to case: "*MODEL_SPACE" gives kNoBlock, a block
  // named "Wall" gives kStdBlock.
  const bool layout = name.CompareNoCase("*Model_Space") == 0 || name.CompareNoCase("*Paper_Space") == 0;
  m_KindOfBlock = layout ? TRV_CNBEnums::kNoBlock : TRV_CNBEnums::kStdBlock;
  return m_KindOfBlock;
}

int TRV_CViewObject::isTextBlockNeeded(int index, const AcGiCommonDraw* draw) const {
  // getNeeded indexes its array without a test, so an index outside 0 to 5 must stop here and
  // counts as not needed.
  if (index < 0 || index >= TRV_CTextBlockVecs::kNrOfLines) return 0;
  return getTextBlockVecs(draw).getNeeded(index);
}

// ---- additions ----

const TRV_CAdditions* TRV_CViewObject::getAddNr(int index) const {
  // The order matters: the id is read only after the index is known to lie inside the list.
  if (index < 0 || index >= m_AdditionsIdList.length() || m_AdditionsIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CAdditions>(scope, m_AdditionsIdList[index], AcDb::kForRead, true, 1);
}

TRV_CAdditions* TRV_CViewObject::getAddNrNc(int index) {
  if (index < 0 || index >= m_AdditionsIdList.length() || m_AdditionsIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CAdditions>(scope, m_AdditionsIdList[index], AcDb::kForWrite, false, 1);
}

void TRV_CViewObject::redrawAdditions() {
  // Nothing is done for a view without an id, during undo or redo, or while the companion
  // application is not loaded.
  if (objectId().isNull() || TRV_DAVTransactionManager::getUndoRedoActive() || getProtExt() == nullptr) return;
  // The lock is taken before the scope and, by reverse destruction, released after it, so the
  // additions are opened and let go under the lock.
  TRV_CSimpleDocLockDBX lock(database());
  TRV_DAVTransactionManager scope(database());
  // The loop has no step of its own because removeAt moves the next id into slot i. With A, null,
  // B the null at 1 is removed, B takes slot 1 and is handled in the next round. An id that fails
  // to open stays in the list.
  for (int i = 0; i < m_AdditionsIdList.length();) {
    if (m_AdditionsIdList[i].isNull()) {
      m_AdditionsIdList.removeAt(i);
      continue;
    }
    if (TRV_CAdditions* addition =
            trvGetObject<TRV_CAdditions>(scope, m_AdditionsIdList[i], AcDb::kForWrite, false, 1)) {
      addition->assertWriteEnabled();
      addition->recordGraphicsModified();
    }
    ++i;
  }
}

// ---- consistency check ----

void TRV_CViewObject::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_nmCorrection > 0, "m_nmCorrection > 0.", __LINE__);
  assertThat(m_KindOfBlock == TRV_CNBEnums::kNoBlock || m_KindOfBlock == TRV_CNBEnums::kStdBlock,
             "m_KindOfBlock == TRV_CNBEnums::kNoBlock || m_KindOfBlock == TRV_CNBEnums::kStdBlock", __LINE__);
  // The added GL_EPS lets an angle pass that rounding has brought up to a full turn.
  assertThat(m_Angle >= 0 && m_Angle < GL_2PI + GL_EPS, "m_Angle >= 0 && m_Angle < M_2PI+GL_EPS", __LINE__);
  assertThat(m_AnglePoly >= 0 && m_AnglePoly < GL_2PI + GL_EPS, "m_AnglePoly >= 0 && m_AnglePoly < M_2PI+GL_EPS",
             __LINE__);
  assertThat(m_TransformYourself == 1 || m_TransformYourself == 0,
             "m_TransformYourself==TRUE || m_TransformYourself==FALSE", __LINE__);
  // A view with just the constructor's two vertices is not tested. Beyond that, an end vertex left
  // at -DBL_MAX fails, since its size exceeds FLT_MAX, and so does NaN, for which the comparison
  // is false.
  if (numVerts() > 2) {
    AcGePoint2d start, end;
    if (AcDbPolyline::getPointAt(0, start) == Acad::eOk)
      assertThat(std::fabs(start.x) <= FLT_MAX && std::fabs(start.y) <= FLT_MAX,
                 "fabs(ptStart[X]) <= FLT_MAX && fabs(ptStart[Y]) <= FLT_MAX", __LINE__);
    if (AcDbPolyline::getPointAt(numVerts() - 1, end) == Acad::eOk)
      assertThat(std::fabs(end.x) <= FLT_MAX && std::fabs(end.y) <= FLT_MAX,
                 "fabs(ptEnd [X]) <= FLT_MAX && fabs(ptEnd [Y]) <= FLT_MAX", __LINE__);
  }
  assertThat(m_AdditionsIdList.length() >= 0, "m_AdditionsIdList.length() >= 0", __LINE__);
  if (m_AdditionsIdList.isEmpty()) return;
  TRV_DAVTransactionManager transaction(database());
  for (int i = 0; i < m_AdditionsIdList.length(); ++i) {
    AcDbObject* object = nullptr;
    // Erased additions are opened too and still get checked; only those the host no longer holds
    // are skipped. Other errors are reported and the loop goes on.
    const Acad::ErrorStatus es = transaction.getObject(object, m_AdditionsIdList[i], AcDb::kForRead, true);
    // 81 and 331 are the host's answers for objects that are gone.
    if (es == Acad::ePermanentlyErased || static_cast<int>(es) == 331) continue;
    if (es != Acad::eOk) {
      trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
      continue;
    }
    if (const auto* addition = dynamic_cast<const TRV_CAdditions*>(object)) addition->check();
  }
}

// ---- LIST ----

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CViewObject& view) {
  stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":               " << view.getPtInsert();
  stream << "\n" << trvLoadString(3623, "Winkel") << ":                     " << view.getAngle();
  stream << "\n" << trvLoadString(10782, "Normale") << ":                    " << view.normal();
  stream << "\n" << trvLoadString(10783, "Nebenma\xDF" "stabskorrektur") << ":     " << view.getNmCorrect();
  // Shows the kept value without looking up the owner again, so it is as current as the last
  // calcKindOfBlock or setKindOfBlock.
  const bool inBlock = view.kindOfBlock() == TRV_CNBEnums::kStdBlock;
  stream << "\n" << trvLoadString(10784, "In einem Block") << ":             "
         << (inBlock ? trvLoadString(294, "JA") : trvLoadString(295, "NEIN"));
  return stream;
}

// ---- per-drawing state ----

std::set<TRV_CViewObject*>& TRV_CViewObject::getRedrawAfterCommand() { return redrawAfterCommand().get(); }

void TRV_CViewObject::addRedrawAfterCommand(const TRV_CViewObject* view) {
  // The set fetched below is the working drawing's, so a view of another drawing would land in a
  // queue where its destructor does not look. Queueing a view twice leaves one entry.
  if (view == nullptr || view->database() != acdbHostApplicationServices()->workingDatabase()) return;
  redrawAfterCommand().get().insert(const_cast<TRV_CViewObject*>(view));
}

AcDbObjectIdArray& TRV_CViewObject::getTransformList() { return transformList().get(); }

// The list is an array, so an id added twice stays in it twice, unlike in the redraw and offset
// sets.
void TRV_CViewObject::addToTransformList(const AcDbObjectId& id) { transformList().get().append(id); }

CString& TRV_CViewObject::getVisibleLabel() {
  static TRV_CDocData<CString> labels;
  return labels.get();
}

// The entities belong to their database, which outlives the set's entry for it.
std::set<AcDbEntity*>& TRV_CViewObject::getStaticOffsetObjects() { return offsetObjects().get(); }

void TRV_CViewObject::addToOffsetObjects(AcDbEntity* entity) {
  if (entity != nullptr) offsetObjects().get().insert(entity);
}

void TRV_CViewObject::eraseOffsetObjects() {
  std::set<AcDbEntity*>& entities = offsetObjects().get();
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  for (AcDbEntity* entity : entities) {
    // One that no longer opens (erased meanwhile) is passed over.
    AcDbObject* object = nullptr;
    // The entity is reopened for write through its id, so the stored pointer serves only to ask
    // for that id.
    if (scope.getObject(object, entity->objectId(), AcDb::kForWrite, false) != Acad::eOk) continue;
    const Acad::ErrorStatus es = object->erase();
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  }
  // The set is emptied even when an erase failed or an entity did not open, so a later call does
  // not try those again.
  entities.clear();
}
