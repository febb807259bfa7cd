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
// The checks every reader owes a file live in the ports: a DXF record must carry its subclass
// marker, a DXF item's value kind is checked before its member is read, an item refuses a
// value wider than itself (16 or 32 bits) and a real that is not finite, a count is bounded by
// the limit and by the items left in the record before room is made for it, and reading stops
// at the first failing item with one assertion box (naming the record's source and the
// declaration's line). Items after a failure are skipped; their fields keep their values. A
// newer record than the code knows stops as a proxy. On writing, each failing call shows its
// box and writing goes on: the filer keeps its first failure as its status. The writers tell
// the filer what each item is (hostDeclareNextItem), for the tools that damage records item by
// item.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"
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
// An unsigned 16-bit field; in DXF read back it must fit 16 bits, signed or not.
struct UInt16 {};
// DWG only: a signed byte.
struct Int8 {};
// DWG only: a one-byte bool (the filer's Bool, not its Boolean).
struct ByteBool {};
// A 2D point: DWG Point2d; DXF a point of two coordinates, read as any point item.
struct Point2d {};
// A 2D vector: DWG Vector2d; DXF files none.
struct Vector2d {};
}  // namespace trv_kind

// What a writer tells the filer of each item it writes: the kind its reader takes it as.
constexpr HostItemDeclaration trvDeclared(trv_kind::Int16) { return HostItemDeclaration::kInt16; }
constexpr HostItemDeclaration trvDeclared(trv_kind::BoolInt16) { return HostItemDeclaration::kInt16; }
constexpr HostItemDeclaration trvDeclared(trv_kind::UInt16) { return HostItemDeclaration::kUInt16; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Int32) { return HostItemDeclaration::kInt32; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Bool) { return HostItemDeclaration::kInt32; }
constexpr HostItemDeclaration trvDeclared(trv_kind::UInt32) { return HostItemDeclaration::kUInt32; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Real) { return HostItemDeclaration::kReal; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Point) { return HostItemDeclaration::kReal; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Vector) { return HostItemDeclaration::kReal; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Point2d) { return HostItemDeclaration::kReal; }
constexpr HostItemDeclaration trvDeclared(trv_kind::Vector2d) { return HostItemDeclaration::kReal; }
template <class Kind>
constexpr HostItemDeclaration trvDeclared(Kind) {
  return HostItemDeclaration::kOther;
}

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
    declareCount();
    self().item(trv_kind::Int32{}, trv_kind::Int32{}, code, value, where);
  }
  // The next item counts the entries that follow (the filer is told so).
  void declareCount() { m_CountNext = true; }
  // The length of a list whose entries do not all follow (a tail not filed), as a 32-bit
  // integer.
  void listLength(int code, Adesk::Int32 value, TRV_SourceSite where = TRV_SourceSite::current()) {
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
  // Tells the filer what the item written next is.
  template <class Filer, class Kind>
  void declare(Filer* filer, Kind kind) {
    filer->hostDeclareNextItem(m_CountNext ? HostItemDeclaration::kCount : trvDeclared(kind));
    m_CountNext = false;
  }

  bool m_CountNext = false;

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

  // A stored count: negative, beyond the bound or beyond the items left in the record (each
  // entry takes one at least) is damage, and stops the record before room is made for it.
  void count(int /*code*/, Adesk::Int32& value, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (!ok() || !m_In.readInt32(value, where)) return;
    if (!countFits(value)) m_In.fail(where);
  }
  // A stored length of a list whose entries do not all follow: negative or beyond the bound
  // is damage.
  void listLength(int /*code*/, Adesk::Int32& value, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (!ok() || !m_In.readInt32(value, where)) return;
    if (!trvCountFits(value)) m_In.fail(where);
  }
  bool countFits(Adesk::Int32 value) const {
    return trvCountFits(value, m_In.filer());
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

  // Marks the record as damaged where a declaration's own check finds it so (a count out of
  // range): the format's bad-record status, with the box.
  void fail(TRV_SourceSite where = TRV_SourceSite::current()) {
    if (ok()) m_In.fail(where);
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
    declare(m_pFiler, kind);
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
  template <class T>
  Acad::ErrorStatus write(trv_kind::UInt16, const T& v) { return m_pFiler->writeUInt16(static_cast<Adesk::UInt16>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::Int8, const T& v) { return m_pFiler->writeInt8(static_cast<Adesk::Int8>(v)); }
  template <class T>
  Acad::ErrorStatus write(trv_kind::ByteBool, const T& v) { return m_pFiler->writeBool(static_cast<bool>(v)); }
  Acad::ErrorStatus write(trv_kind::Point2d, const AcGePoint2d& v) { return m_pFiler->writePoint2d(v); }
  Acad::ErrorStatus write(trv_kind::Vector2d, const AcGeVector2d& v) { return m_pFiler->writeVector2d(v); }

  AcDbDwgFiler* m_pFiler;
};

class TRV_DwgIn : public TRV_RecordReader<TRV_DwgIn, TRV_DwgItemReader> {
 public:
  static constexpr bool kDxf = false;
  TRV_DwgIn(AcDbDwgFiler* filer, const char* sourceName) : TRV_RecordReader(filer, sourceName) {}
  AcDbDwgFiler* filer() const { return m_In.filer(); }
  AcDb::FilerType filerType() const { return filer()->filerType(); }
  void subclass(const char* /*name*/) {}

  // The block raises its own box for a failing read.
  template <int N, template <int> class Block>
  void block(Block<N>& block) {
    if (ok()) m_In.take(block.dwgInFields(filer()));
  }
  Acad::ErrorStatus status() const { return TRV_RecordReader::status(Acad::eDwgObjectImproperlyRead); }

 private:
  friend class TRV_RecordReader;
  using TRV_RecordReader::read;
  void read(trv_kind::Point, AcGePoint3d& f, const TRV_SourceSite& w) { m_In.readPoint3d(f, w); }
  void read(trv_kind::SoftId, AcDbObjectId& f, const TRV_SourceSite& w) { m_In.readSoftPointer(f, w); }
  void read(trv_kind::HardId, AcDbObjectId& f, const TRV_SourceSite& w) { m_In.readHardPointer(f, w); }
  template <class T>
  void read(trv_kind::UInt16, T& f, const TRV_SourceSite& w) {
    Adesk::UInt16 stored = 0;
    if (m_In.check(filer()->readUInt16(&stored), w)) f = static_cast<T>(stored);
  }
  template <class T>
  void read(trv_kind::Int8, T& f, const TRV_SourceSite& w) {
    Adesk::Int8 stored = 0;
    if (m_In.check(filer()->readInt8(&stored), w)) f = static_cast<T>(stored);
  }
  template <class T>
  void read(trv_kind::ByteBool, T& f, const TRV_SourceSite& w) {
    bool stored = false;
    if (m_In.check(filer()->readBool(&stored), w)) f = static_cast<T>(stored);
  }
  // The point is kept as it was when the item fails; a coordinate that is not finite is damage.
  void read(trv_kind::Point2d, AcGePoint2d& f, const TRV_SourceSite& w) {
    AcGePoint2d read = f;
    if (m_In.check(filer()->readPoint2d(&read), w) && m_In.finite(read.x, read.y, w)) f = read;
  }
  void read(trv_kind::Vector2d, AcGeVector2d& f, const TRV_SourceSite& w) {
    AcGeVector2d read = f;
    if (m_In.check(filer()->readVector2d(&read), w) && m_In.finite(read.x, read.y, w)) f = read;
  }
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
    declare(m_pFiler, kind);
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
  template <class T>
  Acad::ErrorStatus write(trv_kind::UInt16, Code c, const T& v) { return m_pFiler->writeUInt16(c, static_cast<Adesk::UInt16>(v)); }
  Acad::ErrorStatus write(trv_kind::Point2d, Code c, const AcGePoint2d& v) { return m_pFiler->writePoint2d(c, v); }

  AcDbDxfFiler* m_pFiler;
};

class TRV_DxfIn : public TRV_RecordReader<TRV_DxfIn, TRV_DxfItemReader> {
 public:
  static constexpr bool kDxf = true;
  TRV_DxfIn(AcDbDxfFiler* filer, const char* sourceName) : TRV_RecordReader(filer, sourceName) {}
  AcDbDxfFiler* filer() const { return m_In.filer(); }
  AcDb::FilerType filerType() const { return filer()->filerType(); }
  // Items are taken by position after the marker; a record without it, or with another
  // subclass's, is damage (52, with the box): none of its items is read.
  void subclass(const char* name, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (ok()) m_In.readSubclass(name, where);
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
  void read(trv_kind::Point2d, AcGePoint2d& f, const TRV_SourceSite& w) {
    AcGeVector3d read;
    if (m_In.readVector3d(read, w)) f.set(read.x, read.y);
  }

  // Group codes checked, for records whose readers name the group they expected.
 public:
  // From here on each item must carry its declared group code: another code is pushed back
  // and ends the record with eInvalidDxfCode and `message` (a format taking the code); null
  // takes the items by position again.
  void checkCodes(const char* message) { m_CodeMessage = message; }
  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind dwg, DxfKind dxf, int code, T& field, TRV_SourceSite where = TRV_SourceSite::current()) {
    if (m_CodeMessage != nullptr && !nextCodeIs(code, where)) return;
    TRV_RecordReader::item(dwg, dxf, code, field, where);
  }

 private:
  bool nextCodeIs(int code, const TRV_SourceSite& where) {
    resbuf next{};
    if (!ok() || filer()->readItem(&next) != Acad::eOk) return true;  // the read itself fails
    filer()->pushBackItem();
    if (next.restype == code) return true;
    filer()->setError(Acad::eInvalidDxfCode, m_CodeMessage, code);
    trvCheckFiling(Acad::eInvalidDxfCode, m_SourceName, where);
    stop(Acad::eInvalidDxfCode);
    return false;
  }
  // An unsigned 16-bit field takes what a signed or unsigned 16-bit writer may have filed.
  template <class T>
  void read(trv_kind::UInt16, T& f, const TRV_SourceSite& w) {
    Adesk::Int32 stored = 0;
    if (m_In.readInteger(stored, INT16_MIN, UINT16_MAX, w)) f = static_cast<T>(static_cast<Adesk::UInt16>(stored));
  }

  const char* m_CodeMessage = nullptr;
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

// The part another reader reads (the parent's): its failure is reported with the box unless
// that reader raised its own, so that a damaged record shows one box.
template <class Read>
Acad::ErrorStatus trvReadPart(const char* source, Read&& read, TRV_SourceSite where = TRV_SourceSite::current()) {
  const unsigned raised = trvAssertBoxesRaised();
  const Acad::ErrorStatus es = read();
  if (es != Acad::eOk && trvAssertBoxesRaised() == raised) trvCheckFiling(es, source, where);
  return es;
}

template <class Record, class Object>
Acad::ErrorStatus trvDwgOutRecord(const Object* object, AcDbDwgFiler* filer) {
  return trvGuardedRecord(object, kTrvReadOpen, [&] {
    TRV_DwgOut io(filer, Record::kSource);
    trvCheckFiling(object->TrvParentOf<Record>::dwgOutFields(filer), Record::kSource);
    Record::fields(io, *object);
    return io.status();
  });
}

// The frame's reader on the port: the parent's part, then the record's items. An exception
// answers `onException`, reported once for `site`. With `afterAnyBase` a failing parent's part
// is reported and the record read on.
template <class Record, class Port, class Object, class Filer>
Acad::ErrorStatus trvReadRecord(Object* object, Filer* filer, Acad::ErrorStatus onException, bool afterAnyBase,
                                TRV_SourceSite site) {
  return trvGuardedRecord(
      object, kTrvWriteOpen, onException,
      [&] {
        const Acad::ErrorStatus es = trvReadPart(Record::kSource, [&] {
          if constexpr (Port::kDxf)
            return object->TrvParentOf<Record>::dxfInFields(filer);
          else
            return object->TrvParentOf<Record>::dwgInFields(filer);
        });
        if (es != Acad::eOk && !afterAnyBase) return es;
        Port io(filer, Record::kSource);
        if constexpr (Port::kDxf) io.subclass(Record::kSubclass);
        Record::fields(io, *object);
        return io.status();
      },
      site);
}

template <class Record, class Object>
Acad::ErrorStatus trvDwgInRecord(Object* object, AcDbDwgFiler* filer) {
  return trvReadRecord<Record, TRV_DwgIn>(object, filer, Acad::eDwgObjectImproperlyRead, false,
                                          TRV_SourceSite::current());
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
  return trvReadRecord<Record, TRV_DxfIn>(object, filer, Acad::eNotApplicable, false, TRV_SourceSite::current());
}

// ---- items in other kinds than the frame's ----

// Group codes checked from here on in a DXF reader (see TRV_DxfIn::checkCodes); other ports
// ignore it.
template <class Io>
void trvCheckCodes(Io& io, const char* message) {
  if constexpr (std::is_same_v<Io, TRV_DxfIn>) io.checkCodes(message);
}

namespace trv_recordfields_detail {
// The element a list's reader fills: a map's key is not constant there.
template <class T>
struct Entry {
  using type = T;
};
template <class Key, class Value>
struct Entry<std::pair<const Key, Value>> {
  using type = std::pair<Key, Value>;
};
}  // namespace trv_recordfields_detail

// A version item in kinds of its own (a 16-bit group 70 in DXF, say). A newer record stops as
// a proxy, or with `readNewer` is read on in the layout the code knows; an older one is read
// on, and warned of once when the companion is named.
template <class Io, class DwgKind, class DxfKind>
void trvVersionItem(Io& io, DwgKind dwg, DxfKind dxf, int code, long current, const char* companion = nullptr,
                    bool readNewer = false) {
  long version = current;
  io.item(dwg, dxf, code, version);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    if (version > current && !readNewer) {
      io.stop(Acad::eMakeMeProxy);
      return;
    }
    if (companion != nullptr) trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(current), companion);
  }
  io.assumeVersion(version);
}

// The message of a checked group code that differs.
inline constexpr const char* kTrvExpectedCode = "nError: expected group code %d";

// A UInt16 version in group 70 after which the DXF reader checks each group code.
template <class Io>
void trvCheckedVersion16(Io& io, long current, const char* companion = nullptr) {
  trvCheckCodes(io, "nError: expected object version group code %d");
  trvVersionItem(io, trv_kind::UInt16{}, trv_kind::UInt16{}, 70, current, companion);
  trvCheckCodes(io, kTrvExpectedCode);
}

// A counted list of soft ids. DWG files every id, null ones too; DXF counts and lists the
// non-null ones. Reading replaces the list, keeping in DWG the ids that are valid and in DXF the
// non-null ones; answers the stored count.
template <class Io, class Ids>
Adesk::Int32 trvSoftIdList(Io& io, int countCode, int idCode, Ids& ids) {
  Adesk::Int32 count = 0;
  for (int i = 0; i < ids.length(); ++i)
    if (!Io::kDxf || !ids[i].isNull()) ++count;
  io.count(countCode, count);
  if constexpr (Io::kReading) {
    if (!io.ok()) return count;
    ids.setLogicalLength(0);
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      AcDbObjectId id;
      io.softId(idCode, id);
      if (io.ok() && (Io::kDxf ? !id.isNull() : id.isValid())) ids.append(id);
    }
  } else {
    for (int i = 0; i < ids.length(); ++i)
      if (!Io::kDxf || !ids[i].isNull()) io.softId(idCode, ids[i]);
  }
  return count;
}

// A DXF-only sub-version: written as `current` under `code`. Read, the next item is taken only
// when it carries the code (older writers end the record before it) and -1 is answered
// otherwise, the item left to the next reader.
template <class Io>
long trvDxfSubVersion(Io& io, int code, long current) {
  static_assert(Io::kDxf, "a DXF item");
  if constexpr (Io::kReading) {
    resbuf item{};
    if (!io.ok() || io.filer()->readItem(&item) != Acad::eOk) return -1;
    io.filer()->pushBackItem();
    if (item.restype != code) return -1;
    Adesk::Int32 version = -1;
    io.int32(code, version);
    return io.ok() ? version : -1;
  } else {
    Adesk::Int32 stored = static_cast<Adesk::Int32>(current);
    io.int32(code, stored);
    return current;
  }
}

// A record's reader as the frame's, but an exception answers eNotApplicable, as from the other
// filing overrides of its class. With `afterAnyBase` a failing parent's part is reported and the
// record read on.
template <class Record, class Port, class Object, class Filer>
Acad::ErrorStatus trvReadRecordNotApplicableOnException(Object* object, Filer* filer, bool afterAnyBase = false) {
  return trvReadRecord<Record, Port>(object, filer, Acad::eNotApplicable, afterAnyBase, TRV_SourceSite::current());
}

// An item DXF files only where it differs from `fallback` or the filer asks for defaults; a
// DXF reader that finds another group in its place takes `fallback` and leaves that item to
// what follows. DWG files it always. False where the item was left out.
template <class Io, class DwgKind, class DxfKind, class T>
bool trvDxfDefaultedItem(Io& io, DwgKind dwg, DxfKind dxf, int code, T& field,
                         const std::remove_const_t<T>& fallback) {
  if constexpr (Io::kDxf && Io::kReading) {
    if (!io.ok()) return false;
    resbuf next{};
    const bool there = io.filer()->readItem(&next) == Acad::eOk && next.restype == code;
    io.filer()->pushBackItem();
    if (!there) {
      field = fallback;
      return false;
    }
  } else if constexpr (Io::kDxf) {
    if (!io.filer()->includesDefaultValues() && field == fallback) return false;
  }
  io.item(dwg, dxf, code, field);
  return true;
}

// A counted list: the count (32 bits, group `code`), then each entry's items as `entry(io,
// element)` declares them. Reading replaces the list's content; an entry read whole is added at
// the end (a map keeps the first of two equal keys).
template <class Io, class List, class Entry>
void trvCountedList(Io& io, int code, List& list, Entry&& entry) {
  Adesk::Int32 count = static_cast<Adesk::Int32>(list.size());
  io.count(code, count);
  if constexpr (Io::kReading) {
    list.clear();
    using Element = typename trv_recordfields_detail::Entry<typename List::value_type>::type;
    for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
      Element element{};
      entry(io, element);
      if (io.ok()) list.insert(list.end(), std::move(element));
    }
  } else {
    for (const auto& element : list) entry(io, element);
  }
}

