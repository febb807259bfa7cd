// What the host asks of a mesh field that the companion application answers, with the
// answers the field gives while no companion is installed, and the field's invariants.
#include <cmath>

#include "TRV_CAcMeshField.h"
#include "TRV_CGripAppData.h"
#include "TRV_CMeshField2ARX.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

// Handed out by getClassID only while the companion is installed; without it the polyline's own id
// is given.
constexpr CLSID kClassId = {0xAC135FF8, 0xAC1E, 0x11D1, {0xAE, 0x36, 0x00, 0x00, 0xC0, 0x8F, 0x7C, 0x2B}};
constexpr double kTwoPi = 6.283185307179586;

// One flag shared by all fields, not one per object: check() hands it to its scope and returns
// early when runs() says no.
bool s_CheckRunning = false;

// Hands the operation to the companion, or answers `fallback` without one; an exception
// answers `onException` and reports once for the override that called.
template <class Field, class Call>
Acad::ErrorStatus forwarded(Field* field, Acad::ErrorStatus fallback, Call call,
                            Acad::ErrorStatus onException = Acad::eNotApplicable,
                            TRV_SourceSite site = TRV_SourceSite::current()) {
  // The default `site` is evaluated where forwarded() is called, so it has to be passed on; one
  // taken in here would point at this helper.
  return trvGuarded(
      field, kTrvNoOpenCheck, onException,
      [&] {
        // Looked up afresh on each call, so no pointer to the companion is kept between
        // operations.
        TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt();
        return protExt != nullptr ? call(protExt) : fallback;
      },
      site);
}

// The caller supplies `line`, since __LINE__ in here would be the same for each condition. `text`
// is written by hand, so change it together with its condition.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CAcMeshField::kSource, line);
}

bool isFlag(int value) { return value == 0 || value == 1; }

}  // namespace

Acad::ErrorStatus TRV_CAcMeshField::subErase(Adesk::Boolean erasing) {
  // Without the companion only a field in the old stirrup view may be erased. `erasing` is not
  // looked at here, so undoing an erase gets the same answer.
  const Acad::ErrorStatus refused =
      m_MeshView == kOldStirrupView ? Acad::eOk : Acad::eCannotBeErasedByCaller;
  return forwarded(
      this, refused, [&](TRV_CMeshField2ARX* protExt) { return protExt->subErase(this, erasing); },
      Acad::eCannotBeErasedByCaller);
}

Acad::ErrorStatus TRV_CAcMeshField::explode(AcDbVoidPtrArray& entitySet) const {
  // One status serves both a missing companion and an exception, so the caller cannot tell the two
  // apart.
  const auto notExploded = static_cast<Acad::ErrorStatus>(159);
  return forwarded(
      this, notExploded, [&](TRV_CMeshField2ARX* protExt) { return protExt->explode(this, entitySet); },
      notExploded);
}

Acad::ErrorStatus TRV_CAcMeshField::audit(AcDbAuditInfo* info) {
  return forwarded(this, Acad::eOk, [&](TRV_CMeshField2ARX* protExt) { return protExt->audit(this, info); });
}

// Without the companion the three output arguments keep the caller's values.
Acad::ErrorStatus TRV_CAcMeshField::decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                                     AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) {
  return forwarded(this, Acad::eOk, [&](TRV_CMeshField2ARX* protExt) {
    int exchange = exchangeXData ? 1 : 0;
    const Acad::ErrorStatus es = protExt->decomposeForSave(this, version, replaceObj, replaceId, exchange);
    // Copied back even when `es` is an error, and any non-zero value becomes kTrue; if the call
    // throws, the caller's value stays.
    exchangeXData = exchange != 0 ? Adesk::kTrue : Adesk::kFalse;
    return es;
  });
}

Acad::ErrorStatus TRV_CAcMeshField::transformBy(const AcGeMatrix3d& xform) {
  return forwarded(this, Acad::eOk, [&](TRV_CMeshField2ARX* protExt) { return protExt->transformBy(this, xform); });
}

// The older form of the grips: none, with or without the companion.
Acad::ErrorStatus TRV_CAcMeshField::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CAcMeshField::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                  const int gripSize, const AcGeVector3d& curViewDir,
                                                  const int bitflags) const {
  return forwarded(this, Acad::eOk, [&](TRV_CMeshField2ARX* protExt) {
    // The host's query is const but the companion takes a non-const field, hence the cast.
    return protExt->getGripPoints(const_cast<TRV_CAcMeshField*>(this), grips, curViewUnitSize, gripSize,
                                  curViewDir, bitflags);
  });
}

