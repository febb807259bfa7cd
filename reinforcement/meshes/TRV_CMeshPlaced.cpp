/*
 * Keeps one laid sheet of a mesh field with its offset, real size, label and, if it differs from
 * the field, a mesh type of its own. The sheet reaches its field through its row, and what it does
 * not hold itself it asks of the field, with a fixed fallback when there is none. initGeoPL() and
 * setLabelSubLabel() take the sheet out of the position numbering before they change its size or
 * label. Comparing two sheets yields more than an answer: in a polygonal field it may also bring
 * both to a common size.
 */
#include "TRV_CMeshPlaced.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshRow.h"
#include "TRV_COStream.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshpldbx";
TRV_CDocData<int> s_AskForLike(0);
}  // namespace

// In the alternative numbering mode a new sheet belongs to the drawing's current group.
TRV_CMeshPlaced::TRV_CMeshPlaced() {
  if (TRV_CAcMeshField::getTRVU_Active() != 0) m_LabelSubLabel.second = TRV_CRcParam::instance()->getActualGroup();
}

// The own mesh is cloned because each sheet deletes its own in the destructor; the row is only
// pointed at and stays shared. m_NotDrawnTillNow starts at 1 whatever the source says, as the copy
// itself has not been drawn.
TRV_CMeshPlaced::TRV_CMeshPlaced(const TRV_CMeshPlaced& other)
    : TRV_CMeshBarBase(other),
      m_Displacement(other.m_Displacement),
      m_RealLength(other.m_RealLength),
      m_RealWidth(other.m_RealWidth),
      m_LabelSubLabel(other.m_LabelSubLabel),
      m_pMesh(other.m_pMesh != nullptr ? new TRV_CMesh(*other.m_pMesh) : nullptr),
      m_pMeshRow(other.m_pMeshRow),
      m_Multiplicator(other.m_Multiplicator),
      m_Text(other.m_Text),
      m_DrawBars(other.m_DrawBars),
      m_ShownAngle(other.m_ShownAngle),
      m_ShownLength(other.m_ShownLength),
      m_ShownIndex(other.m_ShownIndex),
      m_GSMarker(other.m_GSMarker),
      m_PlData(other.m_PlData),
      m_TextBlockVecs(other.m_TextBlockVecs),
      m_NotDrawnTillNow(1) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
}

TRV_CMeshPlaced& TRV_CMeshPlaced::operator=(const TRV_CMeshPlaced& other) {
  if (this == &other) return *this;
  m_Displacement = other.m_Displacement;
  m_RealLength = other.m_RealLength;
  m_RealWidth = other.m_RealWidth;
  m_LabelSubLabel = other.m_LabelSubLabel;
  // The clone is made before setOwnMesh() deletes the old mesh. A source without its own mesh
  // passes null, which puts this sheet back on the mesh of its field.
  setOwnMesh(other.m_pMesh != nullptr ? new TRV_CMesh(*other.m_pMesh) : nullptr);
  m_pMeshRow = other.m_pMeshRow;
  m_Multiplicator = other.m_Multiplicator;
  m_Text = other.m_Text;
  m_DrawBars = other.m_DrawBars;
  m_ShownAngle = other.m_ShownAngle;
  m_ShownLength = other.m_ShownLength;
  m_ShownIndex = other.m_ShownIndex;
  m_GSMarker = other.m_GSMarker;
  m_PlData = other.m_PlData;
  m_TextBlockVecs = other.m_TextBlockVecs;
  m_Reserved = other.m_Reserved;
  m_NotDrawnTillNow = 1;
  return *this;
}

// Neither the numbering nor the field may keep a destroyed sheet.
TRV_CMeshPlaced::~TRV_CMeshPlaced() {
  // The field is found through the row, so the row must still exist when its sheets are destroyed.
  if (TRV_CAcMeshField* field = getMeshFieldNc()) {
    // The numbering is asked for only while there is a working database, and the sheet is removed
    // only if registered.
    if (acdbHostApplicationServices()->workingDatabase() != nullptr && trv_getPM()->isRegistered(this) != 0) {
      trv_getPM()->remove(this);
      s_AskForLike.get() = 0;
    }
    // Otherwise the field would go on pointing at a deleted sheet.
    if (field->getMesh4Edit() == this) field->setMesh4Edit(nullptr);
  }
  delete m_pMesh;
}

