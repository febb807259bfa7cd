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
//  8  view ids                      soft pointer each    330 each   always (DWG drops null ids;
//                                                                  one that does not read:
//                                                                  a proxy)
//  9  a string, dropped             String               -          DWG version < 200
// 10  reserved block (1 byte)       binary chunk         310        always
// 11  end marker 48664173           Int32                90         always, not compared
#include "TRV_CRcBase.h"

#include <cstring>
#include <map>
#include <string>

#include "AcDbHostApplicationServices.h"
#include "HostReadNotices.h"
#include "TRV_COStream.h"
#include "TRV_CRcBMView.h"
#include "TRV_CDocData.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordfields.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

int DebugCheckActive = 1;

namespace {

constexpr const char* kSource = "rc_basedbx";
constexpr const char* kCompanion = "VuzudirE.VAD";

// A bar mark keeps each child once, at its last place, and no null ids. Answers what the list
// named more than once ("handle 45 3 times"), empty when nothing repeats.
std::string keepLastOfEach(AcDbObjectIdArray& ids) {
  AcDbObjectIdArray kept;
  std::map<AcDbObjectId, int> times;
  for (int i = 0; i < ids.length(); ++i) {
    if (ids[i].isNull()) continue;
    ++times[ids[i]];
    if (!ids.contains(ids[i], i + 1)) kept.append(ids[i]);
  }
  std::string repeated;
  for (int i = 0; i < kept.length(); ++i) {
    if (times[kept[i]] < 2) continue;
    char handle[20] = "";
    kept[i].handle().getIntoAsciiBuffer(handle);
    repeated += std::string(repeated.empty() ? "" : ", ") + "handle " + handle + " " +
                std::to_string(times[kept[i]]) + " times";
  }
  ids = kept;
  return repeated;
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

template <class Io, class Object>
void TRV_CRcBase::baseFields(Io& io, Object& object) {
  io.version(kCurrentVersion, kCompanion, Io::kDxf ? kFirstNewLayout : 0);
  if (io.version() < kFirstNewLayout) io.softId(330, object.m_OldReference);
  Adesk::Int32 length = object.m_ChildIdList.length();
  Adesk::Int32 filed = length;
  io.count(90, length);
  io.count(90, filed);
  if constexpr (Io::kReading) {
    // The writer writes two equal counts: ids beyond the list's length would be dropped
    // unseen, so they are damage.
    if (io.ok() && filed > length) io.fail();
    if (!io.ok()) return;
    object.m_ChildIdList.setLogicalLength(0);
    object.m_ChildIdList.setLogicalLength(length);
  }
  for (int i = 0; i < filed && io.ok(); ++i) {
    if constexpr (Io::kReading) {
      AcDbObjectId id;
      io.softId(330, id);
      if (io.ok()) object.m_ChildIdList[i] = id;
    } else {
      io.softId(330, object.m_ChildIdList[i]);
    }
  }
  if constexpr (Io::kReading) {
    // A child listed more than once would count its bars as often, so both formats keep the
    // last place of each (the form DWG records are read in); a file's repeats are told.
    if (io.ok() && object.m_pBarMark != nullptr) {
      const int entries = object.m_ChildIdList.length();
      int empty = 0;
      for (int i = 0; i < entries; ++i) empty += object.m_ChildIdList[i].isNull() ? 1 : 0;
      const std::string repeated = keepLastOfEach(object.m_ChildIdList);
      // Empty places go with the repeats: said as well, so that the list's length does not change unseen.
      if ((!repeated.empty() || empty > 0) && io.filerType() == AcDb::kFileFiler) {
        const int kept = object.m_ChildIdList.length();
        HostReadNotices::tellValueTaken(
            object, "the child list of " + std::to_string(entries) + (entries == 1 ? " entry " : " entries ") +
                        (repeated.empty() ? std::string() : "names " + repeated + ": each is kept at its last place") +
                        (repeated.empty() || empty == 0 ? "" : "; it ") +
                        (empty == 0 ? std::string() : "holds " + std::to_string(empty) + " empty place" +
                                                          (empty == 1 ? "" : "s") + ", dropped") +
                        ", " + std::to_string(kept) + (kept == 1 ? " entry kept" : " entries kept"));
      }
    }
  } else if constexpr (!Io::kDxf) {
    // The null entries of the view list go for good before the views are written.
    removeNullIds(const_cast<TRV_CRcBase&>(object).m_ViewIdList);
  }
  Adesk::Int32 views = object.m_ViewIdList.length();
  io.count(90, views);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    object.m_ViewIdList.setLogicalLength(views);
  }
  for (int i = 0; i < views && io.ok(); ++i) {
    if constexpr (Io::kReading && !Io::kDxf) {
      // A view id that does not read makes the object a proxy at once, without a box.
      AcDbSoftPointerId stored;
      if (io.filer()->readSoftPointerId(&stored) != Acad::eOk) {
        io.stop(Acad::eMakeMeProxy);
        return;
      }
      object.m_ViewIdList[i] = stored;
    } else {
      io.softId(330, object.m_ViewIdList[i]);
    }
  }
  if (io.version() < kFirstNewLayout) {
    CString dropped;
    io.text(1, dropped);
  }
  io.block(object.m_ReservedBlock);
  io.marker();
}

Acad::ErrorStatus TRV_CRcBase::dwgOutFieldsRc(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  trvCheckFiling(AcDbEntity::dwgOutFields(filer), kSource);
  TRV_DwgOut io(filer, kSource);
  baseFields(io, *this);
  return io.status();
}

Acad::ErrorStatus TRV_CRcBase::dwgInFieldsRc(AcDbDwgFiler* filer, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DwgIn io(filer, kSource);
  baseFields(io, *this);
  version = io.version();
  return io.status();
}

Acad::ErrorStatus TRV_CRcBase::dxfOutFieldsRc(AcDbDxfFiler* filer, const char* subclassName) const {
  assertReadEnabled();
  trvCheckFiling(AcDbEntity::dxfOutFields(filer), kSource);
  TRV_DxfOut io(filer, kSource);
  io.subclass(subclassName);
  baseFields(io, *this);
  return io.status();
}

Acad::ErrorStatus TRV_CRcBase::dxfInFieldsRc(AcDbDxfFiler* filer, const char* subclassName, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DxfIn io(filer, kSource);
  io.subclass(subclassName);
  baseFields(io, *this);
  version = io.version();
  return io.status();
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
