// The hatch-curve reactor's records, after the object part.
//
//  #   item                        DWG               DXF      read when
//  -   subclass marker             -                 100 "TRVIhatchCurveReactor"
//  1   version 2                   UInt16            70
//  2   curve                       soft pointer      330
//  3   hatch type                  Int16             71
//  4   flag                        Int16             72
//  5   direction option            Int16             73
//  6   symbol block                soft pointer      331
//  7   from the start of the curve Boolean           290
//  8   spacing                     Double            40
//  9   scale                       Double            41
// 10   start width                 Double            42
// 11   end width                   Double            43
// 12   insertion option            Int16             74
// 13   offset                      Vector3d          10
// 14   start parameter             Double            44
// 15   end parameter               Double            45
// 16   number of symbols           Int32             90 (non-null ids only)
// 17   the symbol ids              soft pointers     330 each (DXF: non-null ids only)
// 18   spare byte                  chunk             310
// 19   angle                       Double            46       version > 1
// 20   count fixed                 Int16             75       version > 1
// 21   spacing fixed               Int16             76       version > 1
//
// No end marker and no older-version warning. The DXF record is read in this fixed order and
// every group code is checked.
#include "AcDbDxfFiler.h"
#include "HostResbuf.h"
#include "TRVIhatchCurveReactor.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"

namespace {

constexpr const char* kSubclass = "TRVIhatchCurveReactor";

// Reads the DXF items in their fixed order. A group with another code than expected is
// pushed back and ends the record with eInvalidDxfCode; a failing read ends it too.
class FixedOrderReader {
 public:
  explicit FixedOrderReader(AcDbDxfFiler* filer) : m_pFiler(filer) {}

  bool ok() const { return m_Ok; }

  // The next item when it carries the expected code; null after a failure.
  const resbuf* expect(int code) {
    if (!next()) return nullptr;
    if (m_Item.restype != code) {
      m_pFiler->pushBackItem();
      if (code == 70)
        m_pFiler->setError(Acad::eInvalidDxfCode, "nError: expected object version group code %d", code);
      else
        m_pFiler->setError(Acad::eInvalidDxfCode, "nError: expected group code %d", code);
      m_Ok = false;
      return nullptr;
    }
    return &m_Item;
  }

  // The next item whatever its code; it must still be of the kind the record expects.
  const resbuf* any(HostResbufKind kind) {
    if (!next()) return nullptr;
    if (hostResbufKind(m_Item.restype) != kind) {
      m_pFiler->setError(Acad::eBadDxfSequence, "Error: unexpected group code %d", int{m_Item.restype});
      trvCheckFiling(m_pFiler->filerStatus(), TRVIhatchCurveReactor::kSource);
      m_Ok = false;
      return nullptr;
    }
    return &m_Item;
  }

  void readInt16(int code, short& field) {
    if (const resbuf* item = expect(code)) field = item->resval.rint;
  }
  void readDouble(int code, double& field) {
    if (const resbuf* item = expect(code)) field = item->resval.rreal;
  }
  void readId(int code, AcDbSoftPointerId& field) {
    const resbuf* item = expect(code);
    if (item == nullptr) return;
    AcDbObjectId id;
    acdbGetObjectId(id, item->resval.rlname);
    field = id;
  }

  // Marks the record as damaged (a count out of range).
  void fail() {
    m_pFiler->setError(Acad::eBadDxfSequence, "Error: implausible count");
    trvCheckFiling(m_pFiler->filerStatus(), TRVIhatchCurveReactor::kSource);
    m_Ok = false;
  }

 private:
  bool next() {
    if (!m_Ok) return false;
    if (m_pFiler->readResBuf(&m_Item) != Acad::eOk) {
      trvCheckFiling(m_pFiler->filerStatus() != Acad::eOk ? m_pFiler->filerStatus() : Acad::eBadDxfSequence,
                     TRVIhatchCurveReactor::kSource);
      m_Ok = false;
    }
    return m_Ok;
  }

