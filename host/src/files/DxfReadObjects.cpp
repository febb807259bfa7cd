#include "DxfReader.h"

#include "AcDbDictionary.h"
#include "AcDbLayout.h"
#include "AcDbSymbolTable.h"

namespace host::dxf {

void DxfReader::readObjectsRecord(const Record& record) {
  Parsed parsed;
  AcDbObject* object = readRecord(record, 0, Context::kObject, AcDbObjectId::kNull, parsed);
  // The named-objects dictionary comes first.
  if (object != nullptr && m_known.namedObjectsDictionary.isNull() && !m_sawObject &&
      AcDbDictionary::cast(object) != nullptr)
    m_known.namedObjectsDictionary = object->objectId();
  m_sawObject = true;
}

// The named-objects dictionary with its layout dictionary, and a layout for each space.
void DxfReader::ensureLayouts() {
  if (!isLive(m_known.namedObjectsDictionary)) {
    auto* named = new AcDbDictionary();
    if (m_db->addAcDbObject(m_known.namedObjectsDictionary, named) == Acad::eOk) named->close();
    else delete named;
  }
  auto* named = AcDbDictionary::cast(m_known.namedObjectsDictionary.hostObject());
  if (named != nullptr) {
    WriteScope scope(named);
    AcDbObjectId layouts;
    if (named->getAt("ACAD_LAYOUT", layouts) != Acad::eOk || AcDbDictionary::cast(layouts.hostObject()) == nullptr) {
      auto* dictionary = new AcDbDictionary();
      if (named->setAt("ACAD_LAYOUT", dictionary, layouts) == Acad::eOk) dictionary->close();
      else delete dictionary;
    }
    m_known.layoutDictionary = layouts;
  }
  ensureLayout(m_known.modelSpace, "Model", 0);
  ensureLayout(m_known.paperSpace, "Layout1", 1);
}

void DxfReader::ensureLayout(AcDbObjectId blockId, const std::string& wanted, int tabOrder) {
  auto* block = dynamic_cast<AcDbBlockTableRecord*>(blockId.hostObject());
  auto* layouts = AcDbDictionary::cast(m_known.layoutDictionary.hostObject());
  if (block == nullptr || layouts == nullptr || AcDbLayout::cast(block->getLayoutId().hostObject()) != nullptr)
    return;
  std::string name = wanted;
  for (int n = 2; layouts->has(name.c_str()); ++n) name = wanted.substr(0, wanted.size() - 1) + std::to_string(n);
  auto* layout = new AcDbLayout();
  layout->setLayoutName(name.c_str());
  layout->setTabOrder(tabOrder);
  layout->setBlockTableRecordId(blockId);
  WriteScope layoutsScope(layouts);
  AcDbObjectId layoutId;
  if (layouts->setAt(name.c_str(), layout, layoutId) != Acad::eOk) {
    delete layout;
    return;
  }
  layout->close();
  WriteScope blockScope(block);
  block->setLayoutId(layoutId);
}

}  // namespace host::dxf
