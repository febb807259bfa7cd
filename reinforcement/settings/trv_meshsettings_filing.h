#pragma once
// Readers for the records of the mesh settings (mesh style, mesh parameters, list-mesh store,
// steel-list records). A record stops at the first failing filer call: the assertion box is
// shown once, with the caller's line, and every later read leaves its field as it was.
// DXF items are taken in order; each item's value kind is checked before its value is used,
// so a damaged file gives a bad sequence (52) instead of a number read as a pointer.
#include <source_location>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "CString.h"
#include "trv_moduleglue.h"

namespace trv_meshfiling {

inline void report(Acad::ErrorStatus es, const std::source_location& where) {
  trvAssertFailed(acadErrorStatusText(es), where.file_name(), static_cast<int>(where.line()));
}

// Writers go on after a failing call; each failing call raises the box.
inline void check(Acad::ErrorStatus es,
                  const std::source_location& where = std::source_location::current()) {
  if (es != Acad::eOk) report(es, where);
}

constexpr AcDb::DxfCode dxf(int code) { return static_cast<AcDb::DxfCode>(code); }

class DwgReader {
 public:
  explicit DwgReader(AcDbDwgFiler* filer) : m_filer(filer) {}

  bool ok() const { return m_ok; }
  AcDbDwgFiler* filer() const { return m_filer; }
  // Marks the record as damaged (a count out of range): 67, with the box.
  void fail(const std::source_location& where = std::source_location::current()) {
    if (!m_ok) return;
    m_filer->setFilerStatus(Acad::eDwgObjectImproperlyRead);
    m_ok = false;
    report(Acad::eDwgObjectImproperlyRead, where);
  }
  // Takes the status of a nested record's reader, which has shown its own box.
  bool take(Acad::ErrorStatus es) {
    if (es == Acad::eOk && m_filer->filerStatus() == Acad::eOk) return m_ok;
    if (m_filer->filerStatus() == Acad::eOk) m_filer->setFilerStatus(es);
    m_ok = false;
    return false;
  }

  bool int16(Adesk::Int16& value, const std::source_location& where = std::source_location::current()) {
    return m_ok && done(m_filer->readInt16(&value), where);
  }
  bool int32(Adesk::Int32& value, const std::source_location& where = std::source_location::current()) {
    return m_ok && done(m_filer->readInt32(&value), where);
  }
  bool real(double& value, const std::source_location& where = std::source_location::current()) {
    return m_ok && done(m_filer->readDouble(&value), where);
  }
  bool boolean(Adesk::Boolean& value,
               const std::source_location& where = std::source_location::current()) {
    return m_ok && done(m_filer->readBoolean(&value), where);
  }
  bool vector(AcGeVector3d& value,
              const std::source_location& where = std::source_location::current()) {
    return m_ok && done(m_filer->readVector3d(&value), where);
  }
  bool softPointer(AcDbObjectId& value,
                   const std::source_location& where = std::source_location::current()) {
    if (!m_ok) return false;
    AcDbSoftPointerId read;
    if (!done(m_filer->readSoftPointerId(&read), where)) return false;
    value = read;
    return true;
  }
  bool text(CString& value, const std::source_location& where = std::source_location::current()) {
    if (!m_ok) return false;
    char* read = nullptr;
    const Acad::ErrorStatus es = m_filer->readString(&read);
    if (es == Acad::eOk) value = read;
    acad_free(read);
    return done(es, where);
  }
  // An integer field of the record read as Int16 and widened with its sign.
  template <typename T>
  bool int16As(T& field, const std::source_location& where = std::source_location::current()) {
    Adesk::Int16 value = 0;
    if (!int16(value, where)) return false;
    field = static_cast<T>(value);
    return true;
  }
  template <typename T>
  bool booleanAs(T& field, const std::source_location& where = std::source_location::current()) {
    Adesk::Boolean value = 0;
    if (!boolean(value, where)) return false;
    field = static_cast<T>(value);
    return true;
  }

