// The model-object base and its record part, filed first by every subclass.
//
//  #  item                          DWG                  DXF        read when
//  1  AcDbEntity part               host                 host       always
//  2  version (807)                 Int32                90         always (DXF: 200 to 807)
//  3  old reference                 soft pointer         -          DWG version < 200
//  4  number of children            Int32                90         always
//  5  the same number               Int32                90         always
//  6  child ids                     soft pointer each    330 each   always
//  7  number of views               Int32                90         always
//  8  view ids                      soft pointer each    330 each   always (DWG drops null ids)
//  9  a string, dropped             String               -          DWG version < 200
// 10  reserved block (1 byte)       binary chunk         310        always
// 11  end marker 48664173           Int32                90         always, not compared
#include "TRV_CRcBase.h"

#include <cstring>

#include "AcDbHostApplicationServices.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "TRV_CDocData.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

int DebugCheckActive = 1;

namespace {

constexpr const char* kSource = "rc_basedbx";
constexpr TRV_FilingCheck filed(kSource);
constexpr const char* kCompanion = "VuzudirE.VAD";

// A bar mark keeps each child once, at its last place, and no null ids.
void keepLastOfEach(AcDbObjectIdArray& ids) {
  AcDbObjectIdArray kept;
  for (int i = 0; i < ids.length(); ++i) {
    if (ids[i].isNull() || ids.contains(ids[i], i + 1)) continue;
    kept.append(ids[i]);
  }
  ids = kept;
}

void removeNullIds(AcDbObjectIdArray& ids) {
  for (int i = ids.length() - 1; i >= 0; --i)
    if (ids[i].isNull()) ids.removeAt(i);
}

std::set<TRV_CRcBase*>& eraseList(AcDbDatabase* db = nullptr) {
  static TRV_CDocData<std::set<TRV_CRcBase*>> lists;
  return lists.get(db);
}

}  // namespace

bool TRV_CDblStr::operator<(const TRV_CDblStr& other) const {
  if (m_Diameter != other.m_Diameter) return m_Diameter < other.m_Diameter;
  return std::strcmp(m_Material, other.m_Material) < 0;
}

TRV_CRcBase::TRV_CRcBase(TRV_CBarMark* barMark, TRV_CNBEnums::KindOfBlock kind)
    : m_pBarMark(barMark), m_KindOfBlock(kind) {
  m_ChildIdList.setGrowLength(8);
  m_ViewIdList.setGrowLength(8);
  if (kind == TRV_CNBEnums::kNoBlock) calcKindOfBlock();
}

// The erase list never keeps a destroyed object.
TRV_CRcBase::~TRV_CRcBase() { eraseList(database()).erase(this); }

TRV_CNBEnums::KindOfBlock TRV_CRcBase::calcKindOfBlock() {
  const char* owner = trv_BlockTable(this);
  if (owner == nullptr) return m_KindOfBlock;
  const CString name(owner);
  const bool layout = name.CompareNoCase("*Model_Space") == 0 || name.CompareNoCase("*Paper_Space") == 0;
  m_KindOfBlock = layout ? TRV_CNBEnums::kNoBlock : TRV_CNBEnums::kStdBlock;
  return m_KindOfBlock;
}

// Only the bar mark defines these; the older objects answer nothing.
double TRV_CRcBase::getDiameter() const { return 0.0; }
double TRV_CRcBase::getRealDiameter() const { return 0.0; }
CString TRV_CRcBase::getShapeAsStr() const { return CString(); }
const CString& TRV_CRcBase::getLabel() const {
  static const CString none;
  return none;
}
const CString& TRV_CRcBase::getMaterial() const { return getLabel(); }

