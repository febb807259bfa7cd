#include "DxfReader.h"

#include <algorithm>

#include "AcDbSymbolTable.h"
#include "DxfKeptGroups.h"
#include "HostDxfCommon.h"
#include "HostText.h"

namespace host::dxf {

void DxfReader::readBlocksRecord(const Record& record) {
  if (record.type == "BLOCK") {
    startBlock(record);
  } else if (record.type == "ENDBLK") {
    keepRecordHandle(m_block, 1, record);
    if (!m_block.isNull()) m_blockEnds[m_block].end = record.tags;
    m_block = AcDbObjectId::kNull;
    m_lastEntity = nullptr;
    m_keepFollowing = false;
  } else if (m_block.isNull()) {
    problem(record, handleTextOf(record), "entity outside any BLOCK; left out");
  } else {
    readEntity(record, m_block);
  }
}

void DxfReader::startBlock(const Record& record) {
  m_block = AcDbObjectId::kNull;
  m_lastEntity = nullptr;
  m_keepFollowing = false;
  Parsed parsed;
  // A handle group that holds no handle does not cost the block its entities: the BLOCK gets a
  // new handle, named once the drawing is read (checkKeptRecordHandles).
  const auto handle = std::find_if(record.tags.begin(), record.tags.end(), [](const DxfTag& t) { return t.code == 5; });
  AcDbHandle read;
  if (handle != record.tags.end() && (!handle->toHandle(read) || read.isNull())) {
    Record withoutHandle = record;
    withoutHandle.tags.erase(withoutHandle.tags.begin() + (handle - record.tags.begin()));
    if (!parse(withoutHandle, 0, true, parsed)) return;
  } else if (!parse(record, 0, true, parsed)) {
    return;
  }
  std::string name, path;
  AcGePoint3d origin;
  for (const HostDxfItem& item : parsed.items) {
    if (item.code == 2 && name.empty()) name = item.bytes;
    if (item.code == 1) path = item.bytes;
    if (item.code == 10) origin.set(item.coordinates[0], item.coordinates[1], item.coordinates[2]);
  }
  // A block record that was left out as damaged leaves its block to the one of its name, or
  // to a new one, so that the block's entities are kept.
  AcDbObjectId block = parsed.owner ? idOf(*parsed.owner, false) : AcDbObjectId::kNull;
  if (!isLiveBlock(block)) block = blockNamed(name);
  if (block.isNull() && !name.empty()) block = addBlock(name);
  auto* btr = dynamic_cast<AcDbBlockTableRecord*>(block.hostObject());
  if (btr == nullptr) {
    problem(record, parsed.handleText, "block " + host::quotedText(name) + " has no block record; its entities are left out");
    return;
  }
  WriteScope scope(btr);
  btr->setOrigin(origin);
  btr->setPathName(path.c_str());
  m_block = block;
  keepRecordHandle(block, 0, record);
  // A block the file defines again takes the later definition's records.
  m_blockEnds[block] = BlockEnds{record.tags, std::nullopt};
}

// Once the layouts are known, which decide the host's own form of a layout block's records.
void DxfReader::keepBlockEnds() {
  KeptRecordHandles keptRecords(*m_db);
  for (auto& [id, ends] : m_blockEnds) {
    const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(id.hostObject());
    if (block == nullptr || block->isErased()) continue;
    const host::dxf::BlockEndForm form = host::dxf::blockEndForm(*block, AcDbHandle());
    DxfTagWriter text;
    for (const bool begin : {true, false}) {
      std::optional<std::vector<DxfTag>>& groups = begin ? ends.begin : ends.end;
      if (groups) dropBlockEndLinksNamingNothing(*groups, keptRecords);
      if (!groups || host::dxf::isOwnBlockEnd(begin, form, *groups)) continue;
      text.write(0, begin ? "BLOCK" : "ENDBLK");
      for (const DxfTag& tag : *groups) text.write(tag.code, tag.value);
    }
    if (text.size() != 0) m_db->hostKeptRecords()[id.handle()].following = text.release();
  }
  m_blockEnds.clear();
}

// The groups of a block's begin or end record go back as written, but for a persistent
// reactor or an extension dictionary that names no record: dropped as on every other record
// (named by reportDanglingReferences), with the application group it leaves empty.
void DxfReader::dropBlockEndLinksNamingNothing(std::vector<DxfTag>& groups, KeptRecordHandles& keptRecords) {
  const auto namesNothing = [&](const DxfTag& tag) {
    AcDbHandle handle;
    AcDbObjectId id;
    if (!tag.toHandle(handle) || handle.isNull() || keptRecords.has(handle)) return false;
    if (m_db->getAcDbObjectId(id, false, handle) == Acad::eOk && id.hostObject() != nullptr) return false;
    m_droppedBlockEndLinks.insert(handle);
    return true;
  };
  std::vector<DxfTag> kept;
  std::size_t opened = SIZE_MAX;  // where the application group of links begins in kept
  int linkCode = 0;
  bool dropped = false;  // a link of the group
  for (const DxfTag& tag : groups) {
    if (tag.code == 102 && (tag.value == "{ACAD_REACTORS" || tag.value == "{ACAD_XDICTIONARY")) {
      opened = kept.size();
      linkCode = tag.value == "{ACAD_REACTORS" ? 330 : 360;
      dropped = false;
    } else if (tag.code == 102 && tag.value == "}" && opened != SIZE_MAX) {
      const bool emptied = dropped && kept.size() == opened + 1;
      opened = SIZE_MAX;
      if (emptied) {
        kept.pop_back();
        continue;
      }
    } else if (opened != SIZE_MAX && tag.code == linkCode && namesNothing(tag)) {
      dropped = true;
      continue;
    }
    kept.push_back(tag);
  }
  groups.swap(kept);
}

AcDbObjectId DxfReader::blockNamed(const std::string& name) {
  return name.empty() ? AcDbObjectId::kNull : host::filing::findRecord(m_known.blockTable, name);
}

// A block the BLOCKS section defines but the block table lacks (older files have none).
AcDbObjectId DxfReader::addBlock(const std::string& name) {
  auto* block = new AcDbBlockTableRecord();
  block->hostSetName(name);
  return addRecord(m_known.blockTable, block);
}

}  // namespace host::dxf
