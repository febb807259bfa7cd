// A layout's link to its block, checked once a drawing is read (FileScopes.h).
#include <memory>

#include "AcDbDictionary.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"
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

bool isLiveBlock(AcDbObjectId id) {
  const auto* block = AcDbBlockTableRecord::cast(id.hostObject());
  return block != nullptr && !block->isErased();
}

}  // namespace

std::vector<AcDbObjectId> repairLayoutLinks(AcDbDatabase& db, HostReadReport& report) {
  std::vector<AcDbObjectId> repaired;
  const auto* layouts = AcDbDictionary::cast(db.layoutDictionaryId().hostObject());
  if (layouts == nullptr) return repaired;
  std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
  for (; !it->done(); it->next()) {
    auto* layout = AcDbLayout::cast(it->objectId().hostObject());
    if (layout == nullptr || layout->isErased() || isLiveBlock(layout->getBlockTableRecordId())) continue;
    const AcDbObjectId named = layout->getBlockTableRecordId();
    // The block that names the layout as its own is the one it stands for.
    AcDbObjectId block;
    if (const auto* blocks = AcDbBlockTable::cast(db.blockTableId().hostObject()))
      for (AcDbObjectId id : blocks->hostRecordIds())
        if (isLiveBlock(id) && AcDbBlockTableRecord::cast(id.hostObject())->getLayoutId() == layout->objectId())
          block = id;
    if (block.isNull() && named.isNull()) continue;  // nothing to link: the readers make what is missing
    const AcDbObject* target = named.hostObject();
    const std::string what = named.isNull()                    ? std::string("names no block")
                             : named == layout->objectId()     ? "names the layout itself as its block"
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