 private:
  bool done(Acad::ErrorStatus es, const std::source_location& where) {
    if (es == Acad::eOk && m_filer->filerStatus() == Acad::eOk) return true;
    if (m_ok) report(es != Acad::eOk ? es : m_filer->filerStatus(), where);
    m_ok = false;
    return false;
  }

  AcDbDwgFiler* m_filer;
  bool m_ok = true;
};

class DxfReader {
 public:
  explicit DxfReader(AcDbDxfFiler* filer) : m_filer(filer) {}

  bool ok() const { return m_ok; }
  AcDbDxfFiler* filer() const { return m_filer; }
  void fail(const std::source_location& where = std::source_location::current()) {
    if (!m_ok) return;
    if (m_filer->filerStatus() == Acad::eOk)
      m_filer->setError(Acad::eBadDxfSequence, "Error: damaged record");
    m_ok = false;
    report(Acad::eBadDxfSequence, where);
  }
  // Takes the status of a nested record's reader, which has shown its own box.
  bool take(Acad::ErrorStatus es) {
    if (es == Acad::eOk && m_filer->filerStatus() == Acad::eOk) return m_ok;
    if (m_filer->filerStatus() == Acad::eOk) m_filer->setError(es, "Error: damaged record");
    m_ok = false;
    return false;
  }

  // A 16-bit value (the low half of any integer group), widened with its sign.
  bool int16(Adesk::Int16& value, const std::source_location& where = std::source_location::current()) {
    resbuf item{};
    if (!next(item, isInteger, where)) return false;
    value = item.resval.rint;
    return true;
  }
  bool int32(Adesk::Int32& value, const std::source_location& where = std::source_location::current()) {
    resbuf item{};
    if (!next(item, isInteger, where)) return false;
    value = item.resval.rlong;
    return true;
  }
  bool real(double& value, const std::source_location& where = std::source_location::current()) {
    resbuf item{};
    if (!next(item, isReal, where)) return false;
    value = item.resval.rreal;
    return true;
  }
  bool text(CString& value, const std::source_location& where = std::source_location::current()) {
    resbuf item{};
    if (!next(item, isText, where)) return false;
    value = item.resval.rstring;
    return true;
  }
  bool vector(AcGeVector3d& value,
              const std::source_location& where = std::source_location::current()) {
    resbuf item{};
    if (!next(item, isPoint, where)) return false;
    value.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return true;
  }
  // A reference item; an id the drawing does not know gives the null id.
  bool objectId(AcDbObjectId& value,
                const std::source_location& where = std::source_location::current()) {
    resbuf item{};
    if (!next(item, isReference, where)) return false;
    acdbGetObjectId(value, item.resval.rlname);
    return true;
  }
  template <typename T>
  bool int16As(T& field, const std::source_location& where = std::source_location::current()) {
    Adesk::Int16 value = 0;
    if (!int16(value, where)) return false;
    field = static_cast<T>(value);
    return true;
  }
  template <typename T>
  bool int32As(T& field, const std::source_location& where = std::source_location::current()) {
    Adesk::Int32 value = 0;
    if (!int32(value, where)) return false;
    field = static_cast<T>(value);
    return true;
  }

 private:
  static bool isInteger(const resbuf& item) {
    return hostItemKindIs(item, HostResbufKind::kInt16) || hostItemKindIs(item, HostResbufKind::kInt32);
  }
  static bool isReal(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kReal); }
  static bool isText(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kText); }
  static bool isPoint(const resbuf& item) { return hostItemKindIs(item, HostResbufKind::kPoint); }
  static bool isReference(const resbuf& item) {
    return hostItemKindIs(item, HostResbufKind::kEntityName);
  }

  bool next(resbuf& item, bool (*kindOk)(const resbuf&), const std::source_location& where) {
    if (!m_ok) return false;
    if (m_filer->readItem(&item) == Acad::eOk && kindOk(item)) return true;
    fail(where);
    return false;
  }

  AcDbDxfFiler* m_filer;
  bool m_ok = true;
};

}  // namespace trv_meshfiling
