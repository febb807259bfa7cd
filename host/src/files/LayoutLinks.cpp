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

// The block's layout link set, named as damage with what it named and what it is set to. Groups
// kept from a DXF file would write the old link again; what follows the block stays.
void relinkBlock(AcDbDatabase& db, AcDbBlockTableRecord& block, AcDbObjectId layout, HostReadReport& report,
                 std::vector<AcDbObjectId>& repaired, const std::string& message) {
  const bool wasOpen = block.isWriteEnabled();
  if (!wasOpen) block.hostOpen(AcDb::kForWrite, true);
  block.setLayoutId(layout);
  if (!wasOpen) block.cancel();
  if (auto kept = db.hostKeptRecords().find(block.objectId().handle()); kept != db.hostKeptRecords().end()) {
    kept->second.groups.clear();
    kept->second.hostForm = 0;
  }
  repaired.push_back(block.objectId());
  report.add(block.isA()->name(), handleText(block.objectId()), 0, message);
}

// Model space goes with the model layout (tab 0): where *Model_Space names a layout that names
// another block, no block naming it back, while the model layout names *Model_Space, the links
// cross, and the model layout is taken, so that model space is never drawn as a sheet.
void settleModelSpace(AcDbDatabase& db, const AcDbDictionary& layouts, HostReadReport& report,
                      std::vector<AcDbObjectId>& repaired) {
  AcDbBlockTableRecord* space = liveBlock(db.modelSpaceId());
  const AcDbLayout* named = space != nullptr ? liveLayout(space->getLayoutId()) : nullptr;
  if (named == nullptr || named->getTabOrder() == 0 || named->getBlockTableRecordId() == space->objectId() ||
      agree(named->objectId(), named->getBlockTableRecordId()))
    return;
  std::unique_ptr<AcDbDictionaryIterator> it(layouts.newIterator());
  for (; !it->done(); it->next())
    if (const AcDbLayout* model = liveLayout(it->objectId());
        model != nullptr && model->getTabOrder() == 0 && model->getBlockTableRecordId() == space->objectId()) {
      relinkBlock(db, *space, model->objectId(), report, repaired,
                  "the layout link names " + layoutText(named->objectId()) + ", which names the block " +
                      handleText(named->getBlockTableRecordId()) + "; set to " + layoutText(model->objectId()) +
                      ", the model layout, which names the block");
      return;
    }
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
    relinkBlock(db, *block, layout, report, repaired,
                "the layout link names " + layoutText(named) + ", the layout of the block " +
                    handleText(other->getBlockTableRecordId()) + "; " +
                    (layout.isNull() ? std::string("the link is dropped, as no one layout names the block")
                                     : "set to " + layoutText(layout) + ", which names the block"));
  }
}

// The block whose layout link names the layout; model space first, where it does.
AcDbObjectId blockNaming(const AcDbDatabase& db, AcDbObjectId layout) {
  AcDbObjectId block;
  for (AcDbObjectId id : liveBlocks(db))
    if (liveBlock(id)->getLayoutId() == layout && block != db.modelSpaceId()) block = id;
  return block;
}

}  // namespace

std::vector<AcDbObjectId> repairLayoutLinks(AcDbDatabase& db, HostReadReport& report) {
  std::vector<AcDbObjectId> repaired;
  const auto* layouts = AcDbDictionary::cast(db.layoutDictionaryId().hostObject());
  if (layouts == nullptr) return repaired;
  settleModelSpace(db, *layouts, report, repaired);
  repairBlockLinks(db, *layouts, report, repaired);
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  for (; !it->done(); it->next()) {
    AcDbLayout* layout = liveLayout(it->objectId());
    if (layout == nullptr) continue;
    const AcDbObjectId named = layout->getBlockTableRecordId();
    const AcDbBlockTableRecord* namedBlock = liveBlock(named);
    // Paired only where the block names the layout back.
    if (namedBlock != nullptr && namedBlock->getLayoutId() == layout->objectId()) continue;
    const AcDbObjectId namedLayout = namedBlock != nullptr ? namedBlock->getLayoutId() : AcDbObjectId();
    const bool anothers = namedBlock != nullptr && agree(namedLayout, named);
    // The block that names the layout as its own is the one it stands for.
    const AcDbObjectId block = blockNaming(db, layout->objectId());
    // A block that does not name the layout back stands where no other block does: a writer
    // may leave the block's link out.
    if (namedBlock != nullptr && !anothers && block.isNull()) continue;
    if (block.isNull() && named.isNull()) continue;  // nothing to link: the readers make what is missing
    const AcDbObject* target = named.hostObject();
    const std::string what =
        named.isNull()                ? std::string("names no block")
        : named == layout->objectId() ? "names the layout itself as its block"
        : anothers                    ? "names the block " + handleText(named) + " of " + layoutText(namedLayout) +
                                         " as its block"
        : namedBlock != nullptr       ? "names the block " + handleText(named) + ", which names " +
                                         (liveLayout(namedLayout) != nullptr ? layoutText(namedLayout)
                                                                             : std::string("no layout")) +
                                         ", as its block"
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
