// The hatch-curve reactor: its values, the notifications it hands on, and the two lookups the
// companion uses (the reactors' dictionary, and whether an object carries a live row).
#include "TRVIhatchCurveReactor.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcadStatus.h"
#include "TRV_CRightClickRx.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"

HOST_RX_DEFINE_MEMBERS(TRVIhatchCurveReactor);
HOST_RX_DEFINE_RXINIT(TRVIhatchCurveReactor, AcDbObject, 25, 76, 0, "TRVIHATCHCURVEREACTOR",
                      "TARPLAN_DBX");

TRVIhatchCurveReactor::TRVIhatchCurveReactor() = default;
TRVIhatchCurveReactor::~TRVIhatchCurveReactor() = default;

// ---- values ----

#define TRV_HATCHCURVE_VALUE(Type, getter, setter, member) \
  Type TRVIhatchCurveReactor::getter() const {             \
    assertReadEnabled();                                   \
    return member;                                         \
  }                                                        \
  Acad::ErrorStatus TRVIhatchCurveReactor::setter(Type value) { \
    assertWriteEnabled();                                  \
    member = value;                                        \
    return Acad::eOk;                                      \
  }

// In each pair the setter calls assertWriteEnabled before it assigns, because that call records
// the object's old state for undo; assigning first would lose the old value. Values are stored
// unchecked, so eOk says nothing about their range.
TRV_HATCHCURVE_VALUE(double, startParam, setStartParam, m_StartParam)
TRV_HATCHCURVE_VALUE(double, endParam, setEndParam, m_EndParam)
TRV_HATCHCURVE_VALUE(short, insFlag, setInsFlag, m_InsFlag)
TRV_HATCHCURVE_VALUE(double, dEndWidth, setDEndWidth, m_EndWidth)
TRV_HATCHCURVE_VALUE(double, dStartWidth, setDStartWidth, m_StartWidth)
TRV_HATCHCURVE_VALUE(double, dScalefact, setDScalefact, m_Scalefact)
TRV_HATCHCURVE_VALUE(double, dInsDist, setDInsDist, m_InsDist)
TRV_HATCHCURVE_VALUE(Adesk::Boolean, boFromStartCurve, setBoFromStartCurve, m_FromStartCurve)
TRV_HATCHCURVE_VALUE(short, flag, setFlag, m_Flag)
TRV_HATCHCURVE_VALUE(short, hatchType, setHatchType, m_HatchType)
TRV_HATCHCURVE_VALUE(short, boDirNormal, setBoDirNormal, m_DirNormal)
TRV_HATCHCURVE_VALUE(Adesk::Int32, iAnzSymb, setIAnzSymb, m_AnzSymb)
TRV_HATCHCURVE_VALUE(double, dAng, setDAng, m_Ang)
TRV_HATCHCURVE_VALUE(short, boFixAnz, setBoFixAnz, m_FixAnz)
TRV_HATCHCURVE_VALUE(short, boFixDist, setBoFixDist, m_FixDist)

#undef TRV_HATCHCURVE_VALUE

AcGeVector3d TRVIhatchCurveReactor::offvec() const {
  assertReadEnabled();
  return m_Offvec;
}

Acad::ErrorStatus TRVIhatchCurveReactor::setOffvec(const AcGeVector3d& value) {
  assertWriteEnabled();
  m_Offvec = value;
  return Acad::eOk;
}

// Handed out as stored: the block may have been erased since, which isHatchCurve tests before it
// counts a reactor.
AcDbSoftPointerId TRVIhatchCurveReactor::blkRecId() const {
  assertReadEnabled();
  return m_BlkRecId;
}

Acad::ErrorStatus TRVIhatchCurveReactor::setBlkRecId(const AcDbSoftPointerId& value) {
  assertWriteEnabled();
  m_BlkRecId = value;
  return Acad::eOk;
}

AcDbSoftPointerId TRVIhatchCurveReactor::curveId() const {
  assertReadEnabled();
  return m_CurveId;
}

// Only stores the id. It does not attach this reactor to the curve, and without that attachment
// the curve's notifications do not arrive here.
Acad::ErrorStatus TRVIhatchCurveReactor::setCurveId(const AcDbSoftPointerId& value) {
  assertWriteEnabled();
  m_CurveId = value;
  return Acad::eOk;
}

// The count takes in null ids too: five ids of which one is null give a count of 5.
Acad::ErrorStatus TRVIhatchCurveReactor::setSymbIds(AcDbObjectIdArray ids) {
  assertWriteEnabled();
  m_SymbIds = ids;
  m_AnzSymb = ids.length();
  return Acad::eOk;
}

