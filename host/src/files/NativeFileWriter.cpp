// Writing the native drawing format (NativeFile.h).
#include <cstdio>
#include <exception>
#include <map>
#include <unordered_map>

#include "FileScopes.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyObject.h"
#include "AcRxClass.h"
#include "HostDwgItemFiler.h"
#include "NativeFile.h"
#include "NativeFileFormat.h"
#include "OutputFile.h"

namespace {

using host::native::ByteWriter;
using host::native::ClassEntry;

std::string handleText(AcDbHandle handle) {
  char text[17];
  handle.getIntoAsciiBuffer(text);
  return text;
}

std::string describe(const AcDbObject* obj) {
  const AcRxClass* cls = obj->isA();
  return std::string(cls ? cls->name() : "object of an unregistered class") + " " +
         handleText(obj->objectId().handle());
}

// The class a record is filed under: a proxy's is the class it stands for.
bool classOf(const AcDbObject* obj, ClassEntry& entry, std::string& error) {
  if (obj->isAProxy()) {
    const HostProxyRecord* record = nullptr;
    if (auto* proxy = dynamic_cast<const AcDbProxyEntity*>(obj)) record = &proxy->record();
    else if (auto* proxyObject = dynamic_cast<const AcDbProxyObject*>(obj)) record = &proxyObject->record();
    if (record != nullptr) {
      entry = {record->className, record->dxfName, record->appName, record->proxyFlags,
               record->dwgVersion, record->maintenanceVersion, record->isEntity};
      return true;
    }
  }
  const AcRxClass* cls = obj->isA();
  if (cls == nullptr) {
    error = describe(obj) + ": its class is not registered, so its record could not be read back";
    return false;
  }
  entry.name = cls->name();
  entry.dxfName = cls->dxfName() ? cls->dxfName() : "";
  entry.appName = cls->appName() ? cls->appName() : "";
  entry.proxyFlags = cls->proxyFlags();
  entry.dwgVersion = cls->dwgVersion(entry.maintenance);
  entry.isEntity = AcDbEntity::cast(obj) != nullptr;
  return true;
}

// The object's record through the file filer. An object nobody holds open is opened for
// read for the time of the write.
bool recordOf(AcDbObject* obj, HostDwgItemFiler& filer, std::string& error) {
  bool opened = false;
  if (!obj->isReadEnabled()) {
    const Acad::ErrorStatus es = obj->hostOpen(AcDb::kForRead, true);
    if (es != Acad::eOk) {
      error = describe(obj) + ": cannot be opened for read (" + acadErrorStatusText(es) + ")";
      return false;
    }
    opened = true;
  }
  filer.clear();
  Acad::ErrorStatus es = Acad::eOk;
  std::string thrown;
  try {
    es = obj->dwgOutFields(&filer);
  } catch (const std::exception& e) {
    thrown = e.what();
  } catch (...) {
    thrown = "an exception";
  }
  if (opened) obj->close();
  if (!thrown.empty()) {
    error = describe(obj) + ": its record could not be written: " + thrown;
    return false;
  }
  if (es == Acad::eOk) es = filer.filerStatus();
  if (es != Acad::eOk) {
    error = describe(obj) + ": its record could not be written (" + acadErrorStatusText(es) + ")";
    return false;
  }
  // The reader takes no number that is not finite, so such a record is refused here rather
  // than written to be lost on reading.
  if (const std::string wrong = host::native::nonFiniteItem(filer.items()); !wrong.empty()) {
    error = describe(obj) + ": its record could not be written: " + wrong;
    return false;
  }
  return true;
}

// A proxy's graphics, or those a custom entity that cannot draw itself came with from DXF
// (AcDbDatabase::hostReadGraphics), which a reader of any version passes over for a live class.
const std::vector<std::uint8_t>& graphicsOf(const AcDbDatabase& db, const AcDbObject* obj) {
  static const std::vector<std::uint8_t> none;
  if (auto* proxy = dynamic_cast<const AcDbProxyEntity*>(obj)) return proxy->record().graphics;
  if (db.hostReadGraphics().empty()) return none;
  const auto read = db.hostReadGraphics().find(obj->objectId().handle());
  return read != db.hostReadGraphics().end() ? read->second : none;
}

// A length and bytes: a varint length from version 3 on.
void putRun(const void* data, std::size_t size, std::uint32_t version, ByteWriter& out) {
  if (version >= 3) {
    out.run(data, size);
  } else {
    out.u32(static_cast<std::uint32_t>(size));
    out.raw(data, size);
  }
}

void section(ByteWriter& out, const char* tag, const HostDwgItemFiler& items, std::uint32_t version) {
  const std::size_t at = out.beginSection(tag);
  if (version >= 3) {
    host::native::putItems(items.items(), version, out);
  } else {
    const std::vector<std::uint8_t> bytes = items.toBytes();
    out.raw(bytes.data(), bytes.size());
  }
  out.endSection(at);
}

// What a DXF file held of the record beyond the host's form, when there is any.
// From version 3 on its text is written compactly, its numbers by reference to the items'
// coordinates where they repeat them.
void keptOf(const AcDbDatabase& db, AcDbHandle handle, std::uint32_t version, const HostDwgItemFiler& items,
            ByteWriter& scratch, ByteWriter& out) {
  const auto kept = db.hostKeptRecords().find(handle);
  if (kept == db.hostKeptRecords().end()) return;
  if (version < 3) {
    putRun(kept->second.groups.data(), kept->second.groups.size(), version, out);
    out.u64(kept->second.hostForm);
    putRun(kept->second.following.data(), kept->second.following.size(), version, out);
    return;
  }
  auto text = [&](const std::string& groups) {
    scratch.bytes().clear();
    host::native::putKeptText(groups, items.items(), scratch);
    out.run(scratch.bytes().data(), scratch.size());
  };
  text(kept->second.groups);
  out.varint(kept->second.hostForm);
  text(kept->second.following);
}

HostDwgItemFiler headerItems(const AcDbDatabase& db) {
  HostDwgItemFiler h;
  auto handle = [&](const char* name, AcDbObjectId id) {
    h.writeString(name);
    h.writeHandle(id.handle());
  };
  auto point = [&](const char* name, const AcGePoint3d& p) {
    h.writeString(name);
    h.writePoint3d(p);
  };
  auto vector = [&](const char* name, const AcGeVector3d& v) {
    h.writeString(name);
    h.writeVector3d(v);
  };
  h.writeString("TILEMODE");
  h.writeBoolean(db.tilemode());
  point("UCSORG", db.ucsorg());
  vector("UCSXDIR", db.ucsxdir());
  vector("UCSYDIR", db.ucsydir());
  point("PUCSORG", db.pucsorg());
  vector("PUCSXDIR", db.pucsxdir());
  vector("PUCSYDIR", db.pucsydir());
  point("INSBASE", db.insbase());
  h.writeString("LUPREC");
  h.writeInt16(db.luprec());
  h.writeString("AUNITS");
  h.writeInt16(db.aunits());
  h.writeString("CECOLOR");
  h.writeUInt16(db.cecolor().colorIndex());
  h.writeString("DIMCLRD");
  h.writeUInt16(db.dimclrd().colorIndex());
  h.writeString("LTSCALE");
  h.writeDouble(db.ltscale());
  h.writeString("PROXYGRAPHICS");
  h.writeBoolean(db.saveProxyGraphics());
  if (!db.hostKeptHeader().empty()) {
    h.writeString("DXF_HEADER");
    h.writeString(db.hostKeptHeader().c_str());
  }
  if (!db.hostKeptSections().empty()) {
    h.writeString("DXF_SECTIONS");
    h.writeString(db.hostKeptSections().c_str());
  }
  handle("CLAYER", db.clayer());
  handle("CELTYPE", db.celtype());
  handle("TEXTSTYLE", db.textstyle());
  handle("DIMSTYLE", db.dimstyle());
  handle("BLOCK_TABLE", db.blockTableId());
  handle("LAYER_TABLE", db.layerTableId());
  handle("LINETYPE_TABLE", db.linetypeTableId());
  handle("TEXTSTYLE_TABLE", db.textStyleTableId());
  handle("DIMSTYLE_TABLE", db.dimStyleTableId());
  handle("VIEWPORT_TABLE", db.viewportTableId());
  handle("REGAPP_TABLE", db.regAppTableId());
  // A new drawing has neither.
  if (!db.viewTableId().isNull()) handle("VIEW_TABLE", db.viewTableId());
  if (!db.ucsTableId().isNull()) handle("UCS_TABLE", db.ucsTableId());
  handle("NAMED_OBJECTS", db.namedObjectsDictionaryId());
  handle("LAYOUTS", db.layoutDictionaryId());
  handle("MODEL_SPACE", db.modelSpaceId());
  handle("PAPER_SPACE", db.paperSpaceId());
  handle("BYLAYER_LINETYPE", db.byLayerLinetype());
  handle("BYBLOCK_LINETYPE", db.byBlockLinetype());
  handle("CONTINUOUS_LINETYPE", db.continuousLinetype());
  handle("LAYER_ZERO", db.layerZero());
  // The seed, which may lie above every handle of the records (erased objects not kept).
  h.writeString("HANDSEED");
  h.writeHandle(db.handseed());
  for (const auto& [table, head] : db.hostRecordHandles().tableHeads) {
    h.writeString(("TABLE_HEAD " + table).c_str());
    h.writeHandle(head);
  }
  if (!db.hostRecordHandles().byOwner.empty()) {
    ByteWriter handles;
    host::native::putRecordHandles(db.hostRecordHandles().byOwner, handles);
    h.writeString("RECORD_HANDLES");
    h.writeBytes(handles.bytes().data(), static_cast<Adesk::UInt32>(handles.size()));
  }
  return h;
}

// Whether an object is left out of the file: erased, or held by an erased owner up its chain
// (the entities of an erased block go with it, as in DXF). Records come in handle order, and
// most share the owner of the record before, so the owner's answer is kept for the next.
class LeftOut {
 public:
  bool operator()(const AcDbObject* obj) {
    if (obj->isErased()) return true;
    const AcDbObjectId owner = obj->ownerId();
    if (owner == m_owner) return m_ownerLeftOut;
    m_owner = owner;
    m_ownerLeftOut = false;
    // Bounded: a damaged drawing may hold an ownership cycle.
    AcDbObjectId id = owner;
    for (int depth = 0; depth < 64 && !id.isNull(); ++depth) {
      const AcDbObject* up = id.hostObject();
      if (up == nullptr) break;
      if (up->isErased()) {
        m_ownerLeftOut = true;
        break;
      }
      id = up->ownerId();
    }
    return m_ownerLeftOut;
  }