const TRV_CRcBMView* TRV_CRcBase::getViewNr(int index) const {
  if (index < 0 || index >= m_ViewIdList.length() || m_ViewIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcBMView>(scope, m_ViewIdList[index], AcDb::kForRead, true, 1);
}

TRV_CRcBMView* TRV_CRcBase::getViewNrNc(int index) {
  if (index < 0 || index >= m_ViewIdList.length() || m_ViewIdList[index].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcBMView>(scope, m_ViewIdList[index], AcDb::kForWrite, true, 1);
}

const AcGePoint3d& TRV_CRcBase::getPtInsert(int i) const {
  const TRV_CRcBMView* view = getViewNr(i);
  if (view != nullptr) return view->getPtInsert();
  trvAssertFailed("getViewNr ( i )", kSource, __LINE__);
  return AcGePoint3d::kOrigin;
}

double TRV_CRcBase::getAngle(int i) const {
  const TRV_CRcBMView* view = getViewNr(i);
  if (view != nullptr) return view->getAngle();
  trvAssertFailed("getViewNr ( i )", kSource, __LINE__);
  return 0.0;
}

int TRV_CRcBase::isToDelete() const {
  return getNrOfViews() > 0 && (getNrOfChildren() > 0 || isErased()) ? 0 : 1;
}

Adesk::Boolean TRV_CRcBase::worldDraw(AcGiWorldDraw* /*wd*/) {
  return trvGuarded(this, kTrvNoOpenCheck, Adesk::Boolean(Adesk::kTrue), [&] {
    // Undo and redo only read: the object goes at its next draw.
    if (TRV_DAVTransactionManager::getUndoRedoActive()) return Adesk::Boolean(Adesk::kTrue);
    TRV_DAVTransactionManager scope(database());
    TRV_CRcBase* self = trvGetObject<TRV_CRcBase>(scope, objectId(), AcDb::kForWrite, true, 1);
    if (self != nullptr && !self->isErased()) {
      const Acad::ErrorStatus es = self->erase();
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    }
    return Adesk::Boolean(Adesk::kTrue);
  });
}

Acad::ErrorStatus TRV_CRcBase::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    if (!erasing && getCurrentCmd() == "OOPS") return Acad::eNotApplicable;
    const Acad::ErrorStatus es = AcDbEntity::subErase(erasing);
    if (erasing && m_pBarMark != nullptr) eraseViews();
    return es;
  });
}

int TRV_CRcBase::eraseViews() {
  assertWriteEnabled();
  const int before = m_ViewIdList.length();
  TRV_DAVTransactionManager scope(database());
  while (!m_ViewIdList.isEmpty() && !m_ViewIdList.first().isNull()) {
    TRV_CViewObject* view = trvGetObject<TRV_CViewObject>(scope, m_ViewIdList.first(), AcDb::kForWrite, true, 1);
    m_ViewIdList.removeFirst();
    if (view == nullptr) continue;
    view->assertWriteEnabled();
    view->erase();
  }
  return before;
}

int TRV_CRcBase::eraseChildren() {
  assertWriteEnabled();
  const int before = m_ChildIdList.length();
  TRV_DAVTransactionManager scope(database());
  while (!m_ChildIdList.isEmpty()) {
    const AcDbObjectId id = m_ChildIdList.first();
    m_ChildIdList.removeFirst();
    if (id.isNull()) continue;
    TRV_CRcBase* child = trvGetObject<TRV_CRcBase>(scope, id, AcDb::kForWrite, true, 1);
    if (child == nullptr) continue;
    const Acad::ErrorStatus es = child->erase();
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  }
  return before;
}

Acad::ErrorStatus TRV_CRcBase::getPlane(AcGePlane& /*plane*/, AcDb::Planarity& /*planarity*/) const {
  return Acad::eNotApplicable;
}

void TRV_CRcBase::list() const {
  trvGuarded(this, kTrvReadOpen, [&] { trvBeep << *this << endl; });
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CRcBase& object) {
  stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":               ";
  // An object without views has no insertion point to show.
  if (object.getViewNr(0) != nullptr) stream << object.getPtInsert(0);
  return stream;
}

// ---- record part ----

