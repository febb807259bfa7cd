// The links of a layout and its block, checked once a drawing is read (FileScopes.h).
#include <memory>

#include "AcDbDictionary.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "FileScopes.h"
#include "HostReadReport.h"
#include "HostText.h"

namespace host::files {

namespace {

std::string handleText(AcDbObjectId id) {
  char text[17];
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

AcDbBlockTableRecord* liveBlock(AcDbObjectId id) {
  auto* block = AcDbBlockTableRecord::cast(id.hostObject());
  return block != nullptr && !block->isErased() ? block : nullptr;
}

AcDbLayout* liveLayout(AcDbObjectId id) {
  auto* layout = AcDbLayout::cast(id.hostObject());
  return layout != nullptr && !layout->isErased() ? layout : nullptr;
}

// Whether the layout and the block name one another.
bool agree(AcDbObjectId layoutId, AcDbObjectId blockId) {
  const AcDbLayout* layout = liveLayout(layoutId);
  const AcDbBlockTableRecord* block = liveBlock(blockId);
  return layout != nullptr && block != nullptr && layout->getBlockTableRecordId() == blockId &&
         block->getLayoutId() == layoutId;
}

std::string layoutText(AcDbObjectId id) {
  const char* name = "";
  if (const AcDbLayout* layout = liveLayout(id)) layout->getLayoutName(name);
  return "the layout " + host::quotedText(name != nullptr ? name : "") + " (" + handleText(id) + ")";
}

std::vector<AcDbObjectId> liveBlocks(const AcDbDatabase& db) {
  std::vector<AcDbObjectId> blocks;
  if (const auto* table = AcDbBlockTable::cast(db.blockTableId().hostObject()))
    for (AcDbObjectId id : table->hostRecordIds())
      if (liveBlock(id) != nullptr) blocks.push_back(id);
  return blocks;
}

// A block whose layout link names a layout that names another block naming it back names
// another layout's: it takes the one layout that names the block, or none.
void repairBlockLinks(AcDbDatabase& db, const AcDbDictionary& layouts, HostReadReport& report,
                      std::vector<AcDbObjectId>& repaired) {
  for (AcDbObjectId blockId : liveBlocks(db)) {
    AcDbBlockTableRecord* block = liveBlock(blockId);
    const AcDbObjectId named = block->getLayoutId();
    const AcDbLayout* other = liveLayout(named);
    if (other == nullptr || other->getBlockTableRecordId() == blockId || !agree(named, other->getBlockTableRecordId()))
      continue;
    AcDbObjectId layout;
    int naming = 0;
    std::unique_ptr<AcDbDictionaryIterator> it(layouts.newIterator());
    for (; !it->done(); it->next())
      if (const AcDbLayout* candidate = liveLayout(it->objectId());
          candidate != nullptr && candidate->getBlockTableRecordId() == blockId) {
        layout = it->objectId();
        ++naming;
      }
    if (naming != 1) layout = AcDbObjectId();
    const bool wasOpen = block->isWriteEnabled();
    if (!wasOpen) block->hostOpen(AcDb::kForWrite, true);
    block->setLayoutId(layout);
    if (!wasOpen) block->cancel();
    // Groups kept from a DXF file would write the old link again; what follows the block stays.
    if (auto kept = db.hostKeptRecords().find(blockId.handle()); kept != db.hostKeptRecords().end()) {
      kept->second.groups.clear();
      kept->second.hostForm = 0;
    }
    repaired.push_back(blockId);
    report.add(block->isA()->name(), handleText(blockId), 0,
               "the layout link names " + layoutText(named) + ", the layout of the block " +
                   handleText(other->getBlockTableRecordId()) + "; " +
                   (layout.isNull() ? std::string("the link is dropped, as no one layout names the block")
                                    : "set to " + layoutText(layout) + ", which names the block"));
  }
}

}  // namespace

std::vector<AcDbObjectId> repairLayoutLinks(AcDbDatabase& db, HostReadReport& report) {
  std::vector<AcDbObjectId> repaired;
  const auto* layouts = AcDbDictionary::cast(db.layoutDictionaryId().hostObject());
  if (layouts == nullptr) return repaired;
  repairBlockLinks(db, *layouts, report, repaired);
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  for (; !it->done(); it->next()) {
    AcDbLayout* layout = liveLayout(it->objectId());
    if (layout == nullptr) continue;
    const AcDbObjectId named = layout->getBlockTableRecordId();
    const AcDbBlockTableRecord* namedBlock = liveBlock(named);
    // A live block stands unless it names another layout that names it back.
    const bool anothers = namedBlock != nullptr && namedBlock->getLayoutId() != layout->objectId() &&
                          agree(namedBlock->getLayoutId(), named);
    if (namedBlock != nullptr && !anothers) continue;
    // The block that names the layout as its own is the one it stands for.
    AcDbObjectId block;
    for (AcDbObjectId id : liveBlocks(db))
      if (liveBlock(id)->getLayoutId() == layout->objectId()) block = id;
    if (block.isNull() && named.isNull()) continue;  // nothing to link: the readers make what is missing
    const AcDbObject* target = named.hostObject();
    const std::string what =
        named.isNull()                            ? std::string("names no block")
        : named == layout->objectId()             ? "names the layout itself as its block"
        : anothers                                ? "names the block " + handleText(named) + " of " +
                                                        layoutText(namedBlock->getLayoutId()) + " as its block"
        : target == nullptr || target->isErased() ? "names " + handleText(named) + ", which no record has, as its block"
                                                  : "names " + handleText(named) + ", which is no block, as its block";
    const bool wasOpen = layout->isWriteEnabled();
    if (!wasOpen) layout->hostOpen(AcDb::kForWrite, true);
    layout->setBlockTableRecordId(block);
    if (!wasOpen) layout->cancel();
    // Groups kept from a DXF file would write the old link again.
    db.hostKeptRecords().erase(layout->objectId().handle());
    repaired.push_back(layout->objectId());
    report.add(AcDbLayout::desc()->name(), handleText(layout->objectId()), 0,
               "layout " + host::quotedText(it->name()) + " " + what + "; " +
                   (block.isNull() ? std::string("the link is dropped, as no block names the layout")
                                   : "set to the block " + handleText(block) + ", which names the layout"));
  }
  return repaired;
}

}  // namespace host::files
