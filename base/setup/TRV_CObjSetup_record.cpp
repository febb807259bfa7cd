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
// code, in any order, each into the field the declaration below files under that code: a field
// is added there alone.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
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

// The groups the DXF reader takes, each with the field the declaration files under it: the
// declaration run once more, its items bound by their group code and named for the notices.
class SetupDxfGroups {
 public:
  static constexpr bool kDxf = true;
  static constexpr bool kReading = true;
  // Every DXF group sets its field, whatever version the record carries.
  long version() const { return TRV_CObjSetup::kCurrentVersion; }

  struct Version {
    short* field;
  };
  using Field = std::variant<Version, short*, AcDb::LineWeight*, Adesk::Int32*, double*, CString*, AcGeVector3d*,
                             TRV_CBinBlock<1>*>;
  struct Group {
    int code;
    std::string name;
    Field field;
  };

  template <class T>
  void bind(const std::string& name, int code, T& field) {
    m_Groups.push_back({setupGroupOf(code), name, &field});
  }
  void bindVersion(const char* name, short& field) { m_Groups.push_back({70, name, Version{&field}}); }
  const std::vector<Group>& groups() const { return m_Groups; }
  const Group* find(int code) const {
    for (const Group& group : m_Groups)
      if (group.code == code) return &group;
    return nullptr;
  }

  // Groups 90 to 94 set the same fields as 370 to 374; 220 and 230 are parts of 210.
  static int setupGroupOf(int code) {
    if (code >= 90 && code <= 94) return code + 280;
    if (code == 220 || code == 230) return 210;
    return code;
  }

 private:
  std::vector<Group> m_Groups;
};

// An item of the declaration, named: the DXF reader's notices say which field a group sets.
template <class Io, class DwgKind, class DxfKind, class T>
void setupItem(Io& io, const char* name, DwgKind dwg, DxfKind dxf, int code, T& field) {
  if constexpr (std::is_same_v<Io, SetupDxfGroups>)
    io.bind(name, code, field);
  else
    io.item(dwg, dxf, code, field);
}

// Five items of one kind in consecutive groups, the fields of an array.
template <class Io, class DwgKind, class DxfKind, class T>
void setupItems(Io& io, const char* name, DwgKind dwg, DxfKind dxf, int firstCode, T (&fields)[5]) {
  for (int i = 0; i < 5; ++i) {
    if constexpr (std::is_same_v<Io, SetupDxfGroups>)
      io.bind(std::string(name) + "[" + std::to_string(i) + "]", firstCode + i, fields[i]);
    else
      io.item(dwg, dxf, firstCode + i, fields[i]);
  }
}

template <class Io, class Block>
void setupBlock(Io& io, const char* name, Block& block) {
  if constexpr (std::is_same_v<Io, SetupDxfGroups>)
    io.bind(name, 310, block);
  else
    io.block(block);
}

// R14 files have no lineweight groups yet: there the writer puts the values into 90 to 94.
template <class Io>
int lineWeightGroup(Io& io) {
  if constexpr (Io::kDxf && !Io::kReading) {
    AcDb::AcDbDwgVersion dwgVersion = AcDb::kDHL_CURRENT;
    AcDb::MaintenanceReleaseVersion maintenance = AcDb::kMReleaseCurrent;
    assertStatus(io.filer()->dwgVersion(dwgVersion, maintenance), __LINE__);
    return dwgVersion > AcDb::kDHL_1014 ? 370 : 90;
  }
  return 370;
}

}  // namespace