 private:
  AcDbObjectId m_owner;
  bool m_ownerLeftOut = false;
};

HostDwgItemFiler classItems(const std::vector<ClassEntry>& classes) {
  HostDwgItemFiler c;
  c.writeUInt32(static_cast<Adesk::UInt32>(classes.size()));
  for (const ClassEntry& e : classes) {
    c.writeString(e.name.c_str());
    c.writeString(e.dxfName.c_str());
    c.writeString(e.appName.c_str());
    c.writeInt32(e.proxyFlags);
    c.writeInt32(e.dwgVersion);
    c.writeInt32(e.maintenance);
    c.writeBool(e.isEntity);
  }
  return c;
}

}  // namespace

bool writeNativeBuffer(AcDbDatabase& db, std::string& bytes, std::string& error) {
  return writeNativeBufferOfVersion(db, hostNativeFormatVersion, bytes, error);
}

namespace {

// The drawing in the format of the version, handed to the sink in pieces of whole records
// (at least a megabyte each but the last), so that a file is written without the whole
// drawing held in memory. False with the reason when an object cannot be filed or the sink
// refuses a piece (then error is left for the caller to fill).
template <typename Sink>
bool writeNative(AcDbDatabase& db, std::uint32_t version, Sink sink, std::string& error) {
  error.clear();
  if (version < 2 || version > hostNativeFormatVersion) {
    error = "cadhost writes format versions 2 to " + std::to_string(hostNativeFormatVersion) + ", not " +
            std::to_string(version);
    return false;
  }
  host::files::WorkingDatabaseScope working(&db);
  const std::vector<AcDbObjectId> ids = db.hostObjectIds();

  // The class table goes before the records, so it is made first. An object whose class
  // cannot be filed fails the write when its turn comes, after the records before it.
  // Nothing of an erased object is saved, as in DXF: owners file their live members only,
  // and some classes write no record at all once they have erased themselves.
  constexpr std::uint32_t kNoClass = UINT32_MAX, kLeftOut = UINT32_MAX - 1;
  std::vector<ClassEntry> classes;
  std::map<decltype(ClassEntry().key()), std::uint32_t> classIndex;
  std::unordered_map<const AcRxClass*, std::uint32_t> indexOfClass;  // one lookup per class
  std::vector<std::uint32_t> classOfObject(ids.size(), kNoClass);
  LeftOut leftOut;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    host::files::fetchAhead(ids, i);
    const AcDbObject* obj = ids[i].hostObject();
    if (obj == nullptr) continue;
    if (leftOut(obj)) {
      classOfObject[i] = kLeftOut;
      continue;
    }
    const AcRxClass* cls = obj->isAProxy() ? nullptr : obj->isA();
    if (auto known = cls ? indexOfClass.find(cls) : indexOfClass.end(); known != indexOfClass.end()) {
      classOfObject[i] = known->second;
      continue;
    }
    ClassEntry entry;
    std::string ignored;
    if (!classOf(obj, entry, ignored)) continue;
    auto [at, added] = classIndex.emplace(entry.key(), static_cast<std::uint32_t>(classes.size()));
    if (added) classes.push_back(entry);
    classOfObject[i] = at->second;
    if (cls != nullptr) indexOfClass.emplace(cls, at->second);
  }

