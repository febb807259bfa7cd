// The view-addition base: construction, the consistency check and the LIST part. The record
// part every addition files is in TRV_CAdditions_record.h.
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
#include "trv_utilities.h"

TRV_CAddition2ARX* TRV_CAdditions::ms_pProtExt = nullptr;

namespace {

constexpr const char* kSource = TRV_CAdditions::kSource;

// One flag for all additions, not one per object: check() hands it to its scope object and leaves
// when that object says not to run.
bool s_CheckRunning = false;

// Takes the line as an argument because __LINE__ written in here would name this helper instead of
// the failing test.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

}  // namespace

// ---- construction ----

TRV_CAdditions::TRV_CAdditions() : TRV_CAdditions(AcDbObjectId::kNull, 0, AcGePoint3d::kOrigin, 0.0, "", "", 1) {}

// Stores vertex and angle as given, without normalizing: an angle of -0.1 is accepted here and
// reported only by an active check().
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
  // 0.0 also covers a view that fails to open, so test for it before dividing.
  return view != nullptr ? view->getDiameter() : 0.0;
}

int TRV_CAdditions::cDrawSymbol(AcGiCommonDraw*, const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&,
                                double) const {
  // The base draws nothing and just answers 1; a kind with a symbol overrides this.
  return 1;
}

void TRV_CAdditions::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_Vertex >= 0, "m_Vertex >= 0.", __LINE__);
  // Half-open range: 0 passes, a full turn fails because it repeats direction 0. NaN fails the
  // comparison and is reported too.
  assertThat(m_Angle >= 0 && m_Angle < GL_2PI, "m_Angle >= 0 && m_Angle < M_2PI", __LINE__);
  assertThat(m_ShowLine == 1 || m_ShowLine == 0, "m_ShowLine == Adesk::kTrue || m_ShowLine == Adesk::kFalse",
             __LINE__);
  assertThat(m_TransformYourself == 1 || m_TransformYourself == 0,
             "m_TransformYourself==TRUE || m_TransformYourself==FALSE", __LINE__);
}

// ---- LIST ----

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CAdditions& addition) {
  // The blanks align the values for these labels: 14 letters, colon and 13 blanks here, 12, colon
  // and 15 in the next line, both 28. A loaded label of another length shifts its value.
  stream << "\n" << trvLoadString(10604, "Index der Ecke") << ":             " << addition.getVertex();
  stream << "\n" << trvLoadString(515, "Einf\xFCgepunkt") << ":               " << addition.getPtInsert();
  stream << "\n" << trvLoadString(3623, "Winkel") << ":                     " << addition.getAngle();
  stream << "\n" << "Text" << ":                       " << addition.getText();
  stream << "\n" << trvLoadString(4810, "Material") << ":                   " << addition.getMaterial();
  return stream;
}
