#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

class AcRxClass;

// What a proxy keeps of a record the host could not read as its class: the class's identity
// and the record itself, written back unchanged.
//   dwgBytes  the record's DWG item stream in the byte form of HostDwgItemFiler::toBytes
//             (references by handle); empty for a record that came from DXF
//   dxfItems  the record's DXF items as the DXF reader handed them to dxfInFields; empty for
//             a record that came from the native format. An object whose class was deleted
//             keeps both forms, as its writers made them; DWG filers take the stream, DXF
//             filers the items, until a change of the base part leaves the stream alone.
//   graphics  the entity's proxy graphics, kept as they came
// dwgVersion and maintenanceVersion are the class's, as a native class table names them
// (0 when the record came from DXF, whose class table does not carry them).
struct HostProxyRecord {
  std::string className, dxfName, appName;
  int proxyFlags = 0;
  bool isEntity = false;
  std::vector<HostDxfItem> dxfItems;
  std::vector<std::uint8_t> dwgBytes;
  std::vector<std::uint8_t> graphics;
  int dwgVersion = 0;
  int maintenanceVersion = 0;
};

// The operations a class allows on its proxies (the proxy flags of its registration).
namespace HostProxyFlags {
enum : int {
  kNoOperation = 0,
  kEraseAllowed = 0x1,
  kTransformAllowed = 0x2,
  kColorChangeAllowed = 0x4,
  kLayerChangeAllowed = 0x8,
  kLinetypeChangeAllowed = 0x10,
  kLinetypeScaleChangeAllowed = 0x20,
  kVisibilityChangeAllowed = 0x40,
  kCloningAllowed = 0x80,
  kLineWeightChangeAllowed = 0x100,
  kPlotStyleNameChangeAllowed = 0x200,
  kAllAllowedBits = 0x3FF,
};
}  // namespace HostProxyFlags

// A proxy's state shared by the object and the entity form. The record's first items are the
// base class's part (AcDbObject's or AcDbEntity's); when that part was read apart
// (basePartRead), the proxy writes it from its live state and the rest from the record, so
// that edits the proxy flags allow are kept. Otherwise the whole record is written as kept.
struct HostProxyState {
  HostProxyRecord record;
  bool basePartRead = false;
  std::size_t basePartItems = 0;
  bool reading = false;
  // Its class's reader asked for a proxy as the drawing was read: a newer record than the
  // class reads (HostReadNotices::isNewerRecord), not one kept for damage.
  bool newerRecord = false;
};

// A database object of a class the host could not read: unknown and not demand-loadable,
// or its reader answered eMakeMeProxy. It writes its record back unchanged:
//   DWG filers   the kept item stream, item by item; a proxy whose record came from DXF
//                writes its DXF items in a tagged item stream (hostWriteDxfItemsAsDwgItems)
//   DXF filers   the kept DXF items; a proxy whose record came from the native format writes
//                itself as an ACAD_PROXY_OBJECT (90 499, 91 0, 93 data size in bits, 310 data
//                chunks, 94 0, 95 drawing version, 70 0) whose data holds its class and its
//                item stream, and reading that form back gives the same record.
// Erasing and cloning follow the proxy flags.
class HOST_API AcDbProxyObject : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbProxyObject);
  AcDbProxyObject();
  ~AcDbProxyObject() override;

  // A proxy holding the record, outside any database.
  static AcDbProxyObject* make(const HostProxyRecord& record);

  bool isAProxy() const override { return true; }
  const char* originalClassName() const { return m_state.record.className.c_str(); }
  const char* originalDxfName() const { return m_state.record.dxfName.c_str(); }
  const char* applicationDescription() const { return m_state.record.appName.c_str(); }
  int proxyFlags() const { return m_state.record.proxyFlags; }
  // The record as it is written; a change the flags allowed is in it once the proxy is closed.
  const HostProxyRecord& record() const { return m_state.record; }
  bool isNewerRecord() const { return m_state.newerRecord; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  // Brings the kept record up to date with the base part changed while open for write.
  Acad::ErrorStatus subClose() override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;

  // ---- host bookkeeping ----
  HostProxyState& hostState() { return m_state; }

 private:
  HostProxyState m_state;
};

