// The bar-mark grid: construction, the drawing's grids of each kind, the cell layout and the
// consistency test.
#include "TRV_CBMGrid.h"

#include <cmath>
#include <memory>

#include "AcDbSymbolTableRecord.h"
#include "AcDbHostApplicationServices.h"
#include "AcGePoint2d.h"
#include "CString.h"
#include "TRV_CBarMark.h"
#include "TRV_CDocData.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CModuleState.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_checkscope.h"
#include "trv_modelservices.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_utilities.h"

// Turns the number of positions in a drawing into grid cells and keeps, per document, which grid
// object stands for each kind. Counts flow from the position managers through getNrOfExtracts into
// the registering constructor, which derives the row length, and into getNrOfExtents, which splits
// them into rows. The two holders are the shared state: the registering constructor, the setters
// and settleDrawing fill them, and the destructor empties them. A lookup by mark runs
// settleDrawing first, so that it does not depend on a grid having been drawn before.
HOST_RX_DEFINE_MEMBERS(TRV_CBMGrid);
HOST_RX_DEFINE_RXINIT(TRV_CBMGrid, AcDbEntity, 25, 76, 0, "TRV_B_BARMARK_GRID", "VEDEDERI_ROD");

// Bound as a reference, so setVPCorrect writes straight into the variable of TRV_CModuleState.
double& TRV_CBMGrid::ms_VPCorrect = TRV_CModuleState::ms_BMGridVPCorrect;
TRV_CBMGrid2ARX* TRV_CBMGrid::ms_pProtExt = nullptr;
void* TRV_CBMGrid::ms_pBMGridContextMenu = nullptr;
TRV_CBMGrid::Holder TRV_CBMGrid::ms_pBMGridRCMDI TRV_INIT_RC_GLOBAL(17);
TRV_CBMGrid::Holder TRV_CBMGrid::ms_pBMGridSMMDI TRV_INIT_RC_GLOBAL(18);

namespace {

bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CBMGrid::kSource, line);
}

// The number of labels in a manager, walked with its cursor, which is put back afterwards.
template <class T>
int countLabels(TRV_CPM<T>& manager) {
  int labels = 0;
  // Label 0 ends the walk: labels 3, 5, 9 and then 0 count as three.
  for (manager.start(); manager.nextLabel() != 0;) ++labels;
  manager.restore();
  return labels;
}

}  // namespace

int getNrOfExtracts(TRV_CBMGrid::GRID_TYPE gridType) {
  if (gridType == TRV_CBMGrid::kGridRC) return countLabels(*trv_RcEnginePM()) + countLabels(*trv_getNSPM());
  TRV_CPM<TRV_CMeshBarBase>& manager = *trv_getPM();
  int labels = 0;
  for (manager.start(); manager.nextLabel() != 0;) {
    const TRV_CMeshBarBase* position = manager.current();
    // A label whose position is null or holds no bar mark gets no cell: five labels, two of them
    // without a mark, count as three.
    if (position != nullptr && static_cast<const TRV_CBarMark*>(*position) != nullptr) ++labels;
  }
  manager.restore();
  return labels;
}

// ---- construction ----

TRV_CBMGrid::TRV_CBMGrid() = default;

TRV_CBMGrid::TRV_CBMGrid(GRID_TYPE gridType, const AcGePoint3d& insertPt, int registerFlag)
    : m_InsertPt(insertPt), m_GridType(gridType) {
  if (registerFlag != 0) {
    // Replaces whatever the holder had for the working drawing, without asking about it.
    holderOf(m_GridType).get() = this;
    // Square for the positions there are now; later positions only add rows.
    const double side = std::ceil(std::sqrt(static_cast<double>(getNrOfExtracts(m_GridType))));
    // Ten positions give ceil(3.16) = 4 cells in a row; nine or fewer give 3. The upper bound
    // keeps the value within the 16 bits of the member.
    m_NrInOneRow = static_cast<Adesk::Int16>(side < 3.0 ? 3.0 : std::fmin(side, 32767.0));
  } else {
    // The row length stays at -1 on this path, for which getNrOfExtents gives no cells.
    calcIsInABlock();
  }
}

