// The setup object's DWG and DXF records.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_CObjSetup.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_setup_internal.h"
#include "trv_utilities.h"

namespace {

constexpr AcDb::DxfCode dxf(int code) { return static_cast<AcDb::DxfCode>(code); }

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

// Texts come back in a host allocation that the reader frees; a failed read leaves the
// field as it was.
void readText(AcDbDwgFiler* filer, CString& field) {
  char* text = nullptr;
  if (filer->readString(&text) == Acad::eOk) field = text;
  if (text != nullptr) acad_free(text);
}

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CObjSetup::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dwgOutFields(filer);
    filer->writeInt16(m_Version);
    for (short color : m_Color) filer->writeInt16(color);
    filer->writeDouble(m_Thp);
    filer->writeString(m_LayDefFile);
    filer->writeDouble(m_Masstab);
    filer->writeString(m_TarplanVersion);
    filer->writeInt16(m_IgnorHatch);
    // version 2: the low 16 bits of each lineweight
    for (AcDb::LineWeight lineWeight : m_LineWeight)
      filer->writeInt16(static_cast<Adesk::Int16>(lineWeight));
    // version 3
    filer->writeInt16(m_VportSecScale);
    filer->writeInt16(m_DimRoundMode);
    // version 4
    m_ReservedBlock.dwgOutFields(filer);
    assertStatus(filer->writeInt32(ms_kTestValue), __LINE__);
    // version 5
    filer->writeInt16(m_SmallMm);
    // version 6
    filer->writeDouble(m_ScaleFacToMeter);
    filer->writeVector3d(m_SetupZDir);
    filer->writeDouble(m_SetupAng);
    m_ReservedBlock.dwgOutFields(filer);
    // version 7
    filer->writeInt32(m_ByLayerOnly);
    filer->writeInt32(m_DispCoorZval);
    // version 8: the document's flag, not the field; undo keeps the field, since it reads
    // the record back into this object
    filer->writeInt32(filer->filerType() == AcDb::kUndoFiler ? m_SaveProxy : trv_getSaveProxy());
    // version 9
    filer->writeString(m_LastPosition);
    return filer->filerStatus();
  });
}

// A failed read leaves the fields it did not reach as they were; the host's filer answers
// every later read with the same failure, so the one box shown is for the first.
Acad::ErrorStatus TRV_CObjSetup::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    AcDbObject::dwgInFields(filer);
    const auto reading = [filer] { return filer->filerStatus() == Acad::eOk; };

    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    // A newer record stays a proxy; DWG gives no new-version warning.
    if (version > m_Version) return Acad::eMakeMeProxy;

    if (version >= 2) {
      for (short& color : m_Color) filer->readInt16(&color);
    } else {
      // Version 1 filed the colours of indexes 1 to 5; the fifth has no place in the table
      // and index 0 keeps white.
      Adesk::Int16 stored[5] = {m_Color[1], m_Color[2], m_Color[3], m_Color[4], 0};
      for (Adesk::Int16& color : stored) filer->readInt16(&color);
      m_Color[0] = 7;
      for (int i = 1; i < 5; ++i) m_Color[i] = stored[i - 1];
    }
    filer->readDouble(&m_Thp);
    readText(filer, m_LayDefFile);
    filer->readDouble(&m_Masstab);
    readText(filer, m_TarplanVersion);
    filer->readInt16(&m_IgnorHatch);
    if (version < 4) m_IgnorHatch = 1;
    if (version >= 2) {
      for (AcDb::LineWeight& lineWeight : m_LineWeight) {
        Adesk::Int16 stored = static_cast<Adesk::Int16>(lineWeight);
        filer->readInt16(&stored);
        lineWeight = static_cast<AcDb::LineWeight>(stored);
      }
    }
    if (version >= 3) {
      filer->readInt16(&m_VportSecScale);
      filer->readInt16(&m_DimRoundMode);
    } else {
      m_VportSecScale = 0;
      m_DimRoundMode = 1;
    }
    if (version >= 4) {
      if (reading()) m_ReservedBlock.dwgInFields(filer);
      Adesk::Int32 testValue = 0;
      if (reading()) assertStatus(filer->readInt32(&testValue), __LINE__);
    }
    if (version >= 5)
      filer->readInt16(&m_SmallMm);
    else
      m_SmallMm = 0;
    if (version >= 6) {
      filer->readDouble(&m_ScaleFacToMeter);
      filer->readVector3d(&m_SetupZDir);
      filer->readDouble(&m_SetupAng);
      if (reading()) m_ReservedBlock.dwgInFields(filer);
    } else {
      // Not the registry default: older drawings were drawn in metres.
      m_ScaleFacToMeter = 1.0;
      m_SetupZDir = AcGeVector3d::kZAxis;
      m_SetupAng = 0.0;
    }
    if (version >= 7) {
      filer->readInt32(&m_ByLayerOnly);
      filer->readInt32(&m_DispCoorZval);
    } else {
      m_ByLayerOnly = 0;
      m_DispCoorZval = 0;
    }
    if (version >= 8)
      filer->readInt32(&m_SaveProxy);
    else
      m_SaveProxy = 1;
    if (version >= 9)
      readText(filer, m_LastPosition);
    else
      m_LastPosition = "POS0";
    // A live object re-read (undo) must not leave the cached values behind.
    trvMarkSetupCachesStale(database());
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CObjSetup::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dxfOutFields(filer);
    AcDb::AcDbDwgVersion dwgVersion = AcDb::kDHL_CURRENT;
    AcDb::MaintenanceReleaseVersion maintenance = AcDb::kMReleaseCurrent;
    assertStatus(filer->dwgVersion(dwgVersion, maintenance), __LINE__);
    // R14 files have no lineweight groups yet: there the values go into 90 to 94.
    const int lineWeightGroup = dwgVersion > AcDb::kDHL_1014 ? 370 : 90;

    filer->writeString(AcDb::kDxfSubclass, "TRV_CObjSetup");
    filer->writeInt16(dxf(70), m_Version);
    for (int i = 0; i < 5; ++i) filer->writeInt16(dxf(71 + i), m_Color[i]);
    filer->writeDouble(dxf(40), m_Thp);
    filer->writeString(dxf(1), m_LayDefFile);
    filer->writeDouble(dxf(41), m_Masstab);
    filer->writeString(dxf(2), m_TarplanVersion);
    filer->writeInt16(dxf(76), m_IgnorHatch);
    for (int i = 0; i < 5; ++i) filer->writeInt32(dxf(lineWeightGroup + i), m_LineWeight[i]);
    filer->writeInt16(dxf(77), m_VportSecScale);
    filer->writeInt16(dxf(78), m_DimRoundMode);
    m_ReservedBlock.dxfOutFields(filer);
    filer->writeInt16(dxf(79), m_SmallMm);
    filer->writeDouble(dxf(42), m_ScaleFacToMeter);
    // Groups 210, 220 and 230: the host's filer takes them as one 3D item.
    filer->writeVector3d(dxf(210), m_SetupZDir);
    filer->writeDouble(dxf(43), m_SetupAng);
    filer->writeInt32(dxf(95), m_ByLayerOnly);
    filer->writeInt32(dxf(96), m_DispCoorZval);
    filer->writeInt32(dxf(97), trv_getSaveProxy());
    filer->writeString(dxf(3), m_LastPosition);
    return filer->filerStatus();
  });
}

