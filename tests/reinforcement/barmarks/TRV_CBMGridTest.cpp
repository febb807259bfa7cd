// The bar-mark grid: its registration, the drawing's grids of each kind, the cells and lines
// it draws for the positions of the drawing, the duplicate test at draw time, the host
// operations with and without the companion, and its records.
#include "TRV_CBMGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbSymbolTable.h"
#include "BarMarkValueFixture.h"
#include "ClassRegistration.h"
#include "DrawingEntities.h"
#include "HostDwgItemFiler.h"
#include "HostCommandLine.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"
#include "SymbolTableRecords.h"
#include "TRV_CBarMark.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CPM.h"
#include "TRV_CRcParam.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_checkscope.h"
#include "trv_meshfunctions.h"
#include "trv_recorditems.h"

using namespace recorditems;

namespace {

struct Line {
  AcGePoint3d from, to;
};

class BMGrid : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    TRV_CBMGrid::rxInit();
    // The capture contexts of the geometric queries, as the base library registers them.
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    TRV_CRcParam::instanceNc()->setBMGridCell(AcGePoint2d(2.5, 1.5));
  }
  void TearDown() override {
    // The marks leave the working drawing's managers while it is still the working one.
    m_Marks.clear();
    BarMarkValueFixture::TearDown();
  }

  // n labelled positions in the drawing: bar marks, or stirrup-mesh marks in the mesh-bar
  // manager.
  void addPositions(int n, bool stirrupMesh = false) {
    for (int i = 0; i < n; ++i) {
      auto mark = std::make_unique<TRV_CBarMark>();
      const CString label(std::to_string(m_Marks.size() + 1).c_str());
      mark->setLabelSubLabel({label, ""});
      if (stirrupMesh) {
        mark->setSMTypeDBX("Q188A");
        trv_getPM()->add(mark.get());
      } else {
        trv_RcEnginePM()->add(mark.get());
      }
      m_Marks.push_back(std::move(mark));
    }
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // The lines the grid draws into a plain draw, each as its two ends.
  static std::vector<Line> drawnLines(TRV_CBMGrid& grid, bool dragging = false) {
    HostRecordingViewportDraw draw;
    draw.settings.dragging = dragging;
    grid.commonDraw(&draw);
    std::vector<Line> lines;
    for (const HostDrawRecord& record : draw.records()) {
      EXPECT_EQ(record.kind, HostDrawPrimitive::kPolyline);
      EXPECT_EQ(record.points.size(), 2u);
      if (record.points.size() == 2) lines.push_back({record.points[0], record.points[1]});
    }
    return lines;
  }

  // A record in both formats: version, point, row length, type (written when given), the
  // reserved byte and the end marker.
  // The entity part is a plain entity's, or the one given.
  template <typename Filer>
  static void writeGridRecord(Filer& filer, long version, const AcGePoint3d& point, I16 row, const I16* type,
                              const char* subclass = "TRV_CBMGridGrid", const AcDbEntity* entity = nullptr) {
    AcDbEntity plain;
    if (entity == nullptr) entity = &plain;
    if constexpr (std::is_same_v<Filer, HostDxfItemFiler>) {
      entity->AcDbEntity::dxfOutFields(&filer);
      filer.writeString(AcDb::kDxfSubclass, subclass);
      filer.writeInt32(trvDxfCode(90), static_cast<I32>(version));
      filer.writePoint3d(trvDxfCode(10), point);
      filer.writeInt16(trvDxfCode(70), row);
      if (type != nullptr) filer.writeInt16(trvDxfCode(70), *type);
      filer.writeBinaryChunk(trvDxfCode(310), {1, const_cast<char*>("\0")});
      filer.writeInt32(trvDxfCode(90), 48664173);
      filer.rewind();
    } else {
      entity->AcDbEntity::dwgOutFields(&filer);
      filer.writeInt32(static_cast<I32>(version));
      filer.writePoint3d(point);
      filer.writeInt16(row);
      if (type != nullptr) filer.writeInt16(*type);
      filer.writeBChunk({1, const_cast<char*>("\0")});
      filer.writeInt32(48664173);
    }
  }

  // A grid with the row length for the drawing's positions that the drawing does not hold
  // yet, as one read from a file.
  static TRV_CBMGrid* unheldGrid(const AcGePoint3d& insertPt) {
    auto* grid = new TRV_CBMGrid(TRV_CBMGrid::kGridRC, insertPt, 1);
    TRV_CBMGrid::setBMGridRC(nullptr);
    return grid;
  }

  std::vector<std::unique_ptr<TRV_CBarMark>> m_Marks;
};