  AcDbDxfFiler* m_pFiler;
  resbuf m_Item{};
  bool m_Ok = true;
};

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRVIhatchCurveReactor::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus base = AcDbObject::dwgOutFields(filer);
    if (base != Acad::eOk) return base;
    filer->writeUInt16(kCurrentVersion);
    filer->writeSoftPointerId(m_CurveId);
    filer->writeInt16(m_HatchType);
    filer->writeInt16(m_Flag);
    filer->writeInt16(m_DirNormal);
    filer->writeSoftPointerId(m_BlkRecId);
    filer->writeBoolean(m_FromStartCurve);
    filer->writeDouble(m_InsDist);
    filer->writeDouble(m_Scalefact);
    filer->writeDouble(m_StartWidth);
    filer->writeDouble(m_EndWidth);
    filer->writeInt16(m_InsFlag);
    filer->writeVector3d(m_Offvec);
    filer->writeDouble(m_StartParam);
    filer->writeDouble(m_EndParam);
    filer->writeInt32(m_SymbIds.length());
    // All of them, null ones too: the reader drops what is no longer valid.
    for (int i = 0; i < m_SymbIds.length(); ++i) filer->writeSoftPointerId(AcDbSoftPointerId(m_SymbIds[i]));
    m_ReservedBlock.dwgOutFields(filer);
    filer->writeDouble(m_Ang);
    filer->writeInt16(m_FixAnz);
    filer->writeInt16(m_FixDist);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRVIhatchCurveReactor::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDwg(filer); });
}

Acad::ErrorStatus TRVIhatchCurveReactor::readDwg(AcDbDwgFiler* filer) {
  const Acad::ErrorStatus base = AcDbObject::dwgInFields(filer);
  if (base != Acad::eOk) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::UInt16 version = 0;
  if (!in.check(filer->readUInt16(&version))) return filer->filerStatus();
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;

  in.readSoftPointer(m_CurveId);
  in.readInt16(m_HatchType);
  in.readInt16(m_Flag);
  in.readInt16(m_DirNormal);
  in.readSoftPointer(m_BlkRecId);
  in.readBoolean(m_FromStartCurve);
  in.readDouble(m_InsDist);
  in.readDouble(m_Scalefact);
  in.readDouble(m_StartWidth);
  in.readDouble(m_EndWidth);
  in.readInt16(m_InsFlag);
  in.readVector3d(m_Offvec);
  in.readDouble(m_StartParam);
  in.readDouble(m_EndParam);
  Adesk::Int32 count = 0;
  if (in.readInt32(count) && !trvCountFits(count)) in.fail();
  if (in.ok()) m_AnzSymb = count;
  // Reading replaces the list; an id that is not read or no longer valid is dropped.
  m_SymbIds.setLogicalLength(0);
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    AcDbObjectId id;
    if (in.readSoftPointer(id) && id.isValid()) m_SymbIds.append(id);
  }
  if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
  if (version > kLastVersionWithoutAngle) {
    in.readDouble(m_Ang);
    in.readInt16(m_FixAnz);
    in.readInt16(m_FixDist);
  }
  if (!in.ok() && filer->filerStatus() == Acad::eOk) return Acad::eDwgObjectImproperlyRead;
  return filer->filerStatus();
}

// ---- DXF ----

