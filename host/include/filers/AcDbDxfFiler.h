#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "AdsTypes.h"
#include "HostApi.h"
#include "HostItemDeclaration.h"
#include "HostResbuf.h"

class AcGePoint2d;
class AcGePoint3d;
class AcGeVector2d;
class AcGeVector3d;

namespace host {
// What readItem answers past the last item (the host's end-of-file status). It is no
// failure of the record: the filer status stays as it was, since readers loop until a read
// fails and then answer filerStatus().
constexpr Acad::ErrorStatus kDxfEndOfItems = static_cast<Acad::ErrorStatus>(41);
}  // namespace host

// The DXF filer as objects see it in dxfInFields/dxfOutFields: (group code, value) items,
// read back exactly in the order written, repeated codes included.
//
// readItem fills the result buffer by the kind of the group code (hostResbufKind):
//   texts (1-9, 100, 300-309, ...)      rstring, owned by the filer (see the concrete filer)
//   points and vectors (10-18, 210...)  rpoint; a 2D point has z = 0
//   reals (40-59, ...)                  rreal
//   integers (60-79, 90-99, 170-179, 270-299, 370-389, ...): rlong holds the 32-bit value
//                                       written, and rint, which aliases its low half,
//                                       gives the low 16 bits sign-extended. Boolean groups
//                                       290-299 are integers too. Those halves are the value
//                                       only where it fits them: hostItemInteger gives the
//                                       whole value, which a reader checks against its
//                                       field's width.
//   64-bit integers (160-169)           mnInt64
//   binary (310-319, 1004)              rbinary, owned by the filer
//   references (320-369, 480, 481)      rlname: the id's number in word 0 (acdbGetObjectId)
// Readers cannot tell from the union which member is set; hostItemKindIs checks an item's
// kind before its member is taken.
class HOST_API AcDbDxfFiler {
 public:
  enum { kDfltPrec = -1, kMaxPrec = 16 };

  virtual ~AcDbDxfFiler();