TRV_CBMGrid::~TRV_CBMGrid() {
  // Both holders are searched whatever m_GridType says, because the setters file a grid without
  // checking its kind.
  ms_pBMGridRCMDI.forget(this);
  ms_pBMGridSMMDI.forget(this);
}

void TRV_CBMGrid::Holder::forget(const TRV_CBMGrid* grid) {
  if (m_pMap == nullptr) return;
  // Every document's entry is looked at, not just the working drawing's. Entries are set to null
  // and not removed, so the walk over the map stays valid.
  for (auto& entry : *m_pMap)
    if (entry.second == grid) entry.second = nullptr;
}

int TRV_CBMGrid::calcIsInABlock() {
  if (const char* block = trv_BlockTable(this)) {
    const CString name(block);
    m_IsInABlock = name.CompareNoCase("*Model_Space") != 0 && name.CompareNoCase("*Paper_Space") != 0 ? 1 : 0;
  }
  return m_IsInABlock;
}

// ---- cells ----

void TRV_CBMGrid::getNrOfExtents(int& fullRows, int& rest) const {
  fullRows = 0;
  rest = 0;
  // A row length below 1 (-1: not set) has no cells; it is never divided by.
  if (m_NrInOneRow < 1) return;
  // With a row length of 4, eleven positions give 2 full rows and a rest of 3, twelve give 3 and
  // 0, and none gives 0 and 1, the single cell of an empty grid.
  int cells = getNrOfExtracts(m_GridType);
  if (cells == 0) cells = 1;
  fullRows = cells / m_NrInOneRow;
  rest = cells % m_NrInOneRow;
}

void TRV_CBMGrid::getCoordinatesCellNr(int cellNr, AcGePoint3d corners[2]) const {
  corners[0] = corners[1] = m_InsertPt;
  if (m_NrInOneRow < 1) return;
  const AcGePoint2d& cell = TRV_CRcParam::instance(database())->getBMGridCell();
  // Rows count from 1 here because the lower edge of the first row already lies one cell height
  // below the insertion point. With 4 cells in a row, cell 5 has row 2 and column 1: its lower
  // left is (x, -2y) and its upper right (2x, -y) from the insertion point.
  const int row = cellNr / m_NrInOneRow + 1;
  const int column = cellNr % m_NrInOneRow;
  corners[0] = m_InsertPt + AcGeVector3d(column * cell.x, -row * cell.y, 0.0);
  corners[1] = corners[0] + AcGeVector3d(cell.x, cell.y, 0.0);
}

// ---- the drawing's grids ----

TRV_CBMGrid::Holder& TRV_CBMGrid::holderOf(GRID_TYPE gridType) {
  return gridType == kGridSM ? ms_pBMGridSMMDI : ms_pBMGridRCMDI;
}

void TRV_CBMGrid::settleDrawing(AcDbDatabase* db) {
  if (db == nullptr || db != acdbHostApplicationServices()->workingDatabase()) return;
  static TRV_CDocData<int> settled(0);
  int& done = settled.get(db);
  if (done != 0) return;
  // Set before the walk, so that a call coming back here while objects are opened or marks
  // corrected returns at once.
  done = 1;
  TRV_DAVTransactionManager scope(db);
  auto* modelSpace = trvGetObject<AcDbBlockTableRecord>(scope, db->modelSpaceId(), AcDb::kForRead);
  if (modelSpace == nullptr) return;
  AcDbBlockTableRecordIterator* made = nullptr;
  if (modelSpace->newIterator(made) != Acad::eOk || made == nullptr) return;
  const std::unique_ptr<AcDbBlockTableRecordIterator> it(made);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) != Acad::eOk) continue;
    AcDbObject* object = nullptr;
    if (scope.getObject(object, id, AcDb::kForRead) != Acad::eOk || object == nullptr || object->isErased()) continue;
    if (auto* grid = TRV_CBMGrid::cast(object)) {
      // As its own first draw would: a grid of model space that no other grid precedes.
      TRV_CBMGrid*& held = holderOf(grid->m_GridType).get(db);
      // The first grid of a kind in model space order wins, and one already held stays. A further
      // grid is left alone here; settleHolder deals with it when it draws.
      if (held == nullptr && !grid->isNewObject()) held = grid;
    } else if (auto* mark = TRV_CBarMark::cast(object)) {
      // As its own first draw would: a mark with views takes its place among the positions.
      if (mark->getNrOfViews() > 0) mark->correctPM(TRUE);
    }
  }
}