void TRV_CMeshPlaced::leavePM() {
  if (acdbHostApplicationServices()->workingDatabase() == nullptr) return;
  trv_getPM()->remove(this);
}

int TRV_CMeshPlaced::getAskForLike() { return s_AskForLike.get(); }

void TRV_CMeshPlaced::setAskForLike(int ask) { s_AskForLike.get() = ask; }

void TRV_CMeshPlaced::setLabelSubLabel(const TRV_LabelPair& label) {
  TRV_CAcMeshField* field = getMeshFieldNc();
  // A field with a null id is not in a database, so there is nothing to open. One that is gets
  // opened for writing before the label changes; a failed open raises the assertion, and the label
  // is set all the same.
  if (field != nullptr && !field->objectId().isNull()) {
    TRV_DAVTransactionManager scope;
    AcDbObject* opened = nullptr;
    const Acad::ErrorStatus es = scope.getObject(opened, field->objectId(), AcDb::kForWrite);
    if (es != Acad::eOk)
      trvAssertFailed(acadErrorStatusText(es), kSource, 651);
    else
      field->assertWriteEnabled(true, true);
  }
  // The sheet leaves the numbering while it still carries its old label.
  leavePM();
  m_LabelSubLabel = trvTrimmedLabel(label);
}

const TRV_CAcMeshField* TRV_CMeshPlaced::getMeshField() const {
  return m_pMeshRow != nullptr ? m_pMeshRow->getMeshField() : nullptr;
}

TRV_CAcMeshField* TRV_CMeshPlaced::getMeshFieldNc() {
  return m_pMeshRow != nullptr ? m_pMeshRow->getMeshFieldNc() : nullptr;
}

const TRV_CMesh* TRV_CMeshPlaced::getMesh() const {
  if (m_pMesh != nullptr) return m_pMesh;
  const TRV_CAcMeshField* field = getMeshField();
  return field != nullptr ? &field->getMesh() : nullptr;
}

TRV_CMesh* TRV_CMeshPlaced::getMeshNc() {
  if (m_pMesh != nullptr) return m_pMesh;
  // Without an own mesh this is the field's mesh, so a change made through the pointer reaches the
  // other sheets that use it too.
  TRV_CAcMeshField* field = getMeshFieldNc();
  return field != nullptr ? &field->getMeshNc() : nullptr;
}

void TRV_CMeshPlaced::setOwnMesh(TRV_CMesh* mesh) {
  // The sheet takes ownership of the pointer. Passing the mesh it already holds must do nothing,
  // or the delete below would destroy the mesh about to be kept.
  if (mesh == m_pMesh) return;
  delete m_pMesh;
  m_pMesh = mesh;
}

const TRV_CMeshStyle* TRV_CMeshPlaced::getMS() const {
  return m_pMeshRow != nullptr ? m_pMeshRow->getMS() : nullptr;
}

int TRV_CMeshPlaced::isAStirrup() const {
  const TRV_CAcMeshField* field = getMeshField();
  return field != nullptr ? field->isAStirrup() : 0;
}

namespace {

// A value of the sheet's field, or the fallback for a sheet without one.
template <class Answer, class Owner>
Answer ofField(const TRV_CMeshPlaced& placed, Answer (Owner::*get)() const, Answer fallback) {
  // Answer is deduced from the getter and from the fallback, so both types must match exactly.
  // Owner is deduced on its own because normal() and objectId() belong to base classes of the
  // field.
  const TRV_CAcMeshField* field = placed.getMeshField();
  return field != nullptr ? (field->*get)() : fallback;
}

}  // namespace

double TRV_CMeshPlaced::getAngle() const { return ofField(*this, &TRV_CAcMeshField::getAngle, 0.0); }

AcGeVector3d TRV_CMeshPlaced::getNormal() const { return ofField(*this, &AcDbPolyline::normal, AcGeVector3d::kZAxis); }

TRV_CNBEnums::MeshView TRV_CMeshPlaced::getMeshView() const {
  return ofField(*this, &TRV_CAcMeshField::getMeshView, static_cast<TRV_CNBEnums::MeshView>(0));
}

int TRV_CMeshPlaced::getSideView() const { return ofField(*this, &TRV_CAcMeshField::getSideView, 0); }

double TRV_CMeshPlaced::getNmCorrect() const { return ofField(*this, &TRV_CAcMeshField::getNmCorrect, 1.0); }

