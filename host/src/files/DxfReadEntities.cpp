#include "DxfReader.h"

#include <algorithm>
#include <exception>

#include "AcDbEntity.h"
#include "AcDbSymbolTable.h"
#include "DxfKeptGroups.h"
#include "HostDxfCommon.h"
#include "HostDxfSubEntities.h"

namespace host::dxf {

void DxfReader::readEntity(const Record& record, AcDbObjectId block) {
  if (keepFollowingRecord(record)) return;
  if (record.type == "VERTEX" || record.type == "SEQEND") {
    readFollowingRecord(record);
    return;
  }
  m_lastEntity = nullptr;
  m_keepFollowing = false;
  m_partRecords.clear();
  m_partsWhole = true;
  Parsed& parsed = m_entityParsed;
  parsed.clear();
  // The owner: the block being read, else the record's own, else the space its 67 group names.
  AcDbObjectId owner = block;
  bool spaceDiffers = false;  // the owner group names a block its space flag (67) does not
  if (owner.isNull()) {
    for (const DxfTag& tag : record.tags) {
      if (tag.code == 100) break;
      AcDbHandle handle;
      if (tag.code == 330 && tag.toHandle(handle)) {
        owner = idOf(handle, false);
        break;
      }
    }
    const bool paper = std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) {
      std::int64_t value = 0;
      return tag.code == 67 && tag.toInteger(value) && value == 1;
    });
    if (!isLiveBlock(owner))
      owner = paper ? m_known.paperSpace : m_known.modelSpace;
    else
      spaceDiffers = paper == (owner == m_known.modelSpace);
  }
  AcDbObject* object = readRecord(record, 0, Context::kEntity, owner, parsed);
  if (object == nullptr) return;
  if (spaceDiffers)
    m_report.notice(record.type, parsed.handleText, record.line,
                    std::string("its owner group names ") +
                        (owner == m_known.modelSpace ? "model space" : "the block " + dxfHandleText(owner.handle())) +
                        " while its space flag (67) says " + (owner == m_known.modelSpace ? "paper" : "model") +
                        " space; it stands where its owner group says");
  m_entities[owner].push_back(object->objectId());
  m_lastEntity = AcDbEntity::cast(object);
  // Records follow when the entity says so (66 1); the host reads the vertices of its own
  // polylines, everything else stays with the entity as it came.
  const bool followed = std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) {
    std::int64_t value = 0;
    return tag.code == 66 && tag.toInteger(value) && value == 1;
  });
  m_keepFollowing = followed && (record.type == "INSERT" || dxfIsProxy(object));
}

bool DxfReader::keepFollowingRecord(const Record& record) {
  if (!m_keepFollowing || m_lastEntity == nullptr ||
      (record.type != "ATTRIB" && record.type != "VERTEX" && record.type != "SEQEND"))
    return false;
  DxfTagWriter text;
  text.write(0, record.type);
  for (const DxfTag& tag : record.tags) text.write(tag.code, tag.value);
  m_db->hostKeptRecords()[m_lastEntity->objectId().handle()].following += text.text();
  // The writer gives a handle where the record had one.
  if (std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) { return tag.code == 5; }))
    keepRecordHandle(m_lastEntity->objectId(), SIZE_MAX, record);
  if (record.type == "SEQEND") {
    m_lastEntity = nullptr;
    m_keepFollowing = false;
  }
  return true;
}

// VERTEX and SEQEND records belong to the entity before them.
void DxfReader::readFollowingRecord(const Record& record) {
  Parsed parsed;
  if (!parse(record, 0, false, parsed)) {
    m_partsWhole = false;
    return;
  }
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
  if (es == Acad::eOk) keepRecordHandle(m_lastEntity->objectId(), SIZE_MAX, record);
  if (es != Acad::eOk)
    problem(record, parsed.handleText,
            es == Acad::eNotApplicable ? "the entity before it has no such records; left out"
                                       : "does not read (" + hostStatusText(es) + "); the record is left out");
  m_partsWhole = m_partsWhole && es == Acad::eOk;
  if (m_partsWhole) keepPartText(record);
  if (record.type == "SEQEND") m_lastEntity = nullptr;
}

// The record's groups beyond what the host writes of it (its layer's properties, extended
// data, reactors, an extension dictionary) go back with it: the record as it came, while the
// host's form of it is the one read. Kept at the SEQEND, once every part is read.
void DxfReader::keepPartText(const Record& record) {
  m_partRecords.push_back(record.tags.empty() ? std::string_view()
                                              : groupsSpan(m_text, record.tags, 0, record.tags.size()));
  if (record.type != "SEQEND") return;
  std::vector<HostDxfSubEntity> parts;
  if (hostDxfSubEntities(m_lastEntity, parts) != Acad::eOk) return;
  const AcDbHandle owner = m_lastEntity->objectId().handle();
  std::string kept = keptParts(owner, parts, m_partRecords, m_partTags);
  if (!kept.empty()) m_db->hostKeptRecords()[owner].following = std::move(kept);
  m_partRecords.clear();
}

}  // namespace host::dxf
