// The drawing mesh and its record.
//
// DWG                                        DXF
//   String   name                              1    name
//   per set (Y bars, then X bars):             per set: 90 count, per bar 210 start,
//     Int32 count, per bar Point3d start,              210 end, 40 diameter, 290 flag
//     Point3d end, Double diameter, Boolean flag
//   Point3d  extents minimum, maximum          210, 210
//   Boolean  used                              290
//   chunk    reserved byte                     310
//   Int32    end marker 34445663               90
//
// The reader drops Y bars that run along x and X bars that run along y.
#include "TRV_CDrawingMesh.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_recorditems.h"

namespace {

constexpr Adesk::Int32 kEndMarker = 34445663;
constexpr const char* kSource = "TRV_CDrawingMesh.cpp";

// A record that stopped early (the box was shown for its first failure).
Acad::ErrorStatus improperlyRead(AcDbDwgFiler* filer) {
  return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

// The first failing call of a record raises the box once; the record stops there.
Acad::ErrorStatus failed(Acad::ErrorStatus es, int line) {
  trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
  return es;
}

// A bar that runs across its set is dropped on reading.
bool keepBar(const TRV_CPtsDiam& bar, bool ySet) {
  const double dx = bar.m_End.x - bar.m_Start.x;
  const double dy = bar.m_End.y - bar.m_Start.y;
  const bool xZero = gl_equal(dx, 0.0);
  const bool yZero = gl_equal(dy, 0.0);
  if (ySet) return xZero || !yZero;  // a Y bar along x goes
  return !xZero || yZero;             // an X bar along y goes
}

Acad::ErrorStatus writeSet(AcDbDwgFiler* filer, const std::vector<TRV_CPtsDiam>& bars) {
  Acad::ErrorStatus es = filer->writeInt32(static_cast<Adesk::Int32>(bars.size()));
  for (const TRV_CPtsDiam& bar : bars) {
    if (es != Acad::eOk) break;
    if ((es = filer->writePoint3d(bar.m_Start)) != Acad::eOk) break;
    if ((es = filer->writePoint3d(bar.m_End)) != Acad::eOk) break;
    if ((es = filer->writeDouble(bar.m_Diameter)) != Acad::eOk) break;
    es = filer->writeBoolean(bar.m_Flag ? Adesk::kTrue : Adesk::kFalse);
  }
  return es;
}

// Reading replaces the set; a bar that runs across the set is not kept.
void readSet(TRV_DwgItemReader& in, std::vector<TRV_CPtsDiam>& bars, bool ySet) {
  Adesk::Int32 count = 0;
  if (in.ok()) in.check(in.filer()->readInt32(&count));
  if (in.ok() && (count < 0 || count > TRV_CDrawingMesh::kMaxBars)) in.fail();
  if (!in.ok()) return;
  bars.clear();
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    TRV_CPtsDiam bar;
    Adesk::Int32 flag = 0;
    if (in.ok()) in.check(in.filer()->readPoint3d(&bar.m_Start));
    if (in.ok()) in.check(in.filer()->readPoint3d(&bar.m_End));
    in.readDouble(bar.m_Diameter);
    in.readBoolean(flag);
    bar.m_Flag = flag != 0;
    if (in.ok() && keepBar(bar, ySet)) bars.push_back(bar);
  }
}

Acad::ErrorStatus writeSet(AcDbDxfFiler* filer, const std::vector<TRV_CPtsDiam>& bars) {
  Acad::ErrorStatus es = filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(bars.size()));
  for (const TRV_CPtsDiam& bar : bars) {
    if (es != Acad::eOk) break;
    if ((es = filer->writePoint3d(trvDxfCode(210), bar.m_Start)) != Acad::eOk) break;
    if ((es = filer->writePoint3d(trvDxfCode(210), bar.m_End)) != Acad::eOk) break;
    if ((es = filer->writeDouble(trvDxfCode(40), bar.m_Diameter)) != Acad::eOk) break;
    es = filer->writeBool(trvDxfCode(290), bar.m_Flag ? Adesk::kTrue : Adesk::kFalse);
  }
  return es;
}

void readPoint(TRV_DxfItemReader& in, AcGePoint3d& point) {
  AcGeVector3d value;
  in.readVector3d(value);
  if (in.ok()) point.set(value.x, value.y, value.z);
}