  virtual Acad::ErrorStatus filerStatus() const = 0;
  virtual AcDb::FilerType filerType() const = 0;
  // Clears the status and the message.
  virtual void resetFilerStatus() = 0;
  // Sets the status that filerStatus() then answers, and a message formatted by the host's
  // printf.
  void setError(Acad::ErrorStatus status, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // The message of the last setError, "" when none.
  virtual const char* errorMessage() const = 0;

  // True, and the item consumed, when the next item is the group 100 with exactly this
  // name; otherwise false and nothing consumed.
  virtual Adesk::Boolean atSubclassData(const char* subclassName) = 0;
  // The next item, or host::kDxfEndOfItems past the last one.
  virtual Acad::ErrorStatus readItem(resbuf* item) = 0;
  virtual Acad::ErrorStatus readResBuf(resbuf* item);
  // Un-reads the item read last, once; a second push back answers eInvalidInput.
  virtual Acad::ErrorStatus pushBackItem() = 0;
  virtual Adesk::Boolean atEOF() const = 0;
  // At most how many items are left to read (SIZE_MAX: the filer cannot tell). A reader
  // bounds a stored count of entries by it before it makes room for them.
  virtual std::size_t hostItemsLeft() const { return SIZE_MAX; }
  // A writer's word on the item it writes next (HostItemDeclaration.h); ignored here.
  virtual void hostDeclareNextItem(HostItemDeclaration /*declaration*/) {}

  // The drawing version written for (a writer's target) or read from.
  virtual Acad::ErrorStatus dwgVersion(AcDb::AcDbDwgVersion& version,
                                       AcDb::MaintenanceReleaseVersion& maintenance) const = 0;
  // False: writers may leave out values that equal their defaults.
  virtual Adesk::Boolean includesDefaultValues() const = 0;
  virtual int precision() const = 0;
  virtual void setPrecision(int precision) = 0;

  // Writers. The value must suit the group code's kind (integers for integer groups, ...);
  // otherwise the write answers eInvalidDxfCode, which also becomes the filer status, and
  // stores nothing.
  virtual Acad::ErrorStatus writeString(AcDb::DxfCode code, const char* value) = 0;
  virtual Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 value) = 0;
  virtual Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 value) = 0;
  virtual Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 value) = 0;
  virtual Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 value) = 0;
  virtual Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 value) = 0;
  // The Boolean writers keep the whole integer: records pass counts and enumerations here.
  virtual Acad::ErrorStatus writeBoolean(AcDb::DxfCode code, Adesk::Boolean value) = 0;
  virtual Acad::ErrorStatus writeBool(AcDb::DxfCode code, Adesk::Boolean value) = 0;
  // Values are kept exactly; the precision is a hint for printing only.
  virtual Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double value, int precision = kDfltPrec) = 0;
  virtual Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& value,
                                         int precision = kDfltPrec) = 0;
  virtual Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& value,
                                         int precision = kDfltPrec) = 0;
  virtual Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& value,
                                          int precision = kDfltPrec) = 0;
  virtual Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& value,
                                          int precision = kDfltPrec) = 0;
  virtual Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& value) = 0;
  // The pointer kinds of the DWG filer; in DXF the group code tells them apart.
  Acad::ErrorStatus writeSoftPointerId(AcDb::DxfCode code, const AcDbObjectId& value) {
    return writeObjectId(code, value);
  }
  Acad::ErrorStatus writeHardPointerId(AcDb::DxfCode code, const AcDbObjectId& value) {
    return writeObjectId(code, value);
  }
  Acad::ErrorStatus writeSoftOwnershipId(AcDb::DxfCode code, const AcDbObjectId& value) {
    return writeObjectId(code, value);
  }
  Acad::ErrorStatus writeHardOwnershipId(AcDb::DxfCode code, const AcDbObjectId& value) {
    return writeObjectId(code, value);
  }
  // A null buffer with a length, or a negative length, answers eInvalidInput.
  virtual Acad::ErrorStatus writeBinaryChunk(AcDb::DxfCode code, const ads_binary& value) = 0;

  // writeItem: the writer of the value's type.
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const char* value) { return writeString(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::Int8 value) { return writeInt8(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::Int16 value) { return writeInt16(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::UInt16 value) { return writeUInt16(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::Int32 value) { return writeInt32(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::UInt32 value) { return writeUInt32(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, double value, int precision = kDfltPrec) {
    return writeDouble(code, value, precision);
  }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGePoint2d& value, int precision = kDfltPrec) {
    return writePoint2d(code, value, precision);
  }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGePoint3d& value, int precision = kDfltPrec) {
    return writePoint3d(code, value, precision);
  }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGeVector2d& value, int precision = kDfltPrec) {
    return writeVector2d(code, value, precision);
  }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGeVector3d& value, int precision = kDfltPrec) {
    return writeVector3d(code, value, precision);
  }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcDbObjectId& value) { return writeObjectId(code, value); }
  Acad::ErrorStatus writeItem(AcDb::DxfCode code, const ads_binary& value) { return writeBinaryChunk(code, value); }

 protected:
  // Stores what setError formatted.
  virtual void hostSetError(Acad::ErrorStatus status, const std::string& message) = 0;
};

// True when the item's group code carries a value of that kind, so that the matching
// resval member may be read (readers check before they take a member).
HOST_API bool hostItemKindIs(const resbuf& item, HostResbufKind kind);

// The whole value of an integer item as the file wrote it (a 64-bit group's too). A file may hold a 32-bit group's
// value unsigned, above INT32_MAX (what another program's unsigned writer leaves); rlong then
// holds its bits, negative, and the filer marks the item in rlname's second word, so that a
// signed 32-bit or a 16-bit field refuses it rather than take it negative or cut.
HOST_API std::int64_t hostItemInteger(const resbuf& item);
// Whether an integer item's whole value lies in [low, high].
inline bool hostItemIntegerFits(const resbuf& item, std::int64_t low, std::int64_t high) {
  const std::int64_t value = hostItemInteger(item);
  return value >= low && value <= high;
}
// The mark of an unsigned value in rlname's second word (set by the filer's readItem).
inline constexpr std::int32_t kHostUnsignedIntegerMark = 0x55494E54;

// Entity names and ids: the name carries the id's number in its first word, the second word
// is 0. A null name gives the null id; a number that names no entry gives the null id and
// eInvalidInput.
HOST_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
HOST_API Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