Acad::ErrorStatus TRV_CRcBase::dwgOutFieldsRc(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  filed(AcDbEntity::dwgOutFields(filer));
  filed(filer->writeInt32(static_cast<Adesk::Int32>(kCurrentVersion)));
  filed(filer->writeInt32(m_ChildIdList.length()));
  filed(filer->writeInt32(m_ChildIdList.length()));
  for (int i = 0; i < m_ChildIdList.length(); ++i)
    filed(filer->writeSoftPointerId(AcDbSoftPointerId(m_ChildIdList[i])));
  // The null entries of the view list go for good before the views are written.
  removeNullIds(const_cast<TRV_CRcBase*>(this)->m_ViewIdList);
  filed(filer->writeInt32(m_ViewIdList.length()));
  for (int i = 0; i < m_ViewIdList.length(); ++i)
    filed(filer->writeSoftPointerId(AcDbSoftPointerId(m_ViewIdList[i])));
  m_ReservedBlock.dwgOutFields(filer);
  filed(filer->writeInt32(kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CRcBase::dwgInFieldsRc(AcDbDwgFiler* filer, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DwgItemReader in(filer, kSource);
  if (!in.readInt32(version)) return Acad::eDwgObjectImproperlyRead;
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
  if (version < kFirstNewLayout) in.readSoftPointer(m_OldReference);
  Adesk::Int32 length = 0;
  Adesk::Int32 stored = 0;
  if (!in.readInt32(length) || !in.readInt32(stored)) return Acad::eDwgObjectImproperlyRead;
  if (!trvCountFits(length) || !trvCountFits(stored)) {
    in.fail();
    return Acad::eDwgObjectImproperlyRead;
  }
  m_ChildIdList.setLogicalLength(0);
  m_ChildIdList.setLogicalLength(length);
  // The writer writes two equal counts; ids beyond the list's length are read and dropped.
  for (int i = 0; i < stored; ++i) {
    AcDbObjectId id;
    if (!in.readSoftPointer(id)) return Acad::eDwgObjectImproperlyRead;
    if (i < length) m_ChildIdList[i] = id;
  }
  if (m_pBarMark != nullptr) keepLastOfEach(m_ChildIdList);
  Adesk::Int32 views = 0;
  if (!in.readInt32(views)) return Acad::eDwgObjectImproperlyRead;
  if (!trvCountFits(views)) {
    in.fail();
    return Acad::eDwgObjectImproperlyRead;
  }
  m_ViewIdList.setLogicalLength(views);
  for (int i = 0; i < views; ++i)
    if (!in.readSoftPointer(m_ViewIdList[i])) return Acad::eMakeMeProxy;
  if (version < kFirstNewLayout) {
    CString dropped;
    in.readString(dropped);
  }
  if (!in.ok() || !in.check(m_ReservedBlock.dwgInFields(filer))) return Acad::eDwgObjectImproperlyRead;
  Adesk::Int32 marker = 0;
  if (!in.readInt32(marker)) return Acad::eDwgObjectImproperlyRead;
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CRcBase::dxfOutFieldsRc(AcDbDxfFiler* filer, const char* subclassName) const {
  assertReadEnabled();
  filed(AcDbEntity::dxfOutFields(filer));
  filed(filer->writeString(AcDb::kDxfSubclass, subclassName));
  filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(kCurrentVersion)));
  filed(filer->writeInt32(trvDxfCode(90), m_ChildIdList.length()));
  filed(filer->writeInt32(trvDxfCode(90), m_ChildIdList.length()));
  for (int i = 0; i < m_ChildIdList.length(); ++i)
    filed(filer->writeObjectId(trvDxfCode(330), m_ChildIdList[i]));
  filed(filer->writeInt32(trvDxfCode(90), m_ViewIdList.length()));
  for (int i = 0; i < m_ViewIdList.length(); ++i)
    filed(filer->writeObjectId(trvDxfCode(330), m_ViewIdList[i]));
  m_ReservedBlock.dxfOutFields(filer);
  filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CRcBase::dxfInFieldsRc(AcDbDxfFiler* filer, const char* subclassName, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  if (!filer->atSubclassData(subclassName)) return Acad::eBadDxfSequence;
  TRV_DxfItemReader in(filer, kSource);
  if (!in.readInt32(version)) return Acad::eBadDxfSequence;
  if (version > kCurrentVersion || version < kFirstNewLayout) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
  Adesk::Int32 length = 0;
  Adesk::Int32 stored = 0;
  if (!in.readInt32(length) || !in.readInt32(stored)) return Acad::eBadDxfSequence;
  if (!trvCountFits(length) || !trvCountFits(stored)) {
    in.fail();
    return Acad::eBadDxfSequence;
  }
  m_ChildIdList.setLogicalLength(0);
  m_ChildIdList.setLogicalLength(length);
  for (int i = 0; i < stored; ++i) {
    AcDbObjectId id;
    if (!in.readObjectId(id)) return Acad::eBadDxfSequence;
    if (i < length) m_ChildIdList[i] = id;
  }
  if (m_pBarMark != nullptr) removeNullIds(m_ChildIdList);
  Adesk::Int32 views = 0;
  if (!in.readInt32(views)) return Acad::eBadDxfSequence;
  if (!trvCountFits(views)) {
    in.fail();
    return Acad::eBadDxfSequence;
  }
  m_ViewIdList.setLogicalLength(views);
  for (int i = 0; i < views; ++i)
    if (!in.readObjectId(m_ViewIdList[i])) return Acad::eBadDxfSequence;
  const resbuf* block = in.readBinary();
  if (block == nullptr) return Acad::eBadDxfSequence;
  m_ReservedBlock.dxfInFields(*block);
  Adesk::Int32 marker = 0;
  if (!in.readInt32(marker)) return Acad::eBadDxfSequence;
  return filer->filerStatus();
}

// ---- per-drawing collections ----

void TRV_CRcBase::addToEraseList(TRV_CRcBase* object) {
  if (object != nullptr) eraseList(object->database()).insert(object);
}

void TRV_CRcBase::clearEraseList() { eraseList().clear(); }

int TRV_CRcBase::containEraseList(TRV_CRcBase* object) { return eraseList().count(object) != 0 ? 1 : 0; }

std::set<TRV_CRcBase*>* TRV_CRcBase::getEraseList() { return &eraseList(); }

std::set<TRV_CDblStr>& TRV_CRcBase::getMissingDBR() {
  static TRV_CDocData<std::set<TRV_CDblStr>> missing;
  return missing.get();
}

void TRV_CRcBase::addMissingDBR(TRV_CDblStr& entry) { getMissingDBR().insert(entry); }