// A count filed in kinds of its own (a 16-bit group in DXF, say); stored negative, beyond
// the bound or beyond the items left it is damage, and stops the record.
template <class Io, class DwgKind, class DxfKind, class T>
void trvCountItem(Io& io, DwgKind dwg, DxfKind dxf, int code, T& count,
                  TRV_SourceSite where = TRV_SourceSite::current()) {
  if constexpr (!Io::kReading) io.declareCount();
  io.item(dwg, dxf, code, count, where);
  if constexpr (Io::kReading)
    if (io.ok() && !io.countFits(static_cast<Adesk::Int32>(count))) io.fail(where);
}

// ---- records filed inside their owner's record ----

namespace trv_recordfields_detail {
template <class Port, class Record, class Object, class Filer>
Acad::ErrorStatus runNested(Object& object, Filer* filer, long version) {
  Port io(filer, Record::kSource);
  io.assumeVersion(version);
  Record::fields(io, object);
  return io.status();
}
}  // namespace trv_recordfields_detail

// The record functions of a record with no version word of its own, filed inside its owner's:
// `Record::fields` runs on the port of the filer, written in the layout of `version` (the
// owner's current one) and read with the version the owner read. An exception ends the call
// with eNotApplicable, a DWG reader's with 67, as from its owner's overrides, reported once for
// the caller's site.
template <class Record, class Object, class Filer>
Acad::ErrorStatus trvGuardedNestedOut(const Object& object, Filer* filer, long version,
                               TRV_SourceSite site = TRV_SourceSite::current()) {
  using Port = std::conditional_t<std::is_convertible_v<Filer*, AcDbDxfFiler*>, TRV_DxfOut, TRV_DwgOut>;
  return trvGuardedRecord(
      &object, kTrvNoOpenCheck,
      [&] { return trv_recordfields_detail::runNested<Port, Record>(object, filer, version); }, site);
}

template <class Record, class Object, class Filer>
Acad::ErrorStatus trvGuardedNestedIn(Object& object, Filer* filer, long version,
                              TRV_SourceSite site = TRV_SourceSite::current()) {
  using Port = std::conditional_t<std::is_convertible_v<Filer*, AcDbDxfFiler*>, TRV_DxfIn, TRV_DwgIn>;
  const Acad::ErrorStatus caught = Port::kDxf ? Acad::eNotApplicable : Acad::eDwgObjectImproperlyRead;
  return trvGuardedRecord(
      &object, kTrvNoOpenCheck, caught,
      [&] { return trv_recordfields_detail::runNested<Port, Record>(object, filer, version); }, site);
}
