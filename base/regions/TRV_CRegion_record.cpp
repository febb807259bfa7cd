// The region's DWG and DXF records, written after the base polyline's.
#include <cstring>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_CRegion.h"
#include "trv_recordframe.h"
#include "trv_region_internal.h"

namespace {

constexpr AcDb::DxfCode dxf(int code) { return static_cast<AcDb::DxfCode>(code); }

// Versions 0 and 1 kept the label in a fixed block of this many bytes.
constexpr Adesk::UInt32 kOldTextBytes = 128;

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CRegion::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus es = AcDbPolyline::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeUInt16(kCurrentVersion);
    filer->writeInt16(m_RectFlag);
    filer->writeString(m_Text);
    filer->writePoint3d(m_TextPt);
    filer->writeDouble(m_TextHeight);
    filer->writeDouble(m_TextWidth);
    return filer->filerStatus();
  });
}

// Older versions are read without the new-version warning.
Acad::ErrorStatus TRV_CRegion::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbPolyline::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    Adesk::UInt16 version = 0;
    if (filer->readUInt16(&version) != Acad::eOk) return filer->filerStatus();
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    if (filer->readInt16(&m_RectFlag) != Acad::eOk) return filer->filerStatus();
    if (version >= 2) {
      char* text = nullptr;
      const Acad::ErrorStatus textStatus = filer->readString(&text);
      if (textStatus == Acad::eOk && text != nullptr) m_Text = CString(text).Left(kMaxTextLength);
      // Freed before the box, which throws on Abort.
      if (text != nullptr) acad_free(text);
      trv_region::assertStatus(textStatus, 967);
      if (textStatus != Acad::eOk) return filer->filerStatus();
    } else {
      // The text runs to the first zero byte inside the block.
      char block[kOldTextBytes] = {};
      if (filer->readBytes(block, kOldTextBytes) != Acad::eOk) return filer->filerStatus();
      m_Text = CString(block, static_cast<int>(strnlen(block, kOldTextBytes - 1)));
    }
    filer->readPoint3d(&m_TextPt);
    filer->readDouble(&m_TextHeight);
    filer->readDouble(&m_TextWidth);
    if (filer->filerStatus() == Acad::eOk) setPtOffset();
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus es = AcDbPolyline::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, "TRV_CRegion");
    filer->writeUInt16(dxf(70), kCurrentVersion);
    filer->writeInt16(dxf(71), m_RectFlag);
    filer->writeString(dxf(1), m_Text);
    filer->writePoint3d(dxf(10), m_TextPt);
    filer->writeDouble(dxf(41), m_TextHeight);
    filer->writeDouble(dxf(42), m_TextWidth);
    return filer->filerStatus();
  });
}

// Every group in the written order; the first one missing ends the read with the filer's
// error.
Acad::ErrorStatus TRV_CRegion::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbPolyline::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    if (!filer->atSubclassData("TRV_CRegion")) return filer->filerStatus();
    resbuf item;
    if (!trv_region::readExpectedGroup(filer, 70, item, true)) return filer->filerStatus();
    if (static_cast<Adesk::UInt16>(item.resval.rint) > kCurrentVersion) return Acad::eMakeMeProxy;
    if (!trv_region::readExpectedGroup(filer, 71, item, false)) return filer->filerStatus();
    m_RectFlag = item.resval.rint;
    if (!trv_region::readExpectedGroup(filer, 1, item, false)) return filer->filerStatus();
    m_Text = CString(item.resval.rstring).Left(kMaxTextLength);
    if (!trv_region::readExpectedGroup(filer, 10, item, false)) return filer->filerStatus();
    m_TextPt.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    if (!trv_region::readExpectedGroup(filer, 41, item, false)) return filer->filerStatus();
    m_TextHeight = item.resval.rreal;
    if (!trv_region::readExpectedGroup(filer, 42, item, false)) return filer->filerStatus();
    m_TextWidth = item.resval.rreal;
    setPtOffset();
    return filer->filerStatus();
  });
}
