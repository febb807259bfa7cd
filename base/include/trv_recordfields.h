#pragma once
// One declaration of a record's items, run four ways. A record states its items once, in
// filing order, as a function template over a port:
//
//   template <class Io, class Self>
//   void TRV_CThing::Record::fields(Io& io, Self& thing) {
//     io.version(kCurrentVersion, kCompanion);
//     io.point(10, thing.m_InsertPt);
//     if (io.version() > 699) io.int16(70, thing.m_Kind);
//     io.marker();
//   }
//
// and the four ports run it: TRV_DwgOut and TRV_DxfOut write the object (Self is const),
// TRV_DwgIn and TRV_DxfIn read it. An item names its DXF group code and the kind of its
// value; where the formats file an item in different kinds, `item` names both. Where the
// formats differ in what they file, the declaration says so with `Io::kDxf`.
//
// The checks every reader owes a file live in the ports: a DXF item's value kind is checked
// before its member is read, a 16-bit field refuses a wider value, a count is bounded, and
// reading stops at the first failing item with one assertion box (naming the record's source
// and the declaration's line). Items after a failure are skipped; their fields keep their
// values. A newer record than the code knows stops as a proxy. On writing, each failing call
// shows its box and writing goes on: the filer keeps its first failure as its status.
#include <type_traits>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

// The kinds an item's value is filed as. DWG and DXF differ in the id kinds only: soft and
// hard pointers are DXF object ids under their group code.
namespace trv_kind {
struct Int16 {};
struct Int32 {};
struct UInt32 {};
struct Bool {};  // DWG Boolean; DXF the Boolean writer, which keeps the whole integer
// DXF only: a 16-bit field written by the Boolean writer; read back it must fit 16 bits.
struct BoolInt16 {};
struct Real {};
struct Point {};
struct Vector {};
struct Text {};
struct SoftId {};
struct HardId {};
}  // namespace trv_kind

// A nested record read with the owner's version.
template <class Record>
Acad::ErrorStatus trvReadNestedRecord(Record& record, AcDbDwgFiler* filer, long version) {
  return record.dwgInFields(filer, version);
}
template <class Record>
Acad::ErrorStatus trvReadNestedRecord(Record& record, AcDbDxfFiler* filer, long version) {
  return record.dxfInFields(filer, version);
}

// The state every port shares: the source named in boxes, the record's version, and how the
// run ends.
class TRV_RecordPort {
 public:
  explicit TRV_RecordPort(const char* sourceName) : m_SourceName(sourceName) {}

  // The record's version: the current one when writing, the stored one once read.
  long version() const { return m_Version; }
  // A part filed after its parent's part goes by the version the parent's part read.
  void assumeVersion(long version) { m_Version = version; }
  // False once an item failed or the record stopped; what follows is skipped.
  bool ok() const { return m_Ok && m_Stop == Acad::eOk; }
  // Ends the record with `status` (a newer version: eMakeMeProxy; a wrong subclass: 52).
  void stop(Acad::ErrorStatus status) {
    if (m_Stop == Acad::eOk) m_Stop = status;
  }

 protected:
  const char* m_SourceName;
  long m_Version = 0;
  bool m_Ok = true;
  Acad::ErrorStatus m_Stop = Acad::eOk;
};

// Shared by the two writers: the version item and the items both file alike.
template <class Derived>
class TRV_RecordWriter : public TRV_RecordPort {
 public:
  static constexpr bool kReading = false;
  using TRV_RecordPort::TRV_RecordPort;

  // The record's version item: the current version, always written.
  void version(long current, const char* /*companion*/ = nullptr, long /*oldest*/ = 0, int code = 90) {
    m_Version = current;
    Adesk::Int32 stored = static_cast<Adesk::Int32>(current);
    self().item(trv_kind::Int32{}, trv_kind::Int32{}, code, stored);
  }
  using TRV_RecordPort::version;

  // A count of entries that follow, as a 32-bit integer.
  void count(int code, Adesk::Int32 value, TRV_SourceSite where = TRV_SourceSite::current()) {
    self().item(trv_kind::Int32{}, trv_kind::Int32{}, code, value, where);
  }
  // The value that closes every record of the modules.
  void marker(TRV_SourceSite where = TRV_SourceSite::current()) {
    self().item(trv_kind::Int32{}, trv_kind::Int32{}, 90, kTrvEndMarker, where);
  }

