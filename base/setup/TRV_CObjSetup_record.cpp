// The setup object's DWG and DXF records, after the object part.
//
//  #   item                          DWG                   DXF                  DWG: read when
//  -   subclass marker               -                     100 "TRV_CObjSetup"
//  1   version 9                     Int16                 70                   always
//  2   colours 0 to 4                Int16 each            71 to 75             version > 1
//      (version 1: indexes 1 to 5, index 0 white)
//  3   text height                   Double                40                   always
//  4   layer definition file         String                1                    always
//  5   drawing scale                 Double                41                   always
//  6   program version               String                2                    always
//  7   hatches ignored               Int16                 76                   always (1 before 4)
//  8   lineweights 0 to 4            Int16 (low 16 bits)   370 to 374 Int32     version > 1
//                                                          (90 to 94 for R14)
//  9   viewport secondary scale      Int16                 77                   version > 2
// 10   dimension rounding            Int16                 78                   version > 2
// 11   reserved byte                 chunk                 310                  version > 3
// 12   test value 0xE5A914EC         Int32                 -                    version > 3
// 13   small millimetres             Int16                 79                   version > 4
// 14   units per metre               Double                42                   version > 5
// 15   setup Z direction             Vector3d              210                  version > 5
// 16   setup angle                   Double                43                   version > 5
// 17   reserved byte again           chunk                 -                    version > 5
// 18   colour by layer only          Int32                 95                   version > 6
// 19   Z value in coordinates        Int32                 96                   version > 6
// 20   proxy graphics saved          Int32                 97                   version > 7
// 21   last position                 String                3                    version > 8
//
// The writers file the document's proxy flag (undo: the field's). A DWG field of an older
// version takes its default. The DWG reader goes on after a failing item with no box (the
// host's filer answers every later read with the same failure) but for the test value's; a
// newer record stays a proxy and is not warned of. The DXF reader takes the groups by their
// code, in any order, and is written out below.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "HostReadNotices.h"
#include "TRV_CObjSetup.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"
#include "trv_setup_internal.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSetupSource = __FILE__;

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

// The setup's members, by reference: the declaration below is no member of the class.
template <class T, bool kConst>
using Member = std::conditional_t<kConst, const T, T>&;

template <bool kConst>
struct SetupItems {
  Member<short, kConst> version;
  Member<short[5], kConst> colors;
  Member<AcDb::LineWeight[5], kConst> lineWeights;
  Member<double, kConst> thp;
  Member<CString, kConst> layDefFile;
  Member<double, kConst> masstab;
  Member<CString, kConst> tarplanVersion;
  Member<short, kConst> ignorHatch;
  Member<short, kConst> vportSecScale;
  Member<short, kConst> dimRoundMode;
  Member<TRV_CBinBlock<1>, kConst> reservedBlock;
  Member<short, kConst> smallMm;
  Member<double, kConst> scaleFacToMeter;
  Member<AcGeVector3d, kConst> setupZDir;
  Member<double, kConst> setupAng;
  Member<Adesk::Int32, kConst> byLayerOnly;
  Member<Adesk::Int32, kConst> dispCoorZval;
  Member<Adesk::Int32, kConst> saveProxy;
  Member<CString, kConst> lastPosition;
  Adesk::Int32 testValue;
};

// The DWG reader: items straight into their fields, a failing one without a box; reading goes
// on. Only a failing version read or a newer version stops the record.
class SetupDwgIn {
 public:
  static constexpr bool kDxf = false;
  static constexpr bool kReading = true;
  explicit SetupDwgIn(AcDbDwgFiler* filer) : m_pFiler(filer) {}
  AcDbDwgFiler* filer() const { return m_pFiler; }
  long version() const { return m_Version; }
  bool stopped() const { return m_Stopped; }
  Acad::ErrorStatus status() const {
    return m_Stop != Acad::eOk ? m_Stop : m_pFiler->filerStatus();
  }

  void version(short current) {
    Adesk::Int16 stored = 0;
    if (m_pFiler->readInt16(&stored) != Acad::eOk) {
      m_Stopped = true;
    } else if (stored > current) {
      m_Stopped = true;
      m_Stop = Acad::eMakeMeProxy;
    }
    m_Version = stored;
  }
  template <class DwgKind, class DxfKind, class T>
  void item(DwgKind kind, DxfKind /*dxf*/, int /*code*/, T& field) {
    read(kind, field);
  }
  template <class Block>
  void block(Block& block) {
    if (m_pFiler->filerStatus() == Acad::eOk) block.dwgInFields(m_pFiler);
  }
  // The test value's read raises the box when it fails.
  void testValue(int line) {
    Adesk::Int32 stored = 0;
    if (m_pFiler->filerStatus() == Acad::eOk) assertStatus(m_pFiler->readInt32(&stored), line);
  }

