// What the host asks of a bar mark: drawing (which draws nothing and keeps the books
// instead), proxy graphics, erasing, auditing, listing, cloning and the class id. Erasing,
// auditing and cloning are the companion application's to decide.
#include "AcDbBlockReference.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshParam.h"
#include "TRV_COStream.h"
#include "TRV_CPM.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_CModuleState.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_companionclone.h"
#include "trv_entityframe.h"
#include "trv_modulefunctions.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"

namespace {

constexpr const char* kSource = "barmarkdbx";

// {01351EF3-5EA5-11D3-AD79-0000C086372C}
constexpr CLSID kClassId = {0x01351EF3, 0x5EA5, 0x11D3, {0xAD, 0x79, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};

// An object that is in no database yet counts as outside the working drawing, so a mark still
// being built leaves the position managers alone.
bool inWorkingDrawing(const AcDbObject& object) {
  return object.database() != nullptr && object.database() == acdbHostApplicationServices()->workingDatabase();
}

// A failed status is reported and the code runs on. Callers therefore have to cope with a pointer
// that is still null, as redrawBlockReferences does by starting at nullptr and testing the result
// of cast, which passes null through.
void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

// Every reference of the block that owns the entity draws again.
void redrawBlockReferences(const AcDbEntity& entity) {
  TRV_DAVTransactionManager scope(entity.database());
  AcDbObject* owner = nullptr;
  assertStatus(scope.getObject(owner, entity.ownerId(), AcDb::kForRead), __LINE__);
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(owner);
  if (block == nullptr) return;
  AcDbObjectIdArray references;
  // The true asks for direct references alone: an insert of an outer block that merely contains
  // this block is not in the list.
  block->getBlockReferenceIds(references, true);
  for (int i = 0; i < references.length(); ++i) {
    AcDbObject* reference = nullptr;
    assertStatus(scope.getObject(reference, references[i], AcDb::kForWrite), __LINE__);
    // The insert is open for write because recordGraphicsModified changes its state; the host then
    // regenerates it although none of its own data changed.
    if (AcDbBlockReference* insert = AcDbBlockReference::cast(reference)) insert->recordGraphicsModified(Adesk::kTrue);
  }
}
}  // namespace

// ---- display ----

// Unlike the older model objects a bar mark stays when it is drawn.
Adesk::Boolean TRV_CBarMark::worldDraw(AcGiWorldDraw* /*wd*/) {
  // Returning kFalse makes the host call viewportDraw for each viewport, and that is how
  // commonDraw is reached during display.
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::Boolean(Adesk::kTrue), [] { return Adesk::Boolean(Adesk::kFalse); });
}

void TRV_CBarMark::viewportDraw(AcGiViewportDraw* vd) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_DAVTransactionManager scope(database());
    TRV_CDrawScaler scaler(vd);
    commonDraw(vd);
  });
}

// Uses the draw call as a trigger for bookkeeping. A mark with views brings the position
// management up to date and has its children or block references redrawn; a mark whose view list
// is empty is erased. No geometry goes to draw, which must not be null.
void TRV_CBarMark::commonDraw(AcGiCommonDraw* draw) {
  TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
  if (viewInterface != nullptr && viewInterface->drawVeto() != 0) return;
  // Dragging and regenerations other than the standard display would otherwise change the position
  // management or erase a mark as a side effect. A mark already in the erase list is passed over
  // too.
  if (containEraseList(this) != 0 || draw->isDragging() || draw->regenType() != kAcGiStandardDisplay) return;
  TRV_DAVTransactionManager scope(database());
  if (!m_ViewIdList.isEmpty()) {
    const TRV_CMeshParam* meshParam = TRV_CMeshParam::instance();
    // In a standard block whose content is to be counted, the position management is corrected
    // whether or not the block lies in the working drawing. This branch returns before the child
    // redraw below; the block references are redrawn instead.
    if (getProtExt() != nullptr && kindOfBlock() == TRV_CNBEnums::kStdBlock && meshParam != nullptr &&
        meshParam->getCountInBlks() != 0) {
      addCollected4ExtractFromBlock(this);
      correctPM(TRUE);
      redrawBlockReferences(*this);
      return;
    }
    if (inWorkingDrawing(*this)) correctPM(TRUE);
    const CString command = getCurrentCmd();
    // REGEN and LAYOUT_CONTROL skip both the redraw and the reset of the no-redraw flag. In other
    // commands the flag is reset even for a new mark or without the companion, where no child is
    // redrawn.
    if (command != "REGEN" && command != "LAYOUT_CONTROL" && getNrOfChildren() > 0) {
      if (!isNewObject() && getProtExt() != nullptr) getProtExt()->redrawChildren(this);
      setNoChildRedraw(Adesk::kFalse);
    }
    return;
  }
  // UNDO and REDO restore objects themselves, so a mark found without views is not erased in the
  // middle of that.
  if (TRV_DAVTransactionManager::getUndoRedoActive()) return;
  // The one who draws the mark holds it open for read: the write open goes through that.
  if (!isWriteEnabled() && upgradeOpen() == Acad::eOk) {
    // This ends in subErase, where the companion decides. Without it the erase is refused; the
    // status is not looked at and the mark stays. The downgrade afterwards gives the drawing code
    // back the read open it started with.
    erase();
    downgradeOpen();
    return;
  }
  // Reached when the mark is already open for write or the upgrade was refused, for instance
  // because of a second reader. The write open then goes through the transaction.
  TRV_CBarMark* self = trvGetObject<TRV_CBarMark>(scope, objectId(), AcDb::kForWrite);
  if (self == nullptr) {
    trvAssertFailed("trvGetObject<TRV_CBarMark>( pTrans, objectId(), AcDb::kForWrite )", kSource, __LINE__);
    return;
  }
  self->erase();
}