// The record, item by item: the two writers, the DWG reader and the DXF reader's groups all
// run this one declaration.
struct TRV_CObjSetup::Record {
  template <class Io, class Setup>
  static void fields(Io& io, Setup& setup) {
    const int lineWeightCode = lineWeightGroup(io);
    if constexpr (std::is_same_v<Io, SetupDxfGroups>) {
      io.bindVersion("version", setup.m_Version);
    } else if constexpr (Io::kReading) {
      io.version(setup.m_Version);
      if (io.stopped()) return;
    } else {
      io.int16(70, setup.m_Version);
      io.assumeVersion(setup.m_Version);
    }
    constexpr trv_kind::Int16 kInt16{};
    constexpr trv_kind::Int32 kInt32{};
    constexpr trv_kind::Real kReal{};
    constexpr trv_kind::Text kText{};
    if (Io::kDxf || io.version() >= 2) {
      setupItems(io, "Color", kInt16, kInt16, 71, setup.m_Color);
    } else if constexpr (Io::kReading && !Io::kDxf) {
      // Version 1 filed the colours of indexes 1 to 5; the fifth has no place in the table and
      // index 0 keeps white.
      Adesk::Int16 stored[5] = {setup.m_Color[1], setup.m_Color[2], setup.m_Color[3], setup.m_Color[4], 0};
      for (Adesk::Int16& color : stored) io.item(kInt16, kInt16, 71, color);
      setup.m_Color[0] = 7;
      for (int i = 1; i < 5; ++i) setup.m_Color[i] = stored[i - 1];
    }
    setupItem(io, "Thp", kReal, kReal, 40, setup.m_Thp);
    setupItem(io, "LayDefFile", kText, kText, 1, setup.m_LayDefFile);
    setupItem(io, "Masstab", kReal, kReal, 41, setup.m_Masstab);
    setupItem(io, "TarplanVersion", kText, kText, 2, setup.m_TarplanVersion);
    setupItem(io, "IgnorHatch", kInt16, kInt16, 76, setup.m_IgnorHatch);
    if constexpr (Io::kReading)
      if (io.version() < 4) setup.m_IgnorHatch = 1;
    if (Io::kDxf || io.version() >= 2) setupItems(io, "LineWeight", kInt16, kInt32, lineWeightCode, setup.m_LineWeight);
    if (Io::kDxf || io.version() >= 3) {
      setupItem(io, "VportSecScale", kInt16, kInt16, 77, setup.m_VportSecScale);
      setupItem(io, "DimRoundMode", kInt16, kInt16, 78, setup.m_DimRoundMode);
    } else if constexpr (Io::kReading) {
      setup.m_VportSecScale = 0;
      setup.m_DimRoundMode = 1;
    }
    if (Io::kDxf || io.version() >= 4) {
      setupBlock(io, "reserved byte", setup.m_ReservedBlock);
      if constexpr (!Io::kDxf && Io::kReading)
        io.testValue(__LINE__);
      else if constexpr (!Io::kDxf)
        io.int32(90, setup.ms_kTestValue);
    }
    if (Io::kDxf || io.version() >= 5)
      setupItem(io, "SmallMm", kInt16, kInt16, 79, setup.m_SmallMm);
    else if constexpr (Io::kReading)
      setup.m_SmallMm = 0;
    if (Io::kDxf || io.version() >= 6) {
      setupItem(io, "ScaleFacToMeter", kReal, kReal, 42, setup.m_ScaleFacToMeter);
      setupItem(io, "SetupZDir", trv_kind::Vector{}, trv_kind::Vector{}, 210, setup.m_SetupZDir);
      setupItem(io, "SetupAng", kReal, kReal, 43, setup.m_SetupAng);
      if constexpr (!Io::kDxf) io.block(setup.m_ReservedBlock);
    } else if constexpr (Io::kReading) {
      // Not the registry default: older drawings were drawn in metres.
      setup.m_ScaleFacToMeter = 1.0;
      setup.m_SetupZDir = AcGeVector3d::kZAxis;
      setup.m_SetupAng = 0.0;
    }
    if (Io::kDxf || io.version() >= 7) {
      setupItem(io, "ByLayerOnly", kInt32, kInt32, 95, setup.m_ByLayerOnly);
      setupItem(io, "DispCoorZval", kInt32, kInt32, 96, setup.m_DispCoorZval);
    } else if constexpr (Io::kReading) {
      setup.m_ByLayerOnly = 0;
      setup.m_DispCoorZval = 0;
    }
    if constexpr (Io::kReading) {
      if (io.version() >= 8)
        setupItem(io, "SaveProxy", kInt32, kInt32, 97, setup.m_SaveProxy);
      else
        setup.m_SaveProxy = 1;
    } else {
      // The document's flag, not the field; undo keeps the field, since it reads the record back
      // into this object.
      Adesk::Int32 saveProxy = trv_getSaveProxy();
      if (!Io::kDxf && io.filerType() == AcDb::kUndoFiler) saveProxy = setup.m_SaveProxy;
      io.int32(97, saveProxy);
    }
    if (Io::kDxf || io.version() >= 9)
      setupItem(io, "LastPosition", kText, kText, 3, setup.m_LastPosition);
    else if constexpr (Io::kReading)
      setup.m_LastPosition = "POS0";
  }
};

Acad::ErrorStatus TRV_CObjSetup::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dwgOutFields(filer);
    TRV_DwgOut io(filer, kSetupSource);
    Record::fields(io, *this);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CObjSetup::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    AcDbObject::dwgInFields(filer);
    SetupDwgIn io(filer);
    Record::fields(io, *this);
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
    io.subclass("TRV_CObjSetup");
    Record::fields(io, *this);
    return filer->filerStatus();
  });
}

