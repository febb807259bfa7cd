#include "TRV_CMeshPlaced.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshRow.h"
#include "trv_moduleglue.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

TRV_CMeshPlaced::TRV_CMeshPlaced() = default;

TRV_CMeshPlaced::TRV_CMeshPlaced(const TRV_CMeshPlaced& other)
    : TRV_CMeshBarBase(other),
      m_LabelSubLabel(other.m_LabelSubLabel),
      m_pMesh(other.m_pMesh != nullptr ? new TRV_CMesh(*other.m_pMesh) : nullptr),
      m_pMeshRow(other.m_pMeshRow) {}

TRV_CMeshPlaced& TRV_CMeshPlaced::operator=(const TRV_CMeshPlaced& other) {
  if (this == &other) return *this;
  m_LabelSubLabel = other.m_LabelSubLabel;
  setOwnMesh(other.m_pMesh != nullptr ? new TRV_CMesh(*other.m_pMesh) : nullptr);
  m_pMeshRow = other.m_pMeshRow;
  return *this;
}

TRV_CMeshPlaced::~TRV_CMeshPlaced() { delete m_pMesh; }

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

namespace {

bool textLess(const CString& a, const CString& b) { return std::strcmp(a, b) < 0; }

bool beginsWithDigit(const CString& text) {
  return !text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

// Takes the leading digits off the text, unless it begins with '0' (nothing is taken then).
CString takeNumber(CString& text) {
  if (text.IsEmpty() || text[0] == '0') return CString();
  int n = 0;
  while (n < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[n])) != 0) ++n;
  const CString number = text.Left(n);
  text = text.Mid(n);
  return number;
}

}  // namespace

bool TRV_CMeshPlaced::posSort(const TRV_LabelPair& a, const TRV_LabelPair& b) {
  if (a.first == b.first && a.second == b.second) return false;
  if (TRV_CAcMeshField::getTRVU_Active() != 0 && a.second != b.second) return textLess(a.second, b.second);

  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  const CString& prefix = param->getPrefix();
  const CString& suffix = param->getSuffix();
  const int affixes = prefix.GetLength() + suffix.GetLength();
  const auto bare = [&](const CString& label) {
    CString text = label;
    if (label.Left(prefix.GetLength()) == prefix) text = text.Mid(prefix.GetLength());
    if (label.Right(suffix.GetLength()) == suffix && text.GetLength() >= suffix.GetLength())
      text = text.Left(text.GetLength() - suffix.GetLength());
    return text;
  };
  CString x = bare(a.first);
  CString y = bare(b.first);
  if (affixes > 0 && x.GetLength() == a.first.GetLength() - affixes && y.GetLength() == b.first.GetLength() - affixes) {
    if (param->getCountMode() == 0 && beginsWithDigit(x) && beginsWithDigit(y))
      return std::atoi(x) < std::atoi(y);
    return textLess(x, y);
  }

  if (!a.first.IsEmpty() && !b.first.IsEmpty() && beginsWithDigit(a.first) != beginsWithDigit(b.first))
    return beginsWithDigit(a.first);

  x = a.first;
  y = b.first;
  int common = 0;
  while (common < x.GetLength() && common < y.GetLength() && x[common] == y[common] &&
         std::isdigit(static_cast<unsigned char>(x[common])) == 0)
    ++common;
  x = x.Mid(common);
  y = y.Mid(common);
  if (x.IsEmpty() || y.IsEmpty()) return textLess(a.first, b.first);
  const CString nx = takeNumber(x);
  const CString ny = takeNumber(y);
  if (!nx.IsEmpty() && !ny.IsEmpty()) {
    if (nx == ny) return textLess(x, y);
    return std::atoi(nx) < std::atoi(ny);
  }
  return textLess(a.first, b.first);
}

TRV_LabelPair TRV_CMeshPlaced::firstPos(const CString& subLabel) {
  const TRV_CMeshParam* param = TRV_CMeshParam::instance(nullptr);
  return {param->getPrefix() + param->getCountVar() + param->getSuffix(), subLabel};
}

CString TRV_CMeshPlaced::msg4Empty() {
  return trvLoadString(40191, "In der Zeichnung gibt es momentan keine Matten");
}
