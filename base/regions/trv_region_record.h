#pragma once
// The frame of the region family's records: the region's and its two subclasses' items are
// declared once each (`fields` over a port) and written by the record ports of
// trv_recordfields.h. Their readers are older than the ports and keep their own ways: no box
// but the label's, the first failing item ends the read with the filer's status, and each DXF
// item must carry its group code (a missing one sets the filer's error, see readExpectedGroup).
// They keep the ports' checks of a file all the same: the subclass marker, each value's width
// and finiteness.
#include <cmath>
#include <cstdint>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "AdsTypes.h"
#include "CString.h"
#include "trv_recordfields.h"
#include "trv_region_internal.h"

namespace trv_region {

// What both readers share: the stored version, and how the read ends.
class RecordIn {
 public:
  static constexpr bool kReading = true;
  long version() const { return m_Version; }
  void assumeVersion(long version) { m_Version = version; }
  bool ok() const { return !m_Failed && m_Stop == Acad::eOk; }
  void stop(Acad::ErrorStatus status) {
    if (m_Stop == Acad::eOk) m_Stop = status;
  }

 protected:
  Acad::ErrorStatus status(Acad::ErrorStatus filerStatus) const {
    return m_Stop != Acad::eOk ? m_Stop : filerStatus;
  }
  long m_Version = 0;
  bool m_Failed = false;
  Acad::ErrorStatus m_Stop = Acad::eOk;
};

class DwgIn : public RecordIn {
 public:
  static constexpr bool kDxf = false;
  explicit DwgIn(AcDbDwgFiler* filer) : m_pFiler(filer) {}
  void subclass(const char* /*name*/) {}
  // The next item goes by the version's wording in DXF only.
  void expectVersion() {}
  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind kind, DxfKind /*dxf*/, int /*code*/, T& field) {
    if (ok()) read(kind, field);
  }
  // A text kept in a block of `size` bytes; it runs to the first zero byte inside it.
  void fixedText(CString& text, Adesk::UInt32 size);
  Acad::ErrorStatus status() const { return RecordIn::status(m_pFiler->filerStatus()); }

 private:
  // A read that failed, or left the filer failed, ends the record.
  void take(Acad::ErrorStatus es) {
    if (es != Acad::eOk || m_pFiler->filerStatus() != Acad::eOk) m_Failed = true;
  }
  template <class T>
  void read(trv_kind::UInt16, T& field) {
    Adesk::UInt16 stored = 0;
    const Acad::ErrorStatus es = m_pFiler->readUInt16(&stored);
    if (es == Acad::eOk) field = static_cast<T>(stored);
    take(es);
  }
  void read(trv_kind::Int16, Adesk::Int16& field) { take(m_pFiler->readInt16(&field)); }
  void read(trv_kind::Real, double& field) {
    double stored = field;
    take(m_pFiler->readDouble(&stored));
    if (finite(stored)) field = stored;
  }
  void read(trv_kind::Point, AcGePoint3d& field) {
    AcGePoint3d stored = field;
    take(m_pFiler->readPoint3d(&stored));
    if (finite(stored.x) && finite(stored.y) && finite(stored.z)) field = stored;
  }
  // A real that is not finite is damage: the record is improperly read.
  bool finite(double value) {
    if (!ok() || std::isfinite(value)) return ok();
    m_pFiler->setFilerStatus(Acad::eDwgObjectImproperlyRead);
    m_Failed = true;
    return false;
  }
  // A failing read raises the box of line 967.
  void read(trv_kind::Text, CString& field);

  AcDbDwgFiler* m_pFiler;
};