  // Room for a piece and the record that ends it, made once: a buffer grown step by step
  // would touch fresh memory at every step.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  ByteWriter out;
  out.reserve(kPiece + kPiece / 4);
  out.raw(host::native::kMagic, host::native::kMagicSize);
  out.u32(version);
  section(out, host::native::kHeaderTag, headerItems(db), version);
  const HostDwgItemFiler classTable = classItems(classes);
  section(out, host::native::kClassTag, classTable, version);
  HostDwgItemFiler items(AcDb::kFileFiler);  // one for all records: its room is reused
  ByteWriter itemBytes;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    host::files::fetchAhead(ids, i);
    AcDbObject* obj = ids[i].hostObject();
    // A handle referred to but never given an object, or an object left out.
    if (obj == nullptr || classOfObject[i] == kLeftOut) continue;
    if (classOfObject[i] == kNoClass) {
      ClassEntry entry;
      classOf(obj, entry, error);
      return false;
    }
    // Each record is written in place; its length and checksum are filled in after it.
    const std::size_t at = out.beginSection(host::native::kObjectTag);
    if (version >= 3) {
      out.varint(ids[i].handle().value());
      out.varint(classOfObject[i]);
      out.varint(obj->ownerId().handle().value());
    } else {
      out.u64(ids[i].handle().value());
      out.u32(classOfObject[i]);
      out.u64(obj->ownerId().handle().value());
    }
    if (!recordOf(obj, items, error)) return false;
    const std::vector<std::uint8_t>& graphics = graphicsOf(db, obj);
    const bool kept = db.hostKeptRecords().count(ids[i].handle()) != 0;
    if (version >= 4) {
      // What follows the items: with nothing, they fill the record and need no length.
      const auto flags = static_cast<std::uint8_t>((graphics.empty() ? 0 : host::native::kGraphicsFlag) |
                                                   (kept ? host::native::kKeptFlag : 0));
      out.u8(flags);
      if (flags == 0) {
        host::native::putItems(items.items(), version, out);
      } else {
        itemBytes.bytes().clear();
        host::native::putItems(items.items(), version, itemBytes);
        out.run(itemBytes.bytes().data(), itemBytes.size());
        if (!graphics.empty()) out.run(graphics.data(), graphics.size());
      }
    } else {
      out.u8(0);
      if (version >= 3) {
        itemBytes.bytes().clear();
        host::native::putItems(items.items(), version, itemBytes);
        out.run(itemBytes.bytes().data(), itemBytes.size());
      } else {
        out.block(items.toBytes());
      }
      putRun(graphics.data(), graphics.size(), version, out);
    }
    keptOf(db, ids[i].handle(), version, items, itemBytes, out);
    out.endSection(at);
    if (out.size() >= kPiece) {
      if (!sink(out.bytes())) return false;
      out.bytes().clear();
    }
  }
  // A copy of the class table after the records: every record names its class by number, so
  // one damaged table would otherwise lose them all.
  section(out, host::native::kClassTag, classTable, version);
  out.endSection(out.beginSection(host::native::kEndTag));
  return sink(out.bytes());
}

}  // namespace

bool writeNativeBufferOfVersion(AcDbDatabase& db, std::uint32_t version, std::string& bytes, std::string& error) {
  std::string made;
  const bool written = writeNative(
      db, version,
      [&made](std::string& piece) {
        // The first piece is taken whole; a small drawing is one piece and is never copied.
        if (made.empty()) made = std::move(piece);
        else made += piece;
        return true;
      },
      error);
  if (written) bytes.swap(made);
  return written;
}

bool writeNativeFile(AcDbDatabase& db, const std::string& path, std::string& error) {
  // Whole or not at all: a failed write leaves the old file as it was (OutputFile.h).
  return writeOutputFile(path, error, [&db, &error](OutputFile& output) {
    bool refused = false;
    const bool made = writeNative(
        db, hostNativeFormatVersion,
        [&](const std::string& piece) {
          refused = std::fwrite(piece.data(), 1, piece.size(), output.stream()) != piece.size();
          return !refused;
        },
        error);
    // A refused piece is a failed write, which the output names with its reason.
    if (refused) error.clear();
    return made;
  });
}