// False when the record stops here.
bool readSet(TRV_DxfItemReader& in, AcDbDxfFiler* filer, std::vector<TRV_CPtsDiam>& bars, bool ySet) {
  Adesk::Int32 count = 0;
  in.readInt32(count);
  if (!in.ok()) return false;
  if (count < 0 || count > TRV_CDrawingMesh::kMaxBars) {
    filer->setError(Acad::eBadDxfSequence, "Error: %d bars in a drawing mesh", count);
    trvCheckFiling(Acad::eBadDxfSequence, kSource);
    return false;
  }
  bars.clear();
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    TRV_CPtsDiam bar;
    Adesk::Int32 flag = 0;
    readPoint(in, bar.m_Start);
    readPoint(in, bar.m_End);
    in.readDouble(bar.m_Diameter);
    in.readInt32(flag);
    bar.m_Flag = flag != 0;
    if (in.ok() && keepBar(bar, ySet)) bars.push_back(bar);
  }
  return in.ok();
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

Acad::ErrorStatus TRV_CDrawingMesh::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = filer->writeString(m_Name);
  if (es == Acad::eOk) es = writeSet(filer, m_YBars);
  if (es == Acad::eOk) es = writeSet(filer, m_XBars);
  if (es == Acad::eOk) es = filer->writePoint3d(m_Extents.minPoint());
  if (es == Acad::eOk) es = filer->writePoint3d(m_Extents.maxPoint());
  if (es == Acad::eOk) es = filer->writeBoolean(m_bUsed ? Adesk::kTrue : Adesk::kFalse);
  if (es != Acad::eOk) return failed(es, __LINE__);
  if (m_ReservedBlock.dwgOutFields(filer) != Acad::eOk) return filer->filerStatus();
  if ((es = filer->writeInt32(kEndMarker)) != Acad::eOk) return failed(es, __LINE__);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CDrawingMesh::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  TRV_DwgItemReader in(filer, kSource);
  in.readString(m_Name);
  readSet(in, m_YBars, true);
  readSet(in, m_XBars, false);
  AcGePoint3d minimum;
  AcGePoint3d maximum;
  if (in.ok()) in.check(filer->readPoint3d(&minimum));
  if (in.ok()) in.check(filer->readPoint3d(&maximum));
  Adesk::Int32 used = 0;
  in.readBoolean(used);
  if (!in.ok()) return improperlyRead(filer);
  setExtentsFrom(minimum, maximum);
  m_bUsed = used != 0;
  if (m_ReservedBlock.dwgInFields(filer) != Acad::eOk) return improperlyRead(filer);
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.check(filer->readInt32(&endMarker));
  return in.ok() ? filer->filerStatus() : improperlyRead(filer);
}

Acad::ErrorStatus TRV_CDrawingMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  Acad::ErrorStatus es = filer->writeString(trvDxfCode(1), m_Name);
  if (es == Acad::eOk) es = writeSet(filer, m_YBars);
  if (es == Acad::eOk) es = writeSet(filer, m_XBars);
  if (es == Acad::eOk) es = filer->writePoint3d(trvDxfCode(210), m_Extents.minPoint());
  if (es == Acad::eOk) es = filer->writePoint3d(trvDxfCode(210), m_Extents.maxPoint());
  if (es == Acad::eOk) es = filer->writeBool(trvDxfCode(290), m_bUsed ? Adesk::kTrue : Adesk::kFalse);
  if (es != Acad::eOk) return failed(es, __LINE__);
  if (m_ReservedBlock.dxfOutFields(filer) != Acad::eOk) return filer->filerStatus();
  if ((es = filer->writeInt32(trvDxfCode(90), kEndMarker)) != Acad::eOk) return failed(es, __LINE__);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CDrawingMesh::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  TRV_DxfItemReader in(filer, kSource);
  in.readString(m_Name);
  if (!in.ok() || !readSet(in, filer, m_YBars, true) || !readSet(in, filer, m_XBars, false))
    return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eBadDxfSequence;
  AcGePoint3d minimum;
  AcGePoint3d maximum;
  readPoint(in, minimum);
  readPoint(in, maximum);
  Adesk::Int32 used = 0;
  in.readInt32(used);
  if (in.ok()) {
    setExtentsFrom(minimum, maximum);
    m_bUsed = used != 0;
  }
  if (const resbuf* block = in.readBinary()) m_ReservedBlock.dxfInFields(*block);
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.readInt32(endMarker);
  if (!in.ok()) return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eBadDxfSequence;
  return filer->filerStatus();
}

void TRV_CDrawingMesh::setExtentsFrom(const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
  if (m_Extents.set(minimum, maximum) != Acad::eOk)
    trvAssertFailed("m_Extents.set(minimum, maximum)", kSource, __LINE__);
}