Acad::ErrorStatus TRV_CAcMeshField::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                     const int bitflags) {
  // A grip picked and let go again moves nothing; a field not yet in a drawing is new.
  const bool isNew = database() == nullptr || isNewObject();
  // A new field with a zero offset still reaches the companion; only one that is already in a
  // drawing stops here.
  if (!isNew && offset.isZeroLength()) return Acad::eOk;
  return forwarded(this, Acad::eOk, [&](TRV_CMeshField2ARX* protExt) {
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    return protExt->moveGripPointsAt(this, indices, offset, bitflags, appData);
  });
}

Acad::ErrorStatus TRV_CAcMeshField::getClassID(CLSID* classId) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // Only the companion's presence matters and nothing is called on it, so this does not go
    // through forwarded().
    if (getProtExt() == nullptr)
      AcDbPolyline::getClassID(classId);
    else if (classId != nullptr)
      *classId = kClassId;
    return Acad::eOk;
  });
}

void TRV_CAcMeshField::check() const {
  if (DebugCheckActive == 0) return;
  // Must stay a named local: it has to live until the nested checks at the end have run.
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  assertThat(!normal().isZeroLength(), "!normal().isZeroLength()", __LINE__);
  // Only the upper end has a tolerance: an angle rounded up to exactly 2 pi passes, while -1e-12
  // is reported.
  assertThat(m_Angle >= 0.0 && m_Angle < kTwoPi + GL_EPS, "0 <= m_Angle < M_2PI + GL_EPS", __LINE__);
  // A new object may still carry negative sizes, an exception the text leaves out.
  assertThat(isNewObject() || (m_Width >= 0.0 && m_Length >= 0.0), "m_Width >= 0 && m_Length >= 0", __LINE__);
  assertThat(!m_MeshRowArray.empty(), "!m_MeshRowArray.empty()", __LINE__);
  assertThat(m_MultArea >= 0, "m_MultArea >= 0", __LINE__);
  assertThat(m_nmCorrection > 0.0, "m_nmCorrection > 0", __LINE__);
  assertThat(m_MFDT == 1 || m_MFDT == 2 || m_MFDT == -1, "m_MFDT == 1 || m_MFDT == 2 || m_MFDT == -1", __LINE__);
  assertThat(m_NrMPOS >= 0, "m_NrMPOS >= 0", __LINE__);
  // Doubles near FLT_MAX lie about 3.8e22 apart, so the "unset" value must match exactly. That is
  // why the DXF reader sets a rounded -3.402823e38 back to -FLT_MAX.
  assertThat(m_BSdbr >= 0.0 || std::fabs(m_BSdbr + FLT_MAX) < GL_EPS, "m_BSdbr >= 0 || m_BSdbr == -FLT_MAX",
             __LINE__);
  // Together with the next check this keeps arrows and lap-length vectors from being filled at
  // once; both may be empty in any view.
  assertThat(m_Arrows4MPOS.empty() || m_MeshView == TRV_CNBEnums::kMPOS, "m_Arrows4MPOS only for kMPOS", __LINE__);
  assertThat(m_LapLengthVecs.empty() || m_MeshView != TRV_CNBEnums::kMPOS, "no m_LapLengthVecs for kMPOS",
             __LINE__);
  assertThat(isFlag(m_SizeChanged) && isFlag(m_DrawFrame) && isFlag(m_DrawZMDim),
             "m_SizeChanged, m_DrawFrame, m_DrawZMDim are 0 or 1", __LINE__);
  assertThat(m_OldWidth >= 0.0 && m_OldLength >= 0.0, "m_OldWidth >= 0 && m_OldLength >= 0", __LINE__);
  assertThat(m_KindOfBlock == TRV_CNBEnums::kNoBlock || m_KindOfBlock == TRV_CNBEnums::kStdBlock,
             "m_KindOfBlock == kNoBlock || m_KindOfBlock == kStdBlock", __LINE__);
  assertThat(m_pMesh4Edit == nullptr || m_Rectangular == 0, "m_Rectangular == 0 while a mesh is edited", __LINE__);
  // 0 displaces in X, 1 in Y and 2 not at all; the Boolean of DWG records before 600 yields only 0
  // or 1.
  assertThat(m_Displace2nd >= 0 && m_Displace2nd <= 2, "m_Displace2nd in kInX..kNoDisplace", __LINE__);
  for (int layout : m_Layout) assertThat(layout >= 0 && layout <= 13, "m_Layout[i] in 0..13", __LINE__);
  // The parts are checked last, still under the flag taken above.
  m_Mesh.check();
  for (const TRV_CMeshRow& row : m_MeshRowArray) row.check();
  m_PolyMesh.check();
}