namespace {

// A group's value into the field it sets; integers come cut to their low 16 bits already.
struct TakeGroup {
  const resbuf& rb;
  void operator()(SetupDxfGroups::Version) const {}
  void operator()(short* field) const { *field = rb.resval.rint; }
  void operator()(AcDb::LineWeight* field) const { *field = static_cast<AcDb::LineWeight>(rb.resval.rint); }
  void operator()(Adesk::Int32* field) const { *field = rb.resval.rint; }
  void operator()(double* field) const { *field = rb.resval.rreal; }
  void operator()(CString* field) const { *field = rb.resval.rstring; }
  // A file's 210, 220, 230 arrive as one point; single coordinates are taken too.
  void operator()(AcGeVector3d* field) const {
    if (rb.restype == 220)
      field->y = rb.resval.rpoint[0];
    else if (rb.restype == 230)
      field->z = rb.resval.rpoint[0];
    else
      field->set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  }
  void operator()(TRV_CBinBlock<1>* field) const { field->dxfInFields(rb); }
};

// What a field left by its missing group holds: the value it had before reading.
struct KeptValue {
  std::string operator()(SetupDxfGroups::Version) const { return "no version checked"; }
  std::string operator()(const short* field) const { return number(*field); }
  std::string operator()(const AcDb::LineWeight* field) const { return number(static_cast<int>(*field)); }
  std::string operator()(const Adesk::Int32* field) const { return number(static_cast<int>(*field)); }
  std::string operator()(const double* field) const { return format("keeps %.15g", *field); }
  std::string operator()(const CString* field) const {
    return format("keeps \"%s\"", static_cast<const char*>(*field));
  }
  std::string operator()(const AcGeVector3d* field) const {
    return format("keeps (%.15g, %.15g, %.15g)", field->x, field->y, field->z);
  }
  std::string operator()(const TRV_CBinBlock<1>* field) const { return number(int{field->buffer()[0]}); }

  static std::string number(int value) { return format("keeps %d", value); }
  template <class... Args>
  static std::string format(const char* text, Args... args) {
    CString formatted;
    formatted.Format(text, args...);
    return static_cast<const char*>(formatted);
  }
};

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

    SetupDxfGroups groups;
    Record::fields(groups, *this);
    std::vector<std::string> notices;
    std::set<int> seen;
    resbuf rb;
    while (filer->readItem(&rb) == Acad::eOk) {
      const int code = SetupDxfGroups::setupGroupOf(rb.restype);
      seen.insert(code);
      const SetupDxfGroups::Group* group = groups.find(code);
      if (hostItemKindIs(rb, HostResbufKind::kInt16) || hostItemKindIs(rb, HostResbufKind::kInt32)) {
        const std::int64_t held = hostItemInteger(rb);
        rb.resval.rint = static_cast<Adesk::Int16>(static_cast<std::uint16_t>(held & 0xFFFF));
        if (held != rb.resval.rint && group != nullptr) {
          CString text;
          text.Format("group %d (%s) holds %lld; taken as %d, its low 16 bits", int{rb.restype}, group->name.c_str(),
                      static_cast<long long>(held), int{rb.resval.rint});
          notices.emplace_back(static_cast<const char*>(text));
        }
      } else if (hostItemKindIs(rb, HostResbufKind::kReal) || hostItemKindIs(rb, HostResbufKind::kPoint)) {
        if (!trvDxfRealFinite(filer, rb)) return Acad::eBadDxfSequence;
      }
      if (group == nullptr) continue;
      if (std::holds_alternative<SetupDxfGroups::Version>(group->field)) {
        if (rb.resval.rint > m_Version) return Acad::eMakeMeProxy;
        trv_warnOnNewVersion(rb.resval.rint, m_Version, "TRViBASE.ARX");
        continue;
      }
      std::visit(TakeGroup{rb}, group->field);
    }
    trvMarkSetupCachesStale(database());
    es = filer->filerStatus();
    if (es != Acad::eOk) return es;
    for (const SetupDxfGroups::Group& group : groups.groups()) {
      if (seen.count(group.code) != 0) continue;
      notices.push_back("group " + std::to_string(group.code) + " (" + group.name + ") is missing; " +
                        std::visit(KeptValue{}, group.field));
    }
    for (const std::string& notice : notices) HostReadNotices::tellValueTaken(*this, notice);
    return es;
  });
}