class DxfIn : public RecordIn {
 public:
  static constexpr bool kDxf = true;
  explicit DxfIn(AcDbDxfFiler* filer) : m_pFiler(filer) {}
  // A record without the marker, or of another subclass, is damage (52) and left unread.
  void subclass(const char* name) {
    if (!ok() || m_pFiler->atSubclassData(name)) return;
    m_pFiler->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", name);
    m_Failed = true;
  }
  // The next item's missing group is named as the version's.
  void expectVersion() { m_VersionNext = true; }
  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind /*dwg*/, DxfKind kind, int code, T& field) {
    if (!ok()) return;
    resbuf item;
    const bool version = m_VersionNext;
    m_VersionNext = false;
    if (readExpectedGroup(m_pFiler, code, item, version) && fits(kind, item))
      take(kind, item, field);
    else
      m_Failed = true;
  }
  Acad::ErrorStatus status() const { return RecordIn::status(m_pFiler->filerStatus()); }

 private:
  // A value its field cannot hold is damage (52): an integer beyond the field's width, a real
  // that is not finite.
  bool fits(trv_kind::UInt16, const resbuf& item) { return trvDxfIntegerFits(m_pFiler, item, INT16_MIN, UINT16_MAX); }
  bool fits(trv_kind::Int16, const resbuf& item) { return trvDxfIntegerFits(m_pFiler, item, INT16_MIN, INT16_MAX); }
  bool fits(trv_kind::Real, const resbuf& item) { return trvDxfRealFinite(m_pFiler, item); }
  bool fits(trv_kind::Point, const resbuf& item) { return trvDxfRealFinite(m_pFiler, item); }
  bool fits(trv_kind::Text, const resbuf&) { return true; }
  template <class T>
  static void take(trv_kind::UInt16, const resbuf& item, T& field) {
    field = static_cast<T>(static_cast<Adesk::UInt16>(item.resval.rint));
  }
  static void take(trv_kind::Int16, const resbuf& item, Adesk::Int16& field) {
    field = item.resval.rint;
  }
  static void take(trv_kind::Real, const resbuf& item, double& field) { field = item.resval.rreal; }
  static void take(trv_kind::Point, const resbuf& item, AcGePoint3d& field) {
    field.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
  }
  static void take(trv_kind::Text, const resbuf& item, CString& field) {
    field = item.resval.rstring;
  }

  AcDbDxfFiler* m_pFiler;
  bool m_VersionNext = false;
};

// The version item, UInt16 in both formats (DXF 70): a newer one stops the read as a proxy; an
// older one is warned of when the companion is named.
template <class Io>
void versionItem(Io& io, long current, const char* companion) {
  if constexpr (Io::kReading) io.expectVersion();
  trvVersionItem(io, trv_kind::UInt16{}, trv_kind::UInt16{}, 70, current, companion);
}

// The part of a secondary scale or a multiplier area after the region's: its version (1, warned
// of when older) and its one value, which a DWG record of version 0 does not hold.
template <class Kind, class Io, class Value>
void valueFields(Io& io, long current, int code, Value& value) {
  versionItem(io, current, "TRViBASE.ARX");
  if (Io::kDxf || io.version() == 1) io.item(Kind{}, Kind{}, code, value);
}

// The four overrides: the parent's part first, its status answered when not eOk; then
// `items(io)` runs the declaration through the format's port. DXF records start with
// `subclass`. Writers answer the filer's status at the end; an exception gives eNotApplicable.
template <class Parent, class Object, class Open, class Items>
Acad::ErrorStatus record(const Object* object, Open open, AcDbDwgFiler* filer,
                         const char* /*subclass*/, Items&& items) {
  return trvGuardedRecord(object, open, [&] {
    const Acad::ErrorStatus es = object->Parent::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    TRV_DwgOut io(filer, kAssertFile);
    items(io);
    return io.status();
  });
}

template <class Parent, class Object, class Open, class Items>
Acad::ErrorStatus record(const Object* object, Open open, AcDbDxfFiler* filer, const char* subclass,
                         Items&& items) {
  return trvGuardedRecord(object, open, [&] {
    const Acad::ErrorStatus es = object->Parent::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    TRV_DxfOut io(filer, kAssertFile);
    io.subclass(subclass);
    items(io);
    return io.status();
  });
}

template <class Parent, class Object, class Open, class Items>
Acad::ErrorStatus record(Object* object, Open open, AcDbDwgFiler* filer, const char* /*subclass*/,
                         Items&& items) {
  return trvGuardedRecord(object, open, [&] {
    const Acad::ErrorStatus es = object->Parent::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    DwgIn io(filer);
    items(io);
    return io.status();
  });
}

template <class Parent, class Object, class Open, class Items>
Acad::ErrorStatus record(Object* object, Open open, AcDbDxfFiler* filer, const char* subclass,
                         Items&& items) {
  return trvGuardedRecord(object, open, [&] {
    const Acad::ErrorStatus es = object->Parent::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    DxfIn io(filer);
    io.subclass(subclass);
    items(io);
    return io.status();
  });
}

}  // namespace trv_region
