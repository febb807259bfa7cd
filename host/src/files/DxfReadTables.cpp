#include "DxfReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "CString.h"
#include "DxfKeptGroups.h"
#include "HostDxfCommon.h"
#include "HostText.h"

namespace host::dxf {

void DxfReader::readTablesRecord(const Record& record) {
  if (record.type == "TABLE") {
    startTable(record);
    return;
  }
  if (record.type == "ENDTAB") {
    endTable();
    return;
  }
  if (m_bareHead) {
    const Record head = std::move(*m_bareHead);
    m_bareHead.reset();
    makeTable(head, *m_table);
  }
  if (!inCurrentTable(record) && !joinTableOfItsType(record)) {
    if (m_table == nullptr) {
      problem(record, handleTextOf(record), "table record outside any table; left out");
      return;
    }
    if (m_table->recordClass == nullptr) problem(record, handleTextOf(record), "in an unknown table; left out");
    else problem(record, handleTextOf(record), std::string("not a record of the ") + m_table->tableName + " table; left out");
    return;
  }
  Parsed parsed;
  AcDbObject* object = readRecord(record, 0, Context::kTable, m_tableId, parsed);
  if (object == nullptr) return;
  m_tableRecords.push_back(object->objectId());
  if (record.type == "DIMSTYLE")
    for (const HostDxfItem& item : parsed.items)
      if (item.code >= 340 && item.code <= 347 && item.value == HostDxfItem::Value::kHandle && !item.handle.isNull())
        m_dimensionStyleLinks.push_back({parsed.handleText, record.line, item.code, item.handle});
}

// A dimension style names a text style (340), arrow blocks (341-344) and linetypes (345-347):
// one that names a record of another kind is what no writer files. Asked once every record is
// read, since the blocks' records follow the dimension styles; the link is kept as written.
void DxfReader::checkDimensionStyleLinks() {
  for (const DimensionStyleLink& link : m_dimensionStyleLinks) {
    const AcDbObject* named = idOf(link.named, false).hostObject();
    if (named == nullptr) continue;  // a handle no record has is named with the others
    const bool textStyle = link.code == 340, block = link.code <= 344;
    const AcRxClass* wanted = textStyle ? AcDbTextStyleTableRecord::desc()
                              : block   ? AcDbBlockTableRecord::desc()
                                        : AcDbLinetypeTableRecord::desc();
    if (named->isKindOf(wanted)) continue;
    const AcRxClass* cls = named->isA();
    const char* type = cls == nullptr ? nullptr : cls->dxfName() != nullptr ? cls->dxfName() : dxfHostRecordName(cls->name());
    m_report.add("DIMSTYLE", link.handleText, link.line,
                 "group " + std::to_string(link.code) + " names " + (type != nullptr ? type : "a record") + " " +
                     dxfHandleText(link.named) + ", which is no " +
                     (textStyle ? "text style" : block ? "block" : "linetype") + "; kept as written");
  }
  m_dimensionStyleLinks.clear();
}

namespace {

// A table head with its name, handle, marker, count and no owner, as every writer gives it.
bool isBareHead(const Record& record) {
  if (!record.damage.empty()) return false;
  for (const DxfTag& tag : record.tags) {
    const bool bare = tag.code == 2 || tag.code == 5 || tag.code == 70 || tag.is(100, "AcDbSymbolTable") ||
                      tag.is(330, "0");
    if (!bare) return false;
  }
  return true;
}

}  // namespace

void DxfReader::startTable(const Record& record) {
  endTable();
  const std::string name(!record.tags.empty() && record.tags[0].code == 2 ? record.tags[0].value : "");
  const DxfTableKind* kind = dxfTableKind(name);
  if (kind == nullptr) {
    problem(record, handleTextOf(record), "unknown table " + host::quotedText(name) + "; left out");
    m_table = &m_unknownTable;
    return;
  }
  m_table = kind;
  // A table a new drawing lacks is made where the file holds a record of it or more of the
  // head than every writer writes; a bare head keeps its handle, as the writer gives one to
  // every drawing, so that the drawing read is the drawing written.
  if (kind->newDrawingLacks && knownTable(kind->tableClass).isNull() && isBareHead(record)) {
    m_bareHead = record;
    return;
  }
  makeTable(record, *kind);
}

void DxfReader::makeTable(const Record& record, const DxfTableKind& kind) {
  const std::string name = kind.tableName;
  AcDbObjectId& known = knownTable(kind.tableClass);
  if (!known.isNull()) {
    problem(record, handleTextOf(record), "second " + name + " table; its records join the first");
    m_tableId = known;
    m_tableRecords = static_cast<AcDbSymbolTable*>(known.hostObject())->hostRecordIds();
    return;
  }
  Parsed parsed;
  AcDbObject* table = readTableObject(record, kind, parsed);
  if (table == nullptr) table = tableInPlaceOfHead(record, kind);
  if (table != nullptr) {
    known = table->objectId();
    m_tableId = known;
    dxfSetWellKnownIds(*m_db, m_known);
  }
}

AcDbObject* DxfReader::readTableObject(const Record& record, const DxfTableKind& kind, Parsed& parsed) {
  if (!parse(record, 1, false, parsed)) return nullptr;
  AcDbObject* table = dxfMakeHostObject(kind.tableClass);
  AcDbObjectId id;
  if (!add(record, table, parsed, id)) {
    problem(record, parsed.handleText, "cannot be added to the drawing; left out");
    delete table;
    return nullptr;
  }
  WriteScope scope(table);
  setObjectPart(table, AcDbObjectId::kNull, reactorsOf(record, parsed), idOf(parsed.extensionDictionary));
  HostDxfItemFiler filer(AcDb::kFileFiler);
  filer.setReadingDatabase(m_db);
  for (const HostDxfItem& item : parsed.items) filer.appendItem(item);
  if (table->dxfInFields(&filer) != Acad::eOk) {
    problem(record, parsed.handleText, std::string("table head does not read: ") + filer.errorMessage());
  } else {
    // What a head holds beyond the host's (a dimension style table's own subclass) goes back with it.
    m_hostRecordGroups.emplace_back(table->objectId(),
                                    groupsSpan(m_text, record.tags, parsed.itemsFrom, parsed.itemsTo));
  }
  std::string fault;
  if (!parsed.xdata.empty() && hostReadXDataDxf(table, parsed.xdata, &fault) != Acad::eOk)
    problem(record, parsed.handleText, "damaged extended data (" + fault + "); the extended data is left out");
  return table;
}

bool DxfReader::inCurrentTable(const Record& record) const {
  const char* recordClass = dxfHostClassName(record.type.c_str());
  return m_table != nullptr && m_table->recordClass != nullptr && !m_tableId.isNull() && recordClass != nullptr &&
         std::strcmp(recordClass, m_table->recordClass) == 0;
}

// A record of a kept table outside it (its head damaged, unknown or missing) joins the table
// of its type, and so do the records of that type after it.
bool DxfReader::joinTableOfItsType(const Record& record) {
  const DxfTableKind* kind = dxfTableKind(record.type);
  if (kind == nullptr) return false;
  endTable();
  ensureTable(kind->tableClass);
  dxfSetWellKnownIds(*m_db, m_known);
  auto* table = dynamic_cast<AcDbSymbolTable*>(knownTable(kind->tableClass).hostObject());
  if (table == nullptr) return false;
  m_table = kind;
  m_tableId = table->objectId();
  m_tableRecords = table->hostRecordIds();
  problem(record, handleTextOf(record),
          std::string("not under its table head; the ") + kind->tableName + " records from here on join the " +
              kind->tableName + " table");
  return true;
}

// A table in place of a head that does not read, so that its records are kept: under the
// head's handle when that is readable, so that what refers to the table still finds it.
AcDbObject* DxfReader::tableInPlaceOfHead(const Record& record, const DxfTableKind& kind) {
  Parsed parsed;
  for (const DxfTag& tag : record.tags)
    if (tag.code == 5 && tag.toHandle(parsed.handle)) break;
  AcDbObject* table = dxfMakeHostObject(kind.tableClass);
  AcDbObjectId id;
  if (table == nullptr || !add(record, table, parsed, id)) {
    delete table;
    return nullptr;
  }
  const std::string handle = dxfHandleText(parsed.handle);
  problem(record, handleTextOf(record),
          std::string("the ") + kind.tableName + " records that follow are kept in a new " + kind.tableName +
              " table" + (handle == handleTextOf(record) ? "" : " (handle " + handle + ")"));
  return table;
}

void DxfReader::endTable() {
  if (m_table == nullptr) return;
  if (m_bareHead) {
    keepTableHeadHandle(*m_bareHead, *m_table);
    m_bareHead.reset();
  }
  if (auto* table = dynamic_cast<AcDbSymbolTable*>(m_tableId.hostObject())) table->hostSetRecordIds(m_tableRecords);
  m_table = nullptr;
  m_tableId = AcDbObjectId::kNull;
  m_tableRecords.clear();
}

AcDbObjectId& DxfReader::knownTable(const std::string& tableClass) {
  if (tableClass == "AcDbBlockTable") return m_known.blockTable;
  if (tableClass == "AcDbLayerTable") return m_known.layerTable;
  if (tableClass == "AcDbLinetypeTable") return m_known.linetypeTable;
  if (tableClass == "AcDbTextStyleTable") return m_known.textStyleTable;
  if (tableClass == "AcDbDimStyleTable") return m_known.dimStyleTable;
  if (tableClass == "AcDbViewportTable") return m_known.viewportTable;
  if (tableClass == "AcDbViewTable") return m_known.viewTable;
  if (tableClass == "AcDbUCSTable") return m_known.ucsTable;
  return m_known.regAppTable;
}

AcDbObjectId DxfReader::addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record) {
  AcDbSymbolTable* table = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(table, tableId, AcDb::kForWrite) != Acad::eOk) {
    delete record;
    return id;
  }
  if (table->add(id, record) == Acad::eOk) {
    record->close();
  } else {
    delete record;
  }
  table->cancel();
  return id;
}

