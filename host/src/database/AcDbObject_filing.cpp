// The object's own part of its records. DWG: owner, persistent reactors, extension
// dictionary and extended data (see HostDxfCommon.h for which filers carry which). DXF: the
// file layer writes the object part around the record, so nothing is filed here.
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObject.h"
#include "AcGePoint3d.h"
#include "AcUt.h"
#include "HostDxfCommon.h"
#include "HostResbuf.h"

namespace {

// A copy is a new object: it takes the data, not the place of its source.
bool carriesPlace(const AcDbDwgFiler* filer) { return filer->filerType() != AcDb::kCopyFiler; }

Acad::ErrorStatus writeXDataItem(AcDbDwgFiler* filer, const resbuf* node) {
  filer->writeInt16(node->restype);
  switch (hostResbufKind(node->restype)) {
    case HostResbufKind::kText:
      return filer->writeString(node->resval.rstring);
    case HostResbufKind::kPoint:
      return filer->writePoint3d(AcGePoint3d(node->resval.rpoint[0], node->resval.rpoint[1], node->resval.rpoint[2]));
    case HostResbufKind::kReal:
      return filer->writeDouble(node->resval.rreal);
    case HostResbufKind::kInt16:
      return filer->writeInt16(node->resval.rint);
    case HostResbufKind::kInt32:
      return filer->writeInt32(node->resval.rlong);
    case HostResbufKind::kBinary:
      return filer->writeBChunk(node->resval.rbinary);
    default:
      return Acad::eOk;  // not counted, see below
  }
}

bool isFiledXData(const resbuf* node) {
  if (node->restype < 1000 || node->restype > 1071) return false;
  switch (hostResbufKind(node->restype)) {
    case HostResbufKind::kText:
    case HostResbufKind::kPoint:
    case HostResbufKind::kReal:
    case HostResbufKind::kInt16:
    case HostResbufKind::kInt32:
    case HostResbufKind::kBinary:
      return true;
    default:
      return false;
  }
}

// One item read back; null (and the filer status 67) for a code or value that is no
// extended data.
resbuf* readXDataItem(AcDbDwgFiler* filer) {
  Adesk::Int16 code = 0;
  if (filer->readInt16(&code) != Acad::eOk) return nullptr;
  if (code < 1000 || code > 1071) {
    host::filing::badDwgRecord(filer);
    return nullptr;
  }
  resbuf* node = acutNewRb(code);
  Acad::ErrorStatus es = Acad::eOk;
  switch (hostResbufKind(code)) {
    case HostResbufKind::kText: {
      char* text = nullptr;
      es = filer->readString(&text);
      node->resval.rstring = text;  // both acad_malloc'ed: the node frees it
      break;
    }
    case HostResbufKind::kPoint: {
      AcGePoint3d point;
      es = filer->readPoint3d(&point);
      node->resval.rpoint[0] = point.x;
      node->resval.rpoint[1] = point.y;
      node->resval.rpoint[2] = point.z;
      break;
    }
    case HostResbufKind::kReal:
      es = filer->readDouble(&node->resval.rreal);
      break;
    case HostResbufKind::kInt16:
      es = filer->readInt16(&node->resval.rint);
      break;
    case HostResbufKind::kInt32:
      es = filer->readInt32(&node->resval.rlong);
      break;
    case HostResbufKind::kBinary: {
      ads_binary chunk{0, nullptr};
      es = filer->readBChunk(&chunk);
      node->resval.rbinary = chunk;
      break;
    }
    default:
      es = host::filing::badDwgRecord(filer);
      break;
  }
  if (es != Acad::eOk) {
    acutRelRb(node);
    return nullptr;
  }
  return node;
}

}  // namespace

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
  if (filer == nullptr) return Acad::eInvalidInput;
  if (carriesPlace(filer)) {
    filer->writeSoftPointerId(m_ownerId);
    std::vector<AcDbObjectId> reactors;
    for (void* entry : *this->reactors())
      if (acdbIsPersistentReactor(entry)) reactors.push_back(acdbPersistentReactorObjectId(entry));
    filer->writeInt32(static_cast<Adesk::Int32>(reactors.size()));
    for (const AcDbObjectId& id : reactors) filer->writeSoftPointerId(id);
    filer->writeHardOwnershipId(extensionDictionary());
  }
  Adesk::Int32 count = 0;
  for (const resbuf* node = xdataChain(); node != nullptr; node = node->rbnext)
    if (isFiledXData(node)) ++count;
  filer->writeInt32(count);
  for (const resbuf* node = xdataChain(); node != nullptr; node = node->rbnext)
    if (isFiledXData(node)) writeXDataItem(filer, node);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
  if (filer == nullptr) return Acad::eInvalidInput;
  AcDbSoftPointerId owner = m_ownerId;
  std::vector<AcDbObjectId> reactors;
  AcDbHardOwnershipId extensionDictionary = this->extensionDictionary();
  const bool place = carriesPlace(filer);
  if (place) {
    filer->readSoftPointerId(&owner);
    Adesk::Int32 count = 0;
    if (!host::filing::readDwgCount(filer, count, 1)) return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
      AcDbSoftPointerId id;
      if (filer->readSoftPointerId(&id) == Acad::eOk && !id.isNull()) reactors.push_back(id);
    }
    filer->readHardOwnershipId(&extensionDictionary);
  }
  Adesk::Int32 count = 0;
  if (!host::filing::readDwgCount(filer, count, 2)) return filer->filerStatus();
  resbuf* chain = nullptr;
  resbuf** tail = &chain;
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    resbuf* node = readXDataItem(filer);
    if (node == nullptr) break;
    *tail = node;
    tail = &node->rbnext;
  }
  // Extended data starts with its application's name.
  if (filer->filerStatus() == Acad::eOk && chain != nullptr && chain->restype != AcDb::kDxfRegAppName)
    host::filing::badDwgRecord(filer);
  if (filer->filerStatus() != Acad::eOk) {
    acutRelRb(chain);
    return filer->filerStatus();
  }

  // Replace, never add: a re-read of a live object (undo) brings back its whole state.
  if (place) {
    m_ownerId = owner;
    if (!extensionDictionary.isNull()) extras();
    if (m_extras) {
      m_extras->extensionDictionary = extensionDictionary;
      AcDbVoidPtrArray kept;
      for (void* entry : m_extras->reactors)
        if (!acdbIsPersistentReactor(entry)) kept.append(entry);
      m_extras->reactors = kept;
    }
    for (const AcDbObjectId& id : reactors) AcDbObject::addPersistentReactor(id);
  }
  if (chain != nullptr) extras();
  if (m_extras) {
    acutRelRb(m_extras->xdata);
    m_extras->xdata = chain;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const {
  return filer != nullptr ? filer->filerStatus() : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer) {
  return filer != nullptr ? filer->filerStatus() : Acad::eInvalidInput;
}