bool sameLine(const Line& a, const Line& b) {
  return a.from.isEqualTo(b.from) && a.to.isEqualTo(b.to);
}

void expectLines(const std::vector<Line>& drawn, const std::vector<Line>& expected) {
  ASSERT_EQ(drawn.size(), expected.size());
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(sameLine(drawn[i], expected[i]))
        << "line " << i << ": (" << drawn[i].from.x << "," << drawn[i].from.y << ")-(" << drawn[i].to.x << ","
        << drawn[i].to.y << ")";
}

AcGePoint3d pt(double x, double y) { return AcGePoint3d(x, y, 0.0); }

// ---- registration and construction ----

TEST_F(BMGrid, RegistersAsTheModuleNamesItAndStartsUnset) {
  testsupport::expectClassRegistration(
      TRV_CBMGrid::desc(), {"TRV_CBMGrid", "AcDbEntity", "TRV_B_BARMARK_GRID", "VEDEDERI_ROD", 25, 76, 0});
  TRV_CBMGrid plain;
  EXPECT_EQ(plain.getNrInOneRow(), -1);
  EXPECT_EQ(plain.getGridType(), TRV_CBMGrid::kGridRC);
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), nullptr);
  EXPECT_EQ(TRV_CBMGrid::getVPCorrect(), 1.0);
}

TEST_F(BMGrid, ARegisteringGridTakesTheSquareRowLengthOfThePositionsAtLeastThree) {
  struct Case {
    int positions;
    int row;
  };
  for (const Case& c : {Case{0, 3}, Case{4, 3}, Case{5, 3}, Case{10, 4}, Case{17, 5}}) {
    SCOPED_TRACE(c.positions);
    m_Marks.clear();
    addPositions(c.positions);
    TRV_CBMGrid grid(TRV_CBMGrid::kGridRC, pt(0, 0), 1);
    EXPECT_EQ(grid.getNrInOneRow(), c.row);
    EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), &grid);
  }
  // A grid that goes leaves its holder.
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), nullptr);
}

TEST_F(BMGrid, TheStirrupMeshGridCountsOnlyTheBarMarksOfTheMeshBarManager) {
  addPositions(2);
  addPositions(5, true);
  EXPECT_EQ(getNrOfExtracts(TRV_CBMGrid::kGridRC), 2);
  EXPECT_EQ(getNrOfExtracts(TRV_CBMGrid::kGridSM), 5);
  TRV_CBMGrid rc(TRV_CBMGrid::kGridRC, pt(0, 0), 1);
  TRV_CBMGrid sm(TRV_CBMGrid::kGridSM, pt(0, 10), 1);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(m_Marks[0].get()), &rc);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(m_Marks[2].get()), &sm);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(static_cast<const TRV_CBarMark*>(nullptr)), nullptr);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(static_cast<const TRV_CRcBMView*>(nullptr)), nullptr);
  EXPECT_EQ(TRV_CBMGrid::getBMGridSM(), &sm);
}

// ---- cells and drawing ----

