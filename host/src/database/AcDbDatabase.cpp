#include "AcDbDatabase.h"

#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "AcDbTransactionManager.h"
#include "AcRxClass.h"
#include "AcRxEvent.h"
#include "HostDwgItemFiler.h"
#include "HostObjectTable.h"

namespace {

// Item filers reading into a database find the objects of the handles they read here.
const bool kHandleLookup = hostSetHandleLookup([](AcDbDatabase* database, AcDbObjectId& id,
                                                  const AcDbHandle& handle) {
  return database->getAcDbObjectId(id, true, handle);
});

}  // namespace

HOST_RX_DEFINE_MEMBERS(AcDbDatabase)

AcDbDatabase::AcDbDatabase(bool buildDefault, bool) {
  if (buildDefault) buildDefaultDrawing();
  acrxEvent()->fireDatabaseConstructed(this);
}

AcDbDatabase::~AcDbDatabase() {
  acrxEvent()->fireDatabaseToBeDestroyed(this);
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  if (services->workingDatabase() == this) services->setWorkingDatabase(nullptr);
  m_transactionManager.reset();
  // Newest first; the entries go after every object, so that a destructor may still look
  // at the ids of the database.
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) delete it->second.hostObject();
  for (const auto& entry : m_objects) hostDropEntry(entry.second.asOldId());
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  AcDbHandle handle = m_handseed;
  while (m_objects.count(handle)) ++handle;
  Acad::ErrorStatus es = hostAddObjectWithHandle(id, obj, handle);
  if (es == Acad::eOk) obj->hostOpen(AcDb::kForWrite, true);
  return es;
}

Acad::ErrorStatus AcDbDatabase::hostAddObjectWithHandle(AcDbObjectId& id, AcDbObject* obj,
                                                        AcDbHandle handle) {
  if (obj == nullptr || handle.isNull()) return Acad::eInvalidInput;
  if (obj->database() != nullptr) return Acad::eInvalidInput;
  auto known = m_objects.find(handle);
  if (known != m_objects.end()) {
    // A handle referred to before its object was read holds an empty entry.
    HostObjectEntry* entry = hostFindEntry(known->second.asOldId());
    if (entry == nullptr || entry->object != nullptr) return Acad::eDuplicateKey;
    entry->object = obj;
    id = known->second;
  } else {
    id = hostNewEntry(this, handle, obj);
    m_objects.emplace(handle, id);
  }
  obj->hostSetResidence(this, id);
  obj->hostSetNewObject(true);
  if (!(handle < m_handseed)) m_handseed = AcDbHandle(handle.value() + 1);
  return Acad::eOk;
}

// With createIfNotFound, an unknown handle gets an entry without an object, which the
// object fills when it is read: references may come before the objects they name.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, Adesk::UInt32) {
  auto it = m_objects.find(handle);
  if (it == m_objects.end()) {
    id = AcDbObjectId::kNull;
    if (!createIfNotFound || handle.isNull()) return Acad::eKeyNotFound;
    id = hostNewEntry(this, handle, nullptr);
    m_objects.emplace(handle, id);
    if (!(handle < m_handseed)) m_handseed = AcDbHandle(handle.value() + 1);
    return Acad::eOk;
  }
  id = it->second;
  return Acad::eOk;
}

std::vector<AcDbObjectId> AcDbDatabase::hostObjectIds() const {
  std::vector<AcDbObjectId> ids;
  ids.reserve(m_objects.size());
  for (const auto& entry : m_objects) ids.push_back(entry.second);
  return ids;
}

AcDbTransactionManager* AcDbDatabase::transactionManager() const {
  if (!m_transactionManager)
    m_transactionManager = std::make_unique<AcDbTransactionManager>(const_cast<AcDbDatabase*>(this));
  return m_transactionManager.get();
}

void AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                          const AcGeVector3d& yAxis) {
  m_ucsorg = origin;
  m_ucsxdir = xAxis;
  m_ucsydir = yAxis;
}

void AcDbDatabase::setPucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                           const AcGeVector3d& yAxis) {
  m_pucsorg = origin;
  m_pucsxdir = xAxis;
  m_pucsydir = yAxis;
}

void AcDbDatabase::hostSetWellKnownIds(const HostWellKnownIds& ids) {
  m_blockTableId = ids.blockTable;
  m_layerTableId = ids.layerTable;
  m_linetypeTableId = ids.linetypeTable;
  m_textStyleTableId = ids.textStyleTable;
  m_dimStyleTableId = ids.dimStyleTable;
  m_viewportTableId = ids.viewportTable;
  m_regAppTableId = ids.regAppTable;
  m_namedObjectsDictionaryId = ids.namedObjectsDictionary;
  m_layoutDictionaryId = ids.layoutDictionary;
  m_modelSpaceId = ids.modelSpace;
  m_byLayerLinetypeId = ids.byLayerLinetype;
  m_byBlockLinetypeId = ids.byBlockLinetype;
  m_continuousLinetypeId = ids.continuousLinetype;
  m_layerZeroId = ids.layerZero;
  hostSetPaperSpaceId(ids.paperSpace);
}
