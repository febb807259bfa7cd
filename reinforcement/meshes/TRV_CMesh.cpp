// A mesh type and its record, nested in the record of its mesh field or laid mesh without a
// version word of its own (v: the owner's version).
//
//  #   item                     DWG        DXF        read when
//  1   type                     String     1          always
//  2   max. length, width       2 Double   40         always
//  4   weight                   Double     40         always
//  5   cross-sections 0, 1      2 Double   40         always
//  7   lap lengths 0, 1         2 Double   40         always
//  9   whole sheets only        Boolean    90         always
//  10  kind of mesh             Int16      90 (Int32) v > 27; DWG: a Boolean (list mesh)
//                                                     below 600
//  11  catalogue short          Int16      70         always
//  12  diameters 0, 1           2 Double   40         always
//  14  catalogue flag           Boolean    90         always
//  15  spacings 0, 1            2 Double   40         always
//  17  edge bars 0, 1           2 Int16    70         always
//  19  edge-bar diameter        Double     40         always
//  20  edge-bar spacings 0, 1   2 Double   40         always
//  22  material                 String     1          always
//  23  reserved byte            chunk 1    310        v >= 100
//  24  marker 12345663          Int32      90         DWG always, DXF v >= 100 (not compared)
#include "TRV_CMesh.h"

#include <cfloat>

#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_COStream.h"
#include "TRV_CMeshField2ARX.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshdbx.cpp";
constexpr TRV_FilingCheck filed(kSource);
constexpr Adesk::Int32 kMarker = 12345663;

struct MeshDwgIn : TRV_CValueDwgIn {
  explicit MeshDwgIn(AcDbDwgFiler* filer) : TRV_CValueDwgIn(filer, kSource) {}
  void kind(TRV_CNBEnums::KindOfMesh& kind, int version) {
    if (version >= 600) {
      readInt16(kind);
      return;
    }
    // Before version 600 the record only told list meshes from catalogue meshes.
    Adesk::Boolean isList = 0;
    if (readBoolean(isList)) kind = isList ? TRV_CNBEnums::kListMesh : TRV_CNBEnums::kStandardMesh;
  }
  void marker(int /*version*/) {
    Adesk::Int32 marker = 0;
    readInt32(marker);
  }
};

struct MeshDxfIn : TRV_CValueDxfIn {
  explicit MeshDxfIn(AcDbDxfFiler* filer) : TRV_CValueDxfIn(filer, kSource) {}
  void kind(TRV_CNBEnums::KindOfMesh& kind, int /*version*/) { readInt16(kind); }
  void marker(int version) {
    Adesk::Int32 marker = 0;
    if (version >= 100) readInt32(marker);
  }
};

}  // namespace

TRV_CMesh::TRV_CMesh(const CString* type, const CString* material, const double* maxLength,
                     const double* maxWidth, const int* onlyAsFullMesh,
                     const TRV_CNBEnums::KindOfMesh* kind)
    : m_MaxLength(maxLength != nullptr ? *maxLength : -FLT_MAX),
      m_MaxWidth(maxWidth != nullptr ? *maxWidth : -FLT_MAX),
      m_Weight(-FLT_MAX),
      m_As{-FLT_MAX, -FLT_MAX},
      m_LapLength{-FLT_MAX, -FLT_MAX},
      m_Diameter{-FLT_MAX, -FLT_MAX},
      m_Spacing{-FLT_MAX, -FLT_MAX},
      m_EdgeBarDiameter(-FLT_MAX),
      m_EdgeBarSpacing{-FLT_MAX, -FLT_MAX} {
  if (onlyAsFullMesh != nullptr) m_OnlyAsFullMesh = *onlyAsFullMesh;
  if (kind != nullptr) m_KindOfMesh = *kind;
  if (TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt())
    protExt->initMesh(this, type, material, maxLength, maxWidth);
}

TRV_CMesh::TRV_CMesh(const TRV_CMesh& other)
    : m_Type(other.m_Type),
      m_MaxLength(other.m_MaxLength),
      m_MaxWidth(other.m_MaxWidth),
      m_Weight(other.m_Weight),
      m_As{other.m_As[0], other.m_As[1]},
      m_LapLength{other.m_LapLength[0], other.m_LapLength[1]},
      m_OnlyAsFullMesh(other.m_OnlyAsFullMesh),
      m_KindOfMesh(other.m_KindOfMesh),
      m_CatalogueShort(other.m_CatalogueShort),
      m_Diameter{other.m_Diameter[0], other.m_Diameter[1]},
      m_CatalogueFlag(other.m_CatalogueFlag),
      m_Spacing{other.m_Spacing[0], other.m_Spacing[1]},
      m_EdgeBars{other.m_EdgeBars[0], other.m_EdgeBars[1]},
      m_EdgeBarDiameter(other.m_EdgeBarDiameter),
      m_EdgeBarSpacing{other.m_EdgeBarSpacing[0], other.m_EdgeBarSpacing[1]},
      m_Material(other.m_Material) {}