TEST_F(BMGrid, FivePositionsDrawAFullRowOfThreeAndALastRowOfTwo) {
  addPositions(5);
  companion::InstalledGrid grid2arx;
  auto* grid = new TRV_CBMGrid(TRV_CBMGrid::kGridRC, pt(0, 0), 1);
  append(grid);
  int full = -1, rest = -1;
  grid->getNrOfExtents(full, rest);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(rest, 2);
  // The full row: its top and bottom, then four verticals after the top; the last row: its
  // bottom and three verticals drawn upwards.
  expectLines(drawnLines(*grid), {{pt(0, 0), pt(7.5, 0)},
                                  {pt(0, 0), pt(0, -1.5)},
                                  {pt(2.5, 0), pt(2.5, -1.5)},
                                  {pt(5, 0), pt(5, -1.5)},
                                  {pt(7.5, 0), pt(7.5, -1.5)},
                                  {pt(0, -1.5), pt(7.5, -1.5)},
                                  {pt(0, -3), pt(5, -3)},
                                  {pt(0, -3), pt(0, -1.5)},
                                  {pt(2.5, -3), pt(2.5, -1.5)},
                                  {pt(5, -3), pt(5, -1.5)}});
  // The companion hears of the last row's lower right and upper right corners and of the
  // insertion point.
  ASSERT_EQ(grid2arx.points.size(), 3u);
  EXPECT_TRUE(grid2arx.points[0].isEqualTo(pt(5, -3)));
  EXPECT_TRUE(grid2arx.points[1].isEqualTo(pt(2.5, -1.5)));
  EXPECT_TRUE(grid2arx.points[2].isEqualTo(pt(0, 0)));
  // Not while dragging.
  grid2arx.points.clear();
  EXPECT_EQ(drawnLines(*grid, true).size(), 10u);
  EXPECT_TRUE(grid2arx.points.empty());

  AcGePoint3d corners[2];
  grid->getCoordinatesCellNr(4, corners);
  EXPECT_TRUE(corners[0].isEqualTo(pt(2.5, -3)));
  EXPECT_TRUE(corners[1].isEqualTo(pt(5, -1.5)));
}

TEST_F(BMGrid, TenPositionsInRowsOfFourAndAnEmptyDrawingAsOneCell) {
  addPositions(10);
  TRV_CBMGrid ten(TRV_CBMGrid::kGridRC, pt(1, 1), 1);
  const std::vector<Line> lines = drawnLines(ten);
  // Three horizontals of four cells and five verticals per full row; the last row of two
  // cells has its bottom line and three verticals.
  ASSERT_EQ(lines.size(), 3u + 2u * 5u + 1u + 3u);
  EXPECT_TRUE(sameLine(lines[12], {pt(1, -2), pt(11, -2)}));
  EXPECT_TRUE(sameLine(lines[13], {pt(1, -3.5), pt(6, -3.5)}));

  m_Marks.clear();
  TRV_CBMGrid empty(TRV_CBMGrid::kGridSM, pt(0, 0), 1);
  expectLines(drawnLines(empty), {{pt(0, 0), pt(2.5, 0)},
                                  {pt(0, -1.5), pt(2.5, -1.5)},
                                  {pt(0, -1.5), pt(0, 0)},
                                  {pt(2.5, -1.5), pt(2.5, 0)}});
}