 private:
  template <class T>
  void read(trv_kind::Int16, T& field) {
    Adesk::Int16 stored = static_cast<Adesk::Int16>(field);
    m_pFiler->readInt16(&stored);
    field = static_cast<T>(stored);
  }
  void read(trv_kind::Int32, Adesk::Int32& field) { m_pFiler->readInt32(&field); }
  // A real that is not finite is damage: the record is improperly read, the field kept.
  void read(trv_kind::Real, double& field) {
    double stored = field;
    if (m_pFiler->readDouble(&stored) == Acad::eOk && finite(stored)) field = stored;
  }
  void read(trv_kind::Vector, AcGeVector3d& field) {
    AcGeVector3d stored = field;
    if (m_pFiler->readVector3d(&stored) == Acad::eOk && finite(stored.x) && finite(stored.y) && finite(stored.z))
      field = stored;
  }
  bool finite(double value) {
    if (std::isfinite(value)) return true;
    if (m_pFiler->filerStatus() == Acad::eOk) m_pFiler->setFilerStatus(Acad::eDwgObjectImproperlyRead);
    return false;
  }
  // A failed read leaves the field as it was.
  void read(trv_kind::Text, CString& field) {
    char* text = nullptr;
    if (m_pFiler->readString(&text) == Acad::eOk) field = text;
    if (text != nullptr) acad_free(text);
  }

  AcDbDwgFiler* m_pFiler;
  long m_Version = 0;
  bool m_Stopped = false;
  Acad::ErrorStatus m_Stop = Acad::eOk;
};

// R14 files have no lineweight groups yet: there the values go into 90 to 94.
template <class Io>
int lineWeightGroup(Io& io) {
  if constexpr (Io::kDxf) {
    AcDb::AcDbDwgVersion dwgVersion = AcDb::kDHL_CURRENT;
    AcDb::MaintenanceReleaseVersion maintenance = AcDb::kMReleaseCurrent;
    assertStatus(io.filer()->dwgVersion(dwgVersion, maintenance), __LINE__);
    return dwgVersion > AcDb::kDHL_1014 ? 370 : 90;
  }
  return 370;
}

template <class Io, class Items>
void setupFields(Io& io, Items& setup) {
  const int lineWeightCode = lineWeightGroup(io);
  if constexpr (Io::kReading) {
    io.version(setup.version);
    if (io.stopped()) return;
  } else {
    io.int16(70, setup.version);
    io.assumeVersion(setup.version);
  }
  constexpr trv_kind::Int16 kInt16{};
  if (Io::kDxf || io.version() >= 2) {
    for (int i = 0; i < 5; ++i) io.item(kInt16, kInt16, 71 + i, setup.colors[i]);
  } else if constexpr (Io::kReading) {
    // Version 1 filed the colours of indexes 1 to 5; the fifth has no place in the table and
    // index 0 keeps white.
    Adesk::Int16 stored[5] = {setup.colors[1], setup.colors[2], setup.colors[3], setup.colors[4],
                              0};
    for (Adesk::Int16& color : stored) io.item(kInt16, kInt16, 71, color);
    setup.colors[0] = 7;
    for (int i = 1; i < 5; ++i) setup.colors[i] = stored[i - 1];
  }
  io.item(trv_kind::Real{}, trv_kind::Real{}, 40, setup.thp);
  io.item(trv_kind::Text{}, trv_kind::Text{}, 1, setup.layDefFile);
  io.item(trv_kind::Real{}, trv_kind::Real{}, 41, setup.masstab);
  io.item(trv_kind::Text{}, trv_kind::Text{}, 2, setup.tarplanVersion);
  io.item(kInt16, kInt16, 76, setup.ignorHatch);
  if constexpr (Io::kReading)
    if (io.version() < 4) setup.ignorHatch = 1;
  if (Io::kDxf || io.version() >= 2)
    for (int i = 0; i < 5; ++i)
      io.item(kInt16, trv_kind::Int32{}, lineWeightCode + i, setup.lineWeights[i]);
  if (Io::kDxf || io.version() >= 3) {
    io.item(kInt16, kInt16, 77, setup.vportSecScale);
    io.item(kInt16, kInt16, 78, setup.dimRoundMode);
  } else if constexpr (Io::kReading) {
    setup.vportSecScale = 0;
    setup.dimRoundMode = 1;
  }
  if (Io::kDxf || io.version() >= 4) {
    io.block(setup.reservedBlock);
    if constexpr (Io::kReading)
      io.testValue(__LINE__);
    else if constexpr (!Io::kDxf)
      io.int32(90, setup.testValue);
  }
  if (Io::kDxf || io.version() >= 5)
    io.item(kInt16, kInt16, 79, setup.smallMm);
  else if constexpr (Io::kReading)
    setup.smallMm = 0;
  if (Io::kDxf || io.version() >= 6) {
    io.item(trv_kind::Real{}, trv_kind::Real{}, 42, setup.scaleFacToMeter);
    io.item(trv_kind::Vector{}, trv_kind::Vector{}, 210, setup.setupZDir);
    io.item(trv_kind::Real{}, trv_kind::Real{}, 43, setup.setupAng);
    if constexpr (!Io::kDxf) io.block(setup.reservedBlock);
  } else if constexpr (Io::kReading) {
    // Not the registry default: older drawings were drawn in metres.
    setup.scaleFacToMeter = 1.0;
    setup.setupZDir = AcGeVector3d::kZAxis;
    setup.setupAng = 0.0;
  }
  if (Io::kDxf || io.version() >= 7) {
    io.item(trv_kind::Int32{}, trv_kind::Int32{}, 95, setup.byLayerOnly);
    io.item(trv_kind::Int32{}, trv_kind::Int32{}, 96, setup.dispCoorZval);
  } else if constexpr (Io::kReading) {
    setup.byLayerOnly = 0;
    setup.dispCoorZval = 0;
  }
  if constexpr (Io::kReading) {
    if (io.version() >= 8)
      io.item(trv_kind::Int32{}, trv_kind::Int32{}, 97, setup.saveProxy);
    else
      setup.saveProxy = 1;
  } else {
    // The document's flag, not the field; undo keeps the field, since it reads the record back
    // into this object.
    Adesk::Int32 saveProxy = trv_getSaveProxy();
    if (!Io::kDxf && io.filerType() == AcDb::kUndoFiler) saveProxy = setup.saveProxy;
    io.int32(97, saveProxy);
  }
  if (Io::kDxf || io.version() >= 9)
    io.item(trv_kind::Text{}, trv_kind::Text{}, 3, setup.lastPosition);
  else if constexpr (Io::kReading)
    setup.lastPosition = "POS0";
}

}  // namespace