TRV_CMesh& TRV_CMesh::operator=(const TRV_CMesh& other) {
  m_Type = other.m_Type;
  m_MaxLength = other.m_MaxLength;
  m_MaxWidth = other.m_MaxWidth;
  m_Weight = other.m_Weight;
  for (int i = 0; i < 2; ++i) {
    m_As[i] = other.m_As[i];
    m_LapLength[i] = other.m_LapLength[i];
    m_Diameter[i] = other.m_Diameter[i];
    m_Spacing[i] = other.m_Spacing[i];
    m_EdgeBars[i] = other.m_EdgeBars[i];
    m_EdgeBarSpacing[i] = other.m_EdgeBarSpacing[i];
  }
  m_OnlyAsFullMesh = other.m_OnlyAsFullMesh;
  m_KindOfMesh = other.m_KindOfMesh;
  m_CatalogueShort = other.m_CatalogueShort;
  m_CatalogueFlag = other.m_CatalogueFlag;
  m_EdgeBarDiameter = other.m_EdgeBarDiameter;
  m_Material = other.m_Material;
  m_Reserved = other.m_Reserved;
  return *this;
}

TRV_CMesh::~TRV_CMesh() = default;

template <class In>
Acad::ErrorStatus TRV_CMesh::readFields(In& in, int version) {
  in.readString(m_Type);
  for (double* value : {&m_MaxLength, &m_MaxWidth, &m_Weight, &m_As[0], &m_As[1], &m_LapLength[0], &m_LapLength[1]})
    in.readDouble(*value);
  in.flag(m_OnlyAsFullMesh);
  if (version > 27) in.kind(m_KindOfMesh, version);
  in.readInt16(m_CatalogueShort);
  in.readDouble(m_Diameter[0]);
  in.readDouble(m_Diameter[1]);
  in.flag(m_CatalogueFlag);
  in.readDouble(m_Spacing[0]);
  in.readDouble(m_Spacing[1]);
  in.readInt16(m_EdgeBars[0]);
  in.readInt16(m_EdgeBars[1]);
  for (double* value : {&m_EdgeBarDiameter, &m_EdgeBarSpacing[0], &m_EdgeBarSpacing[1]}) in.readDouble(*value);
  in.readString(m_Material);
  if (version >= 100) in.block(m_ReservedBlock);
  in.marker(version);
  return in.status();
}

Acad::ErrorStatus TRV_CMesh::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    filed(filer->writeString(m_Type));
    for (double value : {m_MaxLength, m_MaxWidth, m_Weight, m_As[0], m_As[1], m_LapLength[0], m_LapLength[1]})
      filed(filer->writeDouble(value));
    filed(filer->writeBoolean(m_OnlyAsFullMesh));
    filed(filer->writeInt16(static_cast<Adesk::Int16>(m_KindOfMesh)));
    filed(filer->writeInt16(m_CatalogueShort));
    filed(filer->writeDouble(m_Diameter[0]));
    filed(filer->writeDouble(m_Diameter[1]));
    filed(filer->writeBoolean(m_CatalogueFlag));
    filed(filer->writeDouble(m_Spacing[0]));
    filed(filer->writeDouble(m_Spacing[1]));
    filed(filer->writeInt16(m_EdgeBars[0]));
    filed(filer->writeInt16(m_EdgeBars[1]));
    for (double value : {m_EdgeBarDiameter, m_EdgeBarSpacing[0], m_EdgeBarSpacing[1]}) filed(filer->writeDouble(value));
    filed(filer->writeString(m_Material));
    m_ReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMesh::dwgInFields(AcDbDwgFiler* filer, int version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    MeshDwgIn in(filer);
    return readFields(in, version);
  });
}