TEST_F(BMGrid, ARowLengthBelowOneHasNoCellsAndDrawsNothing) {
  addPositions(4);
  for (I16 row : {I16(-1), I16(0), I16(-7)}) {
    SCOPED_TRACE(row);
    HostDwgItemFiler dwg;
    const I16 type = 0;
    writeGridRecord(dwg, 807, pt(3, 4), row, &type);
    TRV_CBMGrid grid;
    ASSERT_EQ(grid.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(grid.getNrInOneRow(), row);  // kept as stored
    int full = -1, rest = -1;
    grid.getNrOfExtents(full, rest);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(rest, 0);
    EXPECT_TRUE(drawnLines(grid).empty());
    AcGePoint3d corners[2];
    grid.getCoordinatesCellNr(2, corners);
    EXPECT_TRUE(corners[0].isEqualTo(pt(3, 4)) && corners[1].isEqualTo(pt(3, 4)));
  }
  // An unset insertion point draws nothing either.
  TRV_CBMGrid unset(TRV_CBMGrid::kGridRC, pt(-3.4028234663852886e38, 0), 1);
  EXPECT_TRUE(drawnLines(unset).empty());
}

TEST_F(BMGrid, TheViewInterfacesVetoStopsTheDrawingAndTheLinesTakeTheGridsOwnTraits) {
  addPositions(1);
  TRV_CBMGrid grid(TRV_CBMGrid::kGridRC, pt(0, 0), 1);
  grid.setColorIndex(3);
  HostRecordingViewportDraw draw;
  grid.commonDraw(&draw);
  ASSERT_FALSE(draw.records().empty());
  EXPECT_EQ(draw.records()[0].traits.color, 3);
  EXPECT_EQ(draw.records()[0].traits.lineTypeScale, 1.0);
  EXPECT_EQ(draw.records()[0].subEntityMarker, -1);

  companion::InstalledViewObject views;
  views.veto = 1;
  EXPECT_TRUE(drawnLines(grid).empty());
}

TEST_F(BMGrid, WhileALayoutLoadsTheGridWaitsAndItsExtentsAreItsCells) {
  addPositions(1);
  auto* grid = unheldGrid(pt(1, 1));
  append(grid);
  m_db->setTilemode(Adesk::kFalse);
  HostRecordingViewportDraw waiting;
  grid->viewportDraw(&waiting);
  EXPECT_TRUE(waiting.records().empty());
  m_db->setTilemode(Adesk::kTrue);
  HostRecordingViewportDraw drawn;
  grid->viewportDraw(&drawn);
  EXPECT_EQ(drawn.records().size(), 4u);

  AcDbExtents extents;
  ASSERT_EQ(grid->getGeomExtents(extents), Acad::eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(1, -0.5, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(3.5, 1, 0)));
  companion::InstalledViewObject views;
  views.currentCommandName = "3DORBIT";
  AcDbExtents untouched;
  EXPECT_EQ(grid->getGeomExtents(untouched), Acad::eOk);
  EXPECT_TRUE(untouched.minPoint().x > untouched.maxPoint().x);
}

// ---- the drawing's grid of each kind ----

TEST_F(BMGrid, AReadGridRegistersAtItsFirstDrawAndASecondOneOfItsKindGoesWithTheCompanion) {
  addPositions(2);
  auto* first = unheldGrid(pt(0, 0));
  auto* second = unheldGrid(pt(20, 0));
  append(first);
  append(second);
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), nullptr);
  EXPECT_FALSE(drawnLines(*first).empty());
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), first);

  // Without the companion the second grid only stops drawing.
  EXPECT_TRUE(drawnLines(*second).empty());
  EXPECT_FALSE(second->isErased());
  {
    companion::InstalledGrid grid2arx;
    EXPECT_TRUE(drawnLines(*second).empty());
    EXPECT_EQ(grid2arx.count("subErase"), 1);
  }
  EXPECT_TRUE(second->isErased());
  // An erased held grid is forgotten; the next grid to draw takes its place.
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, first->objectId(), AcDb::kForWrite), Acad::eOk);
  {
    companion::InstalledGrid grid2arx;
    ASSERT_EQ(opened->erase(), Acad::eOk);
  }
  opened->close();
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), nullptr);
  auto* third = unheldGrid(pt(40, 0));
  append(third);
  EXPECT_FALSE(drawnLines(*third).empty());
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), third);
  // The open form of the held grid, within the caller's transaction.
  TRV_DAVTransactionManager scope(m_db);
  TRV_CBMGrid* open = TRV_CBMGrid::getBMGridRCNc();
  ASSERT_EQ(open, third);
  EXPECT_TRUE(open->isWriteEnabled());
  EXPECT_EQ(TRV_CBMGrid::getBMGridSMNc(), nullptr);
}

// What a mark's views draw must not depend on whether the host drew the grid before them:
// the first question for a mark's grid takes in the drawing's grid as its own draw would.
TEST_F(BMGrid, AMarksGridIsKnownBeforeTheGridHasDrawn) {
  auto* grid = unheldGrid(pt(0, 0));
  append(grid);
  auto* mark = new TRV_CBarMark();
  mark->setLabelSubLabel({"1", ""});
  append(mark);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(mark), grid);
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), grid);
  EXPECT_EQ(TRV_CBMGrid::getBMGridSM(), nullptr);
}

// Saved or measured before its marks have drawn, a grid still has a cell for each of them.
TEST_F(BMGrid, AGridCountsTheMarksOfItsDrawingThatHaveNotDrawnYet) {
  auto* grid = unheldGrid(pt(0, 0));
  append(grid);
  for (const char* label : {"1", "2"}) {
    auto* mark = new TRV_CBarMark();
    mark->setLabelSubLabel({label, ""});
    const AcDbObjectId markId = append(mark);
    auto* view = new TRV_CRcBMView(TRV_CViewObject::kOrig_BM);
    view->setBarMarkId(markId);
    append(view);
    ASSERT_EQ(mark->addViewDBX(view), 1);
  }
  // Two cells of a row of three: the top and bottom lines and three verticals.
  expectLines(drawnLines(*grid), {{pt(0, 0), pt(5, 0)},
                                  {pt(0, -1.5), pt(5, -1.5)},
                                  {pt(0, -1.5), pt(0, 0)},
                                  {pt(2.5, -1.5), pt(2.5, 0)},
                                  {pt(5, -1.5), pt(5, 0)}});
}

