// The drawing mesh and its record.
//
// The record, filed inside the list-mesh store's record (no version of its own).
//
//  #  item                                      DWG                 DXF
//  1  name                                      String              1
//  2  per set (Y bars, then X bars): count n,   Int32; Point3d,     90; 210, 210, 40,
//     n x (start, end, diameter, flag)          Point3d, Double,    290
//                                               Boolean
//  3  extents minimum, maximum                  Point3d             210, 210
//  4  used                                      Boolean             290
//  5  reserved byte                             chunk               310
//  6  end marker 34445663                       Int32               90 (read, not compared)
//
// A count above kMaxBars damages the record. The reader drops Y bars that run along x and X
// bars that run along y.
#include "TRV_CDrawingMesh.h"

#include "AcGeVector3d.h"
#include "AcUt.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"

namespace {

constexpr Adesk::Int32 kEndMarker = 34445663;
// The source the boxes of the record and of its extents name.
constexpr const char* kSource = "\\src\\b\\DBX\\zmeditdbx";
// The line the box of extents that do not set names in that source.
constexpr int kExtentsLine = 160;

// A bar that runs across its set is dropped on reading.
bool keepBar(const TRV_CPtsDiam& bar, bool ySet) {
  const double dx = bar.m_End.x - bar.m_Start.x;
  const double dy = bar.m_End.y - bar.m_Start.y;
  const bool xZero = gl_equal(dx, 0.0);
  const bool yZero = gl_equal(dy, 0.0);
  if (ySet) return xZero || !yZero;  // a Y bar along x goes
  return !xZero || yZero;             // an X bar along y goes
}

}  // namespace

TRV_CDrawingMesh::TRV_CDrawingMesh(const TRV_CAcMeshField* owner) : m_pOwner(owner) {
  m_Extents.set(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin);
}

TRV_CDrawingMesh::TRV_CDrawingMesh(const TRV_CDrawingMesh& other)
    : m_Name(other.m_Name),
      m_YBars(other.m_YBars),
      m_XBars(other.m_XBars),
      m_Extents(other.m_Extents),
      m_bUsed(other.m_bUsed),
      m_pOwner(other.m_pOwner) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) it
}

TRV_CDrawingMesh& TRV_CDrawingMesh::operator=(const TRV_CDrawingMesh& other) {
  m_Name = other.m_Name;
  m_YBars = other.m_YBars;
  m_XBars = other.m_XBars;
  m_Extents = other.m_Extents;
  m_bUsed = other.m_bUsed;
  m_Reserved = other.m_Reserved;
  m_pOwner = other.m_pOwner;
  return *this;
}

TRV_CDrawingMesh::~TRV_CDrawingMesh() = default;

struct TRV_CDrawingMesh::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Self>
  static void fields(Io& io, Self& mesh) {
    io.text(1, mesh.m_Name);
    bars(io, mesh.m_YBars, true);
    bars(io, mesh.m_XBars, false);
    if constexpr (Io::kReading) {
      AcGePoint3d minimum;
      AcGePoint3d maximum;
      Adesk::Int32 used = 0;
      io.point(210, minimum);
      io.point(210, maximum);
      io.boolean(290, used);
      if (io.ok()) {
        mesh.setExtentsFrom(minimum, maximum);
        mesh.m_bUsed = used != 0;
      }
    } else {
      io.point(210, mesh.m_Extents.minPoint());
      io.point(210, mesh.m_Extents.maxPoint());
      io.boolean(290, mesh.m_bUsed);
    }
    io.block(mesh.m_ReservedBlock);
    Adesk::Int32 endMarker = kEndMarker;  // read, not compared
    io.int32(90, endMarker);
  }

  // A count, then each bar. Reading replaces the set; a bar that runs across the set is not
  // kept.
  template <class Io, class Bars>
  static void bars(Io& io, Bars& bars, bool ySet) {
    Adesk::Int32 count = static_cast<Adesk::Int32>(bars.size());
    io.int32(90, count);
    if constexpr (Io::kReading) {
      if (io.ok() && (count < 0 || count > kMaxBars)) io.fail();
      if (!io.ok()) return;
      bars.clear();
      for (Adesk::Int32 i = 0; io.ok() && i < count; ++i) {
        TRV_CPtsDiam bar;
        barItems(io, bar);
        if (io.ok() && keepBar(bar, ySet)) bars.push_back(bar);
      }
    } else {
      for (const TRV_CPtsDiam& each : bars) barItems(io, each);
    }
  }

  template <class Io, class Bar>
  static void barItems(Io& io, Bar& bar) {
    io.point(210, bar.m_Start);
    io.point(210, bar.m_End);
    io.real(40, bar.m_Diameter);
    io.boolean(290, bar.m_Flag);
  }
};

Acad::ErrorStatus TRV_CDrawingMesh::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CDrawingMesh::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CDrawingMesh::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CDrawingMesh::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}

void TRV_CDrawingMesh::setExtentsFrom(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
  if (m_Extents.set(minimum, maximum) != Acad::eOk)
    trvAssertFailed("m_Extents.set(minimum, maximum)", kSource, kExtentsLine);
}
