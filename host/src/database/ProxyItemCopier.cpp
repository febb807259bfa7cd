// The DWG item copier of proxies: a kept record written back item by item, and the items of
// a record taken as the filer hands them.
#include <vector>

#include "AcDbDatabase.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "ProxyRecords.h"

namespace host::proxy {

namespace {

// Finds the id to write for a reference item. A handle is looked up in db, so a record can be
// written into a drawing other than the one its id came from; the id kept in the item serves when
// there is no handle, no database, or the lookup fails.
AcDbObjectId resolve(const HostDwgItem& item, AcDbDatabase* db) {
  if (item.handle.isNull()) return item.id;
  if (db == nullptr) return item.id;
  // A handle the drawing no longer has keeps an entry of its own, so the reference is
  // written back as it was read.
  AcDbObjectId id;
  if (db->getAcDbObjectId(id, true, item.handle) != Acad::eOk) return item.id;
  return id;
}

// Reads the next item through the filer's typed call, so that references are resolved and
// translated as for any reader, and writes it to the copy.
Acad::ErrorStatus copyNext(HostDwgItemType type, AcDbDwgFiler* from, HostDwgItemFiler& to) {
  // Each case writes to the copy only after its read has succeeded, so a failed read adds no item.
  // The result is the reading filer's status; the type passed must be that of the item at its read
  // position.
  switch (type) {
    case HostDwgItemType::kInt8: {
      Adesk::Int8 x = 0;
      if (from->readInt8(&x) == Acad::eOk) to.writeInt8(x);
      break;
    }
    case HostDwgItemType::kInt16: {
      Adesk::Int16 x = 0;
      if (from->readInt16(&x) == Acad::eOk) to.writeInt16(x);
      break;
    }
    case HostDwgItemType::kUInt16: {
      Adesk::UInt16 x = 0;
      if (from->readUInt16(&x) == Acad::eOk) to.writeUInt16(x);
      break;
    }
    case HostDwgItemType::kInt32: {
      Adesk::Int32 x = 0;
      if (from->readInt32(&x) == Acad::eOk) to.writeInt32(x);
      break;
    }
    case HostDwgItemType::kUInt32: {
      Adesk::UInt32 x = 0;
      if (from->readUInt32(&x) == Acad::eOk) to.writeUInt32(x);
      break;
    }
    case HostDwgItemType::kInt64: {
      Adesk::Int64 x = 0;
      if (from->readInt64(&x) == Acad::eOk) to.writeInt64(x);
      break;
    }
    case HostDwgItemType::kBoolean: {
      Adesk::Boolean x = 0;
      if (from->readBoolean(&x) == Acad::eOk) to.writeBoolean(x);
      break;
    }
    case HostDwgItemType::kBool: {
      bool x = false;
      if (from->readBool(&x) == Acad::eOk) to.writeBool(x);
      break;
    }
    case HostDwgItemType::kDouble: {
      double x = 0;
      if (from->readDouble(&x) == Acad::eOk) to.writeDouble(x);
      break;
    }
    case HostDwgItemType::kPoint2d: {
      AcGePoint2d x;
      if (from->readPoint2d(&x) == Acad::eOk) to.writePoint2d(x);
      break;
    }
    case HostDwgItemType::kPoint3d: {
      AcGePoint3d x;
      if (from->readPoint3d(&x) == Acad::eOk) to.writePoint3d(x);
      break;
    }
    case HostDwgItemType::kVector2d: {
      AcGeVector2d x;
      if (from->readVector2d(&x) == Acad::eOk) to.writeVector2d(x);
      break;
    }
    case HostDwgItemType::kVector3d: {
      AcGeVector3d x;
      if (from->readVector3d(&x) == Acad::eOk) to.writeVector3d(x);
      break;
    }
    case HostDwgItemType::kString: {
      char* x = nullptr;
      if (from->readString(&x) == Acad::eOk) to.writeString(x);
      // The filer hands over a string it allocated, and writeString comes before this release
      // because it reads from that buffer. The chunk's buffer below is released in the same way.
      acad_free(x);
      break;
    }
    case HostDwgItemType::kBytes:  // taken by captureRest, which knows their length
      // Nothing is read here, so the position would not advance. captureRest must keep handling
      // this type before it calls copyNext, or its loop would stay on the same item forever.
      break;
    case HostDwgItemType::kBChunk: {
      ads_binary x{0, nullptr};
      if (from->readBChunk(&x) == Acad::eOk) to.writeBChunk(x);
      acad_free(x.buf);
      break;
    }
    case HostDwgItemType::kHandle: {
      AcDbHandle x;
      if (from->readHandle(&x) == Acad::eOk) to.writeHandle(x);
      break;
    }
    case HostDwgItemType::kSoftPointerId: {
      AcDbSoftPointerId x;
      if (from->readSoftPointerId(&x) == Acad::eOk) to.writeSoftPointerId(x);
      break;
    }
    case HostDwgItemType::kHardPointerId: {
      AcDbHardPointerId x;
      if (from->readHardPointerId(&x) == Acad::eOk) to.writeHardPointerId(x);
      break;
    }
    case HostDwgItemType::kSoftOwnershipId: {
      AcDbSoftOwnershipId x;
      if (from->readSoftOwnershipId(&x) == Acad::eOk) to.writeSoftOwnershipId(x);
      break;
    }
    case HostDwgItemType::kHardOwnershipId: {
      AcDbHardOwnershipId x;
      if (from->readHardOwnershipId(&x) == Acad::eOk) to.writeHardOwnershipId(x);
      break;
    }
  }
  return from->filerStatus();
}

}  // namespace

// The item keeps every integer type in one wide field, and the cast narrows it to the type it was
// filed as. This preserves the sequence of typed calls, which a reader of the record has to repeat
// in the same order.
Acad::ErrorStatus emit(const HostDwgItem& item, AcDbDatabase* db, AcDbDwgFiler* filer) {
  const double* v = item.values;
  switch (item.type) {
    case HostDwgItemType::kInt8: return filer->writeInt8(static_cast<Adesk::Int8>(item.integer));
    case HostDwgItemType::kInt16: return filer->writeInt16(static_cast<Adesk::Int16>(item.integer));
    case HostDwgItemType::kUInt16: return filer->writeUInt16(static_cast<Adesk::UInt16>(item.integer));
    case HostDwgItemType::kInt32: return filer->writeInt32(static_cast<Adesk::Int32>(item.integer));
    case HostDwgItemType::kUInt32: return filer->writeUInt32(static_cast<Adesk::UInt32>(item.integer));
    case HostDwgItemType::kInt64: return filer->writeInt64(item.integer);
    case HostDwgItemType::kBoolean: return filer->writeBoolean(static_cast<Adesk::Boolean>(item.integer));
    case HostDwgItemType::kBool: return filer->writeBool(item.integer != 0);
    case HostDwgItemType::kDouble: return filer->writeDouble(v[0]);
    case HostDwgItemType::kPoint2d: return filer->writePoint2d(AcGePoint2d(v[0], v[1]));
    case HostDwgItemType::kPoint3d: return filer->writePoint3d(AcGePoint3d(v[0], v[1], v[2]));
    case HostDwgItemType::kVector2d: return filer->writeVector2d(AcGeVector2d(v[0], v[1]));
    case HostDwgItemType::kVector3d: return filer->writeVector3d(AcGeVector3d(v[0], v[1], v[2]));
    case HostDwgItemType::kString: return filer->writeString(item.bytes.c_str());
    case HostDwgItemType::kBytes:
      return filer->writeBytes(item.bytes.data(), static_cast<Adesk::UInt32>(item.bytes.size()));
    case HostDwgItemType::kBChunk: {
      // An empty chunk goes out with a null buffer and length 0, so no pointer into an empty
      // string is handed to the filer.
      ads_binary chunk{static_cast<short>(item.bytes.size()),
                       item.bytes.empty() ? nullptr : const_cast<char*>(item.bytes.data())};
      return filer->writeBChunk(chunk);
    }
    // A plain handle is data and is written unchanged. The four id types below are references and
    // go through resolve first.
    case HostDwgItemType::kHandle: return filer->writeHandle(item.handle);
    case HostDwgItemType::kSoftPointerId: return filer->writeSoftPointerId(resolve(item, db));
    case HostDwgItemType::kHardPointerId: return filer->writeHardPointerId(resolve(item, db));
    case HostDwgItemType::kSoftOwnershipId: return filer->writeSoftOwnershipId(resolve(item, db));
    case HostDwgItemType::kHardOwnershipId: return filer->writeHardOwnershipId(resolve(item, db));
  }
  // Reached when the item's type is none of the enumerators above; nothing has been written then.
  return Acad::eInvalidInput;
}

// Takes every item left in the filer. A proxy's record can only be taken from the host's
// item filer, whose item types say what to read next.
Acad::ErrorStatus captureRest(AcDbDwgFiler* filer, std::size_t start, HostDwgItemFiler& copy) {
  // Reading needs to know the type of the next item, which the general filer interface does not
  // tell. Any other filer is refused before a read, with copy untouched.
  auto* items = dynamic_cast<HostDwgItemFiler*>(filer);
  if (items == nullptr) return Acad::eNotApplicable;
  // Positions count items, not bytes: with start 3 and five items in the filer, items 3 and 4 are
  // copied. Whatever had been read before this call does not matter.
  items->seek(static_cast<Adesk::Int64>(start), 0);
  // Progress depends on each typed read moving the position by one item. If a read fails, the
  // function returns its error and copy keeps the items taken up to then.
  while (!items->atEnd()) {
    const HostDwgItem& next = items->items()[items->readPosition()];
    if (next.type == HostDwgItemType::kBytes) {
      // A read of raw bytes must name their length.
      std::vector<char> buffer(next.bytes.begin(), next.bytes.end());
      // The bytes go through readBytes, though next already holds them, because that call also
      // moves the read position past the item.
      if (items->readBytes(buffer.data(), static_cast<Adesk::UInt32>(buffer.size())) != Acad::eOk)
        return items->filerStatus();
      copy.writeBytes(buffer.data(), static_cast<Adesk::UInt32>(buffer.size()));
      continue;
    }
    // The filer is read through its own typed calls instead of copying next directly, since those
    // calls are where ids get translated.
    if (Acad::ErrorStatus es = copyNext(next.type, items, copy); es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

}  // namespace host::proxy
