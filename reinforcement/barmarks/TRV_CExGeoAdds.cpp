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
//
// Items marked "-" are read only.
#include "TRV_CExGeoAdds.h"

#include "AcGeVector3d.h"
#include "TRV_CExtractAdds.h"
#include "trv_valuerecordfields.h"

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

struct TRV_CExGeoAdds::Record {
  static constexpr const char* kSource = "nbbuemadbx";

  template <class Io, class Adds>
  static void fields(Io& io, Adds& adds) {
    const long version = io.version();
    io.real(40, adds.m_StDiam);
    if constexpr (Io::kReading) {
      // The bar mark reads the hooks of these records later in its own record.
      if (version < 33) {
        double skipped = 0.0;
        io.real(40, skipped);
      } else if (version < 111) {
        AcGeVector3d skipped;
        io.vector(210, skipped);
      }
    }
    if (version >= 111) io.nested(adds.m_HookValues);
    // 32 bits in DWG, 16 in DXF.
    io.item(trv_kind::Int32{}, trv_kind::Int16{}, 70, adds.m_Shape);
    if (version >= 100) {
      io.block(adds.m_ReservedBlock);
      trvExtractMarker(io);
    }
  }
};

Acad::ErrorStatus TRV_CExGeoAdds::dwgInFields(AcDbDwgFiler* filer, const long& version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CExGeoAdds::dxfInFields(AcDbDxfFiler* filer, const long& version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CExGeoAdds::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CExGeoAdds::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}
