// The laid mesh as a position of the common numbering: registering, its label, its extract,
// its next label and its piece counts.
#include <cmath>

#include "AcDbUcs.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_COStream.h"
#include "TRV_CPM.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"
#include "trv_regionlookups.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshpldbx";

// The cast applies to the object, not the pointer, so it runs the position's own conversion;
// callers test the result for null.
TRV_CBarMark* asBarMark(TRV_CMeshBarBase* position) {
  return position != nullptr ? static_cast<TRV_CBarMark*>(*position) : nullptr;
}

}  // namespace

TRV_LabelPair TRV_CMeshPlaced::nextPos(const TRV_LabelPair& pos) { return TRV_CMeshBarBase::nextPos(pos); }

// Registers the sheet under its label and settles which label parts are shown. The early exits
// leave it unregistered or find it registered already, and the result is 1 on each path, so it
// does not tell whether anything was added.
int TRV_CMeshPlaced::correctPM(const AcGiCommonDraw* draw) {
  TRV_CAcMeshField* field = getMeshFieldNc();
  if (field != nullptr && field->getDrawingMesh() != nullptr) return 1;
  TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM();
  // The order of the tests matters: try2FindChangedLabel may rewrite the label, and runs only for
  // a stirrup sheet whose present label has no extract. If that fails too, the sheet stays
  // unregistered and the field is marked for redrawing.
  if (isAStirrup() != 0 && positions->findExtract(this) == nullptr && try2FindChangedLabel() == 0) {
    if (field != nullptr) field->recordGraphicsModified(true);
    return 1;
  }
  if (m_LabelSubLabel.first.IsEmpty()) {
    getPlDataNc(draw).m_MBView = TRV_CNBEnums::kPosTypeSize;
    return 1;
  }
  // Keeps repeated calls from counting the same sheet twice.
  if (positions->contains(this) != 0) return 1;
  if (kindOfBlock() != TRV_CNBEnums::kNoBlock && TRV_CMeshParam::instance()->getCountInBlks() == 0) return 1;

  const TRV_LabelPair corrected = positions->correctLabel(this, nullptr);
  if (corrected != m_LabelSubLabel) {
    const TRV_CBarMark* atCorrected = asBarMark(positions->find(corrected, 0));
    TRV_CBarMark* atOwn = asBarMark(positions->find(m_LabelSubLabel, 0));
    // A stirrup sheet takes the corrected label only if a bar mark stands there, since its extract
    // is found through the label; other sheets take it unconditionally.
    if (atCorrected != nullptr || isAStirrup() == 0) {
      m_LabelSubLabel = corrected;
    } else if (atOwn != nullptr && getMeshView() == TRV_CNBEnums::kMPOS) {
      // A position mark keeps the label of its bar mark and shows the mark's length.
      const double length = atOwn->getLengthInM(nullptr, true, nullptr);
      (atOwn->getSMLong() ? m_RealLength : m_RealWidth) = length;
    }
  }
  // The counts around add show whether the number of pieces under this label changed; only then is
  // the extract queued for redrawing.
  const int before = positions->countOf(m_LabelSubLabel);
  positions->add(this);
  const int after = positions->countOf(m_LabelSubLabel);
  if (before != after) {
    if (const TRV_CBarMark* extract = getExtract()) TRV_CBarMark::addCollected4Redraw(extract);
  }
  // The first sheet of a label shows its size, those that join it only position and type.
  TRV_CMeshRwPlData& label = getPlDataNc(draw);
  // Only an undefined view is filled in, so a view already set survives later calls.
  if (label.m_MBView == TRV_CNBEnums::kUndefined)
    label.m_MBView = after == 1 ? TRV_CNBEnums::kPosTypeSize : TRV_CNBEnums::kPosType;
  if (m_pMeshRow != nullptr) {
    TRV_CMeshRwPlData& rowLabel = m_pMeshRow->getRwDataNc(draw);
    // The row label is more generous than the sheet label: with a count of 2 the sheet shows
    // position and type, while its row still shows the size.
    if (rowLabel.m_MBView == TRV_CNBEnums::kUndefined)
      rowLabel.m_MBView =
          after < 3 || m_pMeshRow->is1stInField() != 0 ? TRV_CNBEnums::kPosTypeSize : TRV_CNBEnums::kPosType;
  }
  return 1;
}

// Each entry holds the new label first and the old one second. A rewritten label is kept even if
// no extract is found for it, and the search goes on with it: entries (B, A) and then (C, B) take
// a sheet from A by way of B to C.
int TRV_CMeshPlaced::try2FindChangedLabel() {
  for (const TRV_CAcMeshField::LabelChange& change : TRV_CAcMeshField::getLabels2Change()) {
    if (change.second != m_LabelSubLabel) continue;
    m_LabelSubLabel = change.first;
    if (trv_getPM()->findExtract(this) != nullptr) return 1;
  }
  return 0;
}

