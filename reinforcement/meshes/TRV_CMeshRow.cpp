/*
 * Holds one row of laid sheets and answers for it as a whole: its size, labels, corners and piece
 * counts. The row owns its sheets through raw pointers and only refers to its field. Each sheet
 * points back to the row and reaches the field through it, so whatever adds or copies a sheet must
 * set that pointer. Mesh, laps and direction of staggering come from the field, while numbering,
 * erasing and snapping are passed on to the sheets in order.
 */
#include "TRV_CMeshRow.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CDocData.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_COStream.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"

namespace {

// The field's staggering of every second row along Y.
constexpr int kInY = 1;

}  // namespace

// The sheet knows its row at once: rows are also built on their own, and their sheets reach
// the field through it before the row is copied anywhere.
TRV_CMeshRow::TRV_CMeshRow(TRV_CAcMeshField* field)
    : m_MeshPlacedArray{new TRV_CMeshPlaced()}, m_pAcMeshField(field) {
  m_MeshPlacedArray.front()->setMeshRow(this);
}

// Copies the sheets themselves, so the two rows never share one; both refer to the same field,
// though.
TRV_CMeshRow::TRV_CMeshRow(const TRV_CMeshRow& other)
    : m_Displacement(other.m_Displacement),
      m_RwData(other.m_RwData),
      m_TextBlockVecs(other.m_TextBlockVecs),
      m_pAcMeshField(other.m_pAcMeshField) {
  m_Reserved = other.m_Reserved;  // after the block bound (and zeroed) its byte
  copyPlacedArray(other.m_MeshPlacedArray);
}

TRV_CMeshRow& TRV_CMeshRow::operator=(const TRV_CMeshRow& other) {
  // Without this test the next step would delete the very sheets that are about to be copied.
  if (this == &other) return *this;
  deletePlacedArray();
  m_Displacement = other.m_Displacement;
  m_RwData = other.m_RwData;
  m_TextBlockVecs = other.m_TextBlockVecs;
  m_Reserved = other.m_Reserved;
  m_pAcMeshField = other.m_pAcMeshField;
  copyPlacedArray(other.m_MeshPlacedArray);
  return *this;
}

TRV_CMeshRow::~TRV_CMeshRow() { deletePlacedArray(); }

// ---- what the row asks its field ----

const TRV_CMesh& TRV_CMeshRow::getMesh() const { return m_pAcMeshField->getMesh(); }

// Like most of these forwards it uses the field unchecked; only getMS, isAStirrup and objectId
// accept a row without one. The mesh belongs to the field, so a change made here shows in its
// other rows as well.
TRV_CMesh& TRV_CMeshRow::getMeshNc() { return m_pAcMeshField->getMeshNc(); }

const TRV_CMeshStyle* TRV_CMeshRow::getMS() const {
  return m_pAcMeshField != nullptr ? m_pAcMeshField->getMeshStyle() : nullptr;
}

double TRV_CMeshRow::getMinLapLength(int direction) const { return m_pAcMeshField->getMinLapLength(direction); }

double TRV_CMeshRow::getNmCorrect() const { return m_pAcMeshField->getNmCorrect(); }

int TRV_CMeshRow::isAStirrup() const { return m_pAcMeshField != nullptr ? m_pAcMeshField->isAStirrup() : 0; }

const TRV_CExtractAdds* TRV_CMeshRow::getExtractAdds() const { return m_pAcMeshField->getExtractAdds(); }

TRV_CNBEnums::MeshView TRV_CMeshRow::getMeshView() const { return m_pAcMeshField->getMeshView(); }

int TRV_CMeshRow::getSideView() const { return m_pAcMeshField->getSideView(); }

int TRV_CMeshRow::kindOfBlock() const { return m_pAcMeshField->getKindOfBlock(); }

AcDbObjectId TRV_CMeshRow::objectId() const {
  return m_pAcMeshField != nullptr ? m_pAcMeshField->objectId() : AcDbObjectId::kNull;
}

// Compares addresses, not contents: a copy of the first row keeps the field but is not the first
// row.
int TRV_CMeshRow::is1stInField() const {
  return m_pAcMeshField != nullptr && m_pAcMeshField->getSize() > 0 && &(*m_pAcMeshField)[0] == this ? 1 : 0;
}

