/*
 * Gives the DWG and DXF writers one set of item names and both readers another, so a record
 * template can list its items once and run against either format. Each writer call makes one filer
 * write and passes its result to the filing check held beside the filer. The readers build on the
 * shared value readers and add identifiers, points and copy points. Nothing here marks which item
 * comes next, so a record must be read in exactly the order it was written.
 */
#pragma once
// The item writers and readers of the laying views' own record parts: the rows in which DWG
// and DXF differ, so that one template per class walks both formats.
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

// Copy points travel with copies only; DXF has none.
struct TRV_LayingDwgOut {
  AcDbDwgFiler* filer;
  TRV_FilingCheck filed;
  void int32(Adesk::Int32 value) const { filed(filer->writeInt32(value)); }
  void int16(Adesk::Int16 value) const { filed(filer->writeInt16(value)); }
  // Any nonzero value is filed as true, so 2 comes back as 1.
  void flag(int value) const { filed(filer->writeBoolean(value != 0 ? Adesk::kTrue : Adesk::kFalse)); }
  // DWG items carry no group code, so this flag takes the same form as the plain one.
  void flag290(int value) const { flag(value); }
  void real(double value) const { filed(filer->writeDouble(value)); }
  void text(const CString& value) const { filed(filer->writeString(value)); }
  void vector(const AcGeVector3d& value) const { filed(filer->writeVector3d(value)); }
  void point(const AcGePoint3d& value) const { filed(filer->writePoint3d(value)); }
  void softId(const AcDbObjectId& id) const { filed(filer->writeSoftPointerId(AcDbSoftPointerId(id))); }
  void hardId(const AcDbObjectId& id) const { filed(filer->writeHardPointerId(AcDbHardPointerId(id))); }
  template <class Record>
  void nested(const Record& record) const {
    // The nested record writes to the same filer, so its items land at this very place in the
    // owner's sequence.
    record.dwgOutFields(filer);
  }
  void copyPoints(const std::vector<AcGePoint3d>& points) const {
    // Other filers get not even a count, so the reader must make the same filer test to stay in
    // step. On a copy, three points go out as the count 3 followed by three point items.
    if (filer->filerType() != AcDb::kCopyFiler) return;
    int32(static_cast<Adesk::Int32>(points.size()));
    for (const AcGePoint3d& p : points) point(p);
  }
};

struct TRV_LayingDxfOut {
  AcDbDxfFiler* filer;
  TRV_FilingCheck filed;
  void int32(Adesk::Int32 value) const { filed(filer->writeInt32(trvDxfCode(90), value)); }
  void int16(Adesk::Int16 value) const { filed(filer->writeInt16(trvDxfCode(70), value)); }
  void flag(int value) const { filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(value != 0))); }
  void flag290(int value) const {
    filed(filer->writeBoolean(trvDxfCode(290), value != 0 ? Adesk::kTrue : Adesk::kFalse));
  }
  void real(double value) const { filed(filer->writeDouble(trvDxfCode(40), value)); }
  void text(const CString& value) const { filed(filer->writeString(trvDxfCode(1), value)); }
  void vector(const AcGeVector3d& value) const { filed(filer->writeVector3d(trvDxfCode(10), value)); }
  void point(const AcGePoint3d& value) const { filed(filer->writePoint3d(trvDxfCode(10), value)); }
  void softId(const AcDbObjectId& id) const { filed(filer->writeObjectId(trvDxfCode(330), id)); }
  void hardId(const AcDbObjectId& id) const { filed(filer->writeObjectId(trvDxfCode(340), id)); }
  template <class Record>
  void nested(const Record& record) const {
    record.dxfOutFields(filer);
  }
  void copyPoints(const std::vector<AcGePoint3d>&) const {}
};

// A 32-bit count of either reader; a negative or huge one fails the record.
template <class In>
bool trvReadEntryCount(In& in, int& count) {
  Adesk::Int32 stored = 0;
  if (!in.readInt32(stored)) return false;
  // The check comes before the caller sizes a vector by the count; on refusal the caller's count
  // keeps its old value.
  if (!trvCountFits(stored)) {
    in.fail();
    return false;
  }
  count = stored;
  return true;
}

class TRV_LayingDwgIn : public TRV_CValueDwgIn {
 public:
  using TRV_CValueDwgIn::TRV_CValueDwgIn;
  bool fileFiler() const { return filer()->filerType() == AcDb::kFileFiler; }
  template <typename T>
  void flag290(T& field) {
    readBoolean(field);
  }
  bool point(AcGePoint3d& value) { return ok() && check(filer()->readPoint3d(&value)); }
  void softId(AcDbObjectId& id) { readSoftPointer(id); }
  void hardId(AcDbObjectId& id) {
    AcDbHardPointerId stored;
    // The identifier changes only after a successful read; otherwise the field keeps what it held.
    if (ok() && check(filer()->readHardPointerId(&stored))) id = stored;
  }
  void copyPoints(std::vector<AcGePoint3d>& points, long version) {
    // A record below version 400 is taken to hold no copy points: nothing is consumed and the
    // vector keeps its contents.
    if (filer()->filerType() != AcDb::kCopyFiler || version < 400) return;
    int count = 0;
    if (!trvReadEntryCount(*this, count)) return;
    points.assign(count, AcGePoint3d());
    for (AcGePoint3d& p : points) point(p);
  }
};

class TRV_LayingDxfIn : public TRV_CValueDxfIn {
 public:
  using TRV_CValueDxfIn::TRV_CValueDxfIn;
  bool fileFiler() const { return filer()->filerType() == AcDb::kFileFiler; }
  template <typename T>
  void flag290(T& field) {
    readBoolean(field);
  }
  // A point item takes the place of a vector item.
  bool point(AcGePoint3d& value) {
    AcGeVector3d stored;
    // A failed read leaves the caller's point untouched.
    if (!readVector3d(stored)) return false;
    value.set(stored.x, stored.y, stored.z);
    return true;
  }
  void softId(AcDbObjectId& id) { readObjectId(id); }
  void hardId(AcDbObjectId& id) { readObjectId(id); }
  // Consumes nothing, matching the DXF writer, so the next item stays in place.
  void copyPoints(std::vector<AcGePoint3d>&, long) {}
};