// The members the record files, in the order of SetupItems, for the overrides to hand over.
#define TRV_SETUP_ITEMS                                                                         \
  {                                                                                             \
    m_Version, m_Color, m_LineWeight, m_Thp, m_LayDefFile, m_Masstab, m_TarplanVersion,         \
        m_IgnorHatch, m_VportSecScale, m_DimRoundMode, m_ReservedBlock, m_SmallMm,              \
        m_ScaleFacToMeter, m_SetupZDir, m_SetupAng, m_ByLayerOnly, m_DispCoorZval, m_SaveProxy, \
        m_LastPosition, ms_kTestValue                                                           \
  }

Acad::ErrorStatus TRV_CObjSetup::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dwgOutFields(filer);
    TRV_DwgOut io(filer, kSetupSource);
    SetupItems<true> items TRV_SETUP_ITEMS;
    setupFields(io, items);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CObjSetup::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    AcDbObject::dwgInFields(filer);
    SetupDwgIn io(filer);
    SetupItems<false> items TRV_SETUP_ITEMS;
    setupFields(io, items);
    if (io.stopped()) return io.status();
    // A live object re-read (undo) must not leave the cached values behind.
    trvMarkSetupCachesStale(database());
    return io.status();
  });
}

Acad::ErrorStatus TRV_CObjSetup::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dxfOutFields(filer);
    TRV_DxfOut io(filer, kSetupSource);
    SetupItems<true> items TRV_SETUP_ITEMS;
    io.subclass("TRV_CObjSetup");
    setupFields(io, items);
    return filer->filerStatus();
  });
}

#undef TRV_SETUP_ITEMS

namespace {

// The groups the DXF writer files, each with the field it sets (the lineweights by either
// code), for the reader's notices.
struct SetupGroup {
  int code;
  const char* field;
};
constexpr SetupGroup kSetupGroups[] = {
    {70, "version"},         {71, "Color[0]"},        {72, "Color[1]"},      {73, "Color[2]"},
    {74, "Color[3]"},        {75, "Color[4]"},        {40, "Thp"},           {1, "LayDefFile"},
    {41, "Masstab"},         {2, "TarplanVersion"},   {76, "IgnorHatch"},    {370, "LineWeight[0]"},
    {371, "LineWeight[1]"},  {372, "LineWeight[2]"},  {373, "LineWeight[3]"}, {374, "LineWeight[4]"},
    {77, "VportSecScale"},   {78, "DimRoundMode"},    {310, "reserved byte"}, {79, "SmallMm"},
    {42, "ScaleFacToMeter"}, {210, "SetupZDir"},      {43, "SetupAng"},      {95, "ByLayerOnly"},
    {96, "DispCoorZval"},    {97, "SaveProxy"},       {3, "LastPosition"}};

// Groups 90 to 94 set the same fields as 370 to 374; 220 and 230 are parts of 210.
int setupGroupOf(int code) {
  if (code >= 90 && code <= 94) return code + 280;
  if (code == 220 || code == 230) return 210;
  return code;
}

const char* setupFieldOf(int code) {
  const int group = setupGroupOf(code);
  for (const SetupGroup& g : kSetupGroups)
    if (g.code == group) return g.field;
  return nullptr;
}

}  // namespace