bool TRV_CMeshRow::staggersInY() const { return m_pAcMeshField->getDisplace2nd() == kInY; }

// ---- queries ----

double TRV_CMeshRow::getLength() const {
  // A row without a field or sheets measures 0. This also keeps size() - 1 below from wrapping
  // round.
  if (m_pAcMeshField == nullptr || m_MeshPlacedArray.empty()) return 0.0;
  if (m_pAcMeshField->getRectangular() != 0) {
    if (staggersInY()) return m_pAcMeshField->getLength();
    // A sheet with its own mesh may differ in size, so one that uses the field's mesh is measured
    // if there is one.
    return getFirstNotModified()->getRealLength();
  }
  // Polygonal: sheets along the row overlap by the lap in Y; across it only the first counts.
  if (!staggersInY()) return m_MeshPlacedArray.front()->getRealLength();
  double length = 0.0;
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray) length += sheet->getRealLength();
  // Each joint loses one lap: three sheets of 5.0 with a lap of 0.5 give 15.0 - 2 * 0.5 = 14.0.
  return length - static_cast<double>(m_MeshPlacedArray.size() - 1) * getMinLapLength(1);
}

// Mirrors getLength with the directions exchanged: staggered in Y, the first sheet gives the
// width; otherwise a rectangular field gives its own width and a polygonal one the sum less the
// laps. Three sheets of 2.4 with a lap of 0.4 give 7.2 - 0.8 = 6.4.
double TRV_CMeshRow::getWidth() const {
  if (m_pAcMeshField == nullptr || m_MeshPlacedArray.empty()) return 0.0;
  if (m_pAcMeshField->getRectangular() != 0) {
    if (staggersInY()) return m_MeshPlacedArray.front()->getRealWidth();
    return m_pAcMeshField->getWidth();
  }
  if (staggersInY()) return m_MeshPlacedArray.front()->getRealWidth();
  double width = 0.0;
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray) width += sheet->getRealWidth();
  return width - static_cast<double>(m_MeshPlacedArray.size() - 1) * getMinLapLength(0);
}

// Falls back to the first sheet if all have their own mesh; the result is null only for an empty
// row.
const TRV_CMeshPlaced* TRV_CMeshRow::getFirstNotModified() const {
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray)
    if (sheet->hasOwnMesh() == 0) return sheet;
  return m_MeshPlacedArray.empty() ? nullptr : m_MeshPlacedArray.front();
}

double TRV_CMeshRow::getTotalNr(const TRV_LabelPair& label) const {
  double total = 0.0;
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray) total += sheet->getTotalNr(label);
  return total;
}

// Array order counts here: each sheet sees the count left by those before it, so the first one to
// enter a new label is the one that shows the size.
int TRV_CMeshRow::correctPM(const AcGiCommonDraw* draw) {
  for (TRV_CMeshPlaced* sheet : m_MeshPlacedArray) sheet->correctPM(draw);
  return 1;
}

// The first sheet speaks for the row, so differing labels further along do not show here;
// wholeRowSameLabel tells whether there are some.
const TRV_CBarMark* TRV_CMeshRow::getExtract() const {
  if (isAStirrup() == 0 || m_MeshPlacedArray.empty()) return nullptr;
  return m_MeshPlacedArray.front()->getExtract();
}

// A failing sheet is reported and the others are still handled, so the numbering follows as far as
// possible. The caller gets eOk in either case.
Acad::ErrorStatus TRV_CMeshRow::subErase(Adesk::Boolean erasing) {
  for (TRV_CMeshPlaced* sheet : m_MeshPlacedArray) {
    const Acad::ErrorStatus es = sheet->subErase(erasing);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), "\\src\\b\\DBX\\nbmeshrwdbx", 894);
  }
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CMeshRow::osnapNode(AcGePoint3dArray& points) const {
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray) {
    const Acad::ErrorStatus es = sheet->osnapNode(points);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), "\\src\\b\\DBX\\nbmeshrwdbx", 1115);
  }
  return Acad::eOk;
}