int TRV_CMeshPlaced::kindOfBlock() const {
  return ofField(*this, &TRV_CAcMeshField::getKindOfBlock, static_cast<int>(TRV_CNBEnums::kNoBlock));
}

const TRV_CExtractAdds* TRV_CMeshPlaced::getExtractAdds() const {
  // Answer is named here because nullptr has a type of its own and would clash with the pointer
  // type in the deduction.
  return ofField<const TRV_CExtractAdds*>(*this, &TRV_CAcMeshField::getExtractAdds, nullptr);
}

AcDbObjectId TRV_CMeshPlaced::objectId() const {
  return ofField(*this, &AcDbObject::objectId, AcDbObjectId::kNull);
}

CString TRV_CMeshPlaced::getNakedType() const {
  const TRV_CMesh* mesh = getMesh();
  const CString type = mesh != nullptr ? mesh->getType() : CString();
  return isAStirrup() != 0 ? makeNakedSMType(type) : type;
}

Acad::ErrorStatus TRV_CMeshPlaced::initGeoPL(const AcGeVector2d* disp, const double* length, const double* width,
                                             const double* locationMB, const double* distLabel,
                                             const double* locationDist, const double* locationAngle) {
  if (disp != nullptr) m_Displacement = *disp;
  // A null argument leaves its value alone. A size equal within the tolerance is not stored
  // either, so the sheet keeps its number; offset and label placement change without touching the
  // numbering.
  if (length != nullptr && !gl_equal(*length, m_RealLength)) {
    leavePM();
    m_RealLength = *length;
  }
  if (width != nullptr && !gl_equal(*width, m_RealWidth)) {
    leavePM();
    m_RealWidth = *width;
  }
  TRV_CMeshRwPlData& label = getPlDataNc(nullptr);
  if (locationMB != nullptr) label.m_LocationMB = *locationMB;
  if (distLabel != nullptr) label.m_DistLabel = *distLabel;
  if (locationDist != nullptr) label.m_LocationDist = *locationDist;
  if (locationAngle != nullptr) label.m_LocationAngle = *locationAngle;
  return Acad::eOk;
}

int TRV_CMeshPlaced::minimalChangeSize(double length, double width) {
  if (gl_equal(length, m_RealLength) && gl_equal(width, m_RealWidth)) return 1;
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  // The limits are absolute differences: a setting of 5 allows 0.05. Both sizes are tested before
  // either is written, so a refusal changes nothing.
  if (std::fabs(width - m_RealWidth) > param->getTolSimCross() / 100 ||
      std::fabs(length - m_RealLength) > param->getTolSimLong() / 100)
    return 0;
  // Unlike initGeoPL(), this does not call leavePM(): the sheet stays in the numbering with its
  // new size.
  m_RealLength = length;
  m_RealWidth = width;
  return 1;
}

void TRV_CMeshPlaced::makeEqual(const TRV_CMeshPlaced& other) {
  m_RealLength = other.m_RealLength;
  m_RealWidth = other.m_RealWidth;
}

void TRV_CMeshPlaced::makeLike(const TRV_CMeshPlaced& other) {
  // The field gets its turn while this sheet still has its old size.
  if (TRV_CAcMeshField* field = getMeshFieldNc()) field->makeEqual(*this, other);
  makeEqual(other);
}

int TRV_CMeshPlaced::equal(const TRV_CMeshPlaced& other) const { return *this == other; }

int TRV_CMeshPlaced::like(const TRV_CMeshPlaced& other, int n) const {
  // Without the companion application no two sheets are alike.
  TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt();
  return protExt != nullptr ? protExt->like(*this, other, n) : 0;
}

namespace {

// Within the tolerance t (a fraction) absolutely, or relative to a's value.
bool withinTolerance(double a, double b, double t) {
  const double tol = t + GL_EPS;
  const double diff = std::fabs(a - b);
  if (diff <= tol) return true;
  // With t = 0.05 the absolute limit is 0.05, but for a = 1000 the relative one is about 0.5, so
  // 1000 and 1000.4 match. If either value is zero, only the absolute limit counts.
  return a != 0.0 && b != 0.0 && tol * std::fabs(a) * 0.01 >= diff;
}

}  // namespace

