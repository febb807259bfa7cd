#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AcCmColor.h"
#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcRxObject.h"
#include "HostLargeArray.h"

class AcDbAuditInfo;
class AcDbIdMapping;
class AcDbObject;
class AcDbTransactionManager;
class AcDbDictionary;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDimStyleTable;
class AcDbViewportTable;
class AcDbRegAppTable;
class AcDbSymbolTable;

struct HostUndoLog;
struct HOST_API HostUndoLogDeleter {
  void operator()(HostUndoLog* log) const;
};

namespace AcDb {
enum DuplicateRecordCloning : int;  // AcDbIdMapping.h
}

// A drawing database. It owns every object added to it, indexed by handle; objects stay
// resident, open or not, until the database is destroyed. Destroying it tells every event
// reactor first (databaseToBeDestroyed), side databases included, so that per-drawing state
// goes with it; a destroyed working database leaves no working database behind.
class HOST_API AcDbDatabase : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbDatabase);

  // With buildDefaultDrawing, the contents of a new drawing: block table with
  // "*Model_Space" and "*Paper_Space" and their layouts, layer "0", linetypes "ByBlock",
  // "ByLayer" and "Continuous", text and dimension style "Standard", application ids,
  // the viewport table with "*Active", the named-objects dictionary.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Makes the object resident under a new handle; it stays open for write until closed.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  // The id of a handle of this database. An entry made for a handle only referred to leaves
  // the seed where it is (a damaged reference of 2^64 - 2 would leave no handle for new
  // objects); new handles pass over it, and the seed moves past it once an object takes it.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                    const AcDbHandle& handle, Adesk::UInt32 xRefId = 0);
  AcDbHandle handseed() const { return m_handseed; }
  // Host: the seed moved up to the given one, never down: a file's seed is kept, so that no
  // new object gets a handle the drawing gave before (to an object erased since, say).
  void hostRaiseHandseed(AcDbHandle seed) {
    if (m_handseed < seed) m_handseed = seed;
  }
  // Host: the seed raised above a handle in use. None lies above the last 64-bit handle: that
  // one leaves the seed where the others put it, and new handles pass over it.
  void hostRaiseHandseedAbove(AcDbHandle used) {
    if (hostHasHandleAbove(used)) hostRaiseHandseed(AcDbHandle(used.value() + 1));
  }
  // Host: a handle no object has, for a record the host keeps no object for; the seed moves
  // past it, so that no object gets it later.
  AcDbHandle hostNewHandle();
  // Host: hook(context) runs once, before the next handle addAcDbObject gives (null clears
  // it). A file reader uses it to put new handles above the file's before the first is given.
  using HostNewHandleHook = void (*)(void* context);
  void hostBeforeNewHandle(HostNewHandleHook hook, void* context) {
    m_newHandleHook = hook;
    m_newHandleContext = context;
  }
  // Host: once the seed has reached the last handle, new handles are sought from the bottom,
  // and named(context, handle) tells of each one free here that is still taken elsewhere (a
  // record of a file being read that is not resident yet); null clears it.
  using HostHandleNamedHook = bool (*)(void* context, AcDbHandle handle);
  void hostAvoidNamedHandles(HostHandleNamedHook named, void* context) {
    m_handleNamedHook = named;
    m_handleNamedContext = context;
  }
  // Host: whether a seed can lie above the handle (none lies above the last of the range).
  static bool hostHasHandleAbove(AcDbHandle handle) { return handle.value() != ~Adesk::UInt64{0}; }

  AcDbTransactionManager* transactionManager() const;

  // Symbol tables and the named-objects dictionary.
  AcDbObjectId blockTableId() const { return m_blockTableId; }
  AcDbObjectId layerTableId() const { return m_layerTableId; }
  AcDbObjectId linetypeTableId() const { return m_linetypeTableId; }
  AcDbObjectId textStyleTableId() const { return m_textStyleTableId; }
  AcDbObjectId dimStyleTableId() const { return m_dimStyleTableId; }
  AcDbObjectId viewportTableId() const { return m_viewportTableId; }
  AcDbObjectId regAppTableId() const { return m_regAppTableId; }
  // Null in a new drawing: the saved views and named UCSs are a file's, kept as they came.
  AcDbObjectId viewTableId() const { return m_viewTableId; }
  AcDbObjectId ucsTableId() const { return m_ucsTableId; }
  AcDbObjectId namedObjectsDictionaryId() const { return m_namedObjectsDictionaryId; }
  AcDbObjectId layoutDictionaryId() const { return m_layoutDictionaryId; }
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  // The tables under the host's overloaded name. Without the table (a database built
  // without defaults) the getters answer eNullObjectId.
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return getBlockTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return getLayerTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return getLinetypeTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return getTextStyleTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) { return getDimStyleTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbViewportTable*& t, AcDb::OpenMode m) { return getViewportTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return getRegAppTable(t, m); }

  // Well-known records.
  AcDbObjectId modelSpaceId() const { return m_modelSpaceId; }
  AcDbObjectId paperSpaceId() const { return m_paperSpaceId; }
  AcDbObjectId byLayerLinetype() const { return m_byLayerLinetypeId; }
  AcDbObjectId byBlockLinetype() const { return m_byBlockLinetypeId; }
  AcDbObjectId continuousLinetype() const { return m_continuousLinetypeId; }
  AcDbObjectId layerZero() const { return m_layerZeroId; }

  // System variables the modules read.
  Adesk::Boolean tilemode() const { return m_tilemode; }
  void setTilemode(Adesk::Boolean mode) { m_tilemode = mode; }
  AcGePoint3d ucsorg() const { return m_ucsorg; }
  AcGeVector3d ucsxdir() const { return m_ucsxdir; }
  AcGeVector3d ucsydir() const { return m_ucsydir; }
  void setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
  AcGePoint3d pucsorg() const { return m_pucsorg; }
  AcGeVector3d pucsxdir() const { return m_pucsxdir; }
  AcGeVector3d pucsydir() const { return m_pucsydir; }
  void setPucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
  Adesk::Int16 luprec() const { return m_luprec; }
  void setLuprec(Adesk::Int16 value) { m_luprec = value; }
  Adesk::Int16 aunits() const { return m_aunits; }
  void setAunits(Adesk::Int16 value) { m_aunits = value; }
  AcDbObjectId textstyle() const { return m_textstyle; }
  void setTextstyle(AcDbObjectId id) { m_textstyle = id; }
  AcDbObjectId celtype() const { return m_celtype; }
  void setCeltype(AcDbObjectId id) { m_celtype = id; }
  AcDbObjectId clayer() const { return m_clayer; }
  void setClayer(AcDbObjectId id) { m_clayer = id; }
  AcCmColor cecolor() const { return m_cecolor; }
  void setCecolor(const AcCmColor& color) { m_cecolor = color; }
  AcDbObjectId dimstyle() const { return m_dimstyle; }
  void setDimstyle(AcDbObjectId id) { m_dimstyle = id; }
  AcCmColor dimclrd() const { return m_dimclrd; }
  void setDimclrd(const AcCmColor& color) { m_dimclrd = color; }
  double ltscale() const { return m_ltscale; }
  void setLtscale(double value) { m_ltscale = value; }
  // $PROXYGRAPHICS: whether custom entities are saved with their proxy graphics (on by default).
  bool saveProxyGraphics() const { return m_saveProxyGraphics; }
  void setSaveProxyGraphics(bool save) { m_saveProxyGraphics = save; }

  // Undo recording; off while it is disabled. Objects created while it is off stay on undo.
  void disableUndoRecording(Adesk::Boolean disable);
  bool undoRecording() const { return !m_undoDisabled; }

  // Undo groups. Inside a group each object's state is recorded once, through its own
  // dwgOutFields with the undo filer, at its first write assertion; erase state is recorded
  // beside the record. undo() takes back the newest ended group: the records are read back
  // into the same live objects with dwgInFields, their erase states restored, and objects
  // created in the group are erased. A group started inside another joins it.
  void startUndoGroup();
  // eNotApplicable without an open group.
  Acad::ErrorStatus endUndoGroup();
  bool isUndoGroupOpen() const;
  int numUndoGroups() const;
  // eNotApplicable with a group still open or none to undo; eWasOpenForRead /
  // eWasOpenForNotify (nothing undone) while an object of the group is held open so; else
  // the first failing status of a reader, after every object was restored as far as it goes.
  Acad::ErrorStatus undo();

  // Deep clone within this database: copies of the objects (and of what their records own)
  // go to the owner; ids in the copies are translated through the mapping afterwards.
  // With deferXlation the translation waits for a later call with the same mapping.
  // Events: beginDeepClone, beginDeepCloneXlation, endDeepClone, or abortDeepClone (the
  // copies are erased again) when a clone or a reactor fails.
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                     AcDbIdMapping& idMap, bool deferXlation = false);
  // Wblock clone into the owner's database (another one): objects pointed at by hard
  // pointers go along; records and dictionary entries whose name is taken follow drc.
  Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                       AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc);
  // A new database holding wblock clones of the entities in its model space, with the base
  // point as its insertion base; out is null on failure.
  Acad::ErrorStatus wblock(AcDbDatabase*& out, const AcDbObjectIdArray& ids, const AcGePoint3d& base);
  // INSBASE: the insertion base point of the drawing.
  AcGePoint3d insbase() const { return m_insbase; }
  void setInsbase(const AcGePoint3d& base) { m_insbase = base; }

  // Runs audit() of every live object (open for write when errors are to be fixed), with
  // this database as the working database. eOk without errors, eFixedAllErrors when every
  // error found was fixed, eLeftErrorsUnfixed otherwise, eUnrecoverableErrors when an
  // object's audit answered anything else or threw. An object whose audit counts errors it
  // does not describe is named in a message of its own with their number.
  Acad::ErrorStatus auditDatabase(AcDbAuditInfo& info);

  // The file the database was read from; empty for a new drawing.
  const char* originalFileName() const { return m_fileName.c_str(); }

  // ---- host bookkeeping ----
  // The well-known ids as a file reader finds them: tables, named-objects and layout
  // dictionaries, layout blocks, standard linetypes, layer "0"; the view and UCS tables where
  // the file has them.
  struct HostWellKnownIds {
    AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, dimStyleTable,
        viewportTable, regAppTable, namedObjectsDictionary, layoutDictionary, modelSpace,
        paperSpace, byLayerLinetype, byBlockLinetype, continuousLinetype, layerZero;
    AcDbObjectId viewTable, ucsTable;
  };
  void hostSetWellKnownIds(const HostWellKnownIds& ids);
  // Makes the object resident under the given handle (reading a file); fails for a handle
  // that is taken.
  Acad::ErrorStatus hostAddObjectWithHandle(AcDbObjectId& id, AcDbObject* obj, AcDbHandle handle);
  // The same for an entry of this database already made for the handle (getAcDbObjectId with
  // createIfNotFound), without looking the handle up again: eInvalidInput for an id of
  // another database, eDuplicateKey when the entry holds an object.
  Acad::ErrorStatus hostAddObjectAtEntry(AcDbObjectId id, AcDbObject* obj);
  // Room for count more objects in the handle index, so that a reader that knows how many
  // objects a file holds grows it once.
  void hostReserveObjects(std::size_t count);
  // Every id of the database in handle order, erased objects included.
  std::vector<AcDbObjectId> hostObjectIds() const;
  // How many ids hostObjectIds answers, without making them.
  std::size_t hostObjectIdCount() const { return m_serials.size(); }
  void hostSetFileName(const char* fileName) { m_fileName = fileName ? fileName : ""; }
  // The block of the current paper-space layout, changed when another layout becomes current.
  void hostSetPaperSpaceId(AcDbObjectId id) { m_paperSpaceId = id; }
  // Records an object's state for undo at its first write open in an undo group.
  void hostRecordUndo(AcDbObject* obj);
  // What a file held of a record beyond what the host models, written back with it: the
  // record's own groups the host's form lacks or holds otherwise, with their places (DXF
  // text, see DxfKeptGroups.h; drawings kept earlier hold all the record's groups), a
  // fingerprint of the host's form right after reading, and the records that followed an
  // entity and belong to it (of a block: its BLOCK and ENDBLK records where the host's own
  // form of them would lose groups; for records the host writes itself, a 2D polyline's
  // vertices, what the file held of each: DxfKeptGroups.h, keptParts).
  struct HostKeptRecord {
    std::string groups;
    std::uint64_t hostForm = 0;
    std::string following;
  };
  std::map<AcDbHandle, HostKeptRecord>& hostKeptRecords() { return m_keptRecords; }
  const std::map<AcDbHandle, HostKeptRecord>& hostKeptRecords() const { return m_keptRecords; }
  // The proxy graphics a custom entity came with from DXF, kept where it cannot draw itself
  // (see HostReadGraphics), by the entity's handle.
  std::map<AcDbHandle, std::vector<std::uint8_t>>& hostReadGraphics() { return m_readGraphics; }
  const std::map<AcDbHandle, std::vector<std::uint8_t>>& hostReadGraphics() const { return m_readGraphics; }
  // How many records of the DXF name (ATTRIB) follow the entity of the handle, kept as they
  // came: the host neither models nor draws them.
  int hostKeptFollowingCount(AcDbHandle entity, const char* dxfName) const;
  // The tag (group 2) and value (group 1) of each attribute kept after the entity, in file order.
  struct HostKeptAttribute {
    std::string tag;
    std::string value;
  };
  std::vector<HostKeptAttribute> hostKeptAttributes(AcDbHandle entity) const;
  // The handles of the records the host keeps no object for, given once and kept, so that
  // every file written gives them the same ones: under the handle of what they belong to, in
  // file order, a block's BLOCK and ENDBLK and the records that follow an entity (VERTEX,
  // ATTRIB, SEQEND); under its name, the head of a table the host keeps no records of (VIEW,
  // UCS). Whoever stores a handle here raises the seed above it.
  struct HostRecordHandles {
    std::map<AcDbHandle, std::vector<AcDbHandle>> byOwner;
    std::map<std::string, AcDbHandle> tableHeads;
  };
  HostRecordHandles& hostRecordHandles() { return m_recordHandles; }
  const HostRecordHandles& hostRecordHandles() const { return m_recordHandles; }
  // The file's header variables in their order (DXF text); the host's own ones as bare names.
  std::string& hostKeptHeader() { return m_keptHeader; }
  const std::string& hostKeptHeader() const { return m_keptHeader; }
  // The sections of a DXF file the host keeps whole without reading them (a solid's modeler
  // data, ACDSDATA, and the preview image, THUMBNAILIMAGE): DXF text from each SECTION to its
  // ENDSEC, in file order, written back after the objects.
  std::string& hostKeptSections() { return m_keptSections; }
  const std::string& hostKeptSections() const { return m_keptSections; }

 private:
  void buildDefaultDrawing();
  template <typename T>
  Acad::ErrorStatus openTable(AcDbObjectId id, T*& table, AcDb::OpenMode mode);

  // The objects by handle, kept small since every object has one: an open-addressing table
  // of entry numbers (a slot holds the low half of the handle, confirmed against the entry),
  // and the entry numbers in the order they were made, sorted by handle when asked for.
  struct HostHandleSlot {
    Adesk::UInt32 handleLow;
    Adesk::Int32 serial;
  };
  Adesk::Int32 hostFindHandle(AcDbHandle handle) const;
  void hostIndexHandle(AcDbHandle handle, Adesk::Int32 serial);
  void hostRehashHandles(std::size_t slotCount);
  const HostLargeArray<Adesk::Int32>& hostSerialsInHandleOrder() const;
  HostLargeArray<HostHandleSlot> m_handleSlots;
  mutable HostLargeArray<Adesk::Int32> m_serials;
  mutable bool m_serialsSorted = true;
  AcDbHandle m_greatestHandle;

  AcDbHandle m_handseed{1};
  HostNewHandleHook m_newHandleHook = nullptr;
  void* m_newHandleContext = nullptr;
  HostHandleNamedHook m_handleNamedHook = nullptr;
  void* m_handleNamedContext = nullptr;
  mutable std::unique_ptr<AcDbTransactionManager> m_transactionManager;
  std::string m_fileName;
  bool m_undoDisabled = false;
  std::unique_ptr<HostUndoLog, HostUndoLogDeleter> m_undoLog;
  AcGePoint3d m_insbase;

  AcDbObjectId m_blockTableId, m_layerTableId, m_linetypeTableId, m_textStyleTableId,
      m_dimStyleTableId, m_viewportTableId, m_regAppTableId, m_namedObjectsDictionaryId,
      m_layoutDictionaryId, m_viewTableId, m_ucsTableId;
  AcDbObjectId m_modelSpaceId, m_paperSpaceId, m_byLayerLinetypeId, m_byBlockLinetypeId,
      m_continuousLinetypeId, m_layerZeroId;

  Adesk::Boolean m_tilemode = Adesk::kTrue;
  AcGePoint3d m_ucsorg;
  AcGeVector3d m_ucsxdir{1, 0, 0}, m_ucsydir{0, 1, 0};
  AcGePoint3d m_pucsorg;
  AcGeVector3d m_pucsxdir{1, 0, 0}, m_pucsydir{0, 1, 0};
  Adesk::Int16 m_luprec = 4;
  Adesk::Int16 m_aunits = 0;
  AcDbObjectId m_textstyle, m_celtype, m_clayer, m_dimstyle;
  AcCmColor m_cecolor{AcCmColor::kByLayer};
  AcCmColor m_dimclrd{AcCmColor::kByBlock};
  double m_ltscale = 1.0;
  bool m_saveProxyGraphics = true;
  std::map<AcDbHandle, HostKeptRecord> m_keptRecords;
  std::map<AcDbHandle, std::vector<std::uint8_t>> m_readGraphics;
  HostRecordHandles m_recordHandles;
  std::string m_keptHeader;
  std::string m_keptSections;
};
