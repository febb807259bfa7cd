// The default contents of a new drawing, with the values of the host's imperial template.
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"

namespace {

// Only the id outlives this call: the object is closed once the database has it, so a later step
// that needs it has to open it again through the id.
AcDbObjectId addClosed(AcDbDatabase* db, AcDbObject* object) {
  AcDbObjectId id;
  db->addAcDbObject(id, object);
  object->close();
  return id;
}

// Adds the record under its name and answers it still open for write.
template <typename Table, typename Record>
Record* addRecord(AcDbObjectId tableId, Record* record, const char* name, AcDbObjectId& id) {
  // The name goes onto the record first, because add is given no name of its own. The table is
  // closed again before returning, so the next record can open it for write.
  record->setName(name);
  Table* table = nullptr;
  acdbOpenObject(table, tableId, AcDb::kForWrite);
  table->add(id, record);
  table->close();
  return record;
}

// Table has to be named at the call, while Record is deduced from the argument. For a record that
// needs nothing more after it is added; one that does goes through addRecord and is closed by its
// caller.
template <typename Table, typename Record>
AcDbObjectId addClosedRecord(AcDbObjectId tableId, Record* record, const char* name) {
  AcDbObjectId id;
  addRecord<Table>(tableId, record, name, id)->close();
  return id;
}

// A layout block with its layout in the layout dictionary, each pointing at the other.
AcDbObjectId addLayoutBlock(AcDbObjectId blockTableId, AcDbObjectId layoutDictionaryId,
                            const char* blockName, const char* layoutName, int tabOrder) {
  // Neither side can be complete at once, since each needs the other's id. The block is added
  // first and stays open for write, the layout takes the block's id, and filing the layout yields
  // the id that the block is still waiting for.
  AcDbObjectId blockId;
  auto* block =
      addRecord<AcDbBlockTable>(blockTableId, new AcDbBlockTableRecord(), blockName, blockId);
  auto* layout = new AcDbLayout();
  layout->setLayoutName(layoutName);
  layout->setTabOrder(tabOrder);
  layout->setBlockTableRecordId(blockId);
  AcDbDictionary* layouts = nullptr;
  acdbOpenObject(layouts, layoutDictionaryId, AcDb::kForWrite);
  AcDbObjectId layoutId;
  layouts->setAt(layoutName, layout, layoutId);
  layouts->close();
  // The layout has an id only after setAt, which adds it to the database, so this link comes last
  // and the block can't be closed earlier.
  block->setLayoutId(layoutId);
  layout->close();
  block->close();
  return blockId;
}

}  // namespace

// Tables come first because every record is added through its table's id. New objects take rising
// handles, so changing the order here changes the handles of the default objects.
void AcDbDatabase::buildDefaultDrawing() {
  m_blockTableId = addClosed(this, new AcDbBlockTable());
  m_layerTableId = addClosed(this, new AcDbLayerTable());
  m_textStyleTableId = addClosed(this, new AcDbTextStyleTable());
  m_linetypeTableId = addClosed(this, new AcDbLinetypeTable());
  m_viewportTableId = addClosed(this, new AcDbViewportTable());
  m_regAppTableId = addClosed(this, new AcDbRegAppTable());
  m_dimStyleTableId = addClosed(this, new AcDbDimStyleTable());
  m_namedObjectsDictionaryId = addClosed(this, new AcDbDictionary());

  // Linetypes before layers: a layer added without a linetype takes "Continuous".
  m_byBlockLinetypeId = addClosedRecord<AcDbLinetypeTable>(
      m_linetypeTableId, new AcDbLinetypeTableRecord(), "ByBlock");
  m_byLayerLinetypeId = addClosedRecord<AcDbLinetypeTable>(
      m_linetypeTableId, new AcDbLinetypeTableRecord(), "ByLayer");
  auto* continuous = new AcDbLinetypeTableRecord();
  continuous->setComments("Solid line");
  m_continuousLinetypeId =
      addClosedRecord<AcDbLinetypeTable>(m_linetypeTableId, continuous, "Continuous");

  m_layerZeroId = addClosedRecord<AcDbLayerTable>(m_layerTableId, new AcDbLayerTableRecord(), "0");
  const AcDbObjectId standardText = addClosedRecord<AcDbTextStyleTable>(
      m_textStyleTableId, new AcDbTextStyleTableRecord(), "Standard");
  // The dimension style refers to a text style by id, so the "Standard" text style has to exist
  // before it.
  auto* standardDim = new AcDbDimStyleTableRecord();
  standardDim->setDimtxsty(standardText);
  const AcDbObjectId standardDimId =
      addClosedRecord<AcDbDimStyleTable>(m_dimStyleTableId, standardDim, "Standard");
  addClosedRecord<AcDbRegAppTable>(m_regAppTableId, new AcDbRegAppTableRecord(), "ACAD");
  addClosedRecord<AcDbViewportTable>(m_viewportTableId, new AcDbViewportTableRecord(), "*Active");

  AcDbDictionary* named = nullptr;
  acdbOpenObject(named, m_namedObjectsDictionaryId, AcDb::kForWrite);
  auto* layouts = new AcDbDictionary();
  // setAt adds the new dictionary to the database, makes the named-objects dictionary its owner
  // and fills m_layoutDictionaryId. Both are closed before the layout blocks are built, since
  // addLayoutBlock opens the layout dictionary for write by that id.
  named->setAt("ACAD_LAYOUT", layouts, m_layoutDictionaryId);
  layouts->close();
  named->close();
  m_modelSpaceId = addLayoutBlock(m_blockTableId, m_layoutDictionaryId, "*Model_Space", "Model", 0);
  m_paperSpaceId =
      addLayoutBlock(m_blockTableId, m_layoutDictionaryId, "*Paper_Space", "Layout1", 1);

  // The current settings only repeat ids obtained above, so they are set last. The current
  // linetype is "ByLayer", not "Continuous".
  m_clayer = m_layerZeroId;
  m_celtype = m_byLayerLinetypeId;
  m_textstyle = standardText;
  m_dimstyle = standardDimId;
}