void TRV_CBarMark::saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    TRV_CViewObject2ARX* viewInterface = TRV_CModuleState::getViewProtExt();
    // commonDraw serves as the drawing callback here, so its early exits hold for saving too. 24
    // is the save code while no view interface is there.
    trvSaveScaledProxyGraphics(this, wd, saveType, viewInterface != nullptr ? viewInterface->saveCode() : 24,
                               [&] { commonDraw(wd); });
  });
}

// ---- erasing and auditing ----

Acad::ErrorStatus TRV_CBarMark::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    // UNDO and REDO bring marks back and take them away without the companion's commands:
    // the position managers follow here.
    if (!m_LabelSubLabel.first.IsEmpty() && inWorkingDrawing(*this) &&
        calcKindOfBlock() == TRV_CNBEnums::kNoBlock && TRV_DAVTransactionManager::getUndoRedoActive()) {
      if (erasing == Adesk::kTrue) {
        trv_RemoveFromPositionManagement(*this);
      } else if (isAStirrup() != 0) {
        // Stirrup-mesh marks and bar marks live in different position managers. A bar mark that
        // comes back without views is not entered, whereas a stirrup-mesh mark is entered without
        // that test.
        trv_getPM()->add(this);
      } else if (!m_ViewIdList.isEmpty()) {
        trv_RcEnginePM()->add(this);
      }
    }
    if (getProtExt() != nullptr) return getProtExt()->subErase(this, erasing);
    // Without the companion nobody erases a mark, not even the mark itself once it has lost its
    // views: it stays and says so.
    return Acad::eCannotBeErasedByCaller;
  });
}

Acad::ErrorStatus TRV_CBarMark::subClose() {
  // A mark open for read cannot have changed its label, so it is not reported. The report comes
  // before the base class closes the mark, while its data can still be read.
  if (isWriteEnabled() && acdbHostApplicationServices()->workingDatabase() != nullptr)
    trv_RcEnginePM()->relabelled(this);
  return TRV_CRcBase::subClose();
}

Acad::ErrorStatus TRV_CBarMark::audit(AcDbAuditInfo* info) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The links to the layings are checked first, so the companion's audit sees the mark after
    // that step. Without the companion the result is eOk, even if the link check had something to
    // report through info.
    if (trvLayingServices().auditLinks != nullptr) trvLayingServices().auditLinks(*this, info);
    return getProtExt() != nullptr ? getProtExt()->audit(this, info) : Acad::eOk;
  });
}

// ---- listing ----

void TRV_CBarMark::list() const {
  trvGuarded(this, kTrvReadOpen, [&] { trvBeep << *this << endl; });
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CBarMark& mark) {
  stream << "\n" << "Das ist ein Auszug" << "\n";
  stream << "Position/Mark" << ":     " << "\"" << mark.getLabel() << "\"" << "\n";
  stream << "Material     " << ":     " << "\"" << mark.getMaterial() << "\"" << "\n";
  // The \xE4 escape ends at the t because t is no hexadecimal digit. A following letter from a to
  // f would be swallowed into the escape.
  stream << "Zus\xE4tze" << ":   " << "keine";
  return stream;
}

// ---- cloning and the class id ----

Acad::ErrorStatus TRV_CBarMark::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                          Adesk::Boolean isPrimary) const {
  // The companion's presence is judged by the view interface here, not by getProtExt as in
  // subErase. The qualified call to AcDbObject::deepClone avoids virtual dispatch, which would
  // lead straight back into this method.
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const bool companion = TRV_CModuleState::getViewProtExt() != nullptr;
    return trvCloneWithCompanionOnly(companion, this, clone,
                                     [&] { return AcDbObject::deepClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CBarMark::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                            Adesk::Boolean isPrimary) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    const bool companion = TRV_CModuleState::getViewProtExt() != nullptr;
    return trvCloneWithCompanionOnly(companion, this, clone,
                                     [&] { return AcDbObject::wblockClone(owner, clone, idMap, isPrimary); });
  });
}

Acad::ErrorStatus TRV_CBarMark::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    trvCompanionClassId<AcDbEntity>(this, classId, kClassId);
    return Acad::eOk;
  });
}