AcDbObjectId DxfReader::recordIn(AcDbObjectId tableId, const char* name) {
  return host::filing::findRecord(tableId, name);
}

template <typename Record>
AcDbObjectId DxfReader::ensureRecord(AcDbObjectId tableId, const char* name) {
  if (AcDbObjectId id = recordIn(tableId, name); !id.isNull()) return id;
  auto* record = new Record();
  record->hostSetName(name);
  return addRecord(tableId, record);
}

void DxfReader::ensureTable(const char* tableClass) {
  AcDbObjectId& id = knownTable(tableClass);
  if (isLive(id)) return;
  AcDbObject* table = dxfMakeHostObject(tableClass);
  if (m_db->addAcDbObject(id, table) != Acad::eOk) {
    delete table;
    return;
  }
  table->close();
}

// Two text styles of one name (ASCII letters compared without case, as the table's lookup
// does): the name reaches the first, and both are kept. Shape files' styles have no name.
void DxfReader::noteRepeatedTextStyles() {
  const auto* table = dynamic_cast<const AcDbSymbolTable*>(m_known.textStyleTable.hostObject());
  if (table == nullptr) return;
  std::map<std::string, AcDbObjectId> first;
  for (AcDbObjectId id : table->hostRecordIds()) {
    const auto* style = dynamic_cast<const AcDbTextStyleTableRecord*>(id.hostObject());
    if (style == nullptr || style->isErased() || style->hostName().empty()) continue;
    const auto [at, isFirst] = first.emplace(static_cast<const char*>(CString(style->hostName().c_str()).MakeUpper()), id);
    if (isFirst) continue;
    m_report.notice("STYLE", dxfHandleText(id.handle()), 0,
                    "text style " + host::quotedText(style->hostName()) + " has the name of STYLE " +
                        dxfHandleText(at->second.handle()) + ", which its name reaches; both are kept");
  }
}