Acad::ErrorStatus TRV_CMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    const auto real = [&](double value) { filed(filer->writeDouble(trvDxfCode(40), value)); };
    const auto small = [&](Adesk::Int16 value) { filed(filer->writeInt16(trvDxfCode(70), value)); };
    filed(filer->writeString(trvDxfCode(1), m_Type));
    for (double value : {m_MaxLength, m_MaxWidth, m_Weight, m_As[0], m_As[1], m_LapLength[0], m_LapLength[1]})
      real(value);
    filed(filer->writeBoolean(trvDxfCode(90), m_OnlyAsFullMesh));
    filed(filer->writeInt32(trvDxfCode(90), m_KindOfMesh));
    small(m_CatalogueShort);
    real(m_Diameter[0]);
    real(m_Diameter[1]);
    filed(filer->writeBoolean(trvDxfCode(90), m_CatalogueFlag));
    real(m_Spacing[0]);
    real(m_Spacing[1]);
    small(m_EdgeBars[0]);
    small(m_EdgeBars[1]);
    for (double value : {m_EdgeBarDiameter, m_EdgeBarSpacing[0], m_EdgeBarSpacing[1]}) real(value);
    filed(filer->writeString(trvDxfCode(1), m_Material));
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMesh::dxfInFields(AcDbDxfFiler* filer, int version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    MeshDxfIn in(filer);
    return readFields(in, version);
  });
}

void TRV_CMesh::check() const {
  static bool s_CheckRunning = false;
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  const auto holds = [](bool condition, const char* text, int line) {
    if (!condition) trvAssertFailed(text, kSource, line);
  };
  holds(m_Type.GetLength() > 0, "m_Type.GetLength() > 0", __LINE__);
  holds(m_MaxLength > 0., "m_MaxLength > 0.", __LINE__);
  holds(m_MaxWidth > 0., "m_MaxWidth > 0.", __LINE__);
  holds(m_As[0] >= 0. || gl_equal(m_As[0], -1, GL_EPS), "m_As[0] >= 0. || EQUAL ( m_As[0], -1, GL_EPS )", __LINE__);
  holds(m_As[1] >= 0. || gl_equal(m_As[1], -1, GL_EPS), "m_As[1] >= 0. || EQUAL ( m_As[1], -1, GL_EPS )", __LINE__);
  holds(m_LapLength[0] >= 0., "m_LapLength[0] >= 0.", __LINE__);
  holds(m_LapLength[1] >= 0., "m_LapLength[1] >= 0.", __LINE__);
  holds(m_OnlyAsFullMesh == Adesk::kTrue || m_OnlyAsFullMesh == Adesk::kFalse,
        "m_OnlyAsFullMesh == Adesk::kTrue || m_OnlyAsFullMesh == Adesk::kFalse", __LINE__);
  holds(m_KindOfMesh == TRV_CNBEnums::kStandardMesh || m_KindOfMesh == TRV_CNBEnums::kListMesh ||
            m_KindOfMesh == TRV_CNBEnums::kDrawingMesh,
        "m_KindOfMesh == TRV_CNBEnums::kStandardMesh || m_KindOfMesh == TRV_CNBEnums::kListMesh || m_KindOfMesh == "
        "TRV_CNBEnums::kDrawingMesh", __LINE__);
}

CString TRV_CMesh::getTypeNaked(const TRV_CBarMark* mark) const {
  if (mark == nullptr || mark->isAStirrup() == 0) return m_Type;
  const CString ending = mark->getSMLong() ? "-B" : "-BT";
  if (m_Type.Right(ending.GetLength()) != ending) return m_Type;
  return m_Type.Left(m_Type.GetLength() - ending.GetLength());
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMesh& mesh) {
  const CString lap = trvLoadString(10372, "\xDC" "bergreifungsl\xE4nge");
  stream << "\n" << trvLoadString(5289, "Typ") << ":               " << mesh.getType();
  stream << "\n" << trvLoadString(292, "Max. L\xE4nge") << ":        " << mesh.getMaxLength();
  stream << "\n" << trvLoadString(293, "Max. Breite") << ":       " << mesh.getMaxWidth();
  stream << "\n" << trvLoadString(298, "l\xE4ngs") << ":               " << mesh.getAs(0);
  stream << "\n" << trvLoadString(315, "quer") << ":               " << mesh.getAs(1);
  stream << "\n" << lap << " in X" << ": " << mesh.getLapLength(0);
  stream << "\n" << lap << " in Y" << ": " << mesh.getLapLength(1);
  stream << "\n" << trvLoadString(4810, "Material") << ":          " << mesh.getMaterial();
  stream << "\n" << trvLoadString(10599, "Nur als ganze Matten") << ": "
         << (mesh.onlyAsFullMesh() != 0 ? trvLoadString(294, "JA") : trvLoadString(295, "NEIN"));
  return stream;
}