int operator==(const TRV_CMeshPlaced& a, const TRV_CMeshPlaced& b) {
  // Sheets of a polygonal field may be merely similar when the numbering allows it.
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  const TRV_CAcMeshField* field = a.getMeshField();
  const bool similar = field != nullptr && field->getRectangular() == 0 && param->getUseLike4Poly() != 0;
  const double tolLong = (similar ? param->getTolSimLong() : param->getTolEqLong()) / 100;
  const double tolCross = (similar ? param->getTolSimCross() : param->getTolEqCross()) / 100;
  if (a.getSubLabel() != b.getSubLabel() || a.isAStirrup() != b.isAStirrup()) return 0;
  const TRV_CMesh* meshA = a.getMesh();
  const TRV_CMesh* meshB = b.getMesh();
  if ((meshA == nullptr) != (meshB == nullptr)) return 0;
  if (meshA != nullptr) {
    if (meshA->getType() != meshB->getType()) return 0;
    // An empty material on either side matches any other; only two given and different materials
    // part the sheets.
    if (meshA->getMaterial() != meshB->getMaterial() && !meshA->getMaterial().IsEmpty() &&
        !meshB->getMaterial().IsEmpty())
      return 0;
  }
  int equal = 0;
  const TRV_CBarMark* extract = a.isAStirrup() != 0 ? a.getExtract() : nullptr;
  // One extract is enough for a pair of stirrups, the first sheet's before the second's. With it a
  // single size decides, the length if getSMLong() is set and otherwise the width; without it both
  // sizes have to match.
  if (extract == nullptr && a.isAStirrup() != 0) extract = b.getExtract();
  if (extract == nullptr) {
    equal = withinTolerance(a.getRealLength(), b.getRealLength(), tolLong) &&
            withinTolerance(a.getRealWidth(), b.getRealWidth(), tolCross);
  } else if (extract->getSMLong()) {
    equal = withinTolerance(a.getRealLength(), b.getRealLength(), tolLong);
  } else {
    equal = withinTolerance(a.getRealWidth(), b.getRealWidth(), tolLong);
  }
  // Similar sheets grow to the larger size, each as far as its own tolerance allows; the
  // comparison itself counts as const to its callers, the size is the sheets' run-time state.
  if (similar && equal != 0 && TRV_CAcMeshField::getProtExt() != nullptr) {
    // With a setting of 5, lengths 5.00 and 5.04 both end at 5.04. Lengths 1000 and 1000.4 also
    // compare equal, but the shorter sheet keeps its size, as 0.4 is over the 0.05 that
    // minimalChangeSize() allows.
    const double length = std::max(a.getRealLength(), b.getRealLength());
    const double width = std::max(a.getRealWidth(), b.getRealWidth());
    const_cast<TRV_CMeshPlaced&>(a).minimalChangeSize(length, width);
    const_cast<TRV_CMeshPlaced&>(b).minimalChangeSize(length, width);
  }
  return equal;
}

TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMeshPlaced& placed) {
  stream << "\n" << trvLoadString(10630, "Versetzung") << ":         " << placed.getDisplacement();
  // Split after \xE4 because the following "c" is a hex digit and would be read as part of the
  // escape.
  stream << "\n" << trvLoadString(299, "Tats\xE4" "chliche L\xE4nge") << ": " << placed.getRealLength();
  stream << "\n" << trvLoadString(310, "Tats\xE4" "chliche Breite") << ":" << placed.getRealWidth();
  stream << "\n" << trvLoadString(1224, "Position") << ":           \"" << placed.getLabel() << "\"";
  stream << "\n" << trvLoadString(3486, "Multiplikator") << ":      " << placed.getMulti();
  stream << "\n" << "Text" << ":               " << placed.getText();
  return stream;
}

// The numbering of laid meshes is the one bar marks share; it lives with the positions.
void TRV_CMeshPlaced::newGreatest() { TRV_CMeshBarBase::newGreatest(); }

// Forwarded unchanged, so a new sorting rule belongs in TRV_CMeshBarBase, where it reaches sheets
// and bar marks alike.
bool TRV_CMeshPlaced::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  return TRV_CMeshBarBase::posSort(a, b);
}

TRV_LabelPair TRV_CMeshPlaced::firstPos(const CString& subLabel) { return TRV_CMeshBarBase::firstPos(subLabel); }

CString TRV_CMeshPlaced::msg4Empty() { return TRV_CMeshBarBase::msg4Empty(); }
