#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "AcCmColor.h"
#include "AcDbObject.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

class AcDbEntity;
class AcDbBlockTableRecordIterator;

// A named record of a symbol table. Queries read the record as it is (callers read records
// they have closed); changes need it open for write.
class HOST_API AcDbSymbolTableRecord : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  AcDbSymbolTableRecord();
  ~AcDbSymbolTableRecord() override;

  // A pointer into the record, valid while it is open and not renamed.
  Acad::ErrorStatus getName(const char*& name) const;
  // An allocated copy that the caller frees with acad_free.
  Acad::ErrorStatus getName(char*& name) const;
  // eInvalidInput for an empty name; eDuplicateKey when another live record of the table
  // has the name (compared without regard to case).
  Acad::ErrorStatus setName(const char* name);
  // Records of an external reference are named "reference|name".
  bool isDependent() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host bookkeeping ----
  const std::string& hostName() const { return m_name; }
  // Renames without an open and without checks (layout switching, readers).
  void hostSetName(const std::string& name) { m_name = name; }
  // Set by acdbSetReferenced; kept for the session, not filed.
  bool hostIsReferenced() const { return m_referenced; }
  void hostSetReferenced() { m_referenced = true; }

 private:
  std::string m_name;
  bool m_referenced = false;
};

// Marks a record (a block whose entities an object draws without inserting it) as referenced;
// no open is needed. eNullObjectId for a null id, eWasErased for an erased record,
// eNotThatKindOfClass for an object that is no symbol table record.
HOST_API Acad::ErrorStatus acdbSetReferenced(AcDbObjectId blockId);

// A block: its entities in the order they were appended. Layout blocks ("*Model_Space",
// "*Paper_Space", "*Paper_Space0" ...) carry the id of their layout.
class HOST_API AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  AcDbBlockTableRecord();
  ~AcDbBlockTableRecord() override;

  // Makes the entity resident in the record's database, owned by the record; it stays open
  // for write and the caller closes it. An entity without layer or linetype takes the
  // database's current ones. eNotInDatabase for a record outside any database,
  // eInvalidInput for an entity that is already in a database.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  // The caller deletes the iterator.
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  // The live block references of this block: with directOnly those inserting it, otherwise
  // also those inserting blocks that contain such references, all the way up.
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true,
                                         bool forceValidity = false) const;

  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  bool isLayout() const { return !m_layoutId.isNull(); }
  AcDbObjectId getLayoutId() const { return m_layoutId; }
  Acad::ErrorStatus setLayoutId(AcDbObjectId layoutId);
  // An external reference is a block with the path of its drawing.
  bool isFromExternalReference() const { return !m_pathName.empty(); }
  Acad::ErrorStatus pathName(const char*& path) const;
  Acad::ErrorStatus setPathName(const char* path);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host bookkeeping ----
  // Every entity id in order, erased ones included.
  const std::vector<AcDbObjectId>& hostEntityIds() const { return m_entities; }
  // Takes the entities a file reader read for the block, in order.
  void hostSetEntityIds(std::vector<AcDbObjectId> ids) { m_entities = std::move(ids); }

 private:
  std::vector<AcDbObjectId> m_entities;
  AcGePoint3d m_origin;
  AcDbObjectId m_layoutId;
  std::string m_pathName;
};

// Walks a block's entities in order; the list is read live, so entities appended during
// the walk are reached too.
class HOST_API AcDbBlockTableRecordIterator : public AcRxObject {
 public:
  ~AcDbBlockTableRecordIterator() override;

  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                              bool openErased = false) const;
  // Places the iterator on an entity of the block; eKeyNotFound for any other.
  Acad::ErrorStatus seek(AcDbObjectId id);
  Acad::ErrorStatus seek(const AcDbEntity* entity);
  AcDbBlockTableRecord* blockTableRecord() const {
    return const_cast<AcDbBlockTableRecord*>(m_record);
  }

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool atBeginning,
                               bool skipDeleted);

  const AcDbBlockTableRecord* m_record;
  std::ptrdiff_t m_position = 0;
};

// The block a block reference inserts. The block reference class installs it, so that
// getBlockReferenceIds finds references without knowing their class; without it a block
// has no references. Answers the query it replaces.
using HostBlockReferenceTarget = AcDbObjectId (*)(const AcDbEntity* blockReference);
HOST_API HostBlockReferenceTarget hostSetBlockReferenceTarget(HostBlockReferenceTarget target);

class HOST_API AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbLayerTableRecord);
  AcDbLayerTableRecord();
  ~AcDbLayerTableRecord() override;

  bool isFrozen() const { return m_frozen; }
  void setIsFrozen(bool frozen);
  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  // A write open of an entity on a locked layer fails with eOnLockedLayer.
  bool isLocked() const { return m_locked; }
  void setIsLocked(bool locked);
  AcCmColor color() const { return m_color; }
  void setColor(const AcCmColor& color);
  // Null until set; a layer added to a table without one gets "Continuous".
  AcDbObjectId linetypeObjectId() const { return m_linetypeId; }
  void setLinetypeObjectId(AcDbObjectId id);
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  bool m_frozen = false;
  bool m_off = false;
  bool m_locked = false;
  AcCmColor m_color{7};
  AcDbObjectId m_linetypeId;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
};

