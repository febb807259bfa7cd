/*
 * Collects the ids of positioning symbols while a drawing is read, then checks their style links
 * in one pass and binds null or wrong ones to the drawing's standard style. The record reader
 * fills a set per drawing through trvNotePositioningSymbolRead, and trvRepairPositioningLinks
 * takes that set and empties it. The pass must wait for the end of reading, since a link may name
 * an object that is read after the symbol.
 */
#include "trv_positioninglinks.h"

#include <set>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcRxClass.h"
#include "HostReadNotices.h"
#include "TRVCPositioningStyle.h"
#include "TRV_CDocData.h"
#include "TRV_CPosSymbol.h"
#include "trv_positioningstyles.h"

namespace {

// Per drawing, the symbols its file brought, until the check once it is read.
TRV_CDocData<std::set<AcDbObjectId>>& symbolsRead() {
  static TRV_CDocData<std::set<AcDbObjectId>> ids;
  return ids;
}

std::string handleText(const AcDbObjectId& id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// The drawing's style "Standard", where its style dictionary holds one: nothing is made.
AcDbObjectId standardStyle(AcDbDatabase* db) {
  AcDbObjectId dictId, style;
  AcDbDictionary* named = nullptr;
  if (acdbOpenObject(named, db->namedObjectsDictionaryId(), AcDb::kForRead) != Acad::eOk) return style;
  const bool there = named->getAt(kTrvPositioningDictName, dictId) == Acad::eOk;
  named->close();
  AcDbDictionary* dict = nullptr;
  if (!there || acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return style;
  if (dict->getAt(GetDefaultPOSIName(), style) != Acad::eOk) style = AcDbObjectId::kNull;
  dict->close();
  AcDbObject* object = nullptr;
  // The dictionary entry is opened and cast as well, so that repair never binds a symbol to an
  // object of another class.
  if (style.isNull() || acdbOpenObject(object, style, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  const bool isStyle = TRVCPositioningStyle::cast(object) != nullptr;
  object->close();
  return isStyle ? style : AcDbObjectId::kNull;
}

// What is wrong with the link: empty when it is sound or names nothing that opens.
std::string damageOf(const TRV_CPosSymbol& symbol) {
  const AcDbObjectId id = symbol.get_PosDictId();
  if (id.isNull() || id.database() != symbol.database()) return "";
  if (id == symbol.objectId()) return "names the symbol itself";
  AcDbObject* object = nullptr;
  // The last argument opens erased objects too, so their class is still checked.
  if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return "";
  std::string damage;
  // A proxy is let through, because its own class is not there to cast to.
  if (!object->isAProxy() && TRVCPositioningStyle::cast(object) == nullptr) {
    const AcRxClass* cls = object->isA();
    damage = std::string("names a ") + (cls != nullptr && cls->dxfName() != nullptr ? cls->dxfName() : "object") +
             " (handle " + handleText(id) + "), not a positioning style";
  }
  object->close();
  return damage;
}

void repair(const AcDbObjectId& id, const AcDbObjectId& standard) {
  TRV_CPosSymbol* symbol = nullptr;
  if (acdbOpenObject(symbol, id, AcDb::kForRead) != Acad::eOk) return;
  const bool null = symbol->get_PosDictId().isNull();
  const std::string damage = null ? "" : damageOf(*symbol);
  // Closed before it is opened again for writing, which would fail while this read is open. Sound
  // links thus never cause a write.
  symbol->close();
  // A null link without a standard style is passed over silently; a damaged one goes on, to be
  // reported.
  if ((!null && damage.empty()) || (null && standard.isNull())) return;
  if (acdbOpenObject(symbol, id, AcDb::kForWrite) != Acad::eOk) return;
  const std::string takes = "it takes the drawing's style \"" + std::string(GetDefaultPOSIName()) + "\" (handle " +
                            handleText(standard) + ")";
  if (null) {
    symbol->bindStyle(standard);
    HostReadNotices::tell(*symbol, "style link is null; " + takes + ", as its audit binds it");
  } else if (!standard.isNull()) {
    symbol->bindStyle(standard);
    HostReadNotices::tellDamage(*symbol, "style link " + damage + "; " + takes);
  } else {
    HostReadNotices::tellDamage(*symbol, "style link " + damage + "; the drawing holds no style \"" +
                                             std::string(GetDefaultPOSIName()) + "\", so the link is left as read");
  }
  symbol->close();
}

}  // namespace

void trvNotePositioningSymbolRead(const AcDbObject& symbol, AcDb::FilerType filerType) {
  // Only reading from a file counts, not undo or cloning, which run the same record code with
  // other filers.
  if (filerType == AcDb::kFileFiler && symbol.database() != nullptr && !symbol.objectId().isNull())
    symbolsRead().get(symbol.database()).insert(symbol.objectId());
}

void trvRepairPositioningLinks(AcDbDatabase* db) {
  if (db == nullptr) return;
  std::set<AcDbObjectId> ids;
  // The swap leaves the stored set empty, so a second call does nothing and the loop runs over a
  // set of its own.
  ids.swap(symbolsRead().get(db));
  if (ids.empty()) return;
  const AcDbObjectId standard = standardStyle(db);
  for (const AcDbObjectId& id : ids) repair(id, standard);
}
