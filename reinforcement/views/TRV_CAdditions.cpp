// The view-addition base: construction, the consistency check, the common record part and
// the LIST part.
//
//  #  item                    DWG                 DXF        read when
//  1  AcDbPolyline part       host                host       always
//  2  version (807)           Int32               90         always; above 807 a proxy
//  3  view                    soft pointer        330        always
//  4  vertex                  Int16               70         always
//  5  insertion point         Point3d             10         always
//  6  angle                   Double              50         always
//  7  text, material          String, String      1, 1       always
//  8  leader shown            Boolean             90 Bool    version > 102
//  9  size factors x, y       binary chunk (16)   310        always
// 10  end marker 48664173     Int32               90         always, not compared
// Each kind follows with its own items, its reserved byte (310) and the end marker again.
#include "TRV_CAdditions.h"

#include <cmath>

#include "TRV_CAddition2ARX.h"
#include "TRV_COStream.h"
#include "TRV_CViewObject.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

TRV_CAddition2ARX* TRV_CAdditions::ms_pProtExt = nullptr;

namespace {

constexpr const char* kSource = TRV_CAdditions::kSource;
constexpr TRV_FilingCheck filed(kSource);
constexpr long kFirstShowLine = 103;
constexpr const char* kCompanion = "VuzudirE.VAD";

bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

}  // namespace

// ---- construction ----

TRV_CAdditions::TRV_CAdditions() : TRV_CAdditions(AcDbObjectId::kNull, 0, AcGePoint3d::kOrigin, 0.0, "", "", 1) {}

TRV_CAdditions::TRV_CAdditions(const AcDbObjectId& view, short vertex, const AcGePoint3d& insert, double angle,
                               const CString& text, const CString& material, int showLine)
    : m_ViewObjId(view),
      m_Vertex(vertex),
      m_InsertPt(insert),
      m_Angle(angle),
      m_Text(text),
      m_Material(material),
      m_ShowLine(showLine) {
  // Binding the block zeroed the factors.
  m_ScaleXY[0] = m_ScaleXY[1] = 1.0;
}

TRV_CAdditions::~TRV_CAdditions() = default;

const TRV_CViewObject* TRV_CAdditions::getViewObj() const {
  if (m_ViewObjId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CViewObject>(scope, m_ViewObjId, AcDb::kForRead, true, 1);
}

double TRV_CAdditions::getDiameter() const {
  const TRV_CViewObject* view = getViewObj();
  return view != nullptr ? view->getDiameter() : 0.0;
}

int TRV_CAdditions::cDrawSymbol(AcGiCommonDraw*, const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&,
                                double) const {
  return 1;
}

void TRV_CAdditions::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_Vertex >= 0, "m_Vertex >= 0.", __LINE__);
  assertThat(m_Angle >= 0 && m_Angle < GL_2PI, "m_Angle >= 0 && m_Angle < M_2PI", __LINE__);
  assertThat(m_ShowLine == 1 || m_ShowLine == 0, "m_ShowLine == Adesk::kTrue || m_ShowLine == Adesk::kFalse",
             __LINE__);
  assertThat(m_TransformYourself == 1 || m_TransformYourself == 0,
             "m_TransformYourself==TRUE || m_TransformYourself==FALSE", __LINE__);
}

// ---- the common record part ----