// Replaces what the caller's array held. Its length can differ from iAnzSymb: a record that counts
// 5 symbols with one null entry leaves 4 ids here and a count of 5.
Acad::ErrorStatus TRVIhatchCurveReactor::symbIds(AcDbObjectIdArray& ids) const {
  assertReadEnabled();
  ids = m_SymbIds;
  return Acad::eOk;
}

// ---- notifications ----

namespace {

// The companion's extension on the reactor's class; null while the companion has none.
TRV_CRightClickRx* companionExtension() {
  // Looked up anew at each notification, so no pointer to the extension is kept here that could
  // outlive it. The descriptor is null until the extension's class is registered.
  AcRxClass* protocol = TRV_CRightClickRx::desc();
  if (protocol == nullptr) return nullptr;
  return TRV_CRightClickRx::cast(TRVIhatchCurveReactor::desc()->queryX(protocol));
}

}  // namespace

// The curve itself is not passed on: the companion finds it through curveId.
void TRVIhatchCurveReactor::modifiedGraphics(const AcDbEntity*) {
  assertNotifyEnabled();
  if (TRV_CRightClickRx* companion = companionExtension()) companion->modified(this);
}

// Also called when the curve's erasure is undone, with erasing false; the flag is passed on so
// that the companion can tell the two apart.
void TRVIhatchCurveReactor::erased(const AcDbObject*, Adesk::Boolean erasing) {
  assertNotifyEnabled();
  if (TRV_CRightClickRx* companion = companionExtension()) companion->erased(this, erasing);
}

// ---- lookups for the companion ----

AcDbObjectId trv_getHatchCurveDict(AcDbDatabase* db) {
  // Precondition: db is not null, as it is used at once.
  constexpr const char* kKey = "TRVI_HATCHCURVE";
  AcDbDictionary* named = nullptr;
  Acad::ErrorStatus es = db->getNamedObjectsDictionary(named, AcDb::kForRead);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), TRVIhatchCurveReactor::kSource, __LINE__);
    return AcDbObjectId::kNull;
  }
  AcDbObjectId id;
  es = named->getAt(kKey, id);
  if (es == Acad::eKeyNotFound) {
    auto* dict = new AcDbDictionary();
    es = named->upgradeOpen();
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), TRVIhatchCurveReactor::kSource, __LINE__);
    // On success the database owns the new dictionary and id names it, but it is still open and
    // has to be closed. On failure it never became database-resident, so it is deleted here
    // instead.
    es = named->setAt(kKey, dict, id);
    if (es == Acad::eOk) {
      dict->close();
    } else {
      trvAssertFailed(acadErrorStatusText(es), TRVIhatchCurveReactor::kSource, __LINE__);
      delete dict;
      id = AcDbObjectId::kNull;
    }
  } else if (es != Acad::eOk) {
    // Any other failure yields a null id and creates nothing, so an existing entry is not
    // replaced.
    id = AcDbObjectId::kNull;
  }
  // Reached on every path once the named-object dictionary is open; left open, it would block
  // later opens for write.
  named->close();
  return id;
}

// Goes through the object's persistent reactors and tests each one's class and block. When the
// answer is 0, reactorId keeps the value the caller gave it.
int isHatchCurve(const AcDbObjectId& objectId, AcDbObjectId& reactorId) {
  if (!objectId.isValid()) return 0;
  TRV_DAVTransactionManager scope(objectId.database());
  AcDbObject* object = nullptr;
  if (scope.getObject(object, objectId, AcDb::kForRead) != Acad::eOk || object == nullptr) return 0;
  const AcDbVoidPtrArray* reactors = object->reactors();
  if (reactors == nullptr) return 0;
  int result = 0;
  for (int i = 0; i < reactors->length(); ++i) {
    void* entry = (*reactors)[i];
    // The list mixes transient reactor pointers with tagged object ids; only the tagged entries
    // can be turned into an id.
    if (!acdbIsPersistentReactor(entry)) continue;
    const AcDbObjectId id = acdbPersistentReactorObjectId(entry);
    TRVIhatchCurveReactor* reactor = nullptr;
    // The typed open is also the class filter: it fails for persistent reactors of other classes
    // and for erased ones, and the walk goes on.
    if (acdbOpenObject(reactor, id, AcDb::kForRead) != Acad::eOk) continue;
    const AcDbObjectId block = reactor->blkRecId();
    if (block.isValid() && !block.isErased() && !block.isNull()) {
      // No break follows, so with two live reactors A and B in that order, reactorId ends as B.
      reactorId = id;
      result = 1;
    }
    // Closed whether or not the block passed, since this open is separate from the scope above.
    reactor->close();
  }
  return result;
}