const TRV_CBarMark* TRV_CMeshPlaced::getExtract() const {
  return const_cast<TRV_CMeshPlaced*>(this)->getExtractNc();
}

TRV_CBarMark* TRV_CMeshPlaced::getExtractNc() {
  // Without a working database there is no numbering to ask.
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) return nullptr;
  if (TRV_CBarMark* extract = asBarMark(trv_getPM()->findExtract(this))) return extract;
  const TRV_CAcMeshField* field = getMeshField();
  if (field == nullptr || kindOfBlock() == TRV_CNBEnums::kNoBlock) return nullptr;
  // Marks in block definitions are not numbered: the block's own mark of the label counts.
  AcDbObjectIdArray ids;
  const Acad::ErrorStatus es = addAllFromBlock(ids, field->ownerId());
  // A failure is reported but does not end the search; the ids gathered so far are still looked
  // through.
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, 679);
  TRV_DAVTransactionManager scope(field->database());
  for (int i = 0; i < ids.length(); ++i) {
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus opened = scope.getObject(object, ids[i], AcDb::kForRead);
    if (opened != Acad::eOk) {
      trvAssertFailed(acadErrorStatusText(opened), kSource, 684);
      continue;
    }
    auto* mark = dynamic_cast<TRV_CBarMark*>(object);
    if (mark != nullptr && mark->getLabelSubLabel() == m_LabelSubLabel) return mark;
  }
  return nullptr;
}

// Keeps the numbering in step with erasing and unerasing: erasing takes the sheet out, unerasing
// adds it again. Sheets without a label are never entered and need neither.
Acad::ErrorStatus TRV_CMeshPlaced::subErase(Adesk::Boolean erasing) {
  if (m_LabelSubLabel.first.IsEmpty()) return Acad::eOk;
  TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM();
  if (erasing) {
    // correctPM may have left the sheet out, so erasing one that is not registered counts as
    // success.
    if (positions->countOf(m_LabelSubLabel) < 0 || positions->contains(this) == 0) return Acad::eOk;
    return positions->remove(this) == 1 ? Acad::eOk : static_cast<Acad::ErrorStatus>(2);
  }
  return positions->add(this) == 1 ? Acad::eOk : static_cast<Acad::ErrorStatus>(2);
}

int TRV_CMeshPlaced::printInfo(int, std::set<CString>*) const {
  const TRV_CMesh* mesh = getMesh();
  trvBeep << "\t" << trvLoadString(5289, "Typ") << " : " << setFormat("%-8s")
          << (mesh != nullptr ? mesh->getType() : CString()) << "\t" << trvLoadString(10112, "L/B") << " : "
          << setFormat("%.2f") << m_RealLength << "/" << setFormat("%.2f") << m_RealWidth << "\t"
          << (mesh != nullptr ? mesh->getMaterial() : CString()) << endl;
  return 1;
}

// Without a field the sheet counts its multiplier alone.
double TRV_CMeshPlaced::getRealMulti(const CString& group) const {
  const TRV_CAcMeshField* field = getMeshField();
  if (field == nullptr) return getMulti();
  // An empty group accepts any field; a sheet of another group contributes nothing.
  if (!group.IsEmpty() && group != field->getGroup()) return 0.0;
  // The insert point in user coordinates, scaled as the multiplier areas are.
  const AcGePoint3d& insert = field->getPtInsert();
  ads_point ucs = {insert.x, insert.y, insert.z};
  // The last argument marks a point rather than a direction, so the shift of the user origin is
  // applied too. Source and target may be the same array.
  acdbWcs2Ucs(ucs, ucs, Adesk::kFalse);
  const AcGePoint3d point = AcGePoint3d(ucs[0], ucs[1], ucs[2]).transformBy(TRV_CDrawScaler::getScaleMatrix());
  const double at[3] = {point.x, point.y, point.z};
  // The factor for the areas around the field's insert point multiplies the sheet's own. With 2
  // and a factor of 3 the result is 6, and for a position mark standing for 4 it becomes 24.
  double multi = static_cast<double>(getMulti()) * PvmuChkEnt(at, field);
  if (field->getMeshView() == TRV_CNBEnums::kMPOS) multi *= field->getNrMPOS();
  return multi;
}

// Divides the side across the stirrup length by that length, without rounding: a width of 5.0 and
// a length of 2.0 give 2.5 pieces. Another label or a missing extract gives 0.
double TRV_CMeshPlaced::getTotalNr(const TRV_LabelPair& label) const {
  if (label != getLabelSubLabel()) return 0.0;
  const TRV_CBarMark* mark = getExtract();
  if (mark == nullptr) return 0.0;
  const double across = mark->getSMLong() ? getRealWidth() : getRealLength();
  // A stirrup-mesh length (or a sheet size) of 0, unset or not finite counts no pieces.
  const double length = mark->getSMLength();
  if (!std::isfinite(length) || length <= GL_EPS || !std::isfinite(across) || across <= 0.0) return 0.0;
  return across / length;
}