// Groups are taken by their code, in any order; integers by their low 16 bits, as the
// original reader did, the 32-bit groups included.
Acad::ErrorStatus TRV_CObjSetup::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    if (!filer->atSubclassData("TRV_CObjSetup")) return Acad::eBadDxfSequence;

    resbuf rb;
    while (filer->readItem(&rb) == Acad::eOk) {
      const short code = rb.restype;
      switch (code) {
        case 1: m_LayDefFile = rb.resval.rstring; break;
        case 2: m_TarplanVersion = rb.resval.rstring; break;
        case 3: m_LastPosition = rb.resval.rstring; break;
        case 40: m_Thp = rb.resval.rreal; break;
        case 41: m_Masstab = rb.resval.rreal; break;
        case 42: m_ScaleFacToMeter = rb.resval.rreal; break;
        case 43: m_SetupAng = rb.resval.rreal; break;
        case 70:
          if (rb.resval.rint > m_Version) return Acad::eMakeMeProxy;
          trv_warnOnNewVersion(rb.resval.rint, m_Version, "TRViBASE.ARX");
          break;
        case 71: case 72: case 73: case 74: case 75:
          m_Color[code - 71] = rb.resval.rint;
          break;
        case 76: m_IgnorHatch = rb.resval.rint; break;
        case 77: m_VportSecScale = rb.resval.rint; break;
        case 78: m_DimRoundMode = rb.resval.rint; break;
        case 79: m_SmallMm = rb.resval.rint; break;
        // Both ranges, whatever version the file was written for.
        case 90: case 91: case 92: case 93: case 94:
          m_LineWeight[code - 90] = static_cast<AcDb::LineWeight>(rb.resval.rint);
          break;
        case 370: case 371: case 372: case 373: case 374:
          m_LineWeight[code - 370] = static_cast<AcDb::LineWeight>(rb.resval.rint);
          break;
        case 95: m_ByLayerOnly = rb.resval.rint; break;
        case 96: m_DispCoorZval = rb.resval.rint; break;
        case 97: m_SaveProxy = rb.resval.rint; break;
        // A file's 210, 220, 230 arrive as one point; single coordinates are taken too.
        case 210:
          m_SetupZDir.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
          break;
        case 220: m_SetupZDir.y = rb.resval.rpoint[0]; break;
        case 230: m_SetupZDir.z = rb.resval.rpoint[0]; break;
        case 310: m_ReservedBlock.dxfInFields(rb); break;
        default: break;
      }
    }
    trvMarkSetupCachesStale(database());
    return filer->filerStatus();
  });
}
