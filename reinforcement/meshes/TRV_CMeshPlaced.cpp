#include "TRV_CMeshPlaced.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshRow.h"
#include "gl_tolerances.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"

#include <cmath>

TRV_CMeshPlaced::TRV_CMeshPlaced() = default;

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
      m_TextBlockVecs(other.m_TextBlockVecs) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
}

TRV_CMeshPlaced& TRV_CMeshPlaced::operator=(const TRV_CMeshPlaced& other) {
  if (this == &other) return *this;
  m_Displacement = other.m_Displacement;
  m_RealLength = other.m_RealLength;
  m_RealWidth = other.m_RealWidth;
  m_LabelSubLabel = other.m_LabelSubLabel;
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
  return *this;
}

// The field must not keep a destroyed sheet as the one being edited.
TRV_CMeshPlaced::~TRV_CMeshPlaced() {
  if (TRV_CAcMeshField* field = getMeshFieldNc()) {
    if (field->getMesh4Edit() == this) field->setMesh4Edit(nullptr);
  }
  delete m_pMesh;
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
  TRV_CAcMeshField* field = getMeshFieldNc();
  return field != nullptr ? &field->getMeshNc() : nullptr;
}

void TRV_CMeshPlaced::setOwnMesh(TRV_CMesh* mesh) {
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

CString TRV_CMeshPlaced::getNakedType() const {
  const TRV_CMesh* mesh = getMesh();
  const CString type = mesh != nullptr ? mesh->getType() : CString();
  return isAStirrup() != 0 ? makeNakedSMType(type) : type;
}

void TRV_CMeshPlaced::initGeoPL(const AcGeVector2d* disp, const double* length, const double* width) {
  if (disp != nullptr) m_Displacement = *disp;
  if (length != nullptr && !gl_equal(*length, m_RealLength)) m_RealLength = *length;
  if (width != nullptr && !gl_equal(*width, m_RealWidth)) m_RealWidth = *width;
}

int TRV_CMeshPlaced::minimalChangeSize(double length, double width) {
  if (gl_equal(length, m_RealLength) && gl_equal(width, m_RealWidth)) return 1;
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  if (std::fabs(width - m_RealWidth) > param->getTolSimCross() / 100 ||
      std::fabs(length - m_RealLength) > param->getTolSimLong() / 100)
    return 0;
  m_RealLength = length;
  m_RealWidth = width;
  return 1;
}

void TRV_CMeshPlaced::makeEqual(const TRV_CMeshPlaced& other) {
  m_RealLength = other.m_RealLength;
  m_RealWidth = other.m_RealWidth;
}

void TRV_CMeshPlaced::makeLike(const TRV_CMeshPlaced& other) { makeEqual(other); }

int TRV_CMeshPlaced::equal(const TRV_CMeshPlaced& other) const { return *this == other; }

int TRV_CMeshPlaced::like(const TRV_CMeshPlaced& other, int n) const {
  TRV_CMeshField2ARX* protExt = TRV_CAcMeshField::getProtExt();
  return protExt != nullptr ? protExt->like(*this, other, n) : 0;
}

namespace {

// Within the tolerance t (a fraction) absolutely, or relative to a's value.
bool withinTolerance(double a, double b, double t) {
  const double tol = t + GL_EPS;
  const double diff = std::fabs(a - b);
  if (diff <= tol) return true;
  return a != 0.0 && b != 0.0 && tol * std::fabs(a) * 0.01 >= diff;
}

}  // namespace

int operator==(const TRV_CMeshPlaced& a, const TRV_CMeshPlaced& b) {
  // Every field counts as rectangular here: the equality tolerances apply.
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  const double tolLong = param->getTolEqLong() / 100;
  const double tolCross = param->getTolEqCross() / 100;
  if (a.getSubLabel() != b.getSubLabel() || a.isAStirrup() != b.isAStirrup()) return 0;
  const TRV_CMesh* meshA = a.getMesh();
  const TRV_CMesh* meshB = b.getMesh();
  if ((meshA == nullptr) != (meshB == nullptr)) return 0;
  if (meshA != nullptr) {
    if (meshA->getType() != meshB->getType()) return 0;
    if (meshA->getMaterial() != meshB->getMaterial() && !meshA->getMaterial().IsEmpty() &&
        !meshB->getMaterial().IsEmpty())
      return 0;
  }
  return withinTolerance(a.getRealLength(), b.getRealLength(), tolLong) &&
                 withinTolerance(a.getRealWidth(), b.getRealWidth(), tolCross)
             ? 1
             : 0;
}

// The numbering of laid meshes is the one bar marks share; it lives with the positions.
void TRV_CMeshPlaced::newGreatest() { TRV_CMeshBarBase::newGreatest(); }

bool TRV_CMeshPlaced::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  return TRV_CMeshBarBase::posSort(a, b);
}

TRV_LabelPair TRV_CMeshPlaced::firstPos(const CString& subLabel) { return TRV_CMeshBarBase::firstPos(subLabel); }

CString TRV_CMeshPlaced::msg4Empty() { return TRV_CMeshBarBase::msg4Empty(); }