// Groups are taken by their code, in any order, each setting its own field; integers by their
// low 16 bits, sign-extended, the 32-bit groups 90 to 97 included, as stored files rely on. A
// value cut so, and a written group the file left out (its field keeps its value), is told as a
// notice once the record has read whole. A real that is not finite is damage (52) and ends the
// record.
Acad::ErrorStatus TRV_CObjSetup::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    if (!filer->atSubclassData("TRV_CObjSetup")) {
      filer->setError(Acad::eBadDxfSequence, "Error: expected subclass marker %s", "TRV_CObjSetup");
      return Acad::eBadDxfSequence;
    }

    std::vector<std::string> notices;
    std::set<int> seen;
    resbuf rb;
    while (filer->readItem(&rb) == Acad::eOk) {
      const short code = rb.restype;
      seen.insert(setupGroupOf(code));
      if (hostItemKindIs(rb, HostResbufKind::kInt16) || hostItemKindIs(rb, HostResbufKind::kInt32)) {
        const std::int64_t held = hostItemInteger(rb);
        rb.resval.rint = static_cast<Adesk::Int16>(static_cast<std::uint16_t>(held & 0xFFFF));
        const char* field = setupFieldOf(code);
        if (held != rb.resval.rint && field != nullptr) {
          CString text;
          text.Format("group %d (%s) holds %lld; taken as %d, its low 16 bits", int{code}, field,
                      static_cast<long long>(held), int{rb.resval.rint});
          notices.emplace_back(static_cast<const char*>(text));
        }
      } else if (hostItemKindIs(rb, HostResbufKind::kReal) || hostItemKindIs(rb, HostResbufKind::kPoint)) {
        if (!trvDxfRealFinite(filer, rb)) return Acad::eBadDxfSequence;
      }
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
    es = filer->filerStatus();
    if (es != Acad::eOk) return es;
    // What a field left by its missing group holds: the value it had before reading.
    const auto kept = [this](int code) {
      CString text;
      switch (code) {
        case 70: return std::string("no version checked");
        case 1: text.Format("keeps \"%s\"", static_cast<const char*>(m_LayDefFile)); break;
        case 2: text.Format("keeps \"%s\"", static_cast<const char*>(m_TarplanVersion)); break;
        case 3: text.Format("keeps \"%s\"", static_cast<const char*>(m_LastPosition)); break;
        case 40: text.Format("keeps %.15g", m_Thp); break;
        case 41: text.Format("keeps %.15g", m_Masstab); break;
        case 42: text.Format("keeps %.15g", m_ScaleFacToMeter); break;
        case 43: text.Format("keeps %.15g", m_SetupAng); break;
        case 71: case 72: case 73: case 74: case 75: text.Format("keeps %d", int{m_Color[code - 71]}); break;
        case 76: text.Format("keeps %d", int{m_IgnorHatch}); break;
        case 77: text.Format("keeps %d", int{m_VportSecScale}); break;
        case 78: text.Format("keeps %d", int{m_DimRoundMode}); break;
        case 79: text.Format("keeps %d", int{m_SmallMm}); break;
        case 370: case 371: case 372: case 373: case 374:
          text.Format("keeps %d", static_cast<int>(m_LineWeight[code - 370]));
          break;
        case 95: text.Format("keeps %d", static_cast<int>(m_ByLayerOnly)); break;
        case 96: text.Format("keeps %d", static_cast<int>(m_DispCoorZval)); break;
        case 97: text.Format("keeps %d", static_cast<int>(m_SaveProxy)); break;
        case 210: text.Format("keeps (%.15g, %.15g, %.15g)", m_SetupZDir.x, m_SetupZDir.y, m_SetupZDir.z); break;
        case 310: text.Format("keeps %d", int{m_Reserved}); break;
        default: break;
      }
      return std::string(static_cast<const char*>(text));
    };
    for (const SetupGroup& group : kSetupGroups) {
      if (seen.count(group.code) != 0) continue;
      notices.push_back(std::string("group ") + std::to_string(group.code) + " (" + group.field + ") is missing; " +
                        kept(group.code));
    }
    for (const std::string& notice : notices) HostReadNotices::tellValueTaken(*this, notice);
    return es;
  });
}
