#include "TRV_CRcParam.h"

#include <cstring>
#include <memory>
#include <new>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcUt.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CModuleState.h"
#include "TRV_CViewObject2ARX.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"

TRV_CDocDataP<TRV_CRcParam*> TRV_CRcParam::ms_pInstance TRV_INIT_RC_GLOBAL(48);

namespace {

// The instances go when the module unloads: their holder leaves them to their drawings,
// which could not delete them once the module's code is gone.
struct InstanceReleaser {
  ~InstanceReleaser() { TRV_CRcParam::ms_pInstance.releaseAll(); }
} s_InstanceReleaser;

const char* const kDictionaryName = "TRV_RCPARAMDICT";
const char* const kEntryName = "TRV_RCPARAMETERS";

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

// Adds a new holder under the entry name; the dictionary is open for write.
void addHolder(AcDbDictionary* dictionary) {
  // Owned here until the dictionary takes it.
  auto made = std::make_unique<TRV_CDictRcParam>();
  AcDbObjectId id;
  const Acad::ErrorStatus es = dictionary->setAt(kEntryName, made.get(), id);
  TRV_CClosing<TRV_CDictRcParam> holder;
  if (es == Acad::eOk) holder.out() = made.release();
  assertStatus(es, __LINE__);
  if (es != Acad::eOk) return;
  holder->assertWriteEnabled();  // marks it modified
  assertStatus(holder.close(), __LINE__);
}

}  // namespace

TRV_CRcParam::TRV_CRcParam() {
  // The block field zeroed the block; the record of the older rule set and the one switch
  // that is on by default go in after it.
  new (m_Block + kLoLue) TRV_CLoLue();
  setBlockInt(kDispBV3Diam0, 1);
  m_GroupList.insert(m_ActualGroup);
}

TRV_CRcParam::~TRV_CRcParam() = default;

const TRV_CRcParam* TRV_CRcParam::instance(AcDbDatabase* db) {
  TRV_CRcParam*& slot = ms_pInstance.get(db);
  TRV_CBarMark2ARX* companion = TRV_CModuleState::getBarMarkProtExt();
  if (slot == nullptr) {
    slot = new TRV_CRcParam();
    if (companion != nullptr) companion->initRcParam(slot);
  }
  // Offered once more when the first offer did not initialise the parameters.
  TRV_CRcParam* param = ms_pInstance.get(db);
  if (companion != nullptr && param != nullptr && param->m_InitDone == 0)
    companion->initRcParam(param);
  return ms_pInstance.get(db);
}

TRV_CRcParam* TRV_CRcParam::instanceNc(AcDbDatabase* db) {
  if (db == nullptr || db == acdbHostApplicationServices()->workingDatabase()) assertWriteEnabled();
  return const_cast<TRV_CRcParam*>(instance(db));
}

void TRV_CRcParam::assertWriteEnabled() {
  if (TRV_CViewObject2ARX* companion = TRV_CModuleState::getViewProtExt()) companion->assertRcParamWrite();
}

void TRV_CRcParam::destroy() {
  TRV_CRcParam*& slot = ms_pInstance.get();
  delete slot;
  slot = nullptr;
}

double TRV_CRcParam::getMaxVeBarLength() const {
  return m_CPRMSupplyLength > GL_EPS ? m_CPRMSupplyLength : m_MaxBarLength;
}

const TRV_CLoLue& TRV_CRcParam::getLoLue() const {
  return *std::launder(reinterpret_cast<const TRV_CLoLue*>(m_Block + kLoLue));
}

// The block's integers are little-endian, as the host's are.
int TRV_CRcParam::blockInt(int offset) const {
  Adesk::Int32 value = 0;
  std::memcpy(&value, m_Block + offset, sizeof value);
  return value;
}

void TRV_CRcParam::setBlockInt(int offset, int value) {
  const Adesk::Int32 stored = value;
  std::memcpy(m_Block + offset, &stored, sizeof stored);
}

void TRV_CRcParam::init() {
  m_InitDone = 1;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return;
  TRV_CClosing<AcDbDictionary> named;
  if (db->getNamedObjectsDictionary(named.out(), AcDb::kForWrite) != Acad::eOk || named.get() == nullptr)
    return;

  TRV_CClosing<AcDbDictionary> dictionary;
  Acad::ErrorStatus es = Acad::eOk;
  if (named->has(kDictionaryName)) {
    TRV_CClosing<AcDbObject> object;
    es = named->getAt(kDictionaryName, object.out(), AcDb::kForWrite);
    assertStatus(es, __LINE__);
    if (es == Acad::eOk && AcDbDictionary::cast(object.get()) != nullptr)
      dictionary.out() = AcDbDictionary::cast(object.release());
    else if (es == Acad::eOk)
      object.close();
  } else {
    // Owned here until the named-objects dictionary takes it.
    auto made = std::make_unique<AcDbDictionary>();
    AcDbObjectId id;
    es = named->setAt(kDictionaryName, made.get(), id);
    if (es == Acad::eOk) dictionary.out() = made.release();
    assertStatus(es, __LINE__);
  }
  // Without the sub-dictionary the holder has no place: close what is open and stop.
  if (dictionary.get() == nullptr) {
    assertStatus(named.close(), __LINE__);
    return;
  }

  TRV_CClosing<AcDbObject> holder;
  es = dictionary->getAt(kEntryName, holder.out(), AcDb::kForWrite);
  if (es == Acad::eWasOpenForWrite || es == Acad::eDwgObjectImproperlyRead) {
    // Open elsewhere at this moment (the host is reading it, say): left as it is.
  } else if (es == Acad::eKeyNotFound) {
    addHolder(dictionary.get());
  } else if (es == Acad::ePermanentlyErased || (es == Acad::eOk && holder->isAProxy())) {
    if (es == Acad::eOk) assertStatus(holder.close(), __LINE__);
    assertStatus(dictionary->remove(kEntryName), __LINE__);
    addHolder(dictionary.get());
  } else if (es == Acad::eOk) {
    assertStatus(holder.close(), __LINE__);
  } else {
    assertStatus(es, __LINE__);
  }
  assertStatus(dictionary.close(), __LINE__);
  assertStatus(named.close(), __LINE__);
  m_InitDone = 1;
}