// The pattern a may itself be a sheet of this row. It is skipped, since changing it midway would
// make the remaining sheets compare with the new state instead of the old.
void TRV_CMeshRow::makeEqual(const TRV_CMeshPlaced& a, const TRV_CMeshPlaced& b) {
  for (TRV_CMeshPlaced* sheet : m_MeshPlacedArray)
    if (sheet != &a && sheet->equal(a) != 0) sheet->makeEqual(b);
}

// An empty row counts as uniform, because front() is reached only inside the loop;
// wholeRowSameType answers 0 for it.
int TRV_CMeshRow::wholeRowSameLabel() const {
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray)
    if (sheet->getLabelSubLabel() != m_MeshPlacedArray.front()->getLabelSubLabel()) return 0;
  return 1;
}

namespace {

// The sheet's mesh type name, "" for a sheet without one.
CString typeName(const TRV_CMeshPlaced& sheet) {
  const TRV_CMesh* mesh = sheet.getMesh();
  return mesh != nullptr ? mesh->getType() : CString();
}

}  // namespace

int TRV_CMeshRow::wholeRowSameType() const {
  if (m_pAcMeshField == nullptr || m_MeshPlacedArray.empty()) return 0;
  if (m_pAcMeshField->getRectangular() == 0) return wholeRowSameTypePoly();
  const CString& fieldType = getMesh().getType();
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray)
    if (typeName(*sheet) != fieldType) return 0;
  return 1;
}

int TRV_CMeshRow::wholeRowSameTypePoly() const {
  if (m_pAcMeshField == nullptr || m_MeshPlacedArray.empty()) return 0;
  const int last = getSize() - 1;
  // The second sheet is the reference when there is one, as the first may be cut. With two sheets
  // the loop below does not run, and the type of the second alone decides.
  const TRV_CMeshPlaced& reference = *m_MeshPlacedArray[last > 0 ? 1 : 0];
  const CString& fieldType = getMesh().getType();
  if (typeName(reference) != fieldType) return 0;
  const bool inY = staggersInY();
  // The full step is the uncut sheet less one lap: 2.4 - 0.4 = 2.0. With the reference at x 1.5,
  // the sheets at index 2 and 3 must then lie at 3.5 and 5.5.
  const double step = (inY ? getMesh().getMaxLength() : getMesh().getMaxWidth()) - getMinLapLength(inY ? 1 : 0);
  const double x0 = reference.getDisplacement().x;
  // The first and the last sheet may be cut by the outline: the sheets between must follow
  // one another at the full step.
  for (int i = 1; i < last; ++i) {
    const TRV_CMeshPlaced& sheet = *m_MeshPlacedArray[i];
    if (typeName(sheet) != fieldType || sheet.getLabelSubLabel() != reference.getLabelSubLabel() ||
        !gl_equal(sheet.getDisplacement().y, 0.0, GL_EPS))
      return 0;
    // Index 1 is the reference itself, so spacing is tested from index 2 on. Measuring from x0
    // rather than from the neighbour keeps small deviations from adding up.
    if (i >= 2 && !gl_equal(sheet.getDisplacement().x, x0 + (i - 1) * step, GL_EPS)) return 0;
  }
  return 1;
}

// Adds to the counts passed in without clearing them, so several rows can be summed in one map.
// Sub-labels are not told apart.
void TRV_CMeshRow::getAllPositions(std::map<CString, int>& count) const {
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray)
    if (!sheet->getLabel().IsEmpty()) ++count[sheet->getLabel()];
}

// A marker of -1 takes every sheet. The result is 1 even if nothing matches, so callers have to
// look at the set.
int TRV_CMeshRow::findGSMarker(std::set<const TRV_CMeshPlaced*>& found, long marker) const {
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray)
    if (marker == -1 || sheet->getGSMarker() == marker) found.insert(sheet);
  return 1;
}

