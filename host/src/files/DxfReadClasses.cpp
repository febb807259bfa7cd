/*
 * Maps each record name in the CLASSES section to its class entry, then uses that map to pick the
 * class that reads a record or to mark the record for a proxy. The rows have to be read before a
 * record is chosen for, since a name not yet in the map is resolved from the host's own classes
 * instead. The choice carries either a class, which make turns into an object, or the names and
 * flags a proxy needs.
 */
#include "DxfReader.h"

#include <algorithm>
#include <set>

#include "AcDbObject.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "HostText.h"

namespace host::dxf {

void DxfReader::readClass(const Record& record) {
  if (record.type != "CLASS") {
    problem(record, "", "only CLASS records belong to the CLASSES section; left out");
    return;
  }
  std::string dxfName;
  ClassEntry entry;
  for (const DxfTag& tag : record.tags) {
    std::int64_t value = 0;
    switch (tag.code) {
      case 1: dxfName = tag.text(); break;
      case 2: entry.className = tag.text(); break;
      case 3: entry.appName = tag.text(); break;
      case 90:
        // Unreadable flags cost the whole row: its records are then chosen for as if the file had
        // not listed their class.
        if (!tag.toInteger(value)) {
          problem(record, "", "bad proxy flags " + host::quotedText(tag.value));
          return;
        }
        entry.proxyFlags = static_cast<int>(value);
        break;
      default: break;
    }
  }
  if (entry.className.empty()) {
    problem(record, "", "class without a class name; the class row is left out");
    return;
  }
  // A class of no record name (some programs list one for their own editing sessions) can
  // serve no record, which are found by record name: nothing to take from it.
  if (dxfName.empty()) return;
  // A later row of the same record name replaces the earlier one.
  m_classes[dxfName] = entry;
}

AcRxClass* DxfReader::registeredByDxfName(const std::string& name) {
  AcRxDictionaryIterator it(*acrxClassDictionary);
  for (; !it.done(); it.next()) {
    auto* cls = AcRxClass::cast(it.object());
    if (cls != nullptr && cls->dxfName() != nullptr && name == cls->dxfName()) return cls;
  }
  return nullptr;
}

DxfReader::Choice DxfReader::choose(const Record& record, bool entity) {
  Choice choice;
  choice.proxyClass.dxfName = record.type;
  choice.proxyClass.isEntity = entity;
  // The file's own row goes first and is final: if its class does not load, the record becomes a
  // proxy, even where the host has a class for that record name.
  if (auto it = m_classes.find(record.type); it != m_classes.end()) {
    const ClassEntry& entry = it->second;
    choice.cls = dxfDemandLoadClass(entry.className, entry.appName);
    if (choice.cls != nullptr) return choice;
    choice.proxy = true;
    choice.proxyClass.className = entry.className;
    choice.proxyClass.appName = entry.appName;
    choice.proxyClass.proxyFlags = entry.proxyFlags;
    return choice;
  }
  // The host models 2D polylines only; 3D polylines and meshes are kept as they came.
  const bool otherPolyline = record.type == "POLYLINE" && std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) {
    return tag.code == 100 && tag.value != "AcDbEntity" && tag.value != "AcDb2dPolyline";
  });
  // A multiple insert is an INSERT record with a subclass of its own.
  const bool multipleInsert = record.type == "INSERT" && std::any_of(record.tags.begin(), record.tags.end(), [](const DxfTag& tag) {
    return tag.code == 100 && tag.value == "AcDbMInsertBlock";
  });
  // Tested before the lookup by record name, which sees only INSERT and cannot tell the two kinds
  // apart.
  if (multipleInsert)
    choice.cls = AcRxClass::cast(acrxClassDictionary->at("AcDbMInsertBlock"));
  else if (const char* host = dxfHostClassName(record.type.c_str()); host != nullptr && !otherPolyline)
    choice.cls = AcRxClass::cast(acrxClassDictionary->at(host));
  // A POLYLINE marked AcDb3dPolyline skips this lookup too, so cls stays null and the record
  // becomes a proxy.
  if (choice.cls == nullptr && !otherPolyline) choice.cls = registeredByDxfName(record.type);
  choice.proxy = choice.cls == nullptr;
  return choice;
}

bool DxfReader::isStandardRecord(const Record& record, const Choice& choice) {
  return hostIsStandardRecord(record.type, choice.proxyClass.appName);
}

AcDbObject* DxfReader::make(AcRxClass* cls) {
  if (AcDbObject* object = dxfMakeHostObject(cls->name())) return object;
  AcRxObject* made = cls->create();
  auto* object = dynamic_cast<AcDbObject*>(made);
  // An object of another kind is freed here, and the caller gets null.
  if (object == nullptr) delete made;
  return object;
}

}  // namespace host::dxf
