// A stirrup mesh of older drawings, stored as a mesh field of view 4 with bending data, turned
// into what shows a stirrup mesh now: a bar mark of the stirrup-mesh type with its bar-mark
// view, and a formwork view when the bending data ask for one. The fields are queued while
// their drawing is read and converted once it is read whole (the load reactor).
#include <algorithm>
#include <utility>
#include <vector>

#include "AcDbSymbolTableRecord.h"
#include "AcDbHostApplicationServices.h"
#include "AcGeMatrix3d.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshStyle.h"
#include "TRV_COStream.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CUndoRecordingOff.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_polyline.h"
#include "trv_utilities.h"

TRV_CDocObjects<std::vector<TRV_CAcMeshField*>> TRV_CAcMeshField::ms_OldStirrups TRV_INIT_RC_GLOBAL(52);

namespace {

using Kept = TRV_CAcMeshField::StirrupKept;

// A new view of the mark with the field's outline, appended to the field's block and listed
// by the mark, open for write through the scope; null when the append failed (the base
// library has then deleted it and said so).
TRV_CRcBMView* appendView(TRV_DAVTransactionManager& scope, const TRV_CAcMeshField& field, TRV_CBarMark* mark,
                          TRV_CViewObject::ViewType type, const AcGeVector3d& shift) {
  auto* view = new TRV_CRcBMView(mark, type, AcGePoint3d::kOrigin, 0.0, AcGeVector3d(), 0);
  if (trv_copyPoly(field, *view) != Acad::eOk) trvAssertFailed("trv_copyPoly", TRV_CAcMeshField::kSource, __LINE__);
  // The outline alone: the view's own transformation is the companion's.
  if (!shift.isZeroLength() && view->AcDbPolyline::transformBy(AcGeMatrix3d::translation(shift)) != Acad::eOk)
    trvAssertFailed("transformBy", TRV_CAcMeshField::kSource, __LINE__);
  view->setNmCorrect(field.getNmCorrect());
  AcDbObjectId id;
  if (trv_AddToDatabaseDbx(view, id, field.ownerId()) == 0) return nullptr;
  mark->addViewDBX(view);
  view = trvGetObject<TRV_CRcBMView>(scope, id, AcDb::kForWrite);
  if (view == nullptr) return nullptr;
  view->setLayer(field.layerId());
  const TRV_CMeshStyle* style = field.getMeshStyle();
  view->setStyleId(style != nullptr ? style->objectId() : AcDbObjectId());
  return view;
}

// The view placed at its start point, turned by the laid mesh's label angle.
void placeView(TRV_CRcBMView* view, const TRV_CAcMeshField& field, const TRV_CMeshPlaced& sheet,
               AcGePoint3d& start) {
  if (view->getStartPoint(start) != Acad::eOk) trvAssertFailed("getStartPoint", TRV_CAcMeshField::kSource, __LINE__);
  const double angle = sheet.getPlData(nullptr).getLocationAngle();
  view->initGeoVO(&start, &angle, nullptr, &angle);
  view->setNmCorrect(field.getNmCorrect());
}

CString keptReason(Kept kept) {
  switch (kept) {
    case Kept::kNoBendingData: return trvLoadString(40198, "keine Biegedaten");
    case Kept::kNoLaidMesh: return trvLoadString(40199, "keine verlegte Matte");
    default: return trvLoadString(40200, "die Position oder eine Ansicht konnte nicht angelegt werden");
  }
}

// One notice for the drawing, then a line for each field that stays: its handle and why (the
// lines go apart, since a leveled message has a bounded length).
void reportKept(const std::vector<std::pair<AcDbHandle, Kept>>& kept) {
  if (kept.empty()) return;
  trvBeep << trvLoadString(40197,
                           "Diese B\xFCgelmattenfelder einer \xE4lteren Version konnten nicht in Positionen "
                           "umgewandelt werden und bleiben unver\xE4ndert:")
          << kTrvWarning;
  for (const auto& [handle, why] : kept) {
    char text[17] = {};
    handle.getIntoAsciiBuffer(text);
    trvBeep << "\n  " << text << ": " << keptReason(why) << kTrvOut;
  }
  trvBeep << endl;
}

}  // namespace

void TRV_CAcMeshField::queueOldStirrup(const AcDbDwgFiler* filer) {
  // Only a field of a drawing being read waits, in that drawing's queue.
  if (m_MeshView != kOldStirrupView || filer->filerType() != AcDb::kFileFiler || database() == nullptr) return;
  std::vector<TRV_CAcMeshField*>& queue = ms_OldStirrups.get(database());
  if (std::find(queue.begin(), queue.end(), this) == queue.end()) queue.push_back(this);
}