// A request to redraw a grid marks the held grid of its kind changed, so that the host draws
// it again; UNDO and REDO only store the request.
TEST_F(BMGrid, ARedrawRequestMarksTheHeldGridOfItsKindChanged) {
  append(new TRV_CBMGrid(TRV_CBMGrid::kGridRC, pt(0, 0), 1));
  // The change is seen within the caller's transaction, before the grid closes.
  auto markedAfter = [](const std::function<void()>& request) {
    TRV_DAVTransactionManager scope(acdbHostApplicationServices()->workingDatabase());
    TRV_CBMGrid* grid = TRV_CBMGrid::getBMGridRCNc();
    grid->recordGraphicsModified(false);
    request();
    return grid->isGraphicsModified();
  };
  EXPECT_FALSE(markedAfter([] { TRV_CBarMark::setGridToBeRedrawnRC(false); }));
  EXPECT_FALSE(markedAfter([] { TRV_CBarMark::setGridToBeRedrawnSM(true); }));
  EXPECT_FALSE(markedAfter([] {
    TRV_DAVTransactionManager::setUndoRedoActiveFlag("UNDO");
    TRV_CBarMark::setGridToBeRedrawnRC(true);
    TRV_DAVTransactionManager::setUndoRedoActiveFlag(nullptr);
  }));
  EXPECT_TRUE(TRV_CBarMark::getGridToBeRedrawnRC());
  EXPECT_TRUE(markedAfter([] { TRV_CBarMark::setGridToBeRedrawnRC(true); }));
  TRV_CBarMark::setGridToBeRedrawnRC(false);
  TRV_CBarMark::setGridToBeRedrawnSM(false);
}

TEST_F(BMGrid, AGridInABlockNeitherRegistersNorTakesPartInTheDuplicateTest) {
  addPositions(1);
  const AcDbObjectId blockId = testsupport::addSymbolTableRecord<AcDbBlockTable, AcDbBlockTableRecord>(m_db, "GRIDBLOCK");
  auto* inBlock = unheldGrid(pt(0, 0));
  testsupport::appendEntityId(blockId, inBlock);
  EXPECT_EQ(inBlock->calcIsInABlock(), 1);
  EXPECT_FALSE(drawnLines(*inBlock).empty());
  EXPECT_EQ(TRV_CBMGrid::getBMGridRC(), nullptr);

  // A held grid in a block gives way to the grid in model space that meets it.
  auto* model = unheldGrid(pt(0, 0));
  append(model);
  TRV_CBMGrid::setBMGridRC(inBlock);
  inBlock->setIsInABlock(0);
  EXPECT_EQ(model->calcIsInABlock(), 0);
  companion::InstalledGrid grid2arx;
  EXPECT_FALSE(drawnLines(*model).empty());
  EXPECT_TRUE(inBlock->isErased());
  EXPECT_FALSE(model->isErased());
}

// ---- host operations ----

TEST_F(BMGrid, EditingIsTheCompanionsAndWithoutItTheGridStaysAsItIs) {
  auto* grid = new TRV_CBMGrid(TRV_CBMGrid::kGridRC, pt(0, 0), 0);
  append(grid);
  AcDbVoidPtrArray pieces;
  AcGePoint3dArray points;
  AcDbIntArray modes, ids;
  AcDbGripDataPtrArray grips;
  const AcGeVector3d offset(1, 0, 0);
  EXPECT_EQ(grid->explode(pieces), static_cast<Acad::ErrorStatus>(159));
  EXPECT_EQ(grid->transformBy(AcGeMatrix3d::translation(offset)), Acad::eOk);
  EXPECT_EQ(grid->getGripPoints(grips, 1.0, 3, AcGeVector3d::kZAxis, 0), Acad::eOk);
  EXPECT_EQ(grid->getGripPoints(points, modes, ids), Acad::eOk);
  EXPECT_EQ(grid->getStretchPoints(points), Acad::eOk);
  EXPECT_EQ(grid->moveStretchPointsAt(AcDbIntArray(), offset), Acad::eOk);
  EXPECT_TRUE(grips.isEmpty());
  EXPECT_TRUE(points.isEmpty());
  AcDbEntity* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, grid->objectId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(opened->erase(), Acad::eCannotBeErasedByCaller);
  opened->close();
  EXPECT_TRUE(grid->isPlanar());

  companion::InstalledGrid grid2arx;
  grid->explode(pieces);
  grid->transformBy(AcGeMatrix3d::translation(offset));
  grid->getStretchPoints(points);
  AcDbIntArray indices;
  indices.append(2);
  grid->moveStretchPointsAt(indices, offset);
  grid->moveStretchPointsAt(indices, AcGeVector3d());  // no move: not forwarded
  EXPECT_EQ(grid2arx.calls(), (std::vector<std::string>{"explode", "transformBy", "getGripPoints", "moveGripPointsAt"}));
  EXPECT_EQ(grid2arx.movedIndices.length(), 1);
}