// An entity of a class the host could not read. As AcDbProxyObject, written in DXF as an
// ACAD_PROXY_ENTITY (90 498, 92 graphics size, 310 graphics chunks, then 93 and the data as
// for objects). Property changes and transformations follow the proxy flags, and need the
// entity part of the record read apart (a record kept only as DXF items refuses them, since
// they could not be written); a refused change answers eNotApplicable.
class HOST_API AcDbProxyEntity : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbProxyEntity);
  AcDbProxyEntity();
  ~AcDbProxyEntity() override;

  static AcDbProxyEntity* make(const HostProxyRecord& record);

  bool isAProxy() const override { return true; }
  const char* originalClassName() const { return m_state.record.className.c_str(); }
  const char* originalDxfName() const { return m_state.record.dxfName.c_str(); }
  const char* applicationDescription() const { return m_state.record.appName.c_str(); }
  int proxyFlags() const { return m_state.record.proxyFlags; }
  const HostProxyRecord& record() const { return m_state.record; }
  bool isNewerRecord() const { return m_state.newerRecord; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  // Brings the kept record up to date with the base part changed while open for write.
  Acad::ErrorStatus subClose() override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;

  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setColor(const AcCmColor& color, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setLayer(const char* layerName, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setLayer(AcDbObjectId layerId, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setLinetype(const char* name, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setLinetype(AcDbObjectId id, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setLinetypeScale(double scale, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, Adesk::Boolean doSubents = Adesk::kTrue) override;
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, Adesk::Boolean doSubents = Adesk::kTrue) override;
  // The custom geometry is in the part of the record the host cannot interpret.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The common lines, then the class the proxy stands for.
  void list() const override;

  // ---- host bookkeeping ----
  HostProxyState& hostState() { return m_state; }

 private:
  bool changeAllowed(int flag) const;

  HostProxyState m_state;
};

// A proxy of the record's kind (entity or object), outside any database.
HOST_API AcDbObject* hostMakeProxy(const HostProxyRecord& record);

// Puts the proxy (or any other object outside a database) in the place of a resident object,
// under its id and handle, with its owner and erased state, and deletes the resident object:
// a reader answered eMakeMeProxy or failed, or a file's record replaces a new drawing's
// object. Answers false, deleting nothing, when the object is not resident.
HOST_API bool hostReplaceWithProxy(AcDbObject* resident, AcDbObject* proxy);
// Notes of a proxy a reader made that its class's reader answered eMakeMeProxy.
HOST_API void hostNoteNewerRecord(AcDbObject* proxy);
// Records of the drawing format's own classes that the host does not model, by DXF record
// name or by the application their class names: kept as proxies without a word.
HOST_API bool hostIsStandardRecord(const std::string& recordName, const std::string& appName);
// A proxy that keeps such a record, or a record of no class entry (kept, not modelled).
HOST_API bool hostIsStandardProxy(const HostProxyRecord& record);

// Turns every object that a database holds of the class, or of a class derived from it, into a
// proxy of its record (written through its own dwgOutFields, with the graphics the given
// recorder makes of an entity), in its place under its id: its class is about to be deleted,
// with the code that reads and draws it. An object whose record cannot be written stays.
// Answers the number of proxies made.
using HostProxyGraphicsRecorder = std::vector<std::uint8_t> (*)(AcDbEntity* entity);
HOST_API std::size_t hostTurnIntoProxies(const AcRxClass* cls, HostProxyGraphicsRecorder graphics);

// The class of the name: when it is not registered, the application's demand-load entry is
// read and, when its load reasons include loading on proxy detection (and not "load
// disabled"), its module is loaded and the class looked up again. Null when still unknown.
HOST_API AcRxClass* hostDemandLoadClass(const char* className, const char* appName);

// DXF items inside a DWG item stream, tagged so that a reader recognises them: a String item
// "{HOST-DXF-ITEMS}", an Int32 count, then per item an Int16 group code, an Int8 value kind
// (HostDxfItem::Value) and the value (String for texts, Int32, Double, Int8 dimensions plus
// Point3d, BChunk for binary, Handle for references).
HOST_API Acad::ErrorStatus hostWriteDxfItemsAsDwgItems(const std::vector<HostDxfItem>& items,
                                                       AcDbDwgFiler* filer);
// Whether a text item is the tag such a stream begins with.
HOST_API bool hostIsDxfItemsTag(const std::string& text);
// True when the items from `first` on are exactly such a tagged stream; references come back
// as handles.
HOST_API bool hostReadDxfItemsFromDwgItems(const std::vector<HostDwgItem>& items, std::size_t first,
                                           std::vector<HostDxfItem>& dxfItems);