// Once the tables are read: what every drawing has, and the well-known records.
void DxfReader::finishTables() {
  if (m_tablesFinished) return;
  m_tablesFinished = true;
  endTable();
  const bool heldDimensionStyles = isLive(m_known.dimStyleTable);
  const bool heldTextStyles = isLive(m_known.textStyleTable);
  noteRepeatedTextStyles();
  for (const char* table : {"AcDbBlockTable", "AcDbLayerTable", "AcDbLinetypeTable", "AcDbTextStyleTable",
                            "AcDbDimStyleTable", "AcDbViewportTable", "AcDbRegAppTable"})
    ensureTable(table);
  dxfSetWellKnownIds(*m_db, m_known);
  m_known.byBlockLinetype = ensureRecord<AcDbLinetypeTableRecord>(m_known.linetypeTable, "ByBlock");
  m_known.byLayerLinetype = ensureRecord<AcDbLinetypeTableRecord>(m_known.linetypeTable, "ByLayer");
  m_known.continuousLinetype = ensureRecord<AcDbLinetypeTableRecord>(m_known.linetypeTable, "Continuous");
  dxfSetWellKnownIds(*m_db, m_known);
  m_known.layerZero = ensureRecord<AcDbLayerTableRecord>(m_known.layerTable, "0");
  const bool heldStandard = !recordIn(m_known.textStyleTable, "Standard").isNull();
  const AcDbObjectId standard = ensureRecord<AcDbTextStyleTableRecord>(m_known.textStyleTable, "Standard");
  if (heldTextStyles && !heldStandard && !standard.isNull())
    m_report.notice("STYLE", dxfHandleText(standard.handle()), 0,
                    "text style \"Standard\", which the STYLE table does not hold, is made");
  if (recordIn(m_known.dimStyleTable, "Standard").isNull()) {
    auto* style = new AcDbDimStyleTableRecord();
    style->hostSetName("Standard");
    style->setDimtxsty(standard);
    const AcDbObjectId made = addRecord(m_known.dimStyleTable, style);
    // A drawing without dimension styles gets the table whole; one whose table lacks the
    // style every drawing has is told that it is made.
    if (heldDimensionStyles && !made.isNull())
      m_report.notice("DIMSTYLE", dxfHandleText(made.handle()), 0,
                      "dimension style \"Standard\", which the DIMSTYLE table does not hold, is made");
  }
  ensureRecord<AcDbRegAppTableRecord>(m_known.regAppTable, "ACAD");
  ensureRecord<AcDbViewportTableRecord>(m_known.viewportTable, "*Active");
  m_known.modelSpace = ensureRecord<AcDbBlockTableRecord>(m_known.blockTable, "*Model_Space");
  m_known.paperSpace = ensureRecord<AcDbBlockTableRecord>(m_known.blockTable, "*Paper_Space");
  dxfSetWellKnownIds(*m_db, m_known);
  presetCurrentRecords();
}

}  // namespace host::dxf