Acad::ErrorStatus TRV_CAdditions::dwgOutFieldsAdd(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  filed(AcDbPolyline::dwgOutFields(filer));
  filed(filer->writeInt32(static_cast<Adesk::Int32>(kCurrentVersion)));
  filed(filer->writeSoftPointerId(AcDbSoftPointerId(m_ViewObjId)));
  filed(filer->writeInt16(m_Vertex));
  filed(filer->writePoint3d(m_InsertPt));
  filed(filer->writeDouble(m_Angle));
  filed(filer->writeString(m_Text));
  filed(filer->writeString(m_Material));
  filed(filer->writeBoolean(static_cast<Adesk::Boolean>(m_ShowLine)));
  m_ScaleXYBlock.dwgOutFields(filer);
  filed(filer->writeInt32(kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CAdditions::dwgInFieldsAdd(AcDbDwgFiler* filer, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbPolyline::dwgInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DwgItemReader in(filer, kSource);
  if (!in.readInt32(version)) return Acad::eDwgObjectImproperlyRead;
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
  in.readSoftPointer(m_ViewObjId);
  in.readInt16(m_Vertex);
  if (in.ok()) in.check(filer->readPoint3d(&m_InsertPt));
  in.readDouble(m_Angle);
  in.readString(m_Text);
  in.readString(m_Material);
  if (version >= kFirstShowLine) in.readBoolean(m_ShowLine);
  if (!in.ok() || !in.check(m_ScaleXYBlock.dwgInFields(filer))) return Acad::eDwgObjectImproperlyRead;
  Adesk::Int32 marker = 0;
  if (!in.readInt32(marker)) return Acad::eDwgObjectImproperlyRead;
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CAdditions::dxfOutFieldsAdd(AcDbDxfFiler* filer, const char* subclassName) const {
  assertReadEnabled();
  if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
  filed(AcDbPolyline::dxfOutFields(filer));
  filed(filer->writeString(AcDb::kDxfSubclass, subclassName));
  filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(kCurrentVersion)));
  filed(filer->writeObjectId(trvDxfCode(330), m_ViewObjId));
  filed(filer->writeInt16(trvDxfCode(70), m_Vertex));
  filed(filer->writePoint3d(trvDxfCode(10), m_InsertPt));
  filed(filer->writeDouble(trvDxfCode(50), m_Angle));
  filed(filer->writeString(trvDxfCode(1), m_Text));
  filed(filer->writeString(trvDxfCode(1), m_Material));
  filed(filer->writeBool(trvDxfCode(90), m_ShowLine));
  m_ScaleXYBlock.dxfOutFields(filer);
  filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CAdditions::dxfInFieldsAdd(AcDbDxfFiler* filer, const char* subclassName, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbPolyline::dxfInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  if (!filer->atSubclassData(subclassName)) return Acad::eBadDxfSequence;
  TRV_DxfItemReader in(filer, kSource);
  if (!in.readInt32(version)) return Acad::eBadDxfSequence;
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
  in.readObjectId(m_ViewObjId);
  in.readInt16(m_Vertex);
  AcGeVector3d insert;
  if (in.readVector3d(insert)) m_InsertPt.set(insert.x, insert.y, insert.z);
  in.readDouble(m_Angle);
  in.readString(m_Text);
  in.readString(m_Material);
  if (version >= kFirstShowLine) in.readBoolean(m_ShowLine);
  const resbuf* block = in.readBinary();
  if (block == nullptr) return Acad::eBadDxfSequence;
  m_ScaleXYBlock.dxfInFields(*block);
  Adesk::Int32 marker = 0;
  if (!in.readInt32(marker)) return Acad::eBadDxfSequence;
  return filer->filerStatus();
}

// ---- the tail of every kind ----

void TRV_CAdditions::dwgOutFieldsTail(AcDbDwgFiler* filer) const {
  m_ReservedBlock.dwgOutFields(filer);
  filed(filer->writeInt32(kTrvEndMarker));
}

bool TRV_CAdditions::dwgInFieldsTail(AcDbDwgFiler* filer) {
  TRV_DwgItemReader in(filer, kSource);
  Adesk::Int32 marker = 0;
  return in.check(m_ReservedBlock.dwgInFields(filer)) && in.readInt32(marker);
}

void TRV_CAdditions::dxfOutFieldsTail(AcDbDxfFiler* filer) const {
  m_ReservedBlock.dxfOutFields(filer);
  filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
}

bool TRV_CAdditions::dxfInFieldsTail(AcDbDxfFiler* filer) {
  TRV_DxfItemReader in(filer, kSource);
  const resbuf* block = in.readBinary();
  if (block == nullptr) return false;
  m_ReservedBlock.dxfInFields(*block);
  Adesk::Int32 marker = 0;
  return in.readInt32(marker);
}

// ---- LIST ----

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CAdditions& addition) {
  stream << "\n" << trvLoadString(10604, "Index der Ecke") << ":             " << addition.getVertex();
  stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":               " << addition.getPtInsert();
  stream << "\n" << trvLoadString(3623, "Winkel") << ":                     " << addition.getAngle();
  stream << "\n" << "Text" << ":                       " << addition.getText();
  stream << "\n" << trvLoadString(4810, "Material") << ":                   " << addition.getMaterial();
  return stream;
}
