// The positioning symbol's records, after the entity part. No end marker.
//
//  #   item                  DWG            DXF
//  -   subclass marker       -              100 "TRV_CPosSymbol"
//  1   version 1             UInt32         90
//  2   style                 hard id        340
//  3   normal                Vector3d       210
//  4   position              Point3d        10
//  5   label direction       Vector3d       210
//  6-9 label, sub-label, text lines 1, 2   String  1
// 10-13 their offsets        Vector3d       210
// 14   turn upside-down texts  chunk of 4   310
//
// The DXF reader looks only at the version's group; the rest is taken by position (the kinds
// are checked). Reading copies the style again.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostResbuf.h"
#include "TRV_CPosSymbol.h"
#include "trv_recorditems.h"

Acad::ErrorStatus TRV_CPosSymbol::readDxfVersion(AcDbDxfFiler* filer, Adesk::UInt32& version) {
  resbuf item{};
  const Acad::ErrorStatus es = filer->readItem(&item);
  if (es != Acad::eOk) return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : es;
  if (item.restype != 90) {
    filer->pushBackItem();
    filer->setError(Acad::eInvalidDxfCode, "\nError: expected group code %d (version #)", 90);
    return filer->filerStatus();
  }
  version = static_cast<Adesk::UInt32>(item.resval.rlong);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosSymbol::readSubclassStart(AcDbDxfFiler* filer, const char* subclass) {
  if (!filer->atSubclassData(subclass)) return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eBadDxfSequence;
  Adesk::UInt32 version = 0;
  if (const Acad::ErrorStatus es = readDxfVersion(filer, version); es != Acad::eOk) return es;
  return version > kCurrentVersionNumber ? Acad::eMakeMeProxy : Acad::eOk;
}

Acad::ErrorStatus TRV_CPosSymbol::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeUInt32(kCurrentVersionNumber)) != Acad::eOk) return es;
  filer->writeHardPointerId(AcDbHardPointerId(PosDictId));
  filer->writeVector3d(Normal);
  filer->writePoint3d(Position);
  filer->writeVector3d(Xdir);
  for (const CString* text : {&strLabel, &strSubLabel, &strTxtTop, &strTxtDown}) filer->writeString(*text);
  for (const AcGeVector3d* v : {&vecLabel, &vecSubLabel, &vecTxtTop, &vecTxtDown}) filer->writeVector3d(*v);
  m_CorrectTextBlock.dwgOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosSymbol::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = AcDbEntity::dwgInFields(filer);
  if (base != Acad::eOk) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::UInt32 version = 0;
  if (!in.readUInt32(version)) return filer->filerStatus();
  if (version > kCurrentVersionNumber) return Acad::eMakeMeProxy;
  if (version == 0) return filer->filerStatus();
  in.readHardPointer(PosDictId);
  in.readVector3d(Normal);
  in.readPoint3d(Position);
  in.readVector3d(Xdir);
  for (CString* text : {&strLabel, &strSubLabel, &strTxtTop, &strTxtDown}) in.readString(*text);
  for (AcGeVector3d* v : {&vecLabel, &vecSubLabel, &vecTxtTop, &vecTxtDown}) in.readVector3d(*v);
  if (in.ok()) {
    bCorrectText = 0;
    in.check(m_CorrectTextBlock.dwgInFields(filer));
  }
  initFromStyle(PosDictId);
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CPosSymbol::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  // The first failing item ends the record; the flag's chunk only reports.
  if ((es = filer->writeString(AcDb::kDxfSubclass, "TRV_CPosSymbol")) != Acad::eOk ||
      (es = filer->writeUInt32(trvDxfCode(90), kCurrentVersionNumber)) != Acad::eOk ||
      (es = filer->writeObjectId(trvDxfCode(340), PosDictId)) != Acad::eOk ||
      (es = filer->writeVector3d(trvDxfCode(210), Normal)) != Acad::eOk ||
      (es = filer->writePoint3d(trvDxfCode(10), Position)) != Acad::eOk ||
      (es = filer->writeVector3d(trvDxfCode(210), Xdir)) != Acad::eOk)
    return es;
  for (const CString* text : {&strLabel, &strSubLabel, &strTxtTop, &strTxtDown})
    if ((es = filer->writeString(trvDxfCode(1), *text)) != Acad::eOk) return es;
  for (const AcGeVector3d* v : {&vecLabel, &vecSubLabel, &vecTxtTop, &vecTxtDown})
    if ((es = filer->writeVector3d(trvDxfCode(210), *v)) != Acad::eOk) return es;
  m_CorrectTextBlock.dxfOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CPosSymbol::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = AcDbEntity::dxfInFields(filer);
  if (base != Acad::eOk || !filer->atSubclassData("TRV_CPosSymbol")) return filer->filerStatus();
  Adesk::UInt32 version = 0;
  if (const Acad::ErrorStatus es = readDxfVersion(filer, version); es != Acad::eOk) return es;
  if (version > kCurrentVersionNumber) return Acad::eMakeMeProxy;
  TRV_DxfItemReader in(filer, kSource);
  in.readObjectId(PosDictId);
  in.readVector3d(Normal);
  AcGeVector3d position(Position.x, Position.y, Position.z);
  if (in.readVector3d(position)) Position.set(position.x, position.y, position.z);
  in.readVector3d(Xdir);
  for (CString* text : {&strLabel, &strSubLabel, &strTxtTop, &strTxtDown}) in.readString(*text);
  for (AcGeVector3d* v : {&vecLabel, &vecSubLabel, &vecTxtTop, &vecTxtDown}) in.readVector3d(*v);
  initFromStyle(PosDictId);
  if (in.ok()) {
    bCorrectText = 0;
    if (const resbuf* chunk = in.readBinary()) m_CorrectTextBlock.dxfInFields(*chunk);
  }
  return in.ok() ? filer->filerStatus() : in.status();
}