Acad::ErrorStatus TRVIhatchCurveReactor::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus base = AcDbObject::dxfOutFields(filer);
    if (base != Acad::eOk) return base;
    filer->writeString(AcDb::kDxfSubclass, kSubclass);
    filer->writeUInt16(trvDxfCode(70), kCurrentVersion);
    filer->writeSoftPointerId(trvDxfCode(330), m_CurveId);
    filer->writeInt16(trvDxfCode(71), m_HatchType);
    filer->writeInt16(trvDxfCode(72), m_Flag);
    filer->writeInt16(trvDxfCode(73), m_DirNormal);
    filer->writeSoftPointerId(trvDxfCode(331), m_BlkRecId);
    filer->writeBool(trvDxfCode(290), m_FromStartCurve);
    filer->writeDouble(trvDxfCode(40), m_InsDist);
    filer->writeDouble(trvDxfCode(41), m_Scalefact);
    filer->writeDouble(trvDxfCode(42), m_StartWidth);
    filer->writeDouble(trvDxfCode(43), m_EndWidth);
    filer->writeInt16(trvDxfCode(74), m_InsFlag);
    filer->writeVector3d(trvDxfCode(10), m_Offvec);
    filer->writeDouble(trvDxfCode(44), m_StartParam);
    filer->writeDouble(trvDxfCode(45), m_EndParam);
    Adesk::Int32 filed = 0;
    for (int i = 0; i < m_SymbIds.length(); ++i)
      if (!m_SymbIds[i].isNull()) ++filed;
    filer->writeInt32(trvDxfCode(90), filed);
    for (int i = 0; i < m_SymbIds.length(); ++i)
      if (!m_SymbIds[i].isNull()) filer->writeSoftPointerId(trvDxfCode(330), m_SymbIds[i]);
    m_ReservedBlock.dxfOutFields(filer);
    filer->writeDouble(trvDxfCode(46), m_Ang);
    filer->writeInt16(trvDxfCode(75), m_FixAnz);
    filer->writeInt16(trvDxfCode(76), m_FixDist);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRVIhatchCurveReactor::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDxf(filer); });
}

Acad::ErrorStatus TRVIhatchCurveReactor::readDxf(AcDbDxfFiler* filer) {
  const Acad::ErrorStatus base = AcDbObject::dxfInFields(filer);
  if (base != Acad::eOk || !filer->atSubclassData(kSubclass)) return filer->filerStatus();
  FixedOrderReader in(filer);
  const resbuf* versionItem = in.expect(70);
  if (versionItem == nullptr) return filer->filerStatus();
  const auto version = static_cast<Adesk::UInt16>(versionItem->resval.rint);
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;

  in.readId(330, m_CurveId);
  in.readInt16(71, m_HatchType);
  in.readInt16(72, m_Flag);
  in.readInt16(73, m_DirNormal);
  in.readId(331, m_BlkRecId);
  // The Boolean writer keeps the whole integer.
  if (const resbuf* item = in.expect(290)) m_FromStartCurve = static_cast<Adesk::Int32>(item->resval.rlong);
  in.readDouble(40, m_InsDist);
  in.readDouble(41, m_Scalefact);
  in.readDouble(42, m_StartWidth);
  in.readDouble(43, m_EndWidth);
  in.readInt16(74, m_InsFlag);
  if (const resbuf* item = in.expect(10))
    m_Offvec.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
  in.readDouble(44, m_StartParam);
  in.readDouble(45, m_EndParam);
  // Written as a 32-bit group; read whole.
  Adesk::Int32 count = 0;
  if (const resbuf* item = in.expect(90)) {
    count = static_cast<Adesk::Int32>(item->resval.rlong);
    if (!trvCountFits(count)) in.fail();
  }
  if (!in.ok()) return filer->filerStatus();
  m_AnzSymb = count;
  // Reading replaces the list.
  m_SymbIds.setLogicalLength(0);
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    const resbuf* item = in.any(HostResbufKind::kEntityName);
    AcDbObjectId id;
    if (item != nullptr && acdbGetObjectId(id, item->resval.rlname) == Acad::eOk && !id.isNull())
      m_SymbIds.append(id);
  }
  if (const resbuf* item = in.expect(310)) m_ReservedBlock.dxfInFields(*item);
  if (version > kLastVersionWithoutAngle) {
    in.readDouble(46, m_Ang);
    in.readInt16(75, m_FixAnz);
    in.readInt16(76, m_FixDist);
  }
  return filer->filerStatus();
}