void TRV_CAcMeshField::convertOldStirrups(AcDbDatabase* db) {
  if (db == nullptr) return;
  // A copy: each conversion erases its field, and the queue is done with.
  const std::vector<TRV_CAcMeshField*> fields = ms_OldStirrups.live(db);
  ms_OldStirrups.get(db).clear();
  std::vector<std::pair<AcDbHandle, Kept>> kept;
  TRV_DAVTransactionManager scope(db);
  for (const TRV_CAcMeshField* queued : fields) {
    TRV_CAcMeshField* field = trvGetObject<TRV_CAcMeshField>(scope, queued->objectId(), AcDb::kForWrite);
    if (field == nullptr) continue;
    const Kept result = field->convertToSteelbar();
    if (result != Kept::kConverted) kept.emplace_back(field->objectId().handle(), result);
  }
  reportKept(kept);
}

TRV_CAcMeshField::StirrupKept TRV_CAcMeshField::convertToSteelbar() {
  if (m_pExtractAdds == nullptr) return Kept::kNoBendingData;
  if (m_MeshRowArray.empty() || m_MeshRowArray[0].getSize() == 0 || m_MeshRowArray[0][0] == nullptr)
    return Kept::kNoLaidMesh;
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return Kept::kNotAppended;
  const TRV_CUndoRecordingOff undoOff(db);
  try {
    TRV_DAVTransactionManager scope(db);
    // The base library leaves an entity that finds no block to its caller but deletes one
    // whose append failed: without a block nothing is made.
    if (trvGetObject<AcDbBlockTableRecord>(scope, ownerId(), AcDb::kForWrite) == nullptr) {
      trvAssertFailed("the field's block", kSource, __LINE__);
      return Kept::kNotAppended;
    }
    const TRV_CExtractAdds& adds = *m_pExtractAdds;
    const TRV_CMeshPlaced& sheet = *m_MeshRowArray[0][0];
    auto* mark = new TRV_CBarMark(static_cast<const TRV_CExGeoAdds&>(adds), static_cast<const TRV_CExDimAdds&>(adds),
                                  0.0, m_Mesh.getMaterial(), CString(), 0, TRV_CNBEnums::kNoBlock, nullptr, m_BSdbr);
    mark->getHookValuesNc() = adds.getHookValues();
    AcDbObjectId markId;
    if (trv_AddToDatabaseDbx(mark, markId, ownerId()) == 0) return Kept::kNotAppended;
    mark = trvGetObject<TRV_CBarMark>(scope, markId, AcDb::kForWrite);
    if (mark == nullptr) return Kept::kNotAppended;
    TRV_CRcBMView* view = appendView(scope, *this, mark, TRV_CViewObject::kOrig_BM, AcGeVector3d());
    if (view == nullptr) return Kept::kNotAppended;
    mark->setLayer(layerId());
    mark->setSMTypeDBX(getNakedType());
    mark->setSMLongDBX(adds.getIsLong());
    mark->setSMLength(adds.getIsLong() ? sheet.getRealWidth() : sheet.getRealLength());
    mark->setLabelSubLabel(sheet.getLabelSubLabel());
    AcGePoint3d start;
    placeView(view, *this, sheet, start);
    view->getBMViewDataNc(nullptr).setVecToBlock(m_PtInsert - start);
    view->setSMMBView(sheet.getPlData(nullptr).getMBView());
    if (adds.getShowExtrFW() != 0 && !convertToSteelbarFW(mark)) return Kept::kNotAppended;
    if (db == acdbHostApplicationServices()->workingDatabase()) trv_getPM()->add(mark);
    if (erase(Adesk::kTrue) != Acad::eOk) trvAssertFailed("erase", kSource, __LINE__);
    return Kept::kConverted;
  } catch (...) {
    // An Abort in an assertion box: the field stays, as when an append fails.
    return Kept::kNotAppended;
  }
}

bool TRV_CAcMeshField::convertToSteelbarFW(TRV_CBarMark* mark) const {
  TRV_DAVTransactionManager scope(database());
  const AcGeVector3d shift = m_pExtractAdds->getTransVector() * m_nmCorrection;
  TRV_CRcBMView* view = appendView(scope, *this, mark, TRV_CViewObject::kFormwork_BM, shift);
  if (view == nullptr) return false;
  AcGePoint3d start;
  placeView(view, *this, *m_MeshRowArray[0][0], start);
  return true;
}