  template <class T>
  void int16(int code, const T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Int16{}, trv_kind::Int16{}, code, f, w); }
  template <class T>
  void int32(int code, const T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Int32{}, trv_kind::Int32{}, code, f, w); }
  template <class T>
  void uint32(int code, const T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::UInt32{}, trv_kind::UInt32{}, code, f, w); }
  template <class T>
  void boolean(int code, const T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Bool{}, trv_kind::Bool{}, code, f, w); }
  void real(int code, const double& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Real{}, trv_kind::Real{}, code, f, w); }
  void point(int code, const AcGePoint3d& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Point{}, trv_kind::Point{}, code, f, w); }
  void vector(int code, const AcGeVector3d& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Vector{}, trv_kind::Vector{}, code, f, w); }
  void text(int code, const CString& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Text{}, trv_kind::Text{}, code, f, w); }
  void softId(int code, const AcDbObjectId& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::SoftId{}, trv_kind::SoftId{}, code, f, w); }
  void hardId(int code, const AcDbObjectId& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::HardId{}, trv_kind::HardId{}, code, f, w); }

 protected:
  bool filed(Acad::ErrorStatus status, const TRV_SourceSite& where) {
    return trvCheckFiling(status, m_SourceName, where);
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

// Shared by the two readers: the version item, counts and the named items.
template <class Derived, class Reader>
class TRV_RecordReader : public TRV_RecordPort {
 public:
  static constexpr bool kReading = true;

  template <class Filer>
  TRV_RecordReader(Filer* filer, const char* sourceName) : TRV_RecordPort(sourceName), m_In(filer, sourceName) {}

  bool ok() const { return TRV_RecordPort::ok() && m_In.ok(); }

  // The record's version item. A version newer than `current`, or older than `oldest` (a
  // layout this format cannot hold), stops the record as a proxy; an older one is read on
  // (and warned of once, when the companion is named).
  void version(long current, const char* companion = nullptr, long oldest = 0, int /*code*/ = 90) {
    Adesk::Int32 stored = 0;
    if (!ok() || !m_In.readInt32(stored)) return;
    m_Version = stored;
    if (m_Version > current || (oldest != 0 && m_Version < oldest)) {
      stop(Acad::eMakeMeProxy);
      return;
    }
    if (companion != nullptr)
      trv_warnOnNewVersion(static_cast<int>(m_Version), static_cast<int>(current), companion);
  }
  using TRV_RecordPort::version;

  // A stored count: negative or beyond the bound is damage, and stops the record.
  void count(int /*code*/, Adesk::Int32& value, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (!ok() || !m_In.readInt32(value, where)) return;
    if (!trvCountFits(value)) m_In.fail(where);
  }
  // The closing value is read, never compared.
  void marker(TRV_SourceSite where = TRV_SourceSite::current()) {
    Adesk::Int32 stored = 0;
    if (ok()) m_In.readInt32(stored, where);
  }

  template <class T>
  void int16(int code, T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Int16{}, trv_kind::Int16{}, code, f, w); }
  template <class T>
  void int32(int code, T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Int32{}, trv_kind::Int32{}, code, f, w); }
  template <class T>
  void uint32(int code, T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::UInt32{}, trv_kind::UInt32{}, code, f, w); }
  template <class T>
  void boolean(int code, T& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Bool{}, trv_kind::Bool{}, code, f, w); }
  void real(int code, double& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Real{}, trv_kind::Real{}, code, f, w); }
  void point(int code, AcGePoint3d& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Point{}, trv_kind::Point{}, code, f, w); }
  void vector(int code, AcGeVector3d& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Vector{}, trv_kind::Vector{}, code, f, w); }
  void text(int code, CString& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::Text{}, trv_kind::Text{}, code, f, w); }
  void softId(int code, AcDbObjectId& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::SoftId{}, trv_kind::SoftId{}, code, f, w); }
  void hardId(int code, AcDbObjectId& f, TRV_SourceSite w = TRV_SourceSite::current()) { self().item(trv_kind::HardId{}, trv_kind::HardId{}, code, f, w); }

  // A nested record reads with the owner's version and shows its own boxes.
  template <class Record>
  void nested(Record& record) {
    if (ok()) m_In.take(trvReadNestedRecord(record, m_In.filer(), m_Version));
  }

  // An item in the kind of the port's format.
  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind dwg, DxfKind dxf, int /*code*/, T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (!ok()) return;
    if constexpr (Derived::kDxf)
      self().read(dxf, field, where);
    else
      self().read(dwg, field, where);
  }
  // A failed item answers the format's bad-record status (`damaged`), a stop its own status.
  Acad::ErrorStatus status(Acad::ErrorStatus damaged) const {
    if (m_Stop != Acad::eOk) return m_Stop;
    if (!m_In.ok()) return damaged;
    return m_In.status();
  }

 protected:
  // The items both formats read alike.
  template <class T>
  void read(trv_kind::Int16, T& f, const TRV_SourceSite& w) { m_In.readInt16(f, w); }
  template <class T>
  void read(trv_kind::Int32, T& f, const TRV_SourceSite& w) { m_In.readInt32(f, w); }
  template <class T>
  void read(trv_kind::UInt32, T& f, const TRV_SourceSite& w) { m_In.readUInt32(f, w); }
  template <class T>
  void read(trv_kind::Bool, T& f, const TRV_SourceSite& w) { m_In.readBoolean(f, w); }
  void read(trv_kind::Real, double& f, const TRV_SourceSite& w) { m_In.readDouble(f, w); }
  void read(trv_kind::Vector, AcGeVector3d& f, const TRV_SourceSite& w) { m_In.readVector3d(f, w); }
  void read(trv_kind::Text, CString& f, const TRV_SourceSite& w) { m_In.readString(f, w); }

  Reader m_In;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