TEST_F(BMGrid, DuringBreakEveryOtherClosestPointQuestionWarnsAndAnswersTheInsertionPoint) {
  companion::InstalledViewObject views;
  views.currentCommandName = "BREAK";
  auto* grid = new TRV_CBMGrid(TRV_CBMGrid::kGridRC, pt(2, 3), 0);
  append(grid);
  host::CommandLineCapture output;
  std::vector<bool> warned;
  for (int i = 0; i < 4; ++i) {
    output.clear();
    AcGePoint3d closest;
    EXPECT_EQ(grid->getClosestPointTo(pt(9, 9), closest, Adesk::kFalse), Acad::eNotApplicable);
    EXPECT_TRUE(closest.isEqualTo(pt(2, 3)));
    const std::string text = output.text();
    warned.push_back(text.find("BREAK") != std::string::npos || text.find("BRUCH") != std::string::npos);
  }
  EXPECT_NE(warned[0], warned[1]);
  EXPECT_EQ(warned[0], warned[2]);
  EXPECT_EQ(warned[1], warned[3]);
}

// ---- records ----

TEST_F(BMGrid, TheRecordKeepsEveryFieldThroughBothFormats) {
  addPositions(10, true);
  TRV_CBMGrid grid(TRV_CBMGrid::kGridSM, pt(1.5, -2.25), 1);
  HostDwgItemFiler dwg;
  ASSERT_EQ(grid.dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(grid.dxfOutFields(&dxf), Acad::eOk);
  const I16 sm = 1;
  HostDwgItemFiler expectedDwg;
  writeGridRecord(expectedDwg, 807, pt(1.5, -2.25), 4, &sm, "", &grid);
  expectSameItems(dwg, expectedDwg);
  HostDxfItemFiler expectedDxf;
  writeGridRecord(expectedDxf, 807, pt(1.5, -2.25), 4, &sm, "TRV_CBMGridGrid", &grid);
  expectSameItems(dxf, expectedDxf);

  dxf.rewind();
  TRV_CBMGrid fromDwg, fromDxf;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_TRUE(dxf.atEOF());
  for (const TRV_CBMGrid* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->getNrInOneRow(), 4);
    EXPECT_EQ(read->getGridType(), TRV_CBMGrid::kGridSM);
  }
  HostDwgItemFiler again;
  fromDwg.dwgOutFields(&again);
  expectSameItems(again, expectedDwg);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(BMGrid, OlderNewerAndDamagedRecords) {
  // Up to version 699 no type is stored: a read grid stays an RC grid.
  {
    HostDwgItemFiler dwg;
    writeGridRecord(dwg, 699, pt(1, 2), 5, nullptr);
    HostDxfItemFiler dxf;
    writeGridRecord(dxf, 699, pt(1, 2), 5, nullptr);
    TRV_CBMGrid fromDwg, fromDxf;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_TRUE(dxf.atEOF());
    for (const TRV_CBMGrid* read : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(read->getGridType(), TRV_CBMGrid::kGridRC);
      EXPECT_EQ(read->getNrInOneRow(), 5);
    }
    EXPECT_EQ(boxes(), 1u);  // the older-version notice, once
  }
  const I16 rc = 0;
  struct Case {
    const char* what;
    long version;
    const char* subclass;
    Acad::ErrorStatus dwg, dxf;
  };
  for (const Case& c : {Case{"newer", 808, "TRV_CBMGridGrid", Acad::eMakeMeProxy, Acad::eMakeMeProxy},
                        Case{"another subclass", 807, "TRV_CBMGrid", Acad::eOk, Acad::eBadDxfSequence}}) {
    SCOPED_TRACE(c.what);
    HostDwgItemFiler dwg;
    writeGridRecord(dwg, c.version, pt(0, 0), 3, &rc);
    HostDxfItemFiler dxf;
    writeGridRecord(dxf, c.version, pt(0, 0), 3, &rc, c.subclass);
    TRV_CBMGrid fromDwg, fromDxf;
    EXPECT_EQ(fromDwg.dwgInFields(&dwg), c.dwg);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf), c.dxf);
  }
  // A text where the row length belongs: one box, and the record is improperly read.
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  AcDbEntity plain;
  HostDwgItemFiler dwg;
  plain.dwgOutFields(&dwg);
  dwg.writeInt32(807);
  dwg.writePoint3d(pt(0, 0));
  dwg.writeString("three");
  TRV_CBMGrid damaged;
  EXPECT_EQ(damaged.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
  EXPECT_EQ(boxes(), 1u);
  HostDxfItemFiler dxf;
  plain.dxfOutFields(&dxf);
  dxf.writeString(AcDb::kDxfSubclass, "TRV_CBMGridGrid");
  dxf.writeInt32(trvDxfCode(90), 807);
  dxf.writeString(trvDxfCode(1), "not a point");
  dxf.rewind();
  EXPECT_EQ(damaged.dxfInFields(&dxf), Acad::eBadDxfSequence);
  EXPECT_EQ(boxes(), 2u);
}