// Corners 0 and 1 come from the first sheet, 2 and 3 from the last, which spans the whole row; a
// nonzero front keeps all four on the first sheet. An empty row or a k outside 0 to 3 gives the
// world origin, which looks like a real point.
AcGePoint3d TRV_CMeshRow::getCornerPt(TRV_CNBEnums::CornerPT k, int front) const {
  if (m_MeshPlacedArray.empty() || k < 0 || k > 3) return AcGePoint3d::kOrigin;
  const TRV_CMeshPlaced* sheet = k < 2 || front != 0 ? m_MeshPlacedArray.front() : m_MeshPlacedArray.back();
  return sheet->getCornerPt(k);
}

// Counts the row's own text blocks as well as those of its sheets, for the viewport being drawn.
int TRV_CMeshRow::getAdditionalTextBlockGrips(const AcGiCommonDraw* draw) const {
  int grips = getTextBlockVecs(draw).numberOfNeededVecs();
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray) grips += sheet->getTextBlockVecs(draw).numberOfNeededVecs();
  return grips;
}

// ---- the sheets ----

void TRV_CMeshRow::copyPlacedArray(const std::vector<TRV_CMeshPlaced*>& sheets) {
  // Appends to what is there, which is why assignment empties the array first.
  m_MeshPlacedArray.reserve(m_MeshPlacedArray.size() + sheets.size());
  for (const TRV_CMeshPlaced* sheet : sheets) {
    auto* copy = new TRV_CMeshPlaced(*sheet);
    copy->setMeshRow(this);
    m_MeshPlacedArray.push_back(copy);
  }
}

void TRV_CMeshRow::deletePlacedArray() {
  for (TRV_CMeshPlaced* sheet : m_MeshPlacedArray) delete sheet;
  // Clearing matters when the row lives on, as in assignment: the deleted pointers must not be
  // visited again.
  m_MeshPlacedArray.clear();
}

// Shrinks and grows at the end, so the remaining sheets keep their addresses and data. Pointers to
// removed sheets become invalid, and new sheets start with default values.
void TRV_CMeshRow::resize(unsigned n) {
  while (m_MeshPlacedArray.size() > n) {
    delete m_MeshPlacedArray.back();
    m_MeshPlacedArray.pop_back();
  }
  while (m_MeshPlacedArray.size() < n) {
    m_MeshPlacedArray.push_back(new TRV_CMeshPlaced());
    m_MeshPlacedArray.back()->setMeshRow(this);
  }
}

// Yields 1 only for a stirrup row of at least two sheets in which some label differs from the
// first; labels A, A, B qualify, a single sheet does not.
int getOldStirrupSplit(int isStirrup, const std::vector<TRV_CMeshPlaced*>& sheets) {
  if (isStirrup == 0 || sheets.size() < 2) return 0;
  bool split = false;
  for (std::size_t i = 1; i < sheets.size() && !split; ++i)
    split = sheets[i]->getLabelSubLabel() != sheets.front()->getLabelSubLabel();
  if (!split) return 0;
  static TRV_CDocData<int> s_Hinted(0);
  int& hinted = s_Hinted.get();
  if (hinted == 0) {
    // Set before the message goes out, so later calls that find the flag set return 1 without
    // repeating the hint.
    hinted = 1;
    trvBeep << trvLoadString(321,
                             "Die St\xFC"
                             "ckzahlermittlung der B\xFC"
                             "gelmatten hat sich in der vorliegenden Version gegen\xFC"
                             "ber der Version mit der diese Zeichnung erstellt wurde ge\xE4"
                             "ndert. Bei \xC4"
                             "nderungen wird die neue Funktionalit\xE4"
                             "t angewandt. N\xE4"
                             "here Informationen dazu finden Sie in der Hilfe bzw. im Handbuch")
            << kTrvHintBox;
  }
  return 1;
}

// Sheets are numbered from 1 in the output, so index 0 appears as number 1.
TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMeshRow& row) {
  stream << "\n" << trvLoadString(10624, "Versetzungsvektor") << ":  " << row.getDisplacement();
  stream << "\n" << trvLoadString(10625, "Verlegte Matten") << ":   ";
  for (int i = 0; i < row.getSize(); ++i)
    stream << "\n" << trvLoadString(10626, "Verlegte Matte Nr.") << ":  " << i + 1 << *row[i];
  return stream;
}