// ---- DWG ----

class TRV_DwgOut : public TRV_RecordWriter<TRV_DwgOut> {
 public:
  static constexpr bool kDxf = false;
  TRV_DwgOut(AcDbDwgFiler* filer, const char* sourceName) : TRV_RecordWriter(sourceName), m_pFiler(filer) {}
  AcDbDwgFiler* filer() const { return m_pFiler; }
  AcDb::FilerType filerType() const { return m_pFiler->filerType(); }
  // DWG has no subclass markers.
  void subclass(const char* /*name*/) {}

  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind kind, DxfKind /*dxf*/, int /*code*/, const T& field,
            TRV_SourceSite where = TRV_SourceSite::current()) {
    filed(write(kind, field), where);
  }
  template <class Record>
  void nested(const Record& record, TRV_SourceSite where = TRV_SourceSite::current()) {
    filed(record.dwgOutFields(m_pFiler), where);
  }
  template <class Block>
  void block(const Block& block) {
    block.dwgOutFields(m_pFiler);
  }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }

 private:
  template <class T>
  Acad::ErrorStatus write(trv_kind::Int16, const T& v) { return m_pFiler->writeInt16(static_cast<Adesk::Int16>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::Int32, const T& v) { return m_pFiler->writeInt32(static_cast<Adesk::Int32>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::UInt32, const T& v) { return m_pFiler->writeUInt32(static_cast<Adesk::UInt32>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::Bool, const T& v) { return m_pFiler->writeBoolean(static_cast<Adesk::Boolean>(v)); }
  Acad::ErrorStatus write(trv_kind::Real, double v) { return m_pFiler->writeDouble(v); }
  Acad::ErrorStatus write(trv_kind::Point, const AcGePoint3d& v) { return m_pFiler->writePoint3d(v); }
  Acad::ErrorStatus write(trv_kind::Vector, const AcGeVector3d& v) { return m_pFiler->writeVector3d(v); }
  Acad::ErrorStatus write(trv_kind::Text, const CString& v) { return m_pFiler->writeString(v); }
  Acad::ErrorStatus write(trv_kind::SoftId, const AcDbObjectId& v) { return m_pFiler->writeSoftPointerId(AcDbSoftPointerId(v)); }
  Acad::ErrorStatus write(trv_kind::HardId, const AcDbObjectId& v) { return m_pFiler->writeHardPointerId(AcDbHardPointerId(v)); }

  AcDbDwgFiler* m_pFiler;
};

class TRV_DwgIn : public TRV_RecordReader<TRV_DwgIn, TRV_DwgItemReader> {
 public:
  static constexpr bool kDxf = false;
  TRV_DwgIn(AcDbDwgFiler* filer, const char* sourceName) : TRV_RecordReader(filer, sourceName) {}
  AcDbDwgFiler* filer() const { return m_In.filer(); }
  AcDb::FilerType filerType() const { return filer()->filerType(); }
  void subclass(const char* /*name*/) {}

  template <int N, template <int> class Block>
  void block(Block<N>& block) {
    if (ok()) m_In.check(block.dwgInFields(filer()));
  }
  Acad::ErrorStatus status() const { return TRV_RecordReader::status(Acad::eDwgObjectImproperlyRead); }

 private:
  friend class TRV_RecordReader;
  using TRV_RecordReader::read;
  void read(trv_kind::Point, AcGePoint3d& f, const TRV_SourceSite& w) { m_In.readPoint3d(f, w); }
  void read(trv_kind::SoftId, AcDbObjectId& f, const TRV_SourceSite& w) { m_In.readSoftPointer(f, w); }
  void read(trv_kind::HardId, AcDbObjectId& f, const TRV_SourceSite& w) { m_In.readHardPointer(f, w); }
};

// ---- DXF ----

class TRV_DxfOut : public TRV_RecordWriter<TRV_DxfOut> {
 public:
  static constexpr bool kDxf = true;
  TRV_DxfOut(AcDbDxfFiler* filer, const char* sourceName) : TRV_RecordWriter(sourceName), m_pFiler(filer) {}
  AcDbDxfFiler* filer() const { return m_pFiler; }
  AcDb::FilerType filerType() const { return m_pFiler->filerType(); }
  void subclass(const char* name, TRV_SourceSite where = TRV_SourceSite::current()) {
    filed(m_pFiler->writeString(AcDb::kDxfSubclass, name), where);
  }

  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind /*dwg*/, DxfKind kind, int code, const T& field,
            TRV_SourceSite where = TRV_SourceSite::current()) {
    filed(write(kind, trvDxfCode(code), field), where);
  }
  template <class Record>
  void nested(const Record& record, TRV_SourceSite where = TRV_SourceSite::current()) {
    filed(record.dxfOutFields(m_pFiler), where);
  }
  template <class Block>
  void block(const Block& block) {
    block.dxfOutFields(m_pFiler);
  }
  Acad::ErrorStatus status() const { return m_pFiler->filerStatus(); }

 private:
  using Code = AcDb::DxfCode;
  template <class T>
  Acad::ErrorStatus write(trv_kind::Int16, Code c, const T& v) { return m_pFiler->writeInt16(c, static_cast<Adesk::Int16>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::Int32, Code c, const T& v) { return m_pFiler->writeInt32(c, static_cast<Adesk::Int32>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::UInt32, Code c, const T& v) { return m_pFiler->writeUInt32(c, static_cast<Adesk::UInt32>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::Bool, Code c, const T& v) { return m_pFiler->writeBool(c, static_cast<Adesk::Int32>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::BoolInt16, Code c, const T& v) { return write(trv_kind::Bool{}, c, v); }
  Acad::ErrorStatus write(trv_kind::Real, Code c, double v) { return m_pFiler->writeDouble(c, v); }
  Acad::ErrorStatus write(trv_kind::Point, Code c, const AcGePoint3d& v) { return m_pFiler->writePoint3d(c, v); }
  Acad::ErrorStatus write(trv_kind::Vector, Code c, const AcGeVector3d& v) { return m_pFiler->writeVector3d(c, v); }
  Acad::ErrorStatus write(trv_kind::Text, Code c, const CString& v) { return m_pFiler->writeString(c, v); }
  Acad::ErrorStatus write(trv_kind::SoftId, Code c, const AcDbObjectId& v) { return m_pFiler->writeObjectId(c, v); }
  Acad::ErrorStatus write(trv_kind::HardId, Code c, const AcDbObjectId& v) { return m_pFiler->writeObjectId(c, v); }

  AcDbDxfFiler* m_pFiler;
};

class TRV_DxfIn : public TRV_RecordReader<TRV_DxfIn, TRV_DxfItemReader> {
 public:
  static constexpr bool kDxf = true;
  TRV_DxfIn(AcDbDxfFiler* filer, const char* sourceName) : TRV_RecordReader(filer, sourceName) {}
  AcDbDxfFiler* filer() const { return m_In.filer(); }
  AcDb::FilerType filerType() const { return filer()->filerType(); }
  // Items are taken by position after the marker; a record of another subclass is refused.
  void subclass(const char* name) {
    if (ok() && !filer()->atSubclassData(name)) stop(Acad::eBadDxfSequence);
  }

  template <int N, template <int> class Block>
  void block(Block<N>& block, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (!ok()) return;
    if (const resbuf* chunk = m_In.readBinary(where)) block.dxfInFields(*chunk);
  }
  Acad::ErrorStatus status() const { return TRV_RecordReader::status(Acad::eBadDxfSequence); }

 private:
  friend class TRV_RecordReader;
  using TRV_RecordReader::read;
  template <class T>
  void read(trv_kind::BoolInt16, T& f, const TRV_SourceSite& w) { m_In.readInt16(f, w); }
  // A point item is read as the vector item it is in DXF.
  void read(trv_kind::Point, AcGePoint3d& f, const TRV_SourceSite& w) {
    AcGeVector3d read;
    if (m_In.readVector3d(read, w)) f.set(read.x, read.y, read.z);
  }
  void read(trv_kind::SoftId, AcDbObjectId& f, const TRV_SourceSite& w) { m_In.readObjectId(f, w); }
  void read(trv_kind::HardId, AcDbObjectId& f, const TRV_SourceSite& w) { m_In.readObjectId(f, w); }
};

// ---- the frame ----

// The four record overrides of a class whose items `Record::fields` declares after the
// parent's part (`Record::Parent`, filed by the parent's own overrides). DXF records start
// with the subclass marker `Record::kSubclass`. Objects answer eNotApplicable on an
// exception, and the readers 67 or 52 for a damaged record.
// Named apart from `Record`, which a class's own private record struct would hide in the
// qualified calls below (clang looks the name up in the object's class first).
template <class Record>
using TrvParentOf = typename Record::Parent;

template <class Record, class Object>
Acad::ErrorStatus trvDwgOutRecord(const Object* object, AcDbDwgFiler* filer) {
  return trvGuardedRecord(object, kTrvReadOpen, [&] {
    TRV_DwgOut io(filer, Record::kSource);
    trvCheckFiling(object->TrvParentOf<Record>::dwgOutFields(filer), Record::kSource);
    Record::fields(io, *object);
    return io.status();
  });
}

template <class Record, class Object>
Acad::ErrorStatus trvDwgInRecord(Object* object, AcDbDwgFiler* filer) {
  return trvGuardedRecord(object, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    const Acad::ErrorStatus es = object->TrvParentOf<Record>::dwgInFields(filer);
    if (!trvCheckFiling(es, Record::kSource)) return es;
    TRV_DwgIn io(filer, Record::kSource);
    Record::fields(io, *object);
    return io.status();
  });
}

template <class Record, class Object>
Acad::ErrorStatus trvDxfOutRecord(const Object* object, AcDbDxfFiler* filer) {
  return trvGuardedRecord(object, kTrvReadOpen, [&] {
    if (trvWritesOnlyTheObjectPart(object, filer)) return Acad::eOk;
    TRV_DxfOut io(filer, Record::kSource);
    trvCheckFiling(object->TrvParentOf<Record>::dxfOutFields(filer), Record::kSource);
    io.subclass(Record::kSubclass);
    Record::fields(io, *object);
    return io.status();
  });
}

template <class Record, class Object>
Acad::ErrorStatus trvDxfInRecord(Object* object, AcDbDxfFiler* filer) {
  return trvGuardedRecord(object, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = object->TrvParentOf<Record>::dxfInFields(filer);
    if (!trvCheckFiling(es, Record::kSource)) return es;
    TRV_DxfIn io(filer, Record::kSource);
    io.subclass(Record::kSubclass);
    Record::fields(io, *object);
    return io.status();
  });
}