TEST_F(BMGrid, TheCheckReportsARowLengthOfZeroAndAnUnknownType) {
  HostDwgItemFiler dwg;
  const I16 unknown = 7;
  writeGridRecord(dwg, 807, pt(0, 0), 0, &unknown);
  TRV_CBMGrid grid;
  ASSERT_EQ(grid.dwgInFields(&dwg), Acad::eOk);
  grid.check();
  EXPECT_EQ(boxes(), 2u);
  DebugCheckActive = 0;
  grid.check();
  EXPECT_EQ(boxes(), 2u);
  DebugCheckActive = 1;
  TRV_CBMGrid sound(TRV_CBMGrid::kGridRC, pt(0, 0), 1);
  sound.check();
  EXPECT_EQ(boxes(), 2u);
}

}  // namespace

// ---- bar-mark views in a grid ----

namespace {

TEST_F(BMGrid, OnlyAnOriginalViewOfAMarkWithAGridDrawsTheSchematicWhenTheParametersAskForIt) {
  auto* mark = new TRV_CBarMark();
  const AcDbObjectId markId = append(mark);
  auto viewOf = [&](TRV_CViewObject::ViewType type) {
    auto* view = new TRV_CRcBMView(type);
    view->setBarMarkId(markId);
    append(view);
    return view;
  };
  TRV_CRcBMView* original = viewOf(TRV_CViewObject::kOrig_BM);
  TRV_CRcBMView* copy = viewOf(TRV_CViewObject::kCopy_BM);
  TRV_CRcParam::instanceNc()->setBMGridOnlySchematic(1);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(original), nullptr);
  EXPECT_EQ(original->isToDrawSchematic(), 0);

  TRV_CBMGrid grid(TRV_CBMGrid::kGridRC, pt(0, 0), 1);
  EXPECT_EQ(TRV_CBMGrid::getBMGrid(original), &grid);
  EXPECT_EQ(original->isToDrawSchematic(), 1);
  EXPECT_EQ(copy->isToDrawSchematic(), 0);
  // The cells are drawn at the sheet's scale: no secondary scale for the original view.
  EXPECT_EQ(trv_getNM(pt(0, 0), 2.5, original, nullptr), 1.0);
  // In a grid an original view has no outline of its own.
  EXPECT_FALSE(original->isToDrawOutline(nullptr, 1));
  TRV_CRcParam::instanceNc()->setBMGridOnlySchematic(0);
  EXPECT_EQ(original->isToDrawSchematic(), 0);
  TRV_CRcParam::instanceNc()->setBMGridOnlySchematic(1);
  original->nextWdNoDim();
  EXPECT_EQ(original->isToDrawSchematic(), 0);
}

}  // namespace
