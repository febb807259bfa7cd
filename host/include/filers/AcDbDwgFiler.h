#pragma once
#include <cstddef>
#include <cstdint>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "AdsTypes.h"
#include "HostApi.h"
#include "HostItemDeclaration.h"

class AcGePoint2d;
class AcGePoint3d;
class AcGeVector2d;
class AcGeVector3d;

// The DWG filer as objects see it in dwgInFields/dwgOutFields: a stream of typed items.
// Every call answers a status; a failed read leaves the caller's value as it was, so that
// a reader that goes on after a failure keeps its previous state. filerStatus() is eOk
// until the first failure and keeps that failure's status until it is reset.
//
// Concrete filers (file, copy, undo, id translation, deep clone, purge, wblock clone) derive
// from this class; the host's own is HostDwgItemFiler.
class HOST_API AcDbDwgFiler {
 public:
  virtual ~AcDbDwgFiler();

  virtual Acad::ErrorStatus filerStatus() const = 0;
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus status) = 0;
  virtual void resetFilerStatus() = 0;
  // At most how many items are left to read (SIZE_MAX: the filer cannot tell). A reader
  // bounds a stored count of entries by it before it makes room for them.
  virtual std::size_t hostItemsLeft() const { return SIZE_MAX; }
  // A writer's word on the item it writes next (HostItemDeclaration.h); ignored here.
  virtual void hostDeclareNextItem(HostItemDeclaration /*declaration*/) {}
  // The drawing version the items are written for or were read from.
  virtual Acad::ErrorStatus dwgVersion(AcDb::AcDbDwgVersion& version,
                                       AcDb::MaintenanceReleaseVersion& maintenance) const = 0;

  virtual Acad::ErrorStatus readInt8(Adesk::Int8* value) = 0;
  virtual Acad::ErrorStatus writeInt8(Adesk::Int8 value) = 0;
  virtual Acad::ErrorStatus readInt16(Adesk::Int16* value) = 0;
  virtual Acad::ErrorStatus writeInt16(Adesk::Int16 value) = 0;
  virtual Acad::ErrorStatus readUInt16(Adesk::UInt16* value) = 0;
  virtual Acad::ErrorStatus writeUInt16(Adesk::UInt16 value) = 0;
  virtual Acad::ErrorStatus readInt32(Adesk::Int32* value) = 0;
  virtual Acad::ErrorStatus writeInt32(Adesk::Int32 value) = 0;
  virtual Acad::ErrorStatus readUInt32(Adesk::UInt32* value) = 0;
  virtual Acad::ErrorStatus writeUInt32(Adesk::UInt32 value) = 0;
  // The 64-bit integers of DXF records that proxies keep (groups 160-169).
  virtual Acad::ErrorStatus readInt64(Adesk::Int64* value) = 0;
  virtual Acad::ErrorStatus writeInt64(Adesk::Int64 value) = 0;
  // The whole 32-bit integer is kept, not only 0 and 1: some records file plain integers here.
  virtual Acad::ErrorStatus readBoolean(Adesk::Boolean* value) = 0;
  virtual Acad::ErrorStatus writeBoolean(Adesk::Boolean value) = 0;
  virtual Acad::ErrorStatus readBool(bool* value) = 0;
  virtual Acad::ErrorStatus writeBool(bool value) = 0;
  virtual Acad::ErrorStatus readDouble(double* value) = 0;
  virtual Acad::ErrorStatus writeDouble(double value) = 0;
  virtual Acad::ErrorStatus readPoint2d(AcGePoint2d* value) = 0;
  virtual Acad::ErrorStatus writePoint2d(const AcGePoint2d& value) = 0;
  virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* value) = 0;
  virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) = 0;
  virtual Acad::ErrorStatus readVector2d(AcGeVector2d* value) = 0;
  virtual Acad::ErrorStatus writeVector2d(const AcGeVector2d& value) = 0;
  virtual Acad::ErrorStatus readVector3d(AcGeVector3d* value) = 0;
  virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) = 0;

  // The reader receives a copy made with acad_malloc and frees it with acad_free. Texts are
  // bytes of the ANSI code page and are kept as they are; a null text is written as "".
  virtual Acad::ErrorStatus readString(char** value) = 0;
  virtual Acad::ErrorStatus writeString(const char* value) = 0;
  // Raw bytes: a read takes an item of exactly that many bytes.
  virtual Acad::ErrorStatus readBytes(void* buffer, Adesk::UInt32 size) = 0;
  virtual Acad::ErrorStatus writeBytes(const void* buffer, Adesk::UInt32 size) = 0;
  // Binary chunks: the reader receives a buffer made with acad_malloc (null for an empty
  // chunk) and frees it with acad_free.
  virtual Acad::ErrorStatus readBChunk(ads_binary* value) = 0;
  virtual Acad::ErrorStatus writeBChunk(const ads_binary& value) = 0;

  virtual Acad::ErrorStatus readHandle(AcDbHandle* value) = 0;
  virtual Acad::ErrorStatus writeHandle(const AcDbHandle& value) = 0;
  // References to other objects. Null ids are legal. Each kind reads back only as itself.
  virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* value) = 0;
  virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& value) = 0;
  virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* value) = 0;
  virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& value) = 0;
  virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* value) = 0;
  virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& value) = 0;
  virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* value) = 0;
  virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& value) = 0;

  // Position in the stream, counted in items; method 0 from the start, 1 from the current
  // position, 2 from the end. Filers without positions answer -1 and eNotApplicable.
  virtual Adesk::Int64 tell() const;
  virtual Acad::ErrorStatus seek(Adesk::Int64 offset, int method);
};
