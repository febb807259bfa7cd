// The geometry additions and their record (v: the owner's version).
//
//  #  item                  DWG             DXF          read when
//  1  bar diameter          Double          40           always
//  -  older hook data       Double          1 real       v < 33, skipped
//  -  older hook data       Vector3d        1 point      33 <= v < 111, skipped
//  2  hook values           record          record       v >= 111
//  3  shape form            Int32           70 Int16     always
//  4  reserved byte         chunk 1         310          v >= 100
//  5  marker 12345663       Int32           90           v >= 100 (not compared)
#include "TRV_CExGeoAdds.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeVector3d.h"
#include "TRV_CExtractAdds.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "nbbuemadbx";
constexpr TRV_FilingCheck filed(kSource);
constexpr Adesk::Int32 kMarker = 12345663;

// The shape form is a 32-bit item in DWG, a 16-bit group in DXF.
struct DwgGeoIn : TRV_CValueDwgIn {
  explicit DwgGeoIn(AcDbDwgFiler* filer) : TRV_CValueDwgIn(filer, kSource) {}
  void shapeForm(TRV_CNBEnums::ShapeForm& form) { readInt32(form); }
};

struct DxfGeoIn : TRV_CValueDxfIn {
  explicit DxfGeoIn(AcDbDxfFiler* filer) : TRV_CValueDxfIn(filer, kSource) {}
  void shapeForm(TRV_CNBEnums::ShapeForm& form) { readInt16(form); }
};

}  // namespace

TRV_CExGeoAdds::TRV_CExGeoAdds() = default;

TRV_CExGeoAdds::TRV_CExGeoAdds(const TRV_CExGeoAdds& other)
    : m_StDiam(other.m_StDiam), m_HookValues(other.m_HookValues), m_Shape(other.m_Shape) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
}

TRV_CExGeoAdds& TRV_CExGeoAdds::operator=(const TRV_CExGeoAdds& other) {
  m_StDiam = other.m_StDiam;
  m_HookValues = other.m_HookValues;
  m_Shape = other.m_Shape;
  m_Reserved = other.m_Reserved;
  return *this;
}

int TRV_CExGeoAdds::operator==(const TRV_CExGeoAdds& other) const {
  return m_Shape == other.m_Shape && m_StDiam == other.m_StDiam && (m_HookValues == other.m_HookValues);
}

const TRV_CExDimAdds* TRV_CExGeoAdds::getExDimAdds() const {
  return dynamic_cast<const TRV_CExtractAdds*>(this);
}

TRV_CExDimAdds* TRV_CExGeoAdds::getExDimAddsNc() { return dynamic_cast<TRV_CExtractAdds*>(this); }

template <typename In>
void TRV_CExGeoAdds::readFields(In& in, long version) {
  in.readDouble(m_StDiam);
  if (version < 33) {
    double skipped = 0.0;
    in.readDouble(skipped);
  } else if (version < 111) {
    // The bar mark reads its hooks later in its own record.
    AcGeVector3d skipped;
    in.readVector3d(skipped);
  } else {
    in.nested(m_HookValues, version);
  }
  in.shapeForm(m_Shape);
  if (version >= 100) {
    in.block(m_ReservedBlock);
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
  }
}

Acad::ErrorStatus TRV_CExGeoAdds::dwgInFields(AcDbDwgFiler* filer, const long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    DwgGeoIn in(filer);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CExGeoAdds::dxfInFields(AcDbDxfFiler* filer, const long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DxfGeoIn in(filer);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CExGeoAdds::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeDouble(m_StDiam));
    m_HookValues.dwgOutFields(filer);
    filed(filer->writeInt32(m_Shape));
    m_ReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CExGeoAdds::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeDouble(trvDxfCode(40), m_StDiam));
    m_HookValues.dxfOutFields(filer);
    filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_Shape)));
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
  });
}
