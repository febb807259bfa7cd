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
//
// The writers file the current layout. The kind goes to DXF as a 32-bit item and is read back
// in 16 bits.
#include "TRV_CMesh.h"

#include <cfloat>

#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_COStream.h"
#include "TRV_CMeshField2ARX.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"
#include "trv_recordframe.h"

namespace {

// Holds the values of one mesh type and files them inside the record of its owner. One field list,
// Record::fields(), serves reading and writing in DWG and DXF; the four filer methods hand it to
// the nested-record helpers, so the order of its calls is the file layout. The constructor marks
// real numbers that nobody gave with -FLT_MAX and lets the companion application fill the mesh,
// and check() reports values a filled mesh must not have. A new member needs a place in the copy
// constructor, the assignment and, if filed, the field list.
constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshdbx.cpp";
constexpr Adesk::Int32 kMarker = 12345663;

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
  // Runs last, when the members have their start values, because initMesh() gets this object to
  // fill. The type and the material are only passed on here: without the companion m_Type and
  // m_Material stay empty even if the caller gave them.
  if (TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt())
    protExt->initMesh(this, type, material, maxLength, maxWidth);
}

// m_ReservedBlock is not in the list, so its default initializer binds it to this object's own
// m_Reserved and not to that of the source.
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

// m_ReservedBlock is not assigned: it has to go on pointing at this object's m_Reserved, whose
// value is copied with the rest.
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

struct TRV_CMesh::Record {
  static constexpr const char* kSource = ::kSource;

  // Io::kReading and Io::kDxf are compile-time constants and pick the route. An item added or
  // moved here shifts all that follow it, so a new one needs a version test on reading to keep
  // older records readable.
  template <class Io, class Self>
  static void fields(Io& io, Self& mesh) {
    const long v = io.version();
    io.text(1, mesh.m_Type);
    for (auto* value : {&mesh.m_MaxLength, &mesh.m_MaxWidth, &mesh.m_Weight, &mesh.m_As[0], &mesh.m_As[1],
                        &mesh.m_LapLength[0], &mesh.m_LapLength[1]})
      io.real(40, *value);
    io.boolean(90, mesh.m_OnlyAsFullMesh);
    // A record of version 27 or lower has no kind; the member then keeps the value it had before
    // the read.
    if (!Io::kReading || v > 27) kind(io, mesh.m_KindOfMesh);
    io.int16(70, mesh.m_CatalogueShort);
    io.real(40, mesh.m_Diameter[0]);
    io.real(40, mesh.m_Diameter[1]);
    io.boolean(90, mesh.m_CatalogueFlag);
    io.real(40, mesh.m_Spacing[0]);
    io.real(40, mesh.m_Spacing[1]);
    io.int16(70, mesh.m_EdgeBars[0]);
    io.int16(70, mesh.m_EdgeBars[1]);
    for (auto* value : {&mesh.m_EdgeBarDiameter, &mesh.m_EdgeBarSpacing[0], &mesh.m_EdgeBarSpacing[1]})
      io.real(40, *value);
    io.text(1, mesh.m_Material);
    if (!Io::kReading || v >= 100) io.block(mesh.m_ReservedBlock);
    Adesk::Int32 marker = kMarker;  // read, not compared
    // At version 99 a DWG read skips the reserved byte but takes the marker, and a DXF read skips
    // both; from 100 on both routes take both. Asking for an item that was not filed would eat
    // into the owner's record, which goes on after this one.
    if (!Io::kReading || !Io::kDxf || v >= 100) io.int32(90, marker);
  }

  // The kind: 16 bits in DWG; in DXF the 32-bit item, read back in 16 bits. Before version
  // 600 a DWG record only told list meshes from catalogue meshes.
  template <class Io, class Kind>
  static void kind(Io& io, Kind& kind) {
    if constexpr (Io::kReading && !Io::kDxf) {
      if (io.version() < 600) {
        // At version 599 a true flag gives kListMesh and a false one kStandardMesh, so
        // kDrawingMesh cannot come out of such a record.
        Adesk::Boolean isList = 0;
        io.boolean(90, isList);
        // Set only after a good read; a failing filer leaves the kind as it was.
        if (io.ok()) kind = isList ? TRV_CNBEnums::kListMesh : TRV_CNBEnums::kStandardMesh;
        return;
      }
    }
    io.item(trv_kind::Int16{}, trv_kind::BoolInt16{}, 90, kind);
  }
};

Acad::ErrorStatus TRV_CMesh::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

// The version has to be that of the enclosing record: it decides which items are expected here,
// and with another one the filer would stand at the wrong place for the owner's next item.
Acad::ErrorStatus TRV_CMesh::dwgInFields(AcDbDwgFiler* filer, int version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CMesh::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMesh::dxfInFields(AcDbDxfFiler* filer, int version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

void TRV_CMesh::check() const {
  // One flag for all meshes, as it is static; the scope built on it decides whether this call
  // makes its tests.
  static bool s_CheckRunning = false;
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  // Every test runs, even after one has failed. The line comes in as an argument because __LINE__
  // inside the lambda would give the lambda's own line each time.
  const auto holds = [](bool condition, const char* text, int line) {
    if (!condition) trvAssertFailed(text, kSource, line);
  };
  holds(m_Type.GetLength() > 0, "m_Type.GetLength() > 0", __LINE__);
  holds(m_MaxLength > 0., "m_MaxLength > 0.", __LINE__);
  holds(m_MaxWidth > 0., "m_MaxWidth > 0.", __LINE__);
  // -1 passes as well as values from 0 up, while a value such as -0.5 or the -FLT_MAX of an
  // unfilled mesh is reported.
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
  // For a stirrup that is not long, "M1-BT" becomes "M1", but "M1-B" stays whole, since its last
  // three characters are "1-B". A name shorter than the ending cannot match and also stays.
  if (m_Type.Right(ending.GetLength()) != ending) return m_Type;
  return m_Type.Left(m_Type.GetLength() - ending.GetLength());
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMesh& mesh) {
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the "be"
  // of the word would become part of \xDC.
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