class HOST_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
  AcDbLinetypeTableRecord();
  ~AcDbLinetypeTableRecord() override;

  // The description shown beside the name; pointer form valid while open, copy form freed
  // with acad_free.
  Acad::ErrorStatus comments(const char*& text) const;
  Acad::ErrorStatus comments(char*& text) const;
  Acad::ErrorStatus setComments(const char* text);
  // The length of one repetition of the dash pattern; 0 for a continuous line.
  double patternLength() const { return m_patternLength; }
  Acad::ErrorStatus setPatternLength(double length);
  // The pattern's dashes in order: a positive length draws, a negative one is a gap, 0 is a
  // dot. setNumDashes keeps the first dashes and adds dots; counts outside 0..12 are refused.
  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  Acad::ErrorStatus setNumDashes(int count);
  // 0 for an index out of range.
  double dashLengthAt(int index) const;
  Acad::ErrorStatus setDashLengthAt(int index, double length);
  static constexpr int kMaxDashes = 12;  // the drawing format's limit

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_comments;
  double m_patternLength = 0.0;
  std::vector<double> m_dashes;
};

class HOST_API AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
  AcDbTextStyleTableRecord();
  ~AcDbTextStyleTableRecord() override;

  // 0 means the height is asked for each text.
  double textSize() const { return m_textSize; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return m_xScale; }
  Acad::ErrorStatus setXScale(double scale);
  // Radians.
  double obliquingAngle() const { return m_obliquingAngle; }
  Acad::ErrorStatus setObliquingAngle(double angle);
  // The font file; pointer form valid while open, copy form freed with acad_free.
  Acad::ErrorStatus fileName(const char*& name) const;
  Acad::ErrorStatus fileName(char*& name) const;
  Acad::ErrorStatus setFileName(const char* name);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_obliquingAngle = 0.0;
  std::string m_fileName = "txt";
};

// A dimension style. A new record has the values of the host's "Standard" style.
class HOST_API AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
  AcDbDimStyleTableRecord();
  ~AcDbDimStyleTableRecord() override;

  double dimscale() const { return m_dimscale; }
  double dimtxt() const { return m_dimtxt; }
  AcCmColor dimclrd() const { return m_dimclrd; }
  AcCmColor dimclrt() const { return m_dimclrt; }
  AcDb::LineWeight dimlwd() const { return m_dimlwd; }
  int dimdec() const { return m_dimdec; }
  int dimaltd() const { return m_dimaltd; }
  // The decimal separator, one character.
  char dimdsep() const { return m_dimdsep; }
  double dimlfac() const { return m_dimlfac; }
  double dimrnd() const { return m_dimrnd; }
  AcDbObjectId dimtxsty() const { return m_dimtxsty; }

  // eInvalidInput for a negative scale, height or rounding, and for a precision outside 0..8.
  Acad::ErrorStatus setDimscale(double value);
  Acad::ErrorStatus setDimtxt(double value);
  Acad::ErrorStatus setDimclrd(const AcCmColor& value);
  Acad::ErrorStatus setDimclrt(const AcCmColor& value);
  Acad::ErrorStatus setDimlwd(AcDb::LineWeight value);
  Acad::ErrorStatus setDimdec(int value);
  Acad::ErrorStatus setDimaltd(int value);
  Acad::ErrorStatus setDimdsep(char value);
  Acad::ErrorStatus setDimlfac(double value);
  Acad::ErrorStatus setDimrnd(double value);
  Acad::ErrorStatus setDimtxsty(AcDbObjectId value);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  double m_dimscale = 1.0;
  double m_dimtxt = 0.18;
  AcCmColor m_dimclrd{AcCmColor::kByBlock};
  AcCmColor m_dimclrt{AcCmColor::kByBlock};
  AcDb::LineWeight m_dimlwd = AcDb::kLnWtByBlock;
  int m_dimdec = 4;
  int m_dimaltd = 2;
  char m_dimdsep = '.';
  double m_dimlfac = 1.0;
  double m_dimrnd = 0.0;
  AcDbObjectId m_dimtxsty;
};

// A tiled viewport's view; "*Active" is the current one.
class HOST_API AcDbViewportTableRecord : public AcDbSymbolTableRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbViewportTableRecord);
  AcDbViewportTableRecord();
  ~AcDbViewportTableRecord() override;

  // Centre, height and width of the view in display coordinates.
  AcGePoint2d centerPoint() const { return m_centerPoint; }
  void setCenterPoint(const AcGePoint2d& point);
  double height() const { return m_height; }
  void setHeight(double height);
  double width() const { return m_width; }
  void setWidth(double width);
  // From the target towards the viewer.
  AcGeVector3d viewDirection() const { return m_viewDirection; }
  void setViewDirection(const AcGeVector3d& direction);
  AcGePoint3d target() const { return m_target; }
  void setTarget(const AcGePoint3d& target);
  // Radians.
  double viewTwist() const { return m_viewTwist; }
  void setViewTwist(double angle);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint2d m_centerPoint{6.0, 4.5};
  double m_height = 9.0;
  double m_width = 12.0;
  AcGeVector3d m_viewDirection{0.0, 0.0, 1.0};
  AcGePoint3d m_target;
  double m_viewTwist = 0.0;
};

// The records the host models by their name only: the rest of such a record is kept as the
// file held it (AcDbDatabase::HostKeptRecord). Each files its own subclass marker.
class HOST_API HostNameOnlyRecord : public AcDbSymbolTableRecord {
 public:
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  explicit HostNameOnlyRecord(const char* subclass) : m_subclass(subclass) {}

 private:
  const char* m_subclass;
};

class HOST_API AcDbRegAppTableRecord : public HostNameOnlyRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
  AcDbRegAppTableRecord();
  ~AcDbRegAppTableRecord() override;
};

// A saved view.
class HOST_API AcDbViewTableRecord : public HostNameOnlyRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbViewTableRecord);
  AcDbViewTableRecord();
  ~AcDbViewTableRecord() override;
};

// A named user coordinate system.
class HOST_API AcDbUCSTableRecord : public HostNameOnlyRecord {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbUCSTableRecord);
  AcDbUCSTableRecord();
  ~AcDbUCSTableRecord() override;
};
