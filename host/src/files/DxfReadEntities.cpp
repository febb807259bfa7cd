#include "DxfReader.h"

#include <algorithm>
#include <exception>

#include "AcDbEntity.h"
#include "AcDbSymbolTable.h"
#include "HostDxfCommon.h"
#include "HostDxfSubEntities.h"

namespace host::dxf {

void DxfReader::readEntity(const Record& record, AcDbObjectId block) {
  if (record.type == "VERTEX" || record.type == "SEQEND") {
    readFollowingRecord(record);
    return;
  }
  m_lastEntity = nullptr;
  Parsed parsed;
  // The owner: the block being read, else the record's own, else the space its 67 group names.
  AcDbObjectId owner = block;
  if (owner.isNull()) {
    for (const DxfTag& tag : record.tags) {
      if (tag.code == 100) break;
      AcDbHandle handle;
      if (tag.code == 330 && tag.toHandle(handle)) {
        owner = idOf(handle, false);
        break;
      }
    }
    if (!isLiveBlock(owner)) {
      const bool paper = std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) {
        std::int64_t value = 0;
        return tag.code == 67 && tag.toInteger(value) && value == 1;
      });
      owner = paper ? m_known.paperSpace : m_known.modelSpace;
    }
  }
  AcDbObject* object = readRecord(record, 0, Context::kEntity, owner, parsed);
  if (object == nullptr) return;
  m_entities[owner].push_back(object->objectId());
  m_lastEntity = AcDbEntity::cast(object);
}

// VERTEX and SEQEND records belong to the entity before them.
void DxfReader::readFollowingRecord(const Record& record) {
  Parsed parsed;
  if (!parse(record, 0, false, parsed)) return;
  if (m_lastEntity == nullptr) {
    problem(record, parsed.handleText, "no entity before it to belong to; left out");
    return;
  }
  HostDxfItemFiler filer(AcDb::kFileFiler);
  filer.setReadingDatabase(m_db);
  for (const HostDxfItem& item : parsed.items) filer.appendItem(item);
  WriteScope scope(m_lastEntity);
  Acad::ErrorStatus es = Acad::eOk;
  try {
    es = hostDxfReadSubEntity(m_lastEntity, record.type.c_str(), &filer);
  } catch (const std::exception&) {
    es = Acad::eBadDxfSequence;
  }
  if (es != Acad::eOk)
    problem(record, parsed.handleText,
            es == Acad::eNotApplicable ? "the entity before it has no such records; left out"
                                       : "does not read (status " + std::to_string(es) + "); left out");
  if (record.type == "SEQEND") m_lastEntity = nullptr;
}

}  // namespace host::dxf