const TRV_CBMGrid* TRV_CBMGrid::getBMGrid(const TRV_CBarMark* mark) {
  if (mark == nullptr) return nullptr;
  // Does nothing for a drawing other than the working one; the holder is then read as it stands.
  settleDrawing(mark->database());
  return holderOf(mark->isAStirrup() != 0 ? kGridSM : kGridRC).get(mark->database());
}

const TRV_CBMGrid* TRV_CBMGrid::getBMGrid(const TRV_CRcBMView* view) {
  return view != nullptr ? getBMGrid(trvBMViewServices().getBarMark(*view)) : nullptr;
}

TRV_CBMGrid* TRV_CBMGrid::liveGridOf(GRID_TYPE gridType) {
  // A reference into the holder, so setting it to null below also clears the holder's entry.
  TRV_CBMGrid*& held = holderOf(gridType).get();
  if (held != nullptr && held->isErased()) held = nullptr;
  return held;
}

const TRV_CBMGrid* TRV_CBMGrid::getBMGridRC() { return liveGridOf(kGridRC); }
const TRV_CBMGrid* TRV_CBMGrid::getBMGridSM() { return liveGridOf(kGridSM); }

TRV_CBMGrid* TRV_CBMGrid::openGridOf(GRID_TYPE gridType) {
  const TRV_CBMGrid* held = holderOf(gridType).get();
  if (held == nullptr) return nullptr;
  TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
  // The held pointer only supplies the object id; the grid is opened anew through it.
  return trvGetObject<TRV_CBMGrid>(scope, held->objectId(), AcDb::kForWrite);
}

TRV_CBMGrid* TRV_CBMGrid::getBMGridRCNc() { return openGridOf(kGridRC); }
TRV_CBMGrid* TRV_CBMGrid::getBMGridSMNc() { return openGridOf(kGridSM); }
void TRV_CBMGrid::setBMGridRC(TRV_CBMGrid* grid) { ms_pBMGridRCMDI.get() = grid; }
void TRV_CBMGrid::setBMGridSM(TRV_CBMGrid* grid) { ms_pBMGridSMMDI.get() = grid; }

// ---- consistency ----

void TRV_CBMGrid::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope running(s_CheckRunning);
  if (!running.runs()) return;
  assertThat(m_NrInOneRow >= 1 || m_NrInOneRow == -1, "m_NrInOneRow >= 1 || m_NrInOneRow == -1", __LINE__);
  assertThat(m_GridType == kGridRC || m_GridType == kGridSM, "m_GridType == kGridRC || m_GridType == kGridSM",
             __LINE__);
  const AcGePoint2d& sizeGridCell = TRV_CRcParam::instance(database())->getBMGridCell();
  assertThat(sizeGridCell.x > 0. && sizeGridCell.y > 0., "sizeGridCell.x > 0. && sizeGridCell.y > 0.", __LINE__);
  const TRV_CBMGrid* rc = ms_pBMGridRCMDI.get();
  const TRV_CBMGrid* sm = ms_pBMGridSMMDI.get();
  // Both may be null, but one object must not stand for both kinds; the setters would accept that.
  assertThat(rc == nullptr || sm == nullptr || rc != sm, "pBMGridRC != pBMGridSM", __LINE__);
}
